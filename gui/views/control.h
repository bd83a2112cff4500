// A view that shows and edits parameters. It binds them in numbered slots and does not own them; an empty slot reads
// as 0 or the empty text and ignores what is written.
#pragma once

#include <vector>

#include "gui/views/view.h"
#include "markup/parameters/parameter.h"

namespace ZTools {

class ZControl : public ZView {
public:
    int HandleEvent(ZEvent* event) override;
    int SetProperty(const char* name, const char* value, ZMLParser* host) override;
    int Destroy() override;

    // Unbinds everything, and says how many names the property "parameter" may list.
    int AllocateParameters(int minimum, int maximum);
    int AddParameter(ZParameter* parameter);
    int RemoveParameter(ZParameter* parameter);  // the other parameters keep their slots
    ZParameter* GetParameter(int index) const;
    int GetParameterIndex(const ZParameter* parameter) const;  // -1 when it is not bound
    bool HasParameter(int index) const { return GetParameter(index) != nullptr; }

    void GetParameterString(ZString& out, int index) const;
    void GetParameterWideString(ZWideString& out, int index) const;
    void GetParameterDisplayString(ZString& out, int index) const;  // with the unit
    void GetParameterDisplayWideString(ZWideString& out, int index) const;
    float GetParameterValue(int index) const;
    float GetParameterNormalized(int index) const;

    // These tell the parameter's other listeners at once; the two that take a number do so only for a new value.
    void SetParameterString(const ZString& text, int index);
    void SetParameterWideString(const ZWideString& text, int index);
    void SetParameterValue(float value, int index);
    void SetParameterNormalized(float position, int index);

    virtual bool OnParameterChanged(ZParameter* parameter);

protected:
    int OnDependeeDestroy(const ZMLEventDependeeDestroy& event) override;

private:
    int BindNamedParameters(const char* names, ZMLParser& host);
    void UnbindParameters();
    void Announce(ZParameter& parameter);

    int minimum_parameters_ = 0;
    int maximum_parameters_ = 0;
    std::vector<ZMLWeakRef<ZParameter>> parameters_;
};

}  // namespace ZTools
