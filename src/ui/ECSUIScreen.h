#pragma once
// The root component of a screen: its id and layer, its extensions (initialised once, when the
// screen system creates the screen) and its two switcher chains. Show runs the show chain (or, with
// none, activates the object) and then the show event; Hide runs the hide event and then the hide
// chain (or, with none, the first switcher of the show chain hides it; with no switcher at all the
// object is deactivated). At most one switcher holds the lock; starting to show or hide stops it.
// Limitations: destroyed switchers and extensions are skipped; ShowSelf needs an initialised screen.
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "ui/AScreenSwitcher.h"
#include "ui/AUIEntity.h"
#include "ui/ScreenEvent.h"

namespace Ecs {
class World;
}

namespace UICoreECS {

// A call authored on a screen's show or hide event: a method (without arguments) that `Component`
// lists by name.
struct ScreenCall {
    Engine::Ref<Engine::Component> Component;
    std::string Method;
};

class ECSUIScreen : public Engine::Component {
public:
    using Chain = std::vector<Engine::Ref<AScreenSwitcher>>;

    int ID = 0;
    int Layer = 0;
    std::vector<Engine::Ref<AUIEntity>> _extensions;
    Chain _showSwitchersChain;
    Chain _hideSwitchersChain;
    ScreenEvent _onShow;
    ScreenEvent _onHide;
    // The calls authored in content for the two events; bound to them when the screen wakes.
    std::vector<ScreenCall> _onShowCalls;
    std::vector<ScreenCall> _onHideCalls;

    const Chain& ShowSwitchersChain() const { return _showSwitchersChain; }
    void ShowSwitchersChain(Chain chain) { _showSwitchersChain = std::move(chain); }
    const Chain& HideSwitchersChain() const { return _hideSwitchersChain; }
    void HideSwitchersChain(Chain chain) { _hideSwitchersChain = std::move(chain); }
    ScreenEvent& OnShow() { return _onShow; }
    void OnShow(ScreenEvent event) { _onShow = std::move(event); }
    ScreenEvent& OnHide() { return _onHide; }
    void OnHide(ScreenEvent event) { _onHide = std::move(event); }

    // Binds both chains, stores world, id and layer, stretches the screen over its parent and
    // initialises every extension in order; returns this screen.
    virtual ECSUIScreen& Init(Ecs::World& world, int entity, int id, int layer);
    // Enable, then the show event.
    virtual void Show();
    // The hide event, then Disable.
    virtual void Hide();

    // Binds every switcher of `chain` to this screen, in order.
    void InitChain(const Chain& chain);
    // Stops the lock holder and starts showing (see the banner).
    void Enable();
    // Stops the lock holder and starts hiding (see the banner).
    void Disable();
    // Requests this screen (its ID and Layer) when it has a world.
    void ShowSelf();
    // Stops the chain of the current lock holder; `switcher` then holds the lock.
    void LockSwithcer(AScreenSwitcher* switcher);
    // With `checkLock`, stops the chain of the current lock holder; then nobody holds the lock.
    void UnlockSwithcer(bool checkLock);
    // The switcher at position current + 1 of `chain`, or nullptr past its end.
    AScreenSwitcher* Next(const Chain& chain, int current) const;

    // The switcher holding the lock, or nullptr.
    AScreenSwitcher* GetLock() const { return _lock.Get(); }
    Ecs::World* GetWorld() const { return _world; }

protected:
    void Awake() override;

private:
    void Bind(ScreenEvent& event, const std::vector<ScreenCall>& calls);

    Engine::Ref<AScreenSwitcher> _lock;
    Ecs::World* _world = nullptr;
};

} // namespace UICoreECS
