/*
 * Tests how queued input events become per-frame state. Push only queues an event; Update applies
 * the queue and sets the pressed and released flags for that one frame, while the held flag lasts
 * until a release. The table tests drive Update by hand. The last test attaches the input to a
 * Loop and checks the order within a frame: feeders, then the queue, then listeners, then the
 * components' Update.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"

namespace {

using Engine::Input;
using Engine::InputEvent;
using Engine::Key;

struct Edges {
    bool Pressed, Released, Held;
    friend bool operator==(const Edges&, const Edges&) = default;
};

// Gives one fixed place to each flag, with a dash for false: pressed and held without a release is
// "P-H".
std::string Describe(const Edges& e) {
    return std::string(e.Pressed ? "P" : "-") + (e.Released ? "R" : "-") + (e.Held ? "H" : "-");
}

// One frame of pointer events: 'd' down, 'u' up, 'm' move.
struct EdgeCase {
    const char* Name;
    std::vector<std::string> Frames;   // events of each frame, in order
    // Needs one entry for every entry of Frames, since the test reads it with the same index.
    std::vector<std::string> Expected; // "PRH" flags after each frame
};

class PointerEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(PointerEdges, FlagsHoldForExactlyTheirFrame) {
    const EdgeCase& c = GetParam();
    Input input;
    // Grows by one with every event and is not reset between frames, so each event has its own
    // position and the last one can be recognised.
    float x = 0.0f;
    for (std::size_t f = 0; f < c.Frames.size(); ++f) {
        for (char e : c.Frames[f]) {
            x += 1.0f;
            if (e == 'd') input.Push(InputEvent::PointerDown({x, 2 * x}));
            if (e == 'u') input.Push(InputEvent::PointerUp({x, 2 * x}));
            if (e == 'm') input.Push(InputEvent::PointerMove({x, 2 * x}));
        }
        // Also called for frames without events, because that is what clears the previous frame's
        // pressed and released flags.
        input.Update();
        const Edges got{input.PointerPressedThisFrame(), input.PointerReleasedThisFrame(),
                        input.IsPointerHeld()};
        EXPECT_EQ(Describe(got), c.Expected[f]) << c.Name << ", frame " << f;
        if (!c.Frames[f].empty()) {
            EXPECT_EQ(input.GetPointerPosition(), glm::vec2(x, 2 * x)) << "the last event's position wins";
        }
    }
}

// The flags record what happened in the frame, not just the difference between its start and end.
// "du" sets both pressed and released though the pointer ends up as it began, and "ud" while held
// sets all three. A second down while held, or an up while already up, sets no flag.
INSTANTIATE_TEST_SUITE_P(
    Table, PointerEdges,
    ::testing::Values(
        EdgeCase{"press, hold, release", {"d", "", "m", "u", ""}, {"P-H", "--H", "--H", "-R-", "---"}},
        EdgeCase{"press and release in one frame", {"du", ""}, {"PR-", "---"}},
        EdgeCase{"release and press again in one frame", {"d", "ud", "u"}, {"P-H", "PRH", "-R-"}},
        EdgeCase{"second press while held is no edge", {"d", "d", "u", "u"}, {"P-H", "--H", "-R-", "---"}},
        EdgeCase{"release while up is no edge", {"u", "m"}, {"---", "---"}}),
    [](const auto& info) {
        std::string name = info.param.Name;
        // GoogleTest allows only letters, digits and underscores here, so "press, hold, release"
        // becomes "press__hold__release". The cast is needed because isalnum is undefined for
        // negative char values.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(KeyEdges, KeysAreIndependentAndEdgesLastOneFrame) {
    Input input;
    input.Push(InputEvent::KeyDown(Key::Escape));
    input.Push(InputEvent::KeyDown(Key::F12));
    input.Update();
    EXPECT_TRUE(input.KeyPressedThisFrame(Key::Escape));
    EXPECT_TRUE(input.KeyPressedThisFrame(Key::F12));
    EXPECT_FALSE(input.IsKeyHeld(Key::A));

    // Released and pressed again within one frame: both edges must show, and the key must end up
    // held.
    input.Push(InputEvent::KeyUp(Key::Escape));
    input.Push(InputEvent::KeyDown(Key::Escape)); // a repeat while held would be ignored; this is a new press
    input.Update();
    EXPECT_TRUE(input.KeyReleasedThisFrame(Key::Escape));
    EXPECT_TRUE(input.KeyPressedThisFrame(Key::Escape));
    EXPECT_TRUE(input.IsKeyHeld(Key::Escape));
    // F12 went down a frame earlier, so its edge is gone although the key is still held.
    EXPECT_FALSE(input.KeyPressedThisFrame(Key::F12));
    EXPECT_TRUE(input.IsKeyHeld(Key::F12));

    input.ReleaseAll(); // focus lost: everything held comes up at the next frame
    input.Update();
    EXPECT_TRUE(input.KeyReleasedThisFrame(Key::Escape));
    EXPECT_TRUE(input.KeyReleasedThisFrame(Key::F12));
    EXPECT_FALSE(input.IsKeyHeld(Key::Escape));
    EXPECT_FALSE(input.IsKeyHeld(Key::F12));
}

TEST(KeyNames, EveryKeyRoundTripsThroughItsName) {
    // Relies on the key values running from 0 to KeyCount - 1 without gaps.
    for (int i = 0; i < Engine::KeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        EXPECT_EQ(Engine::KeyFromName(Engine::ToString(key)), key) << Engine::ToString(key);
    }
    EXPECT_EQ(Engine::KeyFromName("escape"), std::nullopt) << "names are case-sensitive";
    EXPECT_EQ(Engine::ToString(Key::F10), "F10");
}

// Reads the pointer in Update, as game code does.
class PointerReader : public Engine::Component {
public:
    // Not owned, and must be set before the first Update, which uses it unchecked.
    Input* From = nullptr;
    std::vector<int> PressFrames;

protected:
    void Update() override {
        // Both branches advance the counter, so the first Update is frame 1 and the recorded
        // numbers match the test's own frame count.
        if (From->PointerPressedThisFrame())
            PressFrames.push_back(static_cast<int>(++_frame));
        else
            ++_frame;
    }

private:
    int _frame = 0;
};

TEST(InputInLoop, FeedersThenQueueThenListenersAllBeforeUpdate) {
    Engine::SceneManager scenes;
    scenes.CreateScene("Main");
    Engine::Loop loop(scenes);
    Input input;
    input.AttachTo(loop);
    auto& reader = scenes.CreateObject("Reader").AddComponent<PointerReader>();
    reader.From = &input;

    std::vector<std::string> order;
    int frame = 0;
    // The press is pushed from within frame 2 and must show in that same frame, which works only
    // if the queue is applied after the feeders have run.
    input.AddFeeder([&](Input& in) {
        ++frame;
        order.push_back("feeder");
        if (frame == 2) in.Push(InputEvent::PointerDown({5.0f, 6.0f}));
    });
    input.AddListener([&](const Input& in) {
        order.push_back(in.PointerPressedThisFrame() ? "listener:pressed" : "listener");
    });

    input.Push(InputEvent::PointerMove({1.0f, 1.0f})); // queued between frames: applied in frame 1
    loop.Tick();
    EXPECT_EQ(input.GetPointerPosition(), glm::vec2(1.0f, 1.0f));
    loop.Tick();
    loop.Tick();
    // Three ticks give three pairs, and the press shows in the second pair alone.
    EXPECT_EQ(order, (std::vector<std::string>{"feeder", "listener", "feeder", "listener:pressed", "feeder",
                                               "listener"}));
    EXPECT_EQ(reader.PressFrames, std::vector<int>{2}) << "Update sees the press in its frame only";

    // The pointer has been down since frame 2. After detaching, a tick no longer calls Update, so
    // the release below stays in the queue and the held flag keeps its value.
    input.Detach();
    input.Push(InputEvent::PointerUp({0.0f, 0.0f}));
    loop.Tick();
    EXPECT_TRUE(input.IsPointerHeld()) << "a detached input no longer updates with the loop";
    EXPECT_EQ(input.GetQueuedCount(), 1);
}

} // namespace
