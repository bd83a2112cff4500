// What the operators mean on script ints and floats. Ints wrap, and no operation is undefined once a divisor is known
// not to be zero.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "runtime/handle.h"

namespace zarvel::vm {

// The type id and the payload field of the two kinds of number.
template <class Number>
inline constexpr int kTypeOf = std::is_same_v<Number, ZILLong> ? type_int : type_float;

template <class Number>
Number& ValueOf(auto* holder) {
    if constexpr (kTypeOf<Number> == type_int) {
        return holder->int_value;
    } else {
        return holder->float_value;
    }
}

namespace operators {

constexpr uint32_t Bits(ZILLong value) { return static_cast<uint32_t>(value); }
constexpr int ShiftCount(ZILLong value) { return value & 31; }

// Each has Apply(left, right), or Apply(value), for the kinds of number it accepts.
struct Operator {
    static constexpr bool kDivides = false;
};

// Of two NaNs, the processor answers the first operand, and the compiler may put either first, so that one handler
// could answer the other NaN than another. The left one is chosen here, so that every way of running the code prints
// the same.
inline ZILFloat WithLeftNaN(ZILFloat a, ZILFloat b, ZILFloat result) {
    if (result == result) [[likely]]
        return result;
    return std::isnan(a) ? a : std::isnan(b) ? b : result;
}

struct Plus : Operator {
    static ZILLong Apply(ZILLong a, ZILLong b) { return static_cast<ZILLong>(Bits(a) + Bits(b)); }
    static ZILFloat Apply(ZILFloat a, ZILFloat b) { return WithLeftNaN(a, b, a + b); }
};

struct Minus : Operator {
    static ZILLong Apply(ZILLong a, ZILLong b) { return static_cast<ZILLong>(Bits(a) - Bits(b)); }
    static ZILFloat Apply(ZILFloat a, ZILFloat b) { return WithLeftNaN(a, b, a - b); }
};

struct Times : Operator {
    static ZILLong Apply(ZILLong a, ZILLong b) { return static_cast<ZILLong>(Bits(a) * Bits(b)); }
    static ZILFloat Apply(ZILFloat a, ZILFloat b) { return WithLeftNaN(a, b, a * b); }
};

struct Negate : Operator {
    static ZILLong Apply(ZILLong a) { return Minus::Apply(0, a); }
    static ZILFloat Apply(ZILFloat a) { return -a; }
};

// The processor traps on the smallest int divided by -1.
struct Quotient {
    static constexpr bool kDivides = true;
    static ZILLong Apply(ZILLong a, ZILLong b) { return b == -1 ? Negate::Apply(a) : a / b; }
    static ZILFloat Apply(ZILFloat a, ZILFloat b) { return WithLeftNaN(a, b, a / b); }
};

struct Remainder {
    static constexpr bool kDivides = true;
    static ZILLong Apply(ZILLong a, ZILLong b) { return b == -1 ? 0 : a % b; }
    static ZILFloat Apply(ZILFloat a, ZILFloat b) { return std::fmod(a, b); }
};

struct Increment : Operator {
    template <class Number>
    static Number Apply(Number a) {
        return Plus::Apply(a, Number{1});
    }
};

struct Decrement : Operator {
    template <class Number>
    static Number Apply(Number a) {
        return Minus::Apply(a, Number{1});
    }
};

struct BitAnd : Operator {
    static ZILLong Apply(ZILLong a, ZILLong b) { return a & b; }
};

struct BitOr : Operator {
    static ZILLong Apply(ZILLong a, ZILLong b) { return a | b; }
};

struct BitXor : Operator {
    static ZILLong Apply(ZILLong a, ZILLong b) { return a ^ b; }
};

struct ShiftLeft : Operator {
    static ZILLong Apply(ZILLong a, ZILLong b) { return static_cast<ZILLong>(Bits(a) << ShiftCount(b)); }
};

struct ShiftRight : Operator {
    static ZILLong Apply(ZILLong a, ZILLong b) { return static_cast<ZILLong>(Bits(a) >> ShiftCount(b)); }
};

struct ShiftRightSigned : Operator {
    static ZILLong Apply(ZILLong a, ZILLong b) { return a >> ShiftCount(b); }
};

struct Complement : Operator {
    static ZILLong Apply(ZILLong a) { return ~a; }
};

struct LogicalNot : Operator {
    static ZILLong Apply(ZILLong a) { return a == 0 ? 1 : 0; }
};

struct ToFloat : Operator {
    static ZILFloat Apply(ZILLong a) { return a; }
};

// The low 32 bits of the truncated value; the smallest int when that does not fit in 64 bits.
struct ToInt : Operator {
    static ZILLong Apply(ZILFloat a) {
        constexpr ZILFloat kLimit = 0x1p63;
        if (!(a >= -kLimit && a < kLimit)) return std::numeric_limits<ZILLong>::min();
        return static_cast<ZILLong>(static_cast<int64_t>(a));
    }
};

}  // namespace operators
}  // namespace zarvel::vm
