/*
 * Holds the screen size that UI layout reads.
 */
#include "platform/ui/Screen.h"

#include <cmath>

namespace Engine::Screen {
namespace {
glm::vec2 g_size{1080.0f, 1920.0f};

// NaN, infinite and smaller sizes become 1, keeping scale divisions away from zero.
float AtLeastOne(float v) {
    return std::isfinite(v) && v >= 1.0f ? v : 1.0f;
}
} // namespace

glm::vec2 Size() {
    return g_size;
}

void SetSize(glm::vec2 pixels) {
    g_size = {AtLeastOne(pixels.x), AtLeastOne(pixels.y)};
}

} // namespace Engine::Screen
