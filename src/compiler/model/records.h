// What the compiler knows of a program: its types, their functions and variables, and the constants that code loads.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "compiler/model/record.h"
#include "runtime/program.h"

class ZCLFile;

// The type of a variable or value. The id type_null stands for "no value".
struct ZCLType {
    // A plain variable of the type, and an array of it.
    static ZCLType Of(int id) {
        return {id, false, !IsNumber(id), false, type_var, id == type_array || id == type_var};
    }
    static ZCLType ArrayOf(int element) { return {type_array, false, true, false, element, !IsNumber(element)}; }

    static bool IsNumber(int id) { return id == type_int || id == type_float; }
    bool IsNumber() const { return IsNumber(id); }
    bool IsVoid() const { return id == type_null; }
    bool IsTypeless() const { return id == type_var; }
    bool IsArray() const { return id == type_array; }

    int id = type_null;
    bool is_const = false;
    bool is_reference = false;  // everything but int and float is
    bool is_weak = false;
    int element = type_var;
    bool element_is_reference = false;
};

// Where a value is. The four places of the virtual machine are in the order of an instruction's variants.
enum ZCLVarMode {
    kModeNone,
    kModeRegister,
    kModeMember,
    kModeElement,
    kModeStack,
    kModeLiteral,  // a constant that no instruction has loaded yet
};

// A variable, an argument, a result or an intermediate value.
struct ZCLVar {
    ZCLType type;
    std::string name;
    ZCLVarMode mode = kModeNone;
    // The register that holds the value, its object or its array; or the slot of the simulated stack.
    int index = 0;
    // The member's slot in its object, or the register that holds the element's index.
    int member = 0;
    bool initialized = false;
    // Nothing else sees this value, so it can be changed or handed on without a copy.
    bool own_value = false;
    // Reached through a constant object or array.
    bool const_container = false;
    // The destination of a type cast, which allows explicit conversions.
    bool cast = false;
    // Not found by its name. Of a member: it holds the delegate to which an interface method is forwarded.
    bool hidden = false;
};

// A constant that a function loads. The linker writes its data-segment index into the code.
struct ZCLLiteral {
    int type = type_null;  // int, float or string
    int position = 0;      // of the code word
    ZILLong int_value = 0;
    ZILFloat float_value = 0;
    std::string string_value;
};

// A function literal whose body is compiled after the declaration it stands in; the parser then completes the code.
struct ZCLFunctionLiteral {
    int type = type_null;  // the delegate type
    int position = 0;      // of the code word that names the function
    const ZCLFile* file = nullptr;
    int locator = 0;  // of the argument names or the body
    bool is_method = false;
};

struct ZCLSignature {
    ZCLVar result;
    std::vector<ZCLVar> arguments;
};

// What compiling a function's body yields.
struct ZCLBody {
    ZCLIntArray code;
    std::vector<ZCLLiteral> literals;
    std::vector<ZCLFunctionLiteral> function_literals;
    // Bit n is set when register n holds a named local variable somewhere in the code.
    uint32_t local_registers = 0;
    // The code only returns null, in place of a body that failed to compile.
    bool is_stub = false;
};

struct ZCLFunc : ZCLSignature, ZCLBody {
    static constexpr int kNotForwarded = -1;

    // The flags of its entry in the runtime's function table.
    int PackedFlags() const;

    // What its class knows it by. A cofunction written in a class shares its thread type with those of the same
    // signature written in other classes, so it is known there as "Class::name"; its name stays its own.
    const std::string& LookupName() const { return lookup_name.empty() ? name : lookup_name; }

    std::string name;
    std::string lookup_name;  // when it is not the name
    std::string tag;
    int handle = 0;  // its index in the runtime's function table; interface methods have none
    int index = 0;   // in its class
    int class_id = 0;
    // For a function inherited from a hybrid base: the member that holds the delegate or, for an accessor, its index in
    // the base interface.
    int forward_index = kNotForwarded;
    bool is_method = false;
    bool is_constructor = false;
    bool is_convertor = false;
    bool is_accessor = false;
    bool is_cofunction = false;
    bool is_anonymous = false;
    bool is_explicit = false;
    bool is_strict = false;
    // All that is left of a declaration that failed: it gives way to any other declaration of its name.
    bool is_provisional = false;
    bool no_register_save = false;
    int optimize = 0;
    // Set by the linker, cleared when the code changes.
    bool linked = false;
};

enum ZCLClassModifier : int {
    kModifierNative = 1,  // declared in script, to be implemented in C++
    kModifierExtern = 2,
    kModifierStrict = 4,
    kModifierNativeInterface = 8,  // only native types may implement it
};

// The indexes of the methods that the runtime calls by itself.
struct ZCLSpecialMethods {
    int default_constructor = kNoMethod;
    int copy_constructor = kNoMethod;
    int third_special_method = kNoMethod;
    int string_convertor = kNoMethod;
};

// A type of any family.
struct ZCLClass {
    std::string name;
    std::string tag;
    int type_id = 0;
    int base_id = 0;    // the interface it implements
    int hybrid_id = 0;  // the class it delegates to
    int parent_id = 0;  // the class in which it was declared
    int family = kFamilyNone;
    int modifiers = 0;
    bool is_native = false;  // a type proc implements it
    bool has_body = false;
    bool has_constructor = false;
    ZCLSpecialMethods special;
    ZCLArray<ZCLFunc> functions;
    ZCLArray<ZCLVar> members;
    // The functions of the hybrid base whose delegates the members after the first hold, in order.
    std::vector<int> hybrid_functions;
    std::vector<std::string> aliases;
    ZCLSignature signature;  // of a delegate or thread type

    std::unordered_map<std::string, std::vector<ZCLFunc*>> functions_by_name;
    std::unordered_map<std::string, ZCLVar*> members_by_name;
};
