// Benchmarks of the ECS framework: entity creation and destruction, filter iteration, tag churn,
// signal removal by a DelHere step, and a realistic frame of 20 systems.
//
// Run from the repository root (one command):
//   cmake --preset default && cmake --build --preset default --target ecs_bench &&
//   build/default/bench/ecs_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
//
// Absolute times drift between runs on shared machines, so every iteration also runs the same work
// as a plain loop over contiguous arrays (the hardware's limit for that work) right after the ECS
// pass. Counters:
//   ecs_ns / ecs_us      ECS time per unit named in the label (entity, match or frame)
//   plain_ns / plain_us  plain-loop time for the same unit
//   ratio                ECS time / plain-loop time
//   allocs               heap allocations (global operator new, counted below) per ECS pass
// The label of each benchmark names its unit and its goal.
// Limitation: only C++ allocations are counted (operator new); direct malloc calls are not.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/ecs/Ecs.h"

#include "support/AllocationCounting.h"

namespace {

// ---- timing ------------------------------------------------------------------------------------

using Clock = std::chrono::steady_clock;

// Times the ECS pass and the plain pass of every iteration and turns the totals into counters.
// The ECS pass is the benchmark's (manual) iteration time.
class Tally {
public:
    explicit Tally(benchmark::State& state) : _state(state) {}

    // Runs and times the ECS pass of one iteration, counting its heap allocations.
    template <class Work> void TimeEcs(Work&& work) {
        const std::int64_t allocationsBefore = TestAllocations::Count.load(std::memory_order_relaxed);
        const auto start = Clock::now();
        work();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        _allocations += TestAllocations::Count.load(std::memory_order_relaxed) - allocationsBefore;
        _ecsSeconds += seconds;
        _state.SetIterationTime(seconds);
    }

    // Runs and times the plain-array pass of one iteration.
    template <class Work> void TimePlain(Work&& work) {
        const auto start = Clock::now();
        work();
        _plainSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }

    // Publishes time per unit (ns or us), the ratio to the plain loop and allocations per pass.
    void Report(double unitsPerIteration, bool microseconds, const std::string& label) {
        const double iterations = static_cast<double>(_state.iterations());
        const double scale = (microseconds ? 1e6 : 1e9) / (unitsPerIteration * iterations);
        const std::string suffix = microseconds ? "_us" : "_ns";
        _state.counters["ecs" + suffix] = _ecsSeconds * scale;
        _state.counters["plain" + suffix] = _plainSeconds * scale;
        _state.counters["ratio"] = _plainSeconds > 0 ? _ecsSeconds / _plainSeconds : 0.0;
        _state.counters["allocs"] = static_cast<double>(_allocations) / iterations;
        _state.SetLabel(label);
    }

private:
    benchmark::State& _state;
    double _ecsSeconds = 0;
    double _plainSeconds = 0;
    std::int64_t _allocations = 0;
};

// ---- the 1,000,000-entity workloads ------------------------------------------------------------

constexpr int EntityCount = 1'000'000;

struct Position {
    float X, Y, Z;
};
struct Velocity {
    float X, Y, Z;
};
struct Acceleration {
    float X, Y, Z;
};
struct Frozen {};
struct HitSignal {
    float Damage;
};

constexpr Velocity StartVelocity{1.0f, 0.5f, 0.25f};
constexpr float Dt = 1.0f / 60.0f;

// Creates `count` entities with a Position and a Velocity.
void Populate(Ecs::World& world, int count) {
    auto& positions = world.GetPool<Position>();
    auto& velocities = world.GetPool<Velocity>();
    for (int i = 0; i < count; ++i) {
        const int e = world.NewEntity();
        positions.Add(e) = {static_cast<float>(i), 0.0f, 0.0f};
        velocities.Add(e) = StartVelocity;
    }
}

// Makes the memory behind `p` visible to the optimiser as used, so loops writing it stay.
template <class T> void Escape(T* p) {
    benchmark::DoNotOptimize(p);
}

// 1. A fresh world (with the cached Position+Velocity filter) gets 1M two-component entities.
void Create(benchmark::State& state) {
    Tally tally(state);
    for (auto _ : state) {
        {
            auto world = std::make_unique<Ecs::World>();
            world->Filter<Ecs::Inc<Position, Velocity>>();
            tally.TimeEcs([&] { Populate(*world, EntityCount); });
            benchmark::DoNotOptimize(world->GetEntitiesCount());
        } // the world is torn down outside the timed pass
        std::vector<std::int32_t> ids;
        std::vector<Position> positions;
        std::vector<Velocity> velocities;
        tally.TimePlain([&] {
            for (int i = 0; i < EntityCount; ++i) {
                ids.push_back(i);
                positions.push_back({static_cast<float>(i), 0.0f, 0.0f});
                velocities.push_back(StartVelocity);
            }
            Escape(ids.data());
            Escape(positions.data());
            Escape(velocities.data());
        });
    }
    tally.Report(EntityCount, false, "per entity; goal ecs_ns <= 100");
}

// 2. position += velocity over a two-component filter of 1M entities.
void Iterate2(benchmark::State& state) {
    Ecs::World world;
    Populate(world, EntityCount);
    auto& filter = world.Filter<Ecs::Inc<Position, Velocity>>();
    auto& positions = world.GetPool<Position>();
    auto& velocities = world.GetPool<Velocity>();
    std::vector<Position> plainPositions(EntityCount, Position{0, 0, 0});
    std::vector<Velocity> plainVelocities(EntityCount, StartVelocity);
    Escape(plainPositions.data());
    Escape(plainVelocities.data());

    Tally tally(state);
    for (auto _ : state) {
        tally.TimeEcs([&] {
            for (int e : filter) {
                Position& p = positions.Ref(e);
                const Velocity& v = velocities.Ref(e);
                p.X += v.X;
                p.Y += v.Y;
                p.Z += v.Z;
            }
            benchmark::ClobberMemory();
        });
        tally.TimePlain([&] {
            for (int i = 0; i < EntityCount; ++i) {
                Position& p = plainPositions[i];
                const Velocity& v = plainVelocities[i];
                p.X += v.X;
                p.Y += v.Y;
                p.Z += v.Z;
            }
            benchmark::ClobberMemory();
        });
    }
    tally.Report(EntityCount, false, "per entity; goal ecs_ns <= 4");
}

// 3. A three-component filter matching every second entity: velocity += acceleration, then move.
// The plain loop runs over the 500,000 matches stored contiguously.
void Iterate3Half(benchmark::State& state) {
    constexpr int matches = EntityCount / 2;
    constexpr Acceleration accel{0.001f, -0.002f, 0.0005f};
    Ecs::World world;
    Populate(world, EntityCount);
    auto& accelerations = world.GetPool<Acceleration>();
    for (int e = 0; e < EntityCount; e += 2) accelerations.Add(e) = accel;
    auto& filter = world.Filter<Ecs::Inc<Position, Velocity, Acceleration>>();
    auto& positions = world.GetPool<Position>();
    auto& velocities = world.GetPool<Velocity>();
    std::vector<Position> plainPositions(matches, Position{0, 0, 0});
    std::vector<Velocity> plainVelocities(matches, StartVelocity);
    std::vector<Acceleration> plainAccelerations(matches, accel);
    Escape(plainPositions.data());
    Escape(plainVelocities.data());
    Escape(plainAccelerations.data());

    const auto step = [](Position& p, Velocity& v, const Acceleration& a) {
        v.X += a.X * Dt;
        v.Y += a.Y * Dt;
        v.Z += a.Z * Dt;
        p.X += v.X * Dt;
        p.Y += v.Y * Dt;
        p.Z += v.Z * Dt;
    };
    Tally tally(state);
    for (auto _ : state) {
        tally.TimeEcs([&] {
            for (int e : filter) step(positions.Ref(e), velocities.Ref(e), accelerations.Ref(e));
            benchmark::ClobberMemory();
        });
        tally.TimePlain([&] {
            for (int i = 0; i < matches; ++i)
                step(plainPositions[i], plainVelocities[i], plainAccelerations[i]);
            benchmark::ClobberMemory();
        });
    }
    tally.Report(matches, false, "per match; goal ecs_ns <= 4");
}

// 4. Add a tag to all 1M entities, then remove it from all. The argument is the number of filters
// that watch the tag (0, or 2: one including it, one excluding it). The plain loop is the least a
// tag set must do: a hand-written sparse set (an index per entity, a dense list; removal swaps the last
// entry into the hole), not a flag per entity, which the compiler turns into a memset.
void TagAddRemove(benchmark::State& state) {
    Ecs::World world;
    Populate(world, EntityCount);
    world.Filter<Ecs::Inc<Position, Velocity>>();
    if (state.range(0) > 0) {
        world.Filter<Ecs::Inc<Position, Frozen>>();
        world.Filter<Ecs::Inc<Velocity>, Ecs::Exc<Frozen>>();
    }
    auto& tags = world.GetPool<Frozen>();
    const auto addAndRemove = [&] {
        for (int e = 0; e < EntityCount; ++e) tags.Add(e);
        for (int e = 0; e < EntityCount; ++e) tags.Del(e);
    };
    addAndRemove(); // grows the storage once, so the timed passes show the steady state
    std::vector<int> sparse(EntityCount, -1), dense(EntityCount, 0);
    Escape(sparse.data());
    Escape(dense.data());
    int members = 0;

    Tally tally(state);
    for (auto _ : state) {
        tally.TimeEcs(addAndRemove);
        tally.TimePlain([&] {
            for (int e = 0; e < EntityCount; ++e) {
                sparse[e] = members;
                dense[members++] = e;
            }
            benchmark::ClobberMemory();
            for (int e = 0; e < EntityCount; ++e) {
                const int slot = sparse[e];
                const int last = dense[--members];
                dense[slot] = last;
                sparse[last] = slot;
                sparse[e] = -1;
            }
            benchmark::ClobberMemory();
        });
    }
    tally.Report(EntityCount, false, "per entity, add + remove; goal ecs_ns <= 30");
}

// 5. Destroy all 1M two-component entities (the cached filter keeps up). The plain loop retires
// each slot's generation and pushes it to a free list.
void Destroy(benchmark::State& state) {
    Tally tally(state);
    for (auto _ : state) {
        {
            auto world = std::make_unique<Ecs::World>();
            world->Filter<Ecs::Inc<Position, Velocity>>();
            Populate(*world, EntityCount);
            tally.TimeEcs([&] {
                for (int e = 0; e < EntityCount; ++e) world->DelEntity(e);
            });
            benchmark::DoNotOptimize(world->GetEntitiesCount());
        }
        std::vector<std::int32_t> generations(EntityCount, 1);
        std::vector<std::int32_t> freeList;
        tally.TimePlain([&] {
            for (int e = 0; e < EntityCount; ++e) {
                generations[e] = -generations[e];
                freeList.push_back(e);
            }
            Escape(generations.data());
            Escape(freeList.data());
        });
    }
    tally.Report(EntityCount, false, "per entity; goal ecs_ns <= 80");
}

// 6. A system group's DelHere step removes a one-frame signal from all 1M entities that carry it.
// The argument is the number of filters that watch the signal (0 or 1). The plain loop walks the
// owner list and clears each owner's flag.
void SignalDelHere(benchmark::State& state) {
    Ecs::World world;
    Populate(world, EntityCount);
    world.Filter<Ecs::Inc<Position, Velocity>>();
    if (state.range(0) > 0) world.Filter<Ecs::Inc<Position, HitSignal>>();
    Ecs::Systems systems(world, "signals");
    systems.DelHere<HitSignal>();
    systems.Init();
    auto& signals = world.GetPool<HitSignal>();
    std::vector<std::int32_t> owners(EntityCount);
    std::vector<std::uint8_t> flags(EntityCount);
    int ownerCount = 0;
    Escape(owners.data());
    Escape(flags.data());

    Tally tally(state);
    for (auto _ : state) {
        for (int e = 0; e < EntityCount; ++e) signals.Get(e).Damage = 1.0f; // raised outside the timing
        tally.TimeEcs([&] { systems.Run(); });
        for (int e = 0; e < EntityCount; ++e) {
            owners[e] = e;
            flags[e] = 1;
        }
        ownerCount = EntityCount;
        benchmark::ClobberMemory();
        tally.TimePlain([&] {
            for (int i = 0; i < ownerCount; ++i) flags[owners[i]] = 0;
            ownerCount = 0;
            benchmark::ClobberMemory();
        });
    }
    tally.Report(EntityCount, false, "per entity; goal ecs_ns <= 3");
}

// ---- 7. a frame of 20 systems over 10,000 entities ---------------------------------------------
//
// A small arena shooter: 3000 wandering enemies, 200 turrets firing homing projectiles, props filling
// the world up to 10,000 live entities. Projectiles are spawned and destroyed every frame, enemies die
// and respawn, hit and death signals come and go, so the steady state exercises structural changes
// and filter updates during iteration, not only reads. Each system's per-entity work is a kernel
// shared with the plain-array version of the frame, which runs the same kernels over dense arrays with
// the per-system entity counts measured on the ECS run.
namespace Arena {

constexpr int SystemCount = 20;
constexpr int Enemies = 3000;
constexpr int Turrets = 200;
constexpr int TargetEntities = 10'000;
constexpr float HalfSize = 100.0f;
constexpr float HitRadiusSq = 1.5f * 1.5f;

struct Health {
    float Value, Max;
};
struct Regen {
    float PerSecond;
};
struct AiState {
    int Mode;
    float Timer, Speed, GoalX, GoalZ;
};
struct Enemy {};
struct Projectile {};
struct Lifetime {
    float Left;
};
struct Weapon {
    float Reload, Speed, Damage;
};
struct Cooldown {
    float Left;
};
struct Target {
    Ecs::PackedEntity Entity;
    float Damage, Speed;
};
struct Renderable {
    float X, Y, Z, Flash;
    int Mesh;
};
struct Animation {
    float Time, Speed;
    int Frame;
};
struct Slowed {
    float Left, Factor;
};
struct Hit { // one-frame signal, removed by a DelHere step
    float Damage;
};
struct Dead {}; // one-frame signal: the entity is destroyed at the end of the frame

// Deterministic xorshift generator shared by the systems.
struct Rng {
    std::uint32_t State = 0x9E3779B9u;
    std::uint32_t Next() {
        State ^= State << 13;
        State ^= State >> 17;
        State ^= State << 5;
        return State;
    }
    float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
};

// Frame-wide state shared by the systems.
struct Field {
    std::vector<Ecs::PackedEntity> Roster; // live enemies, refreshed every frame (fixed capacity)
    std::int64_t Kills = 0;
    double HealthSum = 0;
};

// Entities each system visited, summed over frames (sizes the plain-array frame).
struct Visits {
    std::array<std::int64_t, SystemCount> PerSystem{};
};

// ---- per-entity kernels, shared by the ECS systems and the plain frame ----

// Counts the AI state down; on expiry picks the next mode and goal. True when the goal changed.
inline bool Think(AiState& ai, const Position& p, Rng& rng) {
    ai.Timer -= Dt;
    if (ai.Timer > 0) return false;
    ai.Mode = (ai.Mode + 1) % 3;
    ai.Timer = rng.Range(1.0f, 3.0f);
    ai.GoalX = ai.Mode == 2 ? p.X : rng.Range(-HalfSize, HalfSize);
    ai.GoalZ = ai.Mode == 2 ? p.Z : rng.Range(-HalfSize, HalfSize);
    return true;
}
// Heads for the goal at the AI's speed (holding still in mode 2).
inline void Steer(const AiState& ai, Velocity& v, const Position& p) {
    const float dx = ai.GoalX - p.X, dz = ai.GoalZ - p.Z;
    const float d2 = dx * dx + dz * dz;
    if (ai.Mode == 2 || d2 < 1e-4f) {
        v = {0, 0, 0};
        return;
    }
    const float k = ai.Speed / std::sqrt(d2);
    v = {dx * k, 0, dz * k};
}
// Scales the velocity down while slowed. True when the effect ran out.
inline bool Slow(Slowed& s, Velocity& v) {
    v.X *= s.Factor;
    v.Z *= s.Factor;
    s.Left -= Dt;
    return s.Left <= 0;
}
inline void Move(Position& p, const Velocity& v) {
    p.X += v.X * Dt;
    p.Y += v.Y * Dt;
    p.Z += v.Z * Dt;
}
// Keeps the position inside the arena. True when it had to be clamped.
inline bool Clamp(Position& p) {
    const float x = std::clamp(p.X, -HalfSize, HalfSize), z = std::clamp(p.Z, -HalfSize, HalfSize);
    const bool clamped = x != p.X || z != p.Z;
    p.X = x;
    p.Z = z;
    return clamped;
}
// True when the lifetime ran out.
inline bool Age(Lifetime& l) {
    return (l.Left -= Dt) <= 0;
}
// True when the weapon is ready again.
inline bool Cool(Cooldown& c) {
    return (c.Left -= Dt) <= 0;
}
// Turns a velocity towards `target` at `speed`.
inline void Home(Velocity& v, const Position& p, const Position& target, float speed) {
    const float dx = target.X - p.X, dy = target.Y - p.Y, dz = target.Z - p.Z;
    const float k = speed / std::sqrt(dx * dx + dy * dy + dz * dz + 1e-6f);
    v = {dx * k, dy * k, dz * k};
}
inline bool Touches(const Position& a, const Position& b) {
    const float dx = a.X - b.X, dy = a.Y - b.Y, dz = a.Z - b.Z;
    return dx * dx + dy * dy + dz * dz < HitRadiusSq;
}
// Applies the frame's accumulated damage. True when it kills.
inline bool TakeDamage(Health& h, const Hit& hit) {
    return (h.Value -= hit.Damage) <= 0;
}
inline void Flash(Renderable& r) {
    r.Flash = 1.0f;
}
inline void Animate(Animation& a, Renderable& r) {
    a.Time += Dt * a.Speed;
    a.Frame = static_cast<int>(a.Time * 12.0f) & 7;
    r.Flash = std::max(0.0f, r.Flash - Dt * 4.0f);
}
inline void Heal(Health& h, const Regen& r) {
    h.Value = std::min(h.Max, h.Value + r.PerSecond * Dt);
}
inline void Sync(const Position& p, Renderable& r) {
    r.X = p.X;
    r.Y = p.Y;
    r.Z = p.Z;
}
// Fresh enemy state at a random place.
inline void InitEnemy(Position& p, Health& h, AiState& ai, Rng& rng) {
    p = {rng.Range(-HalfSize, HalfSize), 0, rng.Range(-HalfSize, HalfSize)};
    h = {30, 30};
    ai = {0, rng.Range(0.0f, 2.0f), rng.Range(2.0f, 5.0f), p.X, p.Z};
}

// ---- spawning ----

void SpawnEnemy(Ecs::World& w, Rng& rng) {
    const int e = w.NewEntity();
    InitEnemy(w.Add<Position>(e), w.Add<Health>(e), w.Add<AiState>(e), rng);
    w.Add<Velocity>(e);
    w.Add<Enemy>(e);
    w.Add<Renderable>(e).Mesh = 1;
    w.Add<Animation>(e) = {0, rng.Range(0.5f, 1.5f), 0};
    if (rng.Next() % 3 == 0) w.Add<Regen>(e).PerSecond = 2.0f;
}

void SpawnTurret(Ecs::World& w, Rng& rng) {
    const int e = w.NewEntity();
    w.Add<Position>(e) = {rng.Range(-HalfSize, HalfSize), 2.0f, rng.Range(-HalfSize, HalfSize)};
    w.Add<Weapon>(e) = {0.2f, 40.0f, 10.0f};
    w.Add<Renderable>(e).Mesh = 2;
    w.Add<Cooldown>(e).Left = rng.Range(0.0f, 0.2f);
}

void SpawnProp(Ecs::World& w, Rng& rng) {
    const int e = w.NewEntity();
    w.Add<Position>(e) = {rng.Range(-HalfSize, HalfSize), 0, rng.Range(-HalfSize, HalfSize)};
    w.Add<Renderable>(e).Mesh = 3;
    if (rng.Next() % 2 == 0) w.Add<Animation>(e) = {0, 1.0f, 0};
}

// ---- the systems ----

// Common injection: the world, the shared objects and the visit counters.
class ArenaSystem : public Ecs::IRunSystem {
public:
    explicit ArenaSystem(int index) : _index(index) {}
    void InjectCommon(Ecs::Injector& in) { in(_world)(_rng)(_field)(_visits); }

protected:
    // Records how many entities this run will visit (the filter size when the iteration starts), so
    // the timed loops carry no counting of their own.
    void Count(int visited) { _visits->PerSystem[_index] += visited; }

    int _index;
    Ecs::World* _world = nullptr;
    Ecs::Shared<Rng> _rng;
    Ecs::Shared<Field> _field;
    Ecs::Shared<Visits> _visits;
};

class ThinkSystem final : public ArenaSystem {
public:
    using ArenaSystem::ArenaSystem;
    void Inject(Ecs::Injector& in) {
        InjectCommon(in);
        in(_f);
    }
    void Run(Ecs::Systems&) override {
        Count(_f.Count());
        for (int e : _f) {
            Think(_f.Get<AiState>(e), _f.Get<Position>(e), *_rng);
        }
    }

private:
    Ecs::FilterInject<Ecs::Inc<AiState, Position>> _f;
};

class SteerSystem final : public ArenaSystem {
public:
    using ArenaSystem::ArenaSystem;
    void Inject(Ecs::Injector& in) {
        InjectCommon(in);
        in(_f);
    }
    void Run(Ecs::Systems&) override {
        Count(_f.Count());
        for (int e : _f) {
            Steer(_f.Get<AiState>(e), _f.Get<Velocity>(e), _f.Get<Position>(e));
        }
    }

private:
    Ecs::FilterInject<Ecs::Inc<AiState, Velocity, Position>> _f;
};

class SlowSystem final : public ArenaSystem {
public:
    using ArenaSystem::ArenaSystem;
    void Inject(Ecs::Injector& in) {
        InjectCommon(in);
        in(_f);
    }
    void Run(Ecs::Systems&) override {
        Count(_f.Count());
        for (int e : _f) {
            if (Slow(_f.Get<Slowed>(e), _f.Get<Velocity>(e))) _f.GetPool<Slowed>().Del(e);
        }
    }

private:
    Ecs::FilterInject<Ecs::Inc<Slowed, Velocity>> _f;
};

class MoveSystem final : public ArenaSystem {
public:
    using ArenaSystem::ArenaSystem;
    void Inject(Ecs::Injector& in) {
        InjectCommon(in);
        in(_f);
    }
    void Run(Ecs::Systems&) override {
        Count(_f.Count());
        for (int e : _f) {
            Move(_f.Get<Position>(e), _f.Get<Velocity>(e));
        }
    }

private:
    Ecs::FilterInject<Ecs::Inc<Position, Velocity>> _f;
};

class BoundsSystem final : public ArenaSystem {
public:
    using ArenaSystem::ArenaSystem;
    void Inject(Ecs::Injector& in) {
        InjectCommon(in);
        in(_f);
    }
    void Run(Ecs::Systems&) override {
        Count(_f.Count());
        for (int e : _f) {
            Clamp(_f.Get<Position>(e));
        }
    }

private:
    Ecs::FilterInject<Ecs::Inc<Position, Enemy>> _f;
};

class LifetimeSystem final : public ArenaSystem {
public:
    using ArenaSystem::ArenaSystem;
    void Inject(Ecs::Injector& in) {
        InjectCommon(in);
        in(_f)(_dead);
    }
    void Run(Ecs::Systems&) override {
        Count(_f.Count());
        for (int e : _f) {
            if (Age(_f.Get<Lifetime>(e))) _dead->Get(e);
        }
    }

private:
    Ecs::FilterInject<Ecs::Inc<Lifetime, Projectile>> _f;
    Ecs::Pool<Dead>* _dead = nullptr;
};

class CooldownSystem final : public ArenaSystem {
public:
    using ArenaSystem::ArenaSystem;
    void Inject(Ecs::Injector& in) {
        InjectCommon(in);
        in(_f);
    }
    void Run(Ecs::Systems&) override {
        Count(_f.Count());
        for (int e : _f) {
            if (Cool(_f.Get<Cooldown>(e))) _f.GetPool<Cooldown>().Del(e);
        }
    }

private:
    Ecs::FilterInject<Ecs::Inc<Cooldown, Weapon>> _f;
};

// Ready turrets fire a homing projectile at a random enemy from the roster and start reloading.
class FireSystem final : public ArenaSystem {
public:
    using ArenaSystem::ArenaSystem;
    void Inject(Ecs::Injector& in) {
        InjectCommon(in);
        in(_f)(_cooldowns);
    }
    void Run(Ecs::Systems&) override {
        Count(_f.Count());
        const auto& roster = _field->Roster;
        for (int e : _f) {
            if (roster.empty()) continue;
            const Weapon weapon = _f.Get<Weapon>(e);
            const Position from = _f.Get<Position>(e);
            const Ecs::PackedEntity target = roster[_rng->Next() % roster.size()];
            const int shot = _world->NewEntity();
            _world->Add<Position>(shot) = from;
            _world->Add<Velocity>(shot);
            _world->Add<Lifetime>(shot).Left = 3.0f;
            _world->Add<Projectile>(shot);
            _world->Add<Target>(shot) = {target, weapon.Damage, weapon.Speed};
            _world->Add<Renderable>(shot).Mesh = 4;
            _cooldowns->Add(e).Left = weapon.Reload;
        }
    }

private:
    Ecs::FilterInject<Ecs::Inc<Weapon, Position>, Ecs::Exc<Cooldown>> _f;
    Ecs::Pool<Cooldown>* _cooldowns = nullptr;
};

class HomingSystem final : public ArenaSystem {
public:
    using ArenaSystem::ArenaSystem;
    void Inject(Ecs::Injector& in) {
        InjectCommon(in);
        in(_f);
    }
    void Run(Ecs::Systems&) override {
        Count(_f.Count());
        auto& positions = _f.GetPool<Position>();
        for (int e : _f) {
            const Target& t = _f.Get<Target>(e);
            int target;
            if (!t.Entity.Unpack(*_world, target)) continue;
            if (const Position* tp = positions.TryGet(target))
                Home(_f.Get<Velocity>(e), positions.Get(e), *tp, t.Speed);
        }
    }

private:
    Ecs::FilterInject<Ecs::Inc<Target, Velocity, Position>> _f;
};

class HitSystem final : public ArenaSystem {
public:
    using ArenaSystem::ArenaSystem;
    void Inject(Ecs::Injector& in) {
        InjectCommon(in);
        in(_f)(_hits)(_dead);
    }
    void Run(Ecs::Systems&) override {
        Count(_f.Count());
        auto& positions = _f.GetPool<Position>();
        for (int e : _f) {
            const Target& t = _f.Get<Target>(e);
            int target;
            if (!t.Entity.Unpack(*_world, target)) continue;
            const Position* tp = positions.TryGet(target);
            if (!tp || !Touches(positions.Get(e), *tp)) continue;
            const float damage = t.Damage;
            _hits->Get(target).Damage += damage;
            _dead->Get(e);
        }
    }

private:
    Ecs::FilterInject<Ecs::Inc<Target, Position>, Ecs::Exc<Dead>> _f;
    Ecs::Pool<Hit>* _hits = nullptr;
    Ecs::Pool<Dead>* _dead = nullptr;
};

// Applies hits; survivors are sometimes slowed, the others die.
class DamageSystem final : public ArenaSystem {
public:
    using ArenaSystem::ArenaSystem;
    void Inject(Ecs::Injector& in) {
        InjectCommon(in);
        in(_f)(_dead)(_slowed);
    }
    void Run(Ecs::Systems&) override {
        Count(_f.Count());
        for (int e : _f) {
            if (TakeDamage(_f.Get<Health>(e), _f.Get<Hit>(e)))
                _dead->Get(e);
            else if (_rng->Next() % 4 == 0 && !_slowed->Has(e))
                _slowed->Add(e) = {1.0f, 0.5f};
        }
    }

private:
    Ecs::FilterInject<Ecs::Inc<Hit, Health>> _f;
    Ecs::Pool<Dead>* _dead = nullptr;
    Ecs::Pool<Slowed>* _slowed = nullptr;
};

class FlashSystem final : public ArenaSystem {
public:
    using ArenaSystem::ArenaSystem;
    void Inject(Ecs::Injector& in) {
        InjectCommon(in);
        in(_f);
    }
    void Run(Ecs::Systems&) override {
        Count(_f.Count());
        for (int e : _f) {
            Flash(_f.Get<Renderable>(e));
        }
    }

private:
    Ecs::FilterInject<Ecs::Inc<Hit, Renderable>> _f;
};

class AnimateSystem final : public ArenaSystem {
public:
    using ArenaSystem::ArenaSystem;
    void Inject(Ecs::Injector& in) {
        InjectCommon(in);
        in(_f);
    }
    void Run(Ecs::Systems&) override {
        Count(_f.Count());
        for (int e : _f) {
            Animate(_f.Get<Animation>(e), _f.Get<Renderable>(e));
        }
    }

private:
    Ecs::FilterInject<Ecs::Inc<Animation, Renderable>> _f;
};

class RegenSystem final : public ArenaSystem {
public:
    using ArenaSystem::ArenaSystem;
    void Inject(Ecs::Injector& in) {
        InjectCommon(in);
        in(_f);
    }
    void Run(Ecs::Systems&) override {
        Count(_f.Count());
        for (int e : _f) {
            Heal(_f.Get<Health>(e), _f.Get<Regen>(e));
        }
    }

private:
    Ecs::FilterInject<Ecs::Inc<Regen, Health>, Ecs::Exc<Hit>> _f;
};

class SyncSystem final : public ArenaSystem {
public:
    using ArenaSystem::ArenaSystem;
    void Inject(Ecs::Injector& in) {
        InjectCommon(in);
        in(_f);
    }
    void Run(Ecs::Systems&) override {
        Count(_f.Count());
        for (int e : _f) {
            Sync(_f.Get<Position>(e), _f.Get<Renderable>(e));
        }
    }

private:
    Ecs::FilterInject<Ecs::Inc<Position, Renderable>> _f;
};

class ScoreSystem final : public ArenaSystem {
public:
    using ArenaSystem::ArenaSystem;
    void Inject(Ecs::Injector& in) {
        InjectCommon(in);
        in(_f);
    }
    void Run(Ecs::Systems&) override {
        Count(_f.Count());
        std::int64_t kills = 0;
        for (int e : _f) {
            (void)e;
            ++kills;
        }
        _field->Kills += kills;
    }

private:
    Ecs::FilterInject<Ecs::Inc<Dead, Enemy>> _f;
};

// Replaces every enemy that dies this frame, so the population stays steady.
class RespawnSystem final : public ArenaSystem {
public:
    using ArenaSystem::ArenaSystem;
    void Inject(Ecs::Injector& in) {
        InjectCommon(in);
        in(_f);
    }
    void Run(Ecs::Systems&) override {
        Count(_f.Count());
        for (int e : _f) {
            (void)e;
            SpawnEnemy(*_world, *_rng);
        }
    }

private:
    Ecs::FilterInject<Ecs::Inc<Dead, Enemy>> _f;
};

class DestroySystem final : public ArenaSystem {
public:
    using ArenaSystem::ArenaSystem;
    void Inject(Ecs::Injector& in) {
        InjectCommon(in);
        in(_f);
    }
    void Run(Ecs::Systems&) override {
        Count(_f.Count());
        for (int e : _f) {
            _world->DelEntity(e);
        }
    }

private:
    Ecs::FilterInject<Ecs::Inc<Dead, Position>> _f;
};

// Refreshes the roster of live enemies used for targeting next frame.
class CensusSystem final : public ArenaSystem {
public:
    using ArenaSystem::ArenaSystem;
    void Inject(Ecs::Injector& in) {
        InjectCommon(in);
        in(_f);
    }
    void Run(Ecs::Systems&) override {
        Count(_f.Count());
        auto& roster = _field->Roster;
        roster.clear();
        double sum = 0;
        for (int e : _f) {
            if (roster.size() < roster.capacity()) roster.push_back(_world->PackEntity(e));
            sum += _f.Get<Health>(e).Value;
        }
        _field->HealthSum = sum;
    }

private:
    Ecs::FilterInject<Ecs::Inc<Enemy, Health>> _f;
};

// Index of the DelHere<Hit> step, whose visits equal the Damage system's (every hit target has Health).
constexpr int DelHereIndex = 18;
constexpr int DamageIndex = 10;

// The ECS world, its 20-member system group and the shared objects.
class ArenaWorld {
public:
    ArenaWorld() {
        _field.Roster.reserve(8192);
        _systems.Inject(_rng).Inject(_field).Inject(_visits);
        int i = 0;
        _systems.Add<ThinkSystem>(i++);
        _systems.Add<SteerSystem>(i++);
        _systems.Add<SlowSystem>(i++);
        _systems.Add<MoveSystem>(i++);
        _systems.Add<BoundsSystem>(i++);
        _systems.Add<LifetimeSystem>(i++);
        _systems.Add<CooldownSystem>(i++);
        _systems.Add<FireSystem>(i++);
        _systems.Add<HomingSystem>(i++);
        _systems.Add<HitSystem>(i++);
        _systems.Add<DamageSystem>(i++);
        _systems.Add<FlashSystem>(i++);
        _systems.Add<AnimateSystem>(i++);
        _systems.Add<RegenSystem>(i++);
        _systems.Add<SyncSystem>(i++);
        _systems.Add<ScoreSystem>(i++);
        _systems.Add<RespawnSystem>(i++);
        _systems.Add<DestroySystem>(i++);
        _systems.DelHere<Hit>();
        ++i;
        _systems.Add<CensusSystem>(i++);
        RAMPART_ASSERT(i == SystemCount && _systems.Describe().size() == SystemCount,
                       "arena: 20 members expected");

        for (int k = 0; k < Enemies; ++k) SpawnEnemy(_world, _rng);
        for (int k = 0; k < Turrets; ++k) SpawnTurret(_world, _rng);
        _systems.Init();
        // Let the projectile population settle, fill up with props, settle again.
        for (int k = 0; k < 300; ++k) _systems.Run();
        while (_world.GetEntitiesCount() < TargetEntities) SpawnProp(_world, _rng);
        for (int k = 0; k < 300; ++k) _systems.Run();
    }
    ~ArenaWorld() { _systems.Destroy(); }

    // Runs one frame.
    void Frame() { _systems.Run(); }
    // Average visits per system per frame over `frames` frames run now.
    std::array<int, SystemCount> MeasureVisits(int frames) {
        _visits.PerSystem.fill(0);
        for (int k = 0; k < frames; ++k) _systems.Run();
        _visits.PerSystem[DelHereIndex] = _visits.PerSystem[DamageIndex];
        std::array<int, SystemCount> average{};
        for (int k = 0; k < SystemCount; ++k) average[k] = static_cast<int>(_visits.PerSystem[k] / frames);
        return average;
    }
    int LiveEntities() const { return _world.GetEntitiesCount(); }
    std::int64_t Kills() const { return _field.Kills; }

private:
    Ecs::World _world;
    Ecs::Systems _systems{_world, "arena"};
    Rng _rng;
    Field _field;
    Visits _visits;
};

// The same frame as dense loops: the ECS frame's per-system entity counts, the same kernels, plain
// arrays (enemies first, then projectiles, turrets and props), structural changes as plain writes.
class PlainFrame {
public:
    explicit PlainFrame(const std::array<int, SystemCount>& visits) : _n(visits) {
        // Room for every range used below (enemies, 2048 projectile slots, turrets, the rest).
        const std::size_t all = 2 * TargetEntities + 4096;
        for (int& n : _n) n = std::min(n, TargetEntities);
        _positions.resize(all);
        _velocities.resize(all);
        _renderables.resize(all);
        _animations.resize(all);
        _generations.assign(all, 1);
        _freeList.resize(all);
        _dead.assign(all, 0);
        _health.resize(all);
        _regen.assign(all, Regen{2.0f});
        _ai.resize(all);
        _slowed.assign(all, Slowed{1.0f, 0.5f});
        _hits.assign(all, Hit{10.0f});
        _lifetimes.resize(all);
        _targets.resize(all);
        _targetIndex.resize(all);
        _weapons.assign(all, Weapon{0.2f, 40.0f, 10.0f});
        _cooldowns.assign(all, Cooldown{0.1f});
        _roster.resize(all);
        for (std::size_t i = 0; i < all; ++i) {
            InitEnemy(_positions[i], _health[i], _ai[i], _rng);
            _animations[i] = {0, 1.0f, 0};
            _lifetimes[i].Left = _rng.Range(0.0f, 3.0f);
            _targets[i] = {{}, 10.0f, 40.0f};
            _targetIndex[i] = static_cast<int>(_rng.Next() % Enemies);
        }
    }

    void Frame() {
        const auto n = [&](int system) { return _n[system]; };
        for (int i = 0; i < n(0); ++i) Think(_ai[i], _positions[i], _rng);
        for (int i = 0; i < n(1); ++i) Steer(_ai[i], _velocities[i], _positions[i]);
        for (int i = 0; i < n(2); ++i)
            if (Slow(_slowed[i], _velocities[i])) _slowed[i].Left = 1.0f;
        for (int i = 0; i < n(3); ++i) Move(_positions[i], _velocities[i]);
        for (int i = 0; i < n(4); ++i) Clamp(_positions[i]);
        for (int i = 0; i < n(5); ++i)
            if (Age(_lifetimes[i])) {
                _dead[Enemies + i] = 1;
                _lifetimes[i].Left = 3.0f;
            }
        for (int i = 0; i < n(6); ++i)
            if (Cool(_cooldowns[i])) _cooldowns[i].Left = 0.0f;
        for (int i = 0; i < n(7); ++i) {
            const int shot = Enemies + static_cast<int>(_ring++ % 2048);
            _positions[shot] = _positions[Enemies + 2048 + i];
            _velocities[shot] = {};
            _lifetimes[shot - Enemies].Left = 3.0f;
            _targetIndex[shot - Enemies] = static_cast<int>(_rng.Next() % Enemies);
            _cooldowns[i].Left = _weapons[i].Reload;
        }
        for (int i = 0; i < n(8); ++i)
            Home(_velocities[Enemies + i], _positions[Enemies + i], _positions[_targetIndex[i]],
                 _targets[i].Speed);
        for (int i = 0; i < n(9); ++i)
            if (Touches(_positions[Enemies + i], _positions[_targetIndex[i]])) {
                _hits[_targetIndex[i]].Damage += _targets[i].Damage;
                _dead[Enemies + i] = 1;
            }
        for (int i = 0; i < n(10); ++i)
            if (TakeDamage(_health[i], _hits[i])) _health[i].Value = _health[i].Max;
        for (int i = 0; i < n(11); ++i) Flash(_renderables[i]);
        for (int i = 0; i < n(12); ++i) Animate(_animations[i], _renderables[i]);
        for (int i = 0; i < n(13); ++i) Heal(_health[i], _regen[i]);
        for (int i = 0; i < n(14); ++i) Sync(_positions[i], _renderables[i]);
        for (int i = 0; i < n(15); ++i) _kills += _dead[i];
        for (int i = 0; i < n(16); ++i) InitEnemy(_positions[i], _health[i], _ai[i], _rng);
        int freeCount = 0;
        for (int i = 0; i < n(17); ++i) {
            _generations[i] = -_generations[i];
            _freeList[freeCount++] = i;
            _dead[i] = 0;
        }
        for (int i = 0; i < n(18); ++i) _hits[i].Damage = 0;
        double sum = 0;
        for (int i = 0; i < n(19); ++i) {
            _roster[i] = i;
            sum += _health[i].Value;
        }
        _healthSum = sum;
        benchmark::DoNotOptimize(_healthSum);
        benchmark::DoNotOptimize(_kills);
        benchmark::ClobberMemory();
    }

private:
    std::array<int, SystemCount> _n;
    Rng _rng;
    std::uint64_t _ring = 0;
    std::int64_t _kills = 0;
    double _healthSum = 0;
    std::vector<Position> _positions;
    std::vector<Velocity> _velocities;
    std::vector<Renderable> _renderables;
    std::vector<Animation> _animations;
    std::vector<std::int32_t> _generations;
    std::vector<std::int32_t> _freeList;
    std::vector<std::uint8_t> _dead;
    std::vector<Health> _health;
    std::vector<Regen> _regen;
    std::vector<AiState> _ai;
    std::vector<Slowed> _slowed;
    std::vector<Hit> _hits;
    std::vector<Lifetime> _lifetimes;
    std::vector<Target> _targets;
    std::vector<int> _targetIndex;
    std::vector<Weapon> _weapons;
    std::vector<Cooldown> _cooldowns;
    std::vector<int> _roster;
};

} // namespace Arena

// 7. One frame of the 20-member arena group over ~10,000 entities, after warm-up.
void Frame20Systems(benchmark::State& state) {
    Arena::ArenaWorld world;
    const std::array<int, Arena::SystemCount> visits = world.MeasureVisits(60);
    Arena::PlainFrame plain(visits);
    const std::int64_t killsBefore = world.Kills();
    double liveEntities = 0;

    Tally tally(state);
    for (auto _ : state) {
        tally.TimeEcs([&] { world.Frame(); });
        tally.TimePlain([&] { plain.Frame(); });
        liveEntities += world.LiveEntities();
    }
    tally.Report(1, true, "per frame; goal ecs_us <= 250 and allocs == 0");
    const double frames = static_cast<double>(state.iterations());
    int totalVisits = 0;
    for (int v : visits) totalVisits += v;
    state.counters["entities"] = liveEntities / frames;
    state.counters["visits"] = totalVisits;
    state.counters["kills"] = static_cast<double>(world.Kills() - killsBefore) / frames;
}

} // namespace

BENCHMARK(Create)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Iterate2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Iterate3Half)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TagAddRemove)
    ->ArgName("watching_filters")
    ->Arg(0)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Destroy)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SignalDelHere)
    ->ArgName("watching_filters")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Frame20Systems)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The benchmarks count every allocation of the program.
const bool CountingFromTheStart = (TestAllocations::Counting = true);

BENCHMARK_MAIN();
