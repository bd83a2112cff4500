// Scalers bend the way from a parameter's stored position to its value and text. One scaler may
// serve several parameters, so each operation is given the parameter that asks.
#pragma once

#include "markup/object.h"

namespace ZTools {

class ZParameter;

inline constexpr char kScalerInterface[] = "interface_zparamscaler";

class ZParamScaler : public ZMLObject {
public:
    virtual void ValueToText(float value, const ZParameter* parameter, ZString& out) const = 0;
    virtual float TextToValue(const char* text, const ZParameter* parameter) const = 0;
    virtual float NormalizedToValue(float position, const ZParameter* parameter) const = 0;
    virtual float ValueToNormalized(float value, const ZParameter* parameter) const = 0;
};

// Writes values in the parameter's display format and reads them as plain numbers.
class ZBasicScaler : public ZParamScaler {
public:
    void ValueToText(float value, const ZParameter* parameter, ZString& out) const override;
    float TextToValue(const char* text, const ZParameter* parameter) const override;
};

// The markup type "expscaler": a power curve over the range, mirrored when the curve is negative.
class ZStdExpScaler : public ZBasicScaler {
public:
    float NormalizedToValue(float position, const ZParameter* parameter) const override;
    float ValueToNormalized(float value, const ZParameter* parameter) const override;
    int SetProperty(const char* name, const char* value, ZMLParser* host) override;

private:
    const char* GetDeclaration() const override;

    float curve_ = 1;
};

// The markup type "logscaler": the position is a gain, the value its decibels from -96 to 0.
class ZStdLogScaler : public ZBasicScaler {
public:
    float NormalizedToValue(float position, const ZParameter* parameter) const override;
    float ValueToNormalized(float value, const ZParameter* parameter) const override;

private:
    const char* GetDeclaration() const override;
};

}  // namespace ZTools
