#pragma once
// Where the game keeps its files (save.db, the analytics log, the log file): the --data-dir
// override when given, else $XDG_DATA_HOME/rampart, else ~/.local/share/rampart.
// Limitations: desktop (XDG) layout only; a phone build passes its app folder as the override.
#include <filesystem>
#include <string_view>

namespace Engine {

// Resolves the data directory from an override and the given environment values (either may be
// null); a relative $XDG_DATA_HOME is ignored, as XDG requires. Empty when no home is known.
std::filesystem::path ResolveDataDirectory(std::string_view overridePath, const char* xdgDataHome,
                                           const char* home);
// Resolves the data directory from an override and the process environment ($XDG_DATA_HOME,
// $HOME, else the user database's home directory). Empty when no home is known.
std::filesystem::path ResolveDataDirectory(std::string_view overridePath = {});
// Creates the directory and its parents when missing; logs an error and returns false when it
// cannot be created or exists as something other than a directory.
bool EnsureDataDirectory(const std::filesystem::path& directory);

} // namespace Engine
