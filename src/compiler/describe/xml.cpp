#include "compiler/describe/xml.h"

#include "compiler/model/text_forms.h"

namespace {

std::string Attribute(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + value + '"';
}
std::string Attribute(const char* name, int value) { return Attribute(name, std::to_string(value)); }

std::string WordIf(bool applies, const char* word) { return applies ? std::string(word) + ' ' : std::string(); }

const char* FamilyName(int family) {
    switch (family) {
        case kFamilyIntegral: return "integral";
        case kFamilyClass: return "class";
        case kFamilyInterface: return "interface";
        case kFamilyThread: return "thread";
        case kFamilyDelegate: return "delegate";
        default: return "";
    }
}

const char* KindName(const ZCLFunc& func) {
    if (func.is_accessor) return "accessor";
    if (func.is_constructor) return "constructor";
    if (func.is_convertor) return "convertor";
    if (func.is_method) return "method";
    return func.is_cofunction ? "cofunction" : "function";
}

void AppendTag(const std::string& tag, std::string& xml) {
    xml += "<tag>";
    for (char c : tag) {
        switch (c) {
            case '&': xml += "&amp;"; break;
            case '"': xml += "&quot;"; break;
            case '\'': xml += "&apos;"; break;
            case '>': xml += "&gt;"; break;
            case '<': xml += "&lt;"; break;
            default: xml += c;
        }
    }
    xml += "</tag>\n";
}

void AppendResultAndArguments(const ZCLSignature& signature, ZCLState& state, std::string& xml) {
    xml += "<result>\n";
    if (!signature.result.type.IsVoid()) ZCLVar_ToXml(signature.result, state, xml);
    xml += "</result>\n<args>\n";
    for (const ZCLVar& argument : signature.arguments) ZCLVar_ToXml(argument, state, xml);
    xml += "</args>\n";
}

}  // namespace

std::string& ZCLClass_ToXml(const ZCLClass& type, ZCLState& state, std::string& xml) {
    const std::string mode = WordIf(type.modifiers & kModifierStrict, "strict") +
                             WordIf(type.modifiers & kModifierNativeInterface, "native") +
                             WordIf(type.modifiers & kModifierExtern, "extern");
    xml += "<type" + Attribute("family", FamilyName(type.family)) + Attribute("name", type.name) +
           Attribute("typeid", type.type_id) + Attribute("parentid", type.parent_id) +
           Attribute("baseid", type.base_id) + Attribute("hybridid", type.hybrid_id) + Attribute("mode", mode) +
           Attribute("isnative", type.is_native ? "true" : "false") + ">\n";
    xml += "<functions>\n";
    for (const ZCLFunc& func : type.functions) ZCLFunc_ToXml(func, state, xml);
    xml += "</functions>\n<variables>\n";
    for (const ZCLVar& member : type.members) ZCLVar_ToXml(member, state, xml);
    xml += "</variables>\n<aliases>\n";
    for (const std::string& alias : type.aliases) xml += "<alias" + Attribute("name", alias) + " />\n";
    xml += "</aliases>\n";
    ZCLSignature_ToXml(type.signature, state, xml);
    AppendTag(type.tag, xml);
    return xml += "</type>\n";
}

std::string& ZCLFunc_ToXml(const ZCLFunc& func, ZCLState& state, std::string& xml) {
    const std::string mode = WordIf(func.is_strict, "strict") + WordIf(func.is_explicit, "explicit");
    xml += "<function" + Attribute("type", KindName(func)) + Attribute("name", func.name) + Attribute("mode", mode) +
           Attribute("index", func.index) + ">\n";
    AppendResultAndArguments(func, state, xml);
    AppendTag(func.tag, xml);
    return xml += "</function>\n";
}

std::string& ZCLSignature_ToXml(const ZCLSignature& signature, ZCLState& state, std::string& xml) {
    xml += "<signature>\n";
    AppendResultAndArguments(signature, state, xml);
    return xml += "</signature>\n";
}

std::string& ZCLVar_ToXml(const ZCLVar& var, ZCLState& state, std::string& xml) {
    const ZCLType& type = var.type;
    const std::string type_name =
        type.IsArray() ? ZCLTypeName(state, type.element) + "[]" : ZCLTypeName(state, type.id);
    const std::string mode = WordIf(type.is_const, "const") + WordIf(type.is_weak, "weak");
    return xml +=
           "<var" + Attribute("type", type_name) + Attribute("name", var.name) + Attribute("mode", mode) + " />\n";
}
