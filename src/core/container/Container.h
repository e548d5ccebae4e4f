#pragma once
// The plain dependency container: bound objects by type (in binding order), its installers, the
// objects it initialises and an optional top container asked when a lookup misses here.
// Scene-component containers wrap one of these and forward the lookups to it.
// Limitations: main thread only; the top container is not owned.
#include <cstddef>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/container/IContainer.h"
#include "core/container/IInitializable.h"
#include "core/container/IInstaller.h"

namespace Modules::Root::ContainerComponentModel {

class Container : public IContainer {
public:
    // An empty container without installers and without a top container.
    Container() = default;
    // A container that runs these installers (copied) on Install.
    explicit Container(std::vector<std::shared_ptr<IInstaller>> installers);
    // A container whose lookups fall through to `topContainer` (nullptr: none).
    explicit Container(IContainer* topContainer);

    using IContainer::Bind;
    using IContainer::Component;
    using IContainer::Inject;
    using IContainer::RegisterInitializable;
    using IContainer::SafeGetComponent;

    void Install() override;
    void Init() override;
    Object Component(std::type_index type) override;
    void Bind(std::type_index type, Object component) override;
    void Inject(const Object& object) override;
    void RegisterInitializable(std::shared_ptr<IInitializable> initializable) override;
    void SetTopContainer(IContainer* topContainer) override;
    bool SafeGetComponent(std::type_index type, Object& out) override;

    // The container asked when a lookup misses here, or nullptr.
    IContainer* TopContainer() const { return _topContainer; }
    // True once Install has run.
    bool IsInstalled() const { return _installed; }
    // True once Init has run.
    bool IsInitialized() const { return _initialized; }

private:
    struct Entry {
        std::type_index Type;
        Object Value;
    };

    // The stored object under `type` here only, or nullptr.
    const Object* Find(std::type_index type) const;

    std::vector<Entry> _components; // one per type key, in first-binding order
    std::unordered_map<std::type_index, std::size_t> _componentIndex;
    std::vector<std::shared_ptr<IInstaller>> _installers;
    std::vector<std::shared_ptr<IInitializable>> _initializables;
    bool _installed = false;
    bool _initialized = false;
    IContainer* _topContainer = nullptr;
};

} // namespace Modules::Root::ContainerComponentModel
