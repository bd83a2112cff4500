/*
 * Parses without recursion: ReadDocument takes one tag at a time, and elements not yet closed wait
 * on the open_ stack, the innermost at the back. Closing one moves it into its parent, or into
 * root when no other is open, so root gains nothing from an element that fails halfway. Errors
 * travel as exceptions up to ReadXml, which turns them into a code.
 */
#include "natives/xml/reader.h"

#include <vector>

#include "foundation/xml_entities.h"

namespace ZTools {
namespace {

constexpr char kBlanks[] = " \t\r\n";
constexpr char kNameCharacters[] = "?!0123456789_ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Attribute names end at one of these and may hold anything else, such as ':' or '-', which an
// element name may not.
constexpr char kAttributeNameEnd[] = " \t\r\n='>";

void Require(bool condition, int error = kZMLSyntaxError) {
    if (!condition) throw ZError(error);
}

// Fails by throwing a ZError.
class Reader {
public:
    Reader(const ZString& text, ZMLDocumentNode& root) : parser_(text), root_(root) {}

    void ReadDocument() {
        for (int found; (found = SkipToXmlTag(parser_)) != kZMLEndOfScript;) {
            ThrowIfFailed(found);
            ReadTag();
            // Outside an element no text is read, so there anything but blanks before the next '<'
            // makes SkipToXmlTag fail.
            if (!open_.empty()) ReadCharacterData();
        }
        Require(open_.empty(), kZMLMissingEndTag);
    }

private:
    ZMLDocumentNode& Current() { return open_.empty() ? root_ : open_.back(); }

    // Steps over blanks, and over ch if that follows them.
    bool Accept(char ch) {
        parser_.SkipIncluding(kBlanks);
        if (parser_.PeekChar() != ch) return false;
        parser_.Skip(1);
        return true;
    }

    void ReadTag() {
        if (Accept('/')) {
            ReadEndTag();
        } else if (parser_.PeekChar() == '?' || parser_.PeekChar() == '!') {
            ReadComment();
        } else {
            ReadStartTag();
        }
    }

    ZString ReadName() {
        ZString name;
        Require(parser_.ReadSpanIncluding(kNameCharacters, name) > 0);
        return name;
    }

    void ReadStartTag() {
        open_.push_back(Current().MakeChild(ZMLDocumentNode::kElement, ReadName()));
        while (!Accept('>')) {
            if (Accept('/')) {
                Require(Accept('>'));
                return CloseElement();
            }
            ReadAttribute();
        }
    }

    void ReadAttribute() {
        ZMLDocumentAttribute attribute;
        Require(parser_.ReadSpanExcluding(kAttributeNameEnd, attribute.name) > 0 && Accept('='));
        parser_.SkipIncluding(kBlanks);
        const char quote = static_cast<char>(parser_.PeekChar());
        Require(quote == '"' || quote == '\'');
        Require(parser_.ReadBlock(quote, quote, attribute.value) != ZStringParser::kUnterminated);
        // Decoded only after the closing quote is found, so an escaped quote inside a value does
        // not end it.
        XmlUnescapeChars(attribute.name);
        XmlUnescapeChars(attribute.value);
        Current().attributes.push_back(std::move(attribute));
    }

    void ReadEndTag() {
        const ZString name = ReadName();
        Require(Accept('>'));
        // The end tag has to match the innermost open element: in <a><b></a> the name a meets b
        // and fails.
        Require(!open_.empty() && name.CompareNoCase(Current().name) == 0, kZMLMismatchingEndTag);
        CloseElement();
        // A top-level element closed by /> does not come this way, so <a/><b/> is read, while
        // <a></a><b/> fails with a already in root.
        if (open_.empty()) Require(SkipToXmlTag(parser_) == kZMLEndOfScript);
    }

    void CloseElement() {
        ZMLDocumentNode element = std::move(open_.back());
        // Popped first, so that Current() below is the parent and not the element itself.
        open_.pop_back();
        Current().children.push_back(std::move(element));
    }

    void ReadComment() {
        ZString text;
        parser_.ReadSpanExcluding(">", text);
        Require(Accept('>'));
        Current().AddChild(ZMLDocumentNode::kComment, std::move(text));
    }

    void ReadCharacterData() {
        ZString text;
        parser_.ReadSpanExcluding("<>", text);
        text.Trim();
        // Blanks alone, as between indented tags, leave no node.
        if (text.IsEmpty()) return;
        XmlUnescapeChars(text);
        Current().AddChild(ZMLDocumentNode::kText, std::move(text));
    }

    ZStringParser parser_;
    ZMLDocumentNode& root_;
    std::vector<ZMLDocumentNode> open_;  // An element joins its parent when it closes.
};

}  // namespace

int ReadXml(const ZString& text, ZMLDocumentNode& root) {
    return CatchError([&] { Reader(text, root).ReadDocument(); });
}

int SkipToXmlTag(ZStringParser& parser) {
    parser.SkipIncluding(kBlanks);
    if (parser.AtEnd()) return kZMLEndOfScript;
    if (parser.PeekChar() != '<') return kZMLSyntaxError;
    parser.Skip(1);
    return kOk;
}

}  // namespace ZTools
