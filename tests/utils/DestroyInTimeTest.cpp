#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "utils/DestroyInTime.h"

namespace {

using Modules::Utils::SceneComponents::DestroyInTime;

struct LifeCase {
    float LifeTime;
    int DestroyedInFrame; // at 1/60 s frames, added before the first frame
};

void PrintTo(const LifeCase& c, std::ostream* os) {
    *os << c.LifeTime << " s";
}

class DestroyInTimeLife : public ::testing::TestWithParam<LifeCase> {};

TEST_P(DestroyInTimeLife, ObjectGoesInTheFirstFrameWhoseTimeReachesStartPlusLifeTime) {
    const LifeCase& c = GetParam();
    Engine::SceneManager manager;
    manager.CreateScene("Main", 1);
    Engine::Loop loop(manager);
    Engine::SceneObject& object = manager.CreateObject("Effect");
    Engine::SceneObject& child = manager.CreateObject("Sparks", &object);
    object.AddComponent<DestroyInTime>().LifeTime = c.LifeTime; // set after adding: Start reads it
    const Engine::ObjectHandle handle = object.GetHandle();
    const Engine::ObjectHandle childHandle = child.GetHandle();

    int frame = 0;
    while (handle.IsAlive() && frame < 600) {
        loop.Tick();
        ++frame;
    }
    EXPECT_EQ(frame, c.DestroyedInFrame);
    EXPECT_FALSE(childHandle.IsAlive()) << "the whole object goes";
}

// Start runs in frame 1's Update at time 1/60; the object goes in the first frame n with
// n/60 >= 1/60 + LifeTime (values chosen away from frame edges, except 0).
INSTANTIATE_TEST_SUITE_P(Cases, DestroyInTimeLife,
                         ::testing::Values(LifeCase{0.0f, 1}, LifeCase{-2.0f, 1}, LifeCase{0.26f, 17},
                                           LifeCase{0.51f, 32}, LifeCase{2.005f, 122}));

} // namespace
