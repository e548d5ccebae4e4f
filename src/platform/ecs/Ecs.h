#pragma once
// The entity-component-system framework: worlds, pools, filters, system groups and injection.
#include "platform/ecs/Filter.h"
#include "platform/ecs/PackedEntity.h"
#include "platform/ecs/Pool.h"
#include "platform/ecs/Systems.h"
#include "platform/ecs/World.h"
