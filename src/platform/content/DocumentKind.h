#pragma once
// Every content document says what it is in a top-level "kind" member: "template", "asset",
// "scene", "build" or "layers", a kind an asset type registered for its own documents (such as
// "animator", see ComponentRegistry::AssetDocument), or one game modules add for validation. Loading
// by kind refuses a document of another kind, so a template address cannot silently name an asset.
#include <optional>
#include <string>
#include <string_view>

#include "platform/content/ContentDocument.h"
#include "platform/content/ContentReader.h"

namespace Engine::DocumentKinds {

inline constexpr std::string_view Template = "template";
inline constexpr std::string_view Asset = "asset";
inline constexpr std::string_view Scene = "scene";
inline constexpr std::string_view Build = "build";
inline constexpr std::string_view Layers = "layers";

// Reads the required "kind" of a document's root object (an error when missing or not a string).
std::optional<std::string> Read(ObjectReader& root);
// Reads "kind" and records an error unless it is `expected`; true when it is.
bool Expect(ObjectReader& root, std::string_view expected);
// The kind of a loaded document without reading it through a schema ("" when missing or not a string).
std::string Peek(const ContentDocument& document);

} // namespace Engine::DocumentKinds
