// A named value that a document declares and that controls, scripts and the application share.
//
// Setting a value tells nobody. Whoever sets it calls SetDirty, and the listeners hear of it at
// the next NotifyListeners.
#pragma once

#include "markup/object.h"

namespace ZTools {

class ZParamScaler;

inline constexpr char kParameterInterface[] = "interface_zparameter";

class ZParameter : public ZMLObject {
public:
    static constexpr int kNoUserIndex = -1;
    // Answers of GetStorageCaps.
    static constexpr int kStoresNothing = 0;
    static constexpr int kStoresFloat = 1;
    static constexpr int kStoresText = 2;

    // Listeners and scalers are not owned. Those that are markup objects drop out when deleted.
    virtual int AddListener(IEventListener* listener) = 0;
    virtual int RemoveListener(IEventListener* listener) = 0;
    virtual bool HasListener(IEventListener* listener) const = 0;
    virtual int SetScaler(ZParamScaler* scaler) = 0;
    virtual int RemoveScaler(ZParamScaler* scaler) = 0;

    virtual void GetStringValue(ZString& out) const = 0;
    virtual void SetStringValue(const char* text) = 0;
    virtual float GetFloatValue() const = 0;
    virtual void SetFloatValue(float value) = 0;
    // The value's position in the range, 0 to 1 and linear whatever the scaler.
    virtual float GetNormalized() const = 0;
    virtual void SetNormalized(float position) = 0;

    virtual const char* GetDisplayName() const = 0;
    virtual const char* GetDisplayFormat() const = 0;
    virtual const char* GetUnitString() const = 0;
    // With follow set, a ghost answers for the parameter it mirrors.
    virtual int GetUserIndex(bool follow) const = 0;
    virtual int GetStorageCaps(bool follow) const = 0;
    virtual float GetValueMin() const = 0;
    virtual float GetValueMax() const = 0;
    // The number of distinct values; 0 when continuous.
    virtual float GetDiscreteSteps() const = 0;
    virtual bool IsDirty() const = 0;

    virtual void SetDisplayName(const char* name) = 0;
    virtual void SetDisplayFormat(const char* format) = 0;
    virtual void SetUnitString(const char* unit) = 0;
    virtual void SetUserIndex(int index) = 0;
    virtual void SetValueRange(float minimum, float maximum) = 0;
    virtual void SetDiscreteSteps(float steps) = 0;
    // The next notification skips source, which may be null and is only compared.
    virtual void SetDirty(IEventListener* source) = 0;
    virtual void ClearDirty() = 0;

    // The linear mapping between the range and 0 to 1.
    virtual float ValueToNormalized(float value) const = 0;
    virtual float NormalizedToValue(float position) const = 0;

    // Sends EvtParameterChanged if dirty. Listeners may come and go meanwhile.
    virtual void NotifyListeners() = 0;

    const char* GetType() const { return GetTypeName(); }
    const char* GetName() const { return GetObjectName(); }

    // The position as it is stored, in the scaler's domain: no mapping, clamping or steps.
    virtual float GetNormalizedRaw() const = 0;
    virtual void SetNormalizedRaw(float position) = 0;
};

struct EvtParameterChanged final : ZEvent {
    static constexpr int kCode = 0x204000;
    explicit EvtParameterChanged(ZParameter* parameter) : ZEvent(kCode), parameter(parameter) {}

    ZParameter* parameter;
};

}  // namespace ZTools
