#pragma once
// A no-argument event of a screen (shown, hidden) that scene code binds handlers to.
// Limitations: handlers run in the order added; they are bound in code, not authored in content.
#include <functional>
#include <utility>
#include <vector>

namespace UICoreECS {

class ScreenEvent {
public:
    // Adds a handler.
    void AddListener(std::function<void()> handler) { _handlers.push_back(std::move(handler)); }
    // Removes every handler.
    void RemoveAllListeners() { _handlers.clear(); }
    int GetListenerCount() const { return static_cast<int>(_handlers.size()); }
    // Runs every handler in order (a copy, so a handler may rebind the event).
    void Invoke() const {
        const auto handlers = _handlers;
        for (const auto& handler : handlers)
            if (handler) handler();
    }

private:
    std::vector<std::function<void()>> _handlers;
};

} // namespace UICoreECS
