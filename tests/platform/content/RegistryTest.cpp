/*
 * Pins down what the component registry reports and what it refuses. The read-only tests share the
 * `Registry()` that the content test types supply: they split its `Describe()` text into lines,
 * look entries up by name and by C++ type, and ask for spelling suggestions. The death tests
 * instead build a fresh local registry inside each statement, because a registration mistake ends
 * the process and has to happen in a child process.
 */
#include <gtest/gtest.h>

#include "ContentTestTypes.h"
#include "platform/content/ComponentRegistry.h"

namespace {

using namespace Engine;
using namespace ContentTest;

// Returns the newline-terminated lines of `text`. Anything after the last newline is dropped, so
// "a\nb" gives just "a", while an empty line in the middle is kept as an empty string.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

TEST(ComponentRegistry, ListsEveryTypeAndItsFieldsForDocumentation) {
    const std::vector<std::string> lines = Lines(Registry().Describe());
    // Compares whole lines, so the two-space indent, the range and the default all have to match
    // exactly. It says nothing about where a line stands; the order of types is checked through
    // `front()` alone.
    const auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // Types in name order with their kind; fields in registration order with type and default.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "BossHealth (component)");
    for (const char* line : {
             "  _maxHealth: int in [1, 1000] = 100",
             "  _regen: float in [0, 10] = 0.5",
             "  _label: string = \"unit\"",
             "  _armor: enum (Light, Heavy) = \"Light\"",
             "  _phases: int in [1, 5] = 2",
             "GameConfig (asset)",
             "  _palette: asset address (Palette) = none",
             "  _enemy: template address = none",
             "  _size: vec2 = [1, 2]",
             "  _heading: rotation (Euler degrees) = [0, 0, 0]",
             "  _tint: color = [1, 1, 1, 1]",
             "  _range: a range \"min..max\" = (custom)",
             "  _target: object path = none",
             "  _waypoints: list of object path = []",
             "  _health: component reference (Health) = none",
             "  _allies: list of component reference (Health) = []",
             "  _prefabs: list of template address = [] (required)",
             "  _providers: list of asset address or component reference (IProvider) = []",
         })
        EXPECT_TRUE(has(line)) << "missing line: " << line << "\n" << Registry().Describe();

    const TypeEntry* boss = Registry().Find("BossHealth");
    ASSERT_NE(boss, nullptr);
    // Lookup by type and lookup by name must lead to the very same entry, hence the pointer
    // comparison.
    EXPECT_EQ(Registry().Find<BossHealth>(), boss);
    EXPECT_EQ(boss->Fields.size(), 5u); // Health's four, then its own
    EXPECT_EQ(boss->Fields.back().GetName(), "_phases");
    EXPECT_EQ(Registry().Find("Nothing"), nullptr);
}

TEST(ComponentRegistry, TypeTestsFollowCppDerivation) {
    const ComponentRegistry& reg = Registry();
    const TypeEntry& health = *reg.Find("Health");
    const TypeEntry& boss = *reg.Find("BossHealth");
    const TypeEntry& palette = *reg.Find("Palette");
    const TypeEntry& provider = *reg.Find("ProviderComponent");
    EXPECT_TRUE(health.IsBaseOf(boss));
    // Derivation has a direction: a BossHealth is a Health, but not the other way round.
    EXPECT_FALSE(boss.IsBaseOf(health));
    EXPECT_TRUE(IsA<Component>(boss));
    // Palette is an asset and ProviderComponent a component, yet both pass, so an interface test
    // works across registered kinds.
    EXPECT_TRUE(IsA<IProvider>(palette));
    EXPECT_TRUE(IsA<IProvider>(provider));
    EXPECT_FALSE(IsA<IProvider>(health));
    EXPECT_FALSE(IsA<Asset>(health));
}

TEST(ComponentRegistry, SuggestsTheNearestNameOfTheRightKind) {
    EXPECT_EQ(Registry().SuggestName("Helth", RegisteredKind::Component), "Health");
    // The kind limits the candidates: the same misspelling that finds the component Health finds
    // nothing among the assets.
    EXPECT_EQ(Registry().SuggestName("Helth", RegisteredKind::Asset), "");
    // With no name close enough the answer is an empty string, not the least distant name.
    EXPECT_EQ(Registry().SuggestName("Completely", RegisteredKind::Component), "");
}

// Has two fields of different types so that one test can register both under a single name.
class Unregistered : public Component {
public:
    int _value = 0;
    bool _flag = false;
};

using ComponentRegistryDeathTest = ::testing::Test;

TEST_F(ComponentRegistryDeathTest, RegistrationMistakesAreProgrammerErrors) {
    // The "threadsafe" style runs the test binary anew for each death test instead of carrying on
    // from a plain fork, so threads of the parent cannot disturb the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ComponentRegistry reg;
            reg.Component<Unregistered>("Unregistered");
            reg.Component<Unregistered>("Unregistered");
        },
        "registered twice");
    // The registered name has to equal the class name; "Other" does not match `Unregistered`.
    EXPECT_DEATH(
        {
            ComponentRegistry reg;
            reg.Component<Unregistered>("Other");
        },
        "C\\+\\+ class name");
    // Two different members under one name: the clash is about the name, not about the member
    // pointer.
    EXPECT_DEATH(
        {
            ComponentRegistry reg;
            reg.Component<Unregistered>("Unregistered")
                .Int("_value", &Unregistered::_value)
                .Bool("_value", &Unregistered::_flag);
        },
        "share a name");
    EXPECT_DEATH(
        {
            ComponentRegistry reg;
            reg.Component<Unregistered>("Unregistered").Bool("enabled", &Unregistered::_flag);
        },
        "reserved");
    // The numbers are default 5, minimum 0, maximum 3, so the default lies above the range.
    EXPECT_DEATH(
        {
            ComponentRegistry reg;
            reg.Component<Unregistered>("Unregistered").Int("_value", &Unregistered::_value, 5, 0, 3);
        },
        "default lies outside the range");
}

} // namespace
