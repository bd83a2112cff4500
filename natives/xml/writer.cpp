/*
 * Walks the tree depth first and gathers the text in one string. Both forms take the same path:
 * only StartLine and EndLine look at indented_, and in the compact form they add nothing. A level
 * of elements costs a level of recursion, which kXmlMaxDepth keeps bounded.
 */
#include "natives/xml/writer.h"

#include "foundation/xml_entities.h"

namespace ZTools {
namespace {

constexpr size_t kIndentStep = 2;

bool IsText(const ZMLDocumentNode& node) { return node.kind == ZMLDocumentNode::kText; }

class Writer {
public:
    explicit Writer(bool indented) : indented_(indented) {}

    ZString Write(const ZMLDocumentNode& parent) {
        WriteChildren(parent.children, 0);
        return out_;
    }

private:
    void WriteChildren(const ZMLDocumentNode::Children& children, size_t indent) {
        for (auto child = children.begin(); child != children.end(); ++child) {
            if (IsText(*child)) {
                WriteEscaped(child->name);
            } else if (child->kind == ZMLDocumentNode::kElement || child->kind == ZMLDocumentNode::kComment) {
                // A neighbouring text suppresses the indent or the line end on its side. At indent
                // 2 the children x, <b/>, <c/> come out as x<b/> and a line end, then two blanks,
                // <c/> and a line end.
                if (child == children.begin() || !IsText(*std::prev(child))) StartLine(indent);
                WriteMarkup(*child, indent);
                if (std::next(child) == children.end() || !IsText(*std::next(child))) EndLine();
            }
        }
    }

    void WriteMarkup(const ZMLDocumentNode& node, size_t indent) {
        out_ += '<';
        if (node.kind == ZMLDocumentNode::kComment) {
            // Written without escaping, since the reader stores a comment undecoded: <!-- x --> is
            // kept as !-- x --.
            out_ += node.name.Str();
        } else {
            WriteElement(node, indent);
        }
        out_ += '>';
    }

    // All but the outermost angle brackets.
    void WriteElement(const ZMLDocumentNode& element, size_t indent) {
        WriteEscaped(element.name);
        for (const ZMLDocumentAttribute& attribute : element.attributes) WriteAttribute(attribute);
        if (element.children.empty()) {
            out_ += '/';
            return;
        }
        // The first child decides whether the content begins on a new line: an a holding just <b/>
        // takes three lines, while <a>x</a> stays on one.
        const bool is_block = !IsText(element.children.front());
        out_ += '>';
        if (is_block) EndLine();
        WriteChildren(element.children, indent + kIndentStep);
        if (is_block) StartLine(indent);
        out_ += "</";
        WriteEscaped(element.name);
    }

    void WriteAttribute(const ZMLDocumentAttribute& attribute) {
        out_ += ' ';
        WriteEscaped(attribute.name);
        out_ += "=\"";
        WriteEscaped(attribute.value);
        out_ += '"';
    }

    void WriteEscaped(const ZString& text) { out_ += XmlEscapeChars(text).Str(); }

    void StartLine(size_t indent) {
        if (indented_) out_.append(indent, ' ');
    }

    void EndLine() {
        if (indented_) out_ += '\n';
    }

    bool indented_;
    std::string out_;
};

}  // namespace

ZString WriteIndentedXml(const ZMLDocumentNode& parent) { return Writer(/*indented=*/true).Write(parent); }

ZString WriteCompactXml(const ZMLDocumentNode& parent) { return Writer(/*indented=*/false).Write(parent); }

}  // namespace ZTools
