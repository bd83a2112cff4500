#include "markup/type.h"

#include <algorithm>

#include "markup/object_node.h"
#include "markup/parser/scanner.h"

namespace ZTools {
namespace {

constexpr char kImplicitProperty[] = "name";

int ReadIdentifier(ZMLScanner& scanner, std::string_view delimiters, ZString& out) {
    scanner.SkipSpace();
    if (scanner.ReadSpanExcluding(delimiters, out) == 0) return kZMLSyntaxError;
    scanner.SkipSpace();
    return IsZMLIdentifier(out) ? kOk : kZMLIllegalIdentifier;
}

int ReadDefault(ZMLScanner& scanner, ZString& out) {
    if (scanner.AtQuote()) return scanner.ReadQuoted(out);
    return scanner.ReadSpanExcluding("? \t\r\n", out) > 0 ? kOk : kZMLSyntaxError;
}

int ReadProperty(ZMLScanner& scanner, ZMLProperty& property) {
    ZML_TRY(ReadIdentifier(scanner, "?= \t\r\n", property.name));
    if (property.name == kImplicitProperty) return kZMLIllegalIdentifier;
    property.has_value = scanner.Accept("=");
    if (property.has_value) ZML_TRY(ReadDefault(scanner, property.value));
    scanner.SkipSpace();
    property.optional = scanner.Accept("?");
    scanner.SkipSpace();
    return kOk;
}

int ReadChildSpec(ZMLScanner& scanner, ZMLChildSpec& spec) {
    using Cardinality = ZMLChildSpec::Cardinality;
    ZML_TRY(ReadIdentifier(scanner, "?*+) \t\r\n", spec.name));
    if (scanner.Accept("*")) {
        spec.cardinality = Cardinality::kAny;
    } else if (scanner.Accept("+")) {
        spec.cardinality = Cardinality::kOneOrMore;
    } else if (scanner.Accept("?")) {
        spec.cardinality = Cardinality::kAtMostOne;
    }
    scanner.SkipSpace();
    return kOk;
}

// Starts behind the opening parenthesis.
int ReadChildList(ZMLScanner& scanner, ZMLType& type) {
    scanner.SkipSpace();
    const bool has_dots = scanner.Accept("...");
    scanner.SkipSpace();
    type.restricted_children = !(has_dots && scanner.PeekChar() == ')');
    while (!scanner.Accept(")")) ZML_TRY(ReadChildSpec(scanner, type.child_specs.emplace_back()));
    scanner.SkipSpace();
    return scanner.AtEnd() ? kOk : kZMLSyntaxError;
}

}  // namespace

bool IsZMLIdentifier(const ZString& name) {
    return !name.IsEmpty() && name.ContainsOnly("0123456789_abcdefghijklmnopqrstuvwxyz");
}

int SetZMLProperty(std::vector<ZMLProperty>& properties, const char* name, const char* value) {
    const auto property = std::find_if(properties.begin(), properties.end(),
                                       [name](const ZMLProperty& candidate) { return candidate.name == name; });
    if (property == properties.end()) return kZMLUnknownProperty;
    if (property->has_value && !property->optional) return kZMLPropertyAlreadyDefined;
    property->value = value;
    property->has_value = true;
    return kOk;
}

int ZMLType::ParseDeclaration(const char* text, ZMLFactory object_factory) {
    *this = ZMLType();
    factory = object_factory;
    properties.push_back({.name = kImplicitProperty, .value = {}, .optional = true});

    ZMLScanner scanner(LowerCased(text));
    ZML_TRY(ReadIdentifier(scanner, ": \t\r\n", interface_name));
    ZML_TRY(scanner.Expect("::"));
    ZML_TRY(ReadIdentifier(scanner, "( \t\r\n", type_name));
    if (scanner.AtEnd()) return kZMLSyntaxError;
    while (!scanner.AtEnd()) {
        if (scanner.Accept("(")) return ReadChildList(scanner, *this);
        ZML_TRY(ReadProperty(scanner, properties.emplace_back()));
    }
    return kOk;
}

int ZMLType::Instantiate(ZMLObjectNode* node) const {
    node->type = this;
    node->properties.insert(node->properties.end(), properties.begin(), properties.end());
    return kOk;
}

bool ZMLType::FindChildSpec(const char* name, const ZMLChildSpec** out) const {
    for (const ZMLChildSpec& spec : child_specs) {
        if (spec.name != name) continue;
        *out = &spec;
        return true;
    }
    return false;
}

bool ZMLType::IsA(const char* name) const { return interface_name == name || type_name == name; }

}  // namespace ZTools
