/*
 * Runs StateFactory and StateCleanupSystem in a small frame schedule and checks what systems at
 * different positions see. A state is an entity with a tag component, GameState and, in its frame
 * of entry, StateEnter. Schedule owns the world, the systems and one shared Trace, to which the
 * observers and entry handlers append, so comparing one vector checks both the states seen and
 * their order. A test usually settles a state, queues requests through Before or After, or creates
 * them between frames, then runs a frame and compares its trace.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/ecs/Systems.h"
#include "states/Components.h"
#include "states/StateCleanupSystem.h"
#include "states/StateFactory.h"

namespace {

using namespace Modules::EventGroup;
using Trace = std::vector<std::string>;

// Left without a body, so using it with a type that has no specialisation below fails the build
// instead of printing a wrong name.
template <class T> const char* Name();
template <> const char* Name<NextLevelState>() {
    return "NextLevel";
}
template <> const char* Name<GamePlayState>() {
    return "GamePlay";
}
template <> const char* Name<RoundCompletedState>() {
    return "RoundCompleted";
}
template <> const char* Name<RoundFailedState>() {
    return "RoundFailed";
}
template <> const char* Name<RestartRoundState>() {
    return "RestartRound";
}

// The state entities, sorted by name, e.g. "NextLevel* RoundFailed" (* = carries StateEnter).
std::string DescribeStates(Ecs::World& world) {
    std::vector<std::string> states;
    for (int e : world.Filter<Ecs::Inc<GameState>>()) {
        // Tags are appended one after another, so an entity wrongly carrying two would show up as
        // a joined name such as "NextLevelGamePlay" and fail the comparison.
        std::string state;
        if (world.Has<NextLevelState>(e)) state += Name<NextLevelState>();
        if (world.Has<GamePlayState>(e)) state += Name<GamePlayState>();
        if (world.Has<RoundCompletedState>(e)) state += Name<RoundCompletedState>();
        if (world.Has<RoundFailedState>(e)) state += Name<RoundFailedState>();
        if (world.Has<RestartRoundState>(e)) state += Name<RestartRoundState>();
        if (world.Has<StateEnter>(e)) state += '*';
        states.push_back(state);
    }
    // Sorting keeps the expected texts independent of the order in which entities were created or
    // filtered.
    std::sort(states.begin(), states.end());
    std::string out;
    for (const std::string& state : states) out += (out.empty() ? "" : " ") + state;
    return out.empty() ? "-" : out;
}

// Records the state entities it sees when it runs.
class Observer final : public Ecs::IRunSystem {
public:
    Observer(std::string name, Trace& trace) : _name(std::move(name)), _trace(trace) {}
    void Inject(Ecs::Injector& in) { in(_world); }
    void Run(Ecs::Systems&) override { _trace.push_back(_name + ": " + DescribeStates(*_world)); }

private:
    std::string _name;
    Trace& _trace;
    // Set by Inject; Run dereferences it without a check, so injection must come first.
    Ecs::World* _world = nullptr;
};

// Stands for the gameplay systems: acts once per frame for every GamePlayState entity.
class GamePlaySystem final : public Ecs::IRunSystem {
public:
    explicit GamePlaySystem(int& steps) : _steps(steps) {}
    void Inject(Ecs::Injector& in) { in(_playing); }
    void Run(Ecs::Systems&) override {
        for (int e : _playing) {
            (void)e;
            // Counts entities, not frames: two GamePlayState entities in one frame would add two.
            ++_steps;
        }
    }

private:
    int& _steps;
    Ecs::FilterInject<Ecs::Inc<GamePlayState>> _playing;
};

// Stands for a tracker or any other system that requests states: runs what it was asked to, once.
class Requester final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world); }
    void Run(Ecs::Systems&) override {
        // The list is taken out before it runs, so an action that queues another one neither
        // disturbs this loop nor runs in the same pass. The clear is needed because a moved-from
        // vector has no guaranteed content.
        auto actions = std::move(Pending);
        Pending.clear();
        for (auto& action : actions) action(*_world);
    }
    std::vector<std::function<void(Ecs::World&)>> Pending;

private:
    Ecs::World* _world = nullptr;
};

// Drops the entity id that CreateState returns, which gives Request<T> the signature Pending
// stores; the same function also serves direct calls between frames.
template <class T> void Request(Ecs::World& world) {
    StateFactory::CreateState<T>(world);
}

// Like the game's restart entry handler: requests the next level and removes the restart state,
// which the cleanup (earlier in the frame) can no longer remove.
class RestartEnterHandler final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_entered); }
    void Run(Ecs::Systems&) override {
        for (int e : _entered) {
            // Created after the cleanup but before the NextLevel entry handler, so the new state
            // is still entered in this frame.
            StateFactory::CreateState<NextLevelState>(*_world);
            _world->DelEntity(e);
        }
    }

private:
    Ecs::World* _world = nullptr;
    Ecs::FilterInject<Ecs::Inc<RestartRoundState, StateEnter>> _entered;
};

// An entry handler: records every entry into T.
template <class T> class EntryHandler final : public Ecs::IRunSystem {
public:
    explicit EntryHandler(Trace& trace) : _trace(trace) {}
    void Inject(Ecs::Injector& in) { in(_entered); }
    void Run(Ecs::Systems&) override {
        for (int e : _entered) {
            (void)e;
            _trace.push_back(std::string("enter ") + Name<T>());
        }
    }

private:
    Trace& _trace;
    // Both components are required, so a state that lasts many frames is recorded only in the
    // frame in which it carries StateEnter.
    Ecs::FilterInject<Ecs::Inc<T, StateEnter>> _entered;
};

// The game's frame in miniature: observer, gameplay, requester, cleanup, entry handlers, a late
// requester, observer, then the end-of-frame removal of StateEnter.
struct Schedule {
    // Must stay declared before Frame, which is constructed from it and destroyed before it.
    Ecs::World World;
    Ecs::Systems Frame{World, "frame"};
    Trace Log;
    // Adds up over all frames, unlike Log, which Run clears.
    int GamePlaySteps = 0;
    // Both point at systems owned by Frame. Requests queued in Before run ahead of the cleanup,
    // those in After behind the entry handlers.
    Requester* Before = nullptr;
    Requester* After = nullptr;

    Schedule() {
        // The order of these calls is the order within a frame, and the expected traces depend on
        // it.
        Frame.Add<Observer>("early", Log);
        Frame.Add<GamePlaySystem>(GamePlaySteps);
        Before = &Frame.Add<Requester>();
        Frame.Add<StateCleanupSystem>();
        Frame.Add<RestartEnterHandler>();
        Frame.Add<EntryHandler<NextLevelState>>(Log);
        Frame.Add<EntryHandler<GamePlayState>>(Log);
        Frame.Add<EntryHandler<RoundCompletedState>>(Log);
        Frame.Add<EntryHandler<RoundFailedState>>(Log);
        After = &Frame.Add<Requester>();
        Frame.Add<Observer>("late", Log);
        // Comes last so that the late observer still sees the star, while the early observer of
        // the next frame does not.
        Frame.DelHere<StateEnter>();
        Frame.Init();
    }

    // Runs one frame and returns what it logged.
    Trace Run() {
        Log.clear();
        Frame.Run();
        return Log;
    }
    // Runs one frame so that `T` is the only, settled state (entered by an engine callback).
    template <class T> void Settle() {
        // The request is made between frames, so the cleanup removes older states and the end of
        // the frame takes StateEnter away. For GamePlayState this frame already counts one
        // gameplay step.
        Request<T>(World);
        Run();
        ASSERT_EQ(DescribeStates(World), Name<T>());
    }
};

template <class T> void ExpectCreatesAFreshStateEntity() {
    Ecs::World world;
    const int first = StateFactory::CreateState<T>(world);
    const int second = StateFactory::CreateState<T>(world);
    EXPECT_NE(first, second) << Name<T>() << ": an existing state does not stop a new one";
    for (int e : {first, second}) {
        // Exactly the tag, GameState and StateEnter; the count catches an extra component that the
        // Has checks would miss.
        EXPECT_EQ(world.GetComponentsCount(e), 3) << Name<T>();
        EXPECT_TRUE(world.Has<T>(e) && world.Has<GameState>(e) && world.Has<StateEnter>(e)) << Name<T>();
    }
}

TEST(StateFactory, CreatesAnEntityWithTheTagGameStateAndStateEnter) {
    ExpectCreatesAFreshStateEntity<NextLevelState>();
    ExpectCreatesAFreshStateEntity<GamePlayState>();
    ExpectCreatesAFreshStateEntity<RoundCompletedState>();
    ExpectCreatesAFreshStateEntity<RoundFailedState>();
    ExpectCreatesAFreshStateEntity<RestartRoundState>();
}

TEST(StateMachine, NoStateBeforeTheFirstRequestAndCleanupWithoutEntryDoesNothing) {
    Schedule s;
    EXPECT_EQ(s.Run(), (Trace{"early: -", "late: -"}));
    s.Settle<NextLevelState>();
    EXPECT_EQ(s.Run(), (Trace{"early: NextLevel", "late: NextLevel"})) << "a settled state stays";
}

TEST(StateMachine, SystemRequestBeforeTheCleanupReplacesTheStateInTheSameFrame) {
    Schedule s;
    s.Settle<GamePlayState>();
    s.Before->Pending.push_back(Request<RoundFailedState>);
    EXPECT_EQ(s.Run(), (Trace{"early: GamePlay", "enter RoundFailed", "late: RoundFailed*"}))
        << "earlier systems do not see the entry; the old state is gone by the entry handlers";
    EXPECT_EQ(DescribeStates(s.World), "RoundFailed");
    EXPECT_EQ(s.Run(), (Trace{"early: RoundFailed", "late: RoundFailed"}))
        << "entry is seen in one frame only";
}

TEST(StateMachine, SystemRequestAfterTheCleanupLeavesThePreviousStateInPlace) {
    Schedule s;
    s.Settle<NextLevelState>();
    s.After->Pending.push_back(Request<GamePlayState>);
    EXPECT_EQ(s.Run(), (Trace{"early: NextLevel", "late: GamePlay* NextLevel"}))
        << "entry handlers before the requester miss the entry";
    EXPECT_EQ(s.Run(), (Trace{"early: GamePlay NextLevel", "late: GamePlay NextLevel"}))
        << "no StateEnter left, so no cleanup: the requester must remove the old state itself";

    // Two settled states remain at this point, and one new entry is enough for the cleanup to
    // delete both.
    Request<RoundFailedState>(s.World);
    s.Run();
    EXPECT_EQ(DescribeStates(s.World), "RoundFailed") << "the next entry removes every older state";
}

TEST(StateMachine, TwoStatesRequestedInOneFrameBothEnterAndBothRemain) {
    Schedule s;
    s.Settle<GamePlayState>();
    // The archer's death and the last enemy's death noticed in the same frame.
    s.Before->Pending = {Request<RoundFailedState>, Request<RoundCompletedState>};
    // RoundFailed was requested first, yet RoundCompleted is logged first because its handler was
    // added earlier.
    EXPECT_EQ(s.Run(), (Trace{"early: GamePlay", "enter RoundCompleted", "enter RoundFailed",
                              "late: RoundCompleted* RoundFailed*"}))
        << "neither new state is removed; entry handlers run in schedule order";
    EXPECT_EQ(s.Run(), (Trace{"early: RoundCompleted RoundFailed", "late: RoundCompleted RoundFailed"}));

    Request<NextLevelState>(s.World);
    EXPECT_EQ(s.Run(),
              (Trace{"early: NextLevel* RoundCompleted RoundFailed", "enter NextLevel", "late: NextLevel*"}));
}

TEST(StateMachine, StateRequestedBetweenFramesIsEnteredByEverySystemOfTheNextFrame) {
    Schedule s;
    s.Settle<NextLevelState>();
    Request<GamePlayState>(s.World); // a button press
    EXPECT_EQ(s.Run(), (Trace{"early: GamePlay* NextLevel", "enter GamePlay", "late: GamePlay*"}))
        << "systems before the cleanup see both states, the new one with StateEnter";
    EXPECT_EQ(s.GamePlaySteps, 1) << "gameplay systems act from the frame of entry";
    EXPECT_EQ(DescribeStates(s.World), "GamePlay");
}

TEST(StateMachine, RestartTurnsIntoNextLevelWithinOneFrame) {
    Schedule s;
    s.Settle<RoundFailedState>();
    Request<RestartRoundState>(s.World);
    // The cleanup removes RoundFailed, then the restart handler swaps RestartRound for NextLevel.
    // No entry into RestartRound is logged, as the schedule has no recording handler for it.
    EXPECT_EQ(s.Run(), (Trace{"early: RestartRound* RoundFailed", "enter NextLevel", "late: NextLevel*"}));
    EXPECT_EQ(DescribeStates(s.World), "NextLevel") << "a single remaining state entity";
    // DescribeStates only lists entities with GameState; the total also catches leftovers without
    // it.
    EXPECT_EQ(s.World.GetEntitiesCount(), 1);
}

TEST(StateMachine, NoStateAfterTheGamePlayEntityIsDestroyedUntilTheNextRequest) {
    Schedule s;
    s.Settle<GamePlayState>();
    const int stepsBefore = s.GamePlaySteps;
    // A won level that is not the last of its world: the gameplay state is removed, the bonus
    // choice is shown, and the picked bonus requests the completed state later.
    s.Before->Pending.push_back([](Ecs::World& world) {
        for (int e : world.Filter<Ecs::Inc<GamePlayState>>()) world.DelEntity(e);
    });
    EXPECT_EQ(s.Run(), (Trace{"early: GamePlay", "late: -"}));
    // Gameplay runs before the requester that deletes the state, so this frame still adds a step:
    // 1 after settling, 2 now.
    EXPECT_EQ(s.GamePlaySteps, stepsBefore + 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.Run(), (Trace{"early: -", "late: -"}));
    EXPECT_EQ(s.GamePlaySteps, stepsBefore + 1) << "gameplay systems stand still without GamePlayState";

    Request<RoundCompletedState>(s.World);
    EXPECT_EQ(s.Run(), (Trace{"early: RoundCompleted*", "enter RoundCompleted", "late: RoundCompleted*"}));
}

} // namespace
