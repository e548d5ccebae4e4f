#pragma once
// Field types for authored references that are not plain scene handles:
// - TemplateRef: an object template named by address, kept ready to be instantiated later
//   (`Instantiate(_arrowTemplate, position, rotation, parent)`).
// - AnyRef<I>: either a configuration asset (by address) or a scene component of the same template or
//   scene, seen through an interface I both kinds may implement (lists of systems providers).
// Limitations: an AnyRef does not keep a component alive (it is a handle); it keeps an asset alive.
#include <memory>
#include <string>
#include <utility>

#include "platform/content/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Engine {

class ObjectTemplate;

class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(std::shared_ptr<const ObjectTemplate> target, std::string address)
        : _target(std::move(target)), _address(std::move(address)) {}

    // The template, or nullptr for an empty reference.
    const ObjectTemplate* Get() const { return _target.get(); }
    // The same, shared.
    const std::shared_ptr<const ObjectTemplate>& GetShared() const { return _target; }
    // The address it was authored with ("templates/arrow"); empty for an empty reference.
    const std::string& GetAddress() const { return _address; }
    // True for an empty reference.
    bool IsNull() const { return _target == nullptr; }
    explicit operator bool() const { return _target != nullptr; }

private:
    std::shared_ptr<const ObjectTemplate> _target;
    std::string _address;
};

template <class I> class AnyRef {
public:
    AnyRef() = default;
    explicit AnyRef(std::shared_ptr<Asset> asset) : _asset(std::move(asset)) {}
    explicit AnyRef(Ref<Component> component) : _component(component) {}

    // The target seen as I, or nullptr (empty, a destroyed component, or not an I).
    I* Get() const {
        if (_asset) return dynamic_cast<I*>(_asset.get());
        if (Component* component = _component.Get()) return dynamic_cast<I*>(component);
        return nullptr;
    }
    // The target; asserts that there is one.
    I* operator->() const {
        I* target = Get();
        RAMPART_ASSERT(target != nullptr, "AnyRef: the reference is empty or its target is gone");
        return target;
    }
    // True while there is a target that is an I.
    explicit operator bool() const { return Get() != nullptr; }
    // The asset, when the reference names one.
    const std::shared_ptr<Asset>& GetAsset() const { return _asset; }
    // The component handle, when the reference names one.
    Ref<Component> GetComponent() const { return _component; }

private:
    std::shared_ptr<Asset> _asset;
    Ref<Component> _component;
};

} // namespace Engine
