// A headless game never loads the window, text and sound libraries (nor what they bring along):
// they are opened at run time by the window, text and audio parts only.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "app/lib/GameHarness.h"
#include "platform/sdl/SdlLibraries.h"

namespace {

TEST(HeadlessRun, LoadsNoWindowTextOrSoundLibrary) {
    App::GameHarness game;
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.TapIntoPlay());
    game.Advance(2.0);
    EXPECT_FALSE(Engine::SdlLibraries::Loaded());
    for (const char* library : {"libSDL2-2.0.so.0", "libSDL2_ttf-2.0.so.0", "libSDL2_mixer-2.0.so.0"}) {
        void* loaded = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
        EXPECT_EQ(loaded, nullptr) << library << " is loaded";
        if (loaded) dlclose(loaded);
    }
}

} // namespace
