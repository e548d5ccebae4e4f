/*
 * Gives the container one shared VibroSettings; its constructor already loads the stored value, so
 * no separate Load call is needed.
 */
#include "feedback/VibroSettingsInstaller.h"

#include <memory>

#include "core/container/IContainer.h"
#include "feedback/VibroSettings.h"

namespace Modules::VibroService {

void VibroSettingsInstaller::Install(Modules::Root::ContainerComponentModel::IContainer& container) {
    container.Bind<VibroSettings>(std::make_shared<VibroSettings>());
}

} // namespace Modules::VibroService
