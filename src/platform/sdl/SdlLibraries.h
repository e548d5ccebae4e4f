#pragma once
// SDL2, SDL2_ttf and SDL2_mixer, opened at run time by the parts that draw, write text or play sound:
// a headless run never loads them (nor the dozens of libraries they bring: X11, Wayland, PulseAudio,
// codecs), so it starts in a few milliseconds. The entry points are called through one table,
// `Sdl()`, with the libraries' own names: `Sdl().SDL_CreateWindow(...)`.
// Load() must have succeeded before Sdl() is used; it is safe to call again (and from the window,
// text and audio parts alike), and reports once what could not be loaded.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <string>

// Every entry point the project calls.
#define RAMPART_SDL_FUNCTIONS(X)                                                                            \
    X(SDL_ConvertSurfaceFormat) X(SDL_CreateWindow) X(SDL_DestroyWindow) X(SDL_FreeSurface)                 \
    X(SDL_GL_CreateContext) X(SDL_GL_DeleteContext) X(SDL_GL_GetDrawableSize) X(SDL_GL_MakeCurrent)         \
    X(SDL_GL_SetAttribute) X(SDL_GL_SetSwapInterval) X(SDL_GL_SwapWindow) X(SDL_GetError)                   \
    X(SDL_GetWindowFlags) X(SDL_GetWindowSize) X(SDL_InitSubSystem) X(SDL_PollEvent) X(SDL_Quit)            \
    X(SDL_QuitSubSystem) X(SDL_SetHint) X(SDL_SetWindowFullscreen) X(SDL_SetWindowTitle) X(SDL_ShowWindow)  \
    X(SDL_WasInit) X(SDL_SetWindowMinimumSize) X(SDL_SetWindowSize) X(SDL_LogSetOutputFunction)             \
    X(SDL_LogGetOutputFunction) X(SDL_GetDesktopDisplayMode) X(SDL_GetWindowDisplayIndex) X(SDL_WaitEventTimeout) X(SDL_Delay)
#define RAMPART_TTF_FUNCTIONS(X)                                                                            \
    X(TTF_CloseFont) X(TTF_FontHeight) X(TTF_Init) X(TTF_OpenFont) X(TTF_Quit)                              \
    X(TTF_RenderUTF8_Blended_Wrapped) X(TTF_SetFontSize) X(TTF_SetFontWrappedAlign) X(TTF_FontLineSkip)  \
    X(TTF_SizeUTF8)
#define RAMPART_MIX_FUNCTIONS(X)                                                                            \
    X(Mix_AllocateChannels) X(Mix_CloseAudio) X(Mix_FreeChunk) X(Mix_HaltChannel) X(Mix_MasterVolume)       \
    X(Mix_OpenAudioDevice) X(Mix_Pause) X(Mix_PlayChannel) X(Mix_Playing) X(Mix_QuickLoad_RAW)             \
    X(Mix_Resume) X(Mix_Volume) X(Mix_SetPostMix)

namespace Engine {

struct SdlLibraries {
#define RAMPART_SDL_MEMBER(name) decltype(&::name) name = nullptr;
    RAMPART_SDL_FUNCTIONS(RAMPART_SDL_MEMBER)
    RAMPART_TTF_FUNCTIONS(RAMPART_SDL_MEMBER)
    RAMPART_MIX_FUNCTIONS(RAMPART_SDL_MEMBER)
#undef RAMPART_SDL_MEMBER

    // Opens the three libraries and finds every entry point; false with `error` saying which
    // library or entry point is missing.
    static bool Load(std::string& error);
    // True once Load has succeeded in this process.
    static bool Loaded();
    // Takes ALSA's own messages (it prints every probe of a missing sound card to the terminal) into
    // the log, and only when verbose: the audio backend says in one warning what came of it. Call
    // before SDL's audio starts; nothing happens where ALSA is not installed.
    static void RouteAlsaMessages();
};

// The table; only valid after SdlLibraries::Load succeeded.
const SdlLibraries& Sdl();

} // namespace Engine
