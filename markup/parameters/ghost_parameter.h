// The markup type "ghostparam": shows another parameter's position through its own range, steps,
// scaler and format. The position, the listeners and the dirty mark are the other's.
#pragma once

#include "markup/parameters/float_parameter.h"

namespace ZTools {

class ZGhostParameter : public ZScaledParameter {
public:
    // Refuses a second link, and one that would lead back to this ghost.
    int LinkTo(ZParameter* parameter);
    int Unlink(ZParameter* parameter);

    int AddListener(IEventListener* listener) override;
    int RemoveListener(IEventListener* listener) override;
    bool IsDirty() const override;
    void SetDirty(IEventListener* source) override;
    void ClearDirty() override;
    void NotifyListeners() override;

    void GetStringValue(ZString& out) const override;
    void SetStringValue(const char* text) override;
    float GetFloatValue() const override;
    void SetFloatValue(float value) override;
    float GetNormalizedRaw() const override;
    void SetNormalizedRaw(float position) override;

    int GetUserIndex(bool follow) const override;
    int GetStorageCaps(bool follow) const override;
    int SetProperty(const char* name, const char* value, ZMLParser* host) override;

private:
    // What is taken from the linked parameter; each mode includes those before it.
    enum class Mode { kPosition, kText, kValue };

    const char* GetDeclaration() const override;
    bool Mirrors(Mode mode) const { return linked_ && mode_ >= mode; }

    ZMLWeakRef<ZParameter> linked_;
    Mode mode_ = Mode::kPosition;
};

}  // namespace ZTools
