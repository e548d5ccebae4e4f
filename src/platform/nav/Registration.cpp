/*
 * Describes the three navigation component types to the registry, tying each authored field name
 * to the member it fills. Numeric entries carry a default and then a range, so content that omits
 * a field has a defined value. The names are what content refers to, so renaming one breaks data
 * already written with it.
 */
#include "platform/nav/Registration.h"

#include <limits>

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"

namespace Engine {

void RegisterNavTypes(ComponentRegistry& registry) {
    constexpr float FloatMax = std::numeric_limits<float>::max();
    // The default mask has all 32 bits set, so a surface starts with every layer walkable.
    registry.Component<NavMeshSurface>("NavMeshSurface")
        .Int("LayerMask", &NavMeshSurface::LayerMask, 0xFFFFFFFFu)
        .Float("AgentRadius", &NavMeshSurface::AgentRadius, 0.5f, 0.0f, FloatMax)
        .Float("AgentHeight", &NavMeshSurface::AgentHeight, 2.0f, 0.0f, FloatMax)
        .Float("AgentMaxSlope", &NavMeshSurface::AgentMaxSlope, 45.0f, 0.0f, 90.0f)
        .Float("AgentMaxClimb", &NavMeshSurface::AgentMaxClimb, 0.4f, 0.0f, FloatMax)
        .Vec3("Center", &NavMeshSurface::Center)
        .Vec3("Size", &NavMeshSurface::Size);

    // FloatMax is the largest finite float, so these ranges rule out negative values while setting
    // no practical upper limit.
    registry.Component<NavMeshAgent>("NavMeshAgent")
        .Float("Speed", &NavMeshAgent::Speed, 3.5f, 0.0f, FloatMax)
        .Float("AngularSpeed", &NavMeshAgent::AngularSpeed, 120.0f, 0.0f, FloatMax)
        .Float("Acceleration", &NavMeshAgent::Acceleration, 8.0f, 0.0f, FloatMax)
        .Float("StoppingDistance", &NavMeshAgent::StoppingDistance, 0.0f, 0.0f, FloatMax)
        .Float("Radius", &NavMeshAgent::Radius, 0.5f, 0.0f, FloatMax)
        .Float("Height", &NavMeshAgent::Height, 2.0f, 0.0f, FloatMax)
        .Bool("UpdateRotation", &NavMeshAgent::UpdateRotation, true)
        .Bool("IsStopped", &NavMeshAgent::IsStopped, false);

    // Shape is authored by name through this table, so a new enumerator needs an entry here before
    // content can select it.
    registry.Component<NavMeshObstacle>("NavMeshObstacle")
        .Enum("Shape", &NavMeshObstacle::Shape,
              {{"Box", NavMeshObstacleShape::Box}, {"Capsule", NavMeshObstacleShape::Capsule}},
              NavMeshObstacleShape::Box)
        .Vec3("Center", &NavMeshObstacle::Center)
        .Vec3("Size", &NavMeshObstacle::Size, glm::vec3(1.0f))
        .Float("Radius", &NavMeshObstacle::Radius, 0.5f, 0.0f, FloatMax)
        .Float("Height", &NavMeshObstacle::Height, 2.0f, 0.0f, FloatMax)
        .Bool("Carve", &NavMeshObstacle::Carve, false);
}

} // namespace Engine
