// The markup type "stringmap": shows values as words. Its strings are a list such as
// "off,low,loud=10,%x dB>10": a word alone takes the next number, and %x stands for the value.
#pragma once

#include <vector>

#include "markup/parameters/scaler.h"

namespace ZTools {

class ZStringMapScaler : public ZBasicScaler {
public:
    enum class Condition { kEqual, kNotEqual, kLess, kLessOrEqual, kGreater, kGreaterOrEqual };

    void ValueToText(float value, const ZParameter* parameter, ZString& out) const override;
    // An unknown word answers the parameter's present value.
    float TextToValue(const char* text, const ZParameter* parameter) const override;
    float NormalizedToValue(float position, const ZParameter* parameter) const override;
    float ValueToNormalized(float value, const ZParameter* parameter) const override;
    int SetProperty(const char* name, const char* value, ZMLParser* host) override;

private:
    struct Entry {
        float value;
        Condition condition;
        ZString text;
    };

    const char* GetDeclaration() const override;
    int AddEntry(const ZString& item);
    const Entry* FindEntry(const char* text) const;

    float next_value_ = 0;
    std::vector<Entry> entries_;
};

}  // namespace ZTools
