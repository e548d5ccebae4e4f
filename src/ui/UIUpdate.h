#pragma once
// The screen system's refresh signal: raised on an entity of its own once per handled screen request
// and removed at the end of the frame ("UICore" registers its removal on the end-frame group);
// panels such as the wallet labels refresh on it.
namespace UICoreECS {

struct UIUpdate {};

} // namespace UICoreECS
