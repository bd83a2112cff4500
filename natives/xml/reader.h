// Reads XML text into a tree. Names are letters, digits and underscores; whatever starts with <? or <! is a comment
// that runs to the next >. The end tag of a top-level element must end the text.
#pragma once

#include "foundation/string_parser.h"
#include "natives/xml/node.h"

namespace ZTools {

// Adds the text's top-level nodes to root. After a failure root keeps those that were complete.
int ReadXml(const ZString& text, ZMLDocumentNode& root);

// Passes blanks and the '<' of the next tag; kZMLEndOfScript when only blanks are left.
int SkipToXmlTag(ZStringParser& parser);

}  // namespace ZTools
