#pragma once
// Content registration of the arrow and particle-pool types: the arrow template and its view
// components, the pooled effect template and its stop listener, and the record of effect templates.
// The templates copy the fields of ViewElement, so the view types must be registered first.
#include "platform/content/ComponentRegistry.h"

namespace Modules::RP::Shooting {

// Registers BulletTemplate, BulletOnTrigger, BulletAnimations, PoolParticleTemplate,
// PoolParticleEvent and the asset PoolParticlesTemplates with their authored fields.
void RegisterShootingTypes(Engine::ComponentRegistry& registry);

} // namespace Modules::RP::Shooting
