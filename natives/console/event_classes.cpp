/*
 * Presents the console's input records to scripts as event classes that can be read but not
 * changed. A script asks EventType first, because its answer tells which of the other accessors
 * the object has. Bodies translate the platform's flags and actions into the fixed bit numbers
 * that scripts test. EventTable fills in what the classes have in common, and the objects at the
 * end of the namespace pair it with a record type and a member array. The arrays stand above those
 * objects, since statics of one file are initialised in order.
 */
#include "natives/console/console_classes.h"
#include "natives/console/values.h"
#include "platform/console.h"

namespace natives {
namespace {

using platform::FocusRecord;
using platform::InputState;
using platform::KeyRecord;
using platform::MouseRecord;
using platform::SizeRecord;

// The console window has no menu, so scripts know the class but never meet an object of it.
struct MenuRecord {
    int command_id = 0;
};

// Bit n of the answer tells whether the nth of the flags is set.
int Pack(InputState state, std::initializer_list<InputState> flags) {
    // The place in the list decides the value, so reordering a caller's list changes what scripts
    // see. With the list left, right, middle and the right button alone held, the second flag
    // matches and the answer is 1 << 1 = 2.
    int bits = 0;
    int bit = 0;
    for (const InputState flag : flags) bits |= ((state & flag) != 0) << bit++;
    return bits;
}

// The bits run from right Alt = 1 and left Alt = 2 up to Caps Lock = 128. It is a template because
// key and mouse records both carry a state.
template <typename Record>
int ControlKeyState(Record& self) {
    using namespace platform;
    return Pack(self.state, {kRightAltKey, kLeftAltKey, kRightControlKey, kLeftControlKey, kShiftKey, kNumLockOn,
                             kScrollLockOn, kCapsLockOn});
}

// The high half holds the wheel's turn.
int ButtonState(MouseRecord& self) {
    // 120 << 16 is 7864320, which leaves the low 16 bits free for the buttons.
    constexpr int kOneNotch = 120 << 16;
    const int buttons = Pack(self.state, {platform::kLeftButton, platform::kRightButton, platform::kMiddleButton});
    if (self.action == MouseRecord::Action::kWheelForward) return buttons | kOneNotch;
    // The negative notch also has 16 low zero bits, so the buttons can still be or-ed in: with the
    // right button held the answer is -7864320 | 2 = -7864318.
    if (self.action == MouseRecord::Action::kWheelBack) return buttons | -kOneNotch;
    return buttons;
}

// Answers one number and never a mixture. Both directions of the wheel give 4 through the default
// case, and the sign of ButtonState tells them apart. An action added to the enumeration would
// also land there.
int EventFlags(MouseRecord& self) {
    constexpr int kMoved = 1;
    constexpr int kDoubleClick = 2;
    constexpr int kWheeled = 4;
    switch (self.action) {
        case MouseRecord::Action::kButton: return 0;
        case MouseRecord::Action::kMove: return kMoved;
        case MouseRecord::Action::kDoubleClick: return kDoubleClick;
        default: return kWheeled;
    }
}

// 0x100 lies just above the highest bit of ControlKeyState, 128, so the two cannot collide: Shift
// on an enhanced key reads 16 + 256 = 272.
int KeyControlState(KeyRecord& self) {
    constexpr int kEnhancedKey = 0x100;
    return ControlKeyState(self) | (self.enhanced ? kEnhancedKey : 0);
}

// A declaration and its body must agree in what they answer. Char goes through int8_t, so a
// character above 127 reaches the script as a negative number: 0xE9 reads as -23.
const NativeMember kKeyMembers[] = {
    {"accessor int EventType ();", [](KeyRecord&) { return kKeyEventType; }},
    {"accessor int KeyDown ();", Field<&KeyRecord::down>::Get},
    {"accessor int RepeatCount ();", [](KeyRecord&) { return 1; }},  // each repeat is a record of its own
    {"accessor int VirtualKeyCode ();", Field<&KeyRecord::key>::Get},
    {"accessor int VirtualScanCode ();", Field<&KeyRecord::scan_code>::Get},
    {"accessor int Char ();", [](KeyRecord& self) { return static_cast<int8_t>(self.character); }},
    {"accessor int ControlKeyState ();", KeyControlState},
};

const NativeMember kMouseMembers[] = {
    {"accessor int EventType ();", [](MouseRecord&) { return kMouseEventType; }},
    {"accessor Location MousePosition ();", [](MouseRecord& self) { return Location::Of(self.cell); }},
    {"accessor int ButtonState ();", ButtonState},
    {"accessor int ControlKeyState ();", ControlKeyState<MouseRecord>},
    {"accessor int EventFlags ();", EventFlags},
};

const NativeMember kSizeMembers[] = {
    {"accessor int EventType ();", [](SizeRecord&) { return kWindowBufferSizeEventType; }},
    {"accessor SmallSize Size ();", [](SizeRecord& self) { return SmallSize::Of(self.size); }},
};

const NativeMember kMenuMembers[] = {
    {"accessor int EventType ();", [](MenuRecord&) { return kMenuEventType; }},
    {"accessor int CommandId ();", Field<&MenuRecord::command_id>::Get},
};

const NativeMember kFocusMembers[] = {
    {"accessor int EventType ();", [](FocusRecord&) { return kFocusEventType; }},
    {"accessor int SetFocus ();", Field<&FocusRecord::focused>::Get},
};

// The members are passed as a span, which refers to the array and does not copy it, so the array
// must live as long as the class does. Scripts cannot make these objects with new.
template <typename Record>
NativeClass::Table EventTable(const char* name, const char* package, const char* description,
                              std::span<const NativeMember> members) {
    return {
        .name = name,
        .base = "InputEvent",
        .base_methods = {"EventType"},
        .package = package,
        .time_stamp = kConsoleTimeStamp,
        .description = description,
        .objects = MadeByBodies<Record>(),
        .refuses = kRefusesNew,
        .members = members,
    };
}

}  // namespace

const NativeClass kKeyEventClass(EventTable<KeyRecord>("KeyEvent", "", "A native KeyEvent class for Zarvel.",
                                                       kKeyMembers));
const NativeClass kMouseEventClass(EventTable<MouseRecord>("MouseEvent", "Location",
                                                           "A native MouseEvent class for Zarvel.", kMouseMembers));
const NativeClass kWindowBufferSizeEventClass(EventTable<SizeRecord>("WindowBufferSizeEvent", "SmallSize",
                                                                     "A native WindowBufferSizeEvent class for Zarvel.",
                                                                     kSizeMembers));
const NativeClass kMenuEventClass(EventTable<MenuRecord>("MenuEvent", "", "A native MenuEvent class for Zarvel.",
                                                         kMenuMembers));
const NativeClass kFocusEventClass(EventTable<FocusRecord>("FocusEvent", "", "A native FocusEvent class for Zarvel.",
                                                           kFocusMembers));

}  // namespace natives
