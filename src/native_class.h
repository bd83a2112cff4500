// A native class as a table, and the one type proc that serves all such tables.
//
//     const NativeMember kCounterMembers[] = {
//         {"delegate Listener (int count);"},
//         {"method Counter (const int start);", [](Counter& self, int start) { self.count = start; }},
//         {"method Tell (Listener fn);", [](const Counter& self, const Delegate& fn) { fn(self.count); }},
//         {"accessor int Count ();", Field<&Counter::count>::Get},
//         {"function Counter Parse (const string text);", ParseCounter},
//         {"const int kLimit", 100},
//     };
//
//     const NativeClass kCounterClass({
//         .name = "Counter",
//         .time_stamp = "01.02.2010",
//         .description = "Counts things.",
//         .objects = Owned<Counter>(),
//         .members = kCounterMembers,
//     });
//
//     ZILRegisterNativeType(state, NativeProc<kCounterClass>);
//
// A body is a function or a lambda without captures. It takes the object first, unless the row is a `function`, and
// then the declared arguments; native_values.h lists the types it may take and answer. It fails by calling Raise, and
// running out of memory raises ZIL_VM_Allocation_Failed. Any other C++ exception passes through.
//
// A script can get hold of an object on which no constructor row has run, so a new C++ object must be fit for use. Each
// class needs a C++ type of its own, by which its objects are recognised. A row whose body does not match its
// declaration in the object or the number of arguments stops the program at start-up.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "native_values.h"

namespace zarvel {

inline constexpr const char* kAuthorName = "Tovix";

// One row of a class's declaration.
class NativeMember {
public:
    // Text that takes no function index: a delegate type, a constant, a documentation tag.
    NativeMember(const char* declaration) : declaration_(declaration) {}

    // An int constant, declared up to its name.
    template <class Int>
    requires kIsScriptInt<Int> NativeMember(const char* declaration, Int value)
        : declaration_(declaration), value_(static_cast<ZILLong>(value)) {}

    template <class Result, class... Parameters>
    NativeMember(const char* declaration, Result (*body)(Parameters...))
        : declaration_(declaration),
          body_(reinterpret_cast<AnyBody>(body)),
          invoke_(Signature<Result, Parameters...>::Invoke),
          first_kind_(Signature<Result, Parameters...>::FirstKind()),
          value_count_(Signature<Result, Parameters...>::PositionOf(sizeof...(Parameters))) {}

    template <class Lambda>
    requires std::is_class_v<Lambda> NativeMember(const char* declaration, Lambda body)
        : NativeMember(declaration, +body) {}

private:
    friend class NativeClass;

    using AnyBody = void (*)();

    struct Call {
        ZILState* state;
        void* self;             // null for a static function
        ZILHandle** arguments;  // by the position among a body's parameters, the object being the first
    };

    // All bodies of one signature share this code.
    template <class Result, class... Parameters>
    struct Signature {
        // The state takes up no position.
        static constexpr int PositionOf(size_t parameter) {
            constexpr bool kCounts[] = {!std::is_same_v<Parameters, ZILState*>..., false};
            int position = 0;
            for (size_t i = 0; i < parameter; ++i) position += kCounts[i];
            return position;
        }

        static const ObjectKind* FirstKind() {
            const ObjectKind* kinds[] = {KindOf<Parameters>()..., nullptr};
            size_t first = 0;
            while (first < sizeof...(Parameters) && PositionOf(first + 1) == 0) ++first;
            return kinds[first];
        }

        static void Invoke(AnyBody body, const Call& call) {
            Apply(reinterpret_cast<Result (*)(Parameters...)>(body), call, std::index_sequence_for<Parameters...>());
        }

        template <size_t... kIndex>
        static void Apply(Result (*body)(Parameters...), const Call& call, std::index_sequence<kIndex...>) {
            if constexpr (std::is_void_v<Result>) {
                body(Unpack<Parameters, PositionOf(kIndex)>(call)...);
            } else {
                Return(call.state, body(Unpack<Parameters, PositionOf(kIndex)>(call)...));
            }
        }
    };

    template <class T>
    static constexpr bool kMayBeSelf =
        std::is_lvalue_reference_v<T>&& std::is_lvalue_reference_v<decltype(FromScript<T>(nullptr, nullptr))>;

    template <class T>
    static const ObjectKind* KindOf() {
        if constexpr (std::is_lvalue_reference_v<T>) return &object_kind<std::remove_cvref_t<T>>;
        return nullptr;
    }

    template <class T, int kPosition>
    static decltype(auto) Unpack(const Call& call) {
        if constexpr (std::is_same_v<T, ZILState*>) {
            return +call.state;
        } else if constexpr (kPosition == 0 && kMayBeSelf<T>) {
            if (call.self) return static_cast<T>(*static_cast<std::remove_cvref_t<T>*>(call.self));
            return static_cast<T>(FromScript<T>(call.state, call.arguments[kPosition]));
        } else {
            return FromScript<T>(call.state, call.arguments[kPosition]);
        }
    }

    template <class T>
    static void Return(ZILState* state, T&& result) {
        if constexpr (kIsScriptInt<std::decay_t<T>>) {
            NTLReturnInt(state, static_cast<ZILLong>(result));
        } else if constexpr (std::is_floating_point_v<std::decay_t<T>>) {
            NTLReturnFloat(state, result);
        } else {
            NTLReturnHandle(state, ToScript(state, std::forward<T>(result)).Get());
        }
    }

    const char* declaration_;
    std::optional<ZILLong> value_;
    AnyBody body_ = nullptr;
    void (*invoke_)(AnyBody body, const Call& call) = nullptr;
    const ObjectKind* first_kind_ = nullptr;
    int value_count_ = 0;
};

// Ready-made bodies: reading and setting a field, calling a C++ method, a copy constructor, doing nothing.

template <auto kField>
struct Field;
template <class T, class Value, Value T::*kField>
struct Field<kField> {
    static const Value& Get(const T& self) { return self.*kField; }
    static void Set(T& self, const Value& value) { self.*kField = value; }
};

template <auto kMethod>
struct MethodBody;
template <class T, class Result, class... Parameters, Result (T::*kMethod)(Parameters...)>
struct MethodBody<kMethod> {
    static Result Call(T& self, Parameters... arguments) {
        return (self.*kMethod)(std::forward<Parameters>(arguments)...);
    }
};
template <class T, class Result, class... Parameters, Result (T::*kMethod)(Parameters...) const>
struct MethodBody<kMethod> {
    static Result Call(T& self, Parameters... arguments) {
        return (self.*kMethod)(std::forward<Parameters>(arguments)...);
    }
};
template <auto kMethod>
inline constexpr auto Method = &MethodBody<kMethod>::Call;

template <class T>
void CopyOf(T& self, const T& source) {
    self = source;
}

template <class T>
void Nothing(T&) {}

// How a class's objects come and go. Left empty, the class has static functions only.
struct NativeObjects {
    ObjectKind* kind = nullptr;
    void* (*create)(ZILState* state) = nullptr;
    void (*destroy)(ZILState* state, void* object) = nullptr;
    ZILError (*mark)(ZILState* state, void* object) = nullptr;
};

// Objects that belong to somebody else; bodies answer them as T*. One that holds handles marks them in a method
// `ZILError MarkHandles(ZILState*)`, here and below.
template <class T>
constexpr NativeObjects Borrowed() {
    NativeObjects objects = {.kind = &object_kind<T>};
    if constexpr (requires(T & object, ZILState * state) { object.MarkHandles(state); }) {
        objects.mark = [](ZILState* state, void* object) -> ZILError {
            return static_cast<T*>(object)->MarkHandles(state);
        };
    }
    return objects;
}

// Objects that their handles own, and that only bodies make.
template <class T>
constexpr NativeObjects MadeByBodies() {
    NativeObjects objects = Borrowed<T>();
    objects.destroy = [](ZILState*, void* object) { std::default_delete<T>()(static_cast<T*>(object)); };
    return objects;
}

// Objects that their handles own, and that scripts make too: by T(ZILState*) if there is that, else by T().
template <class T>
constexpr NativeObjects Owned() {
    NativeObjects objects = MadeByBodies<T>();
    objects.create = []([[maybe_unused]] ZILState* state) -> void* {
        if constexpr (std::is_constructible_v<T, ZILState*> && !std::is_aggregate_v<T>) {
            return std::make_unique<T>(state).release();
        } else {
            return std::make_unique<T>().release();
        }
    };
    return objects;
}

// The messages that a class answers with ZIL_ERR_Unsupported_Native_Call. If not refused, a call that has no row is an
// invalid function index, and making or destroying an object that the class cannot make or destroy does nothing.
enum NativeRefusal : unsigned {
    kRefusesNew = 1u << NTL_NewObject,
    kRefusesStatics = 1u << NTL_CallStatic,
    kRefusesMembers = 1u << NTL_CallMember,
    kRefusesDestroy = 1u << NTL_DestroyObject,
    kRefusesPackage = 1u << NTL_GetPackageString,
    kRefusesObjects = kRefusesNew | kRefusesMembers | kRefusesDestroy,
};

class NativeClass {
public:
    // Name the fields in this order.
    struct Table {
        const char* name = nullptr;
        // The interface that the class implements and the names of that interface's methods, in its order. The first
        // row with each of those names moves to the front of the function indexes.
        const char* base = nullptr;
        std::vector<std::string_view> base_methods = {};
        const char* package = "";  // the classes to import first, separated by commas
        const char* version = "1.0.0.0";
        const char* time_stamp = "";
        const char* author = kAuthorName;
        const char* description = "";
        std::vector<NTLTypeProc> family = {};  // registered along with the class
        NativeObjects objects = {};
        unsigned refuses = 0;              // NativeRefusal flags
        bool returns_declaration = false;  // through the output pointer, rather than appending it to the buffer
        std::span<const NativeMember> members = {};
    };

    explicit NativeClass(Table table);

    ZILError Answer(NTLInstance* instance, ZILLong message, ZILLong parameter, ZILUnknown* in, ZILUnknown** out) const;

private:
    struct Function {
        const NativeMember* row;
        bool is_static;
    };

    void Declare(const NativeMember& row);
    void PutBaseMethodsFirst();
    ZILError Call(ZILState* state, ZILLong index, bool is_static, void* self) const;
    ZILError Manage(NTLInstance* instance, ZILLong message, ZILUnknown* in, ZILUnknown** out) const;
    ZILError Describe(ZILLong message, ZILUnknown* in, ZILUnknown** out) const;

    Table table_;
    std::string declaration_;
    std::vector<Function> functions_;  // by function index
};

// The type proc of a class.
template <const NativeClass& kClass>
ZILError NativeProc(NTLInstance* instance, ZILLong message, ZILLong parameter, ZILUnknown* in, ZILUnknown** out) {
    return kClass.Answer(instance, message, parameter, in, out);
}

// Registers the procs in turn, up to the first that fails.
ZILError RegisterNativeTypes(ZILState* state, std::span<const NTLTypeProc> procs);

}  // namespace zarvel
