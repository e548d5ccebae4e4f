/*
 * Loads templates through one database pointer shared by the whole module, and reads an enemy's
 * type straight from the template data without making an instance. ResolveDeclaredTypes joins the
 * two for a level's waves. The database has to be set before the first load; until then, and on
 * other failures, callers get an empty reference, which they must test.
 */
#include "game/enemy/EnemyTemplates.h"

#include <set>
#include <string>

#include "game/enemy/EnemyTemplate.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/services/Log.h"

namespace Modules::RP::Enemy {

namespace {

// Not owned: whoever sets it must keep the database alive until it is replaced or cleared.
Engine::ContentDatabase* content = nullptr;

// Addresses whose failure was already reported.
std::set<std::string, std::less<>>& Reported() {
    static std::set<std::string, std::less<>> reported;
    return reported;
}

void Resolve(std::vector<Data::SpawnWave>& waves) {
    for (Data::SpawnWave& wave : waves) {
        Data::EnemyTemplateReference& reference = wave.EnemyTemplateRef;
        // Waves with a known type are skipped, so repeated calls load nothing for them; a wave
        // whose load failed is tried again on the next call.
        if (reference.DeclaredType || reference.Address.Address.empty()) continue;
        const Engine::TemplateRef loaded = LoadEnemyTemplate(reference.Address.Address);
        if (loaded) reference.DeclaredType = DeclaredEnemyType(*loaded.Get());
    }
}

} // namespace

void SetEnemyTemplateContent(Engine::ContentDatabase* database) {
    content = database;
    // A new database may fail for other reasons, so each address may be reported again.
    Reported().clear();
}

Engine::ContentDatabase* GetEnemyTemplateContent() {
    return content;
}

Engine::TemplateRef LoadEnemyTemplate(std::string_view address) {
    if (!content) {
        // The insertion succeeds only the first time an address is seen, which limits the message
        // to one.
        if (Reported().emplace(address).second)
            Engine::Log::Error("enemy template '" + std::string(address) +
                               "' cannot be loaded: no content database was set for enemy templates");
        return {};
    }
    Engine::ContentErrors errors;
    std::shared_ptr<const Engine::ObjectTemplate> loaded = content->LoadTemplate(address, errors);
    if (!loaded) {
        if (Reported().emplace(address).second) errors.Log();
        return {};
    }
    return Engine::TemplateRef(std::move(loaded), std::string(address));
}

std::optional<Data::EnemyTypes> DeclaredEnemyType(const Engine::ObjectTemplate& source) {
    const Engine::ObjectTree& tree = source.GetTree();
    if (tree.Nodes.empty()) return std::nullopt;
    // Only the root node is searched; an EnemyTemplate on a child does not count.
    for (const Engine::TemplateComponent& component : tree.Nodes.front().Components) {
        if (!component.Type || component.Type->Type != typeid(EntityTemplate::EnemyTemplate)) continue;
        const auto& fields = component.Type->Fields;
        for (const Engine::CompiledField& field : component.Fields) {
            // The index comes from the template's data, so it is checked before it selects an
            // entry of `fields`.
            if (field.Field < 0 || static_cast<std::size_t>(field.Field) >= fields.size()) continue;
            if (fields[field.Field].Def.Name != "_type" || field.Value.IsNone()) continue;
            return static_cast<Data::EnemyTypes>(field.Value.AsInt());
        }
        return Data::EnemyTypes::Simple; // the field's default
    }
    return std::nullopt;
}

void ResolveDeclaredTypes(Data::SpawnConfig& config) {
    Resolve(config.Waves);
    Resolve(config.AdditionalWaves);
}

} // namespace Modules::RP::Enemy
