/*
 * Tests input scripts, which are JSON arrays of timed actions, from parsing to playback. The first
 * part feeds bad texts and files to InputScript and checks that each is refused with an error
 * naming the file and the place. The second part plays good scripts through Playback, which
 * connects a ScriptPlayer, an Input and a Loop and notes the frame in which every event arrives.
 * An action without a time is due when the previous one is, or when a preceding wait ends.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptPlayer.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"

namespace {

using Engine::ContentErrors;
using Engine::InputScript;

using namespace std::string_view_literals;

struct BadScript {
    const char* Name;
    // A string_view and not a char pointer, so that the text can contain a NUL byte and keep its
    // full length.
    std::string_view Text;
    // A JSON pointer: "/1/time" is the time of the second action, and an empty string stands for
    // the document as a whole.
    const char* Pointer; // where the (first) error is
    const char* Message; // part of its message
};

class ScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptErrors, AreRefusedWithFileAndPointer) {
    const BadScript& c = GetParam();
    ContentErrors errors;
    EXPECT_FALSE(InputScript::Parse(c.Text, "scripts/run.json", errors).has_value());
    // Has to stop the test, because front() on an empty list is undefined.
    ASSERT_FALSE(errors.Empty());
    const Engine::ContentError& first = errors.Items().front();
    EXPECT_EQ(first.File, "scripts/run.json");
    EXPECT_EQ(first.Pointer, c.Pointer) << errors.Format();
    EXPECT_NE(first.Message.find(c.Message), std::string::npos) << errors.Format();
}

// Some rows depend on numbers. In TimeBeforeWaitEnds the wait runs until 1, so a time of 0.5 goes
// back. In WaitsAddingUpPastADay both 80000 and 7000 are within 86400, but the wait ends at 87000,
// so the sum must be checked as well. In NulByteEndsNothing a complete array of 35 characters
// comes before the NUL at column 36; a parser that stopped there would accept the text and miss
// the rest.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptErrors,
    ::testing::Values(
        BadScript{"RootNotArray", R"({"action": "tap"})", "", "expected an array of actions"},
        BadScript{"ActionNotObject", R"([1])", "/0", "expected an object"},
        BadScript{"UnknownAction", R"([{"action": "jump"}])", "/0/action", "\"tap\""},
        BadScript{"MissingAction", R"([{"time": 1}])", "/0/action", "missing required field \"action\""},
        BadScript{"MissingY", R"([{"action": "down", "x": 1}])", "/0/y", "missing required field \"y\""},
        BadScript{"CoordinateNotNumber", R"([{"action": "move", "x": "1", "y": 2}])", "/0/x",
                  "expected a finite"},
        BadScript{"ClickWithoutTarget", R"([{"action": "click"}])", "/0/target",
                  "missing required field \"target\""},
        BadScript{"ClickEmptyTarget", R"([{"action": "click", "target": ""}])", "/0/target", "empty string"},
        BadScript{"MisspeltKey", R"([{"action": "key", "key": "Escap"}])", "/0/key",
                  "unknown key \"Escap\" (did you mean \"Escape\"?)"},
        BadScript{"NegativeWait", R"([{"action": "wait", "seconds": -1}])", "/0/seconds", "a number in [0"},
        BadScript{"NegativeTime", R"([{"time": -0.5, "action": "tap", "x": 0, "y": 0}])", "/0/time",
                  "a number in [0"},
        BadScript{
            "TimeGoesBack",
            R"([{"time": 2, "action": "up", "x": 0, "y": 0}, {"time": 1, "action": "down", "x": 0, "y": 0}])",
            "/1/time", "earlier than the previous action"},
        BadScript{"TimeBeforeWaitEnds",
                  R"([{"action": "wait", "seconds": 1}, {"time": 0.5, "action": "tap", "x": 0, "y": 0}])",
                  "/1/time", "earlier than the previous action"},
        BadScript{"FieldOfAnotherAction", R"([{"action": "tap", "x": 0, "y": 0, "target": "B"}])",
                  "/0/target", "unknown field \"target\""},
        BadScript{"CommentNotText", R"([{"action": "tap", "x": 0, "y": 0, "comment": 3}])", "/0/comment",
                  "expected a string"},
        BadScript{"DuplicateKey", R"([{"action": "tap", "action": "up", "x": 0, "y": 0}])", "/0/action",
                  "duplicate"},
        BadScript{"ActionByNumber", R"([{"action": 3, "x": 0, "y": 0}])", "/0/action",
                  "expected the name of an action"},
        BadScript{"TimePastADay", R"([{"time": 1e9, "action": "tap", "x": 0, "y": 0}])", "/0/time",
                  "a number in [0, 86400]"},
        BadScript{"WaitPastADay", R"([{"action": "wait", "seconds": 1e9}])", "/0/seconds",
                  "a number in [0, 86400]"},
        BadScript{
            "WaitsAddingUpPastADay",
            R"([{"time": 80000, "action": "wait", "seconds": 7000}, {"action": "tap", "x": 0, "y": 0}])",
            "/0/seconds", "the wait ends at 87000"},
        BadScript{"NulByteEndsNothing", "[{\"action\": \"tap\", \"x\": 0, \"y\": 0}]\0[1]"sv, "",
                  "line 1, column 36: a NUL byte"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ScriptErrors, EveryBadActionIsReportedNotJustTheFirst) {
    ContentErrors errors;
    // The middle action is valid. The errors before and after it show that parsing goes on past a
    // bad action and that the index in the pointer counts the good ones too.
    const char* text = R"([{"action": "tap", "x": 0}, {"action": "key", "key": "Q"}, {"action": "fly"}])";
    EXPECT_FALSE(InputScript::Parse(text, "s.json", errors).has_value());
    ASSERT_EQ(errors.Count(), 2u) << errors.Format();
    EXPECT_EQ(errors.Items()[0].Pointer, "/0/y");
    EXPECT_EQ(errors.Items()[1].Pointer, "/2/action");
}

TEST(ScriptErrors, SyntaxErrorsAndMissingFilesNameTheFile) {
    ContentErrors errors;
    // The text breaks off inside the object, so this is an error of JSON syntax and not of a
    // field.
    EXPECT_FALSE(InputScript::Parse(R"([{"action": "tap",)", "broken.json", errors).has_value());
    ASSERT_FALSE(errors.Empty());
    EXPECT_EQ(errors.Items().front().File, "broken.json");

    ContentErrors missing;
    EXPECT_FALSE(InputScript::Load("/nonexistent/dir/run.json", missing).has_value());
    ASSERT_EQ(missing.Count(), 1u);
    EXPECT_NE(missing.Format().find("/nonexistent/dir/run.json"), std::string::npos);
}

// A folder, or a stream longer than the size limit (read no further than the limit), is refused
// with a message naming it.
TEST(ScriptLoad, FoldersAndEndlessStreamsAreRefused) {
    struct Case {
        std::string Path;
        const char* Message;
    };
    // Both paths exist, so neither is refused as missing. /dev/zero, found on Unix-like systems,
    // delivers zero bytes without end, so a loader that read to the end of the file would never
    // return. The limit is 4 * 1024 * 1024 bytes.
    const Case cases[] = {
        {::testing::TempDir(), "is a folder"},
        {"/dev/zero", "longer than the limit of 4194304 bytes"},
    };
    for (const Case& c : cases) {
        ContentErrors errors;
        EXPECT_FALSE(InputScript::Load(c.Path, errors).has_value()) << c.Path;
        // One error per path: a refused file must not also be parsed and reported a second time.
        ASSERT_EQ(errors.Count(), 1u) << errors.Format();
        EXPECT_EQ(errors.Items()[0].File, c.Path);
        EXPECT_NE(errors.Items()[0].Message.find(c.Message), std::string::npos) << errors.Format();
    }
}

TEST(ScriptLoad, ReadsAFile) {
    const std::string path = ::testing::TempDir() + "rampart_input_script.json";
    {
        // The file is closed within this block, before Load runs, so the buffered text has reached
        // it by then.
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(R"([{"time": 0.25, "action": "key", "key": "Space"}, {"action": "wait", "seconds": 1}])",
                   f);
        std::fclose(f);
    }
    ContentErrors errors;
    const auto script = InputScript::Load(path, errors);
    // Deleted before the checks, so that a failing ASSERT doesn't leave the file behind.
    std::remove(path.c_str());
    ASSERT_TRUE(script.has_value()) << errors.Format();
    ASSERT_EQ(script->Actions.size(), 2u);
    EXPECT_EQ(script->Actions[0].KeyCode, Engine::Key::Space);
    // The key action is at 0.25 and the wait has no time of its own, so it starts there and ends
    // at 0.25 + 1. The end time thus includes a wait at the end of the script.
    EXPECT_DOUBLE_EQ(script->EndTime, 1.25);
}

// Plays a script in a headless loop at 1/60 s and records what every frame saw.
struct Playback {
    // Without a click handler the player has no UI to click on, a case the last test uses.
    explicit Playback(const char* text, Engine::ScriptPlayer::ClickHandler click = {}) : FrameLoop(Scenes) {
        Scenes.CreateScene("Main");
        ContentErrors errors;
        auto script = InputScript::Parse(text, "play.json", errors);
        EXPECT_TRUE(script.has_value()) << errors.Format();
        Player = std::make_unique<Engine::ScriptPlayer>(std::move(*script), std::move(click));
        // The loop drives the input and the input drives the player, so a single Tick plays the
        // actions that are due and then calls the listener below.
        In.AttachTo(FrameLoop);
        Player->AttachTo(In);
        // The listener captures this, so a Playback must stay where it was built and not be copied
        // or moved.
        In.AddListener([this](const Engine::Input& in) {
            const int frame = FrameLoop.GetClock().GetFrameCount();
            // Several events may fall in one frame; each gets its own entry, with the same frame
            // number.
            for (const Engine::InputEvent& e : in.GetFrameEvents()) {
                std::string what;
                switch (e.Type) {
                case Engine::InputEventType::PointerDown:
                    what = "down";
                    break;
                case Engine::InputEventType::PointerMove:
                    what = "move";
                    break;
                case Engine::InputEventType::PointerUp:
                    what = "up";
                    break;
                case Engine::InputEventType::KeyDown:
                    what = "keydown " + std::string(Engine::ToString(e.KeyCode));
                    break;
                case Engine::InputEventType::KeyUp:
                    what = "keyup " + std::string(Engine::ToString(e.KeyCode));
                    break;
                }
                // Depends on the pointer types being declared ahead of the key types in the enum.
                // Key events carry no position worth printing.
                if (e.Type <= Engine::InputEventType::PointerUp)
                    what += " " + std::to_string(int(e.Position.x)) + "," + std::to_string(int(e.Position.y));
                Seen.push_back(std::to_string(frame) + ": " + what);
            }
        });
    }
    // The order of these members matters. FrameLoop is constructed from Scenes, so Scenes has to
    // come first, and destruction runs in reverse: the player goes before the input it is attached
    // to, and the input before the loop.
    Engine::SceneManager Scenes;
    Engine::Loop FrameLoop;
    Engine::Input In;
    std::unique_ptr<Engine::ScriptPlayer> Player;
    std::vector<std::string> Seen;
};

TEST(ScriptPlayback, ActionsLandInTheFirstFrameAtOrAfterTheirTime) {
    std::vector<std::string> clicks;
    // The move shares the time 1.5 of the action before it. The wait starts at 3.0 and lasts half
    // a second, which makes the click due at 3.5.
    Playback p(R"([
        {"time": 1.5, "action": "down", "x": 540, "y": 1500},
        {"action": "move", "x": 600, "y": 1400},
        {"time": 2.0, "action": "up", "x": 600, "y": 1400},
        {"time": 2.5, "action": "tap", "x": 10, "y": 20},
        {"time": 3.0, "action": "key", "key": "Escape"},
        {"action": "wait", "seconds": 0.5},
        {"action": "click", "target": "StartButton"},
        {"time": 4.01, "action": "tap", "x": 1, "y": 1}
    ])",
               [&](const std::string& target) {
                   clicks.push_back(target);
                   // An empty string means the click worked. Other text is taken as the reason for
                   // a failure, as the next test shows.
                   return std::string();
               });
    int clickFrame = 0;
    // 250 frames are about 4.17 s, enough for the last tap at 4.01 s and its release one frame
    // later.
    for (int frame = 1; frame <= 250; ++frame) {
        p.FrameLoop.Tick();
        // Keeps the first frame in which the click was seen; later frames leave it alone.
        if (!clicks.empty() && clickFrame == 0) clickFrame = frame;
        // One frame before the click is due at 3.5 s * 60 = 210, so the script still has actions
        // to play.
        if (frame == 209) {
            EXPECT_FALSE(p.Player->IsFinished());
        }
    }
    // 1.5 s is frame 90 at 60 frames per second, 2 s frame 120, 2.5 s frame 150, 3 s frame 180,
    // 3.5 s frame 210; 4.01 s falls between frames 240 (4.0 s) and 241.
    EXPECT_EQ(p.Seen, (std::vector<std::string>{"90: down 540,1500", "90: move 600,1400", "120: up 600,1400",
                                                "150: down 10,20", "151: up 10,20", "180: keydown Escape",
                                                "181: keyup Escape", "241: down 1,1", "242: up 1,1"}));
    EXPECT_EQ(clickFrame, 210);
    EXPECT_EQ(clicks, std::vector<std::string>{"StartButton"});
    EXPECT_TRUE(p.Player->IsFinished());
    // Counts actions and not events: the wait counts although it sends nothing, and a tap counts
    // once although its down and up land in two frames.
    EXPECT_EQ(p.Player->GetPlayedCount(), 8);
}

TEST(ScriptPlayback, FailedClicksAreLoggedWithTheActionsPlaceAndPlayGoesOn) {
    // Must exist before the ticks, so that the messages logged by the player are captured.
    Engine::Log::ScopedCapture capture;
    // Neither action has a time, so both are due at the start and are played in frame 1.
    Playback p(R"([{"action": "click", "target": "Nope"}, {"action": "tap", "x": 3, "y": 4}])",
               [](const std::string&) { return std::string("no active UI element has that name"); });
    p.FrameLoop.Tick();
    EXPECT_EQ(p.Player->GetFailedClickCount(), 1);
    // The message joins the script's file name, the action's pointer, the target and the reason
    // returned by the handler.
    EXPECT_EQ(capture.Count("play.json:/0: click on \"Nope\" failed: no active UI element has that name"), 1);
    // The tap in the same frame still happens after the failed click. Its release would come in
    // frame 2, which is not run here.
    EXPECT_EQ(p.Seen, std::vector<std::string>{"1: down 3,4"});

    // No handler is passed, so the click fails with the player's own message instead of one from a
    // handler.
    Playback unconnected(R"([{"action": "click", "target": "B"}])");
    unconnected.FrameLoop.Tick();
    EXPECT_EQ(capture.Count("no UI is connected"), 1);
}

} // namespace
