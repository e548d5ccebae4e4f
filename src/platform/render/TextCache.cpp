/*
 * Turns strings into OpenGL textures through SDL_ttf and keeps them between frames, so text that
 * stays on screen is rasterised once. Get looks for an entry with the same text, pixel height,
 * wrap width and alignment, and on a miss has Rasterize make one; Measure computes a size without
 * creating a texture. Both open the font on first use and share that one font object, setting its
 * size before they use it. EndFrame advances the frame counter that entries are stamped with and
 * drops those unused for too long. Get, EndFrame and the destructor make GL calls, so they need
 * the context current.
 */
#include "platform/render/TextCache.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/sdl/SdlLibraries.h"
#include <epoxy/gl.h>

#include "platform/services/Log.h"

namespace Engine {
namespace {

constexpr int kReferencePoints = 100; // the size the points-per-pixel ratio is measured at

// Mixes the parts in one after another, so swapping the height and the wrap width gives a
// different hash. Collisions do no harm: Get uses the hash as a quick filter and then compares the
// whole key.
uint64_t HashKey(std::string_view text, int pixelHeight, int wrapWidth, LineAlignment alignment) {
    uint64_t h = std::hash<std::string_view>{}(text);
    for (uint64_t part : {static_cast<uint64_t>(pixelHeight), static_cast<uint64_t>(wrapWidth),
                          static_cast<uint64_t>(alignment)}) {
        h ^= part + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    return h;
}

int ToTtfAlignment(LineAlignment alignment) {
    switch (alignment) {
    case LineAlignment::Left:
        return TTF_WRAPPED_ALIGN_LEFT;
    case LineAlignment::Center:
        return TTF_WRAPPED_ALIGN_CENTER;
    case LineAlignment::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

} // namespace

TextCache::TextCache(std::string fontPath, std::string fallbackPath)
    : _fontPath(std::move(fontPath)), _fallbackPath(std::move(fallbackPath)) {}

// The font is closed before TTF_Quit, which shuts down the library it belongs to. Entries whose
// rasterising failed need no check here, as glDeleteTextures ignores the id 0.
TextCache::~TextCache() {
    for (Entry& entry : _entries) glDeleteTextures(1, &entry.Tex.Id);
    if (_font) Engine::Sdl().TTF_CloseFont(_font);
    if (_ttfInitialised) Engine::Sdl().TTF_Quit();
}

bool TextCache::HasFont() {
    return _font || OpenFont();
}

// Tries once: the early returns leave _fontFailed set, so later calls give up at the first line
// instead of opening files and logging again every frame.
bool TextCache::OpenFont() {
    if (_fontFailed) return false;
    _fontFailed = true; // until proven otherwise; failures are reported once
    if (std::string missing; !SdlLibraries::Load(missing)) {
        Log::Error("Text: " + missing + "; UI text is not drawn");
        return false;
    }
    if (!_ttfInitialised) {
        if (Engine::Sdl().TTF_Init() != 0) {
            Log::Error(std::string("Text: cannot start SDL_ttf: ") + Engine::Sdl().TTF_GetError() +
                       "; UI text is not drawn");
            return false;
        }
        _ttfInitialised = true;
    }
    _font = Engine::Sdl().TTF_OpenFont(_fontPath.c_str(), kReferencePoints);
    // Copied now because a failing second open would replace SDL_ttf's error text.
    std::string why = _font ? std::string() : std::string(Engine::Sdl().TTF_GetError());
    if (!_font && !_fallbackPath.empty() && _fallbackPath != _fontPath) {
        _font = Engine::Sdl().TTF_OpenFont(_fallbackPath.c_str(), kReferencePoints);
        if (_font)
            Log::Warning("Text: cannot open the font '" + _fontPath + "': " + why + "; using '" + _fallbackPath +
                         "' instead (install fonts-cabin)");
        else
            why += "; nor the fallback '" + _fallbackPath + "': " + Engine::Sdl().TTF_GetError();
    }
    if (!_font) {
        Log::Error("Text: cannot open the font '" + _fontPath + "': " + why +
                   "; UI text is not drawn (install fonts-cabin and fonts-dejavu-core or set the font path)");
        return false;
    }
    const int lineHeight = Engine::Sdl().TTF_FontHeight(_font);
    _pointsPerPixel =
        lineHeight > 0 ? static_cast<float>(kReferencePoints) / static_cast<float>(lineHeight) : 1.0f;
    _fontFailed = false;
    return true;
}

// The result points into the cache: use it before EndFrame, which may delete the texture or move
// the entry. Null means empty text, no font or a failed rasterisation.
const TextCache::Texture* TextCache::Get(std::string_view text, int pixelHeight, int wrapWidth,
                                         LineAlignment alignment) {
    if (text.empty() || !HasFont()) return nullptr;
    // Clamped before hashing, so heights 0 and 1 share one entry. A negative wrap width must
    // become 0 too, since it is later cast to unsigned, where -5 would be a huge width.
    pixelHeight = std::clamp(pixelHeight, 1, kMaxPixelHeight);
    wrapWidth = std::max(0, wrapWidth);
    const uint64_t hash = HashKey(text, pixelHeight, wrapWidth, alignment);
    for (Entry& entry : _entries) {
        if (entry.Hash == hash && entry.PixelHeight == pixelHeight && entry.WrapWidth == wrapWidth &&
            entry.Alignment == alignment && entry.Text == text) {
            entry.LastUsed = _frame;
            return entry.Tex.Id ? &entry.Tex : nullptr;
        }
    }
    Entry entry;
    entry.Hash = hash;
    entry.Text = std::string(text);
    entry.PixelHeight = pixelHeight;
    entry.WrapWidth = wrapWidth;
    entry.Alignment = alignment;
    entry.LastUsed = _frame;
    Rasterize(
        entry); // a failure is remembered as an entry without a texture, so it is not retried each frame
    _entries.push_back(std::move(entry));
    return _entries.back().Tex.Id ? &_entries.back().Tex : nullptr;
}

// Uses the same clamping and point size as Get and Rasterize, so the size fits the texture drawn
// later. Empty text measures as width 0 and one line high.
std::optional<TextCache::Texture> TextCache::Measure(std::string_view text, int pixelHeight, int wrapWidth) {
    if (!HasFont()) return std::nullopt;
    pixelHeight = std::clamp(pixelHeight, 1, kMaxPixelHeight);
    Engine::Sdl().TTF_SetFontSize(_font, std::max(1, static_cast<int>(std::lround(pixelHeight * _pointsPerPixel))));
    Texture size;
    if (wrapWidth > 0 && !text.empty()) {
        // Wrapping is the font library's own: measure what it lays out.
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* laid = Engine::Sdl().TTF_RenderUTF8_Blended_Wrapped(_font, std::string(text).c_str(), white,
                                                           static_cast<Uint32>(wrapWidth));
        if (!laid) return std::nullopt;
        size.Width = laid->w;
        size.Height = laid->h;
        Engine::Sdl().SDL_FreeSurface(laid);
        return size;
    }
    const int lineSkip = Engine::Sdl().TTF_FontLineSkip(_font);
    std::size_t start = 0;
    // The width is that of the widest line; the first line adds the font height and later ones the
    // line skip. "ab\n" counts as two lines, the second empty.
    for (int line = 0;; ++line) {
        const std::size_t end = text.find('\n', start);
        const std::string part(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        int w = 0, h = 0;
        if (!part.empty() && Engine::Sdl().TTF_SizeUTF8(_font, part.c_str(), &w, &h) == 0) size.Width = std::max(size.Width, w);
        size.Height = line == 0 ? Engine::Sdl().TTF_FontHeight(_font) : size.Height + lineSkip;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return size;
}

bool TextCache::Rasterize(Entry& entry) {
    const int points = std::max(1, static_cast<int>(std::lround(entry.PixelHeight * _pointsPerPixel)));
    Engine::Sdl().TTF_SetFontSize(_font, points);
    Engine::Sdl().TTF_SetFontWrappedAlign(_font, ToTtfAlignment(entry.Alignment));
    const SDL_Color white{255, 255, 255, 255};
    // A wrap width of 0 makes SDL_ttf break only at newlines.
    SDL_Surface* rendered = Engine::Sdl().TTF_RenderUTF8_Blended_Wrapped(_font, entry.Text.c_str(), white,
                                                           static_cast<Uint32>(entry.WrapWidth));
    // RGBA32 is R, G, B, A in byte order on any platform, matching the GL_RGBA upload below. A
    // null render passes through as null, so one check covers both steps.
    SDL_Surface* rgba = rendered ? Engine::Sdl().SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rendered) Engine::Sdl().SDL_FreeSurface(rendered);
    if (!rgba) {
        // Keyed by text alone, so a string that fails at several sizes is logged once.
        if (std::find(_failedTexts.begin(), _failedTexts.end(), entry.Text) == _failedTexts.end()) {
            _failedTexts.push_back(entry.Text);
            Log::Error("Text: cannot rasterise '" + entry.Text + "': " + Engine::Sdl().TTF_GetError());
        }
        return false;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (rgba->w > maxSize || rgba->h > maxSize) {
        if (std::find(_failedTexts.begin(), _failedTexts.end(), entry.Text) == _failedTexts.end()) {
            _failedTexts.push_back(entry.Text);
            Log::Error("Text: '" + entry.Text + "' is too large to draw (" + std::to_string(rgba->w) + " x " +
                       std::to_string(rgba->h) + " pixels)");
        }
        Engine::Sdl().SDL_FreeSurface(rgba);
        return false;
    }
    glGenTextures(1, &entry.Tex.Id);
    glBindTexture(GL_TEXTURE_2D, entry.Tex.Id);
    // The default minifying filter expects mipmaps; with just level 0 uploaded, the texture would
    // be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows may be padded: pitch is in bytes, so a 30 pixel wide surface with pitch 128 has a row
    // length of 32 pixels. It is reset after the upload because this GL state would skew later
    // ones.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    entry.Tex.Width = rgba->w;
    entry.Tex.Height = rgba->h;
    Engine::Sdl().SDL_FreeSurface(rgba);
    ++_rasterized;
    return true;
}

void TextCache::EndFrame() {
    ++_frame;
    auto stale = [this](const Entry& entry) { return _frame - entry.LastUsed > kEvictAfterFrames; };
    if (std::none_of(_entries.begin(), _entries.end(), stale)) return;
    // Textures go first, because remove_if overwrites stale entries and their ids would be lost.
    // Failed entries expire as well, so such a text is tried again if it returns later.
    for (Entry& entry : _entries) {
        if (stale(entry) && entry.Tex.Id) glDeleteTextures(1, &entry.Tex.Id);
    }
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), stale), _entries.end());
}

} // namespace Engine
