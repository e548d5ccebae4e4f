// ScreenSwitchSystem in the "UICore" group: creating screens once, one visible screen per layer, the
// hide-only id, requests in one frame, the switcher chains and the lock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/content/Instantiate.h"
#include "platform/services/Log.h"
#include "ui/ScreenTestSupport.h"

namespace {

using namespace ScreenTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Strings = std::vector<std::string>;

TEST_F(ScreenFixture, ProviderBuildsUICoreWithTheTagRemovalFirstAndRemovesUIUpdateAtTheEndOfTheFrame) {
    // The provider's group has to come first in the main systems; the two checks after it fix the
    // order inside that group.
    EXPECT_EQ(Main.Describe()[0], "group UICore");
    const Strings described = UICore->Describe();
    ASSERT_EQ(described.size(), 2u);
    EXPECT_THAT(described[0], HasSubstr("ScreenUpdateTag"));
    EXPECT_THAT(described[1], HasSubstr("ScreenSwitchSystem"));
    ASSERT_EQ(EndFrameGroup->Describe().size(), 1u);
    EXPECT_THAT(EndFrameGroup->Describe()[0], HasSubstr("UIUpdate"));

    Request(GamePlay);
    Frame();
    // After "UICore" the probe sees the tag and the signal; the signal is gone after the frame, the tag
    // only when "UICore" runs again.
    EXPECT_THAT(ProbeSystem->Updates, ElementsAre(1));
    EXPECT_THAT(ProbeSystem->Shown, ElementsAre(1));
    EXPECT_EQ(CountOf<UICoreECS::UIUpdate>(), 0);
    EXPECT_EQ(CountOf<UICoreECS::ScreenUpdateTag>(), 1);
    Frame();
    // No request was made for this frame, so the removal at the head of "UICore" takes the tag
    // away and nothing adds it again.
    EXPECT_EQ(CountOf<UICoreECS::ScreenUpdateTag>(), 0);
}

TEST_F(ScreenFixture, FirstRequestCreatesTheScreenUnderTheRootOnceAndLaterOnesOnlyShowIt) {
    Request(GamePlay);
    Frame();
    UICoreECS::UIScreen* record = Find(GamePlay);
    ASSERT_NE(record, nullptr);
    UICoreECS::ECSUIScreen* screen = record->Screen.Get();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(record->Active);
    EXPECT_EQ(screen->GetSceneObject().GetParent(), UiRoot);
    EXPECT_EQ(screen->ID, GamePlay);
    EXPECT_EQ(screen->Layer, 0);
    EXPECT_EQ(screen->GetWorld(), &World);
    auto* rect = screen->GetComponent<Engine::RectTransform>();
    // Anchors from (0, 0) to (1, 1) stretch the screen over its whole parent, whatever the
    // parent's size.
    EXPECT_EQ(rect->AnchorMin, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(rect->AnchorMax, glm::vec2(1.0f, 1.0f));
    EXPECT_EQ(rect->Pivot, glm::vec2(0.5f, 0.5f));
    auto* extension = screen->GetComponent<RecordingExtension>();
    ASSERT_NE(extension, nullptr);
    EXPECT_TRUE(World.Has<UICoreECS::UIScreen>(extension->ScreenEntity))
        << "extensions get the screen's entity";
    EXPECT_EQ(RequestCount(), 0) << "a handled request's entity is destroyed";

    // Only the first of these four requests meets a screen that does not exist yet, so five
    // requests in total leave two screens.
    for (int id : {RoundCompleted, GamePlay, RoundCompleted, GamePlay}) {
        Request(id);
        Frame();
    }
    EXPECT_EQ(ScreenCount(), 2);
    EXPECT_EQ(Find(GamePlay)->Screen.Get(), screen) << "the screen object is kept, not rebuilt";
    // GamePlay has no switchers, so showing it adds no line; its later requests are visible only
    // as "stop S1" and "hide H1 0" from the screen it replaces.
    EXPECT_THAT(Journal(),
                ElementsAre("init GamePlay", "init RoundCompleted", "show S1 0", "show S2 1", "stop S1",
                            "hide H1 0", "show S1 0", "show S2 1", "stop S1", "hide H1 0"))
        << "extensions are initialised once, before the first show";
}

TEST_F(ScreenFixture, HidingUsesTheHideChainElseTheFirstShowSwitcherElseDeactivates) {
    struct Case {
        const char* Name;
        int From;
        Strings HideSteps; // what hiding `From` records
    };
    const std::vector<Case> cases = {
        {"no switchers: the object is deactivated", GamePlay, {}},
        {"hide chain: its switchers, after stopping the lock holder",
         RoundCompleted,
         {"stop S1", "hide H1 0"}},
        {"no hide chain: only the first show switcher hides", RoundFailed, {"hide F1 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Request(c.From);
        Frame();
        ASSERT_NE(Find(c.From), nullptr);
        // Clearing after the first show leaves only what the switch to TTS records. TTS itself
        // adds no line, so the journal can be compared with the hide steps alone.
        Journal().clear();
        Request(TTS);
        Frame();
        UICoreECS::UIScreen* from = Find(c.From);
        EXPECT_FALSE(from->Active);
        EXPECT_EQ(Journal(), c.HideSteps);
        // The object ends up inactive in all three cases, also where a switcher did the hiding.
        EXPECT_FALSE(from->Screen->GetSceneObject().ActiveSelf());
        EXPECT_TRUE(Find(TTS)->Active);
        EXPECT_EQ(ActiveOn(0), 1);
    }
}

TEST_F(ScreenFixture, RequestingTheVisibleScreenRunsItsShowChainAndEventAgain) {
    Request(RoundCompleted);
    Frame();
    int shown = 0;
    int hidden = 0;
    auto* screen = Find(RoundCompleted)->Screen.Get();
    // The listeners are added after the first show, so the counters see only the repeated request.
    screen->OnShow().AddListener([&] { ++shown; });
    screen->OnHide().AddListener([&] { ++hidden; });
    Journal().clear();
    Request(RoundCompleted);
    Frame();
    EXPECT_THAT(Journal(), ElementsAre("stop S1", "show S1 0", "show S2 1"))
        << "showing stops the switcher holding the lock, then runs the chain in order";
    // The lock belongs to the first switcher of the show chain even though S2 ran after it, which
    // is why the next show or hide begins with "stop S1".
    EXPECT_EQ(screen->GetLock(), screen->ShowSwitchersChain()[0].Get());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 0);
    EXPECT_TRUE(Find(RoundCompleted)->Active);
    // The probe keeps one number per frame; the repeated request marks the screen as updated
    // again, hence a second 1.
    EXPECT_THAT(ProbeSystem->Shown, ElementsAre(1, 1));
}

TEST_F(ScreenFixture, RequestsOfOneFrameAreHandledInOrderAndTheLastOneDecides) {
    Request(RoundCompleted);
    Request(RoundFailed);
    Request(RoundCompleted);
    Frame();
    EXPECT_EQ(ScreenCount(), 2) << "a screen created for an earlier request is known to later ones";
    EXPECT_TRUE(Find(RoundCompleted)->Active);
    EXPECT_FALSE(Find(RoundFailed)->Active);
    EXPECT_THAT(ProbeSystem->Updates, ElementsAre(3)) << "one UIUpdate per handled request";
    // The second request hides RoundCompleted before RoundFailed is created and shown. The third
    // finds both screens present: RoundCompleted is shown first and RoundFailed hidden after it.
    // There is no "stop S1" before that show, since hiding had already stopped the switcher.
    EXPECT_THAT(Journal(), ElementsAre("init RoundCompleted", "show S1 0", "show S2 1", "stop S1",
                                       "hide H1 0", "init RoundFailed", "show F1 0", "show F2 1", "show S1 0",
                                       "show S2 1", "hide F1 0"));
    EXPECT_EQ(RequestCount(), 0);
}

TEST_F(ScreenFixture, LayersAreIndependentAndMinusHundredHidesOneLayerWithoutCreating) {
    Request(GamePlay);
    Request(Overlay, 1);
    Frame();
    EXPECT_EQ(ActiveOn(0), 1);
    EXPECT_EQ(ActiveOn(1), 1) << "a request on layer 1 leaves layer 0 alone";

    // The hide-only id still carries a layer, and only that layer is emptied. The hidden screen
    // keeps its record, so the screen count stays at two.
    Request(UICoreECS::HideAllScreensID, 0);
    Frame();
    EXPECT_EQ(ActiveOn(0), 0);
    EXPECT_FALSE(Find(GamePlay)->Screen->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(Find(Overlay, 1)->Active);
    EXPECT_EQ(ScreenCount(), 2) << "-100 creates nothing";
    EXPECT_EQ(RequestCount(), 0);

    // Nothing visible on the layer: only the refresh signal.
    Journal().clear();
    Request(UICoreECS::HideAllScreensID, 0);
    Frame();
    EXPECT_EQ(ScreenCount(), 2);
    EXPECT_TRUE(Journal().empty());
    // One number per frame: two requests in the first, then one hide-only request in each of the
    // others. The last 1 shows that the signal is raised even when there was nothing to hide.
    EXPECT_THAT(ProbeSystem->Updates, ElementsAre(2, 1, 1));
}

TEST_F(ScreenFixture, AnUnknownScreenIsReportedAndCreatesNothingButStillRefreshes) {
    Request(GamePlay);
    Frame();
    // Capturing starts after the first frame, so the counts below cover only the two failing
    // requests.
    Engine::Log::ScopedCapture log;
    Request(42, 0);
    // This id exists on layer 0 but not on layer 5: a screen is looked up by id and layer
    // together.
    Request(GamePlay, 5);
    Frame();
    EXPECT_EQ(ScreenCount(), 1);
    // The request for id 42 on layer 0 hid GamePlay although there was no screen to put in its
    // place.
    EXPECT_FALSE(Find(GamePlay)->Active) << "the hiding part of the request still happened";
    EXPECT_EQ(log.Count("screen id 42 on layer 0"), 1);
    EXPECT_EQ(log.Count("screen id 1 on layer 5"), 1);
    // The first frame handled one request, the second two, and both failed ones still raised their
    // signal.
    EXPECT_THAT(ProbeSystem->Updates, ElementsAre(1, 2));
    EXPECT_EQ(RequestCount(), 0);
}

TEST_F(ScreenFixture, ShowScreenButtonRequestsThroughARealClickOnlyOnceInitialised) {
    // A GamePlay screen nobody initialised: its button raises nothing.
    auto gameplay = Content->LoadTemplate("screens/GamePlay");
    ASSERT_NE(gameplay, nullptr);
    Engine::SceneObject* loose = Engine::Instantiate(Stage.Scenes, *gameplay, UiRoot);
    ASSERT_NE(loose, nullptr);
    // The click does reach the button; what is absent is a world to put the request into, because
    // Init never ran on this copy.
    EXPECT_EQ(Stage.Ui.ClickByName("ToFailed"), Engine::ClickResult::Clicked);
    EXPECT_EQ(RequestCount(), 0);
    // Has to go before the real screen is created, or two buttons named "ToFailed" would exist and
    // the next click could land on the wrong one.
    Engine::DestroyImmediate(*loose);

    Request(GamePlay);
    Frame();
    ASSERT_EQ(Stage.Ui.ClickByName("ToFailed"), Engine::ClickResult::Clicked);
    EXPECT_EQ(RequestCount(), 1) << "the click only raises the request";
    EXPECT_TRUE(Find(GamePlay)->Active);
    // The request raised by the click waits for this frame, and only here do the two screens
    // change places.
    Frame();
    EXPECT_FALSE(Find(GamePlay)->Active);
    ASSERT_NE(Find(RoundFailed), nullptr);
    EXPECT_TRUE(Find(RoundFailed)->Active);
}

TEST_F(ScreenFixture, ShowSelfRequestsTheScreenOnlyWithAWorld) {
    auto gameplay = Content->LoadTemplate("screens/GamePlay");
    Engine::SceneObject* loose = Engine::Instantiate(Stage.Scenes, *gameplay, UiRoot);
    // This copy was instantiated directly and never given a world, so the call must return without
    // raising a request.
    loose->GetComponent<UICoreECS::ECSUIScreen>()->ShowSelf();
    EXPECT_EQ(RequestCount(), 0);
    Engine::DestroyImmediate(*loose);

    Request(RoundCompleted);
    Frame();
    Find(RoundCompleted)->Screen->ShowSelf();
    // Exactly one request is asserted first, so the loop below is certain to run its checks once.
    ASSERT_EQ(RequestCount(), 1);
    for (int e : World.Filter<Ecs::Inc<UICoreECS::ShowScreenTag>>()) {
        EXPECT_EQ(World.Get<UICoreECS::ShowScreenTag>(e).ID, RoundCompleted);
        EXPECT_EQ(World.Get<UICoreECS::ShowScreenTag>(e).Layer, 0);
    }
}

TEST_F(ScreenFixture, RemovingAScreenRecordDestroysItsSceneObject) {
    Request(GamePlay);
    Frame();
    // The object is fetched while the record still exists, since it is reached through that
    // record.
    Engine::SceneObject& object = Find(GamePlay)->Screen->GetSceneObject();
    // Drops the component directly, without a request or a frame, so the destruction has to follow
    // from the removal itself.
    World.GetPool<UICoreECS::UIScreen>().DelAll();
    EXPECT_TRUE(object.IsMarkedForDestruction());
}

TEST(ScreensCollectionLookup, FirstMatchingLayerThenFirstMatchingEntry) {
    using namespace UICoreECS;
    const auto entry = [](int id, const char* address) {
        auto e = std::make_shared<ScreenIDEntry>();
        e->ID = id;
        // An empty template with an empty content state is enough here, because the test reads
        // only the address and never instantiates it.
        e->Screen = Engine::TemplateRef(
            std::make_shared<Engine::ObjectTemplate>(address, Engine::ObjectTree{},
                                                     std::weak_ptr<Engine::Detail::ContentState>{}),
            address);
        return e;
    };
    const auto layer = [](int id, std::vector<std::shared_ptr<ScreenIDEntry>> entries) {
        auto l = std::make_shared<ScreenCollectionLayer>();
        l->LayerID = id;
        l->Screens = std::move(entries);
        return l;
    };
    ScreensCollection collection;
    // Holds two kinds of duplicate on purpose: id 1 twice within the first layer, and layer id 0
    // twice in the collection.
    collection.Layers = {layer(0, {entry(1, "a"), entry(1, "b"), entry(2, "c")}), layer(3, {entry(4, "d")}),
                         layer(0, {entry(5, "e")})};
    struct Case {
        int Id, Layer;
        const char* Address; // nullptr: none
    };
    // Id 1 on layer 0 gives "a", not "b". Id 5 gives nothing, because the search stops at the
    // first layer 0 and never reaches the second one that holds "e". Id 4 exists only on layer 3,
    // and there is no layer 9.
    for (const Case& c : std::vector<Case>{
             {1, 0, "a"}, {2, 0, "c"}, {4, 3, "d"}, {5, 0, nullptr}, {4, 0, nullptr}, {1, 9, nullptr}}) {
        SCOPED_TRACE(std::to_string(c.Id) + " on " + std::to_string(c.Layer));
        const Engine::TemplateRef* found = collection.GetScreen(c.Id, c.Layer);
        if (!c.Address) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->GetAddress(), c.Address);
        }
    }
}

} // namespace
