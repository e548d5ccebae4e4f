#pragma once
// The base of configuration assets: shared, read-only settings objects made from content documents
// (`{"kind": "asset", "type": "GameConfig", ...}`). An asset is an Engine::Object, so Ref<Asset> handles
// work, and it knows the address it was loaded from. Each address is loaded once per content database
// and the same instance is handed to everyone who refers to it (components hold std::shared_ptr<T>).
// Asset types are registered with ComponentRegistry::AssetType<T>("Name") and listed fields.
// Limitations: main thread only (like every Object); assets are not meant to change after loading.
#include <string>

#include "platform/scene/Object.h"

namespace Engine {

namespace Detail {
class ContentState;
}

class Asset : public Object {
public:
    ~Asset() override;

    // The address this asset was loaded from ("config/game"); empty for assets made in code.
    const std::string& GetAddress() const { return _address; }

protected:
    Asset() = default;

private:
    friend class Detail::ContentState;
    std::string _address;
};

} // namespace Engine
