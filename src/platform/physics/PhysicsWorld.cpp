#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeOverlap.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Assert.h"
#include "platform/services/Log.h"

namespace Engine {

// ---------------------------------------------------------------------------------------------
// Internal records. Every Bullet object is a compound shape, so a contact, ray or sweep names the
// collider it touched by the compound child index.

namespace Detail {

struct Body;
struct RigidbodyEntry;

enum class BodyKind { Static, Kinematic, Dynamic };

// What the broadphase filter and the queries need to know about a body.
struct BodyFilter {
    BodyKind Kind = BodyKind::Static;
    bool Trigger = false;
    bool HasRigidbody = false;
    uint32_t Layers = 0;       // layers of its colliders
    uint32_t CollidesWith = 0; // layers any of its colliders collides with
    ObjectId Owner;            // colliders with the same owner never touch
    friend bool operator==(const BodyFilter&, const BodyFilter&) = default;
};

// The size of a shape; a change means a new Bullet shape.
struct ShapeKey {
    ColliderShape Shape = ColliderShape::Box;
    glm::vec3 HalfExtents{-1.0f};
    float Radius = -1.0f;
    float HalfHeight = -1.0f;
    CapsuleDirection Axis = CapsuleDirection::Y;
    friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};

struct ColliderEntry {
    Collider* Component = nullptr;
    uint64_t Serial = 0;
    // Switched off but kept, with its shape and own body, for when it is switched on again (pooled
    // objects go off and on all the time); a dormant entry is out of the simulation.
    bool Dormant = false;
    Body* Owner = nullptr; // the body it is a child of
    int ChildIndex = -1;
    std::unique_ptr<Body> OwnBody; // its own body (triggers and static colliders)
    std::unique_ptr<btCollisionShape> Shape;
    ShapeKey Key;
    btTransform Local = btTransform::getIdentity(); // relative to the owner's origin
    bool LocalDirty = false;
    int Layer = 0;
    bool Trigger = false;
    // The attached rigid body as last looked up, valid while the revisions it was found at hold.
    RigidbodyEntry* Attached = nullptr;
    uint64_t AttachedMembership = 0;
    uint64_t AttachedLineage = ~0ull;
    // What Local was worked out from; unchanged inputs skip the work.
    ColliderGeometry SyncedGeometry;
    const Body* SyncedTarget = nullptr;
    uint64_t SyncedOriginVersion = ~0ull;
    uint64_t SyncedVersion = ~0ull; // its own transform's world version
    ColliderParams SyncedParams;
};

// The rigid body settings last handed to Bullet.
struct RigidSettings {
    BodyKind Kind = BodyKind::Static;
    RigidbodyConstraints Constraints = RigidbodyConstraints::None;
    float Mass = 0.0f;
    float Drag = 0.0f;
    float AngularDrag = 0.0f;
    bool UseGravity = false;
    glm::vec3 Gravity{0.0f};
    friend bool operator==(const RigidSettings&, const RigidSettings&) = default;
};

struct RigidbodyEntry {
    Rigidbody* Component = nullptr;
    uint64_t Serial = 0;
    bool Dormant = false; // switched off, kept with its body for reuse (see ColliderEntry::Dormant)
    std::unique_ptr<Body> Own;
    bool Placed = false;
    glm::vec3 SyncedPosition{0.0f};
    glm::quat SyncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    uint64_t SyncedVersion = ~0ull; // the transform's world version when last placed
    RigidSettings Applied;
    bool SettingsApplied = false;
    bool MassWarned = false;
};

struct Body {
    RigidbodyEntry* Rigid = nullptr;     // set for a rigid body's compound
    ColliderEntry* Standalone = nullptr; // set for a collider's own body
    std::unique_ptr<btCompoundShape> Compound;
    std::unique_ptr<btCollisionObject> Object; // a btRigidBody when Rigid is set
    std::vector<ColliderEntry*> Children;      // in joining order = compound child order
    bool ShapeDirty = true;
    bool InWorld = false;
    // A collider's own body with that one collider (a trigger, a static solid) uses its shape itself
    // rather than a one-child compound (far cheaper pairs); its world transform then includes the
    // child's local placement.
    bool Direct = false;
    uint64_t MovedAt = 0; // the step before which its Bullet placement or shape last changed
    // A static or kinematic body that did not move since the last step sleeps: Bullet then skips its
    // bounding box and (kinematic) its velocity, and pairs of two sleepers are not worked out.
    bool Sleeping = false;
    BodyFilter Filter;
    glm::vec3 VelocityBefore{0.0f}; // linear velocity as the step began
    uint64_t PlacedVersion = ~0ull; // a standalone body: its transform's world version when placed
    // The first of its links in the pair cache's index (the proxies it shares a pair with), or -1: a
    // body leaving the world ends its own pairs instead of a search through every pair. Only bodies
    // that left the world before are indexed (pooled ones come and go; the rest, a standing crowd,
    // would pay for links they never use); the others leave by the walk.
    int FirstLink = -1;
    bool Indexed = false;

    btRigidBody* AsRigid() const { return Rigid ? static_cast<btRigidBody*>(Object.get()) : nullptr; }
    ColliderEntry* ChildAt(int index) const {
        if (index >= 0 && index < static_cast<int>(Children.size()))
            return Children[static_cast<std::size_t>(index)];
        return Children.size() == 1 ? Children.front() : nullptr;
    }
};

// A ray or sweep hit before it becomes a RaycastHit.
struct RawHit {
    ColliderEntry* Entry = nullptr;
    float Fraction = 0.0f;
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
};

} // namespace Detail

using Detail::Body;
using Detail::BodyFilter;
using Detail::BodyKind;
using Detail::ColliderEntry;
using Detail::RawHit;
using Detail::RigidbodyEntry;
using Detail::RigidSettings;
using Detail::ShapeKey;

namespace {

btVector3 ToBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
btTransform Pose(glm::vec3 position, glm::quat rotation) {
    return btTransform(ToBt(glm::normalize(rotation)), ToBt(position));
}

constexpr float kMinExtent = 1e-4f;
constexpr float kBoxMargin = 0.04f;

ShapeKey KeyOf(const ColliderGeometry& g) {
    ShapeKey key;
    key.Shape = g.Shape;
    switch (g.Shape) {
    case ColliderShape::Box:
        key.HalfExtents = g.HalfExtents;
        break;
    case ColliderShape::Sphere:
        key.Radius = g.Radius;
        break;
    case ColliderShape::Capsule:
        key.Radius = g.Radius;
        key.HalfHeight = g.HalfHeight;
        key.Axis = g.Axis;
        break;
    }
    return key;
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& g) {
    switch (g.Shape) {
    case ColliderShape::Box: {
        const glm::vec3 half = glm::max(g.HalfExtents, glm::vec3(kMinExtent));
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // The margin lies inside the box; thin boxes get a thinner one.
        box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
        return box;
    }
    case ColliderShape::Sphere:
        return std::make_unique<btSphereShape>(std::max(g.Radius, kMinExtent));
    case ColliderShape::Capsule: {
        const float radius = std::max(g.Radius, kMinExtent);
        const float height = 2.0f * g.HalfHeight;
        switch (g.Axis) {
        case CapsuleDirection::X:
            return std::make_unique<btCapsuleShapeX>(radius, height);
        case CapsuleDirection::Y:
            return std::make_unique<btCapsuleShape>(radius, height);
        case CapsuleDirection::Z:
            return std::make_unique<btCapsuleShapeZ>(radius, height);
        }
    }
    }
    return std::make_unique<btSphereShape>(kMinExtent);
}

// True when two world geometries give the same shape and placement.
bool SamePlacement(const ColliderGeometry& a, const ColliderGeometry& b) {
    return a.Shape == b.Shape && a.Position == b.Position && a.Rotation == b.Rotation &&
           a.HalfExtents == b.HalfExtents && a.Radius == b.Radius && a.HalfHeight == b.HalfHeight &&
           a.Axis == b.Axis;
}

Body* BodyOf(const btCollisionObject* object) {
    return object ? static_cast<Body*>(object->getUserPointer()) : nullptr;
}

bool QueryAccepts(const Body& body, uint32_t mask, bool triggers) {
    if (!triggers && body.Filter.Trigger) return false;
    return (body.Filter.Layers & mask) != 0;
}

bool QueryAccepts(const ColliderEntry& entry, uint32_t mask, bool triggers) {
    if (!triggers && entry.Trigger) return false;
    return ((mask >> entry.Layer) & 1u) != 0;
}

RaycastHit MakeHit(const ColliderEntry& entry, glm::vec3 point, glm::vec3 normal, float distance) {
    RaycastHit hit;
    Collider& collider = *entry.Component;
    Rigidbody* body = collider.GetAttachedRigidbody();
    hit.Collider = &collider;
    hit.Rigidbody = body;
    hit.Transform = body ? &body->GetTransform() : &collider.GetTransform();
    hit.Point = point;
    hit.Normal = normal;
    hit.Distance = distance;
    return hit;
}

PhysicsWorld*& CurrentWorld() {
    static PhysicsWorld* world = nullptr;
    return world;
}

// Components switched on while no world exists, in order; the next world takes them.
std::vector<Collider*>& WaitingColliders() {
    static std::vector<Collider*> waiting;
    return waiting;
}
std::vector<Rigidbody*>& WaitingRigidbodies() {
    static std::vector<Rigidbody*> waiting;
    return waiting;
}

template <class T> void EraseValue(std::vector<T*>& list, T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

} // namespace

// ---------------------------------------------------------------------------------------------

struct PhysicsWorld::Impl {
    using PairKey = std::pair<uint64_t, uint64_t>; // serials, lower first

    struct PairState {
        Ref<Collider> A, B; // A joined first
        bool Trigger = false;
        bool Entered = false; // the enter callback was delivered
    };
    struct PairRecord {
        PairKey Key;
        PairState State;
    };

    // A touch that ends as a collider leaves: the other side, and its joining order.
    struct Leaving {
        Ref<Collider> Other;
        uint64_t OtherSerial = 0;
    };
    using ExitScratch = std::vector<Leaving>;

    // The tracked pair with this key, or nullptr.
    PairState* FindPair(const PairKey& key) {
        const auto it = std::lower_bound(Pairs.begin(), Pairs.end(), key,
                                         [](const PairRecord& p, const PairKey& k) { return p.Key < k; });
        return it != Pairs.end() && it->Key == key ? &it->State : nullptr;
    }

    enum class EventType { TriggerEnter, TriggerExit, CollisionEnter };
    struct ContactEvent {
        EventType Type = EventType::TriggerEnter;
        PairKey Key;
        Ref<Collider> A, B;
        std::vector<ContactPoint> Points; // normals towards A
        glm::vec3 VelocityA{0.0f}, VelocityB{0.0f};
        bool Done = false;
    };

    // One contact point of a step, tagged with its collider pair.
    struct TouchPoint {
        PairKey Key;
        uint32_t Order = 0; // manifold order, to keep points of a pair in the order Bullet gave them
        ContactPoint Point;
    };
    // The colliders of one pair touching this step; its points are Points[First, First + Count).
    struct Touch {
        PairKey Key;
        ColliderEntry* A = nullptr;
        ColliderEntry* B = nullptr;
        float MinDistance = std::numeric_limits<float>::max();
        std::size_t First = 0, Count = 0;
    };

    // Trigger pairs never reach Bullet's narrowphase (see CollectTriggerTouches).
    // Skips the narrowphase of a pair that no dynamic body is in and whose sides did not move or change
    // shape since it was last worked out: its contacts would come out the same. Dynamic pairs always run.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info) {
        const Body* a = BodyOf(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
        const Body* b = BodyOf(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        if (a && b && (a->Filter.Trigger || b->Filter.Trigger)) return;
        const PhysicsWorld* world = CurrentWorld();
        if (pair.m_algorithm && a && b && world && a->Filter.Kind != BodyKind::Dynamic &&
            b->Filter.Kind != BodyKind::Dynamic) {
            const uint64_t step = world->_impl->Steps;
            if (a->MovedAt != step && b->MovedAt != step) return;
        }
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }

    // Lets only pairs that can report or collide reach the narrowphase.
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            // Layers that do not collide (enemies packed in a crowd) are told by the proxies' own group
            // and mask, without reaching for the bodies.
            if ((static_cast<uint32_t>(p0->m_collisionFilterGroup) & static_cast<uint32_t>(p1->m_collisionFilterMask)) == 0)
                return false;
            const Body* a = BodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
            const Body* b = BodyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
            if (!a || !b || a == b) return false;
            const BodyFilter& fa = a->Filter;
            const BodyFilter& fb = b->Filter;
            if (fa.Owner == fb.Owner) return false;
            if ((fa.Layers & fb.CollidesWith) == 0) return false;
            if (fa.Trigger || fb.Trigger) return fa.HasRigidbody || fb.HasRigidbody;
            return fa.Kind == BodyKind::Dynamic || fb.Kind == BodyKind::Dynamic;
        }
    };

    // Bullet's pair cache, with the pairs of bodies that come and go indexed on the body (see
    // Body::FirstLink). Taking such a body out of the world (an arrow going back to its pool) then ends
    // and cleans its own pairs only, where the plain cache walks every pair of the world twice. The pairs are visited in the order that walk would visit
    // them (by place in the pair array; a removal moves the last pair into the freed place), so the
    // pair array and Bullet's contact manifolds come out exactly as before.
    struct IndexedPairCache : btHashedOverlappingPairCache {
        // One side of a pair: the other proxy, in a doubly linked list of the body's links. A pair's
        // two sides are links 2n and 2n + 1, and the pair carries n + 1 in its spare field (Bullet
        // copies it along as pairs move in the array), so ending a pair unlinks both sides at once.
        // All bodies' links share one list, so a crowd that grows now and then finds room in it (see
        // KeepingRoom).
        struct Link {
            btBroadphaseProxy* Other = nullptr;
            Body* Owner = nullptr; // nullptr: not linked
            int Prev = -1, Next = -1;
        };
        std::vector<Link> Links;
        int FreeSlots = -1; // unused pairs of links, chained through the first one's Next
        struct Place {
            int Index = 0; // in the pair array
            btBroadphaseProxy* Other = nullptr;
        };
        std::vector<Place> Places; // scratch, kept with its capacity

        static Body* BodyOfProxy(const btBroadphaseProxy* proxy) {
            return BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        Link& LinkAt(int at) { return Links[static_cast<std::size_t>(at)]; }
        void Attach(int at, Body* owner, btBroadphaseProxy* other) {
            Link& link = LinkAt(at);
            link = {other, owner && owner->Indexed ? owner : nullptr, -1, -1};
            if (!link.Owner) return;
            link.Next = owner->FirstLink;
            if (link.Next >= 0) LinkAt(link.Next).Prev = at;
            owner->FirstLink = at;
        }
        void Detach(int at) {
            Link& link = LinkAt(at);
            if (!link.Owner) return;
            if (link.Prev >= 0) {
                LinkAt(link.Prev).Next = link.Next;
            } else {
                link.Owner->FirstLink = link.Next;
            }
            if (link.Next >= 0) LinkAt(link.Next).Prev = link.Prev;
            link = {};
        }
        btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override {
            const int before = getNumOverlappingPairs();
            btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(p0, p1);
            if (!pair || getNumOverlappingPairs() == before) return pair;
            int slot = FreeSlots;
            if (slot >= 0) {
                FreeSlots = LinkAt(2 * slot).Next;
            } else {
                slot = static_cast<int>(Links.size() / 2);
                // Room for twice as many pairs as Bullet's own pair array holds: the links then grow
                // only when that array did, at a new peak of pairs.
                if (Links.size() + 2 > Links.capacity())
                    Links.reserve(std::max(2 * Links.size() + 2,
                                           4 * static_cast<std::size_t>(getOverlappingPairArray().capacity())));
                Links.resize(Links.size() + 2);
            }
            // The pair keeps its proxies in its own order: link 2n is proxy 0's side.
            Attach(2 * slot, BodyOfProxy(pair->m_pProxy0), pair->m_pProxy1);
            Attach(2 * slot + 1, BodyOfProxy(pair->m_pProxy1), pair->m_pProxy0);
            pair->m_internalTmpValue = slot + 1;
            return pair;
        }
        void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher* dispatcher) override {
            const btBroadphasePair* pair = findPair(p0, p1);
            return RemovePair(p0, p1, pair ? pair->m_internalTmpValue - 1 : -1, dispatcher);
        }
        // Ends the pair of p0 and p1 whose links are `slot` (-1: none).
        void* RemovePair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, int slot, btDispatcher* dispatcher) {
            void* result = btHashedOverlappingPairCache::removeOverlappingPair(p0, p1, dispatcher);
            if (slot >= 0) {
                Detach(2 * slot);
                Detach(2 * slot + 1);
                LinkAt(2 * slot).Next = FreeSlots;
                FreeSlots = slot;
            }
            return result;
        }
        // The proxy's pairs with their places in the pair array, lowest first; false when its body is
        // not indexed (then the walk over every pair serves).
        bool PlacesOf(btBroadphaseProxy* proxy) {
            const Body* body = BodyOfProxy(proxy);
            if (!body || !body->Indexed) return false;
            Places.clear();
            const btBroadphasePair* base = getOverlappingPairArrayPtr();
            for (int at = body->FirstLink; at >= 0; at = LinkAt(at).Next) {
                btBroadphaseProxy* other = LinkAt(at).Other;
                const btBroadphasePair* pair = findPair(proxy, other);
                RAMPART_ASSERT(pair, "PhysicsWorld: a body's pair index names a pair the cache does not hold");
                Places.push_back({static_cast<int>(pair - base), other});
            }
            std::sort(Places.begin(), Places.end(),
                      [](const Place& a, const Place& b) { return a.Index < b.Index; });
            return true;
        }
        void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
            if (!PlacesOf(proxy)) return btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
            for (const Place& place : Places) cleanOverlappingPair(getOverlappingPairArray()[place.Index], dispatcher);
        }
        void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
            if (!PlacesOf(proxy))
                return btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
            // In the walk's order: the lowest place first; when the pair moved into the freed place
            // (the last one) is also the proxy's, so the highest of those left, it goes next.
            std::size_t low = 0, high = Places.size();
            while (low < high) {
                const Place place = Places[low++];
                btBroadphaseProxy* other = place.Other;
                for (;;) {
                    const int last = getNumOverlappingPairs() - 1;
                    const bool lastIsOurs = low < high && Places[high - 1].Index == last;
                    // The pair at this place is the one with `other` (the walk's order keeps it so).
                    const btBroadphasePair& pair = getOverlappingPairArray()[place.Index];
                    RAMPART_ASSERT(pair.m_pProxy0 == other || pair.m_pProxy1 == other,
                                   "PhysicsWorld: the pair index lost the order of the pair array");
                    RemovePair(proxy, other, pair.m_internalTmpValue - 1, dispatcher);
                    if (place.Index == last || !lastIsOurs) break;
                    other = Places[--high].Other;
                }
            }
        }
    };

    explicit Impl(PhysicsWorld& owner)
        : Owner(owner), Configuration(PoolSizes()), Dispatcher(&Configuration), Broadphase(&PairCache),
          World(&Dispatcher, &Broadphase, &Solver, &Configuration) {
        World.getPairCache()->setOverlapFilterCallback(&Filter);
        World.setForceUpdateAllAabbs(false); // only awake bodies get fresh boxes (see Body::Sleeping)
        Dispatcher.setNearCallback(&NearCallback);
        ApplySettings();
    }

    // Bullet's contact manifolds and collision algorithms come from pools it zeroes up front (4,096 of
    // each by default: 4.4 MB, a millisecond of page faults at every start). Only pairs with a
    // dynamic body reach them here (trigger pairs never do), so a few hundred go a long way; beyond
    // the pools Bullet takes them from the heap.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }

    ~Impl() {
        for (auto& entry : Rigidbodies) DestroyBody(entry->Own);
        for (auto& entry : Colliders) DestroyBody(entry->OwnBody);
        for (auto& entry : Dormant) DestroyBody(entry->OwnBody);
        for (auto& entry : DormantRigidbodies) DestroyBody(entry->Own);
    }

    // --- membership ---

    void AddCollider(Collider& collider) {
        auto entry = std::make_unique<ColliderEntry>();
        entry->Component = &collider;
        entry->Serial = NextSerial++;
        collider._entry = entry.get();
        Colliders.push_back(std::move(entry));
    }

    // A dormant collider joins again as if new (a fresh serial: it counts as joining now), keeping
    // its shape and own body.
    void WakeCollider(ColliderEntry& entry) {
        const auto it = std::find_if(Dormant.begin(), Dormant.end(),
                                     [&entry](const auto& e) { return e.get() == &entry; });
        RAMPART_ASSERT(it != Dormant.end(), "PhysicsWorld: waking a collider that is not dormant");
        entry.Dormant = false;
        entry.Serial = NextSerial++;
        entry.AttachedMembership = 0;
        entry.SyncedTarget = nullptr;
        entry.SyncedOriginVersion = ~0ull;
        entry.SyncedVersion = ~0ull;
        if (entry.OwnBody) entry.OwnBody->PlacedVersion = ~0ull;
        Colliders.push_back(std::move(*it));
        Dormant.erase(it);
    }

    // Forgets a dormant collider (its component is going away).
    void DropDormant(ColliderEntry& entry) {
        const auto it = std::find_if(Dormant.begin(), Dormant.end(),
                                     [&entry](const auto& e) { return e.get() == &entry; });
        RAMPART_ASSERT(it != Dormant.end(), "PhysicsWorld: dropping a collider that is not dormant");
        DestroyBody(entry.OwnBody);
        entry.Component->_entry = nullptr;
        Dormant.erase(it);
    }

    // Takes a collider out of the simulation, ending its touches. Switched off (`notify`) it stays
    // dormant and the other sides hear of the ended touches; otherwise (its component is going
    // away) it is forgotten silently.
    void RemoveCollider(ColliderEntry& entry, bool notify) {
        Collider& collider = *entry.Component;
        const uint64_t serial = entry.Serial;
        const auto involves = [serial](const PairKey& key) {
            return key.first == serial || key.second == serial;
        };

        // Touches that end now: the entered trigger pairs, and exits found by the last step but not yet
        // delivered. Enters not yet delivered are dropped.
        // Deliveries may nest (a callback switches off another collider), so each nesting depth has its
        // own list, kept with its capacity: however many touches end, no allocation once warm.
        ExitScratch& scratch = ExitScratchAt(RemovalDepth);
        struct DepthScope {
            int& Depth;
            explicit DepthScope(int& depth) : Depth(depth) { ++Depth; }
            ~DepthScope() { --Depth; }
        } depthScope(RemovalDepth);
        scratch.clear();
        const auto leave = [&](const Ref<Collider>& other, uint64_t otherSerial) {
            scratch.push_back({other, otherSerial});
        };
        const auto gone = std::remove_if(Pairs.begin(), Pairs.end(), [&](const PairRecord& pair) {
            if (!involves(pair.Key)) return false;
            if (pair.State.Trigger && pair.State.Entered) {
                const bool first = pair.Key.first == serial;
                leave(first ? pair.State.B : pair.State.A, first ? pair.Key.second : pair.Key.first);
            }
            return true;
        });
        Pairs.erase(gone, Pairs.end());
        for (ContactEvent& event : Events) {
            if (event.Done || !involves(event.Key)) continue;
            event.Done = true;
            if (event.Type != EventType::TriggerExit) continue;
            const bool first = event.Key.first == serial;
            leave(first ? event.B : event.A, first ? event.Key.second : event.Key.first);
        }

        // Out of the simulation before anyone hears of it, so callbacks see a consistent world.
        Body* owner = entry.Owner;
        Detach(entry);
        if (owner && owner->Rigid) RebuildShape(*owner);
        const auto it = std::find_if(Colliders.begin(), Colliders.end(),
                                     [&entry](const auto& e) { return e.get() == &entry; });
        if (notify) {
            if (entry.OwnBody) RemoveFromWorld(*entry.OwnBody);
            entry.Dormant = true;
            Dormant.push_back(std::move(*it));
        } else {
            DestroyBody(entry.OwnBody);
            collider._entry = nullptr;
        }
        Colliders.erase(it);

        if (!notify || scratch.empty()) return;
        ExitScratch& exits = scratch;
        // In the other sides' joining order (std::sort without a buffer to allocate).
        std::sort(exits.begin(), exits.end(),
                  [](const Leaving& x, const Leaving& y) { return x.OtherSerial < y.OtherSerial; });
        // The leaving collider's own object hears too when only the collider was switched off.
        const SceneObject& object = collider.GetSceneObject();
        const bool selfToo =
            !collider.IsEnabled() && object.ActiveInHierarchy() && !object.IsMarkedForDestruction();
        const Ref<Collider> self(collider);
        for (const Leaving& leaving : exits) {
            Collider* other = leaving.Other.Get();
            if (!other || !self.IsAlive()) continue;
            if (selfToo && serial < leaving.OtherSerial) DeliverTrigger(collider, *other, false);
            DeliverTrigger(*other, collider, false);
            if (selfToo && serial > leaving.OtherSerial && leaving.Other.IsAlive())
                DeliverTrigger(collider, *other, false);
        }
    }

    // One list of ending touches per nesting depth of RemoveCollider (see there).
    ExitScratch& ExitScratchAt(int depth) {
        while (static_cast<int>(ExitScratches.size()) <= depth) ExitScratches.emplace_back();
        return ExitScratches[static_cast<std::size_t>(depth)];
    }

    void AddRigidbody(Rigidbody& body) {
        auto entry = std::make_unique<RigidbodyEntry>();
        entry->Component = &body;
        entry->Serial = NextSerial++;
        body._entry = entry.get();
        Rigidbodies.push_back(std::move(entry));
        body.GetTransform().TouchLineage(); // the colliders below look up their rigid body again
    }

    // A dormant rigid body joins again as if new, keeping its Bullet body.
    void WakeRigidbody(RigidbodyEntry& entry) {
        const auto it = std::find_if(DormantRigidbodies.begin(), DormantRigidbodies.end(),
                                     [&entry](const auto& e) { return e.get() == &entry; });
        RAMPART_ASSERT(it != DormantRigidbodies.end(), "PhysicsWorld: waking a rigid body that is not dormant");
        entry.Dormant = false;
        entry.Serial = NextSerial++;
        entry.Placed = false;
        entry.SettingsApplied = false;
        entry.SyncedVersion = ~0ull;
        Rigidbodies.push_back(std::move(*it));
        DormantRigidbodies.erase(it);
        entry.Component->GetTransform().TouchLineage();
    }

    // Takes a rigid body out of the simulation. Switched off (`keep`) it stays dormant with its Bullet
    // body for reuse; otherwise (its component is going away) it is forgotten.
    void RemoveRigidbody(RigidbodyEntry& entry, bool keep) {
        if (entry.Own) {
            // Its colliders find their new owners at the next sync.
            for (ColliderEntry* child : entry.Own->Children) {
                child->Owner = nullptr;
                child->ChildIndex = -1;
            }
            entry.Own->Children.clear();
            entry.Own->ShapeDirty = true;
        }
        const auto it = std::find_if(Rigidbodies.begin(), Rigidbodies.end(),
                                     [&entry](const auto& e) { return e.get() == &entry; });
        if (keep) {
            if (entry.Own) RemoveFromWorld(*entry.Own);
            entry.Dormant = true;
            DormantRigidbodies.push_back(std::move(*it));
            entry.Component->GetTransform().TouchLineage();
        } else {
            // A component going away may take its object's subtree with it: no walk below it, but
            // every collider looks its rigid body up again.
            DestroyBody(entry.Own);
            entry.Component->_entry = nullptr;
            ++Membership;
        }
        Rigidbodies.erase(it);
    }

    // Forgets a dormant rigid body (its component is going away).
    void DropDormant(RigidbodyEntry& entry) {
        const auto it = std::find_if(DormantRigidbodies.begin(), DormantRigidbodies.end(),
                                     [&entry](const auto& e) { return e.get() == &entry; });
        RAMPART_ASSERT(it != DormantRigidbodies.end(), "PhysicsWorld: dropping a rigid body that is not dormant");
        DestroyBody(entry.Own);
        entry.Component->_entry = nullptr;
        DormantRigidbodies.erase(it);
    }

    // --- bodies ---

    void DestroyBody(std::unique_ptr<Body>& body) {
        if (!body) return;
        RemoveFromWorld(*body);
        for (ColliderEntry* child : body->Children) {
            child->Owner = nullptr;
            child->ChildIndex = -1;
        }
        body.reset();
    }

    void RemoveFromWorld(Body& body) {
        if (!body.InWorld) return;
        if (btRigidBody* rigid = body.AsRigid()) {
            World.removeRigidBody(rigid);
        } else {
            World.removeCollisionObject(body.Object.get());
        }
        body.InWorld = false;
        body.Indexed = true; // out of the world it has no pairs: from now on they are all indexed
    }

    void AddToWorld(Body& body) {
        if (body.InWorld) return;
        // The pair filter decides; the proxy's group and mask carry the body's layers and the layers they
        // collide with, for its first, cheapest test (a changed filter takes the body out and in again,
        // and every query sets its own needsCollision, so nothing else reads them).
        const int group = static_cast<int>(body.Filter.Layers);
        const int mask = static_cast<int>(body.Filter.CollidesWith);
        if (btRigidBody* rigid = body.AsRigid()) {
            World.addRigidBody(rigid, group, mask);
        } else {
            World.addCollisionObject(body.Object.get(), group, mask);
        }
        body.InWorld = true;
        body.Object->forceActivationState(DISABLE_DEACTIVATION);
        body.Sleeping = false;
        body.MovedAt = Steps;
    }

    std::unique_ptr<Body> NewBody(RigidbodyEntry* rigid, ColliderEntry* standalone) {
        auto body = std::make_unique<Body>();
        body->Rigid = rigid;
        body->Standalone = standalone;
        body->Compound = std::make_unique<btCompoundShape>();
        if (rigid) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, body->Compound.get(),
                                                          btVector3(0, 0, 0));
            auto rigidBody = std::make_unique<btRigidBody>(info);
            // Gravity is set per body (UseGravity); the world must not reset it when the body is re-added.
            rigidBody->setFlags(rigidBody->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->Object = std::move(rigidBody);
            body->Filter.Kind = BodyKind::Dynamic;
        } else {
            body->Object = std::make_unique<btCollisionObject>();
            body->Object->setCollisionShape(body->Compound.get());
            body->Object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        }
        body->Object->setActivationState(DISABLE_DEACTIVATION);
        body->Object->setUserPointer(body.get());
        return body;
    }

    void Attach(ColliderEntry& entry, Body& body) {
        auto& children = body.Children;
        const auto at =
            std::lower_bound(children.begin(), children.end(), entry.Serial,
                             [](const ColliderEntry* e, uint64_t serial) { return e->Serial < serial; });
        children.insert(at, &entry);
        body.ShapeDirty = true;
        entry.Owner = &body;
    }

    void Detach(ColliderEntry& entry) {
        if (!entry.Owner) return;
        auto& children = entry.Owner->Children;
        children.erase(std::remove(children.begin(), children.end(), &entry), children.end());
        entry.Owner->ShapeDirty = true;
        entry.Owner = nullptr;
        entry.ChildIndex = -1;
    }

    // True when a body should use its only child's shape directly (see Body::Direct).
    static bool WantsDirect(const Body& body) {
        return !body.Rigid && body.Children.size() == 1;
    }

    // The compound refilled from the body's children (Bullet keeps pointers to the child shapes,
    // which may have been replaced); a direct body only takes its child's shape.
    void RebuildShape(Body& body) {
        const bool wasInWorld = body.InWorld;
        // A trigger's pairs never get a collision algorithm (see NearCallback), so nothing in Bullet
        // depends on its shape: it changes in place, without taking the body out of the world (which
        // costs a walk over every pair, twice).
        const bool inPlace = wasInWorld && body.Filter.Trigger;
        if (!inPlace) RemoveFromWorld(body);
        btCompoundShape& compound = *body.Compound;
        while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
        body.Direct = WantsDirect(body);
        for (std::size_t i = 0; i < body.Children.size(); ++i) {
            ColliderEntry& child = *body.Children[i];
            if (!body.Direct) compound.addChildShape(child.Local, child.Shape.get());
            child.ChildIndex = static_cast<int>(i);
            child.LocalDirty = false;
        }
        body.Object->setCollisionShape(body.Direct ? body.Children.front()->Shape.get() : &compound);
        body.PlacedVersion = ~0ull;
        body.MovedAt = Steps;
        body.ShapeDirty = false;
        if (btRigidBody* rigid = body.AsRigid()) ApplyMass(body, *rigid);
        if (inPlace) {
            World.updateSingleAabb(body.Object.get());
        } else if (wasInWorld) {
            AddToWorld(body);
        }
    }

    void ApplyMass(Body& body, btRigidBody& rigid) {
        if (body.Filter.Kind != BodyKind::Dynamic) {
            rigid.setMassProps(0.0f, btVector3(0, 0, 0));
            rigid.setCollisionFlags((rigid.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
            return;
        }
        Rigidbody& component = *body.Rigid->Component;
        float mass = component.Mass;
        if (!(mass > 0.0f)) {
            if (!body.Rigid->MassWarned) {
                Log::Warning("Rigidbody on '" + component.GetSceneObject().GetName() + "': mass " +
                             std::to_string(mass) + " is not positive; using " +
                             std::to_string(Rigidbody::MinMass));
                body.Rigid->MassWarned = true;
            }
            mass = Rigidbody::MinMass;
        }
        btVector3 inertia(0, 0, 0);
        if (body.Compound->getNumChildShapes() > 0) body.Compound->calculateLocalInertia(mass, inertia);
        rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.setMassProps(mass, inertia);
        rigid.updateInertiaTensor();
    }

    // --- sync with the scene ---

    void ApplySettings() {
        SeenRevision = Owner._settings.GetRevision();
        World.setGravity(ToBt(Owner._settings.GetGravity()));
    }

    // The registered rigid body a collider moves with, or nullptr.
    static RigidbodyEntry* FindAttached(const Collider& collider) {
        for (SceneObject* object = &collider.GetSceneObject(); object; object = object->GetParent()) {
            for (int i = 0; i < object->GetComponentCount(); ++i) {
                auto* body = dynamic_cast<Rigidbody*>(&object->GetComponentAt(i));
                if (body && body->_entry && !body->_entry->Dormant) return body->_entry;
            }
        }
        return nullptr;
    }

    // FindAttached, remembered until the collider's chain of parents changes or a rigid body on it
    // joins or leaves (both give the collider's transform a new lineage revision).
    RigidbodyEntry* AttachedOf(ColliderEntry& entry) const {
        const uint64_t lineage = entry.Component->GetTransform().GetLineageRevision();
        if (entry.AttachedMembership != Membership || entry.AttachedLineage != lineage) {
            entry.Attached = FindAttached(*entry.Component);
            entry.AttachedMembership = Membership;
            entry.AttachedLineage = lineage;
        }
        return entry.Attached;
    }

    // The origin of a body's compound: its rigid body's object, or its collider's object.
    static const Transform& OriginOf(const Body& body) {
        return body.Rigid ? body.Rigid->Component->GetTransform()
                          : body.Standalone->Component->GetTransform();
    }

    void Sync() {
        if (Owner._settings.GetRevision() != SeenRevision) ApplySettings();
        DynamicInWorld = 0;
        for (auto& rigid : Rigidbodies) {
            if (!rigid->Own) rigid->Own = NewBody(rigid.get(), nullptr);
        }
        for (auto& owned : Colliders) SyncCollider(*owned);
        for (auto& rigid : Rigidbodies) FinishRigid(*rigid);
        for (auto& owned : Colliders) {
            if (owned->OwnBody) FinishStandalone(*owned);
        }
    }

    // Sync plus fresh broadphase boxes (a step refreshes them itself).
    void SyncForQuery() {
        Sync();
        World.updateAabbs();
    }

    void SyncCollider(ColliderEntry& entry) {
        const Collider& collider = *entry.Component;
        RigidbodyEntry* rigid = AttachedOf(entry);
        const bool trigger = collider.IsTrigger;
        Body* target = nullptr;
        if (trigger || !rigid) {
            if (!entry.OwnBody) entry.OwnBody = NewBody(nullptr, &entry);
            target = entry.OwnBody.get();
        } else {
            target = rigid->Own.get();
        }
        if (entry.Owner != target) {
            Detach(entry);
            Attach(entry, *target);
        }
        if (entry.OwnBody && target != entry.OwnBody.get()) DestroyBody(entry.OwnBody);

        // Unchanged settings on an unmoved object relative to an unmoved origin: nothing to redo.
        const Transform& origin = OriginOf(*target);
        const uint64_t originVersion = origin.GetWorldVersion();
        const uint64_t version = collider.GetTransform().GetWorldVersion();
        const ColliderParams params = collider.GetParams();
        entry.Layer = collider.GetSceneObject().GetLayer();
        entry.Trigger = trigger;
        if (entry.Shape && target == entry.SyncedTarget && originVersion == entry.SyncedOriginVersion &&
            version == entry.SyncedVersion && params == entry.SyncedParams)
            return;
        entry.SyncedVersion = version;
        entry.SyncedParams = params;

        const ColliderGeometry geometry = collider.GetWorldGeometry();
        const ShapeKey key = KeyOf(geometry);
        if (!entry.Shape || !(key == entry.Key)) {
            entry.Shape = MakeShape(geometry);
            entry.Key = key;
            target->ShapeDirty = true;
        }
        if (target != entry.SyncedTarget || originVersion != entry.SyncedOriginVersion ||
            !SamePlacement(geometry, entry.SyncedGeometry)) {
            const glm::quat inverse = glm::inverse(glm::normalize(origin.GetRotation()));
            const btTransform local =
                Pose(inverse * (geometry.Position - origin.GetPosition()), inverse * geometry.Rotation);
            if (!(local == entry.Local)) {
                entry.Local = local;
                entry.LocalDirty = true;
            }
            entry.SyncedGeometry = geometry;
            entry.SyncedTarget = target;
            entry.SyncedOriginVersion = originVersion;
        }
    }

    BodyFilter FilterOf(const Body& body, BodyKind kind, bool trigger, bool hasRigidbody,
                        ObjectId owner) const {
        BodyFilter filter;
        filter.Kind = kind;
        filter.Trigger = trigger;
        filter.HasRigidbody = hasRigidbody;
        filter.Owner = owner;
        for (const ColliderEntry* child : body.Children) {
            filter.Layers |= 1u << child->Layer;
            filter.CollidesWith |= Owner._settings.GetCollisionMask(child->Layer);
        }
        return filter;
    }

    // Shape, filter and placement of a body after its children were synced; true when the compound
    // was rebuilt or a child moved in it.
    bool FinishShape(Body& body, const BodyFilter& filter) {
        const bool refilter = !(filter == body.Filter);
        body.Filter = filter;
        if (WantsDirect(body) != body.Direct) body.ShapeDirty = true;
        bool changed = false;
        if (body.ShapeDirty) {
            RebuildShape(body);
            changed = true;
        } else {
            bool moved = false;
            for (std::size_t i = 0; i < body.Children.size(); ++i) {
                ColliderEntry& child = *body.Children[i];
                if (!child.LocalDirty) continue;
                if (!body.Direct) body.Compound->updateChildTransform(static_cast<int>(i), child.Local, false);
                child.LocalDirty = false;
                moved = true;
            }
            if (moved && !body.Direct) body.Compound->recalculateLocalAabb();
            changed = moved;
        }
        // Pairs are filtered when they form; a changed filter needs fresh pairs.
        if (refilter) RemoveFromWorld(body);
        return changed;
    }

    // Wakes a static or kinematic body that moved or changed for the coming step and puts one to sleep
    // that did not; dynamic bodies never sleep.
    void UpdateSleep(Body& body) {
        const bool awake = body.Filter.Kind == BodyKind::Dynamic || body.MovedAt == Steps;
        if (awake == !body.Sleeping) return;
        body.Sleeping = !awake;
        body.Object->forceActivationState(awake ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        if (!awake) {
            if (btRigidBody* rigid = body.AsRigid()) {
                // A resting kinematic body: Bullet no longer works out its velocity, so it is zero.
                rigid->setLinearVelocity(btVector3(0, 0, 0));
                rigid->setAngularVelocity(btVector3(0, 0, 0));
                rigid->setInterpolationLinearVelocity(btVector3(0, 0, 0));
                rigid->setInterpolationAngularVelocity(btVector3(0, 0, 0));
                rigid->setInterpolationWorldTransform(rigid->getWorldTransform());
            }
        }
    }

    void FinishStandalone(ColliderEntry& entry) {
        Body& body = *entry.OwnBody;
        const Collider& collider = *entry.Component;
        const RigidbodyEntry* rigid = AttachedOf(entry);
        const ObjectId owner =
            rigid ? rigid->Component->GetObjectId() : collider.GetSceneObject().GetObjectId();
        const bool reshaped =
            FinishShape(body, FilterOf(body, BodyKind::Static, entry.Trigger, rigid != nullptr, owner));
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (entry.Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body.Object->setCollisionFlags(flags);
        const Transform& transform = collider.GetTransform();
        const uint64_t version = transform.GetWorldVersion();
        if (reshaped || version != body.PlacedVersion) {
            const btTransform pose = Pose(transform.GetPosition(), transform.GetRotation());
            body.Object->setWorldTransform(body.Direct ? pose * body.Children.front()->Local : pose);
            body.PlacedVersion = version;
            body.MovedAt = Steps;
        }
        AddToWorld(body);
        UpdateSleep(body);
    }

    void FinishRigid(RigidbodyEntry& entry) {
        Body& body = *entry.Own;
        Rigidbody& component = *entry.Component;
        btRigidBody& rigid = *body.AsRigid();
        const BodyKind kind = component.IsKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
        if (kind == BodyKind::Kinematic && body.Children.empty() && !body.InWorld && !body.ShapeDirty &&
            !entry.Placed)
            return; // still waiting without colliders (see below)
        const BodyKind before = body.Filter.Kind;
        const bool reshaped = FinishShape(body, FilterOf(body, kind, false, true, component.GetObjectId()));
        if (kind == BodyKind::Kinematic && body.Children.empty()) {
            // A kinematic body without colliders touches nothing: it waits outside the simulation and
            // is placed afresh, at rest, when it gets colliders or turns dynamic.
            RemoveFromWorld(body);
            rigid.setLinearVelocity(btVector3(0, 0, 0));
            rigid.setAngularVelocity(btVector3(0, 0, 0));
            entry.Placed = false;
            return;
        }
        if (reshaped) body.MovedAt = Steps;
        if (kind != before || !entry.Placed) {
            rigid.setLinearVelocity(btVector3(0, 0, 0));
            rigid.setAngularVelocity(btVector3(0, 0, 0));
        }
        // Bullet keeps what it was given: settings go again only when they changed.
        RigidSettings settings;
        settings.Kind = kind;
        settings.Constraints = component.Constraints;
        settings.Mass = component.Mass;
        settings.Drag = component.Drag;
        settings.AngularDrag = component.AngularDrag;
        settings.UseGravity = component.UseGravity;
        settings.Gravity = Owner._settings.GetGravity();
        if (reshaped || !entry.SettingsApplied || !(settings == entry.Applied)) {
            ApplyRigidSettings(entry, settings);
            entry.Applied = settings;
            entry.SettingsApplied = true;
        }

        // Kinematic bodies follow their transform; dynamic ones only when the game moved (teleported) them.
        const Transform& transform = component.GetTransform();
        const uint64_t version = transform.GetWorldVersion();
        if (entry.Placed && kind == before && version == entry.SyncedVersion) {
            AddToWorld(body);
            UpdateSleep(body);
            if (kind == BodyKind::Dynamic) ++DynamicInWorld;
            return;
        }
        body.MovedAt = Steps;
        const glm::vec3 position = transform.GetPosition();
        const glm::quat rotation = transform.GetRotation();
        const btTransform pose = Pose(position, rotation);
        if (!entry.Placed) {
            rigid.setWorldTransform(pose);
            rigid.setInterpolationWorldTransform(pose);
        } else if (kind == BodyKind::Kinematic) {
            rigid.setWorldTransform(pose);
        } else if (position != entry.SyncedPosition || rotation != entry.SyncedRotation) {
            rigid.setWorldTransform(pose);
            rigid.setInterpolationWorldTransform(pose);
        }
        entry.Placed = true;
        entry.SyncedPosition = position;
        entry.SyncedRotation = rotation;
        entry.SyncedVersion = version;
        AddToWorld(body);
        UpdateSleep(body);
        if (kind == BodyKind::Dynamic) ++DynamicInWorld;
    }

    // Factors, mass, damping and gravity of a rigid body.
    void ApplyRigidSettings(RigidbodyEntry& entry, const RigidSettings& settings) {
        Body& body = *entry.Own;
        Rigidbody& component = *entry.Component;
        btRigidBody& rigid = *body.AsRigid();
        const BodyKind kind = settings.Kind;
        const auto has = [&component](RigidbodyConstraints flag) {
            return HasFlag(component.Constraints, flag);
        };
        rigid.setLinearFactor(btVector3(has(RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                        has(RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                        has(RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
        rigid.setAngularFactor(btVector3(has(RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                                         has(RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                                         has(RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f));
        ApplyMass(body, rigid);
        rigid.setDamping(std::clamp(component.Drag, 0.0f, 1.0f),
                         std::clamp(component.AngularDrag, 0.0f, 1.0f));
        rigid.setGravity(settings.UseGravity && kind == BodyKind::Dynamic ? ToBt(settings.Gravity)
                                                                           : btVector3(0, 0, 0));
    }

    // Velocity changes and forces queued on the components since the last step.
    void ApplyPushes() {
        for (auto& entry : Rigidbodies) {
            Rigidbody& component = *entry->Component;
            if (entry->Own->Sleeping && entry->Own->Filter.Kind == BodyKind::Kinematic) {
                // At rest (its velocities were zeroed as it fell asleep), and a kinematic body takes no
                // pushes: its Bullet body need not be touched.
                component._velocitySet = false;
                component._angularVelocitySet = false;
                component._pushes.clear();
                entry->Own->VelocityBefore = glm::vec3(0.0f);
                continue;
            }
            btRigidBody& rigid = *entry->Own->AsRigid();
            const bool dynamic = entry->Own->Filter.Kind == BodyKind::Dynamic;
            if (dynamic && component._velocitySet) rigid.setLinearVelocity(ToBt(component._velocity));
            if (dynamic && component._angularVelocitySet)
                rigid.setAngularVelocity(ToBt(component._angularVelocity));
            component._velocitySet = false;
            component._angularVelocitySet = false;
            if (dynamic) {
                const float mass = rigid.getInvMass() > 0.0f ? 1.0f / rigid.getInvMass() : 0.0f;
                const btVector3 centre = rigid.getCenterOfMassPosition();
                for (const Rigidbody::Push& push : component._pushes) {
                    const bool instant =
                        push.Mode == ForceMode::Impulse || push.Mode == ForceMode::VelocityChange;
                    const bool scaled =
                        push.Mode == ForceMode::Acceleration || push.Mode == ForceMode::VelocityChange;
                    const btVector3 vector = ToBt(scaled ? push.Vector * mass : push.Vector);
                    switch (push.Kind) {
                    case Rigidbody::PushKind::Central:
                        instant ? rigid.applyCentralImpulse(vector) : rigid.applyCentralForce(vector);
                        break;
                    case Rigidbody::PushKind::AtPoint: {
                        const btVector3 arm = ToBt(push.Point) - centre;
                        instant ? rigid.applyImpulse(vector, arm) : rigid.applyForce(vector, arm);
                        break;
                    }
                    case Rigidbody::PushKind::Torque:
                        instant ? rigid.applyTorqueImpulse(vector) : rigid.applyTorque(vector);
                        break;
                    }
                }
            }
            component._pushes.clear();
            entry->Own->VelocityBefore = ToGlm(rigid.getLinearVelocity());
        }
    }

    // Dynamic bodies to their transforms, parents before children.
    void WriteBack() {
        auto& order = WriteOrder;
        order.clear();
        for (auto& entry : Rigidbodies) {
            if (entry->Own->Filter.Kind == BodyKind::Kinematic && entry->Own->Sleeping && entry->Own->InWorld) {
                entry->Component->_velocity = glm::vec3(0.0f); // at rest: see ApplyPushes
                entry->Component->_angularVelocity = glm::vec3(0.0f);
                entry->Own->VelocityBefore = glm::vec3(0.0f);
                continue;
            }
            if (entry->Own->Filter.Kind == BodyKind::Kinematic || !entry->Own->InWorld) {
                const btRigidBody& rigid = *entry->Own->AsRigid();
                entry->Component->_velocity = ToGlm(rigid.getLinearVelocity());
                entry->Component->_angularVelocity = ToGlm(rigid.getAngularVelocity());
                entry->Own->VelocityBefore = entry->Component->_velocity;
                continue;
            }
            int depth = 0;
            for (const SceneObject* o = entry->Component->GetSceneObject().GetParent(); o; o = o->GetParent())
                ++depth;
            order.emplace_back(depth, entry.get());
        }
        // Parents first, then joining order (std::sort: no buffer to allocate).
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : a.second->Serial < b.second->Serial;
        });
        for (auto& [depth, entry] : order) {
            Rigidbody& component = *entry->Component;
            btRigidBody& rigid = *entry->Own->AsRigid();
            component._velocity = ToGlm(rigid.getLinearVelocity());
            component._angularVelocity = ToGlm(rigid.getAngularVelocity());
            const btTransform& pose = rigid.getWorldTransform();
            Transform& transform = component.GetTransform();
            transform.SetPositionAndRotation(ToGlm(pose.getOrigin()),
                                             glm::normalize(ToGlm(pose.getRotation())));
            entry->SyncedPosition = transform.GetPosition();
            entry->SyncedRotation = transform.GetRotation();
            entry->SyncedVersion = transform.GetWorldVersion();
        }
    }

    // --- contacts ---

    void CollectTouches() {
        Touches.clear();
        TouchPoints.clear();
        TouchPairs.clear();
        const PhysicsSettings& settings = Owner._settings;
        const int manifolds = Dispatcher.getNumManifolds();
        for (int m = 0; m < manifolds; ++m) {
            const btPersistentManifold* manifold = Dispatcher.getManifoldByIndexInternal(m);
            const int count = manifold->getNumContacts();
            if (count == 0) continue;
            const Body* body0 = BodyOf(manifold->getBody0());
            const Body* body1 = BodyOf(manifold->getBody1());
            if (!body0 || !body1) continue;
            for (int p = 0; p < count; ++p) {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                ColliderEntry* c0 = body0->ChildAt(point.m_index0);
                ColliderEntry* c1 = body1->ChildAt(point.m_index1);
                if (!c0 || !c1 || !settings.GetLayerCollision(c0->Layer, c1->Layer)) continue;
                const bool swapped = c0->Serial > c1->Serial;
                const PairKey key =
                    swapped ? PairKey{c1->Serial, c0->Serial} : PairKey{c0->Serial, c1->Serial};
                // Bullet's normal points from body 1 towards body 0.
                const glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
                TouchPoints.push_back(
                    {key, static_cast<uint32_t>(TouchPoints.size()),
                     {ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
                      swapped ? -normal : normal, point.getDistance()}});
                TouchPairs.push_back({swapped ? c1 : c0, swapped ? c0 : c1});
            }
        }
        // Grouped by pair in key order; reused storage, no allocation once warm.
        std::sort(TouchPoints.begin(), TouchPoints.end(), [](const TouchPoint& a, const TouchPoint& b) {
            return a.Key != b.Key ? a.Key < b.Key : a.Order < b.Order;
        });
        for (std::size_t i = 0; i < TouchPoints.size(); ++i) {
            const TouchPoint& point = TouchPoints[i];
            if (Touches.empty() || Touches.back().Key != point.Key) {
                const auto& [a, b] = TouchPairs[point.Order];
                Touches.push_back({point.Key, a, b, std::numeric_limits<float>::max(), i, 0});
            }
            Touch& touch = Touches.back();
            touch.MinDistance = std::min(touch.MinDistance, point.Point.Separation);
            ++touch.Count;
        }
        CollectTriggerTouches();
        if (!TriggerTouches.empty()) { // both lists are in key order: merged, not sorted again
            MergedTouches.clear();
            std::merge(Touches.begin(), Touches.end(), TriggerTouches.begin(), TriggerTouches.end(),
                       std::back_inserter(MergedTouches), [](const Touch& a, const Touch& b) { return a.Key < b.Key; });
            Touches.swap(MergedTouches);
        }
    }

    // A collider's shape where its body now stands.
    static WorldShape ShapeOf(const Body& body, const ColliderEntry& child) {
        const btTransform& world = body.Object->getWorldTransform();
        const btTransform pose = body.Direct ? world : world * child.Local;
        const ShapeKey& key = child.Key;
        WorldShape shape;
        shape.Shape = key.Shape;
        shape.Center = ToGlm(pose.getOrigin());
        const btMatrix3x3& basis = pose.getBasis();
        for (int axis = 0; axis < 3; ++axis) shape.Basis[axis] = ToGlm(basis.getColumn(axis));
        shape.HalfExtents = key.HalfExtents;
        shape.Radius = key.Radius;
        const glm::vec3 along = key.Shape == ColliderShape::Capsule
                                    ? shape.Basis[static_cast<int>(key.Axis)] * key.HalfHeight
                                    : glm::vec3(0.0f);
        shape.SegmentA = shape.Center - along;
        shape.SegmentB = shape.Center + along;
        return shape;
    }

    // Trigger pairs skip Bullet's contact machinery (they need no contact points): every broadphase
    // pair with a trigger side is tested here. A touch counts as begun when the shapes overlap and
    // lasts while they are within TriggerStay of each other; pairs of two sleeping bodies keep the
    // last step's answer. The list comes out in key order without sorting it whole: touches that go
    // on (kept or measured afresh) take their places in the last list, and only the new ones are
    // sorted and merged in.
    void CollectTriggerTouches() {
        std::swap(TriggerTouches, LastTriggerTouches);
        TriggerTouches.clear();
        MeasuredTouches.clear();
        if (LastKept.capacity() < LastTriggerTouches.size()) LastKept.reserve(2 * LastTriggerTouches.size());
        LastKept.assign(LastTriggerTouches.size(), 0); // within the capacity: no allocation as the crowd grows
        const PhysicsSettings& settings = Owner._settings;
        btOverlappingPairCache* cache = World.getPairCache();
        const int count = cache->getNumOverlappingPairs();
        btBroadphasePair* pairs = count > 0 ? cache->getOverlappingPairArrayPtr() : nullptr;
        for (int i = 0; i < count; ++i) {
            const Body* a = BodyOf(static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject));
            const Body* b = BodyOf(static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject));
            if (!a || !b || !(a->Filter.Trigger || b->Filter.Trigger)) continue;
            const bool unmoved = a->Sleeping && b->Sleeping;
            for (ColliderEntry* ca : a->Children) {
                for (ColliderEntry* cb : b->Children) {
                    if (!settings.GetLayerCollision(ca->Layer, cb->Layer)) continue;
                    const bool swapped = ca->Serial > cb->Serial;
                    ColliderEntry* first = swapped ? cb : ca;
                    ColliderEntry* second = swapped ? ca : cb;
                    const PairKey key{first->Serial, second->Serial};
                    const auto last = std::lower_bound(
                        LastTriggerTouches.begin(), LastTriggerTouches.end(), key,
                        [](const Touch& t, const PairKey& k) { return t.Key < k; });
                    const bool wasTouching = last != LastTriggerTouches.end() && last->Key == key;
                    const std::size_t at = static_cast<std::size_t>(last - LastTriggerTouches.begin());
                    if (unmoved) {
                        if (wasTouching) LastKept[at] = 1;
                        continue;
                    }
                    const float gap = ShapeGap(ShapeOf(*a, *ca), ShapeOf(*b, *cb), TriggerStay);
                    if (gap > TriggerStay) continue;
                    // near (above 0): a begun touch stays, a new one waits
                    if (wasTouching) { // still touching: measured afresh in its place
                        LastTriggerTouches[at] = {key, first, second, gap, 0, 0};
                        LastKept[at] = 1;
                        continue;
                    }
                    MeasuredTouches.push_back({key, first, second, gap, 0, 0});
                }
            }
        }
        const auto byKey = [](const Touch& x, const Touch& y) { return x.Key < y.Key; };
        std::sort(MeasuredTouches.begin(), MeasuredTouches.end(), byKey); // only the new touches
        // Kept and re-measured answers (same serials: the same live colliders) and new ones, in one walk.
        std::size_t m = 0;
        for (std::size_t k = 0; k < LastTriggerTouches.size(); ++k) {
            if (!LastKept[k]) continue;
            const Touch& kept = LastTriggerTouches[k];
            while (m < MeasuredTouches.size() && MeasuredTouches[m].Key < kept.Key)
                TriggerTouches.push_back(MeasuredTouches[m++]);
            TriggerTouches.push_back(kept);
        }
        TriggerTouches.insert(TriggerTouches.end(), MeasuredTouches.begin() + static_cast<std::ptrdiff_t>(m),
                              MeasuredTouches.end());
    }

    // Pairs that stopped touching end (trigger exits are queued), new touches start (enters are
    // queued): one walk over both lists, which are in key order, so the events come in pair order
    // and never depend on Bullet's internals.
    void DiffTouches() {
        NextPairs.clear();
        const auto end = [this](const PairRecord& pair) {
            if (!pair.State.Trigger || !pair.State.Entered) return;
            ContactEvent& event = Events.emplace_back();
            event.Type = EventType::TriggerExit;
            event.Key = pair.Key;
            event.A = pair.State.A;
            event.B = pair.State.B;
        };
        const auto start = [this](const Touch& touch) {
            if (touch.MinDistance > 0.0f) return; // near, not touching yet
            const bool trigger = touch.A->Trigger || touch.B->Trigger;
            NextPairs.push_back({touch.Key, {touch.A->Component, touch.B->Component, trigger, false}});
            ContactEvent& event = Events.emplace_back();
            event.Type = trigger ? EventType::TriggerEnter : EventType::CollisionEnter;
            event.Key = touch.Key;
            event.A = touch.A->Component;
            event.B = touch.B->Component;
            if (!trigger) {
                for (std::size_t i = 0; i < touch.Count; ++i)
                    event.Points.push_back(TouchPoints[touch.First + i].Point);
                event.VelocityA = touch.A->Owner->VelocityBefore;
                event.VelocityB = touch.B->Owner->VelocityBefore;
            }
        };
        std::size_t p = 0, t = 0;
        while (p < Pairs.size() || t < Touches.size()) {
            if (t == Touches.size() || (p < Pairs.size() && Pairs[p].Key < Touches[t].Key)) {
                end(Pairs[p++]);
                continue;
            }
            const Touch& touch = Touches[t++];
            if (p < Pairs.size() && Pairs[p].Key == touch.Key) {
                const PairRecord& pair = Pairs[p++];
                if ((touch.A->Trigger || touch.B->Trigger) == pair.State.Trigger) {
                    NextPairs.push_back(pair);
                    continue;
                }
                end(pair); // turned trigger or solid: ends, then starts anew
            }
            start(touch);
        }
        Pairs.swap(NextPairs);
    }

    // Objects that hear about a collider's contacts: its own, and its rigid body's if that is another.
    // Handles are taken first (a callback may destroy or deactivate anything), only of components
    // whose type may handle the callback; the usual handful fits a buffer on the stack, so a delivery
    // does not allocate. Deliveries may nest.
    void ForEachListener(Collider& collider, Component::ContactCallback kind,
                         const std::function<void(Component&)>& call, const Ref<Collider>& other) const {
        std::array<ObjectHandle, 2> objects{ObjectHandle(&collider.GetSceneObject()), ObjectHandle()};
        std::size_t objectCount = 1;
        // A collider in the simulation knows its body (remembered until its parents change); a
        // leaving one looks it up.
        Rigidbody* body = nullptr;
        if (collider._entry && !collider._entry->Dormant) {
            if (RigidbodyEntry* attached = AttachedOf(*collider._entry)) body = attached->Component;
        } else {
            body = collider.GetAttachedRigidbody();
        }
        if (body) {
            if (&body->GetSceneObject() != &collider.GetSceneObject())
                objects[objectCount++] = ObjectHandle(&body->GetSceneObject());
        }
        constexpr std::size_t InlineComponents = 24;
        for (std::size_t o = 0; o < objectCount; ++o) {
            const ObjectHandle& handle = objects[o];
            SceneObject* object = handle.Get();
            if (!object || !object->ActiveInHierarchy()) continue;
            const int all = object->GetComponentCount();
            std::array<Ref<Component>, InlineComponents> inlineRefs;
            std::vector<Ref<Component>> spilled; // only for objects with more listeners than fit
            std::size_t count = 0;
            for (int i = 0; i < all; ++i) {
                Component& component = object->GetComponentAt(i);
                if (!component.MayHandle(kind)) continue;
                if (count < InlineComponents && spilled.empty()) {
                    inlineRefs[count] = &component;
                } else {
                    if (spilled.empty()) spilled.assign(inlineRefs.begin(), inlineRefs.begin() + count);
                    spilled.emplace_back(&component);
                }
                ++count;
            }
            Ref<Component>* refs = spilled.empty() ? inlineRefs.data() : spilled.data();
            for (std::size_t i = 0; i < count; ++i) {
                Component* component = refs[i].Get();
                if (!component) continue;
                if (!other.IsAlive() || !handle.IsAlive()) return;
                CallbackScope scope(*object);
                call(*component);
            }
        }
    }

    void DeliverTrigger(Collider& self, Collider& other, bool enter) const {
        const Ref<Collider> otherRef(other);
        ForEachListener(
            self, enter ? Component::ContactCallback::TriggerEnter : Component::ContactCallback::TriggerExit,
            [&other, enter](Component& c) { enter ? c.OnTriggerEnter(other) : c.OnTriggerExit(other); }, otherRef);
    }

    static Collision MakeCollision(Collider& other, const std::vector<ContactPoint>& points, bool flip,
                                   glm::vec3 relativeVelocity) {
        Collision collision;
        Rigidbody* body = other.GetAttachedRigidbody();
        collision.Collider = &other;
        collision.Rigidbody = body;
        collision.Transform = body ? &body->GetTransform() : &other.GetTransform();
        collision.Contacts = points;
        if (flip) {
            for (ContactPoint& point : collision.Contacts) point.Normal = -point.Normal;
        }
        collision.RelativeVelocity = relativeVelocity;
        return collision;
    }

    void Deliver() {
        RAMPART_ASSERT(!Delivering, "PhysicsWorld::DeliverContacts called from a contact callback");
        Delivering = true;
        for (std::size_t i = 0; i < Events.size(); ++i) {
            if (Events[i].Done) continue;
            Events[i].Done = true;
            const ContactEvent event = Events[i]; // callbacks may mark later events done
            Collider* a = event.A.Get();
            Collider* b = event.B.Get();
            if (!a || !b) continue;
            if (event.Type != EventType::TriggerExit) {
                PairState* pair = FindPair(event.Key);
                if (!pair || pair->Entered) continue;
                pair->Entered = true;
            }
            switch (event.Type) {
            case EventType::TriggerEnter:
            case EventType::TriggerExit: {
                const bool enter = event.Type == EventType::TriggerEnter;
                DeliverTrigger(*a, *b, enter);
                if (event.A.IsAlive() && event.B.IsAlive()) DeliverTrigger(*b, *a, enter);
                break;
            }
            case EventType::CollisionEnter: {
                const Collision forA =
                    MakeCollision(*b, event.Points, false, event.VelocityB - event.VelocityA);
                ForEachListener(
                    *a, Component::ContactCallback::CollisionEnter,
                    [&forA](Component& c) { c.OnCollisionEnter(forA); }, event.B);
                if (!event.A.IsAlive() || !event.B.IsAlive()) break;
                const Collision forB =
                    MakeCollision(*a, event.Points, true, event.VelocityA - event.VelocityB);
                ForEachListener(
                    *b, Component::ContactCallback::CollisionEnter,
                    [&forB](Component& c) { c.OnCollisionEnter(forB); }, event.A);
                break;
            }
            }
        }
        Events.clear();
        Delivering = false;
    }

    void Simulate(float dt) {
        RAMPART_ASSERT(!Delivering, "PhysicsWorld::Simulate called from a contact callback");
        KeepingRoom([this, dt] { StepOnce(dt); });
    }

    void StepOnce(float dt) {
        Sync();
        ApplyPushes();
        if (dt > 0.0f) {
            if (DynamicInWorld > 0) {
                World.stepSimulation(dt, 0, dt);
            } else {
                // Nothing to integrate or solve: only the boxes, pairs and contacts, and the velocities of
                // the kinematic bodies that moved (what a full step would do for them).
                for (auto& entry : Rigidbodies) {
                    Body& body = *entry->Own;
                    if (body.InWorld && !body.Sleeping && body.Filter.Kind == BodyKind::Kinematic)
                        body.AsRigid()->saveKinematicState(dt);
                }
                World.performDiscreteCollisionDetection();
            }
            ++Steps;
        }
        WriteBack();
        // Events not yet delivered stay queued ahead of this step's.
        Events.erase(
            std::remove_if(Events.begin(), Events.end(), [](const ContactEvent& e) { return e.Done; }),
            Events.end());
        CollectTouches();
        DiffTouches();
    }

    // Runs one step. The touch lists and the pair index keep their storage from step to step; one that
    // had to grow in the step is then given room for twice its new count, so a crowd that piles up a
    // little more than ever before (enemies at the wall) finds room without allocating again. (Growing
    // by the standard rule alone would allocate at nearly every new peak: a range inserted into an
    // empty list grows it to the exact count.) The lists swap storage among themselves within the
    // step, so growth is told by storage that was not there before.
    template <typename Step>
    void KeepingRoom(Step&& step) {
        auto lists = std::tie(TouchPoints, TouchPairs, Touches, MergedTouches, TriggerTouches,
                              LastTriggerTouches, MeasuredTouches, Pairs, NextPairs, Events, PairCache.Links,
                              PairCache.Places);
        std::array<const void*, std::tuple_size_v<decltype(lists)>> before{};
        std::size_t i = 0;
        std::apply([&](auto&... list) { ((before[i++] = list.data()), ...); }, lists);
        step();
        const auto keep = [&before](auto& list) {
            if (list.empty() || std::find(before.begin(), before.end(), list.data()) != before.end()) return;
            list.reserve(2 * list.size());
        };
        std::apply([&](auto&... list) { (keep(list), ...); }, lists);
    }

    // --- queries ---

    // Colliders overlapping a sphere, each once, in joining order.
    void Overlap(glm::vec3 center, float radius, uint32_t mask, bool triggers,
                 std::vector<ColliderEntry*>& out) {
        out.clear();
        btSphereShape sphere(std::max(radius, kMinExtent));
        btCollisionObject probe;
        probe.setCollisionShape(&sphere);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
        struct Callback : btCollisionWorld::ContactResultCallback {
            const btCollisionObject* Probe = nullptr;
            uint32_t Mask = 0;
            bool Triggers = true;
            std::vector<ColliderEntry*>* Out = nullptr;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const Body* body = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
                return body && QueryAccepts(*body, Mask, Triggers);
            }
            btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int,
                                     int index0, const btCollisionObjectWrapper* w1, int,
                                     int index1) override {
                if (point.getDistance() > 0.0f) return 0; // near, not touching
                const bool probeFirst = w0->getCollisionObject() == Probe;
                const Body* body = BodyOf((probeFirst ? w1 : w0)->getCollisionObject());
                ColliderEntry* entry = body ? body->ChildAt(probeFirst ? index1 : index0) : nullptr;
                if (entry && QueryAccepts(*entry, Mask, Triggers)) Out->push_back(entry);
                return 0;
            }
        } callback;
        callback.Probe = &probe;
        callback.Mask = mask;
        callback.Triggers = triggers;
        callback.Out = &out;
        World.contactTest(&probe, callback);
        std::sort(out.begin(), out.end(),
                  [](const ColliderEntry* a, const ColliderEntry* b) { return a->Serial < b->Serial; });
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

    bool Ray(const Engine::Ray& ray, float maxDistance, uint32_t mask, bool triggers, RawHit& best) {
        if (ray.Direction == glm::vec3(0.0f) || !(maxDistance > 0.0f)) return false;
        const float distance = std::min(maxDistance, MaxQueryDistance);
        const btVector3 from = ToBt(ray.Origin);
        const btVector3 to = ToBt(ray.Origin + ray.Direction * distance);
        struct Callback : btCollisionWorld::RayResultCallback {
            uint32_t Mask = 0;
            bool Triggers = true;
            RawHit Best;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const Body* body = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
                return body && QueryAccepts(*body, Mask, Triggers);
            }
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                                     bool normalInWorldSpace) override {
                const Body* body = BodyOf(result.m_collisionObject);
                const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
                ColliderEntry* entry = body ? body->ChildAt(index) : nullptr;
                if (!entry || !QueryAccepts(*entry, Mask, Triggers)) return m_closestHitFraction;
                const bool nearer = result.m_hitFraction < m_closestHitFraction ||
                                    (result.m_hitFraction == m_closestHitFraction && Best.Entry &&
                                     entry->Serial < Best.Entry->Serial);
                if (!Best.Entry || nearer) {
                    m_closestHitFraction = result.m_hitFraction;
                    m_collisionObject = result.m_collisionObject;
                    const btVector3 normal = normalInWorldSpace
                                                 ? result.m_hitNormalLocal
                                                 : result.m_collisionObject->getWorldTransform().getBasis() *
                                                       result.m_hitNormalLocal;
                    Best = {entry, result.m_hitFraction, glm::vec3(0.0f), ToGlm(normal.normalized())};
                }
                return m_closestHitFraction;
            }
        } callback;
        callback.Mask = mask;
        callback.Triggers = triggers;
        World.rayTest(from, to, callback);
        if (!callback.Best.Entry) return false;
        best = callback.Best;
        best.Fraction *= distance; // as a distance from here on
        best.Point = ray.GetPoint(best.Fraction);
        return true;
    }

    // Every collider the sphere touches on its way, nearest first.
    void Sweep(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance, uint32_t mask,
               bool triggers, std::vector<RawHit>& out) {
        out.clear();
        const float length = glm::length(direction);
        if (!(length > 0.0f) || !(maxDistance >= 0.0f)) return;
        const glm::vec3 unit = direction / length;
        const float distance = std::min(maxDistance, MaxQueryDistance);

        Overlap(origin, radius, mask, triggers, Scratch);
        for (ColliderEntry* entry : Scratch) out.push_back({entry, 0.0f, origin, -unit});
        const std::size_t atStart = out.size();

        if (distance > 0.0f) {
            btSphereShape sphere(std::max(radius, kMinExtent));
            struct Callback : btCollisionWorld::ConvexResultCallback {
                uint32_t Mask = 0;
                bool Triggers = true;
                std::vector<RawHit>* Out = nullptr;
                std::size_t Skip = 0; // the first Skip entries of Out were overlapping at the start
                bool needsCollision(btBroadphaseProxy* proxy) const override {
                    const Body* body = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
                    return body && QueryAccepts(*body, Mask, Triggers);
                }
                btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                                         bool normalInWorldSpace) override {
                    const Body* body = BodyOf(result.m_hitCollisionObject);
                    const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
                    ColliderEntry* entry = body ? body->ChildAt(index) : nullptr;
                    if (!entry || !QueryAccepts(*entry, Mask, Triggers)) return m_closestHitFraction;
                    const btVector3 normal =
                        normalInWorldSpace ? result.m_hitNormalLocal
                                           : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                 result.m_hitNormalLocal;
                    const RawHit hit{entry, result.m_hitFraction, ToGlm(result.m_hitPointLocal),
                                     ToGlm(normal.normalized())};
                    for (std::size_t i = 0; i < Out->size(); ++i) {
                        RawHit& known = (*Out)[i];
                        if (known.Entry != entry) continue;
                        if (i >= Skip && hit.Fraction < known.Fraction) known = hit;
                        return m_closestHitFraction;
                    }
                    Out->push_back(hit);
                    return m_closestHitFraction; // stays 1: every hit along the way is wanted
                }
            } callback;
            callback.Mask = mask;
            callback.Triggers = triggers;
            callback.Out = &out;
            callback.Skip = atStart;
            const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
            const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * distance));
            World.convexSweepTest(&sphere, from, to, callback);
            for (std::size_t i = atStart; i < out.size(); ++i) out[i].Fraction *= distance;
        }
        std::sort(out.begin(), out.end(), [](const RawHit& a, const RawHit& b) { // entries are unique: a total order
            if (a.Fraction != b.Fraction) return a.Fraction < b.Fraction;
            return a.Entry->Serial < b.Entry->Serial;
        });
    }

    PhysicsWorld& Owner;
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher;
    IndexedPairCache PairCache; // before Broadphase, which keeps a pointer to it
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    PairFilter Filter; // before World, which keeps a pointer to it
    btDiscreteDynamicsWorld World;
    uint64_t SeenRevision = 0;
    uint64_t NextSerial = 1;
    uint64_t Membership = 1; // changes when a rigid body goes away with its component
    uint64_t Steps = 1;      // simulation steps taken (from 1, so a new body counts as moved)
    int DynamicInWorld = 0;  // dynamic bodies in the simulation, counted by the last sync

    std::vector<std::unique_ptr<ColliderEntry>> Colliders;    // joining order
    std::vector<std::unique_ptr<RigidbodyEntry>> Rigidbodies; // joining order
    std::vector<PairRecord> Pairs; // by key; reused storage
    std::vector<PairRecord> NextPairs; // DiffTouches' result, swapped with Pairs
    std::vector<std::unique_ptr<ColliderEntry>> Dormant; // switched-off colliders kept for reuse
    std::vector<std::unique_ptr<RigidbodyEntry>> DormantRigidbodies;
    std::vector<ContactEvent> Events;
    bool Delivering = false;

    // Reused between steps and queries.
    std::vector<Touch> Touches;           // this step's, in key order
    std::vector<Touch> TriggerTouches;     // this step's trigger pairs, in key order
    std::vector<Touch> LastTriggerTouches; // the step before's
    std::vector<Touch> MeasuredTouches;    // this step's trigger pairs measured afresh (scratch)
    std::vector<unsigned char> LastKept;   // per LastTriggerTouches entry: kept this step (scratch)
    std::vector<Touch> MergedTouches;      // scratch for merging solid and trigger touches
    std::deque<ExitScratch> ExitScratches;  // by nesting depth; a deque keeps outer depths' lists in place
    int RemovalDepth = 0;
    static constexpr float TriggerStay = 0.02f; // how far apart a begun trigger touch may drift
    std::vector<TouchPoint> TouchPoints;  // this step's, grouped by pair
    std::vector<std::pair<ColliderEntry*, ColliderEntry*>> TouchPairs; // by TouchPoint::Order
    std::vector<ColliderEntry*> Scratch;
    std::vector<RawHit> Hits;
    std::vector<std::pair<int, RigidbodyEntry*>> WriteOrder;
};

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : _settings(settings) {
    RAMPART_ASSERT(CurrentWorld() == nullptr, "PhysicsWorld: only one world may exist at a time");
    _impl = std::make_unique<Impl>(*this);
    CurrentWorld() = this;
    for (Rigidbody* body : WaitingRigidbodies()) _impl->AddRigidbody(*body);
    for (Collider* collider : WaitingColliders()) _impl->AddCollider(*collider);
    WaitingRigidbodies().clear();
    WaitingColliders().clear();
}

PhysicsWorld::PhysicsWorld(Loop& loop, const PhysicsSettings& settings) : PhysicsWorld(settings) {
    _loop = &loop;
    _physicsHook = loop.AddHook(LoopPhase::Physics, "Physics", [this] {
        Simulate(static_cast<float>(_loop->GetClock().GetFixedDeltaTime()));
    });
    _contactsHook = loop.AddHook(LoopPhase::Contacts, "Contacts", [this] { DeliverContacts(); });
}

PhysicsWorld::~PhysicsWorld() {
    if (_loop) {
        _loop->RemoveHook(_physicsHook);
        _loop->RemoveHook(_contactsHook);
    }
    // Components that are still on wait for the next world.
    for (auto& entry : _impl->Rigidbodies) {
        entry->Component->_entry = nullptr;
        WaitingRigidbodies().push_back(entry->Component);
    }
    for (auto& entry : _impl->Colliders) {
        entry->Component->_entry = nullptr;
        WaitingColliders().push_back(entry->Component);
    }
    for (auto& entry : _impl->Dormant) entry->Component->_entry = nullptr;
    for (auto& entry : _impl->DormantRigidbodies) entry->Component->_entry = nullptr;
    _impl.reset();
    CurrentWorld() = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
    return CurrentWorld();
}

void PhysicsWorld::ColliderEnabled(Collider& collider) {
    if (PhysicsWorld* world = CurrentWorld()) {
        if (!collider._entry) world->_impl->AddCollider(collider);
        else if (collider._entry->Dormant) world->_impl->WakeCollider(*collider._entry);
    } else if (std::find(WaitingColliders().begin(), WaitingColliders().end(), &collider) ==
               WaitingColliders().end()) {
        WaitingColliders().push_back(&collider);
    }
}

void PhysicsWorld::ColliderDisabled(Collider& collider, bool notify) {
    if (Detail::ColliderEntry* entry = collider._entry) {
        Impl& impl = *CurrentWorld()->_impl;
        if (!entry->Dormant) impl.RemoveCollider(*entry, notify);
        else if (!notify) impl.DropDormant(*entry);
    } else {
        EraseValue(WaitingColliders(), &collider);
    }
}

void PhysicsWorld::RigidbodyEnabled(Rigidbody& body) {
    if (PhysicsWorld* world = CurrentWorld()) {
        if (!body._entry) world->_impl->AddRigidbody(body);
        else if (body._entry->Dormant) world->_impl->WakeRigidbody(*body._entry);
    } else if (std::find(WaitingRigidbodies().begin(), WaitingRigidbodies().end(), &body) ==
               WaitingRigidbodies().end()) {
        WaitingRigidbodies().push_back(&body);
    }
}

void PhysicsWorld::RigidbodyDisabled(Rigidbody& body, bool keep) {
    if (Detail::RigidbodyEntry* entry = body._entry) {
        Impl& impl = *CurrentWorld()->_impl;
        if (!entry->Dormant) impl.RemoveRigidbody(*entry, keep);
        else if (!keep) impl.DropDormant(*entry);
    } else {
        EraseValue(WaitingRigidbodies(), &body);
    }
}

void PhysicsWorld::Simulate(float dt) {
    _impl->Simulate(dt);
}

void PhysicsWorld::DeliverContacts() {
    _impl->Deliver();
}

void PhysicsWorld::SyncTransforms() {
    _impl->SyncForQuery();
}

int PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::span<Collider*> results,
                                uint32_t layerMask, bool includeTriggers) {
    _impl->SyncForQuery();
    auto& found = _impl->Scratch;
    _impl->Overlap(center, radius, layerMask, includeTriggers, found);
    const std::size_t count = std::min(found.size(), results.size());
    for (std::size_t i = 0; i < count; ++i) results[i] = found[i]->Component;
    return static_cast<int>(count);
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                           bool includeTriggers) {
    _impl->SyncForQuery();
    RawHit raw;
    if (!_impl->Ray(ray, maxDistance, layerMask, includeTriggers, raw)) return false;
    hit = MakeHit(*raw.Entry, raw.Point, raw.Normal, raw.Fraction);
    return true;
}

bool PhysicsWorld::Raycast(glm::vec2 screenPoint, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                           bool includeTriggers) {
    const Camera* camera = Camera::Main();
    if (!camera) return false;
    return Raycast(camera->ScreenPointToRay(screenPoint), hit, maxDistance, layerMask, includeTriggers);
}

bool PhysicsWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit& hit,
                              float maxDistance, uint32_t layerMask, bool includeTriggers) {
    RaycastHit first;
    if (SphereCastAll(origin, radius, direction, std::span<RaycastHit>(&first, 1), maxDistance, layerMask,
                      includeTriggers) == 0)
        return false;
    hit = first;
    return true;
}

int PhysicsWorld::SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction,
                                std::span<RaycastHit> results, float maxDistance, uint32_t layerMask,
                                bool includeTriggers) {
    _impl->SyncForQuery();
    auto& hits = _impl->Hits;
    _impl->Sweep(origin, radius, direction, maxDistance, layerMask, includeTriggers, hits);
    const std::size_t count = std::min(hits.size(), results.size());
    for (std::size_t i = 0; i < count; ++i)
        results[i] = MakeHit(*hits[i].Entry, hits[i].Point, hits[i].Normal, hits[i].Fraction);
    return static_cast<int>(count);
}

int PhysicsWorld::GetColliderCount() const {
    return static_cast<int>(_impl->Colliders.size());
}

int PhysicsWorld::GetRigidbodyCount() const {
    return static_cast<int>(_impl->Rigidbodies.size());
}

int PhysicsWorld::GetTouchingPairCount() const {
    return static_cast<int>(_impl->Pairs.size());
}

PhysicsWorld::Stats PhysicsWorld::GetStats() const {
    Stats stats;
    auto& world = _impl->World;
    for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
        const btCollisionObject* object = world.getCollisionObjectArray()[i];
        if (object->isStaticObject() && !object->isKinematicObject()) ++stats.StaticObjects;
        else if (object->isKinematicObject()) ++stats.KinematicBodies;
        else ++stats.DynamicBodies;
    }
    stats.BroadphasePairs = world.getPairCache()->getNumOverlappingPairs();
    for (int i = 0; i < world.getNumCollisionObjects(); ++i)
        stats.AwakeBodies += world.getCollisionObjectArray()[i]->isActive() ? 1 : 0;
    stats.Manifolds = _impl->Dispatcher.getNumManifolds();
    return stats;
}

} // namespace Engine
