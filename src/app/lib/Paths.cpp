/*
 * Finds folders by trying candidates in a fixed order and returning the first that qualifies. A
 * content folder named by argument or environment is returned unchecked, while the guessed places
 * must hold a build.json.
 */
#include "app/lib/Paths.h"

#include <cstdlib>
#include <system_error>

namespace App {
namespace {

bool HasBuildList(const std::filesystem::path& root) {
    // With the error code, an absent or unreadable path counts as false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(root / "build.json", ec);
}

} // namespace

std::filesystem::path FindContentRoot(const std::string& overridePath, const char* argv0) {
    if (!overridePath.empty()) return overridePath; // reported by the caller when unusable
    if (const char* env = std::getenv("RAMPART_CONTENT"); env && *env) return env;
    std::error_code ec;
    if (argv0) {
        const auto exe = std::filesystem::weakly_canonical(argv0, ec);
        if (!ec) {
            for (const auto& candidate : {exe.parent_path() / "../share/rampart/content", exe.parent_path() / "content"})
                if (HasBuildList(candidate)) return candidate.lexically_normal();
        }
    }
#ifdef RAMPART_DEFAULT_CONTENT_DIR
    if (HasBuildList(RAMPART_DEFAULT_CONTENT_DIR)) return RAMPART_DEFAULT_CONTENT_DIR;
#endif
    return {};
}

std::filesystem::path StateDirectory() {
    // A relative value is skipped and HOME is tried next.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state && state[0] == '/')
        return std::filesystem::path(state) / "rampart";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/state/rampart";
    return std::filesystem::temp_directory_path() / "rampart-state";
}

} // namespace App
