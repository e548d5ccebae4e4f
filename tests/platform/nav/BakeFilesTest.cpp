// Bakes kept on disk: a later process (here: a fresh backend with the process-wide memory of bakes
// cleared) loads them instead of baking again, and a damaged or foreign file is baked over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/nav/NavDriver.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/Navigation.h"
#include "platform/nav/RecastNavBackend.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"

namespace {

namespace fs = std::filesystem;

// A floor with a wall on it, baked by a backend of its own that keeps bakes in `folder`.
struct Level {
    // Makes the backend current and gives it its folder before any scene object exists, so the
    // surface added at the end is built by this backend. The wall is a child of the floor, which
    // puts its collider below the object that carries the surface.
    explicit Level(const fs::path& folder) {
        Engine::Navigation::SetBackend(&Backend);
        Backend.SetBakeFolder(folder);
        Manager.CreateScene("Main", 1);
        Engine::SceneObject& floor = Manager.CreateObject("Floor");
        floor.AddComponent<Engine::BoxCollider>().Size = {20, 1, 20};
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        Engine::SceneObject& wall = Manager.CreateObject("Wall", &floor);
        wall.GetTransform().SetPosition({0, 1.5f, 0});
        wall.AddComponent<Engine::BoxCollider>().Size = {1, 3, 12};
        Surface = &floor.AddComponent<Engine::NavMeshSurface>();
    }
    // Runs before the members are destroyed, so the surface is taken out of the backend while both
    // still exist.
    ~Level() { Engine::Navigation::SetBackend(nullptr); }
    Engine::RecastNavBackend Backend;
    Engine::SceneManager Manager;
    Engine::NavMeshSurface* Surface = nullptr;
};

struct TempFolder {
    // Must be created inside a running test, since current_test_info() is null elsewhere. The same
    // seed and test name give the same path again, so leftovers are removed first; otherwise the
    // first bake could load an old file.
    TempFolder() : Path(fs::temp_directory_path() / ("rampart-bakes-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(Path);
    }
    // Uses the error_code overload because an exception leaving a destructor would end the
    // process.
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(Path, ec);
    }
    fs::path Path;
};

// A missing folder counts as 0: with the error code the iterator starts at its end instead of
// throwing.
int NavFiles(const fs::path& folder) {
    int count = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) count += entry.path().extension() == ".nav";
    return count;
}

// Bakes in a "new process": nothing kept in memory from before.
struct Bake {
    int Polygons = 0;
    // Counted by the backend of this one call, so it starts from zero for each bake.
    int Loaded = 0;
    bool Fresh = false;
};
// Uses EXPECT_TRUE because the ASSERT macros need a function returning void. The results are read
// while the level still lives.
Bake BakeAfresh(const fs::path& folder) {
    Engine::RecastNavBackend::ClearBakeCache();
    // The baking time is a total for the whole process, so a fresh bake shows as growth since this
    // point, not as a value above zero.
    const double before = Engine::RecastNavBackend::GetFreshBakeSeconds();
    Level level(folder);
    EXPECT_TRUE(level.Surface->BuildNavMesh());
    return {level.Backend.GetPolygonCount(*level.Surface), level.Backend.GetStoredBakeLoads(),
            Engine::RecastNavBackend::GetFreshBakeSeconds() > before};
}

TEST(NavigationBakeFiles, ALaterRunLoadsTheBakeInsteadOfBakingAgain) {
    TempFolder folder;
    const Bake first = BakeAfresh(folder.Path);
    EXPECT_TRUE(first.Fresh);
    EXPECT_EQ(first.Loaded, 0);
    ASSERT_GT(first.Polygons, 0);
    EXPECT_EQ(NavFiles(folder.Path), 1);

    const Bake second = BakeAfresh(folder.Path);
    EXPECT_FALSE(second.Fresh);
    EXPECT_EQ(second.Loaded, 1);
    EXPECT_EQ(second.Polygons, first.Polygons);
    // Still one file: loading neither adds a second nor removes the first.
    EXPECT_EQ(NavFiles(folder.Path), 1);
}

TEST(NavigationBakeFiles, DamagedOrForeignFilesAreBakedOver) {
    struct Case {
        const char* Name;
        std::function<void(const fs::path& file)> Damage;
    };
    const Case cases[] = {
        {"truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
        {"empty", [](const fs::path& f) { fs::resize_file(f, 0); }},
        {"bytes appended", [](const fs::path& f) { std::ofstream(f, std::ios::app | std::ios::binary) << "x"; }},
        {"another tag", [](const fs::path& f) {
             // Opening for both in and out keeps the contents; out alone would truncate the file.
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(0);
             // Replaces the first eight bytes and leaves the file size as it was.
             io << "NOTOURS!";
         }},
        {"the Detour data garbled", [](const fs::path& f) {
             const auto size = fs::file_size(f);
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             // Overwrites 48 bytes from 64 before the end, leaving the last 16 and the size alone.
             // In a file of 1000 bytes, bytes 936 to 983 change.
             io.seekp(static_cast<std::streamoff>(size - 64));
             io << std::string(48, '\x7f');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        const Bake first = BakeAfresh(folder.Path);
        // Has to stop the test on failure: the next line dereferences the first directory entry,
        // which must exist and be the bake.
        ASSERT_EQ(NavFiles(folder.Path), 1);
        const fs::path file = fs::directory_iterator(folder.Path)->path();
        c.Damage(file);

        const Bake again = BakeAfresh(folder.Path);
        EXPECT_EQ(again.Loaded, 0);
        EXPECT_TRUE(again.Fresh);
        EXPECT_EQ(again.Polygons, first.Polygons);
        const Bake third = BakeAfresh(folder.Path); // written over: loads again
        EXPECT_EQ(third.Loaded, 1);
        EXPECT_EQ(third.Polygons, first.Polygons);
    }
}

TEST(NavigationBakeFiles, AFolderThatCannotBeWrittenOnlyCostsABake) {
    TempFolder folder;
    fs::create_directories(folder.Path);
    // A regular file cannot have children, so the bake folder "blocked/navigation" cannot be
    // created under it. The parent is made beforehand because ofstream creates no directories.
    std::ofstream(folder.Path / "blocked") << "a file where the folder should be";
    Engine::Log::BeginCapture();
    const Bake first = BakeAfresh(folder.Path / "blocked" / "navigation");
    EXPECT_EQ(Engine::Log::CountCaptured("navigation bakes are not kept on disk"), 1);
    Engine::Log::EndCapture();
    EXPECT_TRUE(first.Fresh);
    EXPECT_GT(first.Polygons, 0);
    // With nothing on disk and the memory cleared by BakeAfresh, the second run has to bake again
    // and must reach the same polygon count.
    const Bake second = BakeAfresh(folder.Path / "blocked" / "navigation");
    EXPECT_TRUE(second.Fresh);
    EXPECT_EQ(second.Polygons, first.Polygons);
}

} // namespace
