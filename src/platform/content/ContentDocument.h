#pragma once
// A loaded content document: its address, the file name errors use, and the parsed JSON root
// (always an object). Documents are shared and never change after loading.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/content/ContentReader.h"

namespace Engine {

struct ContentDocument {
    std::string Address;        // "templates/enemy_simple"
    std::string File;           // "templates/enemy_simple.json", relative to the content root
    std::filesystem::path Path; // canonical path on disk
    nlohmann::json Root;

    // A reader over the root object whose errors name this document.
    ObjectReader Read(ContentErrors& errors) const { return ObjectReader(Root, File, errors); }
};

} // namespace Engine
