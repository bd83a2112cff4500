#include "gui/views/control.h"

#include "foundation/string_list.h"
#include "markup/value_parsers.h"

namespace ZTools {
namespace {

// The answer to a DependeeDestroy whose object is no parameter.
constexpr int kNotAParameter = 1;

}  // namespace

int ZControl::HandleEvent(ZEvent* event) {
    if (event->GetCode() != EvtParameterChanged::kCode) return ZView::HandleEvent(event);
    return OnParameterChanged(static_cast<EvtParameterChanged*>(event)->parameter);
}

int ZControl::SetProperty(const char* name, const char* value, ZMLParser* host) {
    if (std::string_view(name) != "parameter") return ZView::SetProperty(name, value, host);
    return host ? BindNamedParameters(value, *host) : kErrNullPointer;
}

int ZControl::BindNamedParameters(const char* names, ZMLParser& host) {
    ZStringList paths;
    ZML_TRY(ParseStringListValue(MakeTrimmedString(names), paths));
    if (paths.Count() < minimum_parameters_) return kZMLTooFewArguments;
    if (paths.Count() > maximum_parameters_) return kZMLTooManyArguments;
    for (const ZString& path : paths) {
        ZParameter* parameter = nullptr;
        ZML_TRY(host.GetObjectAs(kParameterInterface, path.CStr(), &parameter));
        ZML_TRY(AddParameter(parameter));
        ZML_TRY(host.AddDependency(path.CStr(), GetNode()));
    }
    return kOk;
}

int ZControl::Destroy() {
    UnbindParameters();
    return ZView::Destroy();
}

int ZControl::OnDependeeDestroy(const ZMLEventDependeeDestroy& event) {
    auto* parameter = dynamic_cast<ZParameter*>(event.object);
    return parameter ? RemoveParameter(parameter) : kNotAParameter;
}

int ZControl::AllocateParameters(int minimum, int maximum) {
    if (minimum < 0 || maximum < minimum) return kErrIllegalParameter;
    UnbindParameters();
    minimum_parameters_ = minimum;
    maximum_parameters_ = maximum;
    return kOk;
}

void ZControl::UnbindParameters() {
    for (const auto& parameter : std::exchange(parameters_, {})) {
        if (parameter) parameter->RemoveListener(this);
    }
}

int ZControl::AddParameter(ZParameter* parameter) {
    if (!parameter) return kErrNullPointer;
    if (std::ssize(parameters_) >= maximum_parameters_) return kZMLCannotAttach;
    parameters_.emplace_back(parameter);
    ZML_TRY(parameter->AddListener(this));
    parameter->SetDirty(nullptr);
    return kOk;
}

int ZControl::RemoveParameter(ZParameter* parameter) {
    const int index = GetParameterIndex(parameter);
    if (index < 0) return kZMLCannotDetach;
    parameters_[index] = {};
    parameter->RemoveListener(this);
    return kOk;
}

ZParameter* ZControl::GetParameter(int index) const {
    return index >= 0 && index < std::ssize(parameters_) ? parameters_[index].Get() : nullptr;
}

int ZControl::GetParameterIndex(const ZParameter* parameter) const {
    for (int index = 0; parameter && index < std::ssize(parameters_); ++index) {
        if (GetParameter(index) == parameter) return index;
    }
    return -1;
}

void ZControl::GetParameterString(ZString& out, int index) const {
    out.Clear();
    if (const ZParameter* parameter = GetParameter(index)) parameter->GetStringValue(out);
}

void ZControl::GetParameterWideString(ZWideString& out, int index) const {
    ZString text;
    GetParameterString(text, index);
    out = ZWideString(text);
}

void ZControl::GetParameterDisplayString(ZString& out, int index) const {
    GetParameterString(out, index);
    if (const ZParameter* parameter = GetParameter(index)) out += parameter->GetUnitString();
}

void ZControl::GetParameterDisplayWideString(ZWideString& out, int index) const {
    ZString text;
    GetParameterDisplayString(text, index);
    out = ZWideString(text);
}

float ZControl::GetParameterValue(int index) const {
    const ZParameter* parameter = GetParameter(index);
    return parameter ? parameter->GetFloatValue() : 0;
}

float ZControl::GetParameterNormalized(int index) const {
    const ZParameter* parameter = GetParameter(index);
    return parameter ? parameter->GetNormalized() : 0;
}

void ZControl::SetParameterString(const ZString& text, int index) {
    ZParameter* parameter = GetParameter(index);
    if (!parameter) return;
    parameter->SetStringValue(text.CStr());
    Announce(*parameter);
}

void ZControl::SetParameterWideString(const ZWideString& text, int index) { SetParameterString(ZString(text), index); }

void ZControl::SetParameterValue(float value, int index) {
    ZParameter* parameter = GetParameter(index);
    if (!parameter || parameter->GetFloatValue() == value) return;
    parameter->SetFloatValue(value);
    Announce(*parameter);
}

void ZControl::SetParameterNormalized(float position, int index) {
    ZParameter* parameter = GetParameter(index);
    if (!parameter || parameter->GetNormalized() == position) return;
    parameter->SetNormalized(position);
    Announce(*parameter);
}

void ZControl::Announce(ZParameter& parameter) {
    parameter.SetDirty(this);
    parameter.NotifyListeners();
}

bool ZControl::OnParameterChanged(ZParameter* /*parameter*/) {
    Redraw();
    return true;
}

}  // namespace ZTools
