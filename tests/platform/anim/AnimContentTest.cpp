// The animation types as content names them: animators whose Controller is an "animator" document
// (one shared controller per address, clip events reaching an EventCounter), particle systems with
// their bursts, and the refusals of each.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "AnimTestSupport.h"
#include "platform/anim/EventCounter.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/Registration.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TempContentRoot.h"

namespace {

using namespace Engine;

// Built on first use, shared by all tests in the file and never deleted, so it outlives every
// database made from it. It is handed out as const, so no test can change the types another one
// sees.
const ComponentRegistry& Registry() {
    static const ComponentRegistry* registry = [] {
        auto* made = new ComponentRegistry();
        RegisterAnimTypes(*made);
        return made;
    }();
    return *registry;
}

// A looping half-second beat with an event at its middle, and a trigger that stops it.
const std::string kBeat = R"({"kind": "animator",
    "parameters": [{"name": "Rest", "type": "trigger"}],
    "layers": [{"name": "Base", "states": [
        {"name": "Beat", "length": 0.5, "loop": true, "events": [{"time": 0.5, "method": "Count"}]},
        {"name": "Rest", "length": 1}],
      "transitions": [{"from": "Beat", "to": "Rest", "conditions": [{"parameter": "Rest"}]}]}]})";

// The argument is pasted as raw JSON behind the "type" member and its comma. It must therefore
// hold at least one complete member, such as "Speed": -1 in quotes as JSON, with no comma at
// either end.
std::string Drummer(const std::string& animator) {
    return R"({"kind": "template", "components": [{"type": "Animator", )" + animator +
           R"(}, {"type": "EventCounter"}]})";
}

TEST(AnimContent, AnimatorsShareTheControllerOfAnAddressAndItsEventsReachTheCounter) {
    TempContentRoot root;
    root.Write("anim/beat.json", kBeat);
    root.Write("templates/drummer.json", Drummer(R"("Controller": "anim/beat", "Speed": 2)"));
    ContentDatabase content(root.Root(), Registry());
    AnimTest::World world;
    ContentErrors errors;
    const auto drummer = content.LoadTemplate("templates/drummer", errors);
    ASSERT_NE(drummer, nullptr) << errors.Format();

    // Two instances of one template show what is shared, the controller, and what is not, the
    // playing state and the event count.
    SceneObject* first = Instantiate(world.Manager, *drummer);
    SceneObject* second = Instantiate(world.Manager, *drummer);
    Animator* animator = first->GetComponent<Animator>();
    ASSERT_NE(animator->Controller, nullptr);
    EXPECT_EQ(second->GetComponent<Animator>()->Controller, animator->Controller);
    // Asking the database for the address again gives the very same object, so the sharing comes
    // from the address and not from the template.
    EXPECT_EQ(content.LoadAsset<AnimatorController>("anim/beat", errors), animator->Controller);
    EXPECT_EQ(animator->Controller->GetAddress(), "anim/beat");
    EXPECT_EQ(animator->Speed, 2.0f);
    EXPECT_EQ(animator->GetCurrentStateInfo().Name, "Beat");

    // At twice the tempo the event at 0.25 s of each pass comes every quarter second from 1/8 s on.
    const EventCounter* counter = first->GetComponent<EventCounter>();
    // The event sits at half of a 0.5 s state, which is 0.25 s, or 0.125 s at speed 2. A tick is
    // 1/60 s, so seven ticks reach 0.117 s, just short of it, and the eighth reaches 0.133 s.
    world.Tick(7);
    EXPECT_EQ(counter->GetCount(), 0);
    world.Tick(1);
    EXPECT_EQ(counter->GetCount(), 1);
    world.Tick(52); // 1 s in all: events at 1/8, 3/8, 5/8, 7/8 s
    EXPECT_EQ(counter->GetCount(), 4);
    EXPECT_EQ(second->GetComponent<EventCounter>()->GetCount(), 4);

    // The trigger is set on the first animator alone. During the next 60 ticks it sits in the
    // state without events and stays at 4, while the second goes on beating and gains four more,
    // making 8.
    animator->SetTrigger("Rest");
    world.Tick(60);
    EXPECT_EQ(counter->GetCount(), 4);
    EXPECT_EQ(second->GetComponent<EventCounter>()->GetCount(), 8) << "each animator keeps its own state";
}

TEST(AnimContent, EventCounterCountsByNameAndResets) {
    AnimTest::World world;
    EventCounter& counter = world.Manager.CreateObject("Counter").AddComponent<EventCounter>();
    // The message goes to the object by name, the way an outside caller would reach the counter,
    // and the result 1 matches the one component there that answers.
    EXPECT_EQ(counter.GetSceneObject().SendMessage("Count"), 1);
    EXPECT_EQ(counter.GetSceneObject().SendMessage("Count"), 1);
    EXPECT_EQ(counter.GetCount(), 2);
    // Here the method is called by name on the component itself, and the result tells that the
    // name was found.
    EXPECT_TRUE(counter.CallMethod("Reset"));
    EXPECT_EQ(counter.GetCount(), 0);
}

TEST(AnimContent, ParticleSystemsReadEveryField) {
    TempContentRoot root;
    // PlayOnAwake is turned off so that the instance can be checked as not playing. The two bursts
    // differ in both time and count, so a mix-up between entries or members would show.
    root.Write("templates/sparks.json", R"({"kind": "template", "components": [{"type": "ParticleSystem",
        "Duration": 2, "Loop": false, "PlayOnAwake": false, "StartLifetime": [0.5, 1], "StartSpeed": [2, 3],
        "StartSize": [0.1, 0.2], "StartColor": [1, 0.5, 0], "RateOverTime": 0,
        "Bursts": [{"time": 0, "count": 12}, {"time": 1.5, "count": 3}], "MaxParticles": 50,
        "GravityModifier": 0.5, "Shape": "Sphere", "ShapeAngle": 10, "ShapeRadius": 0.25,
        "UseAutoRandomSeed": false, "RandomSeed": 7}]})");
    root.Write("templates/plain.json", R"({"kind": "template", "components": [{"type": "ParticleSystem"}]})");
    ContentDatabase content(root.Root(), Registry());
    AnimTest::World world;
    ContentErrors errors;
    const auto sparks = content.LoadTemplate("templates/sparks", errors);
    const auto plain = content.LoadTemplate("templates/plain", errors);
    // Both templates are dereferenced below, so the test must stop here if either failed to load.
    ASSERT_TRUE(sparks && plain) << errors.Format();

    const ParticleSystem& p = *Instantiate(world.Manager, *sparks)->GetComponent<ParticleSystem>();
    EXPECT_EQ(p.Duration, 2.0f);
    EXPECT_FALSE(p.Loop);
    EXPECT_FALSE(p.PlayOnAwake);
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_EQ(p.StartLifetime, glm::vec2(0.5f, 1.0f));
    EXPECT_EQ(p.StartSpeed, glm::vec2(2.0f, 3.0f));
    EXPECT_EQ(p.StartSize, glm::vec2(0.1f, 0.2f));
    // The content gives three colour components; the missing alpha is filled in as 1.
    EXPECT_EQ(p.StartColor, glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(p.RateOverTime, 0.0f);
    ASSERT_EQ(p.Bursts.size(), 2u);
    EXPECT_EQ(p.Bursts[1].Time, 1.5f);
    EXPECT_EQ(p.Bursts[1].Count, 3);
    EXPECT_EQ(p.MaxParticles, 50);
    EXPECT_EQ(p.GravityModifier, 0.5f);
    EXPECT_EQ(p.Shape, ParticleShape::Sphere);
    EXPECT_EQ(p.ShapeAngle, 10.0f);
    EXPECT_EQ(p.ShapeRadius, 0.25f);
    EXPECT_FALSE(p.UseAutoRandomSeed);
    EXPECT_EQ(p.RandomSeed, 7u);

    // Absent fields keep the component's own defaults.
    const ParticleSystem& d = *Instantiate(world.Manager, *plain)->GetComponent<ParticleSystem>();
    // The defaults are compared with a component made in code rather than with literal numbers, so
    // changing a default does not break this test, but a reader that overwrites absent fields
    // does.
    const ParticleSystem& made = world.Manager.CreateObject("Reference").AddComponent<ParticleSystem>();
    EXPECT_EQ(d.Duration, made.Duration);
    EXPECT_EQ(d.Loop, made.Loop);
    EXPECT_EQ(d.StartLifetime, made.StartLifetime);
    EXPECT_EQ(d.RateOverTime, made.RateOverTime);
    EXPECT_EQ(d.MaxParticles, made.MaxParticles);
    EXPECT_EQ(d.Shape, made.Shape);
    EXPECT_EQ(d.ShapeAngle, made.ShapeAngle);
    EXPECT_TRUE(d.Bursts.empty());
    EXPECT_TRUE(d.IsPlaying()) << "PlayOnAwake by default";
}

// One document set that must fail to load, with the complete list of errors in the order they are
// reported. Files maps a path in the content folder to its text and must include templates/t.json,
// the template the test loads.
struct RefusalCase {
    std::string Name;
    std::map<std::string, std::string> Files;
    std::vector<std::pair<std::string, std::string>> Errors; // "file:pointer", message fragment
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of the
// struct. Failure output then shows the case name instead of raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.Name;
}

class AnimContentRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(AnimContentRefusals, NameTheFileAndPointer) {
    TempContentRoot root;
    for (const auto& [file, text] : GetParam().Files) root.Write(file, text);
    ContentDatabase content(root.Root(), Registry());
    ContentErrors errors;
    EXPECT_EQ(content.LoadTemplate("templates/t", errors), nullptr);
    // The count must match exactly, so an extra error fails the case too. It is a fatal check
    // because the loop below indexes the reported errors by the expected number.
    ASSERT_EQ(errors.Items().size(), GetParam().Errors.size()) << errors.Format();
    for (std::size_t i = 0; i < GetParam().Errors.size(); ++i) {
        const ContentError& got = errors.Items()[i];
        // File and pointer are compared whole, while the message need only contain the given
        // fragment, so its wording may grow around it.
        EXPECT_EQ(got.File + ":" + got.Pointer, GetParam().Errors[i].first) << got.Format();
        EXPECT_THAT(got.Message, testing::HasSubstr(GetParam().Errors[i].second)) << got.Format();
    }
}

// A broken controller gives two errors: first the template field that asked for it, then the cause
// inside the controller's own file. The numeric cases sit just outside their ranges: an event time
// of 2 where a fraction from 0 to 1 is due, a speed of -1, a burst count of 0. The lambda at the
// end turns Name into part of the test name, so names must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimContentRefusals,
    testing::Values(
        RefusalCase{"BrokenController",
                    {{"anim/beat.json", R"({"kind": "animator", "layers": [{"name": "Base", "states": [
                         {"name": "Beat", "length": 0.5, "events": [{"time": 2, "method": "Count"}]}]}]})"},
                     {"templates/t.json", Drummer(R"("Controller": "anim/beat")")}},
                    {{"templates/t.json:/components/0/Controller", R"(cannot load asset "anim/beat")"},
                     {"anim/beat.json:/layers/0/states/0/events/0/time", "expected a number in [0, 1]"}}},
        RefusalCase{"ControllerIsAnotherKindOfDocument",
                    {{"anim/beat.json", R"({"kind": "template"})"},
                     {"templates/t.json", Drummer(R"("Controller": "anim/beat")")}},
                    {{"templates/t.json:/components/0/Controller", R"(cannot load asset "anim/beat")"},
                     {"anim/beat.json:/kind", R"(got kind "template")"}}},
        RefusalCase{"NegativeSpeed",
                    {{"templates/t.json", Drummer(R"("Speed": -1)")}},
                    {{"templates/t.json:/components/0/Speed", "expected a number in [0, "}}},
        RefusalCase{"BadBurst",
                    {{"templates/t.json", R"({"kind": "template", "components": [{"type": "ParticleSystem",
                         "Bursts": [{"time": 0, "count": 0}]}]})"}},
                    {{"templates/t.json:/components/0/Bursts/0/count", "expected an integer in [1, 10000]"}}},
        RefusalCase{
            "UnknownShape",
            {{"templates/t.json", R"({"kind": "template", "components": [{"type": "ParticleSystem",
                         "Shape": "Box"}]})"}},
            {{"templates/t.json:/components/0/Shape", R"(expected one of "Sphere" (0), "Cone" (1))"}}}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.Name; });

} // namespace
