// The five named entities of XML, which ZML has too. Others are left as they stand.
#pragma once

#include <string_view>

#include "foundation/string.h"

namespace ZTools {

ZString XmlEscapeChars(std::string_view text);
// Decodes once: "&amp;lt;" becomes "&lt;".
void XmlUnescapeChars(ZString& text);

}  // namespace ZTools
