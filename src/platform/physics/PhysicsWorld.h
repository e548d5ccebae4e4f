#pragma once
// The physics simulation (Bullet underneath): steps rigid bodies, tracks which colliders touch, delivers
// trigger and collision callbacks to scene components and answers overlap, ray and sphere-cast queries.
//
// Stepping: attached to a Loop, Simulate runs in the Physics phase of every fixed step (with the fixed
// delta) and DeliverContacts in the Contacts phase right after. Each step first brings physics in line
// with the scene: colliders and rigid bodies enabled since, changed shapes and layers, the transforms of
// static colliders and kinematic bodies (and teleported dynamic ones); then it simulates; then dynamic
// bodies write their world position and rotation to their transforms. Only what changed is handed to
// Bullet again (transforms are compared by their world version), and a pair with no dynamic body whose
// sides neither moved nor changed shape keeps last step's contacts instead of being worked out again.
// Cost: static and kinematic bodies that did not move sleep (Bullet skips them); kinematic bodies
// without colliders stay out of the simulation; trigger pairs are measured by our own shape tests
// (ShapeOverlap.h) rather than Bullet's contact machinery; a collider or rigid body switched off keeps
// its Bullet objects for when it is switched on again (pooled objects), and a step without dynamic
// bodies skips integration and solving; a body leaving the world ends its own broadphase pairs (each
// body's pairs are indexed) instead of a walk over every pair. A warm steady step allocates nothing of
// its own.
//
// Which pairs touch: two colliders never touch when their layers do not collide in the settings'
// matrix, or when they belong to the same rigid body (or, both static, to the same object).
// - A trigger pair (either collider a trigger) needs a rigid body, kinematic or dynamic, on at least one
//   side: two static colliders never report.
// - A solid pair collides (pushes, reports OnCollisionEnter) only when at least one side is dynamic.
// Callbacks: OnTriggerEnter / OnTriggerExit / OnCollisionEnter go to every component (enabled or not) of
// each collider's object, and also of its rigid body's object when that is another one, provided the
// object is active. Pairs are reported in the order their colliders joined the world; within a pair, the
// collider that joined first hears first. A touch begins when the shapes overlap and lasts until they
// part (a begun trigger touch lasts while the shapes are within 2 cm).
// Leaving early: when a collider is disabled, its object deactivated or destroyed while it is inside
// a trigger, OnTriggerExit is delivered at once (during the OnDisable that removes it) to the other side,
// and to the leaving collider's own object too when only the collider was switched off. Colliders that
// leave without that (a world destroyed, a collider destroyed while never disabled) report nothing.
//
// Queries see the scene as it is when they run (they sync first). Layer masks select colliders by their
// object's layer; `includeTriggers` decides whether triggers count. Results go into caller buffers:
// the return value is how many were written, never more than the buffer holds.
// - OverlapSphere: colliders touching the sphere, in the order they joined the world.
// - Raycast: the nearest hit. A ray starting inside a collider does not hit it.
// - SphereCastAll: every collider the moving sphere touches, nearest first (ties: joining order), each
//   once; colliders overlapping the sphere at the start come first with distance 0, point = origin and
//   normal = -direction. SphereCast: the first of those.
// Distances are capped at MaxQueryDistance.
//
// Determinism: single-threaded, fixed steps, no clock read; the same scene built in the same order and
// stepped the same way gives the same results.
// Limitations: one world at a time (a second one is a programmer error); main thread only; callbacks must
// not destroy the world. The solid colliders of one rigid body act as one compound shape and collide
// through the union of their layers (each child's own layer still decides what is reported and what
// queries find). Fast bodies can pass through thin colliders (no continuous collision detection).
#include <cstdint>
#include <memory>
#include <span>

#include <glm/glm.hpp>

#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Ray.h"

namespace Engine {

class Collider;
class Loop;
class Rigidbody;

class PhysicsWorld {
public:
    static constexpr uint32_t AllLayers = PhysicsSettings::AllLayers;
    static constexpr float MaxQueryDistance = 10000.0f;

    // A world stepped by hand (Step / Simulate + DeliverContacts).
    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    // A world stepped by the loop's fixed steps; it must be destroyed before the loop.
    explicit PhysicsWorld(Loop& loop, const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world that exists, or nullptr.
    static PhysicsWorld* Current();

    // Gravity, layer names and the collision matrix; edits apply from the next step or query.
    PhysicsSettings& GetSettings() { return _settings; }
    const PhysicsSettings& GetSettings() const { return _settings; }

    // Syncs with the scene, advances the simulation by `dt` seconds and works out which touches began
    // and ended; the callbacks wait for DeliverContacts.
    void Simulate(float dt);
    // Delivers the callbacks of the last Simulate (those whose colliders still take part).
    void DeliverContacts();
    // Simulate and DeliverContacts.
    void Step(float dt) {
        Simulate(dt);
        DeliverContacts();
    }
    // Brings physics in line with the scene without simulating (queries do this themselves).
    void SyncTransforms();

    // Writes the colliders touching the sphere into `results`; returns how many it wrote.
    int OverlapSphere(glm::vec3 center, float radius, std::span<Collider*> results,
                      uint32_t layerMask = AllLayers, bool includeTriggers = true);
    // The nearest collider along the ray within `maxDistance`; false when there is none.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = MaxQueryDistance,
                 uint32_t layerMask = AllLayers, bool includeTriggers = true);
    // Raycast along the main camera's ray through a screen point (pixels, y down); false without a
    // main camera.
    bool Raycast(glm::vec2 screenPoint, RaycastHit& hit, float maxDistance = MaxQueryDistance,
                 uint32_t layerMask = AllLayers, bool includeTriggers = true);
    // The first collider a sphere of `radius` touches when moved from `origin` along `direction`.
    bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit& hit,
                    float maxDistance = MaxQueryDistance, uint32_t layerMask = AllLayers,
                    bool includeTriggers = true);
    // Every collider that sweep touches, nearest first, into `results`; returns how many it wrote.
    int SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction, std::span<RaycastHit> results,
                      float maxDistance = MaxQueryDistance, uint32_t layerMask = AllLayers,
                      bool includeTriggers = true);

    // Colliders and rigid bodies taking part (diagnostics, tests).
    int GetColliderCount() const;
    int GetRigidbodyCount() const;
    // Touching pairs being tracked (diagnostics, tests).
    int GetTouchingPairCount() const;
    // What the simulation holds right now (diagnostics, benchmarks).
    struct Stats {
        int StaticObjects = 0, KinematicBodies = 0, DynamicBodies = 0;
        int BroadphasePairs = 0, Manifolds = 0;
        int AwakeBodies = 0; // bodies Bullet worked on in the last step (the rest sleep unmoved)
    };
    Stats GetStats() const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    // Called by components as they are switched on and off.
    static void ColliderEnabled(Collider& collider);
    static void ColliderDisabled(Collider& collider, bool notify);
    static void RigidbodyEnabled(Rigidbody& body);
    // `keep`: switched off, not going away (the world keeps its body for reuse).
    static void RigidbodyDisabled(Rigidbody& body, bool keep);

    PhysicsSettings _settings;
    std::unique_ptr<Impl> _impl;
    Loop* _loop = nullptr;
    int _physicsHook = 0;
    int _contactsHook = 0;
};

} // namespace Engine
