/*
 * Plays the game from the input feeder: each step first updates the record of the current round,
 * then answers a shown screen by tapping its buttons, and only otherwise turns the field into a
 * drag on the joystick. Choices of target, bonus and upgrade are left to the Autoplay functions;
 * the code here gathers what they need and acts on the answer. The round state links the steps:
 * tracking opens and ends it, and the result screen files it and clears it for the next round.
 */
#include "app/lib/Bot.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/lib/Runtime.h"
#include "app/lib/StateDump.h"
#include "core/container/MonoContainer.h"
#include "core/ecs/EcsStartup.h"
#include "currency/WalletsFacade.h"
#include "data/config/GameConfigAsset.h"
#include "data/progress/ProgressionInfo.h"
#include "game/bonuses/BonusButtonUI.h"
#include "game/enemy/Components.h"
#include "game/level/InteractionComponents.h"
#include "game/player/Components.h"
#include "game/upgradeshop/UpgradesButtonUI.h"
#include "platform/scene/Time.h"
#include "platform/ui/Screen.h"
#include "states/Components.h"
#include "view/SceneView.h"

namespace App {
namespace {

namespace Enemy = Modules::RP::Enemy::Components;
namespace Items = Modules::RP::InteractionObject::Components;
using Modules::RP::Player::Components::Player;
using Modules::ViewHub::SceneView;

// Screens are answered a moment after they show (their switchers slide them in) and, when a tap did
// not take, tried again at this interval.
constexpr double AnswerDelay = 0.7;
constexpr double RetryInterval = 0.5;
// The joystick's radius in pixels (content/config/joystick.json): a drag this long is full speed.
constexpr float JoystickRadius = 128.0f;
// Close enough to the chosen place to let go of the joystick.
constexpr float Arrived = 0.25f;
// Coins kept for the barrel shop when buying upgrades.
constexpr int BarrelReserve = 100;

// Generation goes in the upper half and id in the lower, so an id used again under a new
// generation counts as another entity: generation 2, id 5 gives 0x0000000200000005. Both pass
// through unsigned first, since a negative id would otherwise sign-extend over the generation
// bits.
unsigned long long Key(const Ecs::PackedEntity& entity) {
    return (static_cast<unsigned long long>(static_cast<unsigned>(entity.Gen)) << 32) |
           static_cast<unsigned>(entity.Id);
}

// Amount in the wallet with id 0. A missing container, facade or wallet reads as 0, which with the
// reserve in force means that nothing gets bought.
int Purse() {
    auto* container = Modules::Root::ContainerComponentModel::AppContainer::Instance();
    std::shared_ptr<Modules::Currency::WalletsFacade> facade;
    if (!container || !container->SafeGetComponent(facade) || !facade) return 0;
    for (const auto& wallet : facade->Wallets())
        if (wallet.ID() == 0) return static_cast<int>(wallet.Amount());
    return 0;
}

// Computed anew from the screen size on each call: a 1000 by 2000 screen gives (500, 1560). Press,
// drag and release all start from this point.
glm::vec2 ThumbHome() {
    const glm::vec2 size = Engine::Screen::Size();
    return {size.x * 0.5f, size.y * 0.78f};
}

// True when some entity carries both GameState and the given state tag.
template <class Tag> bool Any(Ecs::World& world) {
    namespace Ev = Modules::EventGroup;
    return world.Filter<Ecs::Inc<Ev::GameState, Tag>>().Count() > 0;
}

} // namespace

// Content that is absent or fails to load counts as no shop. The level is first turned into its
// wave within the world, and the first wave is ruled out whatever the configuration offers.
bool BarrelShopBefore(Runtime& runtime, int level) {
    Engine::ContentDatabase* content = runtime.GetContent();
    if (!content) return false;
    Engine::ContentErrors errors;
    const auto config = content->LoadAsset<Modules::RP::Data::GameConfigAsset>("config/game", errors);
    if (!config) return false;
    const int wave = config->GetWorldWaveNumber(level);
    return wave != 1 && config->OffersBarrelShopAt(wave);
}

Bot::Bot(Runtime& runtime, BotSettings settings) : _runtime(runtime), _settings(settings) {}

// The feeder captures this object, so it has to be removed before the bot goes away.
Bot::~Bot() { Detach(); }

// Detaching first keeps a repeated call from leaving two feeders that would both play.
void Bot::Attach() {
    Detach();
    Engine::Input& input = _runtime.GetInput();
    _input = input.GetToken();
    _feederId = input.AddFeeder([this](Engine::Input& in) { Update(Engine::Time::TimeAsDouble(), in); });
}

void Bot::Detach() {
    // The token no longer locks once the input is gone; there is then nothing to remove the feeder
    // from, and only the bot's own fields are reset.
    if (auto input = _input.lock()) (*input)->RemoveFeeder(_feederId);
    _input.reset();
    _feederId = 0;
}

void Bot::Update(double now, Engine::Input& input) {
    // Must come before the screens: the result screen can only file a round that tracking has
    // already marked as ended.
    TrackRound(now);
    // A shown screen counts as handled even while its answer is still being waited for, so the
    // thumb stays lifted the whole time.
    if (HandleScreens(now, input)) {
        Release(input);
        return;
    }
    Ecs::World* world = FindGameWorld(_runtime);
    if (!world || !Any<Modules::EventGroup::GamePlayState>(*world) || !_settings.Moves) {
        Release(input);
        return;
    }
    Steer(now, input);
}

// Lifts the thumb where the last drag left it and does nothing when it is not down, so callers may
// use it on every frame.
void Bot::Release(Engine::Input& input) {
    if (!_holding) return;
    input.Push(Engine::InputEvent::PointerUp(ThumbHome() + glm::vec2(_heldOffset, 0.0f)));
    _holding = false;
    _heldOffset = 0.0f;
}

// Expects a game world to exist; Update checks that before calling.
void Bot::Steer(double, Engine::Input& input) {
    Ecs::World& world = *FindGameWorld(_runtime);
    Autoplay::FieldView field;
    bool havePlayer = false;
    for (int entity : world.Filter<Ecs::Inc<Player, SceneView>>()) {
        if (const Engine::Transform* transform = world.Get<SceneView>(entity).Transform.Get()) {
            field.PlayerX = transform->GetPosition().x;
            havePlayer = true;
        }
    }
    if (!havePlayer) {
        Release(input);
        return;
    }
    // The policy knows ladders by their place in field.Ladders, so this maps entity ids to those
    // places. Ladders without an end transform are left out, hence the two orders can differ.
    std::map<int, int> ladderIndex;
    for (int entity : world.Filter<Ecs::Inc<Items::Ladder>>()) {
        const Engine::Transform* end = world.Get<Items::Ladder>(entity).End.Get();
        if (!end) continue;
        ladderIndex[entity] = static_cast<int>(field.Ladders.size());
        field.Ladders.push_back({end->GetPosition().x});
    }
    // Only barrels whose obstacle is still enabled are offered to the policy; TrackRound takes a
    // disabled one as the sign of a used barrel.
    for (int entity : world.Filter<Ecs::Inc<Items::Barrel, Items::ActiveItemTag, SceneView>>()) {
        const Items::Barrel& barrel = world.Get<Items::Barrel>(entity);
        const Engine::NavMeshObstacle* obstacle = barrel.Obstacle.Get();
        const Engine::Transform* transform = world.Get<SceneView>(entity).Transform.Get();
        if (!transform || !obstacle || !obstacle->enabled) continue; // rolling or gone
        field.Barrels.push_back({transform->GetPosition().x});
    }
    for (int entity : world.Filter<Ecs::Inc<Enemy::Enemy, SceneView>>()) {
        const Engine::Transform* transform = world.Get<SceneView>(entity).Transform.Get();
        if (!transform) continue;
        Autoplay::EnemySeen seen;
        const glm::vec3 position = transform->GetPosition();
        seen.X = position.x;
        seen.Z = position.z;
        seen.Y = position.y;
        seen.OnWall = world.Has<Enemy::OnWallTag>(entity);
        if (world.Has<Items::Climbing>(entity)) {
            const Items::Climbing& climb = world.Get<Items::Climbing>(entity);
            seen.Climbing = true;
            const glm::vec3 begin = climb.Begin(world);
            const glm::vec3 end = climb.End(world);
            const float height = end.y - begin.y;
            // Progress is the share of the ladder's height already climbed: from 0 to 4, an enemy
            // at height 3 gives 0.75. A ladder with almost no height gives 0 instead of a division
            // by nearly zero.
            seen.ClimbProgress = height > 1e-3f ? std::clamp((position.y - begin.y) / height, 0.0f, 1.0f) : 0.0f;
            int ladder = 0;
            // An enemy whose ladder is gone or was left out above still counts as climbing, but
            // keeps the default ladder index.
            if (climb.Ladder.Unpack(world, ladder)) {
                const auto found = ladderIndex.find(ladder);
                if (found != ladderIndex.end()) seen.Ladder = found->second;
            }
        }
        field.Enemies.push_back(seen);
    }

    const Autoplay::MoveDecision decision = Autoplay::ChooseMove(field, _settings.Policy);
    const float dx = decision.TargetX - field.PlayerX;
    if (std::abs(dx) < Arrived) {
        Release(input);
        return;
    }
    // Dragging the thumb to the right runs the archer towards world -x (the camera looks along +z
    // from behind the wall's outer side), so the drag is against the wanted direction.
    const float strength = std::clamp(std::abs(dx) / 1.5f, 0.35f, 1.0f);
    // The pull shortens near the target: 0.75 units away gives half strength and a 64 pixel drag,
    // 1.5 or more the full 128. The floor of 0.35 keeps at least 44.8 pixels, so the last stretch
    // is not a crawl.
    const float offset = -std::copysign(strength * JoystickRadius, dx);
    if (!_holding) {
        // The joystick takes its centre from where the pointer is in the frame of the press, so the
        // drag follows a frame later (as a thumb's would).
        input.Push(Engine::InputEvent::PointerDown(ThumbHome()));
        _holding = true;
        _heldOffset = 0.0f;
        return;
    }
    // At full strength the offset stays the same from frame to frame, and no further move events
    // are pushed until it changes.
    if (offset != _heldOffset) {
        input.Push(Engine::InputEvent::PointerMove(ThumbHome() + glm::vec2(offset, 0.0f)));
        _heldOffset = offset;
    }
}

// True when a tap may be made now, and saying so uses up the turn: the time is stamped whether or
// not the caller taps. A screen first seen at 10.0 is answered from about 10.7, then again from
// about 11.2. A change of screen restarts the wait and clears the purchase counters.
bool Bot::Due(const std::string& screen, double now) {
    if (_screen != screen) {
        _screen = screen;
        _screenSince = now;
        _lastTap = -1.0;
        _upgradeClicks = 0;
        _barrelTried = false;
    }
    if (now - _screenSince < AnswerDelay) return false;
    if (_lastTap >= 0.0 && now - _lastTap < RetryInterval) return false;
    _lastTap = now;
    return true;
}

// Returns true while a known screen is up, tapped or not. Each pass makes at most one successful
// tap, and the first match in this order wins.
bool Bot::HandleScreens(double now, Engine::Input&) {
    Engine::UiSystem& ui = _runtime.GetUi();
    if (IsScreenShown(_runtime, "BonusChoiceScreen")) {
        if (!Due("BonusChoiceScreen", now)) return true;
        // Filled in step, so the index chosen from the types also finds the button's name.
        std::vector<Modules::RP::Data::PlayerUpgradeType> offered;
        std::vector<std::string> names;
        for (auto* button :
             _runtime.GetScenes().FindObjectsOfType<Modules::RP::PlayerUpgrade::UI::BonusButtonUI>()) {
            if (!button->GetSceneObject().ActiveInHierarchy()) continue;
            offered.push_back(button->GetUpgradeType());
            names.push_back(button->GetSceneObject().GetName());
        }
        // ChooseBonus answers 0 for an empty list, which would index past the end of names; the
        // next turn looks again.
        if (offered.empty()) return true;
        const int choice = Autoplay::ChooseBonus(offered);
        if (ui.ClickByName(names[choice]) == Engine::ClickResult::Clicked) {
            ++_bonusesPicked;
            // A stamp in the future holds Due back: a pick at 20.0 allows no further tap before
            // 25.5, unless another screen comes up in between.
            _lastTap = now + 5.0; // the screen goes away by itself; no second pick
        }
        return true;
    }
    if (IsScreenShown(_runtime, "LevelCompletedScreen") || IsScreenShown(_runtime, "LevelFailedScreen")) {
        const bool won = IsScreenShown(_runtime, "LevelCompletedScreen");
        const std::string name = won ? "LevelCompletedScreen" : "LevelFailedScreen";
        if (_round.Ended && _round.ResultSeenAt < 0.0) _round.ResultSeenAt = now;
        if (!Due(name, now)) return true;
        // Comes before the tap so that the purse is read while the result screen is still up.
        // Repeated turns on the same screen add no second record, as the first one cleared the
        // round.
        FinishRecord();
        if (won) {
            // "Next level" goes by the start screen and its upgrade shop, "Next wave" straight on (and by
            // the barrel shop where one comes): the upgrade shop when an upgrade can be paid and no
            // barrel shop is due, so the coins of a world are spent as they come.
            const bool shopDue = BarrelShopBefore(_runtime, Modules::PlayerLevel::ProgressionInfo::CurrentLevel);
            // Judged by the prices remembered from the last start screen; before any have been
            // seen the list is empty and no upgrade is found.
            const bool canUpgrade = Autoplay::ChooseUpgrade(_upgradeOffers, Purse(), BarrelReserve).has_value();
            if (_settings.BuysUpgrades && canUpgrade && !shopDue &&
                ui.ClickByName("NextButton") == Engine::ClickResult::Clicked)
                return true;
            if (ui.ClickByName("NextWaveButton") != Engine::ClickResult::Clicked) ui.ClickByName("NextButton");
        } else {
            ui.ClickByName("RestartButton");
        }
        return true;
    }
    if (IsScreenShown(_runtime, "BarrelShopScreen")) {
        if (!Due("BarrelShopScreen", now)) return true;
        // One purchase is tried per visit, whatever the click returns; the next turn presses play.
        if (!_barrelTried && _settings.BuysUpgrades) {
            _barrelTried = true;
            ui.ClickByName("Buy1");
            return true;
        }
        ui.ClickByName("PlayButton");
        return true;
    }
    if (IsScreenShown(_runtime, "StartScreen")) {
        if (!Due("StartScreen", now)) return true;
        // At most six purchases are tried per visit, one per turn, with prices and purse read
        // afresh each time. With 150 coins and 100 in reserve, a cost of 50 is accepted and 51 is
        // not.
        if (_settings.BuysUpgrades && _upgradeClicks < 6) {
            std::vector<Autoplay::ShopOffer> offers;
            for (auto* offer :
                 _runtime.GetScenes().FindObjectsOfType<Modules::RP::PlayerUpgrade::UI::UpgradesButtonUI>()) {
                if (!offer->GetSceneObject().ActiveInHierarchy() ||
                    offer->_currentCost == Modules::RP::PlayerUpgrade::UI::UpgradesButtonUI::NoCost)
                    continue;
                offers.push_back({offer->GetSceneObject().GetName(), offer->_currentCost});
            }
            _upgradeOffers = offers;
            // Keep the price of a barrel in hand for the shop of the world's middle levels.
            if (const auto choice = Autoplay::ChooseUpgrade(offers, Purse(), BarrelReserve)) {
                ++_upgradeClicks;
                ui.ClickByName(*choice);
                return true;
            }
        }
        ui.ClickByName("StartScreen");
        return true;
    }
    // Forgetting the name makes the same screen count as new when it next shows, with its full
    // delay.
    _screen.clear();
    return false;
}

void Bot::TrackRound(double now) {
    Ecs::World* world = FindGameWorld(_runtime);
    if (!world) return;
    namespace Ev = Modules::EventGroup;
    const bool playing = Any<Ev::GamePlayState>(*world);
    // A round stays active until its record is filed, so leaving the play state and returning to
    // it midway does not start another.
    if (playing && !_round.Active) {
        _round = Round{};
        _round.Active = true;
        _round.StartTime = now;
        _round.StartPurse = Purse();
        _round.Record.Level = Modules::PlayerLevel::ProgressionInfo::CurrentLevel + 1;
        _bonusesPicked = 0;
    }
    if (!_round.Active || _round.Ended) return;

    for (int entity : world->Filter<Ecs::Inc<Player>>()) {
        const Player& player = world->Get<Player>(entity);
        _round.LastHP = player.CurrentHP;
        _round.SawPlayer = true;
        if (const Engine::Slider* bar = player.HPBar.Get()) _round.Record.MaxHP = bar->GetMaxValue();
    }
    // Once the archer is gone its health can no longer be read, so the last look decides: health an
    // enemy on the wall could strike away means a strike, more means a touch.
    if (world->Filter<Ecs::Inc<Player>>().Count() > 0) {
        // Worked out afresh while the archer exists and left alone afterwards, so it matches the
        // moment LastHP was read.
        _round.StrikeThreat = 0.0f;
        for (int entity : world->Filter<Ecs::Inc<Enemy::Enemy, Enemy::OnWallTag>>())
            if (const auto* config = world->Get<Enemy::Enemy>(entity).Config)
                _round.StrikeThreat = std::max(_round.StrikeThreat, config->Damage);
    }
    for (int entity : world->Filter<Ecs::Inc<Enemy::Enemy, Enemy::OnWallTag>>())
        _round.OnWall.insert(Key(world->PackEntity(entity)));
    // Ladders seen last time and now missing are counted as down: from {A, B} to {B, C} adds one
    // for A, and C is watched from here on.
    std::set<unsigned long long> ladders;
    for (int entity : world->Filter<Ecs::Inc<Items::Ladder>>()) ladders.insert(Key(world->PackEntity(entity)));
    for (unsigned long long ladder : _round.Ladders)
        if (!ladders.count(ladder)) ++_round.Record.LaddersDown;
    _round.Ladders = std::move(ladders);
    for (int entity : world->Filter<Ecs::Inc<Items::Barrel, Items::ActiveItemTag>>()) {
        const Engine::NavMeshObstacle* obstacle = world->Get<Items::Barrel>(entity).Obstacle.Get();
        if (obstacle && !obstacle->enabled) _round.UsedBarrels.insert(Key(world->PackEntity(entity)));
    }

    const bool won = Any<Ev::RoundCompletedState>(*world);
    const bool lost = Any<Ev::RoundFailedState>(*world);
    if (!won && !lost) return;
    // Freezes the observations; the record then waits for the result screen. Should both end
    // states be present, the round counts as won.
    _round.Ended = true;
    RoundRecord& record = _round.Record;
    record.Won = won;
    record.Seconds = now - _round.StartTime;
    record.HPLeft = won ? _round.LastHP : 0.0f;
    record.ReachedTop = static_cast<int>(_round.OnWall.size());
    record.BarrelsUsed = static_cast<int>(_round.UsedBarrels.size());
    record.BonusesPicked = _bonusesPicked;
}

void Bot::FinishRecord() {
    if (!_round.Active || !_round.Ended) return;
    _round.Record.CoinsEarned = Purse() - _round.StartPurse;
    // Last health 30 against a threat of 10 is a touch, 10 against 10 a strike; the small margin
    // absorbs float rounding.
    if (!_round.Record.Won)
        _round.Record.LostTo = _round.LastHP > _round.StrikeThreat + 1e-3f ? "touch" : "strike";
    _rounds.push_back(_round.Record);
    _round = Round{};
}

} // namespace App
