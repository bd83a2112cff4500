// What all parameters have in common: names, range, steps, scaler, listeners and the dirty mark.
#pragma once

#include <optional>
#include <vector>

#include "markup/parameters/parameter.h"
#include "markup/parameters/scaler.h"
#include "markup/weak_ref.h"

namespace ZTools {

// Implements the bookkeeping of ZParameter but leaves the value itself to subclasses. The setters
// here do not mark the parameter dirty, so whoever changes a range or a name decides whether
// listeners should hear of it.
class ZBasicParameter : public ZParameter {
public:
    int AddListener(IEventListener* listener) override;
    int RemoveListener(IEventListener* listener) override;
    bool HasListener(IEventListener* listener) const override;
    int SetScaler(ZParamScaler* scaler) override;
    int RemoveScaler(ZParamScaler* scaler) override;

    const char* GetDisplayName() const override { return display_name_.CStr(); }
    const char* GetDisplayFormat() const override { return display_format_.CStr(); }
    const char* GetUnitString() const override { return unit_.CStr(); }
    // The index is this parameter's own, so follow makes no difference until a subclass mirrors
    // another parameter.
    int GetUserIndex(bool /*follow*/) const override { return user_index_; }
    float GetValueMin() const override { return minimum_; }
    float GetValueMax() const override { return maximum_; }
    float GetDiscreteSteps() const override { return steps_; }
    bool IsDirty() const override { return dirty_; }

    void SetDisplayName(const char* name) override { display_name_ = ZString(name); }
    void SetDisplayFormat(const char* format) override { display_format_ = ZString(format); }
    void SetUnitString(const char* unit) override { unit_ = ZString(unit); }
    void SetUserIndex(int index) override { user_index_ = index; }
    void SetValueRange(float minimum, float maximum) override;
    void SetDiscreteSteps(float steps) override;
    void SetDirty(IEventListener* source) override;
    void ClearDirty() override;

    float ValueToNormalized(float value) const override;
    float NormalizedToValue(float position) const override;
    void NotifyListeners() override;

    // For parameters that store no position of their own.
    float GetNormalizedRaw() const override { return GetNormalized(); }
    // A subclass that derives SetNormalized from the raw position must override this, or the two
    // would call each other without end. ZScaledParameter therefore declares both raw accessors
    // pure again.
    void SetNormalizedRaw(float position) override { SetNormalized(position); }

    int SetProperty(const char* name, const char* value, ZMLParser* host) override;

protected:
    // Null when no scaler is attached or the attached one was deleted, so callers test it at each
    // use.
    ZParamScaler* GetScaler() const { return scaler_.Get(); }
    // Limits a position to 0..1; NaN becomes 0.
    static float ClampPosition(double position);

private:
    // One registration; it does not keep the listener alive.
    struct Listener {
        ZMLWeakRef<IEventListener> target;
        // False only between a SetDirty by this listener and the next notification or ClearDirty.
        bool notify = true;
    };

    std::optional<size_t> FindListener(const IEventListener* listener) const;

    ZString display_name_;
    ZString display_format_{"%f"};
    ZString unit_;
    float minimum_ = 0;
    // With the default range of 0 to 1, value and linear position are the same number.
    float maximum_ = 1;
    // Either 0 for a continuous parameter or at least 2; SetDiscreteSteps turns smaller numbers
    // and NaN into 0.
    float steps_ = 0;
    int user_index_ = kNoUserIndex;
    bool dirty_ = false;
    std::vector<Listener> listeners_;
    ZMLWeakRef<ZParamScaler> scaler_;
};

}  // namespace ZTools
