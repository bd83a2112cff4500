/*
 * Turns instruction text into code words for a virtual machine state of its own, and calls the
 * result. Define only stores a function's text; Link translates all the functions again, one
 * behind the other in the order in which they were first named, and installs them together. Call
 * links and runs the initialisation code if a definition has changed since the last link, so
 * functions can be added or replaced between calls. Run does all this for one piece of code and
 * gives the result as text.
 */
#include "assembler.h"

#include <algorithm>
#include <climits>
#include <map>
#include <sstream>
#include <stdexcept>

#include "builtins/array_object.h"
#include "builtins/string_object.h"
#include "runtime/opcodes.h"
#include "runtime/steps/step_cache.h"

namespace test {
namespace {

// Whitespace before a part is skipped, and blank text behind the last separator makes no part.
// Quotes mean nothing here, so a string constant can't hold a semicolon or a comma.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream stream(text);
    for (std::string part; std::getline(stream >> std::ws, part, separator);) parts.push_back(part);
    return parts;
}

int OpcodeFor(const std::string& mnemonic, const ZILOperandKinds& kinds) {
    for (const ZILInstructionInfo& row : kInstructionTable) {
        if (row.mnemonic == mnemonic && row.operands == kinds) return row.opcode;
    }
    throw std::invalid_argument("no such form of " + mnemonic);
}

// The operands that need no table.
ZILOperandKind AppendPlainOperand(const std::string& operand, std::vector<int32_t>& code) {
    using enum ZILOperandKind;
    // Range has to come before Register: "r%d" also reads the start of r3-r5 and would drop the
    // rest. A plain r3 gives the range only one of its two words and goes on to the next notation.
    const std::pair<const char*, ZILOperandKind> kNotations[] = {{"r%d-r%d", Range},   {"(r%d+r%d)", Element},
                                                                 {"(r%d+%d)", Member}, {"(sp+%d)", Stack},
                                                                 {"r%d", Register},    {"%d", Number}};
    for (const auto& [notation, kind] : kNotations) {
        int words[2] = {};
        if (std::sscanf(operand.c_str(), notation, &words[0], &words[1]) != ZILOperandWords(kind)) continue;
        // A range is stored as its first register and a count: r3-r5 becomes 3 and 5 - (3 - 1) =
        // 3.
        if (kind == Range) words[1] -= words[0] - 1;
        code.insert(code.end(), words, words + ZILOperandWords(kind));
        return kind;
    }
    throw std::invalid_argument("no such operand: " + operand);
}

}  // namespace

Assembler::Assembler(bool use_steps) : state_(ZILInitialize()) {
    State()->steps->SetPatience(use_steps ? 1 : INT_MAX);
    // The state keeps a pointer to this member, so the assembler must stay where it is while the
    // state lives.
    State()->host_data = &log;
    State()->log_proc = [](ZILState* state, const char* text) { *static_cast<std::string*>(state->host_data) += text; };
    Define("__init", "alloc %__global, r2; ret");
}

int Assembler::AddType(const char* name, ZILTypeFamily family) {
    int type_id = 0;
    EXPECT_EQ(ZILCreateTypeInfo(State(), name, family, false, &type_id), 0);
    return type_id;
}

int Assembler::AddClass(const char* name, int member_count, const std::vector<const char*>& methods) {
    const int type_id = AddType(name, kFamilyClass);
    std::vector<int> table;
    for (const char* method : methods) table.push_back(Find(method).index);
    ZILSetClassInstanceSize(State(), type_id, member_count);
    ZILSetClassVTable(State(), type_id, table.data(), static_cast<int>(table.size()));
    return type_id;
}

int Assembler::AddNativeClass(NTLTypeProc proc, const char* name) {
    int type_id = 0;
    EXPECT_EQ(ZILRegisterNativeType(State(), proc), 0);
    EXPECT_EQ(ZILCreateTypeInfo(State(), name, kFamilyClass, true, &type_id), 0);
    return type_id;
}

// A name met for the first time gets a function whose whole code is ret, until Define gives it a
// text. The reference holds only until another function is added.
Assembler::Function& Assembler::Find(std::string_view name) {
    for (Function& function : functions_) {
        if (function.name == name) return function;
    }
    int index = ZILGetFunctionByName(State(), type_global, std::string(name).c_str());
    if (index < 0) ZILAddFunction(State(), type_global, std::ssize(functions_), 0, std::string(name).c_str(), &index);
    return functions_.emplace_back(Function{std::string(name), "ret", index});
}

int Assembler::Define(const char* name, std::string code) {
    Function& function = Find(name);
    function.text = std::move(code);
    // __init is never flagged as new, even with another text: the state goes on with it where it
    // had stopped.
    function.is_new = function.name != "__init";
    is_linked_ = false;
    return function.index;
}

int Assembler::Constant(const std::string& text) {
    int index = 0;
    // Strings are tested first, since they may contain a dot. nan has none and is named on its
    // own; null adds nothing and keeps index 0.
    if (text.starts_with('\'')) {
        ZILAddDataString(State(), text.substr(1, text.size() - 2).c_str(), &index);
    } else if (text.find('.') != std::string::npos || text == "nan") {
        ZILAddDataFloat(State(), std::stod(text), &index);
    } else if (text != "null") {
        ZILAddDataInt(State(), std::stoi(text), &index);
    }
    return index;
}

void Assembler::Assemble(const Function& function, std::vector<int32_t>& code) {
    std::map<std::string, int> labels;
    std::vector<std::pair<size_t, std::string>> branches;  // each holds its instruction's address, negated
    for (std::string line : Split(function.text, ';')) {
        const int address = static_cast<int>(code.size());
        if (const size_t colon = line.find(": "); colon != std::string::npos) {
            labels[line.substr(0, colon)] = address;
            line.erase(0, colon + 2);
        }
        const std::string mnemonic = line.substr(0, line.find(' '));
        ZILOperandKinds kinds = {};
        auto kind = kinds.begin();
        // Keeps the opcode's place, as the opcode is known only after the kinds of all operands.
        code.push_back(0);
        for (const std::string& operand : Split(line.substr(mnemonic.size()), ',')) {
            const std::string name = operand.substr(1);
            const auto add = [&](ZILOperandKind added, int word) {
                *kind++ = added;
                code.push_back(word);
            };
            switch (operand[0]) {
                case '#': add(ZILOperandKind::Data, Constant(name)); break;
                case '%': add(ZILOperandKind::Type, ZILFindTypeInfo(State(), name.c_str())); break;
                case '&': add(ZILOperandKind::Number, Find(name).index); break;
                // Link sets addresses as it goes, so only this function and those before it have
                // their address of this link; the others still have that of the last one, or 0.
                case '*': add(ZILOperandKind::Number, Find(name).address); break;
                case '@':
                    branches.emplace_back(code.size(), name);
                    add(ZILOperandKind::Branch, -address);
                    break;
                default: *kind++ = AppendPlainOperand(operand, code);
            }
        }
        // A bare number stands for itself.
        code[address] = std::isdigit(mnemonic[0]) ? std::stoi(mnemonic) : OpcodeFor(mnemonic, kinds);
    }
    // Labels may lie ahead, so branches are filled in last. The word is the distance from the
    // branch instruction's own address: from 28 to a label at 4 it is -28 + 4 = -24. An unknown
    // label makes at() throw.
    for (const auto& [position, label] : branches) code[position] += labels.at(label);
}

void Assembler::Link() {
    std::vector<int32_t> code;
    std::vector<ZILCodePlacement> placements;
    for (Function& function : functions_) {
        function.address = static_cast<int>(code.size());
        Assemble(function, code);
        const int size = static_cast<int>(code.size()) - function.address;
        // The flag is handed over once: a function that isn't defined again counts as old in the
        // next link.
        placements.push_back({function.index, function.address, size, std::exchange(function.is_new, false)});
    }
    EXPECT_EQ(ZILInstallCode(State(), code, placements), 0);
    is_linked_ = true;
}

ZILHandleRef Assembler::Call(const char* name, std::initializer_list<ZILArgument> arguments) {
    if (!is_linked_) {
        Link();
        EXPECT_EQ(ZILRun(State()), 0);
    }
    const ZILHandleRef function(State(), ZILGetFunction(State(), name));
    return ZILCall(State(), function.Get(), arguments);
}

std::string Assembler::Run(const std::string& code) {
    // Replaces the previous main, so each Run links anew. The code must not end in a semicolon,
    // which would leave an empty instruction before the ret.
    Define("main", code + "; ret");
    const ZILHandleRef result = Call("main");
    // Left pending, the exception would turn a fault in the next call into 1008 without its vector
    // being asked.
    State()->pending_exception = ZIL_No_Exception;
    return Describe(result.Get());
}

std::string Assembler::Describe(ZILHandle* value) {
    std::ostringstream text;
    switch (value->type) {
        case type_null: return "null";
        case type_int: return std::to_string(value->int_value);
        // The f tells a whole float from an int: 2.0 gives 2f and 2 gives 2.
        case type_float: text << value->float_value << 'f'; break;
        case type_string: text << '\'' << value->string->View() << '\''; break;
        case type_runtime_exception: text << '!' << NTLHandleToError(State(), value); break;
        case type_array:
            text << '[';
            for (int i = 0; i < value->array->length; ++i) text << (i ? "," : "") << Describe(value->array->items[i]);
            text << ']';
            break;
        default: text << '<' << ZILGetTypeName(State(), value->type) << '>';
    }
    return text.str();
}

int Assembler::Terminate() {
    if (!state_) return 0;
    // The count below takes every line, so earlier output has to go first.
    log.clear();
    State()->log_garbage = ZILGarbageLog::All;
    EXPECT_EQ(ZILTerminate(state_.release()), 0);
    // A line for the null handle, and the summary.
    return static_cast<int>(std::count(log.begin(), log.end(), '\n')) - 2;
}

}  // namespace test
