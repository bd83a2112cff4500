/*
 * Translates each SDL event into zero or more messages, and carries the pointer, button and
 * modifier state from one event to the next. Translate sorts events by type; motion, button and
 * key events update that state before Make stamps it on their messages, so events must come in the
 * order in which they happened. Text events rely on the modifiers that the last key event left. A
 * key is looked up twice: KeyOf goes mostly by the layout, while DescribePlace goes by the
 * position on the keyboard and supplies the scan code.
 */
#include "platform/desktop/sdl_input.h"

#include <SDL_mouse.h>

#include <algorithm>
#include <iterator>

#include "platform/desktop/display.h"
#include "platform/desktop/text.h"

namespace platform {
namespace {

// A place on the keyboard: the key that a US layout has there, and its PC scan code.
struct KeyPlace {
    SDL_Scancode place;
    Key key;
    int scan_code;
};

// Holds only the places that DescribePlace does not compute. Letters, digits, F1 to F10 and the
// keypad's digits and point are caught before this table is searched, so a row for one of them
// would have no effect.
constexpr KeyPlace kKeyPlaces[] = {
    {SDL_SCANCODE_ESCAPE, Key::kEscape, 1},
    {SDL_SCANCODE_MINUS, Key::kMinus, 12},
    {SDL_SCANCODE_EQUALS, Key::kPlus, 13},
    {SDL_SCANCODE_BACKSPACE, Key::kBackspace, 14},
    {SDL_SCANCODE_TAB, Key::kTab, 15},
    {SDL_SCANCODE_LEFTBRACKET, Key::kLeftBracket, 26},
    {SDL_SCANCODE_RIGHTBRACKET, Key::kRightBracket, 27},
    {SDL_SCANCODE_RETURN, Key::kEnter, 28},
    {SDL_SCANCODE_KP_ENTER, Key::kEnter, 28},
    {SDL_SCANCODE_LCTRL, Key::kControl, 29},
    {SDL_SCANCODE_RCTRL, Key::kControl, 29},
    {SDL_SCANCODE_SEMICOLON, Key::kSemicolon, 39},
    {SDL_SCANCODE_APOSTROPHE, Key::kQuote, 40},
    {SDL_SCANCODE_GRAVE, Key::kBackquote, 41},
    {SDL_SCANCODE_LSHIFT, Key::kShift, 42},
    {SDL_SCANCODE_BACKSLASH, Key::kBackslash, 43},
    {SDL_SCANCODE_COMMA, Key::kComma, 51},
    {SDL_SCANCODE_PERIOD, Key::kPeriod, 52},
    {SDL_SCANCODE_SLASH, Key::kSlash, 53},
    {SDL_SCANCODE_KP_DIVIDE, Key::kKeypadDivide, 53},
    {SDL_SCANCODE_RSHIFT, Key::kShift, 54},
    {SDL_SCANCODE_KP_MULTIPLY, Key::kKeypadMultiply, 55},
    {SDL_SCANCODE_PRINTSCREEN, Key::kPrintScreen, 55},
    {SDL_SCANCODE_LALT, Key::kAlt, 56},
    {SDL_SCANCODE_RALT, Key::kAlt, 56},
    {SDL_SCANCODE_SPACE, Key::kSpace, 57},
    {SDL_SCANCODE_CAPSLOCK, Key::kCapsLock, 58},
    {SDL_SCANCODE_NUMLOCKCLEAR, Key::kNumLock, 69},
    {SDL_SCANCODE_PAUSE, Key::kPause, 69},
    {SDL_SCANCODE_SCROLLLOCK, Key::kScrollLock, 70},
    {SDL_SCANCODE_HOME, Key::kHome, 71},
    {SDL_SCANCODE_UP, Key::kUp, 72},
    {SDL_SCANCODE_PAGEUP, Key::kPageUp, 73},
    {SDL_SCANCODE_KP_MINUS, Key::kKeypadSubtract, 74},
    {SDL_SCANCODE_LEFT, Key::kLeft, 75},
    {SDL_SCANCODE_CLEAR, Key::kClear, 76},
    {SDL_SCANCODE_RIGHT, Key::kRight, 77},
    {SDL_SCANCODE_KP_PLUS, Key::kKeypadAdd, 78},
    {SDL_SCANCODE_END, Key::kEnd, 79},
    {SDL_SCANCODE_DOWN, Key::kDown, 80},
    {SDL_SCANCODE_PAGEDOWN, Key::kPageDown, 81},
    {SDL_SCANCODE_INSERT, Key::kInsert, 82},
    {SDL_SCANCODE_DELETE, Key::kDelete, 83},
    {SDL_SCANCODE_F11, Key::kF11, 87},
    {SDL_SCANCODE_F12, Key::kF12, 88},
    {SDL_SCANCODE_LGUI, Key::kLeftSuper, 91},
    {SDL_SCANCODE_RGUI, Key::kRightSuper, 92},
    {SDL_SCANCODE_APPLICATION, Key::kMenu, 93},
};

// The keypad's 1 to 9, 0 and point are these keys while they type nothing.
constexpr SDL_Scancode kKeypadTwins[] = {SDL_SCANCODE_END,    SDL_SCANCODE_DOWN,  SDL_SCANCODE_PAGEDOWN,
                                         SDL_SCANCODE_LEFT,   SDL_SCANCODE_CLEAR, SDL_SCANCODE_RIGHT,
                                         SDL_SCANCODE_HOME,   SDL_SCANCODE_UP,    SDL_SCANCODE_PAGEUP,
                                         SDL_SCANCODE_INSERT, SDL_SCANCODE_DELETE};

// What a PC keyboard sends with a prefix, to tell them from the older keys that share their scan codes.
constexpr SDL_Scancode kEnhancedPlaces[] = {
    SDL_SCANCODE_INSERT,   SDL_SCANCODE_DELETE,    SDL_SCANCODE_HOME,         SDL_SCANCODE_END,
    SDL_SCANCODE_PAGEUP,   SDL_SCANCODE_PAGEDOWN,  SDL_SCANCODE_UP,           SDL_SCANCODE_DOWN,
    SDL_SCANCODE_LEFT,     SDL_SCANCODE_RIGHT,     SDL_SCANCODE_RCTRL,        SDL_SCANCODE_RALT,
    SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_KP_DIVIDE, SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_PRINTSCREEN,
    SDL_SCANCODE_LGUI,     SDL_SCANCODE_RGUI,      SDL_SCANCODE_APPLICATION,
};

// In the order A to Z, because scan codes follow the keyboard's rows, not the alphabet: C, at
// index 2, has 46.
constexpr int kLetterScanCodes[] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
constexpr int kScanCodeOf1 = 2;
constexpr int kScanCodeOfF1 = 59;

// Relies on Key numbering the function keys and the keypad digits without gaps.
Key KeyAfter(Key first, int steps) { return Key{static_cast<int>(first) + steps}; }

KeyPlace DescribePlace(SDL_Scancode place, InputState state) {
    if (const int i = place - SDL_SCANCODE_A; i >= 0 && place <= SDL_SCANCODE_Z) {
        return {place, Key{'A' + i}, kLetterScanCodes[i]};
    }
    // SDL puts 0 after 9, as the keyboard does. The 1 key has i = 0 and gives '1' and scan code 2;
    // the 0 key has i = 9 and gives '0' and 11.
    if (const int i = place - SDL_SCANCODE_1; i >= 0 && place <= SDL_SCANCODE_0) {
        return {place, Key{'0' + (i + 1) % 10}, kScanCodeOf1 + i};
    }
    if (const int i = place - SDL_SCANCODE_F1; i >= 0 && place <= SDL_SCANCODE_F10) {
        return {place, KeyAfter(Key::kF1, i), kScanCodeOfF1 + i};
    }
    // A keypad key shares its twin's scan code whether it types or not; only the key differs.
    // Keypad 7 has i = 6, whose twin is Home with scan code 71. With Num Lock on it becomes
    // kKeypad0 + 7, and holding Shift as well turns it back into Home. The twins all have rows in
    // kKeyPlaces, so the recursion goes one level deep.
    if (const int i = place - SDL_SCANCODE_KP_1; i >= 0 && place <= SDL_SCANCODE_KP_PERIOD) {
        KeyPlace twin = DescribePlace(kKeypadTwins[i], state);
        const bool types = ((state & kNumLockOn) != 0) != ((state & kShiftKey) != 0);
        const Key typing =
            place == SDL_SCANCODE_KP_PERIOD ? Key::kKeypadDecimal : KeyAfter(Key::kKeypad0, (i + 1) % 10);
        if (types) twin.key = typing;
        return twin;
    }
    for (const KeyPlace& known : kKeyPlaces) {
        if (known.place == place) return known;
    }
    // An unknown place still gets a description, so its key messages are sent with no key and scan
    // code 0.
    return {place, Key::kNone, 0};
}

// Letters and the control keys go by what the layout puts there. Other keys, and the letters of other alphabets, go by
// their place, which keeps Ctrl+C working under every layout.
Key KeyOf(const SDL_Keysym& symbol, InputState state) {
    if (symbol.sym >= SDLK_a && symbol.sym <= SDLK_z) return Key{'A' + (symbol.sym - SDLK_a)};
    // These SDL key codes are the ASCII control characters, and the cast needs Key to use the same
    // numbers.
    if (symbol.sym == SDLK_RETURN || symbol.sym == SDLK_TAB || symbol.sym == SDLK_BACKSPACE ||
        symbol.sym == SDLK_ESCAPE) {
        return Key{symbol.sym};
    }
    // SDL marks a key that has no character by setting this bit over a scan code. Clearing it
    // gives the place whose function the layout assigned, so a Caps Lock remapped to left Ctrl
    // counts as Ctrl. Other symbols, such as punctuation, fall back to the place that was pressed.
    const bool is_named = (symbol.sym & SDLK_SCANCODE_MASK) != 0;
    const auto place = is_named ? static_cast<SDL_Scancode>(symbol.sym & ~SDLK_SCANCODE_MASK) : symbol.scancode;
    return DescribePlace(place, state).key;
}

InputState ModifiersOf(Uint16 mod) {
    // Shift is one flag for both sides, but Ctrl and Alt keep theirs apart, because TranslateText
    // treats the two Alt keys differently.
    constexpr std::pair<int, InputState> kModifiers[] = {
        {KMOD_SHIFT, kShiftKey},  {KMOD_LCTRL, kLeftControlKey}, {KMOD_RCTRL, kRightControlKey},
        {KMOD_LALT, kLeftAltKey}, {KMOD_RALT, kRightAltKey},     {KMOD_CAPS, kCapsLockOn},
        {KMOD_NUM, kNumLockOn},   {KMOD_SCROLL, kScrollLockOn},
    };
    InputState state = 0;
    for (const auto& [theirs, ours] : kModifiers) state |= mod & theirs ? ours : 0;
    return state;
}

// Takes SDL's button mask; the extra side buttons have no flag here and drop out.
InputState ButtonsOf(Uint32 mask) {
    return (mask & SDL_BUTTON_LMASK ? kLeftButton : 0) | (mask & SDL_BUTTON_MMASK ? kMiddleButton : 0) |
           (mask & SDL_BUTTON_RMASK ? kRightButton : 0);
}

}  // namespace

void SdlInput::Translate(const SDL_Event& event, Window window, std::vector<Message>& messages) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: TranslateKey(event.key, window, messages); break;
        case SDL_TEXTINPUT: TranslateText(event.text, window, messages); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: TranslateButton(event.button, window, messages); break;
        case SDL_MOUSEMOTION:
            pointer_ = {event.motion.x, event.motion.y};
            // Motion reports every held button, so this replaces the state and corrects it if a
            // press or release went unseen.
            buttons_ = ButtonsOf(event.motion.state);
            messages.push_back(Make(MessageKind::kMouseMove, window));
            break;
        case SDL_MOUSEWHEEL:
            // Purely sideways scrolling sends nothing.
            if (event.wheel.preciseY == 0) break;
            messages.push_back(Make(MessageKind::kWheel, window));
            messages.back().notches = event.wheel.preciseY;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) messages.push_back(Make(MessageKind::kClose, window));
            if (event.window.event == SDL_WINDOWEVENT_ENTER)
                messages.push_back(Make(MessageKind::kChooseCursor, window));
            break;
        default: break;
    }
}

// Reads the state as it stands, so callers must store what the event changed before they call
// this.
Message SdlInput::Make(MessageKind kind, Window window) const {
    return {.kind = kind, .window = window, .point = pointer_, .state = modifiers_ | buttons_};
}

void SdlInput::TranslateKey(const SDL_KeyboardEvent& event, Window window, std::vector<Message>& messages) {
    modifiers_ = ModifiersOf(event.keysym.mod);
    const bool down = event.type == SDL_KEYDOWN;
    Message message = Make(down ? MessageKind::kKeyDown : MessageKind::kKeyUp, window);
    // The two lookups can disagree: on a French layout the key in the US Q position gives the key
    // A, but keeps scan code 16.
    message.key = KeyOf(event.keysym, modifiers_);
    message.scan_code = DescribePlace(event.keysym.scancode, modifiers_).scan_code;
    // Tested on the place that was pressed, not on its twin: keypad 7 acting as Home stays
    // unenhanced, while the separate Home key is enhanced.
    message.enhanced = std::ranges::find(kEnhancedPlaces, event.keysym.scancode) != std::end(kEnhancedPlaces);
    messages.push_back(message);
    // The character follows its key-down message. A release sends none, and zero means that the
    // key has none. SDL repeats the key-down event while a key is held, so both messages repeat
    // too.
    if (const char32_t character = down ? ControlCharacterOf(message.key, modifiers_) : 0) {
        messages.push_back(Make(MessageKind::kCharacter, window));
        messages.back().character = character;
    }
}

void SdlInput::TranslateText(const SDL_TextInputEvent& event, Window window, std::vector<Message>& messages) const {
    // With these held a key is a command. The right Alt key is how many layouts reach their third level.
    if (modifiers_ & (kControlKey | kLeftAltKey)) return;
    const std::u16string text = GuessText(event.text);
    // One event can hold several characters, each sent as its own message. The loop ends only
    // because TakeCharacter shortens the rest.
    for (std::u16string_view rest = text; !rest.empty();) {
        messages.push_back(Make(MessageKind::kCharacter, window));
        messages.back().character = TakeCharacter(rest);
    }
}

void SdlInput::TranslateButton(const SDL_MouseButtonEvent& event, Window window, std::vector<Message>& messages) {
    // SDL numbers left, middle and right 1 to 3. Other buttons are ignored before they can touch
    // the stored state.
    if (event.button < SDL_BUTTON_LEFT || event.button > SDL_BUTTON_RIGHT) return;
    const InputState button = ButtonsOf(SDL_BUTTON(event.button));
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    pointer_ = {event.x, event.y};
    // Updated before Make, so a press includes its own button in the state and a release does not.
    // If right is pressed while left is held, the state shows both and the button field names
    // right alone.
    buttons_ = down ? buttons_ | button : buttons_ & ~button;
    messages.push_back(Make(down ? MessageKind::kButtonDown : MessageKind::kButtonUp, window));
    messages.back().button = button;
    // SDL counts quick successive presses, so a double click has 2 here.
    messages.back().clicks = down ? event.clicks : 0;
}

}  // namespace platform
