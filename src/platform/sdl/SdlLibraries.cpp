/*
 * Fills one process-wide table of function pointers from three shared libraries at run time. Load
 * opens them in order, looks up each listed name and remembers the outcome, so later calls return
 * the first result without trying again. The libraries are never closed here, which keeps the
 * pointers valid. Neither the table nor the load state is locked.
 */
#include "platform/sdl/SdlLibraries.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

#include "platform/services/Log.h"

namespace Engine {
namespace {

SdlLibraries& Table() {
    static SdlLibraries table;
    return table;
}

struct LoadState {
    bool Tried = false;
    bool Ok = false;
    std::string Error;
};

LoadState& State() {
    static LoadState state;
    return state;
}

// Opens one library (the run-time name its package installs) and fills its entry points.
template <class Fill> bool Open(const char* file, Fill&& fill, std::string& error) {
    // RTLD_NOW reports unresolved symbols here instead of at a later call, and RTLD_GLOBAL offers
    // the library's symbols to those opened after it.
    void* library = dlopen(file, RTLD_NOW | RTLD_GLOBAL);
    if (!library) {
        // dlerror clears its message when read, so it is called once and kept.
        const char* why = dlerror();
        error = std::string("cannot load ") + file + (why ? std::string(": ") + why : std::string());
        return false;
    }
    return fill(library, error);
}

template <class T> bool Find(void* library, const char* file, const char* name, T& slot, std::string& error) {
    slot = reinterpret_cast<T>(dlsym(library, name));
    if (slot) return true;
    error = std::string(file) + " has no " + name;
    return false;
}

} // namespace

bool SdlLibraries::Load(std::string& error) {
    LoadState& state = State();
    if (state.Tried) {
        // Repeats the first error, or clears the caller's string if that load succeeded.
        error = state.Error;
        return state.Ok;
    }
    state.Tried = true;
    SdlLibraries& table = Table();
    const auto core = [&table](void* library, std::string& why) {
        // The macro turns each listed name into a lookup string and the table member of the same
        // name. After the first miss the rest are skipped, so the error names that one.
        bool ok = true;
#define RAMPART_SDL_FIND(name) ok = ok && Find(library, "libSDL2-2.0.so.0", #name, table.name, why);
        RAMPART_SDL_FUNCTIONS(RAMPART_SDL_FIND)
#undef RAMPART_SDL_FIND
        return ok;
    };
    const auto ttf = [&table](void* library, std::string& why) {
        bool ok = true;
#define RAMPART_SDL_FIND(name) ok = ok && Find(library, "libSDL2_ttf-2.0.so.0", #name, table.name, why);
        RAMPART_TTF_FUNCTIONS(RAMPART_SDL_FIND)
#undef RAMPART_SDL_FIND
        return ok;
    };
    const auto mix = [&table](void* library, std::string& why) {
        bool ok = true;
#define RAMPART_SDL_FIND(name) ok = ok && Find(library, "libSDL2_mixer-2.0.so.0", #name, table.name, why);
        RAMPART_MIX_FUNCTIONS(RAMPART_SDL_FIND)
#undef RAMPART_SDL_FIND
        return ok;
    };
    state.Ok = Open("libSDL2-2.0.so.0", core, state.Error) && Open("libSDL2_ttf-2.0.so.0", ttf, state.Error) &&
               Open("libSDL2_mixer-2.0.so.0", mix, state.Error);
    // A failure part way leaves some pointers filled; resetting makes the table all null again.
    if (!state.Ok) table = SdlLibraries{};
    error = state.Error;
    return state.Ok;
}

namespace {

// ALSA's error handler: printf-like, after where the message comes from.
void AlsaMessage(const char* file, int line, const char* function, int, const char* format, ...) {
    if (!Log::IsVerbose()) return; // dozens of lines per probe of a missing card: kept out of the log too
    // Longer messages are cut to 511 characters plus the terminator.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Log::Detail(std::string("ALSA: ") + text + " (" + (file ? file : "?") + ":" + std::to_string(line) + ", " +
                (function ? function : "?") + ")");
}

} // namespace

void SdlLibraries::RouteAlsaMessages() {
    static bool routed = false;
    if (routed) return;
    // Set before the attempt, so a system without ALSA is not probed again.
    routed = true;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(&AlsaMessage);
}

bool SdlLibraries::Loaded() {
    return State().Ok;
}

const SdlLibraries& Sdl() {
    return Table();
}

} // namespace Engine
