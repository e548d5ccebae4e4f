#pragma once
// Injectable fields: the explicit lists that stand in for field attributes, and their per-type cache.
//
// A type names the fields a container fills in one static function, in the order they are filled:
//
//     static void InjectFields(Injection<Shop>& in) {
//         in.Base<ShopBase>();                    // inherited fields, at this place in the order
//         in(&Shop::_wallets, "_wallets")(&Shop::_config, "_config");
//     }
//
// A field is a `std::shared_ptr<F>` or an `F*`; it is filled with the container's object of type F.
// A plain pointer does not own: it is valid only while that object stays bound (or lives elsewhere).
// The function may be private when the type befriends `Reflector`. A class without its own
// InjectFields inherits its base's list unchanged.
// Limitations: bases are not discovered; a class with its own list must name them with Base<B>().
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Modules::Root::ContainerComponentModel {

// One injectable field of a type.
struct InjectField {
    // Field name, for messages and diagnostics.
    std::string Name;
    // The type looked up in the container.
    std::type_index Type;
    // Stores `value` (already converted to Type, possibly empty) into the field of `target`.
    std::function<void(void* target, const std::shared_ptr<void>& value)> Set;
};

using FieldArray = std::vector<InjectField>;

class Reflector;

// Collects the injectable fields of T; handed to T::InjectFields.
template <class T> class Injection {
public:
    explicit Injection(FieldArray& out) : _out(out) {}

    // Lists a shared-pointer field of T (or of a base of T).
    template <class F, class B> Injection& operator()(std::shared_ptr<F> B::*field, std::string name) {
        static_assert(std::is_base_of_v<B, T>, "the field must belong to the type or one of its bases");
        _out.push_back({std::move(name), std::type_index(typeid(F)),
                        [field](void* target, const std::shared_ptr<void>& value) {
                            static_cast<T*>(target)->*field = std::static_pointer_cast<F>(value);
                        }});
        return *this;
    }

    // Lists a plain-pointer field of T (or of a base of T); it does not keep the object alive.
    template <class F, class B> Injection& operator()(F* B::*field, std::string name) {
        static_assert(std::is_base_of_v<B, T>, "the field must belong to the type or one of its bases");
        _out.push_back({std::move(name), std::type_index(typeid(F)),
                        [field](void* target, const std::shared_ptr<void>& value) {
                            static_cast<T*>(target)->*field = static_cast<F*>(value.get());
                        }});
        return *this;
    }

    // Lists the injectable fields of the base class B at this place.
    template <class B> Injection& Base();

private:
    FieldArray& _out;
};

// The per-type cache of injectable fields.
class Reflector {
public:
    Reflector() = delete;

    // Injectable fields of T, its bases' included, in listed order; collected once per type.
    template <class T> static const FieldArray& Reflect() {
        static const FieldArray fields = Collect<std::remove_cv_t<T>>();
        return fields;
    }

private:
    template <class T> friend class Injection;

    template <class B> static B* OwnerOf(void (*)(Injection<B>&));

    template <class T> static FieldArray Collect() {
        FieldArray out;
        if constexpr (requires { &T::InjectFields; }) {
            using Owner = std::remove_pointer_t<decltype(OwnerOf(&T::InjectFields))>;
            static_assert(std::is_base_of_v<Owner, T>, "InjectFields must be declared by the type or a base");
            if constexpr (std::is_same_v<Owner, T>) {
                Injection<T> in(out);
                T::InjectFields(in);
            } else {
                AppendBase<T, Owner>(out);
            }
        }
        return out;
    }

    // Appends B's fields, adapted to be set through a pointer to T.
    template <class T, class B> static void AppendBase(FieldArray& out) {
        for (const InjectField& f : Reflect<B>())
            out.push_back({f.Name, f.Type, [set = f.Set](void* target, const std::shared_ptr<void>& value) {
                               set(static_cast<B*>(static_cast<T*>(target)), value);
                           }});
    }
};

template <class T> template <class B> Injection<T>& Injection<T>::Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>() needs a proper base class");
    Reflector::AppendBase<T, B>(_out);
    return *this;
}

} // namespace Modules::Root::ContainerComponentModel
