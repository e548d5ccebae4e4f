// TweenPlayer: authored steps read from content and played on their object, in sequence or in
// parallel, with loops; restarted, stopped and dropped safely; and the step reader's refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TweenTestSupport.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TempContentRoot.h"
#include "platform/services/Log.h"
#include "platform/tween/Registration.h"
#include "platform/tween/TweenPlayer.h"
#include "platform/tween/TweenStepReader.h"

namespace {

using namespace Engine;
using TweenTest::NearVec;

// Runs TweenPlayer components from authored JSON and tests the reader that turns that JSON into
// steps. ContentWorld writes a template to a temporary folder, loads it through the shared
// registry and instantiates it, after which the tests tick frames and compare position, scale and
// playing state. One table gives the expected state at chosen frames, and separate tests cover
// replaying, stopping, disabling, destroying and a missing tween manager. The reader tests skip
// the content database and hand parsed JSON directly to ReadTweenSteps, checking the values read
// or the exact list of errors.
const ComponentRegistry& Registry() {
    // Built on the first call and shared from then on. It is not deleted, so the reference stays
    // valid until the process ends.
    static const ComponentRegistry* registry = [] {
        auto* made = new ComponentRegistry();
        // The tween types must be registered before a content database uses the registry, since
        // the templates name "TweenPlayer" as a component type.
        RegisterTweenTypes(*made);
        return made;
    }();
    return *registry;
}

// A world with content: objects carrying a TweenPlayer authored as `player` (its JSON members).
struct ContentWorld : TweenTest::World {
    // Declared before Content so that it is destroyed after it: members go in reverse order, and
    // the database is gone before the folder it was opened on.
    TempContentRoot Root;
    // Empty until the first Build and replaced by each later one.
    std::unique_ptr<ContentDatabase> Content;

    // Pastes the members into a one-component template, loads it and puts an instance into the
    // scene. The text must be the inside of a JSON object, without its braces. Returns null if the
    // template does not load, with the reasons in the test output.
    SceneObject* Build(const std::string& player, glm::vec3 position = glm::vec3(0.0f)) {
        Root.Write("templates/t.json",
                   R"({"kind": "template", "components": [{"type": "TweenPlayer", )" + player + "}]}");
        // A new database for each call, because the same template file has just been overwritten
        // and must be read afresh.
        Content = std::make_unique<ContentDatabase>(Root.Root(), Registry());
        ContentErrors errors;
        const auto loaded = Content->LoadTemplate("templates/t", errors);
        // EXPECT instead of ASSERT, because gtest's ASSERT macros work only in functions that
        // return void; the next line therefore leaves by hand.
        EXPECT_NE(loaded, nullptr) << errors.Format();
        if (!loaded) return nullptr;
        SceneObject* object = Instantiate(Manager, *loaded);
        // Done before the first tick, so the steps begin from this position: the relative case
        // starts at z = 5 and keeps it.
        object->GetTransform().SetPosition(position);
        return object;
    }
};

// State the object must be in once the given frame has been played.
struct Checkpoint {
    // Counted from the start of the test; the rows of a case must rise, as the loop ticks the
    // difference between them.
    int Frame;
    glm::vec3 Position;
    glm::vec3 Scale;
    bool Playing;
    // Runs of the whole list of steps, not of single steps; a player that does not loop shows 1
    // when it is done.
    int CompletedLoops;
};

struct TimingCase {
    // Also becomes part of the gtest name, so it has to be unique and made of letters, digits and
    // underscores.
    std::string Name;
    std::string Player; // TweenPlayer members
    glm::vec3 Start;
    std::vector<Checkpoint> Checkpoints;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of the type. It
// makes messages show the case's name instead of the raw bytes of the struct.
void PrintTo(const TimingCase& c, std::ostream* out) {
    *out << c.Name;
}

class TweenPlayerTiming : public testing::TestWithParam<TimingCase> {};

TEST_P(TweenPlayerTiming, PlacesTheObjectAsAuthoredFrameByFrame) {
    ContentWorld world;
    SceneObject* object = world.Build(GetParam().Player, GetParam().Start);
    ASSERT_NE(object, nullptr);
    const TweenPlayer& player = *object->GetComponent<TweenPlayer>();
    int frame = 0;
    for (const Checkpoint& at : GetParam().Checkpoints) {
        // The checkpoints share one run, so a late one also depends on what the earlier frames
        // did.
        world.Tick(at.Frame - frame);
        frame = at.Frame;
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_THAT(object->GetTransform().GetPosition(), NearVec(at.Position, 1e-4f));
        EXPECT_THAT(object->GetTransform().GetLocalScale(), NearVec(at.Scale, 1e-4f));
        EXPECT_EQ(player.IsPlaying(), at.Playing);
        EXPECT_EQ(player.GetCompletedLoops(), at.CompletedLoops);
    }
}

// Scale of an object that no scale step has touched yet.
const glm::vec3 kOne(1.0f);

// In sequence the scale waits for the move (0.5 s) and its own delay (0.25 s), so it begins at
// frame 45; at frame 52 it has played 7 of 15 frames, giving 1 + 7/15. In parallel its delay
// counts from the start, so it begins at frame 15 and frame 29 shows 14 of 15. The endless case
// plays 615 frames, 20.5 loops of 30, so it is at x = 1 with 20 loops done. The second relative
// step adds to the end of the first: 0 + 1 + 1 = 2.
INSTANTIATE_TEST_SUITE_P(
    Table, TweenPlayerTiming,
    testing::Values(
        TimingCase{"SequencePlaysStepsInTurnDelaysIncluded",
                   R"("Steps": [{"type": "move", "to": [2, 0, 0], "duration": 0.5, "ease": "Linear"},
                                {"type": "scale", "to": [2, 2, 2], "duration": 0.25, "delay": 0.25, "ease": "Linear"}])",
                   glm::vec3(0.0f),
                   {{15, {1, 0, 0}, kOne, true, 0},
                    {30, {2, 0, 0}, kOne, true, 0},
                    {45, {2, 0, 0}, kOne, true, 0},
                    {52, {2, 0, 0}, glm::vec3(1.0f + 7.0f / 15.0f), true, 0},
                    {60, {2, 0, 0}, glm::vec3(2.0f), false, 1}}},
        TimingCase{"ParallelStartsEveryStepAtOnce",
                   R"("Order": "Parallel",
                      "Steps": [{"type": "move", "to": [2, 0, 0], "duration": 0.5, "ease": "Linear"},
                                {"type": "scale", "to": [2, 2, 2], "duration": 0.25, "delay": 0.25, "ease": "Linear"}])",
                   glm::vec3(0.0f),
                   {{15, {1, 0, 0}, kOne, true, 0},
                    {29, {2.0f * 29 / 30, 0, 0}, glm::vec3(1.0f + 14.0f / 15.0f), true, 0},
                    {30, {2, 0, 0}, glm::vec3(2.0f), false, 1}}},
        TimingCase{"YoyoLoopsComeBack",
                   R"("Loops": 2, "LoopType": "Yoyo",
                      "Steps": [{"type": "move", "to": [2, 0, 0], "duration": 0.5, "ease": "Linear"}])",
                   glm::vec3(0.0f),
                   {{30, {2, 0, 0}, kOne, true, 1},
                    {45, {1, 0, 0}, kOne, true, 1},
                    {60, {0, 0, 0}, kOne, false, 2}}},
        TimingCase{"RestartLoopsJumpBackEndlessly",
                   R"("Loops": -1,
                      "Steps": [{"type": "move", "to": [2, 0, 0], "duration": 0.5, "ease": "Linear"}])",
                   glm::vec3(0.0f),
                   {{45, {1, 0, 0}, kOne, true, 1}, {615, {1, 0, 0}, kOne, true, 20}}},
        TimingCase{"RelativeStepsOffsetFromWhereTheyStart",
                   R"("Steps": [{"type": "move", "to": [1, 0, 0], "duration": 0.25, "relative": true},
                                {"type": "move", "to": [1, 0, 0], "duration": 0.25, "relative": true}])",
                   glm::vec3(0, 0, 5),
                   {{15, {1, 0, 5}, kOne, true, 0}, {30, {2, 0, 5}, kOne, false, 1}}},
        TimingCase{"PunchesSpringBackToTheirStart",
                   R"("Steps": [{"type": "punchPosition", "punch": [0, 1, 0], "duration": 0.5, "vibrato": 4},
                                {"type": "punchScale", "punch": [0.5, 0.5, 0.5], "duration": 0.5}])",
                   glm::vec3(3, 0, 0),
                   {{30, {3, 0, 0}, kOne, true, 0}, {60, {3, 0, 0}, kOne, false, 1}}}),
    [](const testing::TestParamInfo<TimingCase>& info) { return info.param.Name; });

TEST(TweenPlayer, RotationStepsTurnTheObject) {
    ContentWorld world;
    SceneObject* object = world.Build(R"("Steps": [{"type": "rotate", "to": [0, 90, 0], "duration": 0.5},
                                 {"type": "localRotate", "to": [0, 0, 90], "duration": 0.5, "mode": "LocalAxisAdd"}])");
    ASSERT_NE(object, nullptr);
    world.Tick(30);
    // A yaw of 90 degrees turns forward from +z to +x.
    EXPECT_THAT(object->GetTransform().Forward(), NearVec(glm::vec3(1, 0, 0), 1e-4f));
    world.Tick(30);
    EXPECT_THAT(object->GetTransform().Forward(), NearVec(glm::vec3(1, 0, 0), 1e-4f)) << "rolled about +z";
    // The second step rolls about the object's own z axis, which now points along world +x.
    // Forward therefore stays, and up swings from +y to +z.
    EXPECT_THAT(object->GetTransform().Up(), NearVec(glm::vec3(0, 0, 1), 1e-4f));
}

TEST(TweenPlayer, PlayByNameRestartsFromWhereTheObjectIs) {
    ContentWorld world;
    // Without starting by itself the player must leave the object alone for the ten frames before
    // Play.
    SceneObject* object = world.Build(R"("PlayOnStart": false,
        "Steps": [{"type": "move", "to": [2, 0, 0], "duration": 1, "ease": "Linear"}])");
    ASSERT_NE(object, nullptr);
    TweenPlayer& player = *object->GetComponent<TweenPlayer>();
    world.Tick(10);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_THAT(object->GetTransform().GetPosition(), NearVec(glm::vec3(0.0f), 1e-6f));

    // Reaches Play through its name as a string; the result tells whether the call went through.
    ASSERT_TRUE(player.CallMethod("Play"));
    world.Tick(30);
    EXPECT_THAT(object->GetTransform().GetPosition(), NearVec(glm::vec3(1, 0, 0), 1e-4f));
    player.Play(); // again, from x = 1: half the way in the same second
    world.Tick(30);
    EXPECT_THAT(object->GetTransform().GetPosition(), NearVec(glm::vec3(1.5f, 0, 0), 1e-4f));
    // A first run left alive would keep writing the position too, pulling against the second.
    EXPECT_EQ(world.Tweens.GetTweenCount(), 1) << "the first run was killed";
    // Sixty frames after the second Play its full second is over, and the object reaches the
    // authored end.
    world.Tick(30);
    EXPECT_THAT(object->GetTransform().GetPosition(), NearVec(glm::vec3(2, 0, 0), 1e-4f));
}

// Four objects with the same step are interrupted in four ways at half time, x = 1. Another 30
// frames would take an undisturbed one to x = 2, so staying at 1 proves that its tween has
// stopped.
TEST(TweenPlayer, StoppingDisablingAndDestroyingLeaveTheObjectWhereItIs) {
    ContentWorld world;
    const std::string player =
        R"("Steps": [{"type": "move", "to": [2, 0, 0], "duration": 1, "ease": "Linear"}])";

    SceneObject* stopped = world.Build(player);
    SceneObject* disabled = world.Build(player);
    SceneObject* completed = world.Build(player);
    SceneObject* destroyed = world.Build(player);
    world.Tick(30);
    ASSERT_TRUE(stopped->GetComponent<TweenPlayer>()->CallMethod("Stop"));
    disabled->GetComponent<TweenPlayer>()->enabled = false;
    // Stop with true completes first, so this object alone ends at x = 2 and counts a finished
    // loop.
    completed->GetComponent<TweenPlayer>()->Stop(true);
    world.Manager.Destroy(*destroyed);
    world.Tick(30);

    EXPECT_THAT(stopped->GetTransform().GetPosition(), NearVec(glm::vec3(1, 0, 0), 1e-4f));
    EXPECT_THAT(disabled->GetTransform().GetPosition(), NearVec(glm::vec3(1, 0, 0), 1e-4f));
    EXPECT_THAT(completed->GetTransform().GetPosition(), NearVec(glm::vec3(2, 0, 0), 1e-4f));
    EXPECT_EQ(completed->GetComponent<TweenPlayer>()->GetCompletedLoops(), 1);
    // Covers the destroyed object too: its tween must be gone from the manager along with it.
    EXPECT_EQ(world.Tweens.GetTweenCount(), 0);

    disabled->GetComponent<TweenPlayer>()->enabled = true;
    world.Tick(10);
    EXPECT_FALSE(disabled->GetComponent<TweenPlayer>()->IsPlaying()) << "turning it on again does not replay";
}

TEST(TweenPlayer, WithoutATweenManagerWarnsOnceAndStaysStill) {
    // Opened before anything runs, so that the warning of the first tick is caught.
    Log::ScopedCapture log;
    // Scene and loop are set up by hand, since a World brings a tween manager with it.
    SceneManager manager;
    manager.CreateScene("Main", 1);
    Loop loop(manager, TweenTest::World::Config());
    // The test means nothing if a manager from elsewhere is still current, so it stops here in
    // that case.
    ASSERT_EQ(TweenManager::Current(), nullptr);
    SceneObject& object = manager.CreateObject("Lonely");
    TweenPlayer& player = object.AddComponent<TweenPlayer>();
    // A default step is enough; the list just must not be empty, so that there is something to
    // play.
    player.Steps = {TweenStep{}};
    loop.Tick();
    // A second attempt after the start on the first tick; both fail, but the log may hold one
    // warning.
    player.Play();
    loop.Tick();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(log.Count("TweenPlayer on 'Lonely': there is no tween manager"), 1);
}

// --- the step reader ---

struct Read {
    // Has no value when the reader refuses the list, which is different from an empty list.
    std::optional<std::vector<TweenStep>> Steps;
    ContentErrors Errors;
};

// Reads the text as if it stood under "/Steps" in "t.json"; both are labels that come back in the
// errors, and no file is opened.
Read ReadSteps(const std::string& text) {
    Read read;
    // Kept in a local because the reader gets a pointer to it. Text that is not JSON throws here,
    // so the refusal cases must be well-formed JSON with wrong content.
    const nlohmann::json json = nlohmann::json::parse(text);
    read.Steps = ReadTweenSteps(ValueReader(&json, "t.json", "/Steps", read.Errors));
    return read;
}

TEST(TweenStepReader, ReadsEveryMemberOfEveryStepType) {
    // The zero duration, the turn of 720 degrees and the mode written as the number 2 are
    // deliberate: all three are accepted.
    const Read read = ReadSteps(R"([
        {"type": "move", "to": [1, 2, 3], "duration": 0.5},
        {"type": "localMove", "to": [0, 1, 0], "duration": 0, "delay": 0.25, "ease": "InOutBack", "relative": true},
        {"type": "rotate", "to": [0, 720, 0], "duration": 2, "mode": "FastBeyond360"},
        {"type": "localRotate", "to": [0, 0, 90], "duration": 1, "mode": 2},
        {"type": "scale", "to": [2, 2, 2], "duration": 1, "ease": "Linear"},
        {"type": "punchPosition", "punch": [0, 1, 0], "duration": 0.3, "vibrato": 3, "elasticity": 0.5},
        {"type": "punchScale", "punch": [0.1, 0.1, 0.1], "duration": 0.2}])");
    ASSERT_TRUE(read.Steps) << read.Errors.Format();
    ASSERT_EQ(read.Steps->size(), 7u);
    const std::vector<TweenStep>& s = *read.Steps;
    // Members left out are compared with a fresh step, so changing a default does not break the
    // test.
    const TweenStep defaults;

    EXPECT_EQ(s[0].Type, TweenStepType::Move);
    EXPECT_EQ(s[0].Value, glm::vec3(1, 2, 3));
    EXPECT_EQ(s[0].Curve, kDefaultEase);
    EXPECT_EQ(s[0].Delay, 0.0f);
    EXPECT_FALSE(s[0].Relative);
    EXPECT_EQ(s[1].Type, TweenStepType::LocalMove);
    EXPECT_EQ(s[1].Duration, 0.0f);
    EXPECT_EQ(s[1].Delay, 0.25f);
    EXPECT_EQ(s[1].Curve, Ease::InOutBack);
    EXPECT_TRUE(s[1].Relative);
    EXPECT_EQ(s[2].Mode, RotateMode::FastBeyond360);
    // Kept as written and not wrapped to 0, which would lose the two full turns.
    EXPECT_EQ(s[2].Value.y, 720.0f);
    EXPECT_EQ(s[3].Type, TweenStepType::LocalRotate);
    EXPECT_EQ(s[3].Mode, RotateMode::LocalAxisAdd);
    EXPECT_EQ(s[4].Type, TweenStepType::Scale);
    EXPECT_EQ(s[4].Curve, Ease::Linear);
    EXPECT_EQ(s[5].Type, TweenStepType::PunchPosition);
    // "punch" lands in the same field as the "to" of the other steps.
    EXPECT_EQ(s[5].Value, glm::vec3(0, 1, 0));
    EXPECT_EQ(s[5].Vibrato, 3);
    EXPECT_EQ(s[5].Elasticity, 0.5f);
    EXPECT_EQ(s[6].Type, TweenStepType::PunchScale);
    EXPECT_EQ(s[6].Vibrato, defaults.Vibrato);
    EXPECT_EQ(s[6].Elasticity, defaults.Elasticity);
}

struct RefusalCase {
    std::string Name;
    std::string Steps;
    // Listed in the order they are reported, since the test compares them one by one.
    std::vector<std::pair<std::string, std::string>> Errors; // pointer, message fragment
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.Name;
}

class TweenStepRefusals : public testing::TestWithParam<RefusalCase> {};

// One bad step refuses the whole list, yet reading goes on so that the author sees the problems of
// several members and steps at once.
TEST_P(TweenStepRefusals, RefuseTheListAndNameEachProblem) {
    const Read read = ReadSteps(GetParam().Steps);
    EXPECT_FALSE(read.Steps);
    // An ASSERT, because the loop below indexes both lists with the same counter.
    ASSERT_EQ(read.Errors.Items().size(), GetParam().Errors.size()) << read.Errors.Format();
    for (std::size_t i = 0; i < GetParam().Errors.size(); ++i) {
        const ContentError& got = read.Errors.Items()[i];
        EXPECT_EQ(got.File, "t.json");
        EXPECT_EQ(got.Pointer, GetParam().Errors[i].first) << got.Format();
        EXPECT_THAT(got.Message, testing::HasSubstr(GetParam().Errors[i].second)) << got.Format();
    }
}

// A few rows depend on order. "mode" is reported before "vibrato" although it is written after it,
// as nlohmann's default object keeps its keys sorted. A member that belongs to another step type
// is refused for its name, even if its value would be valid there. In the last row the good first
// step does not save the list, and the error points at index 1.
INSTANTIATE_TEST_SUITE_P(
    Table, TweenStepRefusals,
    testing::Values(
        RefusalCase{"NotAList", R"({"type": "move"})", {{"/Steps", "expected an array of tween steps"}}},
        RefusalCase{"UnknownType",
                    R"([{"type": "moov", "to": [0, 0, 0], "duration": 1}])",
                    {{"/Steps/0/type", R"(unknown step type "moov" (did you mean "move"?)"}}},
        RefusalCase{"UnknownEase",
                    R"([{"type": "move", "to": [0, 0, 0], "duration": 1, "ease": "OutQaud"}])",
                    {{"/Steps/0/ease", R"(unknown ease "OutQaud" (did you mean "OutQuad"?)"}}},
        RefusalCase{
            "MissingDurationAndEnd",
            R"([{"type": "scale"}])",
            {{"/Steps/0/duration", "missing required field"}, {"/Steps/0/to", "missing required field"}}},
        RefusalCase{"NegativeDelay",
                    R"([{"type": "move", "to": [0, 0, 0], "duration": 1, "delay": -1}])",
                    {{"/Steps/0/delay", "expected a number in [0, 3600]"}}},
        RefusalCase{"MembersOfAnotherStepType",
                    R"([{"type": "move", "to": [0, 0, 0], "duration": 1, "vibrato": 3, "mode": "Fast"},
                        {"type": "punchScale", "punch": [1, 1, 1], "duration": 1, "ease": "Linear"}])",
                    {{"/Steps/0/mode", R"(unknown field "mode" for a "move" step)"},
                     {"/Steps/0/vibrato", R"(unknown field "vibrato" for a "move" step)"},
                     {"/Steps/1/ease", R"(unknown field "ease" for a "punchScale" step)"}}},
        RefusalCase{
            "PunchOutOfRange",
            R"([{"type": "punchPosition", "punch": [0, 1, 0], "duration": 1, "vibrato": 0, "elasticity": 2}])",
            {{"/Steps/0/vibrato", "expected an integer in [1, 100]"},
             {"/Steps/0/elasticity", "expected a number in [0, 1]"}}},
        RefusalCase{"OneBadStepAmongGoodOnes",
                    R"([{"type": "move", "to": [0, 0, 0], "duration": 1}, 5])",
                    {{"/Steps/1", "expected an object"}}}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.Name; });

} // namespace
