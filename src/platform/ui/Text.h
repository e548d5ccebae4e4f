#pragma once
// A UI text label: a string drawn inside its rect with a font size, color (with alpha) and
// alignment. Fonts, wrapping and measuring belong to the renderer; the UI only carries the data.
// Limitations: one font; no rich text.
#include <string>

#include "platform/ui/Graphic.h"

namespace Engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    Text() { Color = {0.0f, 0.0f, 0.0f, 1.0f}; }

    // The text shown (UTF-8).
    std::string Content;
    // Height of a line in canvas units.
    float FontSize = 36.0f;
    TextAlignment Alignment = TextAlignment::MiddleCenter;
};

} // namespace Engine
