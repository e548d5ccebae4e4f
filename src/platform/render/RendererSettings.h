#pragma once
// The look of a frame that does not come from the scenes: background, ambient light, the fallback
// sun (used when no DirectionalLight is in the scenes) and the font file for UI text.
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

// The game's font: Cabin Bold as installed by Debian's fonts-cabin (clear at small sizes, with weight
// enough for labels over the 3D scene).
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/opentype/cabin/Cabin-Bold.otf";
// Used when the game's font cannot be opened: DejaVu Sans from fonts-dejavu-core.
inline constexpr const char* kFallbackFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct RendererSettings {
    glm::vec4 ClearColor{0.55f, 0.75f, 0.90f, 1.0f};
    glm::vec3 AmbientColor{0.45f, 0.45f, 0.50f};
    // The direction the fallback light travels (world space; normalised when used).
    glm::vec3 LightDirection{0.3f, -0.8f, 0.5f};
    glm::vec3 LightColor{0.75f, 0.75f, 0.70f};
    // A TrueType or OpenType font; when it cannot be opened the fallback font is tried (with a warning),
    // and when that fails too one error is logged and UI text is not drawn.
    std::string FontPath = kDefaultFontPath;
    std::string FallbackFontPath = kFallbackFontPath;
    // Edge of the square shadow map in texels (0: none; models still cast their ground shadows) and
    // the half-width in meters of the ground it covers around where the camera looks. Off by default:
    // on software GL its extra pass costs about as much as the whole frame.
    int ShadowMapSize = 0;
    float ShadowRadius = 32.0f;
};

} // namespace Engine
