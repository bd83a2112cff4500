// The file has one "name=value" line for each setting. Any UTF-16 unit that is not plain ASCII, and '%' and '=',
// is written as '%' and four hexadecimal digits.
#include "platform/settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <charconv>
#include <filesystem>
#include <map>
#include <sstream>

#include "platform/files.h"
#include "platform/system/descriptor.h"

namespace platform {
namespace {

constexpr const char* kFileName = "settings";
constexpr const char* kDraftName = "settings.new";
constexpr size_t kEscapeDigits = 4;

// Names and values as the file spells them.
using Settings = std::map<std::string, std::string>;

std::string Escape(std::u16string_view text) {
    std::string escaped;
    for (char16_t unit : text) {
        if (unit >= ' ' && unit <= '~' && unit != '%' && unit != '=') {
            escaped += static_cast<char>(unit);
        } else {
            char digits[kEscapeDigits + 2];
            std::snprintf(digits, sizeof digits, "%%%04X", unsigned{unit});
            escaped += digits;
        }
    }
    return escaped;
}

std::optional<char16_t> LeadingEscape(std::string_view text) {
    if (text.size() <= kEscapeDigits || text.front() != '%') return std::nullopt;
    const char* end = text.data() + 1 + kEscapeDigits;
    uint16_t unit = 0;
    if (std::from_chars(text.data() + 1, end, unit, 16).ptr != end) return std::nullopt;
    return unit;
}

std::u16string Unescape(std::string_view escaped) {
    std::u16string text;
    while (!escaped.empty()) {
        const std::optional<char16_t> unit = LeadingEscape(escaped);
        text += unit.value_or(static_cast<unsigned char>(escaped.front()));
        escaped.remove_prefix(unit ? 1 + kEscapeDigits : 1);
    }
    return text;
}

std::string KeyOf(std::u16string_view name) {
    std::string key = Escape(name);
    for (char& ch : key) ch = static_cast<char>(std::tolower(ch));
    return key;
}

Descriptor OpenSettingsFolder(bool create) {
    const std::optional<std::string> config = UserFolderPath(UserFolder::kConfig);
    if (!config) return {};
    const std::string path = *config + "/tovix";
    std::error_code ignored;
    if (create) std::filesystem::create_directories(path, ignored);
    return Descriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY));
}

// Nothing when the file is there but unreadable, so that it is not replaced by an empty one.
std::optional<Settings> Load(const Descriptor& folder) {
    // Without waiting, in case it is a pipe.
    const Descriptor file(openat(folder.Get(), kFileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file && errno == ENOENT) return Settings();
    struct stat status {};
    std::stringstream content;
    if (!file || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.ReadAll([&](std::string_view piece) { return (content << piece).good(); }))
        return std::nullopt;

    Settings settings;
    for (std::string line; std::getline(content, line);) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos) settings[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return settings;
}

bool Store(const Descriptor& folder, const Settings& settings) {
    std::string content;
    for (const auto& [key, value] : settings) content.append(key).append("=").append(value).append("\n");

    Descriptor draft(openat(folder.Get(), kDraftName, O_WRONLY | O_CLOEXEC | O_CREAT | O_TRUNC, S_IRUSR | S_IWUSR));
    if (!draft) return false;
    if (draft.WriteAll(content) && fsync(draft.Get()) == 0 && draft.Close() &&
        renameat(folder.Get(), kDraftName, folder.Get(), kFileName) == 0) {
        return true;
    }
    unlinkat(folder.Get(), kDraftName, 0);
    return false;
}

}  // namespace

std::optional<std::u16string> ReadSetting(std::u16string_view name) {
    const Descriptor folder = OpenSettingsFolder(false);
    const std::optional<Settings> settings = folder ? Load(folder) : std::nullopt;
    if (!settings) return std::nullopt;
    const auto found = settings->find(KeyOf(name));
    if (found == settings->end()) return std::nullopt;
    return Unescape(found->second);
}

bool WriteSetting(std::u16string_view name, std::u16string_view value) {
    const Descriptor folder = OpenSettingsFolder(true);
    if (!folder || flock(folder.Get(), LOCK_EX) != 0) return false;
    std::optional<Settings> settings = Load(folder);
    if (!settings) return false;
    (*settings)[KeyOf(name)] = Escape(value);
    return Store(folder, *settings);
}

}  // namespace platform
