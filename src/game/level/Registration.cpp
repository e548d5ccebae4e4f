/*
 * Ties the authored field names of the level scene's types to their C++ members. Each type is one
 * chain of calls: a string, the member it fills and, through the call's name, the kind of value
 * expected. Structured values go through Custom with a reader function, such as ReadPoints for the
 * ladder places. The strings are the names used by the content, so renaming a member does not
 * require changing its string.
 */
#include "game/level/Registration.h"

#include "data/config/ConfigReaders.h"
#include "game/level/BarrelTemplate.h"
#include "game/level/CameraFollowTemplate.h"
#include "game/level/ChangeLevelVisual.h"
#include "game/level/FollowObjectXAxis.h"
#include "game/level/LadderTemplate.h"
#include "game/level/LevelTemplate.h"
#include "game/level/Wall.h"
#include "game/level/WorldSpaceCanvasHelper.h"
#include "platform/content/ContentReader.h"

namespace Modules::RP::Level {

namespace {

// [[x, y, z], ...]: the control points of a path.
std::optional<std::vector<glm::vec3>> ReadPoints(const Engine::ValueReader& value) {
    // Errors() may already hold entries from earlier reads, so success is judged by growth during
    // this call. With 2 errors before and 3 after, the list is rejected.
    const std::size_t before = value.Errors().Count();
    std::vector<glm::vec3> points;
    // A point that cannot be read stands in as the origin, which lets the loop go on to the
    // remaining elements.
    for (const Engine::ValueReader& element : value.Array())
        points.push_back(element.Vec3().value_or(glm::vec3(0.0f)));
    // Rejects the whole list and not just the bad point, since a path with a substituted origin
    // would have a different shape. An empty list read without errors is a valid, empty result.
    if (value.Errors().Count() != before) return std::nullopt;
    return points;
}

} // namespace

void RegisterLevelSceneTypes(Engine::ComponentRegistry& registry) {
    // The ladder places are stored as read, in the wall's local space; Wall::GetLadderPlaces
    // converts them.
    registry.Component<Wall>("Wall")
        .Custom<std::vector<glm::vec3>>("_ladderPlaces", &Wall::_ladderPlaces, "list of points", ReadPoints)
        .TransformRef("_endPosition", &Wall::_endPosition)
        .ObjectList("_barrels", &Wall::_barrels);
    // The order of _walls matters: WallAtLevelInit shows the entry at WallLevel - 1, so the
    // variant for wall level 1 comes first.
    registry.Component<LevelTemplate>("LevelTemplate")
        .FieldsOf<ViewHub::ViewElement>()
        .Custom<Data::SpawnConfig>(
            "_config", &LevelTemplate::_config, "spawn configuration",
            [](const Engine::ValueReader& value) { return Data::ReadSpawnConfig(value); })
        .ComponentRef<Engine::NavMeshSurface>("_surface", &LevelTemplate::_surface)
        .ComponentRef<Engine::BoxCollider>("_spawnBox", &LevelTemplate::_spawnBox)
        .ComponentList<Wall>("_walls", &LevelTemplate::_walls);
    using InteractionObject::LadderTemplate;
    registry.Component<LadderTemplate>("LadderTemplate")
        .FieldsOf<ViewHub::ViewElement>()
        .TransformRef("_begin", &LadderTemplate::_begin)
        .TransformRef("_end", &LadderTemplate::_end)
        .ComponentRef<Engine::ParticleSystem>("_land", &LadderTemplate::_land)
        .ObjectRef("_progressBar", &LadderTemplate::_progressBar)
        .Custom<std::vector<float>>(
            "_yOnWallLevel", &LadderTemplate::_yOnWallLevel, "list of heights",
            [](const Engine::ValueReader& value) { return Data::ReadFloatList(value); });
    using InteractionObject::BarrelTemplate;
    registry.Component<BarrelTemplate>("BarrelTemplate")
        .FieldsOf<ViewHub::ViewElement>()
        .ComponentRef<Engine::NavMeshObstacle>("_obstacle", &BarrelTemplate::_obstacle)
        .TransformRef("_fallPoint", &BarrelTemplate::_fallPoint)
        .ComponentRef<Engine::Collider>("_killBox", &BarrelTemplate::_killBox)
        .ObjectRef("_visual", &BarrelTemplate::_visual)
        .ComponentRef<Engine::ParticleSystem>("_fallDown", &BarrelTemplate::_fallDown)
        .ComponentRef<Engine::ParticleSystem>("_roll", &BarrelTemplate::_roll)
        .ObjectRef("_progressBar", &BarrelTemplate::_progressBar);
    // Here _config refers to an asset, unlike the _config of LevelTemplate, which is a value read
    // in place.
    registry.Component<ChangeLevelVisual>("ChangeLevelVisual")
        .ObjectList("_visuals", &ChangeLevelVisual::_visuals)
        .AssetRef<Data::GameConfigAsset>("_config", &ChangeLevelVisual::_config);
    registry.Component<FollowObjectXAxis>("FollowObjectXAxis")
        .TransformRef("_toFollow", &FollowObjectXAxis::_toFollow);
    // _camera and _position are not bound because Start() sets them at run time.
    registry.Component<WorldSpaceCanvasHelper>("WorldSpaceCanvasHelper")
        .ObjectRef("_bar", &WorldSpaceCanvasHelper::_bar)
        .ComponentRef<Engine::Canvas>("_canvas", &WorldSpaceCanvasHelper::_canvas)
        .Bool("_faceCamera", &WorldSpaceCanvasHelper::_faceCamera)
        .Bool("_followWithoutRoll", &WorldSpaceCanvasHelper::_followWithoutRoll)
        .TransformRef("_toFollow", &WorldSpaceCanvasHelper::_toFollow);
    // Binds no fields beyond those of ViewElement.
    registry.Component<CameraFollowTemplate>("CameraFollowTemplate").FieldsOf<ViewHub::ViewElement>();
}

} // namespace Modules::RP::Level
