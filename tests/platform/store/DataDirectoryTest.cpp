/*
 * Checks how the data directory is chosen and then created. Resolving takes the override and the
 * two environment values as arguments, so the cases need not touch the real environment; creating
 * works on real paths inside a temporary directory. Both tests capture the log, because a warning
 * or error is part of the expected result.
 */
#include <gtest/gtest.h>

#include "platform/services/Log.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(DataDirectory, ResolvesOverrideThenXdgDataHomeThenHome) {
    struct Case {
        const char* Name;
        const char* Override;
        const char* Xdg;
        const char* Home;
        const char* Expected;
        bool Warns;
    };
    const Case cases[] = {
        {"override wins", "/games/saves", "/xdg", "/home/ann", "/games/saves", false},
        {"relative override kept", "saves", "/xdg", "/home/ann", "saves", false},
        {"xdg data home", "", "/xdg/data", "/home/ann", "/xdg/data/rampart", false},
        {"unset xdg", "", nullptr, "/home/ann", "/home/ann/.local/share/rampart", false},
        {"empty xdg", "", "", "/home/ann", "/home/ann/.local/share/rampart", false},
        {"relative xdg ignored", "", "data", "/home/ann", "/home/ann/.local/share/rampart", true},
        {"no home", "", nullptr, nullptr, "", false},
        {"empty home", "", nullptr, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::Log::ScopedCapture log;
        EXPECT_EQ(Engine::ResolveDataDirectory(c.Override, c.Xdg, c.Home), fs::path(c.Expected));
        // Counting zero matters as much as counting one: a relative override is kept silently,
        // while a relative XDG value is skipped with a warning and the home path is used.
        EXPECT_EQ(log.Count("XDG_DATA_HOME"), c.Warns ? 1 : 0);
    }
}

TEST(DataDirectory, EnsureCreatesMissingParentsAndReportsWhatItCannotCreate) {
    StoreTest::TempDirectory temp;
    const fs::path nested = temp.Path() / "a" / "b" / "rampart";
    EXPECT_TRUE(Engine::EnsureDataDirectory(nested));
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(Engine::EnsureDataDirectory(nested)) << "an existing directory is fine";

    const fs::path file = temp.Path() / "plain-file";
    StoreTest::WriteBytes(file, "x");
    // Two ways to fail: the path itself is a regular file, or a parent of it is. Each must give a
    // single error that names the path asked for.
    for (const fs::path& bad : {file, file / "rampart"}) {
        SCOPED_TRACE(bad.string());
        Engine::Log::ScopedCapture log;
        EXPECT_FALSE(Engine::EnsureDataDirectory(bad));
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, Engine::Log::Level::Error);
        EXPECT_EQ(log.Count(bad.string()), 1);
    }
}

} // namespace
