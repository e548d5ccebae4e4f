// The content loader over a copy of the shipped content: the first input byte picks one of its
// documents, the rest replaces that document's text, and the document is validated with all it
// reaches (as `rampart validate` does for each document). Nothing crashes, whatever the text.
// The copy lives in a scratch folder for the whole fuzzing run; each input's file is restored
// after it.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/lib/Registration.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/ContentValidation.h"
#include "platform/services/Log.h"

namespace {

namespace fs = std::filesystem;

struct Fixture {
    fs::path Root;
    std::vector<std::string> Addresses; // every document, sorted
    std::vector<fs::path> Files;
    std::vector<std::string> Originals;
    Engine::ComponentRegistry Registry;

    Fixture() {
        Engine::Log::SetTerminalEnabled(false);
        std::string pattern = (fs::temp_directory_path() / "rampart-fuzz-content-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        Root = fs::path(pattern) / "content";
        fs::copy(fs::path(RAMPART_SOURCE_DIR) / "content", Root, fs::copy_options::recursive);
        App::RegisterAllTypes(Registry);
        Engine::ContentDatabase content(Root, Registry);
        Engine::ContentErrors errors;
        Addresses = content.GetLibrary().ListAddresses(errors);
        if (Addresses.empty() || !errors.Empty()) std::abort();
        for (const std::string& address : Addresses) {
            Files.push_back(Root / (address + ".json"));
            std::ifstream in(Files.back(), std::ios::binary);
            Originals.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
};

void Write(const fs::path& file, const char* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static Fixture fixture;
    if (size == 0) return 0;
    const std::size_t pick = data[0] % fixture.Addresses.size();
    Write(fixture.Files[pick], reinterpret_cast<const char*>(data + 1), size - 1);
    {
        Engine::ContentDatabase content(fixture.Root, fixture.Registry);
        const Engine::ContentErrors errors =
            Engine::ValidateContentDocument(content, fixture.Addresses[pick]);
        (void)errors.Format();
    }
    Write(fixture.Files[pick], fixture.Originals[pick].data(), fixture.Originals[pick].size());
    return 0;
}
