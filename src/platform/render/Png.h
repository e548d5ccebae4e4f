#pragma once
// Writing screenshots: RGBA pixels (rows top to bottom, as Window::ReadPixels gives them) to a PNG
// file through stb_image_write.
// Limitations: 8 bits per channel, RGBA only; writes the whole file at once.
#include <cstdint>
#include <span>
#include <string>

namespace Engine {

// Writes `width` x `height` RGBA pixels to `path`, making missing parent folders. False (and a
// logged error naming the file and the reason) on a bad size, a short buffer or a failed write.
bool SavePng(const std::string& path, std::span<const uint8_t> rgba, int width, int height);

} // namespace Engine
