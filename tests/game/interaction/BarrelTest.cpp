// Barrels and the barrel shop: when the shop is offered, its buttons, purchases that place a barrel on
// the wall at once, owned barrels placed at level start, the roll of an activated barrel and its kill
// box.
#include <gtest/gtest.h>

#include <string>

#include "data/progress/PlayerDataSerializer.h"
#include "data/progress/ProgressionInfo.h"
#include "game/enemy/EnemyTestSupport.h"
#include "game/interaction/BarrelFallProcessing.h"
#include "game/interaction/BarrelShopUI.h"
#include "game/interaction/BuyBarrelButton.h"
#include "game/interaction/BuyBarrelProcessing.h"
#include "game/interaction/Components.h"
#include "game/interaction/KillEnemyOnTouch.h"
#include "game/interaction/ShowBarrelShopUISystem.h"
#include "game/level/BarrelTemplate.h"
#include "game/level/Level.h"
#include "game/level/Wall.h"
#include "game/level/WallAtLevelInit.h"
#include "platform/physics/BoxCollider.h"
#include "platform/store/GlobalStore.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/Components.h"
#include "view/EntityRef.h"

namespace {

using namespace EnemyTest;
using Modules::PlayerLevel::ProgressionInfo;
using Modules::RP::Data::PlayerDataSerializer;
using Modules::RP::InteractionObject::BarrelTemplate;
using Modules::RP::InteractionObject::KillEnemyOnTouch;
using Modules::RP::InteractionObject::Components::Barrel;
using Modules::RP::InteractionObject::Components::BarrelShopShowedSignal;
using Modules::RP::InteractionObject::Components::BarrelShopSpawnedTag;
using Modules::RP::InteractionObject::Components::BarrelShopUIView;
using Modules::RP::InteractionObject::Components::BuyBarrelSignal;
using Modules::RP::InteractionObject::Components::PlayerInteractedSignal;
using Modules::RP::InteractionObject::Components::ShowBarrelShopTag;
using Modules::RP::InteractionObject::UI::BarrelShopUI;
using Modules::RP::InteractionObject::UI::BuyBarrelButton;
using Modules::RP::Level::Wall;
namespace Systems = Modules::RP::InteractionObject::Systems;

// A barrel world: the store, a level entity whose walls have barrel places, and the shop.
struct BarrelWorld : EnemyWorld {
    // Points the global preferences at this world's memory store, so the barrels bought start at 0
    // in each test and nothing reaches real storage. Cost and times are round figures that the
    // tests calculate with.
    BarrelWorld() {
        Engine::SetPrefs(&store);
        ProgressionInfo::CurrentLevel = 0;
        config.BarrelCost = 100;
        config.ShowBarrelShopEachLevel = 3;
        config.BarrelInitRotateTime = 0.3f;
        config.BarrelFloatDownTime = 0.6f;
        config.BarrelOneStepMoveTime = 0.25f;
    }
    // The preferences pointer is global, so it is cleared here while the store still exists;
    // members are destroyed only after this body, and the pointer would otherwise dangle.
    ~BarrelWorld() {
        ProgressionInfo::CurrentLevel = 0;
        Engine::SetPrefs(nullptr);
    }
    // The serializer is given a change, not a total, so the difference is added. It may be
    // negative: going from 1 to 0 adds -1.
    void Owned(int barrels) {
        PlayerDataSerializer::AddBarrelsBought(barrels - PlayerDataSerializer::GetBarrelsBought());
    }
    void Coins(int amount) { wallets->Player().SetAmount(amount); }
    int Coins() { return wallets->Player().Amount(); }

    // A barrel place under `parent`: inactive, with a barrel template (a kill box, a fall point 4 down
    // and 3 out, a bar), or a bare object when `withTemplate` is false.
    Engine::SceneObject& Place(Engine::SceneObject& parent, float x, bool withTemplate = true) {
        Engine::SceneObject& place = manager.CreateObject("Place", &parent);
        place.GetTransform().SetLocalPosition({x, 4.0f, 0.5f});
        if (withTemplate) {
            auto& barrel = place.AddComponent<BarrelTemplate>();
            Engine::SceneObject& fall = manager.CreateObject("FallPoint", &place);
            // Relative to the place, which is at y = 4 and z = 0.5, so the fall point ends up at y
            // = 0.4 and z = -2.5.
            fall.GetTransform().SetLocalPosition({0.0f, -3.6f, -3.0f});
            Engine::SceneObject& box = manager.CreateObject("KillBox", &place);
            barrel._killBox = box.AddComponent<Engine::BoxCollider>();
            barrel._fallPoint = fall.GetTransform();
            barrel._progressBar = manager.CreateObject("Bar", &place);
            barrel._visual = manager.CreateObject("Visual", &place);
        }
        // Inactive means free: placing a barrel activates the object, and Placed() reads that
        // state back.
        place.SetActive(false);
        return place;
    }
    // A level with `walls` variants; each has places [bare, A, B, C] at x = -9, -3, 3, 9.
    int MakeLevel(int walls = 1) {
        const int entity = Bound("Level", glm::vec3(0.0f));
        auto& level = world.Add<Modules::RP::Level::Components::Level>(entity);
        for (int n = 0; n < walls; ++n) {
            Engine::SceneObject& object = manager.CreateObject("Wall");
            Engine::SceneObject& barrels = manager.CreateObject("Barrels", &object);
            auto& wall = object.AddComponent<Wall>();
            // The bare place comes first, so code that takes the first inactive place without
            // looking for a template is caught at once. It has to stay '0' in each expected
            // string.
            wall._barrels = {Place(barrels, -9.0f, false), Place(barrels, -3.0f), Place(barrels, 3.0f),
                             Place(barrels, 9.0f)};
            level.Walls.push_back(wall);
        }
        return entity;
    }
    // The index counts from 0 while WallLevel counts from 1, so wall level 2 is index 1.
    Wall& WallOf(int level, int index) {
        return *world.Get<Modules::RP::Level::Components::Level>(level)
                    .Walls[static_cast<std::size_t>(index)];
    }
    // Which places of a wall are active.
    std::string Placed(Wall& wall) {
        std::string placed;
        for (const auto& place : wall._barrels) placed += place->ActiveSelf() ? '1' : '0';
        return placed;
    }

    // The shop screen: a BarrelShopUI with three buttons, each with cost label and overlays.
    BarrelShopUI& MakeShop() {
        Engine::SceneObject& screen = manager.CreateObject("BarrelShopScreen");
        shop = &screen.AddComponent<BarrelShopUI>();
        shop->_config = std::make_shared<Modules::RP::Data::GameConfigAsset>();
        // The shop reads a config of its own, so the price is copied over when the shop is built.
        // A change to config.BarrelCost after this does not reach the labels.
        shop->_config->BarrelCost = config.BarrelCost;
        for (int i = 0; i < 3; ++i) {
            Engine::SceneObject& object = manager.CreateObject("Buy" + std::to_string(i), &screen);
            auto& button = object.AddComponent<BuyBarrelButton>();
            button._button = object.AddComponent<Engine::Button>();
            button._cost = manager.CreateObject("Cost", &object).AddComponent<Engine::Text>();
            button._fadeAvailability = manager.CreateObject("NoCoins", &object);
            button._fadeActivity = manager.CreateObject("Owned", &object);
            shop->_buttons.push_back(button);
        }
        screenEntity = world.NewEntity();
        // Comes after the buttons are wired, because Init already fills in their labels and states
        // from the current stock. Set the owned count before calling MakeShop, or refresh the shop
        // afterwards.
        shop->Init(world, screenEntity);
        return *shop;
    }
    BuyBarrelButton& Button(int i) { return *shop->_buttons[static_cast<std::size_t>(i)]; }
    // A tap on button i (ignored while it is not interactable, as on screen).
    void Press(int i) { Button(i)._button->OnPointerClick(Engine::PointerEventData{}); }
    // One digit per button, '1' while it can be pressed. It also checks that the overlay for a
    // sold button is shown exactly when the button is off, so the two cannot drift apart.
    std::string Offered() {
        std::string offered;
        for (int i = 0; i < 3; ++i) {
            const bool on = Button(i)._button->Interactable;
            EXPECT_EQ(Button(i)._fadeActivity->ActiveSelf(), !on) << "button " << i;
            offered += on ? '1' : '0';
        }
        return offered;
    }

    Engine::MemoryKeyValueStore store;
    // The component belongs to its scene object. It is null until MakeShop runs, and Button, Press
    // and Offered all need it.
    BarrelShopUI* shop = nullptr;
    int screenEntity = 0;
};

// ---- When the shop is offered ------------------------------------------------------------------

TEST(BarrelShopOffer, ShownOnItsWavesWhileAtMostOneBarrelIsOwned) {
    struct Case {
        int level; // 0-based; world 1 is levels 0-4, world 2 levels 5-14
        int each;
        int owned;
        int coins;
        bool shown;
        int coinsAfter;
    };
    // The wave is the place within the world, and the shop is due when it divides by `each`: level
    // 10 is 10 - 5 + 1 = 6, level 13 is 9. A gift needs both an empty stock and too few coins, and
    // it tops up to the price: 10 and 0 both become 100. An interval of 0 means never, so it must
    // not be used as a divisor.
    const Case cases[] = {
        {2, 3, 0, 10, true, 100},  // wave 3, nothing owned, too poor: given the price exactly
        {2, 3, 0, 250, true, 250}, // can pay already: nothing given
        {10, 3, 1, 10, true, 10},  // world 2 wave 6 with one barrel: no gift
        {13, 3, 0, 0, true, 100},  // wave 9
        {3, 3, 0, 10, false, 10},  // wave 4: straight into play
        {2, 3, 2, 10, false, 10},  // two barrels owned
        {2, 0, 0, 10, false, 10},  // 0 never offers the shop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", owned " + std::to_string(c.owned));
        BarrelWorld b;
        b.game.Add<Systems::ShowBarrelShopUISystem>();
        b.Init();
        b.MakeShop();
        // Set after b is constructed, since its constructor puts the level back to 0.
        ProgressionInfo::CurrentLevel = c.level;
        // Changed after Init, so the system has to read the interval when it handles the request,
        // not when it starts.
        b.config.ShowBarrelShopEachLevel = c.each;
        b.Owned(c.owned);
        b.Coins(c.coins);
        b.world.Add<ShowBarrelShopTag>(b.world.NewEntity());
        b.game.Run();
        EXPECT_EQ(b.Count<ShowBarrelShopTag>(), 0) << "the request is used up";
        EXPECT_EQ(b.Count<BarrelShopShowedSignal>(), c.shown ? 1 : 0);
        // The request ends in one of two ways, the shop or play. If neither followed, the level
        // would never start; if both did, play would go on behind the shop.
        EXPECT_EQ(b.Count<Modules::EventGroup::GamePlayState>(), c.shown ? 0 : 1);
        bool shopRequested = false;
        // Looks through all screen requests, because others may be made in the same run.
        for (int e : b.world.Filter<Ecs::Inc<UICoreECS::ShowScreenTag>>())
            shopRequested |= b.world.Get<UICoreECS::ShowScreenTag>(e).ID == 5;
        EXPECT_EQ(shopRequested, c.shown);
        EXPECT_EQ(b.Coins(), c.coinsAfter);
    }
}

// ---- The shop's buttons and purchases ----------------------------------------------------------

struct Shop : ::testing::Test, BarrelWorld {
    Shop() {
        // The first wall variant is the one in use, which matches the single wall that MakeLevel()
        // builds by default.
        upgrades->WallLevel = 1;
        game.Add<Systems::BuyBarrelProcessing>();
        Init();
    }
};

TEST_F(Shop, ButtonsShowTheCostAndTheBarrelsStillOnOffer) {
    // Has to come before MakeShop, which reads the stock as it builds the buttons. With one of
    // three barrels owned, two buttons stay on, counted from the left.
    Owned(1);
    MakeShop();
    EXPECT_EQ(Count<BarrelShopUIView>(), 1);
    EXPECT_TRUE(world.Has<BarrelShopSpawnedTag>(screenEntity));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Button(i)._cost->Content, "100");
    EXPECT_EQ(Offered(), "110");
    Owned(0);
    // OnShow and the ShowButtons call below both read the stock again, so a change made while the
    // shop was hidden is picked up, in either direction.
    shop->OnShow();
    EXPECT_EQ(Offered(), "111");
    Owned(3);
    shop->ShowButtons();
    EXPECT_EQ(Offered(), "000");

    // The overlay for missing coins is switched for all buttons together and does not depend on
    // the stock: here three barrels are owned and it still follows the flag.
    shop->SetAvailable(false);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Button(i)._fadeAvailability->ActiveSelf());
    shop->SetAvailable(true);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Button(i)._fadeAvailability->ActiveSelf());
}

TEST_F(Shop, ABuyPlacesABarrelAtOnceTakesThePriceAndShrinksTheButton) {
    const int level = MakeLevel();
    MakeShop();
    Coins(250);
    Press(0);
    // A press only raises a signal; the barrel, the coins and the stock change when the system
    // runs in the next frame.
    ASSERT_EQ(Count<BuyBarrelSignal>(), 1);
    Frame();
    EXPECT_EQ(Placed(WallOf(level, 0)), "0100") << "the first free place with a barrel template";
    EXPECT_EQ(Count<Barrel>(), 1);
    EXPECT_EQ(Coins(), 150);
    EXPECT_EQ(PlayerDataSerializer::GetBarrelsBought(), 1);
    // Read by key from the store, past the serializer, so the test also fixes the key itself:
    // renaming it would leave saved stocks unread.
    EXPECT_EQ(store.GetInt("rak_wall_player_bought_barrel"), 1) << "stored at once";
    EXPECT_FALSE(Button(0)._button->Interactable);
    tweens.Update(0.2f - 1.0f / 60.0f); // the frame of the buy already moved it one step
    EXPECT_NEAR(Button(0).GetTransform().GetLocalScale().x, 0.1f, 1e-4f);
    // The button is at a tenth of its size after 0.2 s and at 0 no later than 0.6 s. It was
    // already off in the frame of the buy, so a press during the shrink does nothing.
    tweens.Update(0.4f);
    EXPECT_NEAR(Button(0).GetTransform().GetLocalScale().x, 0.0f, 1e-4f);

    // Two presses in one frame buy one barrel.
    Press(1);
    Press(2);
    Frame();
    EXPECT_EQ(Placed(WallOf(level, 0)), "0110");
    // A single price of 100 is taken from 150 for the two presses, in step with the single new
    // barrel.
    EXPECT_EQ(Coins(), 50);

    // Too poor: nothing; every place taken: nothing, and no coins taken.
    Press(2);
    Frame();
    EXPECT_EQ(Placed(WallOf(level, 0)), "0110");
    Coins(1000);
    // With enough coins the last free place is filled and 1000 - 100 = 900 remain. The press after
    // it must change nothing, so 900 is still there at the end.
    Press(2);
    Frame();
    Press(2);
    Frame();
    EXPECT_EQ(Placed(WallOf(level, 0)), "0111");
    EXPECT_EQ(Coins(), 900);
    EXPECT_EQ(PlayerDataSerializer::GetBarrelsBought(), 3);
}

// ---- Owned barrels at level start --------------------------------------------------------------

TEST(WallAtLevelInitBarrels, OwnedBarrelsStandOnTheShownVariantOnly) {
    struct Case {
        int owned;
        int wallLevel;
        std::string wall1, wall2, wall3;
    };
    // Owned barrels go to the wall at index wallLevel - 1 and leave the other variants empty. Five
    // owned barrels still give "0111", because only three places have a template; the surplus is
    // kept in the stock.
    for (const Case& c : {Case{2, 1, "0110", "0000", "0000"}, Case{2, 2, "0000", "0110", "0000"},
                          Case{0, 1, "0000", "0000", "0000"}, Case{5, 3, "0000", "0000", "0111"}}) {
        SCOPED_TRACE(std::to_string(c.owned) + " owned, wall level " + std::to_string(c.wallLevel));
        BarrelWorld b;
        b.game.Add<Modules::RP::WallAtLevelInit>();
        b.Init();
        b.upgrades->WallLevel = c.wallLevel;
        b.Owned(c.owned);
        // The level with its walls has to exist before the spawn signal is handled, as that is
        // when barrels are placed and the variant is shown.
        const int level = b.MakeLevel(3);
        b.world.Add<Modules::LevelSpawner::LevelSpawnedSignal>(b.world.NewEntity());
        b.Frame();
        EXPECT_EQ(b.Placed(b.WallOf(level, 0)), c.wall1);
        EXPECT_EQ(b.Placed(b.WallOf(level, 1)), c.wall2);
        EXPECT_EQ(b.Placed(b.WallOf(level, 2)), c.wall3);
        EXPECT_EQ(b.WallOf(level, c.wallLevel - 1).GetSceneObject().ActiveSelf(), true);
        // Hidden variants must not create Barrel entities either, so the count is that of the
        // shown wall, at most 3.
        EXPECT_EQ(b.Count<Barrel>(), std::min(c.owned, 3));
        EXPECT_EQ(PlayerDataSerializer::GetBarrelsBought(), c.owned) << "placing keeps the stock";
    }
}

// ---- The roll ----------------------------------------------------------------------------------

struct Roll : ::testing::Test, BarrelWorld {
    Roll() {
        game.Add<Systems::BarrelFallProcessing>();
        Init();
        // Two, so that using one leaves 1: a stock set to 0 by mistake would not pass for a
        // correct decrease.
        Owned(2);
        const int level = MakeLevel();
        // Index 1 is place A, the first with a template and so the one PlaceBarrel fills. The
        // barrel entity and this transform therefore belong together.
        Engine::SceneObject& place = *WallOf(level, 0)._barrels[1];
        Modules::RP::InteractionObject::PlaceBarrel(WallOf(level, 0)._barrels, world);
        barrel = *world.Filter<Ecs::Inc<Barrel>>().begin();
        transform = &place.GetTransform();
        killBox = place.GetComponentInChildren<Engine::BoxCollider>(true);
    }
    int barrel = 0;
    Engine::Transform* transform = nullptr;
    Engine::BoxCollider* killBox = nullptr;
};

TEST_F(Roll, AnActivatedBarrelTipsDropsAndRollsAwayFromTheWallInAnyState) {
    EXPECT_FALSE(killBox->IsEnabled()) << "off while it stands";
    // Copied before the roll starts. The FallPoint object is a child of the place and travels with
    // it, so its transform could not serve as a fixed reference later.
    const glm::vec3 fallPoint = world.Get<Barrel>(barrel).FallPoint;
    EXPECT_NEAR(fallPoint.y, 0.4f, 1e-4f);
    world.Add<PlayerInteractedSignal>(barrel); // no game state at all
    Frame();
    // Nothing in this test clears the signal, and one that stayed would activate the barrel again
    // in the next frame.
    world.Del<PlayerInteractedSignal>(barrel); // the end of the frame
    EXPECT_EQ(PlayerDataSerializer::GetBarrelsBought(), 1) << "used up at once, whatever happens next";
    EXPECT_TRUE(killBox->IsEnabled());
    EXPECT_FALSE(world.Get<Barrel>(barrel).ProgressBar->ActiveSelf());

    // 0.45 s for tipping and sliding out, 0.6 s for the drop (BarrelFloatDownTime) and 0.05 s to
    // spare. z is not checked yet, since the roll may have begun in the spare time.
    RunFor(0.45f + 0.6f + 0.05f); // tipped, slid out over the edge, dropped
    EXPECT_NEAR(transform->GetPosition().y, fallPoint.y, 1e-3f);
    EXPECT_NEAR(transform->GetPosition().x, fallPoint.x, 1e-3f);
    RunFor(10.0f); // rolling: one unit every 0.25 s along the parent's -z
    // 10 s at 0.25 s per unit is 40 units. The tolerance of 0.5 covers the spare 0.05 s, worth 0.2
    // units, and the frame steps.
    EXPECT_NEAR(transform->GetPosition().z, fallPoint.z - 40.0f, 0.5f);
    EXPECT_TRUE(killBox->IsEnabled());
    // Brings the roll to 20.5 s while 80 units take 20 s, so the barrel has stopped and its
    // position can be checked closely. The kill box must be on for the whole roll and off only
    // now.
    RunFor(10.5f);
    EXPECT_NEAR(transform->GetPosition().z, fallPoint.z - 80.0f, 1e-2f);
    EXPECT_FALSE(killBox->IsEnabled()) << "at rest it kills no more";
    EXPECT_TRUE(world.IsAlive(barrel)) << "it stays with the level";
}

TEST(KillBox, KillsEveryEnemyItTouchesWithTheUsualHit) {
    EnemyWorld w;
    Engine::SceneObject& box = w.manager.CreateObject("KillBox");
    auto& kill = box.AddComponent<KillEnemyOnTouch>();
    kill.EntityInit(w.world.NewEntity(), w.world, true);
    // The entity link is on the body, while the tag and collider are on a child, as in a ragdoll:
    // the kill box has to check the tag of the part touched and then look up the hierarchy for the
    // entity.
    const auto touch = [&](int entity, const char* tag) {
        Engine::SceneObject& body = *w.world.Get<Modules::ViewHub::SceneView>(entity).SceneObject;
        body.AddComponent<Modules::ViewHub::EntityRef>().Entity = w.world.PackEntity(entity);
        Engine::SceneObject& part = w.manager.CreateObject("Body", &body);
        part.SetTag(tag);
        // Called directly through the base class, so no physics world is needed to produce the
        // contact.
        static_cast<Engine::Component&>(kill).OnTriggerEnter(part.AddComponent<Engine::BoxCollider>());
    };
    const int enemy = w.MakeEnemy({0, 0, 0});
    touch(enemy, "Enemy");
    // The touch leaves a hit with its own damage on the enemy and does not remove it; death is
    // left to the systems that handle hits.
    ASSERT_TRUE(w.world.Has<Modules::RP::Shooting::Components::HittedSignal>(enemy));
    EXPECT_FLOAT_EQ(w.world.Get<Modules::RP::Shooting::Components::HittedSignal>(enemy).CustomDamage, 999.0f);
    const int untagged = w.MakeEnemy({1, 0, 0});
    // Built exactly like the first enemy except for the tag, so the missing hit can only come from
    // the tag check.
    touch(untagged, "Untagged");
    EXPECT_FALSE(w.world.Has<Modules::RP::Shooting::Components::HittedSignal>(untagged));
}

} // namespace
