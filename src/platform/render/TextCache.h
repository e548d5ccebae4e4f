#pragma once
// UI text as GL textures: strings rasterised with SDL2_ttf (white glyphs with coverage in alpha; the
// UI shader tints them), cached by string, pixel size, wrap width and line alignment, and reused
// frame after frame. Colour and alpha are applied when drawing, so recolouring or fading a label
// never rasterises it again. Entries not used for kEvictAfterFrames frames are freed.
// Pixel size: the height of one line in pixels (the Text component's FontSize is a line height).
// A missing or unreadable font file logs one error (naming the file) and every Get returns nullptr.
// Limitations: one font; needs the GL context current on the thread that uses it; main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;

namespace Engine {

// How wrapped lines line up with each other inside the text's box.
enum class LineAlignment { Left, Center, Right };

class TextCache {
public:
    struct Texture {
        unsigned Id = 0; // GL texture name
        int Width = 0;   // pixels
        int Height = 0;
    };

    static constexpr int kEvictAfterFrames = 120;
    static constexpr int kMaxPixelHeight = 256;

    // `fallbackPath` is tried when `fontPath` cannot be opened (empty: no fallback).
    explicit TextCache(std::string fontPath, std::string fallbackPath = {});
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture of `text` at a line height of `pixelHeight` (clamped to 1..kMaxPixelHeight),
    // wrapped at `wrapWidth` pixels (0: only at line breaks); nullptr for empty text, without a
    // font, or when rasterising fails (logged once per string). The pointer is valid until the next
    // Get or EndFrame.
    const Texture* Get(std::string_view text, int pixelHeight, int wrapWidth, LineAlignment alignment);
    // The size in pixels `text` takes at a line height of `pixelHeight`, wrapped at `wrapWidth` pixels
    // as Get wraps it (0: each line break starts a new line, nothing else), or nullopt without a font.
    // Needs no GL context (layout checks use it).
    std::optional<Texture> Measure(std::string_view text, int pixelHeight, int wrapWidth = 0);
    // Ends a frame: frees the entries that have not been used for kEvictAfterFrames frames.
    void EndFrame();
    // True once the font is open (opening is tried on the first Get).
    bool HasFont();
    const std::string& GetFontPath() const { return _fontPath; }

    // Live entries and rasterisations so far (tests check reuse with these).
    int GetEntryCount() const { return static_cast<int>(_entries.size()); }
    int GetRasterizeCount() const { return _rasterized; }

private:
    struct Entry {
        uint64_t Hash = 0;
        std::string Text;
        int PixelHeight = 0;
        int WrapWidth = 0;
        LineAlignment Alignment = LineAlignment::Left;
        Texture Tex;
        int64_t LastUsed = 0;
    };

    bool OpenFont();
    bool Rasterize(Entry& entry);

    std::string _fontPath;
    std::string _fallbackPath;
    _TTF_Font* _font = nullptr;
    bool _ttfInitialised = false;
    bool _fontFailed = false;
    float _pointsPerPixel = 1.0f; // font points per pixel of line height
    std::vector<Entry> _entries;
    std::vector<std::string> _failedTexts; // reported once each
    int64_t _frame = 0;
    int _rasterized = 0;
};

} // namespace Engine
