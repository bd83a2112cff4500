// Writes the children of a node as XML text.
#pragma once

#include "natives/xml/node.h"

namespace ZTools {

// A line for each node, indented by two blanks a level, but with nothing added next to a text.
ZString WriteIndentedXml(const ZMLDocumentNode& parent);
// Without any added blanks or line ends.
ZString WriteCompactXml(const ZMLDocumentNode& parent);

}  // namespace ZTools
