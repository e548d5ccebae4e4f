/*
 * Binds three serialized field names to the provider's members, so that content data can supply
 * its asset references; the strings must match the names used in that data.
 */
#include "game/provider/Registration.h"

#include "game/provider/RampartProvider.h"

namespace Modules::RP {

void RegisterProviderTypes(Engine::ComponentRegistry& registry) {
    registry.Asset<RampartProvider>("RampartProvider")
        .AssetRef<Data::GameConfigAsset>("_config", &RampartProvider::_config)
        .AssetRef<Modules::Joystick::JoystickConfig>("_joystickConfig", &RampartProvider::_joystickConfig)
        .AssetRef<Shooting::PoolParticlesTemplates>("_particlesTemplates",
                                                    &RampartProvider::_particlesTemplates);
}

} // namespace Modules::RP
