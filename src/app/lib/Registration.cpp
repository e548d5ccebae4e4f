#include "app/lib/Registration.h"

#include "core/Registration.h"
#include "game/provider/Registration.h"

namespace App {

void RegisterAllTypes(Engine::ComponentRegistry& registry) {
    Modules::Root::RegisterCoreTypes(registry);
    Modules::RP::RegisterProviderTypes(registry);
}

} // namespace App
