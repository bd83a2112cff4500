#include "compiler/describe/binding_call.h"

#include "compiler/model/text_forms.h"
#include "compiler/state.h"

namespace zarvel {
namespace {

// A type that the native interface reads and returns by value.
struct PlainType {
    const char* cpp_type;
    const char* suffix;  // of NTLGetArg and NTLReturn
};

const PlainType* FindPlainType(int type_id) {
    static constexpr PlainType kInt = {"ZILLong", "Int"};
    static constexpr PlainType kFloat = {"ZILFloat", "Float"};
    static constexpr PlainType kString = {"const ZILChar*", "String"};
    switch (type_id) {
        case type_int: return &kInt;
        case type_float: return &kFloat;
        case type_string: return &kString;
        default: return nullptr;
    }
}

class CallWriter {
public:
    CallWriter(ZCLState& state, const ZCLClass& type, const ZCLFunc& func, std::string& file)
        : state_(state), type_(type), func_(func), file_(file) {}

    void Write() {
        ForEachHandle(
            [&](const std::string& n) { Line("ZILHandle* h_arg_" + n + " = NTLGetArgHandle(ps, " + n + ");"); });
        std::string arguments;
        for (size_t i = 0; i < func_.arguments.size(); ++i) {
            arguments += (i ? ", " : "") + FetchArgument(func_.arguments[i].type.id, std::to_string(i));
        }
        if (func_.is_constructor) {
            Construct(arguments);
        } else {
            Call(arguments);
        }
        ReturnResult();
        ForEachHandle([&](const std::string& n) { Line("NTLFreeHandle(ps, h_arg_" + n + ");"); });
        if (AnswersHandle()) Line("NTLFreeHandle(ps, result);");
    }

private:
    void Line(const std::string& text) { file_ += "\t\t\t" + text + "\n"; }

    template <class Visit>
    void ForEachHandle(Visit visit) const {
        for (size_t i = 0; i < func_.arguments.size(); ++i) {
            if (!FindPlainType(func_.arguments[i].type.id)) visit(std::to_string(i));
        }
    }

    int ResultType() const { return func_.result.type.id; }
    bool AnswersHandle() const { return ResultType() != type_null && BindingTypeName(state_, ResultType()).empty(); }

    std::string TypeIdExpression(int type_id) const {
        return type_id == type_.type_id ? "thisID"
                                        : "NTLTypeNameToTypeID(ps, \"" + ZCLTypeName(state_, type_id) + "\")";
    }

    // Answers the variable that is passed on.
    std::string FetchArgument(int type_id, const std::string& n) {
        const std::string cpp_type = BindingTypeName(state_, type_id);
        if (cpp_type.empty()) return "h_arg_" + n;
        if (const PlainType* plain = FindPlainType(type_id)) {
            Line(plain->cpp_type + (" arg_" + n) + " = NTLGetArg" + plain->suffix + "(ps, " + n + ");");
        } else {
            Line(cpp_type + " arg_" + n + " = (" + cpp_type + ")NTLHandleToObject(ps, " + TypeIdExpression(type_id) +
                 ", h_arg_" + n + ");");
        }
        return "arg_" + n;
    }

    void Construct(const std::string& arguments) {
        const bool copies = func_.arguments.size() == 1 && func_.arguments[0].type.id == type_.type_id;
        Line("new (_this) " + BindingClassName(type_) + "(" +
             (copies ? "*arg_0); // TODO: Make sure your C++ class implements the copy-constructor correctly"
                     : arguments + "); // using placement new to instantiate into '_this'"));
    }

    void Call(const std::string& arguments) {
        std::string call = func_.is_method ? "_this->" : BindingClassName(type_) + "::";
        if (func_.is_convertor) call += ZCLTypeName(state_, ResultType()) + "_";
        call += func_.name + "(" + arguments + ");";
        if (func_.is_convertor) call += " // TODO: Your C++ class must have this convertor method.";
        Line(ResultType() == type_null ? call : ResultCppType() + " result = " + call);
    }

    std::string ResultCppType() const {
        if (const PlainType* plain = FindPlainType(ResultType())) return plain->cpp_type;
        return AnswersHandle() ? "ZILHandle*" : BindingTypeName(state_, ResultType());
    }

    void ReturnResult() {
        if (const PlainType* plain = FindPlainType(ResultType())) {
            Line(std::string("NTLReturn") + plain->suffix + "(ps, result);");
        } else if (AnswersHandle()) {
            Line("NTLReturnHandle(ps, result);");
        } else if (ResultType() != type_null) {
            Line("ZILHandle* hResult = NTLNewHandleForObject(ps, " + TypeIdExpression(ResultType()) + ", result);");
            Line("NTLReturnHandle(ps, hResult);");
            Line("NTLFreeHandle(ps, hResult);");
        }
    }

    ZCLState& state_;
    const ZCLClass& type_;
    const ZCLFunc& func_;
    std::string& file_;
};

}  // namespace

std::string BindingTypeName(const ZCLState& state, int type_id) {
    switch (type_id) {
        case type_int: return "ZILLong";
        case type_float: return "ZILFloat";
        case type_string: return "ZILString*";
        case type_array: return "ZILArray*";
        case type_list: return "ZILList*";
        case type_iterator: return "ZILIterator*";
        case type_table: return "ZILTable*";
        default: {
            const ZCLClass& type = state.classes[type_id];
            return type.family == kFamilyClass && IsNativeClass(type) ? BindingClassName(type) + "*" : "";
        }
    }
}

void WriteBindingCall(ZCLState& state, const ZCLClass& type, const ZCLFunc& func, std::string& file) {
    CallWriter(state, type, func, file).Write();
}

}  // namespace zarvel
