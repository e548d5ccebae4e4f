#pragma once
// Ordered, named, nestable groups of systems.
// A group runs its members in the order they were added; a nested group runs as one member at its
// place. Init injects shared objects, filters and the world into every system of the tree (a nested
// group sees the shared objects of the groups that contain it), then calls every IInitSystem::Init
// in schedule order. DelHere<T>() adds a step that removes T from every entity that has it.
#include <functional>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ecs/World.h"

namespace Ecs {

class Systems;
class Injector;

class IInitSystem {
public:
    virtual ~IInitSystem() = default;
    virtual void Init(Systems& systems) = 0;
};

class IRunSystem {
public:
    virtual ~IRunSystem() = default;
    virtual void Run(Systems& systems) = 0;
};

class IDestroySystem {
public:
    virtual ~IDestroySystem() = default;
    virtual void Destroy(Systems& systems) = 0;
};

// Raised when a system asks for a shared object that no enclosing group was given.
class InjectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
concept Injectable = requires(T& t, Injector& in) { t.Inject(in); };

class Systems final : public IRunSystem {
public:
    explicit Systems(World& world, std::string name = {});
    ~Systems() override;
    Systems(const Systems&) = delete;
    Systems& operator=(const Systems&) = delete;

    // Constructs a system in place and adds it at the end of the group.
    template <class T, class... Args> T& Add(Args&&... args) {
        return Add(std::make_unique<T>(std::forward<Args>(args)...));
    }
    // Adds a system (or a nested group) at the end of the group; the group owns it.
    template <class T> T& Add(std::unique_ptr<T> system);
    // Adds a step that removes T from every entity that has it.
    template <class T> Systems& DelHere();
    // Shares an object with every system of this group and of the groups nested in it, under T.
    template <class T> Systems& Inject(T& object);
    // Same, with shared ownership (the group keeps the object alive).
    template <class T> Systems& Inject(std::shared_ptr<T> object);
    // The shared object stored under T here or in an enclosing group, or nullptr.
    template <class T> T* GetShared() const;

    // Injects, then initialises every system once (a second call does nothing).
    void Init();
    // Runs every member once, in order.
    void Run() { RunMembers(); }
    void Run(Systems&) override { RunMembers(); }
    // Calls IDestroySystem::Destroy of every system in schedule order (a second call does nothing).
    void Destroy();

    World& GetWorld() const { return *_world; }
    const std::string& Name() const { return _name; }
    Systems* Parent() const { return _parent; }
    bool IsInitialized() const { return _initialized; }
    // Member names in order: a system's type name, "group <name>", "DelHere <type>".
    std::vector<std::string> Describe() const;
    // The first group nested directly in this one under `name`, or nullptr.
    const Systems* FindGroup(std::string_view name) const;

    // While on (for every group), each member's run time is summed (benchmarks, diagnostics).
    static void SetProfiling(bool on);
    // Summed run seconds of every system of this group and the groups nested in it (since the
    // last ResetProfile), as "group/system" names.
    void CollectProfile(std::vector<std::pair<std::string, double>>& out, const std::string& prefix = {}) const;
    void ResetProfile();

private:
    friend class Injector;

    struct Member {
        std::string Name;
        std::shared_ptr<void> Owner;
        IInitSystem* InitPart = nullptr;
        IRunSystem* RunPart = nullptr;
        IDestroySystem* DestroyPart = nullptr;
        Systems* Group = nullptr;
        void (*InjectFn)(void*, Injector&) = nullptr;
        void* Object = nullptr;
        std::int64_t Nanoseconds = 0; // summed while profiling
    };

    void* FindShared(std::type_index type) const;
    void InjectTree();
    void InitTree();
    void MarkInitialized();
    void RunMembers() {
        if (Profiling) {
            RunProfiled();
            return;
        }
        for (IRunSystem* s : _runners) s->Run(*this);
    }
    void RunProfiled();
    static inline bool Profiling = false;

    World* _world;
    std::string _name;
    Systems* _parent = nullptr;
    std::vector<Member> _members;
    std::vector<IRunSystem*> _runners;
    std::unordered_map<std::type_index, void*> _shared;
    std::vector<std::shared_ptr<void>> _ownedShared;
    bool _initialized = false;
    bool _destroyed = false;
};

// A shared object given to a system by type at Init.
template <class T> struct Shared {
    T* Value = nullptr;
    T* operator->() const { return Value; }
    T& operator*() const { return *Value; }
};

// A filter and the pools of its included types, given to a system at Init.
template <class IncList, class ExcList = Exc<>> struct FilterInject;

template <class... I, class... E> struct FilterInject<Inc<I...>, Exc<E...>> {
    EntityFilter* Value = nullptr;
    std::tuple<Pool<I>*...> Pools{};

    EntityFilter::Iterator begin() { return Value->begin(); }
    EntityFilter::Sentinel end() const { return {}; }
    int Count() const { return Value->Count(); }
    template <class T> Ecs::Pool<T>& GetPool() const { return *std::get<Ecs::Pool<T>*>(Pools); }
    template <class T> T& Get(int entity) const { return std::get<Ecs::Pool<T>*>(Pools)->Ref(entity); }
};

// Fills the fields a system names in its Inject(Injector&) function.
class Injector {
public:
    Injector(Systems& group, const std::string& systemName) : _group(group), _systemName(systemName) {}

    // The group's world.
    Injector& operator()(World*& world) {
        world = _group._world;
        return *this;
    }
    // The pool of T in the group's world.
    template <class T> Injector& operator()(Pool<T>*& pool) {
        pool = &_group._world->GetPool<T>();
        return *this;
    }
    // A cached filter and its pools.
    template <class... I, class... E> Injector& operator()(FilterInject<Inc<I...>, Exc<E...>>& f) {
        f.Value = &_group._world->Filter<Inc<I...>, Exc<E...>>();
        f.Pools = std::tuple<Pool<I>*...>(&_group._world->GetPool<I>()...);
        return *this;
    }
    // A shared object stored under T.
    template <class T> Injector& operator()(Shared<T>& shared) {
        shared.Value = Require<T>();
        return *this;
    }
    // A shared object stored under T, as a plain pointer.
    template <class T> Injector& operator()(T*& pointer) {
        pointer = Require<T>();
        return *this;
    }

private:
    template <class T> T* Require() {
        T* found = _group.GetShared<T>();
        if (!found)
            throw InjectError("Ecs: " + _systemName + " needs " + TypeName<T>() +
                              ", which was not injected into group \"" + _group._name + "\" or its parents");
        return found;
    }

    Systems& _group;
    const std::string& _systemName;
};

// Removes T from every entity that has it; placed by Systems::DelHere<T>().
template <class T> class DelHereSystem final : public IRunSystem {
public:
    explicit DelHereSystem(World& world) : _pool(&world.GetPool<T>()) {}
    void Run(Systems&) override { _pool->DelAll(); }

private:
    Pool<T>* _pool;
};

// ---- inline implementation -------------------------------------------------------------------

template <class T> T& Systems::Add(std::unique_ptr<T> system) {
    RAMPART_ASSERT(system != nullptr, "Systems::Add: null system");
    RAMPART_ASSERT(!_initialized, "Systems::Add: group already initialised");
    T* raw = system.get();
    Member m;
    m.Object = raw;
    if constexpr (std::is_same_v<T, Systems>) {
        RAMPART_ASSERT(raw != this && raw->_parent == nullptr, "Systems::Add: group nested twice");
        RAMPART_ASSERT(raw->_world == _world, "Systems::Add: nested group of another world");
        raw->_parent = this;
        m.Group = raw;
        m.Name = "group " + raw->_name;
    } else {
        m.Name = TypeName<T>();
        if constexpr (std::is_base_of_v<IInitSystem, T>) m.InitPart = raw;
        if constexpr (std::is_base_of_v<IDestroySystem, T>) m.DestroyPart = raw;
        if constexpr (Injectable<T>) m.InjectFn = [](void* p, Injector& in) { static_cast<T*>(p)->Inject(in); };
    }
    if constexpr (std::is_base_of_v<IRunSystem, T>) {
        m.RunPart = raw;
        _runners.push_back(raw);
    }
    m.Owner = std::shared_ptr<T>(std::move(system));
    _members.push_back(std::move(m));
    return *raw;
}

template <class T> Systems& Systems::DelHere() {
    Add(std::make_unique<DelHereSystem<T>>(*_world));
    _members.back().Name = "DelHere " + TypeName<T>();
    return *this;
}

template <class T> Systems& Systems::Inject(T& object) {
    _shared[std::type_index(typeid(T))] = &object;
    return *this;
}

template <class T> Systems& Systems::Inject(std::shared_ptr<T> object) {
    RAMPART_ASSERT(object != nullptr, "Systems::Inject: null object");
    _shared[std::type_index(typeid(T))] = object.get();
    _ownedShared.push_back(std::move(object));
    return *this;
}

template <class T> T* Systems::GetShared() const { return static_cast<T*>(FindShared(std::type_index(typeid(T)))); }

} // namespace Ecs
