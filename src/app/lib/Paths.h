#pragma once
// Where the app finds its content and writes its state.
#include <filesystem>
#include <string>

namespace App {

// The content folder: the override when given, else $RAMPART_CONTENT, else the folder beside the
// executable's install location, else the source tree's content folder. Empty when none exists.
std::filesystem::path FindContentRoot(const std::string& overridePath, const char* argv0);
// The folder for log files: $XDG_STATE_HOME/rampart, default ~/.local/state/rampart.
std::filesystem::path StateDirectory();

} // namespace App
