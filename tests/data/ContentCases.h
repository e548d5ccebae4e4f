#pragma once
// Test support for the modules' content registrations: a throw-away content root holding the
// documents a test writes, a database over it, and the check that a broken document causes exactly
// the one error it should, at the right place.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/TempContentRoot.h"

namespace RampartTest {

// A broken document and the error it must cause.
struct BrokenDocument {
    std::string Name;    // what is wrong, for the failure message
    std::string Text;    // the document
    std::string Pointer; // where the error must be
    std::string Message; // a fragment of its message
};

// Expects `errors` to hold exactly one error, in `file` at `pointer`, whose message contains `fragment`.
inline void ExpectOneError(const Engine::ContentErrors& errors, const std::string& file,
                           const std::string& pointer, const std::string& fragment) {
    ASSERT_EQ(errors.Count(), 1u) << errors.Format();
    const Engine::ContentError& error = errors.Items()[0];
    EXPECT_EQ(error.File, file) << error.Format();
    EXPECT_EQ(error.Pointer, pointer) << error.Format();
    EXPECT_NE(error.Message.find(fragment), std::string::npos)
        << "expected \"" << fragment << "\" in " << error.Format();
}

// A fresh content root for the documents a test writes, and a database over it.
class ContentSandbox {
public:
    explicit ContentSandbox(const Engine::ComponentRegistry& registry) : _registry(registry) {}

    // Writes a document under the root ("config/game.json").
    void Write(const std::string& file, const std::string& text) { _root.Write(file, text); }
    // The database over the root (made on first use, after the documents are written).
    Engine::ContentDatabase& Content() {
        if (!_content) _content = std::make_unique<Engine::ContentDatabase>(_root.Root(), _registry);
        return *_content;
    }

private:
    const Engine::ComponentRegistry& _registry;
    TempContentRoot _root;
    std::unique_ptr<Engine::ContentDatabase> _content;
};

} // namespace RampartTest
