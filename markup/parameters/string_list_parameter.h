// The markup type "stringlist": a choice among texts. Its number is the index of the choice.
#pragma once

#include "foundation/string_list.h"
#include "markup/parameters/basic_parameter.h"

namespace ZTools {

class ZStringListParameter : public ZBasicParameter {
public:
    ZStringListParameter() { SetDisplayFormat(""); }

    void GetStringValue(ZString& out) const override;
    // Renames the selected item; it does not select another.
    void SetStringValue(const char* text) override;
    float GetFloatValue() const override { return static_cast<float>(selected_); }
    void SetFloatValue(float value) override;
    float GetNormalized() const override;
    void SetNormalized(float position) override;
    int GetStorageCaps(bool /*follow*/) const override { return kStoresText; }

    // Range and steps follow the items and cannot be set.
    float GetValueMin() const override { return 0; }
    float GetValueMax() const override { return GetDiscreteSteps() - 1; }
    float GetDiscreteSteps() const override { return static_cast<float>(items_.Count()); }

    const ZStringList& GetStringList() const { return items_; }
    void SetStringList(const ZStringList& items) { items_ = items; }
    int AddString(const ZString& text) { return items_.Add(text); }
    void RemoveString(const ZString& text) { items_.Remove(text); }
    int GetString(ZString& out, int index) const { return items_.GetAt(out, index); }

    int SetProperty(const char* name, const char* value, ZMLParser* host) override;

private:
    const char* GetDeclaration() const override;

    ZStringList items_;
    int selected_ = 0;
};

}  // namespace ZTools
