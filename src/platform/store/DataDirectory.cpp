/*
 * Picks the game's data folder by trying sources in order of precedence, and creates it on
 * request. The one-argument overload gathers the environment and leaves the choice to the
 * three-argument one; an empty path means nothing was found, which EnsureDataDirectory turns into
 * an error.
 */
#include "platform/store/DataDirectory.h"

#include "platform/services/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace Engine {
namespace {

constexpr const char* AppFolder = "rampart";

bool IsSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

// The home directory from the user database, for processes started without $HOME.
std::string HomeFromUserDatabase() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit; the buffer then falls back to 16384 bytes.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    // A user without an entry gives a return of 0 with result left null, so both are tested.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || result == nullptr)
        return {};
    // pw_dir points into buffer, which dies on return, so the text is copied out.
    return IsSet(result->pw_dir) ? std::string(result->pw_dir) : std::string();
}

} // namespace

std::filesystem::path ResolveDataDirectory(std::string_view overridePath, const char* xdgDataHome,
                                           const char* home) {
    if (!overridePath.empty()) return std::filesystem::path(overridePath);
    if (IsSet(xdgDataHome)) {
        std::filesystem::path xdg(xdgDataHome);
        if (xdg.is_absolute()) return xdg / AppFolder;
        Log::Warning(std::string("XDG_DATA_HOME is a relative path (") + xdgDataHome +
                     "); ignored, XDG directories must be absolute");
    }
    if (IsSet(home)) return std::filesystem::path(home) / ".local" / "share" / AppFolder;
    return {};
}

std::filesystem::path ResolveDataDirectory(std::string_view overridePath) {
    const char* home = std::getenv("HOME");
    // Declared outside the block because home may point into it until the call below returns. A
    // failed lookup leaves it empty, which IsSet treats as no home.
    std::string fallbackHome;
    if (!IsSet(home) && overridePath.empty()) {
        fallbackHome = HomeFromUserDatabase();
        home = fallbackHome.c_str();
    }
    return ResolveDataDirectory(overridePath, std::getenv("XDG_DATA_HOME"), home);
}

bool EnsureDataDirectory(const std::filesystem::path& directory) {
    if (directory.empty()) {
        Log::Error("no data directory: neither --data-dir, XDG_DATA_HOME nor a home directory is known");
        return false;
    }
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing; a directory that
    // already exists is no error.
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        Log::Error("cannot create data directory " + directory.string() + ": " + ec.message());
        return false;
    }
    if (!std::filesystem::is_directory(directory, ec)) {
        Log::Error("data directory " + directory.string() + " exists but is not a directory");
        return false;
    }
    return true;
}

} // namespace Engine
