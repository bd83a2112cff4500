// The steps that find slots and fill them.

#include "builtins/array_object.h"
#include "builtins/string_object.h"
#include "builtins/table_object.h"
#include "runtime/memory.h"
#include "runtime/steps/cursor.h"
#include "zilapi.h"

namespace zarvel::vm {
namespace {

using AnyValue = OneOf<Via::Immediate, Via::Register, Via::Stack, Via::Member, Via::Located>;
using AnyIndex = OneOf<Via::Accumulator, Via::Immediate, Via::Register, Via::Stack, Via::Member>;
using AnyDestination = OneOf<Via::Register, Via::Stack, Via::Member, Via::Located, Via::Pushed, Via::Temporary>;
using TextSlot = OneOf<Via::Register, Via::Stack>;

// The stack grows downward, so offsets count upward from the top, and the bound is the end of the
// registers. With the top 3 slots below the registers, the offsets up to 3 + kRegisterCount - 1
// are accepted; a larger one is left to the instruction.
struct LocateOnStack {
    static ZILError Run(Cursor c) {
        const int offset = c.step->first.index;
        return offset < c.registers - c.top + kRegisterCount ? c.NextAt(c.top + offset) : c.Leave();
    }
};

// The slot goes on in the cursor as `located`, for a later step that reads or writes through it.
// An object that is missing and a member for which MemberSlot answers null end alike: the step
// leaves with nothing changed.
template <auto kObject>
struct LocateMember {
    static ZILError Run(Cursor c) {
        ZILHandle** object = c.Slot<kObject>(c.step->first);
        ZILHandle** member = c.IsMissing<kObject>(object) ? nullptr : c.MemberSlot(*object, c.step->second.member);
        return member ? c.NextAt(member) : c.Leave();
    }
};

// The order of the tests matters: the handle must be known to be an array before its array field
// is read, and the index must have been read before Has can judge it. An index outside the array
// leaves rather than growing it; growing is PutElement's work.
template <auto kArray, auto kIndex>
struct LocateElement {
    static ZILError Run(Cursor c) {
        ZILLong index;
        ZILHandle** array = c.Slot<kArray>(c.step->first);
        if (c.IsMissing<kArray>(array) || (*array)->type != type_array) return c.Leave();
        if (!c.Read<kIndex>(c.step->second, index) || !(*array)->array->Has(index)) return c.Leave();
        return c.NextAt((*array)->array->items + index);
    }
};

template <auto kString, auto kIndex>
struct Character {
    static ZILError Run(Cursor c) {
        ZILLong index;
        ZILHandle** string = c.Slot<kString>(c.step->first);
        if (c.IsMissing<kString>(string) || (*string)->type != type_string) return c.Leave();
        // With a length of 5 the indexes 0 to 4 pass, and 5 or -1 leaves. The index has no value
        // until Read has succeeded, so that test stands first.
        if (!c.Read<kIndex>(c.step->second, index) || index < 0 || index >= (*string)->string->length) return c.Leave();
        // Without the cast to unsigned char, a byte of 200 could come out as -56 where char is
        // signed.
        return c.NextWith<ZILLong>(static_cast<unsigned char>((*string)->string->data[index]));
    }
};

// Finds the slot of a string key in a table of handles. The table is only looked up, never added
// to, so kMustExist decides what an absent key means: the step leaves, or it goes on at a null.
template <auto kTable, auto kKey, auto kMustExist>
struct LocateEntry {
    static ZILError Run(Cursor c) {
        ZILHandle** table = c.Slot<kTable>(c.step->first);
        ZILHandle** key = c.Slot<kKey>(c.step->second);
        if (c.IsMissing<kTable>(table) || c.IsMissing<kKey>(key)) return c.Leave();
        if ((*table)->type != type_table || (*key)->type != type_string) return c.Leave();
        const auto* entries = static_cast<const ZILTable*>((*table)->object);
        // The entries can be taken as handle slots in this mode alone; a table in another mode is
        // left to the instruction.
        if (entries->mode != ZILTableMode::Handles) return c.Leave();
        if (ZILHandle** slot = ZILTable_Slot(entries, (*key)->string)) return c.NextAt(slot);
        // For an absent key, `located` points at the state's own null handle. A step that follows
        // may read null through it but must not store through it, as that would replace the null
        // that the whole state shares.
        return kMustExist ? c.Leave() : c.NextAt(&c.state->null_handle);
    }
};

// Changes nothing: it tests the room for second.index slots once, before the steps that go on to
// use it.
struct CheckRoom {
    static ZILError Run(Cursor c) { return c.HasRoomFor(c.step->second.index) ? c.Next() : c.Leave(); }
};

struct HoldHandle {
    static ZILError Run(Cursor c) {
        // The handle is written into the immediate of another step, the target, which can then use
        // it as an operand. No reference is taken here, so something else must keep the handle
        // alive until the target has used it.
        c.step->target->immediate.handle = *c.located;
        return c.Next();
    }
};

template <auto kSource>
struct IsNull {
    static ZILError Run(Cursor c) {
        ZILHandle** slot = c.Slot<kSource>(c.step->first);
        // The answer goes on as the integer 1 for null and 0 for anything else. A missing slot is
        // not taken for null; it leaves.
        return c.IsMissing<kSource>(slot) ? c.Leave() : c.NextWith<ZILLong>((*slot)->IsNull());
    }
};

// Arrays and strings have a length here. Any other type, null included, leaves.
template <auto kSource>
struct Length {
    static ZILError Run(Cursor c) {
        ZILHandle** slot = c.Slot<kSource>(c.step->first);
        if (c.IsMissing<kSource>(slot)) return c.Leave();
        if ((*slot)->type == type_array) return c.NextWith((*slot)->array->length);
        return (*slot)->type == type_string ? c.NextWith((*slot)->string->length) : c.Leave();
    }
};

// A guard: it passes or leaves and changes nothing. With kAllowsNull a null passes whatever type
// the immediate asks for; without it, null passes only if its type is the one asked for.
template <auto kValue, auto kAllowsNull>
struct CheckType {
    static ZILError Run(Cursor c) {
        ZILHandle** slot = c.Slot<kValue>(c.step->first);
        if (c.IsMissing<kValue>(slot)) return c.Leave();
        return (*slot)->type == c.step->immediate.int_value || (kAllowsNull && (*slot)->IsNull()) ? c.Next()
                                                                                                  : c.Leave();
    }
};

// A number that only the slot holds lends its cell. With an `owed` place, that also gets the number the slot ends with,
// which a temporary is then owed (see StoreOwing).
template <Via kDestination, class Number>
ZILError PutNumber(Cursor c, Number value, ZILHandle** owed = nullptr) {
    ZILHandle* unowed;
    // `put` refers to the caller's place or to a local that is thrown away, so the paths below can
    // write it without a test. Each writes it before its return, since the steps that follow may
    // run from within that call.
    ZILHandle*& put = owed ? *owed : unowed;
    ZILHandle** slot = c.Slot<kDestination>(c.step->second);
    if (c.IsMissing<kDestination>(slot)) return c.Leave();
    // A slot of a new frame, as pushm leaves it: no need to wait for the type of what it holds.
    if (kDestination == Via::Stack && *slot == c.state->null_handle) {
        if (!c.state->handles.HasFree()) return c.Leave();
        // The slot gives up one reference to the shared null and gets a fresh handle. Writing the
        // number into the null itself would change every other slot that holds it.
        ZILHandle* handle = c.state->handles.TakeFree(kTypeOf<Number>);
        ValueOf<Number>(handle) = value;
        put = handle;
        return c.DoneReleasing(std::exchange(*slot, handle));
    }
    // A push has no old slot value to reuse, so it always takes a new handle further down.
    if (kDestination != Via::Pushed && (*slot)->type == kTypeOf<Number>) [[likely]] {
        // Tested apart, since one load of both fields would stall behind a recent change of the count.
        if ((*slot)->ref_count == 1) [[likely]] {
            // With a count of 1 nobody else can notice the change, so no handle is taken or
            // released. With a count of 2, another holder would see its number change too, and the
            // slot gets a handle of its own instead.
            ValueOf<Number>(*slot) = value;
            put = *slot;
            return c.template Continue<kDestination>();
        }
    }
    // Both reasons to leave are tested before a handle is taken, so that leaving has nothing to
    // undo.
    if (!c.state->handles.HasFree() || c.WouldDestroyVisibly<kDestination>(slot, nullptr)) return c.Leave();
    ZILHandle* handle = c.state->handles.TakeFree(kTypeOf<Number>);
    ValueOf<Number>(handle) = value;
    put = handle;
    return c.DonePutting<kDestination>(slot, handle);
}

// The temporary and the slot end sharing one number, as after the temporary has been computed and moved. Whichever of
// them holds a number of its own lends its cell.
// With an `owed` place, that also gets the number, which the temporary is then owed (see StoreOwing).
template <Via kDestination, class Number>
[[gnu::always_inline]] inline ZILError ShareNumber(Cursor c, ZILHandle*& temporary, ZILHandle** slot, Number value,
                                                   ZILHandle** owed = nullptr) {
    ZILHandle* unowed;
    ZILHandle*& shared = owed ? *owed : unowed;
    ZILHandle* held = temporary;
    if (held->type == kTypeOf<Number>) [[likely]] {
        // A count of 1 also shows that the slot does not hold this same handle, as that would make
        // it 2. The count then goes from 1 to 2, one for the temporary and one for the slot.
        if (held->ref_count == 1) [[likely]] {
            ValueOf<Number>(held) = value;
            ++held->ref_count;
            shared = held;
            return c.DonePutting<kDestination>(slot, held);
        }
    }
    // From here on the temporary lets go of what it holds. If that would destroy something, the
    // step leaves while both places are still unchanged.
    if (Cursor::WouldDestroy<Via::Temporary>(&temporary, nullptr)) return c.Leave();
    if constexpr (kDestination != Via::Pushed) {
        ZILHandle* old = *slot;
        if (old->type == kTypeOf<Number> && !old->Is(kHandleConstant)) {
            // The references that the two places account for themselves. If both hold the old
            // number, a count of 2 means that there is no other holder; if only the slot does, the
            // count must be 1. Anything higher means that a third holder would see the new value.
            const int32_t others = old == held ? 2 : 1;
            if (old->ref_count == others) {
                ValueOf<Number>(old) = value;
                shared = old;
                // Both already hold this handle, so the count of 2 is right and only the number
                // has changed.
                if (old == held) return c.Done();
                ++old->ref_count;
                temporary = old;
                // The temporary has moved on to `old`, so the reference that it had to `held` is
                // given up. The test with WouldDestroy above is what allows treating this as the
                // release of a mere number.
                ReleaseNumber(c.state, held);
                return c.Done();
            }
        }
    }
    if (!c.state->handles.HasFree()) return c.Leave();
    ZILHandle* handle = c.state->handles.TakeFree(kTypeOf<Number>);
    ValueOf<Number>(handle) = value;
    // One reference for the temporary and one for the slot. DonePutting is handed the second and
    // takes none itself, as in the first case above, where the count is raised by hand.
    handle->ref_count = 2;
    temporary = handle;
    shared = handle;
    ReleaseNumber(c.state, held);
    return c.DonePutting<kDestination>(slot, handle);
}

// The first operand does two jobs: the number is read by way of kSource, and its index names the
// register of the temporary. StoreSharedStep offers just the accumulator and the immediate as
// sources, so the index is free for this.
template <auto kType, auto kSource, auto kDestination>
struct StoreShared {
    static ZILError Run(Cursor c) {
        NumberOfType<kType> value;
        c.Read<kSource>(c.step->first, value);
        ZILHandle** slot = c.Slot<kDestination>(c.step->second);
        if (c.IsMissing<kDestination>(slot)) return c.Leave();
        return ShareNumber<kDestination>(c, c.registers[c.step->first.index], slot, value);
    }
};

// A store into an element at the array's end grows the array by it, where that needs no memory.
template <class Number>
ZILError PutElement(Cursor c, Number value) {
    // The second operand holds two offsets from the top of the stack: index finds the array and
    // member finds the element's index. Neither is popped here.
    const ZILHandle* array_handle = c.top[c.step->second.index];
    const ZILHandle* index_handle = c.top[c.step->second.member];
    if (array_handle->type != type_array || index_handle->type != type_int) return c.Leave();
    ZILArray* array = array_handle->array;
    const ZILLong index = index_handle->int_value;
    if (array->Has(index)) {
        // PutNumber finds the element through `located`, so this must be set before the call.
        c.located = array->items + index;
        return PutNumber<Via::Located>(c, value);
    }
    // For a length of 5, index 5 is appended, while 6 or -1 leaves. The free handle is tested for
    // here as well, before anything has been taken or changed.
    if (index != array->length || !ZILArray_CanAppendInPlace(array) || !c.state->handles.HasFree()) return c.Leave();
    ZILHandle* handle = c.state->handles.TakeFree(kTypeOf<Number>);
    ValueOf<Number>(handle) = value;
    // The array takes over the reference that the new handle came with, so there is no release
    // here.
    ZILArray_AppendInPlace(array, handle);
    return c.Done();
}

// An element goes its own way because it has no slot until its array and index have been checked,
// and because the store may have to append it.
template <auto kType, auto kSource, auto kDestination>
struct Store {
    static ZILError Run(Cursor c) {
        NumberOfType<kType> value;
        c.Read<kSource>(c.step->first, value);
        if constexpr (kDestination == Via::Element) {
            return PutElement(c, value);
        } else {
            return PutNumber<kDestination>(c, value);
        }
    }
};

// Stores the number and not the handle, so source and destination can change independently
// afterwards; Share makes both hold the same handle. The type is not known until the step runs,
// hence the two calls.
template <auto kSource, auto kDestination>
struct CopyNumber {
    static ZILError Run(Cursor c) {
        ZILHandle** source = c.Slot<kSource>(c.step->first);
        if (c.IsMissing<kSource>(source)) return c.Leave();
        if ((*source)->type == type_int) return PutNumber<kDestination>(c, (*source)->int_value);
        if ((*source)->type == type_float) return PutNumber<kDestination>(c, (*source)->float_value);
        return c.Leave();
    }
};

template <auto kSource, auto kDestination>
struct Share {
    static ZILError Run(Cursor c) {
        ZILHandle** source = c.Slot<kSource>(c.step->first);
        ZILHandle** destination = c.Slot<kDestination>(c.step->second);
        if (c.IsMissing<kSource>(source) || c.IsMissing<kDestination>(destination)) return c.Leave();
        if constexpr (kDestination == Via::Temporary) {
            // The temporary already holds this handle, so the counts are right as they are.
            if (*destination == *source) return c.Next();
            if (c.WouldDestroyVisibly<kDestination>(destination, *source)) return c.Leave();
        }
        // The new reference is taken before the destination lets go of its old one. If both are
        // the same handle with a count of 1, it goes to 2 and back to 1 and never reaches 0.
        return c.DonePutting<kDestination>(destination, AddRef(*source));
    }
};

// Owes the temporary a handle, which waits in state->step_owed. What the temporary holds stays, unless it is an object
// or a string, which must let go now.
template <auto kSource>
[[gnu::noinline, gnu::cold]] ZILError SettleOwed(Step* step, ZILHandle** top, ZILHandle** registers, ZILState* state,
                                                 ZILHandle** located, ZILLong int_value, ZILFloat float_value) {
    // The arguments are those of a step handler, from which the cursor is put together again.
    // Keeping this rare path out of line leaves Owe's usual path short.
    Cursor c{step, top, registers, state, located, int_value, float_value};
    ZILHandle* value = *c.Slot<kSource>(step->first);
    ZILHandle** temporary = registers + step->second.index;
    // Tested before the debt is recorded, so that leaving finds the old debt and the old register.
    if (c.WouldDestroyVisibly<Via::Temporary>(temporary, value)) return c.Leave();
    state->step_owed[static_cast<size_t>(step->second.index)] = value;
    return c.DonePutting<Via::Temporary>(temporary, AddRef(value));
}

// The register keeps its old handle and the debt takes no reference, which saves both count
// changes. kIsPlain drops the test for a payload, so it may be chosen only where the register is
// known to hold no object or string; otherwise that would live on past its time.
template <auto kSource, auto kIsPlain>
struct Owe {
    static ZILError Run(Cursor c) {
        ZILHandle* value = *c.Slot<kSource>(c.step->first);
        const ZILHandle* held = c.registers[c.step->second.index];
        if (!kIsPlain && held->HasPayload() && held != value) [[unlikely]]
            return SettleOwed<kSource>(c.step, c.top, c.registers, c.state, c.located, c.int_value, c.float_value);
        c.state->step_owed[static_cast<size_t>(c.step->second.index)] = value;
        return c.Next();
    }
};

// Owes a number that is known when the step is built, so it is taken from the immediate. The debt
// is recorded in either case, and PutNumber reaches the same register by way of second.
template <auto kType, auto kIsPlain>
struct OweNumber {
    static ZILError Run(Cursor c) {
        using Number = NumberOfType<kType>;
        const Number value = ValueOf<Number>(&c.step->immediate);
        const int32_t number = c.step->second.index;
        OweNumberTo(c.state, number, value);
        // What it holds cannot wait if it is an object or a string: it gets the number now.
        if (!kIsPlain && c.registers[number]->HasPayload()) [[unlikely]]
            return PutNumber<Via::Temporary>(c, value);
        return c.Next();
    }
};

// A temporary that holds an object or a string lets go of it as StoreShared would, and is owed the number that it
// shares for now.
template <auto kType, auto kSource, auto kDestination>
[[gnu::noinline, gnu::cold]] ZILError StoreSharing(Step* step, ZILHandle** top, ZILHandle** registers, ZILState* state,
                                                   ZILHandle** located, ZILLong int_value, ZILFloat float_value) {
    Cursor c{step, top, registers, state, located, int_value, float_value};
    NumberOfType<kType> value;
    c.Read<kSource>(step->first, value);
    ZILHandle** slot = c.Slot<kDestination>(step->second);
    if (c.IsMissing<kDestination>(slot)) return c.Leave();
    // ShareNumber puts whichever handle it settles on into this place, so that the debt, the
    // temporary and the slot name one handle.
    ZILHandle** owed = &state->step_owed[static_cast<size_t>(step->first.index)];
    return ShareNumber<kDestination>(c, registers[step->first.index], slot, value, owed);
}

// As PutNumber, and the temporary in first.index is owed the number that the slot ends with.
template <auto kType, auto kSource, auto kDestination, auto kIsPlain>
struct StoreOwing {
    static ZILError Run(Cursor c) {
        using Number = NumberOfType<kType>;
        Number value;
        c.Read<kSource>(c.step->first, value);
        if (!kIsPlain && c.registers[c.step->first.index]->HasPayload()) [[unlikely]] {
            return StoreSharing<kType, kSource, kDestination>(c.step, c.top, c.registers, c.state, c.located,
                                                              c.int_value, c.float_value);
        }
        // The register itself is not touched. The debt names the slot's handle without adding to
        // its count.
        return PutNumber<kDestination>(c, value, &c.state->step_owed[static_cast<size_t>(c.step->first.index)]);
    }
};

// Whether any of the registers in the bits holds an object or a string.
bool AnyHoldsPayload(uint32_t bits, ZILHandle* const* registers) {
    // Each round clears the lowest bit set: 0b1010 looks at register 1, becomes 0b1000, looks at
    // register 3 and ends at 0. The test for 0 also matters because __builtin_ctz has no defined
    // result for it.
    for (; bits != 0; bits &= bits - 1) {
        if (registers[__builtin_ctz(bits)]->HasPayload()) return true;
    }
    return false;
}

// The registers in first.index, which the steps after take to hold no object, are left to the instructions until they
// are written.
struct Adopt {
    static ZILError Run(Cursor c) {
        // There are two sets of bits: first.index names the registers to test, and the immediate
        // those to owe. Testing comes first, so that leaving has recorded no debt.
        if (AnyHoldsPayload(static_cast<uint32_t>(c.step->first.index), c.registers)) [[unlikely]]
            return c.Leave();
        OweWhatTheyHold(static_cast<uint32_t>(c.step->immediate.int_value), c.registers, c.state);
        return c.Next();
    }
};

// Does what Adopt does, but goes on at the step's target instead of at the step after.
struct AdoptThenEnter {
    static ZILError Run(Cursor c) {
        if (AnyHoldsPayload(static_cast<uint32_t>(c.step->first.index), c.registers)) [[unlikely]]
            return c.Leave();
        OweWhatTheyHold(static_cast<uint32_t>(c.step->immediate.int_value), c.registers, c.state);
        return c.Enter(c.step->target);
    }
};

// A count fixed in the template lets the loop be unrolled; with kAnyCount it comes from
// second.index.
template <auto kCount>
struct PushNulls {
    static ZILError Run(Cursor c) {
        const int count = kCount == kAnyCount ? c.step->second.index : kCount;
        if (!c.HasRoomFor(count)) return c.Leave();
        ZILHandle* null = c.state->null_handle;
        // The null gets all its new references at once: three pushes add 3. The room has been
        // checked by now, so every one of them is matched by a slot.
        null->ref_count += count;
        for (int i = 0; i < count; ++i) *--c.top = null;
        return c.Done();
    }
};

template <auto kCount>
struct PushRegisters {
    static ZILError Run(Cursor c) {
        const int count = kCount == kAnyCount ? c.step->second.index : kCount;
        if (!c.HasRoomFor(count)) return c.Leave();
        ZILHandle** source = c.registers + c.step->first.index;
        // The registers go in rising order, so the last ends on top: first.index 2 with a count of
        // 3 pushes registers 2, 3 and 4. PopSlots undoes exactly this order. The registers keep
        // their handles, hence the added reference.
        for (int i = 0; i < count; ++i) *--c.top = AddRef(source[i]);
        return c.Done();
    }
};

// Answers false, with the handle, when what a pop gives up is a payload that dies.
inline bool ReleasePopped(ZILState* state, ZILHandle* released, ZILHandle*& dead) {
    // `dead` is written only together with the answer false. A handle without a payload goes
    // straight back to the pool, while a payload is left to the caller, since destroying it may
    // need the stack and the registers in order.
    if (--released->ref_count != 0) return true;
    if (released->HasPayload()) [[unlikely]] {
        dead = released;
        return false;
    }
    state->handles.GiveBack(released);
    return true;
}

// The rest of the pops once a payload has died.
template <bool kIntoRegisters>
[[gnu::cold, gnu::noinline]] ZILError DestroyThenPop(Step* step, ZILHandle** top, ZILHandle** registers,
                                                     ZILState* state, ZILHandle* dead, int remaining) {
    top = DestroyWhilePopping(step, top, registers, state, dead, remaining, kIntoRegisters);
    // The next step starts with no located slot and with zeros, so nothing in the cursor may be
    // counted on across pops.
    return step[1].handler(step + 1, top, registers, state, nullptr, 0, 0);
}

template <bool kIntoRegisters, auto kCount>
struct PopSlots {
    static ZILError Run(Cursor c) {
        const int count = kCount == kAnyCount ? c.step->second.index : kCount;
        if (!c.HasOnStack(count)) return c.Leave();
        // The top goes into the last register, the slot below it into the one before.
        ZILHandle** const last = c.registers + c.step->first.index + count - 1;
        ZILHandle* dead = nullptr;
        int popped = 0;
        const auto pop = [&](int i) {
            ZILHandle* value = c.top[i];
            // Counted before the release, so the slot whose release ends the loop is included.
            popped = i + 1;
            // Into registers, the slot's reference moves along with the handle and the register's
            // old handle is released. When dropping, the slot's own handle is released.
            return ReleasePopped(c.state, kIntoRegisters ? std::exchange(last[-i], value) : value, dead);
        };
        if constexpr (kCount == kAnyCount) {
            for (int i = 0; i < count && pop(i); ++i) {
            }
        } else {
            // Unrolled, for want of a counter.
            [&]<int... kPop>(std::integer_sequence<int, kPop...>) { (pop(kPop) && ...); }
            (std::make_integer_sequence<int, kCount>());
        }
        // The top passes only what has been popped. If a payload dies at the second of 4 pops,
        // popped is 2 and the other 2 slots stay on the stack for DestroyThenPop.
        c.top += popped;
        if (dead) [[unlikely]]
            return DestroyThenPop<kIntoRegisters>(c.step, c.top, c.registers, c.state, dead, count - popped);
        return c.Done();
    }
};

// What pop's register held dies while the slot is still on the stack.
[[gnu::cold, gnu::noinline]] ZILError DestroyThenPopOne(Step* step, ZILHandle** top, ZILHandle** registers,
                                                        ZILState* state, ZILHandle* dead) {
    // The top is recorded for whatever the destruction runs. It still includes the slot, which is
    // passed by top + 1 once that is over.
    state->context->top = top;
    DestroyPaying(step, registers, state, dead);
    return step[1].handler(step + 1, top + 1, registers, state, nullptr, 0, 0);
}

// pop takes the top into the register, which lets go of what it held, and then pops.
struct PopIntoRegister {
    static ZILError Run(Cursor c) {
        if (!c.HasOnStack(1)) return c.Leave();
        ZILHandle* dead = nullptr;
        // The slot's reference becomes the register's, so none is added and only the old handle is
        // released.
        if (!ReleasePopped(c.state, std::exchange(c.registers[c.step->first.index], *c.top), dead)) [[unlikely]]
            return DestroyThenPopOne(c.step, c.top, c.registers, c.state, dead);
        ++c.top;
        return c.Done();
    }
};

// Runs what allocates, unless the host has put in an allocator of its own, which might look at what the steps have not
// recorded. Answers whether it ran: memory that is refused, before anything has changed, answers false as well.
template <class Allocation>
bool AllocateQuietly(const ZILState* state, Allocation allocation) {
    if (state->alloc_proc != FixMem_Alloc && state->alloc_proc != ZILDefaultAlloc) return false;
    // Only a refusal of memory becomes an answer; any other exception passes through.
    try {
        allocation();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// `stradd`: the string in the second slot gets the one in the first appended. A constant, which the instruction would
// copy first, is left to it.
template <auto kSource, auto kDestination>
struct AppendText {
    static ZILError Run(Cursor c) {
        // Registers and stack slots are the only choices that AppendTextStep offers, so there is
        // no test for a missing slot.
        ZILHandle** source = c.Slot<kSource>(c.step->first);
        ZILHandle** destination = c.Slot<kDestination>(c.step->second);
        if ((*source)->type != type_string || (*destination)->type != type_string) return c.Leave();
        if ((*destination)->Is(kHandleConstant)) return c.Leave();
        // The string changes in place, so every holder of the destination's handle sees the longer
        // text. No handle or count changes.
        const auto append = [&] { ZILString_Append((*source)->string, (*destination)->string); };
        return AllocateQuietly(c.state, append) ? c.Done() : c.Leave();
    }
};

// `copyh` of the string constant in the immediate into the slot second.index.
template <auto kDestination>
struct CopyText {
    static ZILError Run(Cursor c) {
        // The copy is complete before the slot is touched, so if memory is refused, the slot still
        // has its old value.
        ZILHandle* copy = nullptr;
        const auto make = [&] { copy = NewString(c.state, c.step->immediate.handle->string->View()); };
        if (!AllocateQuietly(c.state, make)) return c.Leave();
        return c.DoneReleasing(std::exchange(*c.Slot<kDestination>(c.step->second), copy));
    }
};

// `streq` and `strne` of the strings in the first slot and in the slot first.member, into register second.index.
template <auto kFirst, auto kSecond, auto kWhenEqual>
struct CompareText {
    static ZILError Run(Cursor c) {
        const ZILHandle* first = *c.Slot<kFirst>(c.step->first);
        // The step's second operand is taken up by the result's register, so the second string's
        // slot is built from first.member.
        const ZILHandle* second = *c.Slot<kSecond>(Access{c.step->first.member, 0});
        if (first->type != type_string || second->type != type_string) return c.Leave();
        // The result is 1 or 0. For equal strings it is 1 when kWhenEqual is true and 0 when it is
        // false; different strings give the opposite.
        return PutNumber<Via::Register>(c, ZILLong{ZILString_Equal(first->string, second->string) == kWhenEqual});
    }
};

// `alloc` of a script class, whose type is the immediate, into register first.index.
struct NewObject {
    static ZILError Run(Cursor c) {
        ZILState* state = c.state;
        const ZILTypeInfo& type = state->program.Type(c.step->immediate.int_value);
        // Types that are not script classes are left to the instruction, which knows how to make
        // them.
        if (!type.IsScriptClass()) return c.Leave();
        ZILHandle* object = nullptr;
        const auto make = [&] { object = NewScriptObject(state, type.type_id, type.instance_size); };
        if (!AllocateQuietly(state, make)) return c.Leave();
        // The register takes the new object before the old one is released, so whatever that
        // release sets off finds the register already replaced.
        return c.DoneReleasing(std::exchange(c.registers[c.step->first.index], object));
    }
};

}  // namespace

// Each round destroys one payload, then pops on until another dies or nothing remains. Destroying
// comes between the pops, so what it runs sees the stack as it stands at that point.
ZILHandle** DestroyWhilePopping(const Step* step, ZILHandle** top, ZILHandle** registers, ZILState* state,
                                ZILHandle* dead, int remaining, bool into_registers) {
    while (dead) {
        state->context->top = top;
        // With registers, those from first.index + remaining on have been written.
        const uint32_t written =
            into_registers ? RegisterBits(step->first.index + remaining, step->second.index - remaining) : 0;
        // `dead` is cleared as it is handed over, so that the loop below can tell when the next
        // payload dies.
        DestroyPaying(step, registers, state, std::exchange(dead, nullptr), written);
        while (!dead && remaining > 0) {
            ZILHandle* popped = *top++;
            --remaining;
            ReleasePopped(
                state, into_registers ? std::exchange(registers[step->first.index + remaining], popped) : popped, dead);
        }
    }
    return top;
}

// The dead handle comes by way of state->step_dead, so the cursor's located slot and both values
// can be passed on intact. The field is cleared before the destruction, not after.
[[gnu::noinline]] ZILError DestroyQuietlyThenGoOn(Step* step, ZILHandle** top, ZILHandle** registers, ZILState* state,
                                                  ZILHandle** located, ZILLong int_value, ZILFloat float_value) {
    Destroy(state, std::exchange(state->step_dead, nullptr));
    return step->handler(step, top, registers, state, located, int_value, float_value);
}

// The dead handle travels in the parameter for the located slot, which keeps the signature of a
// handler. The price is that the next step gets no located slot and zeros for both values. `step`
// is already the one to run next.
[[gnu::noinline]] ZILError DestroyThenContinue(Step* step, ZILHandle** top, ZILHandle** registers, ZILState* state,
                                               ZILHandle** dead, ZILLong, ZILFloat) {
    // A native object may call a script as it goes, which needs the stack.
    state->context->top = top;
    DestroyPaying(step, registers, state, reinterpret_cast<ZILHandle*>(dead));

    return step->handler(step, top, registers, state, nullptr, 0, 0);
}

// What a destruction runs may look at registers that are only owed their values, so the debts are
// paid before it and taken up again after it. Both are skipped when no unspared register is
// concerned, as with answers 0b0110, no shares and spared 0b0110, or when nothing can see the
// death.
void DestroyPaying(const Step* step, ZILHandle** registers, ZILState* state, ZILHandle* dead, uint32_t spared) {
    // Decided before Destroy, since `dead` cannot be asked afterwards, and kept so that paying and
    // owing again go together.
    const bool is_seen = ((step->answers | step->shares) & ~spared) != 0 && !DiesUnseen(dead);
    if (is_seen) PayDebt(step, registers, state, spared);
    Destroy(state, dead);
    if (is_seen) OweAgain(step, registers, state);
}

StepHandler LocateOnStackStep() { return Handler<LocateOnStack>; }
// Select turns values known when the step is built into template arguments, so the running step
// does not test where its operands are. The lists of choices limit which combinations exist.
StepHandler LocateMemberStep(Via object) { return Select<LocateMember>::By(AnySlot{object}); }

StepHandler LocateElementStep(Via array, Via index) {
    return Select<LocateElement>::By(AnySlot{array}, AnyIndex{index});
}

StepHandler CharacterStep(Via string, Via index) { return Select<Character>::By(AnySlot{string}, AnyIndex{index}); }

StepHandler LocateEntryStep(Via table, Via key, bool must_exist) {
    return Select<LocateEntry>::By(AnyValue{table}, AnyValue{key}, OneOf<false, true>{must_exist});
}

StepHandler CheckRoomStep() { return Handler<CheckRoom>; }

StepHandler HoldHandleStep() { return Handler<HoldHandle>; }
StepHandler IsNullStep(Via source) { return Select<IsNull>::By(AnyValue{source}); }
StepHandler LengthStep(Via source) { return Select<Length>::By(AnyValue{source}); }
StepHandler CheckTypeStep(Via value, bool allows_null) {
    return Select<CheckType>::By(AnySlot{value}, OneOf<false, true>{allows_null});
}

StepHandler StoreStep(int type, Via source, Via destination) {
    using Source = OneOf<Via::Accumulator, Via::Immediate>;
    using Destination =
        OneOf<Via::Register, Via::Stack, Via::Member, Via::Located, Via::Pushed, Via::Temporary, Via::Element>;
    // Of the builders here, only this one offers an element as destination.
    return Select<Store>::By(AnyType{type}, Source{source}, Destination{destination});
}

StepHandler StoreSharedStep(int type, Via source, Via destination) {
    using Source = OneOf<Via::Accumulator, Via::Immediate>;
    using Destination = OneOf<Via::Register, Via::Stack, Via::Member, Via::Located, Via::Pushed>;
    // The temporary is no choice of destination, as it is always the other holder, named by the
    // first operand.
    return Select<StoreShared>::By(AnyType{type}, Source{source}, Destination{destination});
}

StepHandler CopyNumberStep(Via source, Via destination) {
    return Select<CopyNumber>::By(AnyValue{source}, AnyDestination{destination});
}

StepHandler OweStep(Via source, bool is_plain) {
    // None of these sources is a member or a located slot, and Owe uses the slot without testing
    // whether it is missing.
    return Select<Owe>::By(OneOf<Via::Immediate, Via::Register, Via::Stack>{source}, OneOf<false, true>{is_plain});
}

StepHandler OweNumberStep(int type, bool is_plain) {
    return Select<OweNumber>::By(AnyType{type}, OneOf<false, true>{is_plain});
}

StepHandler StoreOwingStep(int type, Via source, Via destination, bool is_plain) {
    using Source = OneOf<Via::Accumulator, Via::Immediate>;
    using Destination = OneOf<Via::Register, Via::Stack, Via::Pushed>;
    return Select<StoreOwing>::By(AnyType{type}, Source{source}, Destination{destination},
                                  OneOf<false, true>{is_plain});
}

StepHandler AdoptStep() { return Handler<Adopt>; }
StepHandler AdoptThenEnterStep() { return Handler<AdoptThenEnter>; }

StepHandler ShareStep(Via source, Via destination) {
    return Select<Share>::By(AnyValue{source}, AnyDestination{destination});
}

StepHandler PushNullsStep(int count) { return Select<PushNulls>::By(CountChoice(count)); }
StepHandler PushRegistersStep(int count) { return Select<PushRegisters>::By(CountChoice(count)); }
StepHandler PopIntoRegisterStep() { return Handler<PopIntoRegister>; }
StepHandler PopRegistersStep(int count) { return Select<PopSlots>::By(OneOf<true>{true}, CountChoice(count)); }

// Shares PopSlots with PopRegistersStep; the single choice of false makes it release the slots'
// handles instead of moving them to registers.
StepHandler DropStep(int count) { return Select<PopSlots>::By(OneOf<false>{false}, CountChoice(count)); }

StepHandler NewObjectStep() { return Handler<NewObject>; }

StepHandler CopyTextStep(Via destination) { return Select<CopyText>::By(TextSlot{destination}); }

StepHandler AppendTextStep(Via source, Via destination) {
    return Select<AppendText>::By(TextSlot{source}, TextSlot{destination});
}

StepHandler CompareTextStep(Via first, Via second, bool when_equal) {
    return Select<CompareText>::By(TextSlot{first}, TextSlot{second}, OneOf<false, true>{when_equal});
}

}  // namespace zarvel::vm
