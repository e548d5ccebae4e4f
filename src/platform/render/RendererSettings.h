#pragma once
// The look of a frame that does not come from the scenes: background, ambient light, the fallback
// sun (used when no DirectionalLight is in the scenes) and the font file for UI text.
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

// DejaVu Sans as installed by Debian's fonts-dejavu-core.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct RendererSettings {
    glm::vec4 ClearColor{0.55f, 0.75f, 0.90f, 1.0f};
    glm::vec3 AmbientColor{0.45f, 0.45f, 0.50f};
    // The direction the fallback light travels (world space; normalised when used).
    glm::vec3 LightDirection{0.3f, -0.8f, 0.5f};
    glm::vec3 LightColor{0.75f, 0.75f, 0.70f};
    // A TrueType font; a missing or broken file logs one error and UI text is not drawn.
    std::string FontPath = kDefaultFontPath;
};

} // namespace Engine
