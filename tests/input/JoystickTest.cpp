// The joystick as the thumb drives it: the tap tracker and JoystickSystem run frame by frame on a
// bound pointer (window pixels, y down), and the output is read from the JoystickData entity.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>

#include <glm/vec2.hpp>

#include "input/JoystickConfig.h"
#include "input/JoystickData.h"
#include "input/JoystickSystem.h"
#include "input/PointerInput.h"
#include "input/TapTrackerSystem.h"
#include "platform/input/Input.h"
#include "platform/ui/Screen.h"

namespace {

using namespace Modules::Joystick;

// Where the thumb goes down, in window pixels.
constexpr glm::vec2 kDown{500.0f, 1200.0f};

// Changes a default config for one case (nullptr: keep the defaults).
using Tuning = void (*)(JoystickConfig&);

// Each call to Down, MoveBy, Up or Frame plays exactly one frame, so Data() read afterwards shows
// the result of that frame. Every instance has its own world and pointer, so no touch state
// carries over between tests.
struct Thumb {
    explicit Thumb(Tuning tuning = nullptr) {
        config = std::make_shared<JoystickConfig>();
        // The tuning runs before the system is added and initialised, so the system never starts
        // with values the case meant to replace.
        if (tuning) tuning(*config);
        Modules::UserInput::BindPointerInput(pointer);
        // Added ahead of the joystick, the tap tracker runs first, so the joystick works on this
        // frame's tap state and not on the previous one's.
        group.Add<Modules::UserInput::TapTrackerSystem>();
        joystick = &group.Add<JoystickSystem>(config);
        group.Init();
    }
    // The bound input is a member of this object, so the binding is released here, before the
    // members are destroyed.
    ~Thumb() { Modules::UserInput::UnbindPointerInput(); }

    void Down(glm::vec2 at = kDown) { Frame(Engine::InputEvent::PointerDown(at)); }
    // Moves the thumb to `offset` from the touch-down point, screen axes (x right, y up).
    void MoveBy(glm::vec2 offset) {
        // The offset counts from kDown, not from the last position, so repeating a call keeps the
        // thumb still. Window y grows downwards, hence the minus: {0, 64} becomes window y 1200 -
        // 64 = 1136.
        Frame(Engine::InputEvent::PointerMove(kDown + glm::vec2(offset.x, -offset.y)));
    }
    // The release is reported at kDown wherever the thumb was, which lets a test tell the last
    // held input from one measured at the release position.
    void Up() { Frame(Engine::InputEvent::PointerUp(kDown)); }
    void Frame(const Engine::InputEvent& event) {
        pointer.Push(event);
        pointer.Update();
        group.Run();
    }
    // Looks the entity up anew on every call, because it can be destroyed and replaced between
    // frames, and checks that there is exactly one. The result refers into the pool, so copy any
    // value that is to be compared across frames.
    const JoystickData& Data() {
        auto& pool = world.GetPool<JoystickData>();
        EXPECT_EQ(pool.Count(), 1);
        return pool.Get(pool.Entities()[0]);
    }

    std::shared_ptr<JoystickConfig> config;
    Engine::Input pointer;
    Ecs::World world;
    // Declared after the world it is built on; members are destroyed in reverse order, so the
    // group also goes before the world.
    Ecs::Systems group{world, "Test"};
    JoystickSystem* joystick = nullptr;
};

// The thumb's offset from the touch-down point in one held frame, in screen pixels (y up).
struct DragCase {
    const char* Name;
    Tuning Config;
    glm::vec2 Offset;
    // In joystick radii, not pixels. The default radius works out at 128 pixels, so an offset of
    // 64 gives 0.5.
    glm::vec2 Expected;
};

// GoogleTest finds this overload by argument type and prints the case name in failures instead of
// the raw bytes of the struct.
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.Name;
}

// An offset of `length` pixels at `degrees` clockwise from straight up.
glm::vec2 AtAngle(float degrees, float length = 64.0f) {
    const float radians = degrees * 3.14159265f / 180.0f;
    // Sine gives x and cosine gives y because the angle starts at up, not at right: 30 degrees at
    // 64 pixels is about {32, 55.4}, and -30 degrees only flips the sign of x.
    return {length * std::sin(radians), length * std::cos(radians)};
}

class JoystickDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(JoystickDrag, InputFollowsTheThumbInRadii) {
    const DragCase& c = GetParam();
    Thumb thumb(c.Config);
    thumb.Down();
    EXPECT_EQ(thumb.Data().Input, glm::vec2(0.0f)) << "the touch-down frame has no offset yet";
    thumb.MoveBy(c.Offset);
    const glm::vec2 input = thumb.Data().Input;
    // The tolerance absorbs float rounding in the trigonometry and division; the bounds below are
    // exact, so rounding may not push an axis past 1.
    EXPECT_NEAR(input.x, c.Expected.x, 1e-4f);
    EXPECT_NEAR(input.y, c.Expected.y, 1e-4f);
    EXPECT_LE(std::abs(input.x), 1.0f);
    EXPECT_LE(std::abs(input.y), 1.0f);
    EXPECT_EQ(thumb.joystick->Direction(), input);
}

// AtAngle uses 64 pixels by default, half a radius, so the axis that is not snapped keeps 0.5 *
// cos(10°), about 0.492.
const float kCos10 = 0.5f * std::cos(10.0f * 3.14159265f / 180.0f);
const float kSin80 = 0.5f * std::sin(80.0f * 3.14159265f / 180.0f);

// Lengths are divided by 128 and capped at 1 without turning the vector: {300, -400} is 500 long
// and becomes {0.6, -0.8}. The dead zone includes its edge, as 32 / 128 = 0.25 still gives 0, and
// past it the value is not rescaled: 33 / 128 stays about 0.258. Snapping replaces one axis by -1,
// 0 or 1 according to the angle and leaves the other axis analogue.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickDrag,
    ::testing::Values(DragCase{"half a radius right", nullptr, {64, 0}, {0.5f, 0}},
                      DragCase{"two radii right is capped at one", nullptr, {256, 0}, {1, 0}},
                      DragCase{"screen up is positive y", nullptr, {0, 64}, {0, 0.5f}},
                      DragCase{"beyond the ring keeps the direction", nullptr, {300, -400}, {0.6f, -0.8f}},
                      DragCase{"inside the dead zone",
                               Tuning([](JoystickConfig& c) { c.DeadZone = 0.2f; }),
                               {20, 0},
                               {0, 0}},
                      DragCase{"exactly at the dead zone",
                               Tuning([](JoystickConfig& c) { c.DeadZone = 0.25f; }),
                               {0, -32},
                               {0, 0}},
                      DragCase{"just past the dead zone",
                               Tuning([](JoystickConfig& c) { c.DeadZone = 0.25f; }),
                               {0, -33},
                               {0, -33.0f / 128.0f}},
                      DragCase{"horizontal only drops vertical motion",
                               Tuning([](JoystickConfig& c) { c.axisOptions = AxisOptions::Horizontal; }),
                               {0, 100},
                               {0, 0}},
                      DragCase{"horizontal only keeps the x of a diagonal",
                               Tuning([](JoystickConfig& c) { c.axisOptions = AxisOptions::Horizontal; }),
                               {64, 64},
                               {0.5f, 0}},
                      DragCase{"vertical only keeps the y of a diagonal",
                               Tuning([](JoystickConfig& c) { c.axisOptions = AxisOptions::Vertical; }),
                               {64, 64},
                               {0, 0.5f}},
                      DragCase{"snap x: 10 degrees off up is 0",
                               Tuning([](JoystickConfig& c) { c.SnapX = true; }),
                               AtAngle(10),
                               {0, kCos10}},
                      DragCase{"snap x: 30 degrees off up is 1",
                               Tuning([](JoystickConfig& c) { c.SnapX = true; }),
                               AtAngle(30),
                               {1, 0.5f * std::cos(30.0f * 3.14159265f / 180.0f)}},
                      DragCase{"snap x: 30 degrees to the left is -1",
                               Tuning([](JoystickConfig& c) { c.SnapX = true; }),
                               AtAngle(-30),
                               {-1, 0.5f * std::cos(30.0f * 3.14159265f / 180.0f)}},
                      DragCase{"snap x: 170 degrees (almost down) is 0",
                               Tuning([](JoystickConfig& c) { c.SnapX = true; }),
                               AtAngle(170),
                               {0, -kCos10}},
                      DragCase{"snap y: 80 degrees (almost right) is 0",
                               Tuning([](JoystickConfig& c) { c.SnapY = true; }),
                               AtAngle(80),
                               {kSin80, 0}},
                      DragCase{"snap y: 135 degrees is -1",
                               Tuning([](JoystickConfig& c) { c.SnapY = true; }),
                               AtAngle(135),
                               {0.5f * std::sin(135.0f * 3.14159265f / 180.0f), -1}},
                      DragCase{"snap on one axis: any x becomes +-1",
                               Tuning(
                                   [](JoystickConfig& c) {
                                       // With a single axis the angle no longer counts, only the
                                       // sign. {-5, 60} lies about 5 degrees off up, nearer than
                                       // the 10-degree case that snaps to 0, yet x becomes -1.
                                       c.SnapX = true;
                                       c.axisOptions = AxisOptions::Horizontal;
                                   }),
                               {-5, 60},
                               {-1, 0}}),
    [](const ::testing::TestParamInfo<DragCase>& info) {
        std::string name = info.param.Name;
        // GoogleTest accepts only letters, digits and underscores in these names, and they must
        // stay unique after the replacement. The cast is needed because isalnum is undefined for
        // negative char values.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(Joystick, CentreIsTheTouchDownPointInScreenPixelsYUp) {
    Thumb thumb;
    thumb.Down();
    EXPECT_EQ(thumb.Data().BodyPosition, glm::vec2(kDown.x, Engine::Screen::Size().y - kDown.y));
    thumb.MoveBy({64, 0});
    EXPECT_EQ(thumb.Data().BodyPosition, glm::vec2(kDown.x, Engine::Screen::Size().y - kDown.y))
        << "a fixed centre stays where the thumb went down";
}

TEST(Joystick, DynamicCentreTrailsTheThumbPastTheThreshold) {
    Thumb thumb([](JoystickConfig& c) {
        c.isDynamic = true;
        c.MoveThreshold = 1.0f;
    });
    thumb.Down();
    // Taken by value, since the next frame changes the entity's BodyPosition.
    const glm::vec2 centre = thumb.Data().BodyPosition;
    thumb.MoveBy({256, 0});
    // The thumb is 256 / 128 = 2 radii out, one more than the threshold, so the centre follows by
    // that one radius, 128 pixels, while the input stays capped at 1.
    EXPECT_EQ(thumb.Data().BodyPosition, centre + glm::vec2(128, 0));
    EXPECT_EQ(thumb.Data().Input, glm::vec2(1, 0));
    // The thumb is now one radius from the new centre: nothing moves any more.
    thumb.MoveBy({256, 0});
    EXPECT_EQ(thumb.Data().BodyPosition, centre + glm::vec2(128, 0));
    EXPECT_EQ(thumb.Data().Input, glm::vec2(1, 0));
}

// InputDelta is previous minus current input, so moving outwards gives a negative delta. The
// second step goes from 0.5 to 96 / 128 = 0.75, hence -0.25, and the release from 0.75 to 0, hence
// +0.75.
TEST(Joystick, ReleaseZeroesTheInputAndReportsTheDrop) {
    Thumb thumb;
    thumb.Down();
    thumb.MoveBy({64, 0});
    EXPECT_EQ(thumb.Data().InputDelta, glm::vec2(-0.5f, 0)) << "previous (0) minus current (0.5)";
    thumb.MoveBy({96, 0});
    EXPECT_EQ(thumb.Data().InputDelta, glm::vec2(-0.25f, 0));
    thumb.Up();
    EXPECT_EQ(thumb.Data().Input, glm::vec2(0.0f));
    EXPECT_EQ(thumb.Data().InputDelta, glm::vec2(0.75f, 0)) << "the last held input";
    thumb.Frame(Engine::InputEvent::PointerMove(kDown + glm::vec2(300, 0)));
    EXPECT_EQ(thumb.Data().Input, glm::vec2(0.0f)) << "an idle pointer does not steer";
    EXPECT_EQ(thumb.Data().InputDelta, glm::vec2(0.0f));
}

TEST(Joystick, NewTouchStartsFromItsOwnCentre) {
    Thumb thumb;
    thumb.Down();
    thumb.MoveBy({128, 0});
    thumb.Up();
    // A move while the pointer is up comes between the touches, so neither the old centre nor this
    // position may leak into the next touch.
    thumb.Frame(Engine::InputEvent::PointerMove({0, 0}));
    thumb.Down({100, 100});
    EXPECT_EQ(thumb.Data().Input, glm::vec2(0.0f));
    EXPECT_EQ(thumb.Data().BodyPosition, glm::vec2(100, Engine::Screen::Size().y - 100));
}

// Runs with no tap tracker in the group and a null config: the system still has to create its data
// entity and report a zero direction.
TEST(Joystick, WithoutAConfigTheDefaultsSteer) {
    Ecs::World world;
    Ecs::Systems group{world, "Test"};
    auto& joystick = group.Add<JoystickSystem>(nullptr);
    group.Init();
    group.Run();
    EXPECT_EQ(world.GetPool<JoystickData>().Count(), 1);
    EXPECT_EQ(joystick.Direction(), glm::vec2(0.0f));
}

TEST(Joystick, DataEntityComesBackIfDestroyed) {
    Thumb thumb;
    thumb.Down();
    auto& pool = thumb.world.GetPool<JoystickData>();
    // Deletes the entity in the middle of a hold. The next frame must create it again and still
    // measure 64 pixels from the original touch-down point, so the centre cannot live in the
    // entity alone.
    thumb.world.DelEntity(pool.Entities()[0]);
    thumb.MoveBy({64, 0});
    EXPECT_EQ(thumb.Data().Input, glm::vec2(0.5f, 0));
}

} // namespace
