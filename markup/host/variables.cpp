#include "markup/host/variables.h"

#include <algorithm>
#include <utility>

#include "foundation/xml_entities.h"
#include "markup/errors.h"
#include "markup/limits.h"

namespace ZTools {
namespace {

constexpr std::string_view kReferenceStart = "$(";
constexpr size_t kNowhere = std::string::npos;

// The replacing of the references in one text. kZMLSyntaxError stands for a reference that is never closed.
class Expansion {
public:
    Expansion(const ZMLVariables& variables, std::string& text)
        : variables_(variables),
          text_(text),
          references_left_(std::count(text.begin(), text.end(), '$') + kZMLMaxAddedReferences),
          max_length_(text.size() + kZMLMaxAddedLength) {}

    // What is put in is scanned again, since a value may hold references of its own.
    int ExpandAll() {
        for (size_t start = 0; (start = text_.find(kReferenceStart, start)) != kNowhere;) ZML_TRY(Expand(start, 1));
        return kOk;
    }

private:
    int Expand(size_t start, int depth) {
        if (depth > kZMLMaxReferenceDepth) return kZMLVariableSyntaxError;
        const size_t name = start + kReferenceStart.size();
        size_t end = text_.find(')', name);
        if (end == kNowhere) {
            const bool opens_another = text_.find(kReferenceStart, name) != kNowhere;
            return opens_another ? kZMLVariableNotDefined : kZMLSyntaxError;
        }
        for (size_t inner; (inner = std::string_view(text_).substr(0, end).find(kReferenceStart, name)) != kNowhere;) {
            ZML_TRY(Expand(inner, depth + 1));
            end = text_.find(')', name);
            if (end == kNowhere) return kZMLSyntaxError;
        }
        return Substitute(start, end + 1 - start, text_.substr(name, end - name));
    }

    int Substitute(size_t start, size_t length, const std::string& name) {
        const ZString* value = variables_.FindVariable(name.c_str());
        if (!value) return kZMLVariableNotDefined;
        text_.replace(start, length, value->Str());
        return --references_left_ < 0 || text_.size() > max_length_ ? kZMLVariableSyntaxError : kOk;
    }

    const ZMLVariables& variables_;
    std::string& text_;
    std::ptrdiff_t references_left_;
    size_t max_length_;
};

}  // namespace

int ZMLVariables::SetVariable(const char* name, const char* value, bool is_const) {
    const std::string key = LowerCased(name).Str();
    if (const auto known = variables_.find(key); known != variables_.end()) {
        if (known->second.is_const) return kZMLConstantAlreadyDefined;
        known->second.value = value;
        return kOk;
    }
    ZString expanded(value);
    ZML_TRY(ExpandValue(expanded));
    variables_[key] = {std::move(expanded), is_const};
    return kOk;
}

const ZString* ZMLVariables::FindVariable(const char* name) const {
    const auto found = variables_.find(LowerCased(name).Str());
    return found == variables_.end() ? nullptr : &found->second.value;
}

int ZMLVariables::ExpandValue(ZString& value) const {
    std::string text = value.Str();
    const int error = Expansion(*this, text).ExpandAll();
    value = text;
    XmlUnescapeChars(value);
    return error == kZMLSyntaxError ? kOk : error;
}

}  // namespace ZTools
