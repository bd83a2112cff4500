// Tells the escape commands in a terminal's output from its text, one byte at a time.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace ZTools {

inline constexpr char kEscape = 27;

// The comments give the bytes after ESC. Arguments carry their value + 1, so that none is a zero byte; only the
// counts of the moves, the slots and the key reports stand for themselves.
enum class EscapeCode {
    kSwitchOn,        // B i 0
    kSwitchOff,       // B i 1
    kBackColor,       // B c red green blue
    kClear,           // C
    kDeleteChar,      // D c
    kDeleteLine,      // D l
    kEraseChar,       // E c
    kEraseLine,       // E l
    kTextColor,       // F red green blue
    kHome,            // H
    kInsertChar,      // I c
    kInsertLine,      // I l
    kPassiveOff,      // K 0
    kPassiveOn,       // K 1
    kKeyReport,       // K m character special
    kMoveDown,        // M d count
    kMoveUp,          // M u count
    kMoveRight,       // M r count
    kMoveLeft,        // M l count
    kSetColumn,       // M x column
    kSetRow,          // M y row
    kSetPosition,     // P column row
    kSaveCursor,      // S digit
    kRestoreCursor,   // R digit
    kAdvanceTo,       // T column
    kRaise,           // X T O P
    kCloseWindow,     // X C L O S E
    kCursorOff,       // c 0
    kCursorOn,        // c 1
    kScrollModeOff,   // s 0
    kScrollModeOn,    // s 1
    kWithoutMeaning,  // complete, but none of the above
};

struct EscapeCommand {
    EscapeCode code = EscapeCode::kWithoutMeaning;
    std::array<int, 3> arguments{};  // the bytes as they came
};

class EscapeParser {
public:
    // An escape that has more bytes than this without being a command is dropped.
    static constexpr size_t kMaxLength = 8;

    // Whether the byte belongs to an escape, and so to Feed, or is text.
    bool Wants(char byte) const { return collecting_ || byte == kEscape; }

    // Answers the command that the byte completes. The escape has then ended, so acting on it may write text.
    std::optional<EscapeCommand> Feed(char byte);

private:
    bool collecting_ = false;
    std::string bytes_;
};

}  // namespace ZTools
