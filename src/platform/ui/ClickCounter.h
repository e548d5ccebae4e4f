#pragma once
// Counts the clicks of a button: registers a click listener on its Button when it wakes up and adds
// one per click the button accepts (a button that is not interactable, or is covered, runs no
// listeners, so such taps are not counted). Demo scenes and tests use it to see clicks arrive.
// The button is the authored `_button`, or the Button on the counter's own object; without either the
// counter logs an error naming its object and counts nothing.
// Limitations: the button is chosen once, in Awake.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"

namespace Engine {

class ComponentRegistry;
void RegisterUiTypes(ComponentRegistry& registry);

class ClickCounter : public Component {
public:
    // Clicks counted so far.
    int GetClickCount() const { return _clicks; }
    // The button being counted, or nullptr.
    Button* GetButton() const { return _button.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend void RegisterUiTypes(ComponentRegistry& registry);

    Ref<Button> _button;
    int _listener = 0;
    int _clicks = 0;
};

} // namespace Engine
