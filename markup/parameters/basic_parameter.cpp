/*
 * Keeps the listeners, scaler, range and dirty mark of a parameter and reads the properties that
 * parameters share. A change is reported in two steps: SetDirty marks it and mutes its source,
 * then NotifyListeners clears the mark and tells the others. Targets are held weakly, so each use
 * has to allow for one that has gone. The mapping between value and position here is purely
 * linear; scalers are applied by subclasses.
 */
#include "markup/parameters/basic_parameter.h"

#include <algorithm>
#include <utility>

#include "markup/value_parsers.h"

namespace ZTools {
namespace {

// Fewer than two values are nothing to choose from.
constexpr float kMinSteps = 2;

}  // namespace

std::optional<size_t> ZBasicParameter::FindListener(const IEventListener* listener) const {
    // The null test keeps a null listener from matching a record whose target is gone.
    for (size_t index = 0; listener && index < listeners_.size(); ++index) {
        if (listeners_[index].target.Get() == listener) return index;
    }
    return std::nullopt;
}

bool ZBasicParameter::HasListener(IEventListener* listener) const { return FindListener(listener).has_value(); }

int ZBasicParameter::AddListener(IEventListener* listener) {
    if (!listener) return kZMLCannotAttach;
    if (FindListener(listener)) return kOk;
    // Records of deleted listeners are swept out here, before the list grows.
    std::erase_if(listeners_, [](const Listener& record) { return !record.target; });
    listeners_.push_back({listener});
    // A newcomer hears the current value at the next notification, and so do the listeners already
    // present. Adding a listener twice changes nothing.
    dirty_ = true;
    return kOk;
}

int ZBasicParameter::RemoveListener(IEventListener* listener) {
    const std::optional<size_t> index = FindListener(listener);
    if (!index) return kZMLCannotDetach;
    listeners_.erase(listeners_.begin() + *index);
    return kOk;
}

void ZBasicParameter::SetDirty(IEventListener* source) {
    // A null or unregistered source mutes nobody, but the parameter still becomes dirty.
    if (const std::optional<size_t> index = FindListener(source)) listeners_[*index].notify = false;
    dirty_ = true;
}

void ZBasicParameter::ClearDirty() {
    // A mute belongs to the change being dropped and must not swallow the next one.
    for (Listener& record : listeners_) record.notify = true;
    dirty_ = false;
}

void ZBasicParameter::NotifyListeners() {
    // The mark is cleared before the calls, so that a SetDirty made by a listener survives for the
    // next round.
    if (!std::exchange(dirty_, false)) return;
    const ZEventRef event = MakeEvent<EvtParameterChanged>(this);
    // A listener may add and remove listeners, or have this very parameter destroyed.
    const std::weak_ptr<const void> lifetime = GetLifetime();
    // The loop runs over a copy and looks each target up again in the live list. A listener
    // removed meanwhile is skipped, and one added meanwhile waits for the next round.
    for (const Listener& listener : std::vector<Listener>(listeners_)) {
        const std::optional<size_t> index = FindListener(listener.target.Get());
        // Reading the flag also resets it: after SetDirty(A) with listeners A and B, only B is
        // called now, and A is heard again next time.
        if (index && std::exchange(listeners_[*index].notify, true)) listener.target->HandleEvent(event.Get());
        // Once a listener has destroyed this parameter, another pass would touch a freed list.
        if (lifetime.expired()) return;
    }
}

int ZBasicParameter::SetScaler(ZParamScaler* scaler) {
    // An attached scaler is not replaced; it has to be removed first.
    if (!scaler || scaler_) return kZMLCannotAttach;
    scaler_ = scaler;
    return kOk;
}

int ZBasicParameter::RemoveScaler(ZParamScaler* scaler) {
    if (!scaler || scaler != scaler_.Get()) return kZMLCannotDetach;
    scaler_ = nullptr;
    return kOk;
}

void ZBasicParameter::SetValueRange(float minimum, float maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
}

void ZBasicParameter::SetDiscreteSteps(float steps) { steps_ = steps >= kMinSteps ? steps : 0; }

float ZBasicParameter::ClampPosition(double position) {
    return position > 0 ? static_cast<float>(std::min(position, 1.0)) : 0;
}

float ZBasicParameter::ValueToNormalized(float value) const {
    const double minimum = GetValueMin();
    const double span = GetValueMax() - minimum;
    // A range of -10 to 30 puts 0 at 10 / 40 = 0.25. A reversed range works too, since both
    // differences change sign, and an empty one gives 0 instead of a division by zero.
    return span == 0 ? 0 : ClampPosition((value - minimum) / span);
}

float ZBasicParameter::NormalizedToValue(float position) const {
    const double minimum = GetValueMin();
    return static_cast<float>(minimum + (GetValueMax() - minimum) * ClampPosition(position));
}

int ZBasicParameter::SetProperty(const char* name, const char* value, ZMLParser* host) {
    const std::string_view property = name;
    if (property == "listener") {
        IEventListener* listener = nullptr;
        ZML_TRY(host->GetObject(kListenerInterface, value, &listener));
        return AddListener(listener);
    }
    if (property == "scaler") {
        ZParamScaler* scaler = nullptr;
        ZML_TRY(host->GetObjectAs(kScalerInterface, value, &scaler));
        return SetScaler(scaler);
    }

    if (property == "displayname") {
        SetDisplayName(value);
    } else if (property == "format") {
        SetDisplayFormat(value);
    } else if (property == "unit") {
        SetUnitString(value);
    } else if (property == "index") {
        SetUserIndex(ParseIntValue(MakeTrimmedString(value)));
    } else if (property == "range") {
        double minimum = 0;
        double maximum = 0;
        // Parsing into locals leaves the old range in place when the text is illegal.
        ZML_TRY(ParseFloatPairValue(MakeTrimmedString(value), minimum, maximum));
        SetValueRange(static_cast<float>(minimum), static_cast<float>(maximum));
    } else if (property == "steps") {
        SetDiscreteSteps(static_cast<float>(ParseFloatValue(MakeTrimmedString(value))));
    } else {
        return kZMLUnknownProperty;
    }
    return kOk;
}

}  // namespace ZTools
