#pragma once
// Asset addresses: how content names other content. `templates/enemy_simple` is the document
// `<root>/templates/enemy_simple.json`. An address always stays inside the content root: it is
// relative, uses '/' between folders, has no "." or ".." folders, and its file must still lie
// inside the root once symlinks are followed.
// Limitations: addresses are case-sensitive exactly as the file system is; only .json documents.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/content/ContentErrors.h"

namespace Engine {

// An asset reference as authored, before it is loaded. Empty Address = no reference.
struct AssetAddress {
    std::string Address;
    std::string Pointer; // where the reference was written, for errors found when resolving it
};

// Why `address` is not a well-formed address, or an empty string when it is.
std::string AddressSyntaxError(std::string_view address);

// The relative file name of an address's document ("config/game" -> "config/game.json").
std::string AddressFileName(std::string_view address);

// The canonical path of the document at `address` under `root`; nothing (and an error naming the
// address) when the address is malformed, has no document, or leads outside the root.
// `canonicalRoot`, when given, holds the root's canonical path from an earlier call (worked out and
// stored there when empty): a library resolving many addresses follows the root's links once.
std::optional<std::filesystem::path> ResolveAddress(const std::filesystem::path& root,
                                                    std::string_view address, ContentErrors& errors,
                                                    std::filesystem::path* canonicalRoot = nullptr);

} // namespace Engine
