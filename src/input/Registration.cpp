#include "input/Registration.h"

#include "input/UPointerListener.h"
#include "input/UserInputSystems.h"

namespace Modules::UserInput {

void RegisterUserInputTypes(Engine::ComponentRegistry& registry) {
    // `_entity` comes from the spawn, so nothing is authored.
    registry.Component<UPointerListener>("UPointerListener");
    registry.Asset<UserInputSystems>("UserInputSystems");
}

} // namespace Modules::UserInput
