#pragma once
// The screen system's refresh signal: raised on an entity of its own once per handled screen request
// and removed at the end of the frame; panels such as the wallet labels refresh on it.
// Limitations: the screen module owns this signal; it is declared here, under the screen module's
// namespace, only until that module exists, which then takes the definition over unchanged.
namespace UICoreECS {

struct UIUpdate {};

} // namespace UICoreECS
