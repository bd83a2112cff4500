/*
 * Reads the markup properties that a float parameter lacks and leaves the others to
 * ZFloatParameter. A rejected chunk id, flag list or control number returns an error before its
 * setter is called, so the earlier setting stays.
 */
#include "markup/parameters/vst_parameter.h"

#include "markup/value_parsers.h"

namespace ZTools {
namespace {

constexpr size_t kMaxChunkIdLength = 8;
constexpr int kMaxMidiControl = 127;

// The name "default" stands for the same bit as "automatable", which is also what a new parameter
// starts with.
constexpr ZMLNamedValue kFlagNames[] = {
    {"normal", ZVstParameter::kNormal},         {"global", ZVstParameter::kGlobal},
    {"volatile", ZVstParameter::kVolatile},     {"automatable", ZVstParameter::kAutomatable},
    {"notifyself", ZVstParameter::kNotifySelf}, {"default", ZVstParameter::kAutomatable},
};

}  // namespace

const char* ZVstParameter::GetDeclaration() const {
    return "interface_zparameter::vstparam listener='defaultvstparameterlistener'? scaler? range? steps? value? "
           "displayname? format? unit? index? chunkid flags='default'? midicontrol? ()";
}

int ZVstParameter::SetProperty(const char* name, const char* value, ZMLParser* host) {
    const std::string_view property = name;
    if (property == "value") {
        SetStringValue(value);
        // The default is read back from the parameter, so it is the number that the text has
        // become there, not the text itself.
        SetDefaultValue(GetFloatValue());
    } else if (property == "chunkid") {
        const std::string_view id = value;
        if (id.empty() || id.size() > kMaxChunkIdLength) return kZMLIllegalValue;
        SetChunkId(value);
    } else if (property == "flags") {
        // Parsing starts from no flags, so the names given replace the automatable default instead
        // of adding to it.
        unsigned flags = kNormal;
        ZML_TRY(ParseFlagsValue(MakeTrimmedString(value), kFlagNames, flags));
        SetFlags(static_cast<int>(flags));
    } else if (property == "midicontrol") {
        const int control = ParseIntValue(MakeTrimmedString(value));
        if (control < 0 || control > kMaxMidiControl) return kZMLIllegalValue;
        SetMidiControl(control);
    } else {
        return ZFloatParameter::SetProperty(name, value, host);
    }
    return kOk;
}

}  // namespace ZTools
