/*
 * Turns an address into a parsed JSON document and keeps the outcome, loaded or refused, in a map
 * keyed by address. Load looks the address up under the mutex and, on a miss, has LoadUncached
 * resolve the path, check the size, read the bytes and parse them. The errors collect in the map
 * entry and are copied to the caller afterwards. ValidateAll first lists the addresses, which
 * needs no lock, then sends each one through Load and the optional check.
 */
#include "platform/content/ContentLibrary.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "platform/content/ContentAddress.h"

namespace Engine {

ContentLibrary::ContentLibrary(std::filesystem::path root, ParseLimits limits)
    : _root(std::move(root)), _limits(limits) {}

std::shared_ptr<const ContentDocument> ContentLibrary::Load(std::string_view address, ContentErrors& errors) {
    // Held through the file read and the parse, so two threads asking for one address cannot load
    // it twice, and LoadUncached can hand out `_canonicalRoot` for writing.
    std::lock_guard lock(_mutex);
    auto it = _entries.find(address);
    if (it == _entries.end())
        it = _entries.emplace(std::string(address), LoadUncached(std::string(address))).first;
    errors.Append(it->second.Errors);
    return it->second.Document;
}

ContentLibrary::Entry ContentLibrary::LoadUncached(const std::string& address) {
    Entry entry;
    ContentErrors& errors = entry.Errors;
    const std::optional<std::filesystem::path> path = ResolveAddress(_root, address, errors, &_canonicalRoot);
    if (!path) return entry;
    const std::string file = AddressFileName(address);

    // Refuse oversized files from their size alone; reading stops past the limit too, in case the
    // file grew in between.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(*path, ec);
    const auto tooLarge = [&](std::uintmax_t bytes) {
        errors.Add(file, "",
                   "document is " + std::to_string(bytes) + " bytes; the limit is " +
                       std::to_string(_limits.MaxBytes) + " bytes");
    };
    // `ec` has to be tested first: a failed size query returns the largest uintmax_t, which would
    // look like a huge file. After such a failure the open below decides.
    if (!ec && size > _limits.MaxBytes) {
        tooLarge(size);
        return entry;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        errors.Add(file, "", "cannot read " + path->string());
        return entry;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(ec ? 0 : size, _limits.MaxBytes)));
    char chunk[64 * 1024];
    // Stops at the first chunk that passes the limit, so at most 64 KiB too much is read. With a
    // limit of 100 bytes and a file grown to 200000, one read brings 65536 bytes and the file is
    // refused with that count.
    while (in && text.size() <= _limits.MaxBytes) {
        in.read(chunk, sizeof chunk);
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    // The last, short read also sets the fail bit, so only `bad` tells a real read error from the
    // end of the file.
    if (in.bad()) {
        errors.Add(file, "", "cannot read " + path->string());
        return entry;
    }
    if (text.size() > _limits.MaxBytes) {
        tooLarge(text.size());
        return entry;
    }

    std::optional<nlohmann::json> root = ParseStrictJson(text, file, _limits, errors);
    if (!root) return entry;
    if (!root->is_object()) {
        errors.Add(file, "", "expected an object at the document root, got " + DescribeJson(*root));
        return entry;
    }
    auto document = std::make_shared<ContentDocument>();
    document->Address = address;
    document->File = file;
    document->Path = *path;
    document->Root = std::move(*root);
    entry.Document = std::move(document);
    return entry;
}

std::vector<std::string> ContentLibrary::ListAddresses(ContentErrors& errors) const {
    std::vector<std::string> addresses;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(
        _root, std::filesystem::directory_options::skip_permission_denied, ec);
    if (ec) {
        errors.Add(_root.string(), "", "cannot list the content root: " + ec.message());
        return addresses;
    }
    for (const std::filesystem::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        const std::filesystem::path& path = it->path();
        std::error_code typeError;
        if (path.extension() != ".json" || it->is_directory(typeError)) continue;
        // With root `content`, the file `content/ui/menu.json` becomes `ui/menu.json` and then
        // `ui/menu`. The extension test above guarantees the five characters cut here.
        std::string relative = path.lexically_relative(_root).generic_string();
        relative.resize(relative.size() - std::string_view(".json").size());
        addresses.push_back(std::move(relative));
    }
    if (ec) errors.Add(_root.string(), "", "cannot list the whole content root: " + ec.message());
    // Directory iteration has no fixed order; sorting keeps the order of validation errors stable.
    std::sort(addresses.begin(), addresses.end());
    return addresses;
}

ContentErrors ContentLibrary::ValidateAll(const DocumentCheck& check) {
    ContentErrors errors;
    for (const std::string& address : ListAddresses(errors)) {
        const std::shared_ptr<const ContentDocument> document = Load(address, errors);
        if (document && check) check(*document, errors);
    }
    return errors;
}

ContentErrors ValidateContent(const std::filesystem::path& root, const DocumentCheck& check,
                              ParseLimits limits) {
    ContentLibrary library(root, limits);
    return library.ValidateAll(check);
}

} // namespace Engine
