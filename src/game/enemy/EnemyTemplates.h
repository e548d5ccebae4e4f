#pragma once
// Where the waves' enemy templates come from: the content database the game runs on, set once by
// the app. Loads are synchronous and cached by the database, so the first wave of a template pays
// for reading it and later spawns do not. Resolving a level's waves also records the enemy type each
// template declares (its EnemyTemplate's _type), which the ladder-carrier count reads.
// Limitations: main thread only; without a database nothing resolves (each failure is logged once
// per address) and no wave enemy can spawn.
#include <string_view>

#include "data/config/SpawnConfig.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/References.h"

namespace Modules::RP::Enemy {

// Makes `content` the database enemy templates are loaded from (nullptr: none).
void SetEnemyTemplateContent(Engine::ContentDatabase* content);
// The current database, or nullptr.
Engine::ContentDatabase* GetEnemyTemplateContent();

// The template at `address`, or an empty reference (logged once per address) when it cannot be loaded.
Engine::TemplateRef LoadEnemyTemplate(std::string_view address);

// The type the template's root EnemyTemplate declares; nothing when the root has none.
std::optional<Data::EnemyTypes> DeclaredEnemyType(const Engine::ObjectTemplate& source);

// Fills DeclaredType of every wave (normal and additional) that has none yet and whose template loads.
void ResolveDeclaredTypes(Data::SpawnConfig& config);

} // namespace Modules::RP::Enemy
