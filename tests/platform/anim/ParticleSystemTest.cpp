/*
 * Checks when a particle system emits, stops, reports its stop and repeats itself, how its
 * particles move, and how burst lists are read from JSON. Most system tests build an Effect in a
 * new World, tick a known number of frames and compare particle counts, states or the frames noted
 * by StopListener. Configuration has to be finished before the object is activated, because
 * activation may start playback at once. The burst reader test needs no world and looks only at
 * the parsed result and the collected errors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "AnimTestSupport.h"
#include "platform/anim/ParticleBurstReader.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/content/StrictJson.h"
#include "platform/scene/Random.h"

namespace {

using AnimTest::kFrame;
using AnimTest::World;
using Engine::ParticleStopBehavior;
using Engine::ParticleSystem;

// Records the frames in which its object's particle system reported a stop.
class StopListener : public Engine::Component {
public:
    std::vector<int> Frames;
    // The frame count starts with the World, so it can be compared directly with the frame numbers
    // a test counts itself.
    void OnParticleSystemStopped() override { Frames.push_back(Engine::Time::FrameCount()); }
};

// An object, switched off while its system is configured (so PlayOnAwake sees the settings).
struct Effect {
    // The order matters: the object is inactive while components are added and configured, and
    // SetActive(true) comes last. Both components sit on the same object, which is how the
    // listener gets the system's report.
    Effect(World& w, const std::function<void(ParticleSystem&)>& configure) {
        Engine::SceneObject& object = w.Manager.CreateObject("Effect");
        object.SetActive(false);
        System = &object.AddComponent<ParticleSystem>();
        Listener = &object.AddComponent<StopListener>();
        configure(*System);
        object.SetActive(true);
    }
    // Both pointers refer to components of an object in the World passed in, so an Effect must not
    // be used after that World is gone.
    ParticleSystem* System;
    StopListener* Listener;
};

struct StopCase {
    const char* Name;
    std::function<void(ParticleSystem&)> Configure;
    int StopAtFrame; // -1: never stopped by hand
    // Without a stop by hand this value is not used.
    ParticleStopBehavior Behavior;
    int Frames;
    // False means the system must still be alive after the last frame and must have reported
    // nothing.
    bool Reports;
};
std::ostream& operator<<(std::ostream& out, const StopCase& c) {
    return out << c.Name;
}

class ParticleStops : public ::testing::TestWithParam<StopCase> {};

// The stop is reported once, in the first frame in which the system has ended emission and holds no
// particle, and never while it still emits or particles live.
TEST_P(ParticleStops, AreReportedOnceAfterTheLastParticle) {
    const StopCase& c = GetParam();
    World w;
    Effect e(w, c.Configure);
    int quietFrom = -1; // first frame that ended with nothing emitting and nothing alive
    for (int frame = 1; frame <= c.Frames; ++frame) {
        // Stop comes before the tick, so frame StopAtFrame is already the first one without
        // emission.
        if (frame == c.StopAtFrame) e.System->Stop(c.Behavior);
        w.Tick();
        // Only the first quiet frame is kept. The ticks go on afterwards, so a second report would
        // show up as an extra entry in the listener.
        if (quietFrom < 0 && !e.System->IsAlive()) quietFrom = frame;
    }
    if (!c.Reports) {
        EXPECT_TRUE(e.Listener->Frames.empty());
        EXPECT_TRUE(e.System->IsAlive());
        return;
    }
    ASSERT_GT(quietFrom, 0) << "the system never went quiet";
    // Comparing the whole list catches an early, a late and a repeated report at once.
    EXPECT_EQ(e.Listener->Frames, std::vector<int>{quietFrom});
}

// Five particles are born at time 0 and live at least 0.9 s, well past the 0.5 s of emission. The
// report therefore has to wait for the particles and not just for the duration.
void OneShotBurst(ParticleSystem& s) {
    s.Loop = false;
    s.Duration = 0.5f;
    s.RateOverTime = 0.0f;
    s.Bursts = {{0.0f, 5}};
    s.StartLifetime = {0.9f, 1.0f};
}
// At 30 particles per second one is owed every second frame, and each lives at least 0.4 s, so the
// loop does not run empty between emissions.
void Looping(ParticleSystem& s) {
    s.Loop = true;
    s.Duration = 0.5f;
    s.RateOverTime = 30.0f;
    s.StartLifetime = {0.4f, 0.5f};
}

// The frame limits leave room for the last particle: a burst is over after about 60 frames and
// gets 120, while clearing in frame 20 needs no wait and gets 30. LoopKeepsPlaying runs 10 s,
// twenty times its duration, to show that the end of a cycle is not taken for a stop.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleStops,
    ::testing::Values(
        StopCase{"OneShotAfterItsParticles", OneShotBurst, -1, ParticleStopBehavior::StopEmitting, 120, true},
        StopCase{"OneShotWithoutParticles",
                 [](ParticleSystem& s) {
                     OneShotBurst(s);
                     // With no burst and a rate of 0 nothing is ever born, so the end of the
                     // duration alone must bring the report.
                     s.Bursts.clear();
                 },
                 -1, ParticleStopBehavior::StopEmitting, 60, true},
        StopCase{"StoppedLoopAfterItsParticles", Looping, 20, ParticleStopBehavior::StopEmitting, 90, true},
        StopCase{"StoppedAndCleared", Looping, 20, ParticleStopBehavior::StopEmittingAndClear, 30, true},
        StopCase{"StoppedOneShotEarly", OneShotBurst, 10, ParticleStopBehavior::StopEmitting, 120, true},
        StopCase{"LoopKeepsPlaying", Looping, -1, ParticleStopBehavior::StopEmitting, 600, false}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.Name); });

TEST(ParticleSystem, OneShotStopsEmittingAtItsDurationAndPlaysAgainOnRequest) {
    World w;
    Effect e(w, OneShotBurst);
    // After 29 frames, 0.483 s have passed, one frame short of the duration. IsPlaying covers
    // emission only, so one tick later it turns false although five particles are still alive.
    w.Tick(29);
    EXPECT_TRUE(e.System->IsPlaying());
    EXPECT_EQ(e.System->GetParticleCount(), 5);
    w.Tick();
    EXPECT_FALSE(e.System->IsPlaying()) << "0.5 s of emission end in frame 30";
    EXPECT_EQ(e.System->GetParticleCount(), 5) << "its particles play out";
    // This reaches frame 90, or 1.5 s, past the longest lifetime of 1 s, so the stop has been
    // reported before Play is called again.
    w.Tick(60);
    ASSERT_EQ(e.Listener->Frames.size(), 1u);
    e.System->Play();
    w.Tick();
    EXPECT_TRUE(e.System->IsPlaying());
    EXPECT_EQ(e.System->GetParticleCount(), 5) << "a new cycle bursts again";
}

TEST(ParticleSystem, StopOnAStoppedSystemReportsNothing) {
    World w;
    // Without PlayOnAwake the activation in Effect starts nothing, so Stop finds no playback to
    // end and none to report.
    Effect e(w, [](ParticleSystem& s) { s.PlayOnAwake = false; });
    e.System->Stop();
    w.Tick(10);
    EXPECT_TRUE(e.Listener->Frames.empty());
    EXPECT_FALSE(e.System->IsAlive());
}

TEST(ParticleSystem, SwitchingOffClearsWithoutReport) {
    World w;
    Effect e(w, Looping);
    w.Tick(10);
    // Without living particles the zero count after switching off would prove nothing.
    ASSERT_GT(e.System->GetParticleCount(), 0);
    e.System->GetSceneObject().SetActive(false);
    // The extra frames give a delayed report the chance to appear.
    w.Tick(60);
    EXPECT_EQ(e.System->GetParticleCount(), 0);
    EXPECT_FALSE(e.System->IsPlaying());
    EXPECT_TRUE(e.Listener->Frames.empty());
    e.System->GetSceneObject().SetActive(true); // PlayOnAwake starts it again
    // There is no tick in between: activation itself has to start the system.
    EXPECT_TRUE(e.System->IsPlaying());
}

TEST(ParticleSystem, EmitsAtItsRateUpToMaxParticles) {
    World w;
    Effect e(w, [](ParticleSystem& s) {
        s.RateOverTime = 20.0f;
        // A lifetime of 100 s keeps particles from dying during the test, so the count equals the
        // number emitted.
        s.StartLifetime = {100.0f, 100.0f};
        s.MaxParticles = 30;
    });
    w.Tick(63); // 1.05 s: 21 owed
    EXPECT_EQ(e.System->GetParticleCount(), 21);
    // After 123 frames, or 2.05 s, 41 particles are owed, but the limit holds the count at 30.
    w.Tick(60);
    EXPECT_EQ(e.System->GetParticleCount(), 30);
}

TEST(ParticleSystem, ParticlesFlyFromTheEmitterAndFall) {
    World w;
    const glm::vec3 origin(1.0f, 2.0f, 3.0f);
    Effect e(w, [&](ParticleSystem& s) {
        s.GetTransform().SetPosition(origin);
        s.GetTransform().SetRotation(
            glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f))); // +z to +x
        // A cone without angle or radius emits from a single point in a single direction, so the
        // paths can be computed exactly.
        s.Shape = Engine::ParticleShape::Cone;
        s.ShapeAngle = 0.0f;
        s.ShapeRadius = 0.0f;
        s.StartSpeed = {4.0f, 4.0f};
        s.StartSize = {0.25f, 0.75f};
        s.StartColor = glm::vec4(1.0f, 0.5f, 0.0f, 1.0f);
        s.GravityModifier = 1.0f;
        s.RateOverTime = 0.0f;
        s.Bursts = {{0.0f, 3}};
    });
    w.Tick(31); // born in frame 1, then 30 frames of flight
    ASSERT_EQ(e.System->GetParticleCount(), 3);
    // Half a second of flight gives x = 1 + 4 × 0.5 = 3. In y, step k falls by k × 9.81 × kFrame²,
    // and 1 + 2 + … + 30 = 465, so the drop is 1.267. The formula for continuous free fall gives
    // 1.226, far outside the tolerance.
    const double t = 30 * kFrame;
    for (const Engine::Particle& p : e.System->GetParticles()) {
        EXPECT_NEAR(p.Position.x, origin.x + 4.0 * t, 1e-3);
        EXPECT_NEAR(p.Position.z, origin.z, 1e-3);
        // Explicit Euler: the velocity falls before each move.
        EXPECT_NEAR(p.Position.y, origin.y - 9.81 * kFrame * kFrame * 30 * 31 / 2, 1e-3);
        EXPECT_NEAR(p.Velocity.y, -9.81 * t, 1e-3);
        EXPECT_NEAR(p.Age, t, 1e-4);
        EXPECT_GE(p.Size, 0.25f);
        EXPECT_LE(p.Size, 0.75f);
        EXPECT_EQ(p.Color, glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
    }
}

// The particles of one system after a second of play, emitted from a sphere.
std::vector<glm::vec3> RunWithSharedSeed(uint64_t seed, bool autoSeed = true) {
    // The shared source is seeded before the effect exists, because a system with an automatic
    // seed depends on that source's state.
    Engine::Random::InitState(seed);
    World w;
    Effect e(w, [&](ParticleSystem& s) {
        s.Shape = Engine::ParticleShape::Sphere;
        s.StartSpeed = {1.0f, 3.0f};
        s.StartLifetime = {0.5f, 2.0f};
        s.RateOverTime = 40.0f;
        s.UseAutoRandomSeed = autoSeed;
        // This seed counts only when autoSeed is false. With automatic seeding the shared source
        // decides.
        s.RandomSeed = 7;
    });
    // Lifetimes start at 0.5 s, so some particles have already died after 1 s. The count and order
    // of the positions then depend on the random draws too.
    w.Tick(60);
    std::vector<glm::vec3> positions;
    for (const Engine::Particle& p : e.System->GetParticles()) positions.push_back(p.Position);
    return positions;
}

TEST(ParticleSystem, IsDeterministicForASeed) {
    const std::vector<glm::vec3> first = RunWithSharedSeed(42);
    // Two empty runs would also be equal, so the comparison needs a real number of particles.
    ASSERT_GT(first.size(), 10u);
    // The positions are compared exactly, without a tolerance: the same seed must give the same
    // floats.
    EXPECT_EQ(RunWithSharedSeed(42), first);
    EXPECT_NE(RunWithSharedSeed(43), first) << "the shared random source seeds the system";
    // A fixed seed ignores the shared source.
    EXPECT_EQ(RunWithSharedSeed(1, false), RunWithSharedSeed(2, false));
    EXPECT_NE(RunWithSharedSeed(1, false), first);
}

struct BurstCase {
    const char* Json;
    int Bursts;          // read; -1: refused
    const char* Pointer; // of the error when refused
};

TEST(ParticleBurstReader, ReadsBurstListsAndRefusesBadOnes) {
    // The pointer names the innermost offender: the field itself when it is no list, otherwise the
    // member by index. An absent count is reported at the path where it should stand, and an
    // unknown key at its own path.
    const BurstCase cases[] = {
        {R"({"b": [{"time": 0, "count": 12}, {"time": 0.25, "count": 1}]})", 2, ""},
        {R"({"b": []})", 0, ""},
        {R"({"b": 3})", -1, "/b"},
        {R"({"b": [{"time": -1, "count": 2}]})", -1, "/b/0/time"},
        {R"({"b": [{"time": 0, "count": 0}]})", -1, "/b/0/count"},
        {R"({"b": [{"time": 0}]})", -1, "/b/0/count"},
        {R"({"b": [{"time": 0, "count": 1, "cycles": 2}]})", -1, "/b/0/cycles"},
    };
    for (const BurstCase& c : cases) {
        Engine::ContentErrors errors;
        auto json = Engine::ParseStrictJson(c.Json, "fx.json", {}, errors);
        // Each text is well-formed JSON, so a failure here is not one of the refusals under test.
        ASSERT_TRUE(json.has_value());
        Engine::ObjectReader root(*json, "fx.json", errors);
        auto bursts = Engine::ReadParticleBursts(root.Field("b"));
        root.Finish();
        if (c.Bursts < 0) {
            EXPECT_FALSE(bursts.has_value()) << c.Json;
            // One bad value must give exactly one error, without follow-up errors from the entries
            // around it. The check also guards the access to the first item.
            ASSERT_EQ(errors.Count(), 1u) << errors.Format();
            EXPECT_EQ(errors.Items()[0].Pointer, c.Pointer);
        } else {
            ASSERT_TRUE(bursts.has_value()) << errors.Format();
            EXPECT_EQ(static_cast<int>(bursts->size()), c.Bursts);
            EXPECT_TRUE(errors.Empty()) << errors.Format();
        }
    }
}

} // namespace
