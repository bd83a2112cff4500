// The script class Math: static functions over floats and arrays of floats.
#include <algorithm>
#include <cmath>
#include <functional>

#include "natives/library.h"

namespace natives {
namespace {

// Combines the elements that are floats; 0 when there is none.
template <class Operation>
double Fold(const ZILArray& array) {
    std::optional<double> result;
    for (const ZILHandle* element : array.Elements()) {
        if (element->type != type_float) continue;
        result = result ? Operation()(*result, element->float_value) : element->float_value;
    }
    return result.value_or(0.0);
}

// An array repeats for ever. Null for one that is empty.
ZILHandle* RepeatedAt(const ZILArray& array, int index) {
    return array.length > 0 ? array.items[index % array.length] : nullptr;
}

double NumberIn(const ZILHandle* element) {
    if (!element || !element->IsNumber()) return 0.0;
    return element->type == type_int ? element->int_value : element->float_value;
}

template <class Operation>
ZILArrayPtr Pairwise(ZILState* state, const ZILArray& x, const ZILArray& y) {
    ZILArrayPtr result(ZILArray_NewOfType(state, std::max(x.length, y.length), type_float));
    for (int i = 0; i < result->length; ++i) {
        result->items[i]->float_value = Operation()(NumberIn(RepeatedAt(x, i)), NumberIn(RepeatedAt(y, i)));
    }
    return result;
}

// An exception that the delegate answers ends the walk, and leaves the remaining elements null.
ZILArrayPtr Proc(ZILState* state, const ZILArray& x, const ZILArray& y, const Delegate& function) {
    const auto operand = [state](const ZILArray& array, int index) {
        ZILHandle* element = RepeatedAt(array, index);
        return element ? ToScript(state, element) : ToScript(state, 0.0);
    };
    ZILArrayPtr result(ZILArray_NewLength(state, std::max(x.length, y.length)));
    for (int i = 0; i < result->length; ++i) {
        const ZILHandleRef value = function.Try(operand(x, i), operand(y, i));
        if (!value || NTLHandleToError(state, value.Get()) != ZIL_No_Exception) break;
        ZILArray_MoveTo(i, result.get(), value.Get());
    }
    return result;
}

const NativeMember kMathMembers[] = {
    {"delegate float user (const float x, const float y);"},
    {"function float Abs (const float x);", [](double x) { return std::fabs(x); }},
    {"function float Acos (const float x);", [](double x) { return std::acos(x); }},
    {"function float Asin (const float x);", [](double x) { return std::asin(x); }},
    {"function float Atan (const float x);", [](double x) { return std::atan(x); }},
    {"function float Atan2 (const float x, const float y);", [](double x, double y) { return std::atan2(x, y); }},
    {"function float Cos (const float x);", [](double x) { return std::cos(x); }},
    {"function float Cosh (const float x);", [](double x) { return std::cosh(x); }},
    {"function float Exp (const float x);", [](double x) { return std::exp(x); }},
    {"function float Log (const float x);", [](double x) { return std::log(x); }},
    {"function float Log10 (const float x);", [](double x) { return std::log10(x); }},
    {"function float Pow (const float x, const float y);", [](double x, double y) { return std::pow(x, y); }},
    {"function float Sin (const float x);", [](double x) { return std::sin(x); }},
    {"function float Sinh (const float x);", [](double x) { return std::sinh(x); }},
    {"function float Tan (const float x);", [](double x) { return std::tan(x); }},
    {"function float Tanh (const float x);", [](double x) { return std::tanh(x); }},
    {"function float Sqrt (const float x);", [](double x) { return std::sqrt(x); }},
    {"function float Ceil (const float x);", [](double x) { return std::ceil(x); }},
    {"function float Floor (const float x);", [](double x) { return std::floor(x); }},
    {"function float Integer (const float x);", [](double x) { return std::trunc(x); }},
    {"function float Frac (const float x);", [](double x) { return x - std::trunc(x); }},
    {"function float Sgn (const float x);", [](double x) { return x < 0 ? -1.0 : 1.0; }},
    {"function float Min (const float x, const float y);", [](double x, double y) { return y > x ? x : y; }},
    {"function float Max (const float x, const float y);", [](double x, double y) { return x > y ? x : y; }},
    {"function float Lin (const float x, const float y, const float z);",
     [](double x, double y, double z) { return z * (y - x) + x; }},
    {"function float Sum (const float[] x);", [](const ZILArray& x) { return 0.0 + Fold<std::plus<>>(x); }},
    {"function float Prod (const float[] x);", Fold<std::multiplies<>>},
    {"function float[] Add (const float[] x, const float[] y);", Pairwise<std::plus<>>},
    {"function float[] Mul (const float[] x, const float[] y);", Pairwise<std::multiplies<>>},
    {"function float[] Proc (const float[] x, const float[] y, user fn);", Proc},
    {"const float PI = 3.141592653589793;"},
    {"const float E  = 2.718281828459045;"},
};

}  // namespace

const NativeClass kMathClass({
    .name = "Math",
    .time_stamp = "03.03.2011",
    .description = "Static class containing common mathematical functions.",
    .members = kMathMembers,
});

}  // namespace natives
