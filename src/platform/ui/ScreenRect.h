#pragma once
// An axis-aligned rectangle in screen pixels: x to the right, y down from the window's top-left
// corner (the pointer's coordinates). Min is the top-left corner, Max the bottom-right one.
#include <glm/vec2.hpp>

namespace Engine {

struct ScreenRect {
    glm::vec2 Min{0.0f};
    glm::vec2 Max{0.0f};

    // Width and height.
    glm::vec2 Size() const { return Max - Min; }
    // The middle point.
    glm::vec2 Center() const { return (Min + Max) * 0.5f; }
    // True for points inside; the right and bottom edges are outside, so an empty rect holds nothing
    // and two rects that touch never both hold a point.
    bool Contains(glm::vec2 p) const { return p.x >= Min.x && p.x < Max.x && p.y >= Min.y && p.y < Max.y; }
};

} // namespace Engine
