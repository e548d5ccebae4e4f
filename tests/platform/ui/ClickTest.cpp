/*
 * Checks how pointer presses and releases become button clicks and handler calls. Each test builds
 * a fresh Board, feeds it input directly, through a queue drained by a loop, by object name or
 * from a parsed script, then compares a click counter or an ordered event log. The press decides
 * which object owns the gesture: it gets the release wherever that lands, and a click follows only
 * when both ends fall on it or its children. Input positions are pixels with y down, while widgets
 * are placed in canvas units with y up.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptPlayer.h"
#include "platform/scene/Loop.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Text.h"

namespace {

using Engine::Button;
using Engine::PointerEventData;

// Records every pointer event it gets.
class Probe : public Engine::Component,
              public Engine::IPointerDownHandler,
              public Engine::IPointerUpHandler,
              public Engine::IPointerClickHandler {
public:
    // Must be set before the first pointer event, since the handlers use it unchecked.
    std::vector<std::string>* Log = nullptr;
    void OnPointerDown(const PointerEventData&) override { Log->push_back(Name() + ".down"); }
    void OnPointerUp(const PointerEventData&) override { Log->push_back(Name() + ".up"); }
    void OnPointerClick(const PointerEventData&) override { Log->push_back(Name() + ".click"); }

private:
    std::string Name() const { return GetSceneObject().GetName(); }
};

// Screen 1080 x 1920. "Play" (a button with an image) at pixels x 100..500, y 1420..1820 with a
// label child at x 200..400, y 1570..1670; "Pad" (a probe) at x 600..1000, y 1420..1820.
struct Board {
    UiTest::Stage Stage;
    Engine::Canvas* Root;
    Button* Play;
    Engine::Text* Label;
    int Clicks = 0;
    std::vector<std::string> Events;

    // The listener captures this and the probe keeps the address of Events, so a Board has to stay
    // where it was built; moving it would leave both pointing at the old object.
    Board() {
        auto& canvas = Stage.MakeCanvas("Canvas");
        Root = &canvas;
        auto& image = Stage.MakeImage(canvas.GetSceneObject(), "Play", 100, 100, 400, 400);
        Play = &image.GetSceneObject().AddComponent<Button>();
        Play->AddListener([this] { ++Clicks; });
        // The label gets no handler of its own, so a press on it has to reach the button through
        // the parent object.
        Label = &Stage.MakeRect(image.GetSceneObject(), "Label", 100, 150, 200, 100)
                     .GetSceneObject()
                     .AddComponent<Engine::Text>();
        auto& pad = Stage.MakeImage(canvas.GetSceneObject(), "Pad", 600, 100, 400, 400);
        pad.GetSceneObject().AddComponent<Probe>().Log = &Events;
    }
};

// Misses the label, whose x range starts at 200, so this point tests the button's own image.
const glm::vec2 kOnPlay{150, 1500};
const glm::vec2 kOnLabel{300, 1600};
const glm::vec2 kOnPad{800, 1600};
const glm::vec2 kOnNothing{50, 100};

struct ClickCase {
    const char* Name;
    glm::vec2 Down, Up;
    bool Interactable, Enabled;
    int Clicks;
};

void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.Name;
}

class ButtonClicks : public ::testing::TestWithParam<ClickCase> {};

// Apart from name and expected count, each row after the first differs from it in a single field,
// so a failing row points at one rule.
TEST_P(ButtonClicks, ClickNeedsPressAndReleaseOverAnInteractableButton) {
    const ClickCase& c = GetParam();
    Board board;
    board.Play->Interactable = c.Interactable;
    board.Play->enabled = c.Enabled;
    board.Stage.Ui.PointerDown(c.Down);
    board.Stage.Ui.PointerUp(c.Up);
    EXPECT_EQ(board.Clicks, c.Clicks);
    EXPECT_FALSE(board.Play->IsPressed());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ButtonClicks,
    ::testing::Values(ClickCase{"DownAndUpOnTheButton", kOnPlay, kOnPlay, true, true, 1},
                      ClickCase{"LabelChildCountsAsTheButton", kOnLabel, kOnPlay, true, true, 1},
                      ClickCase{"MovedOffBeforeRelease", kOnPlay, kOnNothing, true, true, 0},
                      ClickCase{"MovedOntoAnotherHandler", kOnPlay, kOnPad, true, true, 0},
                      ClickCase{"PressedElsewhereReleasedOnIt", kOnNothing, kOnPlay, true, true, 0},
                      ClickCase{"NotInteractable", kOnPlay, kOnPlay, false, true, 0},
                      ClickCase{"ButtonComponentDisabled", kOnPlay, kOnPlay, true, false, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// The first gesture ends on Play, so Pad gets down and up but no click. The second ends on Pad and
// adds the click after the up.
TEST(PointerHandlers, UpGoesToThePressedObjectWhereverTheReleaseIs) {
    Board board;
    board.Stage.Ui.PointerDown(kOnPad);
    EXPECT_EQ(board.Stage.Ui.GetPressedObject()->GetName(), "Pad");
    board.Stage.Ui.PointerUp(kOnPlay);
    board.Stage.Ui.PointerDown(kOnPad);
    board.Stage.Ui.PointerUp(kOnPad);
    EXPECT_EQ(board.Events,
              (std::vector<std::string>{"Pad.down", "Pad.up", "Pad.down", "Pad.up", "Pad.click"}));
    EXPECT_EQ(board.Clicks, 0) << "the release over the button does not click it";
}

TEST(PointerHandlers, ObjectDestroyedWhilePressedGetsNothingMore) {
    Board board;
    board.Stage.Ui.PointerDown(kOnPad);
    Engine::SceneObject* pad = board.Stage.Ui.FindByName("Pad");
    // The object goes away between press and release, so the UI must drop it as the pressed one.
    // The local pointer must not be used after this call.
    board.Stage.Scenes.DestroyImmediate(*pad);
    board.Stage.Ui.PointerUp(kOnPad);
    EXPECT_EQ(board.Events, std::vector<std::string>{"Pad.down"});
}

TEST(PointerHandlers, InputFramesDriveDispatchEvenWithPressAndReleaseInOneFrame) {
    Board board;
    // Declared after the board, so input and loop are destroyed before the scene and UI they are
    // connected to.
    Engine::Loop loop(board.Stage.Scenes);
    Engine::Input input;
    input.AttachTo(loop);
    board.Stage.Ui.AttachTo(input);

    // Both events are queued before one tick and must be replayed in order; looking only at the
    // pointer's state at the end of the frame would miss the press.
    input.Push(Engine::InputEvent::PointerDown(kOnPlay));
    input.Push(Engine::InputEvent::PointerUp(kOnPlay));
    loop.Tick();
    EXPECT_EQ(board.Clicks, 1);

    input.Push(Engine::InputEvent::PointerDown(kOnLabel));
    loop.Tick();
    EXPECT_TRUE(board.Play->IsPressed());
    input.Push(Engine::InputEvent::PointerMove(kOnNothing));
    loop.Tick();
    input.Push(Engine::InputEvent::PointerUp(kOnNothing));
    loop.Tick();
    EXPECT_EQ(board.Clicks, 1) << "released off the button";
    EXPECT_FALSE(board.Play->IsPressed());
}

// Play's centre is pixel (300, 1620), which also lies in the label's rect, so finding a child
// under the point has to count as reaching Play.
TEST(ClickByName, UsesTheRealDispatchAtTheWidgetsCentre) {
    Board board;
    EXPECT_EQ(board.Stage.Ui.ClickByName("Play"), Engine::ClickResult::Clicked);
    EXPECT_EQ(board.Clicks, 1);
    EXPECT_EQ(board.Stage.Ui.ClickByName("Label"), Engine::ClickResult::Clicked)
        << "the label's parent clicks";
    EXPECT_EQ(board.Clicks, 2);
    EXPECT_EQ(board.Stage.Ui.ClickByName("Missing"), Engine::ClickResult::NotFound);

    board.Play->Interactable = false;
    // The result tells whether the tap reached the widget, not whether a listener ran.
    EXPECT_EQ(board.Stage.Ui.ClickByName("Play"), Engine::ClickResult::Clicked) << "hit, but ignored";
    EXPECT_EQ(board.Clicks, 2);
    // Turned back on so that the unchanged count below is due to the overlay alone.
    board.Play->Interactable = true;

    // An overlay on top takes the tap, as it would take a finger.
    auto& overlay = board.Stage.MakeImage(board.Root->GetSceneObject(), "Overlay", 0, 0, 1080, 1920);
    auto& probe = overlay.GetSceneObject().AddComponent<Probe>();
    probe.Log = &board.Events;
    EXPECT_EQ(board.Stage.Ui.ClickByName("Play"), Engine::ClickResult::Blocked);
    EXPECT_EQ(board.Clicks, 2);
    EXPECT_EQ(board.Events, (std::vector<std::string>{"Overlay.down", "Overlay.up", "Overlay.click"}));

    overlay.GetSceneObject().SetActive(false);
    board.Play->GetSceneObject().SetActive(false);
    EXPECT_EQ(board.Stage.Ui.ClickByName("Play"), Engine::ClickResult::NotFound)
        << "inactive widgets are not found";
    EXPECT_NE(board.Stage.Ui.FindByName("Play", true), nullptr);
}

// The pointer is still down on Pad while Play is clicked by name. The pending press must survive
// that, or the later release would give Pad neither up nor click.
TEST(ClickByName, LeavesARealPressAlone) {
    Board board;
    board.Stage.Ui.PointerDown(kOnPad);
    EXPECT_EQ(board.Stage.Ui.ClickByName("Play"), Engine::ClickResult::Clicked);
    board.Stage.Ui.PointerUp(kOnPad);
    EXPECT_EQ(board.Clicks, 1);
    EXPECT_EQ(board.Events, (std::vector<std::string>{"Pad.down", "Pad.up", "Pad.click"}));
}

TEST(ClickByName, ScriptsClickThroughTheUiAndExplainFailures) {
    Board board;
    Engine::Log::ScopedCapture capture;
    Engine::ContentErrors errors;
    auto script = Engine::InputScript::Parse(
        R"([{"action": "click", "target": "Play"}, {"action": "click", "target": "Nowhere"}])", "s.json",
        errors);
    ASSERT_TRUE(script.has_value()) << errors.Format();
    Engine::ScriptPlayer player(std::move(*script), board.Stage.Ui.MakeScriptClickHandler());
    Engine::Input input;
    player.AttachTo(input);
    // One update runs both steps. The second fails without undoing the first, and the log names it
    // by its zero-based index, hence /1.
    input.Update();
    EXPECT_EQ(board.Clicks, 1);
    EXPECT_EQ(player.GetFailedClickCount(), 1);
    EXPECT_EQ(capture.Count("s.json:/1: click on \"Nowhere\" failed: no active UI element"), 1);
}

} // namespace
