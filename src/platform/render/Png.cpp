/*
 * Validates the size and the pixel buffer, makes the parent folder and then writes the PNG,
 * logging the reason and returning false at the first step that fails. Bad input is refused before
 * the disk is touched. The implementation macro puts stb_image_write's function bodies here, so
 * defining it in a second source file would clash at link time.
 */
#include "platform/render/Png.h"

#include <filesystem>
#include <system_error>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "platform/services/Log.h"

namespace Engine {

bool SavePng(const std::string& path, std::span<const uint8_t> rgba, int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("SavePng: cannot write '" + path + "': the image size " + std::to_string(width) + " x " +
                   std::to_string(height) + " is empty");
        return false;
    }
    // Widened before multiplying, so a large image does not overflow int. A longer buffer is
    // accepted and its extra bytes are ignored.
    const std::size_t needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (rgba.size() < needed) {
        Log::Error("SavePng: cannot write '" + path + "': " + std::to_string(rgba.size()) +
                   " bytes of pixels, but " + std::to_string(width) + " x " + std::to_string(height) +
                   " RGBA needs " + std::to_string(needed));
        return false;
    }
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare name such as "shot.png" has no parent folder to make.
    if (!parent.empty()) {
        std::error_code error;
        std::filesystem::create_directories(parent, error);
        if (error) {
            Log::Error("SavePng: cannot make the folder '" + parent.string() + "': " + error.message());
            return false;
        }
    }
    // The last argument is the row stride in bytes: rows are packed without padding.
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        Log::Error("SavePng: cannot write '" + path + "' (the file could not be opened or written)");
        return false;
    }
    return true;
}

} // namespace Engine
