// XML documents as the class XmlDocument reads them. What has been read is written, and what was written reads back
// as the same tree; entities escape and unescape to the text they came from.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "foundation/xml_entities.h"
#include "natives/xml/document.h"

namespace {

using ZTools::ZString;

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (64 << 10)) return -1;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    ZTools::ZMLDocument document;
    const int error = document.Parse(ZString(input));

    ZString written;
    Require(document.Write(written) == ZTools::kOk);
    if (error == ZTools::kOk) {
        ZTools::ZMLDocument again;
        Require(again.Parse(written) == ZTools::kOk);
        ZString rewritten;
        again.Write(rewritten);
        Require(rewritten.Str() == written.Str());
    }
    ZString text;
    document.GetNodeText(input.substr(0, input.find_first_of("<\n")), text);
    document.GetNodeCData(input.substr(0, input.find_first_of("<\n")), text);

    // Stops at a NUL, as the texts of scripts do.
    const ZString plain(input.substr(0, input.find('\0')));
    ZString unescaped = ZTools::XmlEscapeChars(plain.Str());
    ZTools::XmlUnescapeChars(unescaped);
    Require(unescaped.Str() == plain.Str());
    return 0;
}
