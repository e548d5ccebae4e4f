#pragma once
// The content library: every JSON document under one content root, loaded strictly by address,
// once, and shared (configuration assets and templates are read once per address and reused).
// It also lists every document, which is what `rampart validate` walks.
// A refused load is remembered too: asking again returns nothing and the same errors, without
// touching the disk again.
// Limitations: documents are never reloaded while the library lives (no hot reload). Loading is
// thread-safe (the asset loader's worker may share the library) but serialised.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentDocument.h"
#include "platform/content/ContentErrors.h"
#include "platform/content/StrictJson.h"

namespace Engine {

// A schema check run on each document by ValidateAll (templates through the component registry...).
using DocumentCheck = std::function<void(const ContentDocument& document, ContentErrors& errors)>;

class ContentLibrary {
public:
    explicit ContentLibrary(std::filesystem::path root, ParseLimits limits = {});

    // The content root folder, as given.
    const std::filesystem::path& Root() const { return _root; }
    // The limits every load is held to.
    const ParseLimits& Limits() const { return _limits; }

    // The document at `address`, loaded on first use; nullptr when refused, with the reasons
    // appended to `errors` (every time it is asked for).
    std::shared_ptr<const ContentDocument> Load(std::string_view address, ContentErrors& errors);
    // The address of every .json file under the root, sorted; errors when the root cannot be read.
    std::vector<std::string> ListAddresses(ContentErrors& errors) const;
    // Loads every listed document, runs `check` on each one that loads, and returns all errors.
    ContentErrors ValidateAll(const DocumentCheck& check = {});

private:
    struct Entry {
        std::shared_ptr<const ContentDocument> Document;
        ContentErrors Errors;
    };
    Entry LoadUncached(const std::string& address);

    std::filesystem::path _root;
    std::filesystem::path _canonicalRoot; // the root with its links followed, once a load needed it
    ParseLimits _limits;
    std::mutex _mutex;
    std::map<std::string, Entry, std::less<>> _entries;
};

// Validates every document under `root` (see ContentLibrary::ValidateAll).
ContentErrors ValidateContent(const std::filesystem::path& root, const DocumentCheck& check = {},
                              ParseLimits limits = {});

} // namespace Engine
