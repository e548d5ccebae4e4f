#pragma once
// A tuning 3-vector per upgrade level: an authored table from level 0, growing geometrically per
// component by ValueIncreaseRate past its end. The y and z components can be filled from two
// authoring texts of decimal-comma numbers (see DecimalCommaNumbers.h); x is then always 0.
// Limitations: content loads it as UpgradableVectorAsset, which stores the authored fields directly; an
// empty table is refused there, and read anyway it reads as the zero vector with a logged error.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine {
class ComponentRegistry;
}
namespace Modules::RP::Data {
void RegisterDataTypes(Engine::ComponentRegistry& registry);
}

namespace Modules::Upgradables::Data {

class UpgradableVector {
public:
    const std::vector<glm::vec3>& Values() const { return _values; }
    void SetValues(std::vector<glm::vec3> values) { _values = std::move(values); }
    const glm::vec3& ValueIncreaseRate() const { return _valueIncreaseRate; }
    void SetValueIncreaseRate(const glm::vec3& rate) { _valueIncreaseRate = rate; }
    const std::string& YValuesRange() const { return _YValuesRange; }
    void SetYValuesRange(std::string text) { _YValuesRange = std::move(text); }
    const std::string& ZValuesRange() const { return _ZValuesRange; }
    void SetZValuesRange(std::string text) { _ZValuesRange = std::move(text); }

    // The value at a level (>= 0): the table row, or the last row times the rate raised to the
    // number of levels past the table, component by component.
    glm::vec3 Value(int level) const;
    // Appends a row.
    void AddValue(const glm::vec3& value);
    // Removes the row at index (which must exist).
    void DeleteValue(int index);
    // Refills the table from the y and z texts: as many rows as the longer list, the shorter one
    // repeating its last number, x = 0. When either text has a bad item it logs a warning naming
    // it, leaves the table as it was and returns false.
    bool ValuesFromString();

    // The numbers of a text in the decimal-comma format, or nothing (with a logged warning) when an
    // item is not a number.
    static std::optional<std::vector<float>> FloatsFromString(std::string_view text);
    // Each component raised to `degree`.
    static glm::vec3 VectorPow(const glm::vec3& vector, float degree);
    // The component-wise product.
    static glm::vec3 OneByOneMultiplication(const glm::vec3& a, const glm::vec3& b);

private:
    // Content loading stores the authored fields as they are (the registration names them).
    friend void Modules::RP::Data::RegisterDataTypes(Engine::ComponentRegistry& registry);

    std::vector<glm::vec3> _values;
    glm::vec3 _valueIncreaseRate{0.0f};
    std::string _YValuesRange;
    std::string _ZValuesRange;
};

} // namespace Modules::Upgradables::Data
