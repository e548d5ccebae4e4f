#pragma once
// Installer of the application container: creates the VibroSettings (which reads the stored setting)
// and binds it, so that the vibration toggle and others can ask the container for it.
#include "core/container/Installers.h"

namespace Modules::VibroService {

class VibroSettingsInstaller : public Modules::Root::ContainerComponentModel::AMonoInstaller {
public:
    // Binds a freshly loaded VibroSettings under its own type.
    void Install(Modules::Root::ContainerComponentModel::IContainer& container) override;
};

} // namespace Modules::VibroService
