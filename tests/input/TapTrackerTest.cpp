#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/Components.h"
#include "input/PointerInput.h"
#include "input/TapTrackerSystem.h"
#include "platform/input/Input.h"
#include "platform/services/Log.h"

namespace {

using namespace Modules::UserInput;

// What one frame's pointer does before the systems run: "d" down, "u" up, in order ("" nothing).
struct TapCase {
    const char* Name;
    std::vector<std::string> Frames;
    // Expected tap entities after each frame's run: "D" OnScreenTapDown, "H" OnScreenHold, "U" OnScreenTapUp.
    std::vector<std::string> Expected;
};

void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.Name;
}

struct Tracker {
    Tracker() {
        BindPointerInput(Pointer);
        Group.Add<TapTrackerSystem>();
        Group.Init();
    }
    ~Tracker() { UnbindPointerInput(); }

    void Frame(const std::string& events) {
        for (char e : events)
            Pointer.Push(e == 'd' ? Engine::InputEvent::PointerDown({10, 10})
                                  : Engine::InputEvent::PointerUp({10, 10}));
        Pointer.Update();
        Group.Run();
    }
    // The tap entities present, as letters; each kind must be on at most one entity.
    std::string State() {
        std::string state;
        const auto add = [&](auto tag, char letter) {
            using Tag = decltype(tag);
            const int count = World.GetPool<Tag>().Count();
            EXPECT_LE(count, 1) << letter;
            if (count > 0) state += letter;
        };
        add(OnScreenTapDown{}, 'D');
        add(OnScreenHold{}, 'H');
        add(OnScreenTapUp{}, 'U');
        return state;
    }
    int HoldEntity() {
        auto& pool = World.GetPool<OnScreenHold>();
        return pool.Count() > 0 ? pool.Entities()[0] : -1;
    }

    Engine::Input Pointer;
    Ecs::World World;
    Ecs::Systems Group{World, "UserInput"};
};

class TapTracking : public ::testing::TestWithParam<TapCase> {};

TEST_P(TapTracking, TapEntitiesFollowThePointerFrameByFrame) {
    const TapCase& c = GetParam();
    ASSERT_EQ(c.Frames.size(), c.Expected.size());
    Tracker tracker;
    for (std::size_t i = 0; i < c.Frames.size(); ++i) {
        tracker.Frame(c.Frames[i]);
        EXPECT_EQ(tracker.State(), c.Expected[i]) << "frame " << i << " (\"" << c.Frames[i] << "\")";
    }
    // Tap entities carry their tag only, so nothing else is left once the pointer is up and idle.
    tracker.Frame("");
    tracker.Frame("");
    EXPECT_EQ(tracker.World.GetEntitiesCount(), tracker.State().empty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TapTracking,
    ::testing::Values(
        TapCase{"TapOverSeveralFrames", {"", "d", "", "", "u", ""}, {"", "DH", "H", "H", "U", ""}},
        TapCase{"PressAndReleaseInOneFrame", {"du", "", ""}, {"DU", "", ""}},
        // Released and pressed again in the frame after the press: the new press is lost.
        TapCase{"RepressRightAfterAPressFrame", {"d", "ud", "", "u"}, {"DH", "HU", "H", "U"}},
        TapCase{"RepressLater", {"d", "", "ud", ""}, {"DH", "H", "DHU", "H"}},
        TapCase{"TwoQuickTapsInConsecutiveFrames", {"du", "du", "du"}, {"DU", "U", "DU"}},
        TapCase{"ReleaseWithoutPress", {"u", ""}, {"", ""}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TapTracking, OneHoldEntityLastsForTheWholeHoldFromThePressFrame) {
    Tracker tracker;
    tracker.Frame("d");
    const int hold = tracker.HoldEntity();
    ASSERT_GE(hold, 0);
    const Ecs::PackedEntity packed = tracker.World.PackEntity(hold);
    for (int frame = 1; frame < 10; ++frame) {
        tracker.Frame("");
        EXPECT_EQ(tracker.HoldEntity(), hold) << "held frame " << frame;
    }
    tracker.Frame("u");
    EXPECT_FALSE(packed.IsAlive(tracker.World));
}

TEST(TapTracking, WithoutABoundInputThePointerReadsAsUpAndThatIsLoggedOnce) {
    Tracker tracker;
    tracker.Frame("d");
    ASSERT_EQ(tracker.State(), "DH");
    UnbindPointerInput();
    Engine::Log::ScopedCapture capture;
    tracker.Frame("");
    tracker.Frame("");
    EXPECT_EQ(tracker.State(), "");
    EXPECT_EQ(capture.Count("no pointer input is bound"), 1);
}

TEST(PointerInputBinding, ExpiresWithTheInput) {
    {
        Engine::Input input;
        BindPointerInput(input);
        EXPECT_EQ(GetPointerInput(), &input);
    }
    EXPECT_EQ(GetPointerInput(), nullptr);
}

} // namespace
