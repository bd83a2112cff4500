// Script values as C++ values, for the bodies of native functions (see native_class.h).
//
//   C++ type                         as a parameter                          as a result or a delegate's argument
//   int, bool, other integers, enums an int                                  an int
//   double, float                    a float                                 a float
//   std::string_view, std::string    a string, zero bytes included           a new string
//   const char*                      a string, up to its first zero byte     a new string; nullptr gives null
//   const ZILString&                 the object itself                       -
//   const ZILArray&                  the object itself                       -
//   ZILStringPtr, ZILArrayPtr        -                                       the object, which is handed over
//   std::vector<X>                   -                                       a new array
//   T&, const T&                     an object of the class that has T       a new object, copied
//   T, std::unique_ptr<T>            -                                       a new object; an empty pointer gives null
//   T*                               such an object, or nullptr for null     the object, only lent; nullptr gives null
//   Delegate                         a delegate                              -
//   std::optional<X>                 an X, or nothing for null               an X, or null
//   ZILHandle*, ZILHandleRef         any value, null too                     that value; no handle gives null
//   ZILState*                        the state; takes up no argument         -
//
// A number of another kind, null too, reads as 0, and a text that is no string as the empty text, as NTLGetArgInt and
// NTLGetArgString read them; a const ZILString* is then null. Otherwise null where it is not allowed raises
// ZIL_VM_Null_Reference, and a value of another type ZIL_VM_Type_Mismatch. A view of a string or of an array's elements
// is good until script code runs, which may change either in place.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "builtins/array_object.h"
#include "builtins/string_object.h"
#include "ziltools.h"

namespace zarvel {

// Stands for a C++ type: the script class whose objects have that type keeps its address in its NTLInstance.
struct ObjectKind {
    std::atomic<int> last_type_id{0};  // spares the search, as long as it is right for the state at hand
};
template <class T>
inline ObjectKind object_kind;

// Raises ZIL_ERR_Undefined_Type when no script has imported the class.
int TypeIdOf(ZILState* state, ObjectKind& kind);

template <class T>
int TypeIdOf(ZILState* state) {
    if constexpr (std::is_same_v<T, ZILString>) return type_string;
    if constexpr (std::is_same_v<T, ZILArray>) return type_array;
    return TypeIdOf(state, object_kind<T>);
}

// The value's object if that is a T, else nullptr.
template <class T>
T* ObjectOf(ZILState* state, const ZILHandle* value) {
    if constexpr (std::is_same_v<T, ZILString>) {
        return value->type == type_string ? value->string : nullptr;
    } else if constexpr (std::is_same_v<T, ZILArray>) {
        return value->type == type_array ? value->array : nullptr;
    } else {
        const bool fits = state->program.Type(value->type).instance.user_data == &object_kind<T>;
        return fits ? static_cast<T*>(value->object) : nullptr;
    }
}

// The same, but raises rather than answer nullptr.
template <class T>
T& ExpectObject(ZILState* state, const ZILHandle* value) {
    T* object = ObjectOf<T>(state, value);
    if (!object) RaiseUnfit(value);
    return *object;
}

// True for a class that stands for a script string: one that is made from a std::string_view and converts to it.
template <class T>
inline constexpr bool kIsText = std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>;

template <class T, template <class...> class Template>
inline constexpr bool kIsA = false;
template <template <class...> class Template, class... Arguments>
inline constexpr bool kIsA<Template<Arguments...>, Template> = true;

template <class T>
inline constexpr bool kIsScriptInt = std::is_integral_v<T> || std::is_enum_v<T>;

template <class T>
ZILHandleRef ToScript(ZILState* state, T&& value);

// Adds the value to the end of the array as one element.
template <class T>
void Append(ZILArray& array, T&& value) {
    ZILArray_MoveTo(array.length, &array, ToScript(array.owner, std::forward<T>(value)).Get());
}

// A new array of the items of any container, which are moved out of one that is going away.
template <class Items>
ZILArrayPtr ToScriptArray(ZILState* state, Items&& items) {
    ZILArrayPtr array(ZILArray_New(state));
    for (auto&& item : items) {
        if constexpr (std::is_lvalue_reference_v<Items>) {
            Append(*array, item);
        } else {
            Append(*array, std::move(item));
        }
    }
    return array;
}

// The script value for a C++ value, by the table above.
template <class T>
ZILHandleRef ToScript(ZILState* state, T&& value) {
    using Plain = std::decay_t<T>;
    const auto null = [state] { return ZILHandleRef(state, NewNull(state)); };
    if constexpr (kIsScriptInt<Plain>) {
        return {state, NewInt(state, static_cast<ZILLong>(value))};
    } else if constexpr (std::is_floating_point_v<Plain>) {
        return {state, NewFloat(state, value)};
    } else if constexpr (kIsText<Plain>) {
        return {state, NewString(state, value)};
    } else if constexpr (std::is_convertible_v<Plain, const char*>) {
        const char* text = value;
        return text ? ToScript(state, std::string_view(text)) : null();
    } else if constexpr (std::is_same_v<Plain, ZILHandle*>) {
        return value ? ZILHandleRef::Share(state, value) : null();
    } else if constexpr (std::is_same_v<Plain, ZILHandleRef>) {
        return value ? ZILHandleRef(std::forward<T>(value)) : null();
    } else if constexpr (kIsA<Plain, std::optional>) {
        return value ? ToScript(state, *std::forward<T>(value)) : null();
    } else if constexpr (kIsA<Plain, std::vector>) {
        return ToScript(state, ToScriptArray(state, std::forward<T>(value)));
    } else if constexpr (kIsA<Plain, std::unique_ptr>) {
        Plain object = std::forward<T>(value);
        if (!object) return null();
        ZILHandle* handle = state->handles.Take(TypeIdOf<typename Plain::element_type>(state));
        handle->object = object.release();
        return {state, handle};
    } else if constexpr (std::is_pointer_v<Plain>) {
        using Object = std::remove_pointer_t<Plain>;
        static_assert(!std::is_same_v<Object, ZILString> && !std::is_same_v<Object, ZILArray>,
                      "hand it over in a ZILStringPtr or a ZILArrayPtr");
        if (!value) return null();
        return {state, NTLNewWeakHandleForObject(state, TypeIdOf<Object>(state), value)};
    } else {
        static_assert(!std::is_same_v<Plain, ZILString> && !std::is_same_v<Plain, ZILArray>, "copy it first");
        return ToScript(state, std::make_unique<Plain>(std::forward<T>(value)));
    }
}

// A script function to call back. It holds a reference, so an object that keeps one must mark its Handle().
class Delegate {
public:
    // Raises unless the value is a delegate.
    Delegate(ZILState* state, ZILHandle* value);

    ZILHandle* Handle() const { return handle_.Get(); }

    // Answers the function's result. When that is an exception with an error code, raises the code instead.
    template <class... Arguments>
    ZILHandleRef operator()(Arguments&&... arguments) const {
        return Checked(Try(std::forward<Arguments>(arguments)...));
    }

    // Answers the result whatever it is (NTLHandleToError tells), and no handle when the runtime is blocked.
    template <class... Arguments>
    ZILHandleRef Try(Arguments&&... arguments) const {
        return ZILCall(state_, handle_.Get(), {ZILArgument(ToScript(state_, std::forward<Arguments>(arguments)))...});
    }

private:
    ZILHandleRef Checked(ZILHandleRef result) const;

    ZILState* state_;
    ZILHandleRef handle_;
};

// Where a string argument that is no string is read.
inline const ZILString kNoText{};

// The C++ value for a script value, by the table above.
template <class T>
decltype(auto) FromScript(ZILState* state, ZILHandle* value) {
    using Plain = std::remove_cvref_t<T>;
    const bool is_text = value->type == type_string;
    if constexpr (kIsScriptInt<Plain>) {
        return value->type == type_int ? static_cast<Plain>(value->int_value) : Plain{};
    } else if constexpr (std::is_floating_point_v<Plain>) {
        return value->type == type_float ? static_cast<Plain>(value->float_value) : Plain{};
    } else if constexpr (kIsText<Plain>) {
        return Plain(is_text ? value->string->View() : std::string_view());
    } else if constexpr (std::is_same_v<Plain, const char*>) {
        return is_text ? value->string->CStr() : "";
    } else if constexpr (std::is_same_v<T, const ZILString&>) {
        return is_text ? std::as_const(*value->string) : kNoText;
    } else if constexpr (std::is_same_v<Plain, const ZILString*>) {
        return static_cast<const ZILString*>(is_text ? value->string : nullptr);
    } else if constexpr (std::is_convertible_v<Plain, const ZILHandle*>) {
        return +value;
    } else if constexpr (std::is_same_v<Plain, ZILHandleRef>) {
        return ZILHandleRef::Share(state, value);
    } else if constexpr (std::is_same_v<Plain, Delegate>) {
        return Delegate(state, value);
    } else if constexpr (kIsA<Plain, std::optional>) {
        return value->IsNull() ? Plain() : Plain(FromScript<typename Plain::value_type>(state, value));
    } else if constexpr (std::is_pointer_v<Plain>) {
        return value->IsNull() ? nullptr : &ExpectObject<std::remove_cv_t<std::remove_pointer_t<Plain>>>(state, value);
    } else {
        static_assert(std::is_lvalue_reference_v<T>, "an object is passed by reference or by pointer");
        return ExpectObject<Plain>(state, value);
    }
}

}  // namespace zarvel
