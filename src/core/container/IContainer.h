#pragma once
// A dependency container: one object per type key, a chain of top containers for lookups that
// miss, installers, injection of listed fields (see Reflector.h) and one-time initialisation.
// The virtual operations work on type-erased objects so that wrappers (scene-component containers)
// can forward them; the generic operations are built on top of them and are not virtual, so an
// implementation re-exposes them with `using IContainer::Bind;` and so on.
// Limitations: main thread only; a top container is not owned and must outlive its users.
#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeindex>

#include "core/container/IInitializable.h"
#include "core/container/Object.h"
#include "core/container/Reflector.h"

namespace Modules::Root::ContainerComponentModel {

class IContainer {
public:
    virtual ~IContainer() = default;

    // Runs the installers once.
    virtual void Install() = 0;
    // Installs if needed, then (once) injects every stored object and initialises the registered ones.
    virtual void Init() = 0;

    // The object of T here or up the chain, converted to T (empty stays empty); raises
    // InjectorException when there is none and ConversionException for an object of another type.
    template <class T> std::shared_ptr<T> Component() {
        return Component(std::type_index(typeid(T))).Cast<T>();
    }
    // The object stored under `type` here or up the chain; raises InjectorException when there is none.
    virtual Object Component(std::type_index type) = 0;

    // Stores a shared object under T (by default its own type), replacing the one stored before.
    template <class T = void, class U> void Bind(std::shared_ptr<U> component) {
        using Key = std::conditional_t<std::is_void_v<T>, U, T>;
        Bind(std::type_index(typeid(Key)), Object::Of<Key>(std::move(component)));
    }
    // Stores an object owned elsewhere under T (by default its own type); it must outlive its use here.
    template <class T = void, class U> void Bind(U* component) {
        using Key = std::conditional_t<std::is_void_v<T>, U, T>;
        Bind(std::type_index(typeid(Key)), component ? Object::Of<Key>(Unowned(*component)) : Object());
    }
    // Stores the empty value under T.
    template <class T> void Bind(std::nullptr_t) { Bind(std::type_index(typeid(T)), Object()); }
    // Stores the object under `type`, replacing the one stored before.
    virtual void Bind(std::type_index type, Object component) = 0;

    // Fills every injectable field of the object's run-time type with the lookup of the field's type,
    // in order; a missing object raises InjectorException and leaves the fields set so far.
    virtual void Inject(const Object& object) = 0;
    // Same, with the injectable fields of T.
    template <class T>
    requires(!std::same_as<std::remove_cv_t<T>, Object>) void Inject(T& object) {
        InjectFields(&object, Reflector::Reflect<T>());
    }

    // Appends an object to be initialised by Init (the container keeps a shared one alive).
    virtual void RegisterInitializable(std::shared_ptr<IInitializable> initializable) = 0;
    // Same, for an object owned elsewhere.
    void RegisterInitializable(IInitializable& initializable) {
        RegisterInitializable(Unowned(initializable));
    }

    // Replaces the container asked when a lookup misses here (nullptr: none).
    virtual void SetTopContainer(IContainer* topContainer) = 0;

    // Hands out the object of T here or up the chain and returns true, also when the stored value is
    // empty; hands out nothing and returns false when the chain has none. Never raises
    // InjectorException; raises ConversionException for an object of another type.
    template <class T> bool SafeGetComponent(std::shared_ptr<T>& out) {
        Object found;
        const bool has = SafeGetComponent(std::type_index(typeid(T)), found);
        out = has ? found.Cast<T>() : nullptr;
        return has;
    }
    // Type-erased form of the above.
    virtual bool SafeGetComponent(std::type_index type, Object& out) = 0;

protected:
    // Sets each field of `target` to the lookup of its type, in order, through Component(type).
    void InjectFields(void* target, const FieldArray& fields) {
        for (const InjectField& field : fields) field.Set(target, Component(field.Type).CastTo(field.Type));
    }
};

} // namespace Modules::Root::ContainerComponentModel
