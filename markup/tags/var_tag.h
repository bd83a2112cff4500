// <var name='n' value='v'/> and <const name='n' value='v'/> define what $(n) stands for.
#pragma once

#include "foundation/string.h"
#include "markup/tags/directive_tag.h"

namespace ZTools {

class ZMLVarTag : public ZMLDirectiveTag {
public:
    int SetAttribute(const char* name, const char* value, ZMLTagParser* parser) override;
    int End(ZMLTagParser* parser) override;
    const char* GetTagName() const override { return "var"; }

private:
    virtual bool IsConstant() const { return false; }

    ZString name_;
    ZString value_;
};

class ZMLConstTag : public ZMLVarTag {
public:
    const char* GetTagName() const override { return "const"; }

private:
    bool IsConstant() const override { return true; }
};

}  // namespace ZTools
