#pragma once
// A type-erased reference to one object held by a container: the object (possibly empty), the
// type it was bound as and its run-time type, whose injectable fields `Inject` fills.
// An object is either shared (the container keeps it alive) or unowned (see Unowned).
// Limitations: the run-time type is the static type of the pointer given to Bind, not a more
// derived dynamic type; conversion succeeds only to the bound type or to that run-time type.
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "core/container/Reflector.h"

namespace Modules::Root::ContainerComponentModel {

// A non-owning shared pointer to an object whose lifetime is managed elsewhere (scene components).
template <class T> std::shared_ptr<T> Unowned(T& object) {
    return std::shared_ptr<T>(std::shared_ptr<void>(), &object);
}

class Object {
public:
    // The empty value.
    Object() = default;

    // An object bound as T whose run-time type is U (T itself or a class derived from T).
    template <class T, class U> static Object Of(std::shared_ptr<U> value) {
        static_assert(std::is_base_of_v<T, U> || std::is_same_v<T, U>, "the object must be a T");
        Object o;
        if (!value) return o;
        o._runtime = const_cast<std::remove_cv_t<U>*>(value.get());
        o._value = std::shared_ptr<T>(std::move(value));
        o._type = typeid(T);
        o._runtimeType = typeid(U);
        o._fields = &Reflector::Reflect<U>;
        return o;
    }

    // True unless this is the empty value.
    bool HasValue() const { return _runtime != nullptr; }
    explicit operator bool() const { return HasValue(); }
    // The type the object was bound as (void for the empty value).
    std::type_index Type() const { return _type; }
    // The object's run-time type (void for the empty value).
    std::type_index RuntimeType() const { return _runtimeType; }

    // The object as `type`: empty stays empty; raises ConversionException for an object of another type.
    std::shared_ptr<void> CastTo(std::type_index type) const;
    // The object as T: empty stays empty; raises ConversionException for an object of another type.
    template <class T> std::shared_ptr<T> Cast() const {
        return std::static_pointer_cast<T>(CastTo(std::type_index(typeid(T))));
    }

    // Injectable fields of the run-time type (none for the empty value).
    const FieldArray& RuntimeFields() const;
    // The object as its run-time type, the target of RuntimeFields (nullptr when empty).
    void* RuntimeTarget() const { return _runtime; }

private:
    std::shared_ptr<void> _value; // points at the object as T
    void* _runtime = nullptr;     // points at the object as its run-time type
    std::type_index _type = typeid(void);
    std::type_index _runtimeType = typeid(void);
    const FieldArray& (*_fields)() = nullptr;
};

} // namespace Modules::Root::ContainerComponentModel
