#include "platform/render/Registration.h"

#include "platform/render/DirectionalLight.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace Engine {

void RegisterRenderTypes(ComponentRegistry& registry) {
    registry.Asset<Material>("Material").Color("Color", &Material::Color);

    std::vector<std::pair<std::string, PrimitiveType>> meshes;
    for (int i = 0; i < kPrimitiveTypeCount; ++i) {
        const auto type = static_cast<PrimitiveType>(i);
        meshes.emplace_back(ToString(type), type);
    }
    registry.Component<MeshRenderer>("MeshRenderer")
        .Enum("Mesh", &MeshRenderer::Mesh, meshes, PrimitiveType::Box)
        .AssetRef<Material>("Material", &MeshRenderer::Material);

    const TrailRenderer trail;
    registry.Component<TrailRenderer>("TrailRenderer")
        .Float("Time", &TrailRenderer::Time, trail.Time, 0.0f)
        .Float("StartWidth", &TrailRenderer::StartWidth, trail.StartWidth, 0.0f)
        .Float("EndWidth", &TrailRenderer::EndWidth, trail.EndWidth, 0.0f)
        .Color("StartColor", &TrailRenderer::StartColor, trail.StartColor)
        .Color("EndColor", &TrailRenderer::EndColor, trail.EndColor)
        .Float("MinVertexDistance", &TrailRenderer::MinVertexDistance, trail.MinVertexDistance, 0.0f)
        .Bool("Emitting", &TrailRenderer::Emitting, trail.Emitting)
        .AssetRef<Material>("Material", &TrailRenderer::Material);

    const DirectionalLight light;
    registry.Component<DirectionalLight>("DirectionalLight")
        .Color("Color", &DirectionalLight::Color, light.Color)
        .Float("Intensity", &DirectionalLight::Intensity, light.Intensity, 0.0f, 8.0f);
}

} // namespace Engine
