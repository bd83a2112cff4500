// A host of the Zarvel engine with one native class. It links the library `zarvel` and nothing else.

#include <cstdio>

#include "compiler/zilcompiler.h"
#include "native_class.h"

namespace {

struct Counter {
    int count = 0;
};

const zarvel::NativeMember kCounterMembers[] = {
    {"method Counter (const int start);", [](Counter& self, int start) { self.count = start; }},
    {"method Add (const int step);", [](Counter& self, int step) { self.count += step; }},
    {"accessor int Count ();", zarvel::Field<&Counter::count>::Get},
};

const zarvel::NativeClass kCounterClass({
    .name = "Counter",
    .objects = zarvel::Owned<Counter>(),
    .members = kCounterMembers,
});

constexpr const char* kScript = R"(
    import Counter;

    function string Report(int start) {
        Counter counter = new Counter(start);
        counter.Add(2);
        return "counted to " + counter.Count;
    }
)";

}  // namespace

int main() {
    const ZILStatePtr runtime(ZILInitialize());
    ZILState* state = runtime.get();
    if (!state || ZILRegisterNativeType(state, zarvel::NativeProc<kCounterClass>)) return 1;

    if (ZCLCompile(state, "example", kScript) || ZCLLink(state) || ZILRun(state)) {
        while (const auto message = ZCLTakeMessage(state)) std::fputs(message->c_str(), stderr);
        return 1;
    }

    const ZILHandleRef report(state, ZILGetFunction(state, "Report"));
    const ZILHandleRef result = ZILCall(state, report.Get(), {40});
    std::puts(NTLHandleToString(result.Get()));
}
