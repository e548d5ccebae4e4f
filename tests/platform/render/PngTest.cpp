// Screenshots as PNG files: a written image reads back the same, and bad requests fail with a
// logged reason instead of writing anything.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "platform/render/Png.h"
#include "platform/services/Log.h"

namespace {

namespace fs = std::filesystem;

// Writes a patterned RGBA buffer through Engine::SavePng and decodes it with stb_image, then sends
// a table of unusable requests and checks the log and the disk. Both tests work in a TempFolder
// named after the process id, whose constructor makes it and whose destructor deletes it with its
// contents, so neither test finds files left by the other.
struct TempFolder {
    fs::path Path = fs::temp_directory_path() / ("rampart_png_test_" + std::to_string(::getpid()));
    TempFolder() { fs::create_directories(Path); }
    ~TempFolder() { fs::remove_all(Path); }
};

TEST(SavePng, WritesPixelsThatReadBackExactly) {
    TempFolder folder;
    const int width = 7, height = 5; // odd sizes catch row-stride mistakes
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
    // 37 is odd, so the values repeat only after 256 steps and the 140 bytes here (7 * 5 * 4) all
    // differ. A swapped row, pixel or channel therefore can't go unnoticed.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i * 37 + 11) % 256);
    const fs::path file = folder.Path / "shots" / "nested" / "shot.png"; // missing folders are made
    ASSERT_TRUE(Engine::SavePng(file.string(), pixels, width, height));

    int w = 0, h = 0, channels = 0;
    stbi_uc* read = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(read, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    EXPECT_EQ(std::vector<uint8_t>(read, read + pixels.size()), pixels);
    stbi_image_free(read);
}

TEST(SavePng, RefusesBadRequestsWithAReason) {
    TempFolder folder;
    const fs::path blocker = folder.Path / "a_file";
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // cases use it as a parent folder.
    std::ofstream(blocker) << "not a folder";
    const std::vector<uint8_t> four(2 * 2 * 4, 255);
    struct Case {
        const char* Name;
        fs::path File;
        std::size_t Bytes;
        int Width, Height;
        const char* Reason;
    };
    const Case cases[] = {
        {"empty size", folder.Path / "empty.png", four.size(), 0, 2, "empty"},
        {"negative size", folder.Path / "negative.png", four.size(), 2, -1, "empty"},
        {"short buffer", folder.Path / "short.png", 15, 2, 2, "needs 16"},
        {"folder is a file", blocker / "shot.png", four.size(), 2, 2, "a_file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::Log::ScopedCapture log;
        // A 2 x 2 RGBA image needs 2 * 2 * 4 = 16 bytes, so a span of 15 is one byte short.
        EXPECT_FALSE(Engine::SavePng(c.File.string(), std::span(four.data(), c.Bytes), c.Width, c.Height));
        EXPECT_EQ(log.Count(c.Reason), 1);
        EXPECT_EQ(log.Count(c.File.parent_path().string()), 1) << "names the file or its folder";
        EXPECT_FALSE(fs::exists(c.File));
    }
}

} // namespace
