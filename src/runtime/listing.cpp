// The disassembler and the call trace.

#include <algorithm>
#include <string>

#include "runtime/opcodes.h"
#include "zilapi.h"

using namespace zarvel;

namespace {

constexpr size_t kMnemonicColumn = 8;
constexpr size_t kOperandColumn = 16;
constexpr size_t kCommentColumn = 32;
constexpr size_t kMaxLineLength = 127;
constexpr size_t kMaxDisplayLength = 30;
constexpr int kMaxTracedCalls = 10;

std::string FunctionName(ZILState* state, int index) {
    if (!state->program.HasFunction(index)) return {};
    const ZILFuncInfo& function = state->program.functions[index];
    return std::string(ZILGetTypeName(state, function.type_id)) +
           "::" + state->program.strings.Text(function.name_offset);
}

std::string DisplayText(std::string_view text) {
    constexpr size_t kEscapeLength = 4;
    std::string display;
    for (const unsigned char character : text) {
        const size_t room = kMaxDisplayLength - display.size();
        if (room == 0) break;
        if (character >= ' ') {
            display += static_cast<char>(character);
            continue;
        }
        if (room < kEscapeLength) return display + (room == 1 ? "\\" : "\\x");
        char escape[kEscapeLength + 1];
        ZILSnprintf(escape, sizeof escape, "\\x%2.2x", character);
        display += escape;
    }
    return display;
}

std::string OperandText(ZILOperandKind kind, const int32_t* words) {
    using enum ZILOperandKind;
    std::string first = std::to_string(words[0]);
    switch (kind) {
        case Register: return "r" + first;
        case Member: return "(r" + first + "+" + std::to_string(words[1]) + ")";
        case Element: return "(r" + first + "+r" + std::to_string(words[1]) + ")";
        case Stack: return "(sp+" + first + ")";
        case Range: return "r" + first + "-r" + std::to_string(int64_t{words[0]} + words[1] - 1);
        default: return first;
    }
}

void PadTo(std::string& line, size_t column) { line.resize(std::max(line.size(), column), ' '); }

class Lister {
public:
    explicit Lister(ZILState* state) : state_(state), program_(state->program), owners_(program_.code.size(), -1) {
        // Backwards, so that the first function that holds an address has the last word.
        for (int index = static_cast<int>(program_.functions.size()) - 1; index >= 0; --index) {
            const ZILFuncInfo& function = program_.functions[index];
            for (int i = 0; i < function.code_size && program_.HasAddress(function.code_address + i); ++i) {
                owners_[function.code_address + i] = index;
            }
        }
    }

    // Answers the size of the instruction, or 0 when there is none at the address.
    int List(int address, std::FILE* stream) const {
        const int32_t opcode = program_.code[address];
        if (!ZILIsOpcode(opcode) || kInstructionTable[opcode].size > program_.CodeSize() - address) return 0;
        const int function = OwnerOf(address);
        if (function >= 0 && program_.functions[function].code_address == address) {
            std::fprintf(stream, "function %s :\n", FunctionName(state_, function).c_str());
        }
        std::fprintf(stream, "%s\n", Line(address, kInstructionTable[opcode]).substr(0, kMaxLineLength).c_str());
        return kInstructionTable[opcode].size;
    }

private:
    int OwnerOf(int address) const { return program_.HasAddress(address) ? owners_[address] : -1; }

    std::string Line(int address, const ZILInstructionInfo& instruction) const {
        std::string line = std::to_string(address);
        PadTo(line, kMnemonicColumn);
        line += instruction.mnemonic;
        PadTo(line, kOperandColumn);

        const int32_t* const operands = program_.code.data() + address + 1;
        const int32_t* words = operands;
        std::string comment;
        for (int i = 0; i < instruction.operand_count; words += ZILOperandWords(instruction.operands[i++])) {
            if (i > 0) line += ',';
            line += OperandText(instruction.operands[i], words);
            if (std::string text = OperandComment(instruction.operands[i], *words, address); !text.empty())
                comment = text;
        }
        if (std::string callee = CalleeComment(instruction.opcode, operands); !callee.empty()) comment = callee;
        if (comment.empty()) return line;
        PadTo(line, kCommentColumn);
        return line + ";" + comment;
    }

    std::string OperandComment(ZILOperandKind kind, int32_t word, int address) const {
        switch (kind) {
            case ZILOperandKind::Data: return ConstantComment(word);
            case ZILOperandKind::Type: return TypeComment(word);
            case ZILOperandKind::Branch: return "to " + std::to_string(int64_t{address} + word);
            default: return {};
        }
    }

    std::string ConstantComment(int index) const {
        if (static_cast<size_t>(index) >= program_.data.size()) return {};
        const ZILDataEntry& entry = program_.data[index];
        if (!program_.HasType(entry.type)) return "INVALID TYPE IDENTIFIER";
        std::string type = ZILGetTypeName(state_, entry.type);
        char number[32];
        switch (entry.type) {
            case type_int: return type + " " + std::to_string(entry.int_value);
            case type_float: ZILSnprintf(number, sizeof number, " %g", entry.float_value); return type + number;
            case type_string: return type + " \"" + DisplayText(program_.strings.Text(entry.string_offset)) + "\"";
            default: return type;
        }
    }

    std::string TypeComment(int type_id) const {
        const std::string name = ZILGetTypeName(state_, type_id);
        switch (program_.HasType(type_id) ? program_.Type(type_id).family : kFamilyNone) {
            case kFamilyClass: return "class " + name;
            case kFamilyInterface: return "interface " + name;
            case kFamilyThread: return "cofunction " + name;
            case kFamilyDelegate: return "delegate " + name;
            default: return "type " + name;
        }
    }

    std::string CalleeComment(int opcode, const int32_t* operands) const {
        switch (opcode) {
            case kOpCallm:
            case kOpCalln: return FunctionName(state_, ZILGetFunctionByMember(state_, operands[0], operands[1]));
            case kOpJsr: return FunctionName(state_, OwnerOf(operands[0]));
            case kOpNewctx: return "cofunction " + FunctionName(state_, operands[1]);
            default: return {};
        }
    }

    ZILState* state_;
    const Program& program_;
    std::vector<int> owners_;  // the function at each address
};

void TraceCall(ZILState* state, std::FILE* stream, int number, int address) {
    const std::string name =
        address == kNativeEntry ? "native_entry_point" : FunctionName(state, ZILGetFunctionByAddr(state, address));
    std::fprintf(stream, "%4d: %s()\n", number, name.c_str());
}

}  // namespace

void ZILListCode(ZILState* state, int limit, std::FILE* stream) {
    if (!stream) stream = stdout;
    const Lister lister(state);
    const int end = limit == 0 ? state->program.CodeSize() : std::min(limit, state->program.CodeSize());
    for (int address = 0, size = 0; address < end; address += size) {
        size = lister.List(address, stream);
        if (size > 0) continue;
        std::fputs("ERROR IN INSTRUCTION TABLE OR INVALID INSTRUCTION!\n", stream);
        return;
    }
}

void ZILListCallStack(ZILState* state, std::FILE* stream) {
    const ZILContext* context = state->context;
    if (!context) return;
    if (!stream) stream = stdout;
    TraceCall(state, stream, 0, context->program_counter);
    const int depth = static_cast<int>(context->call_stack_end - context->call_top);
    if (depth == 0) std::fputs("INVALID FUNCTION ADDRESS ERROR\n", stream);
    for (int i = 0; i < std::min(depth, kMaxTracedCalls); ++i) TraceCall(state, stream, i + 1, context->call_top[i]);
}
