// <definegroup name='surface' types='bitmaps? views'/> registers a type that only holds children.
#pragma once

#include "markup/object.h"
#include "markup/tags/directive_tag.h"

namespace ZTools {

class ZMLGroupTag : public ZMLDirectiveTag {
public:
    int SetAttribute(const char* name, const char* value, ZMLTagParser* parser) override;
    int End(ZMLTagParser* parser) override;
    const char* GetTagName() const override { return "definegroup"; }

private:
    ZString name_;
    ZString types_;
};

// The object of every group type. It takes no part in the life of its children.
class ZMLGroup : public ZMLObject {
public:
    int SetProperty(const char* /*name*/, const char* /*value*/, ZMLParser* /*host*/) override { return kOk; }

private:
    const char* GetDeclaration() const override { return "interface_zmlgroup::zmlgroup(...)"; }
    bool AcceptsChildren() const override { return true; }
};

// The type of the node at the top of a host's tree.
class ZMLRoot : public ZMLGroup {
    const char* GetDeclaration() const override { return "interface_zmlroot::zmlroot(...)"; }
};

}  // namespace ZTools
