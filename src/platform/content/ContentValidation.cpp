/*
 * Loads the documents of a content root by the kind each declares and gathers the errors. Each
 * address goes through CheckAddress, which reads the kind, and then CheckDocument, which picks the
 * loader; the errors collect in a ContentErrors together with the addresses that readers only
 * kept. ResolveReferences runs last because it needs that collected list. A caller with an open
 * database can run the same steps for a single address.
 */
#include "platform/content/ContentValidation.h"

#include <algorithm>

#include "platform/content/ContentDatabase.h"
#include "platform/content/DocumentKind.h"

namespace Engine {
namespace {

// Loads one document by the loader of its kind; errors go to `found`.
void CheckDocument(ContentDatabase& content, const ContentDocument& document, const std::string& kind,
                   const ValidationOptions& options, ContentErrors& found) {
    const std::string& address = document.Address;
    // Engine kinds and kinds from the registry are tried before ExtraKinds, so a module check
    // registered under the name "scene" would not run.
    if (kind == DocumentKinds::Template) {
        content.LoadTemplate(address, found);
    } else if (kind == DocumentKinds::Asset || content.GetRegistry().FindDocumentKind(kind)) {
        content.CheckAsset(address, found);
    } else if (kind == DocumentKinds::Scene) {
        content.CheckScene(address, found);
    } else if (kind == DocumentKinds::Build && address == BuildSettings::Address) {
        content.LoadBuildSettings(found);
    } else if (kind == DocumentKinds::Layers && address == LayerTable::Address) {
        content.LoadLayers(found);
    } else if (const auto extra = options.ExtraKinds.find(kind); extra != options.ExtraKinds.end()) {
        // A build or layers document at another address falls through to here, so a module check
        // registered under that kind gets it before the misplacement error below is considered.
        extra->second(document, found);
    } else if (kind == DocumentKinds::Build || kind == DocumentKinds::Layers) {
        const std::string_view expected =
            kind == DocumentKinds::Build ? BuildSettings::Address : LayerTable::Address;
        found.Add(document.File, "/kind",
                  "a " + kind + " document must be the one at address \"" + std::string(expected) + "\"");
    } else {
        // The message lists the fixed kinds, then those that registered types declare, then the
        // module's own in name order, since ExtraKinds is a sorted map.
        std::string known = "template, asset, scene, build, layers";
        for (const TypeEntry* type : content.GetRegistry().GetTypes())
            if (!type->DocumentKind.empty()) known += ", " + type->DocumentKind;
        for (const auto& [name, check] : options.ExtraKinds) known += ", " + name;
        found.Add(document.File, "/kind",
                  "unknown document kind \"" + kind + "\" (known kinds: " + known + ")");
    }
}

void CheckAddress(ContentDatabase& content, std::string_view address, const ValidationOptions& options,
                  ContentErrors& found) {
    if (const std::shared_ptr<const ContentDocument> document = content.GetLibrary().Load(address, found)) {
        ObjectReader reader = document->Read(found);
        const std::optional<std::string> kind = DocumentKinds::Read(reader);
        reader.Abandon(); // the loader of its kind reads the rest
        // Without a readable kind no loader can be chosen; Read has already recorded that error.
        if (kind) CheckDocument(content, *document, *kind, options, found);
    }
}

// Every document a reader only kept the address of must exist and be of the kind it needs.
void ResolveReferences(ContentDatabase& content, const std::vector<ContentReference>& references,
                       ContentErrors& all) {
    for (const ContentReference& reference : references) {
        // Errors about the target stay in this local list. At most one sentence drawn from them
        // reaches `all`, placed at the field that holds the address.
        ContentErrors found;
        const std::shared_ptr<const ContentDocument> document =
            content.GetLibrary().Load(reference.Address, found);
        std::string problem;
        if (!document) {
            problem = found.Empty() ? "it cannot be loaded" : found.Items().front().Message;
        } else {
            ObjectReader reader = document->Read(found);
            const std::optional<std::string> kind = DocumentKinds::Read(reader);
            reader.Abandon();
            // A target whose kind cannot be read adds nothing here. A template reference that
            // leads to an asset document gives "it is an asset document, not a template", with the
            // article chosen by the first letter.
            if (kind && *kind != reference.Kind)
                problem = std::string(std::string_view("aeiou").find((*kind)[0]) != std::string_view::npos
                                          ? "it is an "
                                          : "it is a ") +
                          *kind + " document, not a " + reference.Kind;
        }
        if (!problem.empty())
            all.Add(reference.File, reference.Pointer,
                    "names the " + reference.Kind + " \"" + reference.Address + "\", but " + problem);
    }
}

} // namespace

ContentErrors ValidateContentDocument(ContentDatabase& content, std::string_view address,
                                      const ValidationOptions& options) {
    ContentErrors found;
    // Must come first: loading fills the reference list that is resolved next.
    CheckAddress(content, address, options, found);
    ResolveReferences(content, found.References(), found);
    return found;
}

ContentErrors ValidateContentRoot(const std::filesystem::path& root, const ComponentRegistry& registry,
                                  const ValidationOptions& options) {
    ContentDatabase content(root, registry, options.Limits);
    ContentErrors all;
    const std::vector<std::string> addresses = content.GetLibrary().ListAddresses(all);
    for (const std::string& address : addresses) {
        ContentErrors found;
        CheckAddress(content, address, options, found);
        // Merge: a broken document reached from several others is reported once.
        all.Merge(found);
    }
    // Placed after the loop so that the kept addresses of all documents are resolved in a single
    // pass over the merged list.
    ResolveReferences(content, all.References(), all);
    // Looks at the listed addresses rather than at a load result, so a build list that is listed
    // but broken is not reported as missing too.
    if (std::find(addresses.begin(), addresses.end(), BuildSettings::Address) == addresses.end())
        all.Add(AddressFileName(BuildSettings::Address), "",
                "missing: every content root needs a build list naming the scenes of the build");
    return all;
}

} // namespace Engine
