// <alias name='volume' type='float' range='0,100'/> registers a type anew, with other defaults.
#pragma once

#include <vector>

#include "foundation/property.h"
#include "markup/tags/directive_tag.h"

namespace ZTools {

class ZMLAliasTag : public ZMLDirectiveTag {
public:
    int SetAttribute(const char* name, const char* value, ZMLTagParser* parser) override;
    int End(ZMLTagParser* parser) override;
    const char* GetTagName() const override { return "alias"; }

private:
    ZString name_;
    ZString type_;
    std::vector<ZMLProperty> defaults_;
};

}  // namespace ZTools
