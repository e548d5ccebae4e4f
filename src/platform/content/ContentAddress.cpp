/*
 * Turns the address of a content document into a canonical file path, refusing those that are
 * malformed, missing or outside the content root. ResolveAddress first runs the purely textual
 * AddressSyntaxError, so a malformed address never reaches the disk. It then lets the file system
 * follow symlinks and compares the real location with the real root. Each refusal adds one error
 * under the address and returns nothing.
 */
#include "platform/content/ContentAddress.h"

#include <algorithm>
#include <system_error>

namespace Engine {
namespace {

// Compares whole path components, not characters: with root /srv/content, the path
// /srv/content2/a.json differs at the third component and is outside. Both paths must already be
// canonical, since ".." and links are not interpreted here.
bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path) {
    auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    (void)pathAt;
    return rootEnd == root.end();
}

} // namespace

std::string AddressSyntaxError(std::string_view address) {
    if (address.empty()) return "an address must not be empty";
    if (address.front() == '/' || address.front() == '\\')
        return "an address must be relative to the content root";
    for (char c : address) {
        // ':' would also make "file:pointer: message" lines ambiguous.
        if (c == ':') return "an address must not contain ':'";
        if (c == '\\') return "an address separates folders with '/', not '\\'";
        // The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 names, would
        // be negative and wrongly count as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return "an address must not contain control characters";
    }
    std::size_t start = 0;
    // The test is <= so that a trailing '/' yields one last empty segment: "a/" gives "a", then
    // start 2 equals the size and the empty rest is refused. For "a/b" start ends at 4, past the
    // size of 3.
    while (start <= address.size()) {
        const std::size_t end = std::min(address.find('/', start), address.size());
        const std::string_view segment = address.substr(start, end - start);
        if (segment.empty()) return "an address must not contain empty folder names";
        if (segment == "..") return "an address must not contain '..'";
        if (segment == ".") return "an address must not contain '.' folders";
        start = end + 1;
    }
    if (address.ends_with(".json")) return "an address names a document without its .json extension";
    return {};
}

std::string AddressFileName(std::string_view address) {
    return std::string(address) + ".json";
}

std::optional<std::filesystem::path> ResolveAddress(const std::filesystem::path& root,
                                                    std::string_view address, ContentErrors& errors,
                                                    std::filesystem::path* knownRoot) {
    const std::string name(address);
    if (std::string syntax = AddressSyntaxError(address); !syntax.empty()) {
        errors.Add(name, "", syntax);
        return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::path ownRoot;
    // Works directly on the caller's cached path when there is one, so a root resolved here is
    // kept for later calls.
    std::filesystem::path& canonicalRoot = knownRoot ? *knownRoot : ownRoot;
    if (canonicalRoot.empty()) {
        canonicalRoot = std::filesystem::canonical(root, ec);
        if (ec) {
            // An empty cache means "not resolved yet", so the next call tries the root again.
            canonicalRoot.clear();
            errors.Add(name, "", "the content root " + root.string() + " cannot be opened: " + ec.message());
            return std::nullopt;
        }
    }
    const std::filesystem::path path = canonicalRoot / AddressFileName(address);
    // Succeeds only for an existing path, and follows links, so the check below judges the real
    // target and not the spelling of the address.
    const std::filesystem::path resolved = std::filesystem::canonical(path, ec);
    if (ec) {
        errors.Add(name, "", "no content document at " + path.string());
        return std::nullopt;
    }
    if (!IsInside(canonicalRoot, resolved)) {
        errors.Add(name, "",
                   "the address leads to " + resolved.string() + ", outside the content root " +
                       canonicalRoot.string());
        return std::nullopt;
    }
    // A folder can also be named "x.json" and would pass the steps above.
    if (!std::filesystem::is_regular_file(resolved, ec)) {
        errors.Add(name, "", resolved.string() + " is not a regular file");
        return std::nullopt;
    }
    return resolved;
}

} // namespace Engine
