// Parameters whose value is a position seen through a range, steps and a scaler.
#pragma once

#include "markup/parameters/basic_parameter.h"

namespace ZTools {

// Derives every form of the value from the raw position, wherever a subclass keeps that.
class ZScaledParameter : public ZBasicParameter {
public:
    void GetStringValue(ZString& out) const override;
    void SetStringValue(const char* text) override;
    float GetFloatValue() const override;
    void SetFloatValue(float value) override;
    float GetNormalized() const override;
    void SetNormalized(float position) override;

    float GetNormalizedRaw() const override = 0;
    void SetNormalizedRaw(float position) override = 0;

private:
    float Quantise(float position) const;
};

// The markup type "float".
class ZFloatParameter : public ZScaledParameter {
public:
    int GetStorageCaps(bool /*follow*/) const override { return kStoresFloat; }
    float GetNormalizedRaw() const override { return position_; }
    void SetNormalizedRaw(float position) override { position_ = position; }
    int SetProperty(const char* name, const char* value, ZMLParser* host) override;

private:
    const char* GetDeclaration() const override;

    float position_ = 0;
};

}  // namespace ZTools
