#pragma once
// A throw-away content root for tests: a fresh temporary folder, removed again at the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempContentRoot {
public:
    TempContentRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rampart-content-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr) << "cannot create a temporary folder";
        _base = pattern;
        std::filesystem::create_directories(Root());
        std::filesystem::create_directories(Outside());
    }
    ~TempContentRoot() {
        std::error_code ec;
        std::filesystem::remove_all(_base, ec);
    }
    TempContentRoot(const TempContentRoot&) = delete;
    TempContentRoot& operator=(const TempContentRoot&) = delete;

    // The content root.
    std::filesystem::path Root() const { return _base / "content"; }
    // A folder next to the root, for files that must stay out of reach.
    std::filesystem::path Outside() const { return _base / "outside"; }

    // Writes `text` to `relative` under the root (folders created as needed).
    void Write(const std::string& relative, const std::string& text) const {
        WriteFile(Root() / relative, text);
    }

    static void WriteFile(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

private:
    std::filesystem::path _base;
};
