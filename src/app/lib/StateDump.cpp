/*
 * Builds a JSON picture of a running game from its ECS world, scene objects, key-value store and
 * process-wide services, and answers two narrower questions without building it. DumpState looks
 * the world up once and hands the pointer to the helpers that need it; each of them accepts null,
 * so without a world the dump keeps the same top-level keys with empty or null values. Wallets,
 * current level, analytics and log come from global state, not from the runtime passed in.
 */
#include "app/lib/StateDump.h"

#include <map>
#include <variant>

#include "app/lib/Runtime.h"
#include "core/container/MonoContainer.h"
#include "core/ecs/EcsStartup.h"
#include "currency/WalletsFacade.h"
#include "data/progress/ProgressionInfo.h"
#include "game/player/Components.h"
#include "platform/scene/Time.h"
#include "platform/services/Analytics.h"
#include "platform/services/Log.h"
#include "states/Components.h"
#include "ui/ECSUIScreen.h"
#include "view/SceneView.h"

namespace App {
namespace {

using nlohmann::json;

json Vec3(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }

// Adds one element per entity that carries both GameState and Tag, so two entities in the same
// state give two elements. "entered" is true while the entity also holds StateEnter.
template <class Tag> void AddStates(Ecs::World& world, const char* name, json& out) {
    for (int entity : world.Filter<Ecs::Inc<Modules::EventGroup::GameState, Tag>>())
        out.push_back({{"state", name}, {"entered", world.Has<Modules::EventGroup::StateEnter>(entity)}});
}

// The order follows the calls below, not entity order. IsInState matches the same names, so a
// state added here needs a line there too.
json States(Ecs::World* world) {
    json out = json::array();
    if (!world) return out;
    namespace Ev = Modules::EventGroup;
    AddStates<Ev::NextLevelState>(*world, "NextLevelState", out);
    AddStates<Ev::GamePlayState>(*world, "GamePlayState", out);
    AddStates<Ev::RoundCompletedState>(*world, "RoundCompletedState", out);
    AddStates<Ev::RoundFailedState>(*world, "RoundFailedState", out);
    AddStates<Ev::RestartRoundState>(*world, "RestartRoundState", out);
    return out;
}

json Wallets() {
    json out = json::object();
    auto* container = Modules::Root::ContainerComponentModel::AppContainer::Instance();
    std::shared_ptr<Modules::Currency::WalletsFacade> facade;
    // The order matters: the container is tested before it is used, and the facade only after the
    // lookup had its chance to fill it. A failure at any step gives an empty object.
    if (!container || !container->SafeGetComponent(facade) || !facade) return out;
    for (const auto& wallet : facade->Wallets()) out[std::to_string(wallet.ID())] = wallet.Amount();
    return out;
}

json Screens(Engine::SceneManager& scenes) {
    json out = json::array();
    for (auto* screen : scenes.FindObjectsOfType<UICoreECS::ECSUIScreen>(true))
        out.push_back({{"layer", screen->Layer},
                       {"id", screen->ID},
                       {"name", screen->GetSceneObject().GetName()},
                       {"active", screen->GetSceneObject().ActiveInHierarchy()}});
    return out;
}

// The visitor stores each value under its own JSON type, so a number stays a number. It must
// compile for every alternative of the entry's variant.
json Store(Engine::KeyValueStore& store) {
    json out = json::object();
    for (const auto& entry : store.Entries())
        std::visit([&](const auto& value) { out[entry.Key] = value; }, entry.Value);
    return out;
}

// Empty pools are left out, so a missing type name means zero entities hold it.
json Counts(Ecs::World* world) {
    std::map<std::string, int> counts; // sorted, so dumps compare line by line
    if (world)
        for (const auto& pool : world->GetAllPools())
            if (pool->Count() > 0) counts[pool->TypeNameValue()] = pool->Count();
    return json(counts);
}

// Describes the first entity with both components, or null if there is none. MaxHP comes from the
// health bar's slider and stays null without one, while "position" is absent altogether without a
// transform.
json PlayerState(Ecs::World* world) {
    if (!world) return nullptr;
    using Modules::RP::Player::Components::Player;
    for (int entity : world->Filter<Ecs::Inc<Player, Modules::ViewHub::SceneView>>()) {
        const auto& player = world->Get<Player>(entity);
        const auto& view = world->Get<Modules::ViewHub::SceneView>(entity);
        json out = {{"CurrentHP", player.CurrentHP}, {"MaxHP", nullptr}};
        if (const Engine::Slider* bar = player.HPBar.Get()) out["MaxHP"] = bar->GetMaxValue();
        if (const Engine::Transform* transform = view.Transform.Get()) out["position"] = Vec3(transform->GetPosition());
        return out;
    }
    return nullptr;
}

json AnalyticsEvents() {
    json out = json::array();
    for (const auto& event : Engine::Analytics::Sent())
        out.push_back({{"name", event.Name}, {"level", event.Level}});
    return out;
}

// Just two labels exist: whatever is not an error is written as "warning".
json LogEntries() {
    json out = json::array();
    for (const auto& entry : Engine::Log::Captured())
        out.push_back({{"level", entry.level == Engine::Log::Level::Error ? "error" : "warning"},
                       {"message", entry.message}});
    return out;
}

} // namespace

// Start-up objects whose world is still null are skipped. The caller borrows the pointer and must
// not delete it.
Ecs::World* FindGameWorld(Runtime& runtime) {
    for (auto* startup : runtime.GetScenes().FindObjectsOfType<Modules::Root::ECS::EcsStartup>())
        if (Ecs::World* world = startup->GetWorld()) return world;
    return nullptr;
}

// An inactive match does not end the search: with two screens of one name, the second being active
// is enough.
bool IsScreenShown(Runtime& runtime, const std::string& name) {
    for (auto* screen : runtime.GetScenes().FindObjectsOfType<UICoreECS::ECSUIScreen>(true))
        if (screen->GetSceneObject().GetName() == name && screen->GetSceneObject().ActiveInHierarchy()) return true;
    return false;
}

// An unknown name gives false, just as a known state that is not present does.
bool IsInState(Runtime& runtime, const std::string& state) {
    Ecs::World* world = FindGameWorld(runtime);
    if (!world) return false;
    namespace Ev = Modules::EventGroup;
    // Tag appears in no parameter and cannot be deduced, hence the explicit operator() calls
    // below.
    const auto any = [world]<class Tag>() { return world->Filter<Ecs::Inc<Ev::GameState, Tag>>().Count() > 0; };
    if (state == "NextLevelState") return any.operator()<Ev::NextLevelState>();
    if (state == "GamePlayState") return any.operator()<Ev::GamePlayState>();
    if (state == "RoundCompletedState") return any.operator()<Ev::RoundCompletedState>();
    if (state == "RoundFailedState") return any.operator()<Ev::RoundFailedState>();
    if (state == "RestartRoundState") return any.operator()<Ev::RestartRoundState>();
    return false;
}

nlohmann::json DumpState(Runtime& runtime) {
    Ecs::World* world = FindGameWorld(runtime);
    // nlohmann::json sorts object keys, so the output starts with analytics, counts, currentLevel,
    // whatever the order here.
    return {{"frame", Engine::Time::FrameCount()},
            {"time", Engine::Time::TimeAsDouble()},
            {"states", States(world)},
            {"currentLevel", Modules::PlayerLevel::ProgressionInfo::CurrentLevel},
            {"wallets", Wallets()},
            {"screens", Screens(runtime.GetScenes())},
            {"store", Store(runtime.GetStore())},
            {"counts", Counts(world)},
            {"player", PlayerState(world)},
            {"analytics", AnalyticsEvents()},
            {"log", LogEntries()}};
}

} // namespace App
