#pragma once
// Checking a whole content root, as `rampart validate` does: every document is loaded according to the
// "kind" it declares (templates, assets and scenes through the component registry, the build list,
// the layers, and any kinds game modules add) and every error found is returned, each once, even when
// several documents lead to the same broken one. Addresses that readers keep to load later
// (ValueReader::TemplateAddress) are resolved: each must name an existing document of its kind. Nothing is
// instantiated and no shared asset is made (asset types with checks are judged on throwaway instances, so
// this runs on the main thread). A content root must have a build list (`build`). Limitations: loads
// everything into memory at once; a module's own kinds are checked by the hook it passes in.
#include <filesystem>
#include <map>
#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentErrors.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/StrictJson.h"

namespace Engine {

class ContentDatabase;

struct ValidationOptions {
    // Checks for document kinds beyond the engine's own, by kind name.
    std::map<std::string, DocumentCheck, std::less<>> ExtraKinds;
    ParseLimits Limits;
};

// Every error in the content under `root` (empty when all of it is acceptable).
ContentErrors ValidateContentRoot(const std::filesystem::path& root, const ComponentRegistry& registry,
                                  const ValidationOptions& options = {});

// Every error in one document of `content` and in what it reaches, with its kept addresses
// resolved (what ValidateContentRoot does for each document).
ContentErrors ValidateContentDocument(ContentDatabase& content, std::string_view address,
                                      const ValidationOptions& options = {});

} // namespace Engine
