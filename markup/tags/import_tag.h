// Declares the elements of other files where it stands. <import file='a.zml'/> reads one file, a relative one from
// the module package. <import path='skins' depth='2'/> reads the .zml files of a folder on disk, that many levels deep.
#pragma once

#include "foundation/path.h"
#include "markup/tags/directive_tag.h"

namespace ZTools {

class ZMLImportTag : public ZMLDirectiveTag {
public:
    int SetAttribute(const char* name, const char* value, ZMLTagParser* parser) override;
    int End(ZMLTagParser* /*parser*/) override { return kOk; }
    int Attach(ZMLTagHandler* parent, ZMLTagParser* parser) override;
    const char* GetTagName() const override { return "import"; }

private:
    enum class Mode { kNothing, kFile, kFolder };

    int ImportFolder(const ZPath& folder, int level, ZMLTagHandler* parent, ZMLTagParser* parser) const;

    Mode mode_ = Mode::kNothing;
    ZString file_;
    ZPath folder_;
    int depth_ = 1;
};

}  // namespace ZTools
