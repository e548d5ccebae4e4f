#pragma once
// The engine's keyboard keys: the few the game and the desktop shell use (letters, Escape, Enter,
// Space, F1-F12, arrows, Alt). Backends map their key codes onto these; anything else is dropped.
// Limitations: no modifiers other than Alt, no distinction between left and right Alt, no text input.
#include <optional>
#include <string_view>

namespace Engine {

// clang-format off
enum class Key {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Escape, Enter, Space,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Up, Down, Left, Right,
    Alt,
};
// clang-format on

// Number of keys (they are numbered 0 .. KeyCount - 1).
inline constexpr int KeyCount = static_cast<int>(Key::Alt) + 1;

// The key's name as scripts write it ("A", "Escape", "F5", "Up").
std::string_view ToString(Key key);
// The key with that name (exact, case-sensitive), or nothing.
std::optional<Key> KeyFromName(std::string_view name);

} // namespace Engine
