// The user's lasting settings: texts under names, kept in the file tovix/settings of the configuration folder.
//
// Names are compared without regard to the case of ASCII letters. The file is replaced in one step, so a reader sees
// the old or the new settings, and programs that write at the same time lose none of each other's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::optional<std::u16string> ReadSetting(std::u16string_view name);
bool WriteSetting(std::u16string_view name, std::u16string_view value);

}  // namespace platform
