#include "gui/terminal/escape_parser.h"

#include <string_view>

namespace ZTools {
namespace {

struct CommandForm {
    std::string_view name;
    size_t argument_count;
    EscapeCode code;
};

// The first row that fits wins, so the rows without meaning come last.
constexpr CommandForm kForms[] = {
    {"Bi0", 0, EscapeCode::kSwitchOn},       {"Bi1", 0, EscapeCode::kSwitchOff},
    {"Bc", 3, EscapeCode::kBackColor},       {"C", 0, EscapeCode::kClear},
    {"Dc", 0, EscapeCode::kDeleteChar},      {"Dl", 0, EscapeCode::kDeleteLine},
    {"Ec", 0, EscapeCode::kEraseChar},       {"El", 0, EscapeCode::kEraseLine},
    {"F", 3, EscapeCode::kTextColor},        {"H", 0, EscapeCode::kHome},
    {"Ic", 0, EscapeCode::kInsertChar},      {"Il", 0, EscapeCode::kInsertLine},
    {"K0", 0, EscapeCode::kPassiveOff},      {"K1", 0, EscapeCode::kPassiveOn},
    {"Km", 2, EscapeCode::kKeyReport},       {"Md", 1, EscapeCode::kMoveDown},
    {"Mu", 1, EscapeCode::kMoveUp},          {"Mr", 1, EscapeCode::kMoveRight},
    {"Ml", 1, EscapeCode::kMoveLeft},        {"Mx", 1, EscapeCode::kSetColumn},
    {"My", 1, EscapeCode::kSetRow},          {"P", 2, EscapeCode::kSetPosition},
    {"S", 1, EscapeCode::kSaveCursor},       {"R", 1, EscapeCode::kRestoreCursor},
    {"T", 1, EscapeCode::kAdvanceTo},        {"XTOP", 0, EscapeCode::kRaise},
    {"XCLOSE", 0, EscapeCode::kCloseWindow}, {"c0", 0, EscapeCode::kCursorOff},
    {"c1", 0, EscapeCode::kCursorOn},        {"s0", 0, EscapeCode::kScrollModeOff},
    {"s1", 0, EscapeCode::kScrollModeOn},    {"D", 1, EscapeCode::kWithoutMeaning},
    {"E", 1, EscapeCode::kWithoutMeaning},   {"I", 1, EscapeCode::kWithoutMeaning},
    {"M", 2, EscapeCode::kWithoutMeaning},   {"c", 1, EscapeCode::kWithoutMeaning},
    {"s", 1, EscapeCode::kWithoutMeaning},
};

std::optional<EscapeCommand> Match(std::string_view bytes) {
    for (const CommandForm& form : kForms) {
        if (bytes.size() != form.name.size() + form.argument_count || !bytes.starts_with(form.name)) continue;
        EscapeCommand command{form.code, {}};
        for (size_t i = 0; i < form.argument_count; ++i) {
            command.arguments[i] = static_cast<unsigned char>(bytes[form.name.size() + i]);
        }
        return command;
    }
    return std::nullopt;
}

}  // namespace

std::optional<EscapeCommand> EscapeParser::Feed(char byte) {
    if (!collecting_) {
        collecting_ = true;
        bytes_.clear();
        return std::nullopt;
    }
    bytes_ += byte;
    const std::optional<EscapeCommand> command = Match(bytes_);
    collecting_ = !command && bytes_.size() <= kMaxLength;
    return command;
}

}  // namespace ZTools
