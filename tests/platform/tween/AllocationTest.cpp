// A warm tween manager plays frames without touching the heap. Counts every operator new of the
// program while a flag is up.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "TweenTestSupport.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<int> g_allocations{0};

void* Allocate(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto alignment = static_cast<std::size_t>(align);
    const std::size_t rounded = (std::max<std::size_t>(size, 1) + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

using Engine::Ease;
using Engine::LoopType;
using TweenTest::World;

// Starts one of each kind of tween on `objects`, a sequence included.
void StartMix(World& w, std::vector<Engine::Transform*>& objects, float& value, TweenTest::Fader& fader) {
    w.Tweens.Move(*objects[0], {1.0f, 2.0f, 3.0f}, 2.0f).SetLoops(-1, LoopType::Yoyo);
    w.Tweens.LocalRotate(*objects[1], glm::vec3(0.0f, 360.0f, 0.0f), 2.0f, Engine::RotateMode::LocalAxisAdd)
        .SetLoops(-1, LoopType::Incremental);
    w.Tweens.Scale(*objects[2], 2.0f, 2.0f).SetEase(Ease::OutElastic).SetLoops(-1);
    w.Tweens.ShakePosition(*objects[3], 2.0f, glm::vec3(0.3f)).SetLoops(-1);
    w.Tweens.PunchScale(*objects[4], glm::vec3(0.2f), 2.0f).SetLoops(-1);
    w.Tweens.To([&value] { return value; }, [&value](float v) { value = v; }, 5.0f, 2.0f).SetLoops(-1);
    w.Tweens.Fade(fader, 0.0f, 2.0f).SetLoops(-1, LoopType::Yoyo);
    Engine::Sequence s = w.Tweens.CreateSequence();
    s.Append(w.Tweens.Move(*objects[5], {0.0f, 1.0f, 0.0f}, 0.5f))
        .Join(w.Tweens.Scale(*objects[5], 0.5f, 0.25f))
        .AppendInterval(0.25f)
        .Append(w.Tweens.Move(*objects[5], {0.0f, 0.0f, 0.0f}, 0.5f))
        .SetLoops(-1);
    Engine::Sequence back = w.Tweens.CreateSequence();
    back.Append(w.Tweens.Move(*objects[6], {3.0f, 0.0f, 0.0f}, 0.4f)).SetLoops(-1, LoopType::Yoyo);
}

TEST(TweenAllocations, TheCounterSeesAllocations) {
    g_allocations = 0;
    g_counting = true;
    void* p = ::operator new(32); // a direct call cannot be optimised away
    g_counting = false;
    ::operator delete(p);
    EXPECT_EQ(g_allocations.load(), 1);
}

TEST(TweenAllocations, SteadyFramesWithRunningTweensDoNotAllocate) {
    World w;
    std::vector<Engine::Transform*> objects;
    for (int i = 0; i < 8; ++i) objects.push_back(&w.Make("O" + std::to_string(i)));
    auto& fader = objects[7]->GetSceneObject()->AddComponent<TweenTest::Fader>();
    float value = 0.0f;

    // Warm up: a first round, ended, then the round that is measured.
    StartMix(w, objects, value, fader);
    w.Tick(30);
    w.Tweens.KillAll();
    StartMix(w, objects, value, fader);
    w.Tick(2); // the tweens start (shakes draw their waypoints)
    ASSERT_EQ(w.Tweens.GetTweenCount(), 9);

    g_allocations = 0;
    g_counting = true;
    w.Tick(240); // several loops of everything, yoyos and rewinds included
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_EQ(w.Tweens.GetTweenCount(), 9);
}

TEST(TweenAllocations, EndedTweensAreReusedAndPlainTweensStartWithoutAllocating) {
    World w;
    std::vector<Engine::Transform*> objects;
    for (int i = 0; i < 16; ++i) objects.push_back(&w.Make("O" + std::to_string(i)));
    auto round = [&] {
        for (Engine::Transform* t : objects)
            w.Tweens.Move(*t, {1.0f, 0.0f, 0.0f}, 0.25f).SetEase(Ease::InOutSine);
        w.Tick(20);
    };
    round();
    const int pool = w.Tweens.GetPoolSize();
    g_allocations = 0;
    g_counting = true;
    round();
    round();
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_EQ(w.Tweens.GetPoolSize(), pool);
}

} // namespace
