// One pass over one ZML text, which drives a tag handler for each element.
//
//   <zml>
//     <!-- An element names a tag or a type. A property is an attribute or an element of its own. -->
//     <var name='grey' value='#808080'/>
//     <colorbox color='$(grey)'> <size>80,25</size> </colorbox>
//   </zml>
#pragma once

#include <memory>
#include <vector>

#include "markup/interfaces.h"
#include "markup/parser/scanner.h"

namespace ZTools {

class ZMLScriptHost;

class ZMLParseContext {
public:
    int LoadText(const char* text);
    // A relative path names a file of the module package.
    int LoadFile(const char* path);

    // root stands for the element around the text. A failure has been shown in a message box when it is answered.
    int Parse(ZMLScriptHost* host, ZMLTagHandler* root);

    // Where the pass stands; both count from 1.
    void GetLineAndColumn(int& line, int& column) const;

private:
    int ParseDocument();
    int SkipToTag();
    int ReadRootName();
    int ReadTagName(ZString& out);
    int ParseStartTag();
    int ParseEndTag();
    int OpenElement(const ZString& name);
    int ParseAttribute();
    int CloseElement();
    int ParsePropertyElement(const ZString& name);
    int ReadPropertyText(ZString& out, const ZString& name);
    int SetAttribute(const ZString& name, ZString value);
    void ShowError(int error) const;

    ZMLTagHandler* Current() const { return open_.empty() ? root_ : open_.back().get(); }

    ZString file_name_;
    ZMLScanner scanner_;
    ZMLScriptHost* host_ = nullptr;
    ZMLTagHandler* root_ = nullptr;
    std::vector<std::unique_ptr<ZMLTagHandler>> open_;  // The outermost element first.
};

}  // namespace ZTools
