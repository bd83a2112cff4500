/*
 * Gives a second view of a linked parameter: the raw position is read from and written to the
 * other, while the inherited conversions apply this ghost's own range, steps and scaler. Higher
 * modes bypass those conversions and take the text, or the text and the value, directly from the
 * link. The link is weak, so each forwarding call also has an answer for a ghost that has none.
 */
#include "markup/parameters/ghost_parameter.h"

#include "markup/value_parsers.h"

namespace ZTools {

const char* ZGhostParameter::GetDeclaration() const {
    return "interface_zparameter::ghostparam linkto listener='defaultparameterlistener'? scaler? range? steps? "
           "displayname? format? unit? index? mode? ()";
}

int ZGhostParameter::LinkTo(ZParameter* parameter) {
    if (!parameter || linked_) return kZMLCannotAttach;
    // Follows the chain of links until it meets a parameter that is no ghost, or a ghost without a
    // link. If A links to B, then B.LinkTo(A) visits A, reaches B and is refused. A ring would
    // make every forwarding call recurse forever.
    for (const ZParameter* next = parameter; const auto* ghost = dynamic_cast<const ZGhostParameter*>(next);) {
        if (ghost == this) return kZMLCannotAttach;
        next = ghost->linked_.Get();
    }
    linked_ = parameter;
    return kOk;
}

int ZGhostParameter::Unlink(ZParameter* parameter) {
    if (!parameter || parameter != linked_.Get()) return kZMLCannotDetach;
    linked_ = nullptr;
    return kOk;
}

int ZGhostParameter::AddListener(IEventListener* listener) {
    // A listener is refused until the link exists, so linkto has to be set before listener.
    return linked_ ? linked_->AddListener(listener) : kZMLCannotAttach;
}

int ZGhostParameter::RemoveListener(IEventListener* listener) {
    return linked_ ? linked_->RemoveListener(listener) : kZMLCannotDetach;
}

bool ZGhostParameter::IsDirty() const { return linked_ && linked_->IsDirty(); }

void ZGhostParameter::SetDirty(IEventListener* source) {
    if (linked_) linked_->SetDirty(source);
}

void ZGhostParameter::ClearDirty() {
    if (linked_) linked_->ClearDirty();
}

void ZGhostParameter::NotifyListeners() {
    if (linked_) linked_->NotifyListeners();
}

void ZGhostParameter::GetStringValue(ZString& out) const {
    // In text mode the linked parameter's format and scaler write the text, while GetFloatValue
    // still uses this ghost's range.
    return Mirrors(Mode::kText) ? linked_->GetStringValue(out) : ZScaledParameter::GetStringValue(out);
}

void ZGhostParameter::SetStringValue(const char* text) {
    return Mirrors(Mode::kText) ? linked_->SetStringValue(text) : ZScaledParameter::SetStringValue(text);
}

float ZGhostParameter::GetFloatValue() const {
    return Mirrors(Mode::kValue) ? linked_->GetFloatValue() : ZScaledParameter::GetFloatValue();
}

void ZGhostParameter::SetFloatValue(float value) {
    return Mirrors(Mode::kValue) ? linked_->SetFloatValue(value) : ZScaledParameter::SetFloatValue(value);
}

// With the other at 0.5, a ghost with range 0 to 100 and no scaler reads 50.
float ZGhostParameter::GetNormalizedRaw() const { return linked_ ? linked_->GetNormalizedRaw() : 0; }

void ZGhostParameter::SetNormalizedRaw(float position) {
    if (linked_) linked_->SetNormalizedRaw(position);
}

int ZGhostParameter::GetUserIndex(bool follow) const {
    // The follow flag is passed on, so a chain of ghosts answers with the index of its last
    // parameter.
    return follow && linked_ ? linked_->GetUserIndex(follow) : ZBasicParameter::GetUserIndex(follow);
}

int ZGhostParameter::GetStorageCaps(bool follow) const {
    // Without follow a ghost reports no storage, as its position lives in the link.
    return follow && linked_ ? linked_->GetStorageCaps(follow) : kStoresNothing;
}

int ZGhostParameter::SetProperty(const char* name, const char* value, ZMLParser* host) {
    const std::string_view property = name;
    if (property == "linkto") {
        ZParameter* parameter = nullptr;
        ZML_TRY(host->GetObjectAs(kParameterInterface, value, &parameter));
        return LinkTo(parameter);
    }
    if (property == "mode") {
        const auto mode = static_cast<Mode>(ParseIntValue(MakeTrimmedString(value)));
        // The modes are numbered 0 to 2; anything else is refused and the old mode stays.
        if (mode < Mode::kPosition || mode > Mode::kValue) return kZMLIllegalValue;
        mode_ = mode;
        return kOk;
    }
    // This skips no step of a parent that knows "value": a ghost declares no such property, and
    // here it is answered as unknown. A listener property comes back through the overridden
    // AddListener and so reaches the linked parameter.
    return ZBasicParameter::SetProperty(name, value, host);
}

}  // namespace ZTools
