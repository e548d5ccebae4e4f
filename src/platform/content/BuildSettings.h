#pragma once
// The build list, content document `build`: the scenes of the build in order (scene 0 is the
// application container, scene 1 the game) and the level scenes, each by name and address:
//     {"kind": "build",
//      "scenes": [{"name": "App", "scene": "scenes/app"}, {"name": "Game", "scene": "scenes/game"}],
//      "levels": [{"name": "Level_1", "scene": "scenes/levels/level_1"}]}
// Build scenes are loaded by index or name; levels by name (their build index is -1).
// Limitations: reading checks that every listed address holds a scene document, not that the scene
// itself is valid (that happens when it is loaded, or in `rampart validate`).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentDocument.h"
#include "platform/content/ContentErrors.h"

namespace Engine {

class ContentLibrary;

struct BuildScene {
    std::string Name;    // "Game"
    std::string Address; // "scenes/game"
    int BuildIndex = -1; // position in "scenes"; -1 for levels
};

class BuildSettings {
public:
    // The address of the build document.
    static constexpr std::string_view Address = "build";

    // Reads a build document; nothing (errors recorded) when it is not acceptable.
    static std::optional<BuildSettings> Read(const ContentDocument& document, ContentLibrary& library,
                                             ContentErrors& errors);

    const std::vector<BuildScene>& GetScenes() const { return _scenes; }
    const std::vector<BuildScene>& GetLevels() const { return _levels; }
    // The build scene at `index`, or nullptr.
    const BuildScene* FindByIndex(int index) const;
    // The build scene or level named `name`, or nullptr.
    const BuildScene* FindByName(std::string_view name) const;

private:
    std::vector<BuildScene> _scenes;
    std::vector<BuildScene> _levels;
};

} // namespace Engine
