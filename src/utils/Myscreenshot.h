#pragma once
// Debugging aid: pressing `HotKey` saves a screenshot named "Screenshot-<game time>.png" (the time in
// seconds, shortest form) into the data folder's screenshots, where F12's go.
// Limitations: reads the keys of the bound user input; headless runs have no picture (logged).
#include <string>

#include "platform/input/Key.h"
#include "platform/scene/Component.h"

namespace Modules::Utils::SceneComponents {

class Myscreenshot : public Engine::Component {
public:
    Engine::Key HotKey = Engine::Key::F9;

    // The file name for a screenshot taken at `time` seconds.
    static std::string FileName(float time);

protected:
    void Update() override;
};

} // namespace Modules::Utils::SceneComponents
