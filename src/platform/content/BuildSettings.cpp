/*
 * Turns a build document into ordered build scenes and levels, and finds them by index or name.
 * Read passes both lists through one helper with a shared collection of names, so a name must be
 * unique across the two together. Problems are gathered over the whole document, and one new error
 * is enough to yield no settings.
 */
#include "platform/content/BuildSettings.h"

#include "platform/content/ContentLibrary.h"
#include "platform/content/DocumentKind.h"

namespace Engine {
namespace {

void ReadList(ObjectReader& root, const char* key, bool required, bool levels, std::vector<BuildScene>& out,
              std::vector<std::string>& names, ContentLibrary& library, ContentErrors& errors) {
    const ValueReader list = required ? root.Required(key) : root.Field(key);
    for (const ValueReader& element : list.Array(required ? ElementCount::AtLeastOne : ElementCount::Any)) {
        ObjectReader entry = element.Object();
        if (!entry.Present()) continue;
        const ValueReader nameValue = entry.Required("name");
        const std::optional<std::string> name = nameValue.String();
        const ValueReader sceneValue = entry.Required("scene");
        const std::optional<AssetAddress> address = sceneValue.Asset();
        entry.Finish();
        if (name) {
            if (name->empty()) {
                nameValue.Error("a scene name must not be empty");
            } else {
                // There is no break and a repeated name is stored again: with "Game" listed three
                // times, the second entry records one error and the third two.
                for (const std::string& other : names)
                    if (other == *name) nameValue.Error("the scene name \"" + *name + "\" is used twice");
                names.push_back(*name);
            }
        }
        if (address) {
            // Kept apart from `errors` so that the entry's own message precedes the reasons for
            // the failed load.
            ContentErrors loadErrors;
            const auto document = library.Load(address->Address, loadErrors);
            if (!document) {
                sceneValue.Error("cannot load scene \"" + address->Address + "\"");
                errors.Append(loadErrors);
            } else if (const std::string kind = DocumentKinds::Peek(*document);
                       kind != DocumentKinds::Scene) {
                sceneValue.Error("\"" + address->Address + "\" is not a scene document (its kind is \"" +
                                 kind + "\")");
            }
        }
        // An entry refused for its scene is still added; Read then discards the whole result. The
        // size is read before the push, so the first build scene gets 0.
        if (name && address)
            out.push_back({*name, address->Address, levels ? -1 : static_cast<int>(out.size())});
    }
}

} // namespace

std::optional<BuildSettings> BuildSettings::Read(const ContentDocument& document, ContentLibrary& library,
                                                 ContentErrors& errors) {
    // The caller's `errors` may already hold earlier problems, so success is judged by growth, not
    // by emptiness.
    const std::size_t before = errors.Count();
    ObjectReader root = document.Read(errors);
    DocumentKinds::Expect(root, DocumentKinds::Build);
    BuildSettings settings;
    std::vector<std::string> names;
    ReadList(root, "scenes", true, false, settings._scenes, names, library, errors);
    ReadList(root, "levels", false, true, settings._levels, names, library, errors);
    root.Finish();
    if (errors.Count() != before) return std::nullopt;
    return settings;
}

const BuildScene* BuildSettings::FindByIndex(int index) const {
    // Catches -1, the index levels carry, before the cast to an unsigned type.
    if (index < 0 || index >= static_cast<int>(_scenes.size())) return nullptr;
    return &_scenes[static_cast<std::size_t>(index)];
}

const BuildScene* BuildSettings::FindByName(std::string_view name) const {
    for (const BuildScene& scene : _scenes)
        if (scene.Name == name) return &scene;
    for (const BuildScene& scene : _levels)
        if (scene.Name == name) return &scene;
    return nullptr;
}

} // namespace Engine
