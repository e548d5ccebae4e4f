/*
 * Hooks a counting listener onto a button on waking and unhooks it on destruction.
 */
#include "platform/ui/ClickCounter.h"

#include <string>

#include "platform/services/Log.h"

namespace Engine {

void ClickCounter::Awake() {
    if (_button.IsNull()) _button = GetComponent<Button>();
    Button* button = _button.Get();
    if (!button) {
        Log::Error("ClickCounter on \"" + GetSceneObject().GetName() +
                   "\": no button to count (set _button or add a Button to the object); counting nothing");
        return;
    }
    // The listener captures this, so it must not outlive the counter.
    _listener = button->AddListener([this] { ++_clicks; });
}

void ClickCounter::OnDestroy() {
    // Button ids start at 1, so 0 means nothing was registered.
    if (Button* button = _button.Get(); button && _listener != 0) button->RemoveListener(_listener);
    _listener = 0;
}

} // namespace Engine
