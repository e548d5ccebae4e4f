#pragma once
// The three pooled effect templates, one per kind of impact, handed to PlayParticleEffector. Authored
// as a configuration asset of its own (content cannot nest records of templates inside another
// asset), which the game's systems provider refers to.
// Limitations: each address must name a template whose root has a PoolParticleTemplate; that is
// checked when an effect is first instantiated (logged, the request is dropped).
#include "platform/content/Asset.h"
#include "platform/content/References.h"

namespace Modules::RP::Shooting {

class PoolParticlesTemplates : public Engine::Asset {
public:
    Engine::TemplateRef OnHit;       // effect of an arrow hitting an enemy
    Engine::TemplateRef OnExplosion; // effect of an explosive arrow
    Engine::TemplateRef OnFrost;     // effect of a frost arrow
};

} // namespace Modules::RP::Shooting
