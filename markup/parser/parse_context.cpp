/*
 * Reads a markup text from its root tag to the matching end tag and drives one handler per
 * element. Text must be loaded first; Parse then runs the document loop, which opens, fills and
 * closes elements on a stack. A handler begins when its tag is opened, receives its attributes and
 * property elements, and on closing is ended and attached to its parent. The first error stops the
 * loop, and Parse reports it with the line and column the scanner has reached.
 */
#include "markup/parser/parse_context.h"

#include "markup/limits.h"
#include "markup/resource_text.h"
#include "markup/script_host.h"
#include "platform/dialog.h"

namespace ZTools {
namespace {

constexpr char kTagNameCharacters[] = "0123456789_ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr char kNameEnd[] = " \t\r\n>";
constexpr char kAttributeNameEnd[] = " \t\r\n='>";
constexpr char kWordEnd[] = " \t\r\n<";
constexpr std::string_view kCommentStart = "!--";
constexpr std::string_view kCommentEnd = "-->";

bool IsLineBreak(int ch) { return ch == '\r' || ch == '\n'; }

}  // namespace

int ZMLParseContext::LoadText(const char* text) {
    file_name_ = "(anonymous text stream)";
    scanner_.SetText(text);
    return kOk;
}

int ZMLParseContext::LoadFile(const char* path) {
    ZString text;
    // The file is read before anything is changed, so a failure leaves the earlier text and name
    // in place.
    ZML_TRY(ReadResourceText(path, text));
    file_name_ = path;
    scanner_.SetText(std::move(text));
    return kOk;
}

int ZMLParseContext::Parse(ZMLScriptHost* host, ZMLTagHandler* root) {
    host_ = host;
    root_ = root;
    // The depth count lives in the host. A parse that stops early never counts its open elements
    // down, so the count from before is put back afterwards.
    const int outer_elements = host_->open_elements_;
    const int error = ZMLGuarded([this] { return ParseDocument(); });
    host_->open_elements_ = outer_elements;
    while (!open_.empty()) open_.pop_back();
    if (error != kOk) ShowError(error);
    return error;
}

int ZMLParseContext::ParseDocument() {
    if (SkipToTag() != kOk) return kZMLMissingRootTag;
    ZML_TRY(ReadRootName());
    while (true) {
        // Once the root is open, running out of text means that an end tag is missing, whichever
        // element is still open.
        if (const int error = SkipToTag()) return error == kZMLEndOfScript ? kZMLMissingEndTag : error;
        scanner_.SkipSpace();
        if (!scanner_.Accept("/")) {
            ZML_TRY(ParseStartTag());
        } else if (open_.empty()) {
            // With no element open, an end tag can only be the root's. Parsing ends there, and
            // text behind it is not looked at.
            return ReadRootName();
        } else {
            ZML_TRY(ParseEndTag());
        }
    }
}

// Passes white space, comments and XML declarations, and stops behind the '<' of a tag.
int ZMLParseContext::SkipToTag() {
    // The distance is measured from the "!" behind the "<": "<!---->" gives 3 and is an empty
    // comment, while "<!-->" gives 1 and is an error.
    while (true) {
        scanner_.SkipSpace();
        if (scanner_.AtEnd()) return kZMLEndOfScript;
        ZML_TRY(scanner_.Expect("<"));
        if (scanner_.StartsWith(kCommentStart)) {
            // The dashes that open a comment cannot also close it.
            if (scanner_.SkipTo(kCommentEnd) < static_cast<int>(kCommentStart.size())) return kZMLSyntaxError;
            scanner_.Accept(kCommentEnd);
        } else if (scanner_.StartsWith("?xml")) {
            if (scanner_.SkipTo("?>") < 0) return kZMLSyntaxError;
            scanner_.Accept("?>");
        } else {
            return kOk;
        }
    }
}

// The rest of the root's start tag or end tag.
int ZMLParseContext::ReadRootName() {
    ZString name;
    scanner_.SkipSpace();
    scanner_.ReadSpanExcluding(kNameEnd, name);
    scanner_.SkipSpace();
    if (name.CompareNoCase("zml") != 0) return kZMLMissingRootTag;
    if (scanner_.AtEnd()) return kZMLSyntaxError;
    scanner_.Skip(1);
    return kOk;
}

int ZMLParseContext::ReadTagName(ZString& out) {
    if (scanner_.ReadSpanIncluding(kTagNameCharacters, out) == 0 || scanner_.AtEnd()) return kZMLSyntaxError;
    out.ToLower();
    scanner_.SkipSpace();
    return kOk;
}

int ZMLParseContext::ParseStartTag() {
    ZString name;
    ZML_TRY(ReadTagName(name));
    // A tag that names no type may still be a property of the current element, written as an
    // element of its own.
    if (!host_->IsKnownTag(name.CStr())) return ParsePropertyElement(name);

    ZML_TRY(OpenElement(name));
    while (!scanner_.Accept(">")) {
        if (scanner_.Accept("/")) {
            ZML_TRY(scanner_.Expect(">"));
            // A tag ending in "/>" has no end tag to wait for, so the element is closed at once.
            return CloseElement();
        }
        ZML_TRY(ParseAttribute());
    }
    return kOk;
}

int ZMLParseContext::ParseEndTag() {
    ZString name;
    ZML_TRY(ReadTagName(name));
    ZML_TRY(scanner_.Expect(">"));
    if (name.CompareNoCase(Current()->GetTagName()) != 0) return kZMLMismatchingEndTag;
    return CloseElement();
}

int ZMLParseContext::OpenElement(const ZString& name) {
    // The count is raised even when the limit is exceeded; Parse sets it back.
    if (++host_->open_elements_ > kZMLMaxTagDepth) return kZMLTooManyNestedTags;
    // The parent has to be fetched before the push, after which Current() is the new element.
    ZMLTagHandler* parent = Current();
    open_.push_back(host_->CreateTagHandler(name.CStr()));
    return Current()->Begin(name.CStr(), parent, host_);
}

int ZMLParseContext::ParseAttribute() {
    ZString name;
    // At the end of the text no name can be read, so an unfinished start tag ends the attribute
    // loop with an error.
    if (scanner_.ReadSpanExcluding(kAttributeNameEnd, name) == 0) return kZMLSyntaxError;
    name.ToLower();
    ZML_TRY(scanner_.Expect("="));
    scanner_.SkipSpace();
    ZString value;
    ZML_TRY(scanner_.ReadQuoted(value));
    ZML_TRY(SetAttribute(name, std::move(value)));
    scanner_.SkipSpace();
    return kOk;
}

int ZMLParseContext::CloseElement() {
    // The handler leaves the stack before it is attached, so that Current() is its parent by then.
    // The local pointer keeps it alive until Attach has returned.
    const std::unique_ptr<ZMLTagHandler> handler = std::move(open_.back());
    open_.pop_back();
    --host_->open_elements_;
    ZML_TRY(handler->End(host_));
    return handler->Attach(Current(), host_);
}

int ZMLParseContext::ParsePropertyElement(const ZString& name) {
    const ZMLObjectNode* node = Current()->GetNode();
    if (!node || !node->HasProperty(name.CStr())) return kZMLTypeNotRegistered;
    // A property element takes no attributes and cannot close itself, so ">" must follow its name.
    ZML_TRY(scanner_.Expect(">"));
    ZString text;
    ZML_TRY(ReadPropertyText(text, name));
    return SetAttribute(name, std::move(text));
}

// Words are joined by single blanks, while a comment carries its text as it stands.
int ZMLParseContext::ReadPropertyText(ZString& out, const ZString& name) {
    // The words "a" and "b" with several blanks between them, followed by a comment holding " c ",
    // give "a b c ": the comment is added without an extra blank and keeps its own.
    ZString word;
    while (true) {
        scanner_.SkipSpace();
        if (!scanner_.Accept("<")) {
            if (scanner_.ReadSpanExcluding(kWordEnd, word) == 0) return kZMLSyntaxError;
            if (!out.IsEmpty()) out += ' ';
            out += word;
        } else if (scanner_.Accept(kCommentStart)) {
            // The view is taken before SkipTo moves on, because the comment's text is cut from its
            // front.
            const std::string_view rest = scanner_.Remainder();
            const int length = scanner_.SkipTo(kCommentEnd);
            if (length < 0) return kZMLSyntaxError;
            out += rest.substr(0, length);
            scanner_.Accept(kCommentEnd);
        } else {
            break;
        }
    }
    // Whatever is not a comment must be the end tag, so elements inside a property are a syntax
    // error.
    ZML_TRY(scanner_.Expect("/"));
    scanner_.ReadSpanExcluding(kNameEnd, word);
    return word.CompareNoCase(name) == 0 ? scanner_.Expect(">") : kZMLSyntaxError;
}

int ZMLParseContext::SetAttribute(const ZString& name, ZString value) {
    // Attributes and property elements both pass through here, so their values are expanded alike
    // before the handler sees them.
    ZML_TRY(host_->ExpandValue(value));
    return Current()->SetAttribute(name.CStr(), value.CStr(), host_);
}

void ZMLParseContext::GetLineAndColumn(int& line, int& column) const {
    const int position = scanner_.GetPosition();
    int line_start = 0;
    line = 1;
    for (int i = 0; i < position; ++i) {
        const int ch = scanner_.CharAt(i);
        if (!IsLineBreak(ch)) continue;
        const int next = scanner_.CharAt(i + 1);
        if (i + 1 < position && IsLineBreak(next) && next != ch) ++i;
        ++line;
        line_start = i + 1;
    }
    column = position - line_start + 1;
}

void ZMLParseContext::ShowError(int error) const {
    int line = 0;
    int column = 0;
    GetLineAndColumn(line, column);
    platform::ShowMessage("ZMLScriptHost Script Parsing Error",
                          Formatted("An error was detected while parsing the script:\n\n"
                                    "File:\t%s\nLine:\t%d\nColumn:\t%d\nError:\t%s",
                                    file_name_.CStr(), line, column, ZMLErrorText(error)),
                          platform::DialogIcon::kError);
}

}  // namespace ZTools
