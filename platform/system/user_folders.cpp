#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/files.h"

namespace platform {
namespace {

using MaybePath = std::optional<std::string>;

// A relative path in one of these variables does not count.
MaybePath FromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || value[0] != '/') return std::nullopt;
    return value;
}

MaybePath Home() {
    if (MaybePath home = FromEnvironment("HOME")) return home;
    const passwd* user = getpwuid(getuid());
    if (!user) return std::nullopt;
    return user->pw_dir;
}

MaybePath InHome(std::string_view name) {
    MaybePath path = Home();
    if (path && !name.empty()) path->append(path->ends_with('/') ? "" : "/").append(name);
    return path;
}

MaybePath BaseFolder(const char* variable, std::string_view usual_name) {
    const MaybePath path = FromEnvironment(variable);
    return path ? path : InHome(usual_name);
}

// The file user-dirs.dirs holds lines such as XDG_MUSIC_DIR="$HOME/Music".
MaybePath DesktopFolder(std::string_view variable, std::string_view usual_name) {
    constexpr std::string_view kHomePrefix = "$HOME/";
    const std::string opening = std::string(variable) + "=\"";
    const MaybePath config = UserFolderPath(UserFolder::kConfig);
    const FilePtr file = config ? OpenFile(*config + "/user-dirs.dirs", "r") : nullptr;
    std::string content;
    char chunk[4096];
    for (size_t count = 0; file && (count = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;) {
        content.append(chunk, count);
    }
    std::istringstream lines(content);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with(opening)) continue;
        const std::string value = line.substr(opening.size(), line.rfind('"') - opening.size());
        if (value.starts_with(kHomePrefix)) return InHome(value.substr(kHomePrefix.size()));
        if (value.starts_with('/')) return value;
    }
    return InHome(usual_name);
}

}  // namespace

std::optional<std::string> UserFolderPath(UserFolder folder) {
    switch (folder) {
        case UserFolder::kHome: return Home();
        case UserFolder::kConfig: return BaseFolder("XDG_CONFIG_HOME", ".config");
        case UserFolder::kData: return BaseFolder("XDG_DATA_HOME", ".local/share");
        case UserFolder::kCache: return BaseFolder("XDG_CACHE_HOME", ".cache");
        case UserFolder::kDesktop: return DesktopFolder("XDG_DESKTOP_DIR", "Desktop");
        case UserFolder::kDocuments: return DesktopFolder("XDG_DOCUMENTS_DIR", "Documents");
        case UserFolder::kMusic: return DesktopFolder("XDG_MUSIC_DIR", "Music");
        case UserFolder::kPictures: return DesktopFolder("XDG_PICTURES_DIR", "Pictures");
        case UserFolder::kVideos: return DesktopFolder("XDG_VIDEOS_DIR", "Videos");
        case UserFolder::kTemplates: return DesktopFolder("XDG_TEMPLATES_DIR", "Templates");
    }
    return std::nullopt;
}

}  // namespace platform
