// The bonus screen: which three bonuses it offers (a world's fixed offers, the random lists chosen by
// the level's place in its world, the fallback over every type), what each button shows, a fresh
// offer at every showing, and the click's hand-over 0.75 s later whatever the time scale.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/config/GameConfigAsset.h"
#include "data/progress/PlayerDataSerializer.h"
#include "data/progress/ProgressionInfo.h"
#include "game/bonuses/BonusButtonUI.h"
#include "game/bonuses/BonusOffers.h"
#include "game/bonuses/ChooseBonusUI.h"
#include "game/upgrades/Components.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/GlobalStore.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "states/Components.h"
#include "ui/ECSUIScreen.h"

namespace {

using Modules::RP::Data::PlayerDataSerializer;
using Modules::RP::Data::PlayerUpgradeType;
using Modules::RP::PlayerUpgrade::UI::BonusButtonUI;
using Modules::RP::PlayerUpgrade::UI::ChooseBonusUI;
using T = PlayerUpgradeType;
using Offer = std::vector<PlayerUpgradeType>;

// A bonus screen built in code: three buttons with a picture for every type, the two offer assets
// and the game configuration (world 1 has 5 levels, later worlds 10).
struct Screen {
    // The global store is set before the screen is built, and the scene exists before objects are
    // created in it. Tests may still change the offers, the lists or the random seed afterwards,
    // as long as they do so before ShowAt.
    Screen() {
        Engine::SetPrefs(&store);
        manager.CreateScene("Main", 1);
        config = std::make_shared<Modules::RP::Data::GameConfigAsset>();
        config->FirstWorldLevels = 5;
        config->NextWorldEachLevel = 10;
        offers = std::make_shared<Modules::RP::Data::PlayerBonusesAtLevelConfig>();
        random = std::make_shared<Modules::RP::Data::BonusesRandomConfig>();
        // No list holds a duplicate, Money or Heal. Weak and Normal have exactly three entries, so
        // with all levels at zero they are offered whole, while one of the four in Strong is left
        // out.
        random->Weak = {T::IncreaseSpeed, T::DecreaseReload, T::StrongWall};
        random->Strong = {T::TripleShoot, T::Ricochet, T::ExplosionShoot, T::Frost};
        random->Normal = {T::CritShoot, T::Headshot, T::LifeDrain};

        Engine::SceneObject& root = manager.CreateObject("BonusChoiceScreen");
        screen = &root.AddComponent<UICoreECS::ECSUIScreen>();
        choose = &root.AddComponent<ChooseBonusUI>();
        // The pointers are shared with the test, so a later change to offers->Config reaches the
        // screen.
        choose->_bonusesAtLevel = offers;
        choose->_bonusesRandom = random;
        choose->_config = config;
        for (int i = 0; i < 3; ++i) {
            Engine::SceneObject& object = manager.CreateObject("BonusButton" + std::to_string(i), &root);
            auto& button = object.AddComponent<Engine::Button>();
            Engine::SceneObject& label = manager.CreateObject("Level", &object);
            Engine::SceneObject& border = manager.CreateObject("ChosenBorder", &object);
            auto& ui = object.AddComponent<BonusButtonUI>();
            ui._button = button;
            ui._level = label.AddComponent<Engine::Text>();
            ui._chosenBorder = border;
            // Every type gets a picture, so a button can show whatever the offer holds, including
            // types that only the fallback can bring.
            for (int t = 0; t < Modules::RP::Data::PlayerUpgradeTypeCount; ++t)
                ui._typeToSceneObject.push_back(
                    {static_cast<T>(t), manager.CreateObject("Pic" + std::to_string(t), &object)});
            // These are plain pointers to components that belong to the scene objects, and they
            // are valid only while the manager lives.
            buttons.push_back(&ui);
            choose->_buttons.push_back(ui);
        }
        // Being listed as an extension ties the choice to the screen, so that screen->Show() leads
        // to a new offer.
        screen->_extensions = {*choose};
    }
    ~Screen() {
        world.Destroy();
        Engine::SetPrefs(nullptr);
        // CurrentLevel is static and would otherwise carry this test's level into the next one.
        Modules::PlayerLevel::ProgressionInfo::CurrentLevel = 0;
    }
    // Shows the screen at the 0-based game level `level` with the stored bonus levels `stored`; the
    // first showing creates it as the screen system does.
    Offer ShowAt(int level, std::vector<int32_t> stored = std::vector<int32_t>(15, 0)) {
        Modules::PlayerLevel::ProgressionInfo::CurrentLevel = level;
        // The levels must be stored before Show, because the offer and the labels are worked out
        // from them at that moment.
        PlayerDataSerializer::SaveBonuses(stored);
        // Init runs only for the first call. Later calls just show the screen again, which is how
        // a repeated showing is tested.
        if (!initialised) {
            screen->Init(world, world.NewEntity(), 4, 0);
            initialised = true;
        }
        screen->Show();
        return Shown();
    }
    Offer Shown() const {
        Offer offer;
        // The offer is read in button order and may hold a type twice, as in Heal, Money, Heal.
        for (const BonusButtonUI* b : buttons) offer.push_back(b->GetUpgradeType());
        return offer;
    }
    std::string Label(int i) const { return buttons[i]->_level->Content; }

    Engine::MemoryKeyValueStore store;
    Engine::SceneManager manager;
    Engine::TweenManager tweens;
    Ecs::World world;
    std::shared_ptr<Modules::RP::Data::GameConfigAsset> config;
    std::shared_ptr<Modules::RP::Data::PlayerBonusesAtLevelConfig> offers;
    std::shared_ptr<Modules::RP::Data::BonusesRandomConfig> random;
    UICoreECS::ECSUIScreen* screen = nullptr;
    ChooseBonusUI* choose = nullptr;
    std::vector<BonusButtonUI*> buttons;
    bool initialised = false;
};

// Builds a full stored array: every slot starts at others and the listed types are then
// overwritten. For example, {Heal, 0} with others = 3 gives 0 for Heal and 3 everywhere else.
std::vector<int32_t> Levels(std::initializer_list<std::pair<T, int32_t>> set, int32_t others = 0) {
    std::vector<int32_t> levels(15, others);
    for (auto [type, level] : set) levels[static_cast<int>(type)] = level;
    return levels;
}

TEST(BonusOffers, FixedOffersAreFoundInEveryEntryOfTheWorld) {
    Modules::RP::Data::PlayerBonusesAtLevelConfig config;
    // Each entry pairs a world number with its waves, both counted from 1. World 1 is listed
    // twice, with world 2 between the two entries, so a search that stops at the first entry of
    // the world would miss wave 3.
    config.Config = {{1, {{1, T::Heal, T::Money, T::Frost}}},
                     {2, {{2, T::Ricochet, T::Heal, T::Heal}}},
                     {1, {{1, T::TripleShoot, T::Heal, T::Heal}, {3, T::CritShoot, T::Headshot, T::Money}}}};
    // Wave 1 of world 1 exists in both entries, with Heal first in one and TripleShoot first in
    // the other.
    EXPECT_EQ(config.GetConfig(1, 1)->First, T::Heal) << "the first match wins";
    ASSERT_NE(config.GetConfig(1, 3), nullptr) << "a later entry of the same world is searched too";
    EXPECT_EQ(config.GetConfig(1, 3)->Second, T::Headshot);
    EXPECT_EQ(config.GetConfig(2, 2)->First, T::Ricochet);
    // A known world without the wave and an unknown world both give a null pointer, so callers
    // have to test the result.
    EXPECT_EQ(config.GetConfig(2, 1), nullptr);
    EXPECT_EQ(config.GetConfig(3, 1), nullptr);
}

TEST(BonusOffers, RandomCandidatesKeepOrderAndDuplicatesAndNeverDropMoneyOrHeal) {
    const std::vector<T> list = {T::Money, T::TripleShoot, T::Heal, T::Frost, T::TripleShoot, T::Money};
    // The maximum is 3. TripleShoot at 2 stays and Frost at 3 drops out, while Money at 5 and Heal
    // at 3 stay because these two are exempt. Five of the six list entries remain.
    const auto levels = Levels({{T::TripleShoot, 2}, {T::Frost, 3}, {T::Money, 5}, {T::Heal, 3}});
    EXPECT_EQ(Modules::RP::Data::BonusesRandomConfig::GetThreeBonusesHelper(levels, list),
              (Offer{T::Money, T::TripleShoot, T::Heal, T::TripleShoot, T::Money}));
    EXPECT_EQ(Modules::RP::Data::BonusesRandomConfig::GetThreeBonusesHelper(std::vector<int32_t>{}, list),
              list)
        << "a short stored array reads as zeros";
}

TEST(BonusChoice, TheLevelsPlaceInItsWorldPicksTheRandomList) {
    // Level index → wave: world 1 is levels 0-4 (waves 1-5), world 2 levels 5-14 (waves 1-10).
    const struct {
        // The expected lists repeat every three waves: Strong, Normal, Weak. Level 10 is wave 10 -
        // 5 + 1 = 6 of world 2, the end of such a group, hence Weak. Level 5 is wave 1 again, so
        // the count restarts with the world.
        int Level;
        const char* List;
    } cases[] = {{0, "Strong"}, {1, "Normal"}, {2, "Weak"},    {3, "Strong"},  {4, "Normal"},
                 {5, "Strong"}, {10, "Weak"},  {11, "Strong"}, {12, "Normal"}, {13, "Weak"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Level);
        Screen s;
        // A fixed seed per case makes a failing draw repeatable.
        Engine::Random::InitState(static_cast<uint64_t>(c.Level) + 7);
        const Offer offer = s.ShowAt(c.Level);
        const std::vector<T>& list = std::string(c.List) == "Weak"     ? s.random->Weak
                                     : std::string(c.List) == "Strong" ? s.random->Strong
                                                                       : s.random->Normal;
        const std::set<T> offered(offer.begin(), offer.end());
        // A set drops repeats, so a size of three proves that no entry was drawn twice.
        EXPECT_EQ(offered.size(), 3u) << "three different entries of a list without duplicates";
        for (T t : offer)
            EXPECT_NE(std::find(list.begin(), list.end(), t), list.end()) << static_cast<int>(t);
    }
}

TEST(BonusChoice, AFixedOfferIsUsedAsAuthoredEvenAtTheMaximumLevel) {
    Screen s;
    // Level 7 is wave 7 - 5 + 1 = 3 of world 2, which is the wave authored here.
    s.offers->Config = {{2, {{3, T::TripleShoot, T::Heal, T::Frost}}}};
    // TripleShoot at 3 would be filtered out of a random list, but an authored offer is not
    // filtered.
    EXPECT_EQ(s.ShowAt(7, Levels({{T::TripleShoot, 3}})), (Offer{T::TripleShoot, T::Heal, T::Frost}));
    // A label shows the level the bonus would reach, the stored level plus one: 3 gives LVL 4 and
    // 0 gives LVL 1.
    EXPECT_EQ(s.Label(0), "LVL 4");
    EXPECT_EQ(s.Label(1), "LVL 1");
}

TEST(BonusChoice, TooFewCandidatesFallBackToEveryTypeBelowTheMaximum) {
    // Level 0 draws from Strong. In the first case only ExplosionShoot and Frost are left of it.
    // In the second case only Ricochet at 0 and Frost at 2 are left, and the fallback then has
    // Heal, Money, Frost and Ricochet to draw from. Two candidates cannot fill three buttons, so
    // both cases reach the fallback.
    const struct {
        const char* Name;
        std::vector<int32_t> Levels;
    } cases[] = {
        {"two eligible in the list", Levels({{T::TripleShoot, 3}, {T::Ricochet, 3}})},
        {"all but four types at the maximum",
         Levels({{T::Heal, 0}, {T::Money, 1}, {T::Frost, 2}, {T::Ricochet, 0}}, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // One draw could satisfy the checks by luck, so many seeds are tried.
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            Screen s;
            Engine::Random::InitState(seed);
            const Offer offer = s.ShowAt(0, c.Levels);
            EXPECT_EQ(std::set<T>(offer.begin(), offer.end()).size(), 3u) << "seed " << seed;
            // The fallback must respect the maximum as well, so none of the offered types may
            // stand at 3.
            for (T t : offer) EXPECT_LT(c.Levels[static_cast<int>(t)], 3) << "seed " << seed;
        }
    }
}

TEST(BonusChoice, EveryTypeAtTheMaximumOffersHealMoneyHeal) {
    Screen s;
    // Only Money remains a candidate, because TripleShoot is at 3. The fallback then finds no type
    // below the maximum, and the fixed trio is what is left.
    s.random->Strong = {T::TripleShoot, T::Money}; // too few even with Money always a candidate
    EXPECT_EQ(s.ShowAt(0, std::vector<int32_t>(15, 3)), (Offer{T::Heal, T::Money, T::Heal}));
    EXPECT_EQ(s.Label(1), "LVL 4");
}

TEST(BonusChoice, EveryShowingMakesAFreshOfferFromTheStoredLevels) {
    Screen s;
    s.offers->Config = {{1, {{1, T::TripleShoot, T::Ricochet, T::Frost}}}};
    s.ShowAt(0);
    EXPECT_EQ(s.Label(0), "LVL 1");
    for (BonusButtonUI* b : s.buttons) {
        EXPECT_TRUE(b->_button->IsEnabled());
        // Exactly the picture of the offered type is active, so a picture from an earlier showing
        // must be switched off.
        for (const auto& picture : b->_typeToSceneObject)
            EXPECT_EQ(picture.SceneObject->ActiveSelf(), picture.Type == b->GetUpgradeType());
    }
    // The choice is reported to the screen directly, without a button, and still has to lock all
    // three buttons.
    s.choose->Clicked(T::TripleShoot);
    for (BonusButtonUI* b : s.buttons) EXPECT_FALSE(b->_button->IsEnabled()) << "no second choice";
    s.screen->Hide();
    // Taken twice since: the next showing reads the new level and enables the buttons again.
    EXPECT_EQ(s.ShowAt(0, Levels({{T::TripleShoot, 2}})), (Offer{T::TripleShoot, T::Ricochet, T::Frost}));
    // The stored level is now 2, so the label reads 2 + 1 = 3. A label kept from the first showing
    // would still read LVL 1.
    EXPECT_EQ(s.Label(0), "LVL 3");
    for (BonusButtonUI* b : s.buttons) EXPECT_TRUE(b->_button->IsEnabled());
}

TEST(BonusChoice, TheChoiceIsHandedOverTogetherThreeQuartersOfASecondLaterInRealTime) {
    // A scale of 0 stands for stopped game time. The hand-over has to arrive all the same, so its
    // delay cannot depend on scaled time.
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        Screen s;
        s.tweens.SetTimeScale(timeScale);
        s.offers->Config = {{1, {{1, T::TripleShoot, T::Ricochet, T::Frost}}}};
        s.ShowAt(0);
        // Half a second passes before the click and must not count towards the delay: 0.5 + 0.7 is
        // already more than 0.75, yet nothing may have happened by then.
        s.tweens.Update(0.5f);
        s.buttons[1]->OnClicked();
        EXPECT_TRUE(s.buttons[1]->_chosenBorder->ActiveSelf());
        EXPECT_FALSE(s.buttons[0]->_chosenBorder->ActiveSelf());
        // Counts entities that carry both components, so a state without its entry mark does not
        // count. The filter is run anew at each call.
        const auto states = [&] {
            return s.world
                .Filter<Ecs::Inc<Modules::EventGroup::RoundCompletedState, Modules::EventGroup::StateEnter>>()
                .Count();
        };
        auto& signals = s.world.GetPool<Modules::RP::PlayerUpgrade::Components::NewUpgradeSignal>();
        EXPECT_EQ(states(), 0) << "nothing in the click's frame";
        s.tweens.Update(0.7f);
        EXPECT_EQ(states(), 0);
        EXPECT_EQ(signals.Count(), 0);
        // Since the click 0.7 + 0.1 = 0.8 s have passed, more than 0.75. The state and the signal
        // must both be there after this one update.
        s.tweens.Update(0.1f);
        EXPECT_EQ(states(), 1);
        ASSERT_EQ(signals.Count(), 1);
        const auto& signal = signals.Get(signals.Entities()[0]);
        // The second button was clicked, so the second type of the authored offer is handed over.
        EXPECT_EQ(signal.Upgrade, T::Ricochet);
        // False marks a real choice, which raises the level, as opposed to restoring a stored one.
        EXPECT_FALSE(signal.LoadBonuses);
        s.tweens.Update(1.0f);
        EXPECT_EQ(signals.Count(), 1) << "one hand-over per click";
        // The shrinking is checked only while scaled time runs. For a scale of 0 the test requires
        // nothing of the buttons' size.
        if (timeScale > 0.0f) {
            for (BonusButtonUI* b : s.buttons)
                EXPECT_EQ(b->GetSceneObject().GetTransform().GetLocalScale(), glm::vec3(0.0f))
                    << "shrunk away";
        }
    }
}

} // namespace
