// Checks a screenshot of the game window: the expected size, a picture that is not blank (many
// distinct colours), and drawn text (the game's UI text is pure white, which no scene material is).
// Usage: rampart_shotcheck FILE WIDTH HEIGHT; prints what it found and exits 1 on a failed check.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <set>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FILE WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    const int wantWidth = std::atoi(argv[2]);
    const int wantHeight = std::atoi(argv[3]);
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 3);
    if (!pixels) {
        std::fprintf(stderr, "shotcheck: %s is not a readable PNG: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    std::set<unsigned> colours;
    long white = 0;
    for (long i = 0; i < static_cast<long>(width) * height; ++i) {
        const unsigned char* p = pixels + i * 3;
        colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        if (p[0] >= 245 && p[1] >= 245 && p[2] >= 245) ++white;
    }
    stbi_image_free(pixels);

    const bool sizeOk = width == wantWidth && height == wantHeight;
    const bool picture = colours.size() >= 16;
    const bool text = white >= 400;
    std::printf("shotcheck: %s: %dx%d (want %dx%d), %zu colours, %ld text pixels\n", argv[1], width, height,
                wantWidth, wantHeight, colours.size(), white);
    if (!sizeOk) std::fprintf(stderr, "shotcheck: wrong size\n");
    if (!picture) std::fprintf(stderr, "shotcheck: the picture is blank\n");
    if (!text) std::fprintf(stderr, "shotcheck: no text was drawn\n");
    return sizeOk && picture && text ? 0 : 1;
}
