#include "natives/network/network_classes.h"
#include "natives/network/url_generator.h"

namespace natives {
namespace {

const NativeMember kMembers[] = {
    {"method UrlGenerator (const string expression);",
     [](CURLGenerator& self, std::string_view expression) { self.Parse(expression); }},
    {"method string[] Execute (const string template);", Method<&CURLGenerator::Generate>},
    {"accessor int Valid ();", Method<&CURLGenerator::IsValid>},
};

}  // namespace

const NativeClass kUrlGeneratorClass({
    .name = "UrlGenerator",
    .time_stamp = "03/18/14 01:03:58",
    .description = "A native UrlGenerator class for Zarvel.",
    .objects = Owned<CURLGenerator>(),
    .members = kMembers,
});

}  // namespace natives
