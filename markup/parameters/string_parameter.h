// The markup type "string": a text, which counts as the number it starts with.
#pragma once

#include "markup/parameters/basic_parameter.h"

namespace ZTools {

class ZStringParameter : public ZBasicParameter {
public:
    void GetStringValue(ZString& out) const override { out = value_; }
    void SetStringValue(const char* text) override { value_ = ZString(text); }
    float GetFloatValue() const override;
    void SetFloatValue(float value) override;
    float GetNormalized() const override;
    void SetNormalized(float position) override;
    int GetStorageCaps(bool /*follow*/) const override { return kStoresText; }
    int SetProperty(const char* name, const char* value, ZMLParser* host) override;

private:
    const char* GetDeclaration() const override;

    ZString value_;
};

}  // namespace ZTools
