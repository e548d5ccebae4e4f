/*
 * Builds a small but complete set of screens in a temporary content folder, so that tests can
 * raise screen requests and step the frame group by hand. The fixture writes the JSON of screens,
 * entries, layers and collection, loads the collection through the content database and gives it
 * to the systems provider. A test then calls Request, which adds a request entity, and Frame,
 * which runs the group once; Find and the counters read the outcome from the World. The recording
 * components report calls in order through one journal, which the fixture clears for each test.
 */
#pragma once
// Shared pieces of the screen tests: recording extensions and switchers, a content folder with the
// screens collection and its screen templates, and a frame group assembled as the start-up object
// does (the "UICore" group, a probe after it, then the end-of-frame group).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentDatabase.h"
#include "platform/content/TempContentRoot.h"
#include "platform/ecs/Systems.h"
#include "platform/ui/Registration.h"
#include "platform/ui/UiTestSupport.h"
#include "ui/AScreenSwitcher.h"
#include "ui/AUIEntity.h"
#include "ui/Components.h"
#include "ui/ECSUIScreen.h"
#include "ui/Registration.h"
#include "ui/ScreensCollection.h"
#include "ui/UICoreSystemsProvider.h"
#include "ui/UIUpdate.h"

namespace ScreenTest {

// What the recording components did, in order.
inline std::vector<std::string>& Journal() {
    // One list serves the whole test program, because the function is inline and the local is
    // static. Entries carry over from test to test unless they are cleared.
    static std::vector<std::string> journal;
    return journal;
}

// An extension that records its Init.
class RecordingExtension : public UICoreECS::AUIEntity {
public:
    std::string Name;
    // Stays -1 until Init has run, so a test can tell an extension that was never initialised from
    // one on entity 0.
    int ScreenEntity = -1;
    void Init(Ecs::World&, int screenEntity) override {
        ScreenEntity = screenEntity;
        Journal().push_back("init " + Name);
    }
};

// A switcher that records every step, shows / hides its screen's object, and with Locks takes the
// screen's lock while showing (as a switcher with a timed routine would).
class RecordingSwitcher : public UICoreECS::AScreenSwitcher {
public:
    std::string Name;
    bool Locks = false;
    void StopChain() override { Journal().push_back("stop " + Name); }
    void Show(int current) override {
        Journal().push_back("show " + Name + " " + std::to_string(current));
        // The lock is taken before the show is passed on, so whatever follows in the chain starts
        // with it held. Nothing in this class releases it again.
        if (Locks) LockChain();
        GetUiScreen()->GetSceneObject().SetActive(true);
        ShowNext(current);
    }
    void Hide(int current) override {
        Journal().push_back("hide " + Name + " " + std::to_string(current));
        GetUiScreen()->GetSceneObject().SetActive(false);
        HideNext(current);
    }
};

// Counts UIUpdate and ScreenUpdateTag at its place in the frame (right after "UICore").
class Probe final : public Ecs::IRunSystem {
public:
    // Both filters have to be handed to the injector here, before Run counts them.
    void Inject(Ecs::Injector& in) { in(_updates)(_shown); }
    void Run(Ecs::Systems&) override {
        // Each run appends one value to both lists, so index i belongs to the i-th run of the
        // group. The probe stands before the end-of-frame group, so it counts what exists before
        // that group has run.
        Updates.push_back(_updates.Count());
        Shown.push_back(_shown.Count());
    }
    std::vector<int> Updates;
    std::vector<int> Shown;

private:
    Ecs::FilterInject<Ecs::Inc<UICoreECS::UIUpdate>> _updates;
    Ecs::FilterInject<Ecs::Inc<UICoreECS::ScreenUpdateTag>> _shown;
};

// A 200 x 200 widget with an image and a button, plus `extra` components.
inline std::string ButtonNode(const std::string& name, float x, const std::string& extra) {
    // `extra` is ready-made component JSON without a leading comma; the comma is added here, and
    // an empty string adds nothing. Anchor and pivot at (0, 0) make the widget span x to x + 200:
    // "Next" at 100 covers 100 to 300 and "Shop" at 400 covers 400 to 600, so the two buttons of
    // one screen do not overlap.
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [0, 0], "Pivot": [0, 0],
         "AnchoredPosition": [)" +
           std::to_string(x) + R"(, 100], "SizeDelta": [200, 200]},
        {"type": "Image"}, {"type": "Button"})" +
           (extra.empty() ? "" : ", " + extra) + "]}";
}

// The name serves twice, as the scene object's name, by which Ref finds the switcher, and as the
// name it writes into the journal.
inline std::string SwitcherNode(const std::string& name, bool locks = false) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "RecordingSwitcher", "Name": ")" + name +
           R"(", "Locks": )" + (locks ? "true" : "false") + "}]}";
}

// A reference to a component by object name and type. The object "." stands for the object that
// holds the reference, as when a button component points to the Button beside it.
inline std::string Ref(const std::string& object, const std::string& type) {
    return R"({"object": ")" + object + R"(", "type": ")" + type + R"("})";
}

// Screen ids of the test collection (layer 0 unless noted).
enum Ids { TTS = 0, GamePlay = 1, RoundCompleted = 2, RoundFailed = 3, Overlay = 7 /* layer 1 */ };

// A test's starting point: content loaded and systems initialised, but no request raised and no
// frame run yet.
class ScreenFixture : public ::testing::Test {
protected:
    ScreenFixture() {
        // The journal outlives the fixture, so the previous test's entries have to go first.
        Journal().clear();
        Engine::RegisterUiTypes(Registry);
        UICoreECS::RegisterScreenTypes(Registry);
        // The JSON names component types and fields by these strings, so the registrations come
        // before the collection is loaded.
        Registry.Component<RecordingExtension>("RecordingExtension")
            .String("Name", &RecordingExtension::Name);
        Registry.Component<RecordingSwitcher>("RecordingSwitcher")
            .String("Name", &RecordingSwitcher::Name)
            .Bool("Locks", &RecordingSwitcher::Locks);
        WriteContent();
        Content = std::make_unique<Engine::ContentDatabase>(Root.Root(), Registry);
        Engine::ContentErrors errors;
        Collection = Content->LoadAsset<UICoreECS::ScreensCollection>("screens/Collection", errors);
        // A fatal ASSERT returns from its function, which a constructor does not allow, so a
        // failed load is only recorded here and the construction goes on.
        EXPECT_NE(Collection, nullptr) << errors.Format();

        UiRoot = &Stage.MakeCanvas("UIRoot").GetSceneObject();
        auto& provider =
            Stage.Scenes.CreateObject("UICoreProvider").AddComponent<UICoreECS::UICoreSystemsProvider>();
        // The provider's fields are filled by hand, in place of a scene that would author them,
        // and before GetSystems is called on it.
        provider._uiRoot = &UiRoot->GetTransform();
        provider._screens = Collection;
        UICore = &Main.Add(provider.GetSystems(World, *EndFrame, Main));
        // The raw pointer is taken before the group is moved into Main below; after the move
        // EndFrame no longer owns it.
        EndFrameGroup = EndFrame.get();
        ProbeSystem = &Main.Add<Probe>();
        // The order of the Add calls is the order within the frame: screens, probe, end of frame.
        // Init comes last, when the group is complete.
        Main.Add(std::move(EndFrame));
        Main.Init();
    }

    void WriteContent() {
        // An entry ties a number to a template: entry("TTS", 0) writes screens/TTSEntry.json with
        // ID 0, pointing to screens/TTS. The layer is not part of it; that comes from the layer
        // file that lists the entry.
        const auto entry = [&](const std::string& name, int id) {
            Root.Write("screens/" + name + "Entry.json",
                       R"({"kind": "asset", "type": "ScreenIDEntry", "ID": )" + std::to_string(id) +
                           R"(, "Screen": "screens/)" + name + R"("})");
        };
        // `fields` is pasted straight after the ECSUIScreen type, so it must be empty or begin
        // with a comma. `children` are complete nodes, which are joined with commas here.
        const auto screen = [&](const std::string& name, const std::string& fields,
                                const std::vector<std::string>& children) {
            std::string kids;
            for (const auto& child : children) kids += (kids.empty() ? "" : ", ") + child;
            Root.Write("screens/" + name + ".json", R"({"kind": "template", "name": ")" + name +
                                                        R"(", "components": [{"type": "RectTransform"},
                {"type": "RecordingExtension", "Name": ")" +
                                                        name + R"("}, {"type": "ECSUIScreen")" + fields +
                                                        R"(}], "children": [)" + kids + "]}");
        };
        // No switchers; a button that asks for RoundFailed.
        screen("GamePlay",
               R"(, "_extensions": [)" + Ref(".", "RecordingExtension") + ", " +
                   Ref("ToFailed", "ShowScreenButton") + "]",
               {ButtonNode("ToFailed", 100,
                           R"({"type": "ShowScreenButton", "_button": )" + Ref(".", "Button") +
                               R"(, "_targetID": 3, "_targetLayer": 0})")});
        // A show chain of two (the first locks) and a hide chain of one; state buttons.
        screen("RoundCompleted",
               R"(, "_extensions": [)" + Ref(".", "RecordingExtension") + ", " +
                   Ref("Next", "StateTransitionButton") + ", " + Ref("Shop", "StateTransitionButton") +
                   R"(], "_showSwitchersChain": [)" + Ref("S1", "RecordingSwitcher") + ", " +
                   Ref("S2", "RecordingSwitcher") + R"(], "_hideSwitchersChain": [)" +
                   Ref("H1", "RecordingSwitcher") + "]",
               {SwitcherNode("S1", true), SwitcherNode("S2"), SwitcherNode("H1"),
                ButtonNode("Next", 100,
                           R"({"type": "StateTransitionButton", "_button": )" + Ref(".", "Button") +
                               R"(, "_state": "NextLevelWithoutTTS"})"),
                ButtonNode("Shop", 400,
                           R"({"type": "StateTransitionButton", "_button": )" + Ref(".", "Button") +
                               R"(, "_state": "BarrelShop"})")});
        // A show chain of two and no hide chain.
        screen("RoundFailed",
               R"(, "_extensions": [)" + Ref(".", "RecordingExtension") + ", " +
                   Ref("Restart", "StateTransitionButton") + R"(], "_showSwitchersChain": [)" +
                   Ref("F1", "RecordingSwitcher") + ", " + Ref("F2", "RecordingSwitcher") + "]",
               {SwitcherNode("F1"), SwitcherNode("F2"),
                ButtonNode("Restart", 100,
                           R"({"type": "StateTransitionButton", "_button": )" + Ref(".", "Button") +
                               R"(, "_state": "RestartRoundState"})")});
        // The start screen: a full-screen tap area.
        Root.Write("screens/TTS.json", R"({"kind": "template", "name": "TTS", "components": [
            {"type": "RectTransform"}, {"type": "ECSUIScreen", "_extensions": [)" +
                                           Ref("TapArea", "TTSButton") + R"(]}], "children": [
            {"name": "TapArea", "components": [{"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1],
             "SizeDelta": [0, 0]}, {"type": "Image"}, {"type": "TTSButton"}]}]})");
        // With no fields, Overlay has neither extensions nor switcher chains; its
        // RecordingExtension sits on the object but is not listed.
        screen("Overlay", "", {});
        // A further screen needs three things: a template, an entry in this list and a place in
        // one of the layer files below. The GamePlay button writes its target as the literal 3, so
        // it has to change along with RoundFailed.
        for (auto [name, id] : std::vector<std::pair<std::string, int>>{{"TTS", TTS},
                                                                        {"GamePlay", GamePlay},
                                                                        {"RoundCompleted", RoundCompleted},
                                                                        {"RoundFailed", RoundFailed},
                                                                        {"Overlay", Overlay}})
            entry(name, id);
        Root.Write("screens/Layer0.json", R"({"kind": "asset", "type": "ScreenCollectionLayer", "LayerID": 0,
            "Screens": ["screens/TTSEntry", "screens/GamePlayEntry", "screens/RoundCompletedEntry",
                        "screens/RoundFailedEntry"]})");
        Root.Write("screens/Layer1.json", R"({"kind": "asset", "type": "ScreenCollectionLayer", "LayerID": 1,
            "Screens": ["screens/OverlayEntry"]})");
        Root.Write("screens/Collection.json", R"({"kind": "asset", "type": "ScreensCollection",
            "Layers": ["screens/Layer0", "screens/Layer1"]})");
    }

    // Raises a request on an entity of its own.
    void Request(int id, int layer = 0) {
        // Get adds the component to the new entity. Since each request has its own entity, several
        // can wait for the same frame.
        auto& request = World.Get<UICoreECS::ShowScreenTag>(World.NewEntity());
        request.ID = id;
        request.Layer = layer;
    }
    // One run of the frame group.
    void Frame() { Main.Run(); }

    // The UIScreen record of (id, layer), or nullptr when that screen was never created.
    UICoreECS::UIScreen* Find(int id, int layer = 0) {
        // A screen is identified by id and layer together, so both must match.
        for (int e : World.Filter<Ecs::Inc<UICoreECS::UIScreen>>()) {
            auto& screen = World.Get<UICoreECS::UIScreen>(e);
            if (screen.ID == id && screen.Layer == layer) return &screen;
        }
        return nullptr;
    }
    int ScreenCount() { return World.Filter<Ecs::Inc<UICoreECS::UIScreen>>().Count(); }
    int RequestCount() { return World.Filter<Ecs::Inc<UICoreECS::ShowScreenTag>>().Count(); }
    template <class T> int CountOf() { return World.Filter<Ecs::Inc<T>>().Count(); }
    // Active UIScreens of a layer.
    int ActiveOn(int layer) {
        int n = 0;
        for (int e : World.Filter<Ecs::Inc<UICoreECS::UIScreen>>()) {
            const auto& s = World.Get<UICoreECS::UIScreen>(e);
            // The conditional takes the whole && expression as its condition, so a screen adds 1
            // only when it is on the layer and active.
            n += s.Layer == layer && s.Active ? 1 : 0;
        }
        return n;
    }

    // Members are destroyed in reverse order of declaration. The folder and the registry therefore
    // outlive the database built on them.
    TempContentRoot Root;
    Engine::ComponentRegistry Registry;
    std::unique_ptr<Engine::ContentDatabase> Content;
    std::shared_ptr<UICoreECS::ScreensCollection> Collection;
    UiTest::Stage Stage;
    Engine::SceneObject* UiRoot = nullptr;
    // Declared before the system groups, which are built on it, and after Stage, so the screen
    // records go while the scene objects still exist.
    Ecs::World World;
    std::unique_ptr<Ecs::Systems> EndFrame = std::make_unique<Ecs::Systems>(World, "EndFrame");
    Ecs::Systems Main{World};
    // These three point at objects that Main holds, and are valid as long as Main is.
    Probe* ProbeSystem = nullptr;
    Ecs::Systems* UICore = nullptr;
    Ecs::Systems* EndFrameGroup = nullptr;
};

} // namespace ScreenTest
