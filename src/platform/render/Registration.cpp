/*
 * Binds the fields that content may set on the render assets and components to their C++ members,
 * with the defaults and ranges they are held to. Most fields are a name and a member pointer; only
 * a model's part list needs its own reader, so ReadParts walks the JSON array and ReadPart turns
 * one element into a ModelPart. Both go on reading after a bad field or element and give up at the
 * end, so one load can report several mistakes, while a half-read model is not returned.
 */
#include "platform/render/Registration.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/DirectionalLight.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/ModelRenderer.h"
#include "platform/scene/Rotation.h"
#include "platform/render/TrailRenderer.h"

namespace Engine {
namespace {

// The position of a name here is cast straight to Limb, so the order must match that enum:
// "LeftLeg" at index 3 becomes the Limb of value 3.
constexpr const char* kLimbNames[] = {"None", "LeftArm", "RightArm", "LeftLeg", "RightLeg", "Torso"};
// The keys the check at the end of ReadPart accepts. A field that is read there but not listed
// here would be reported as unknown and fail the part.
constexpr const char* kPartFields[] = {"Name",  "Mesh",    "Position", "Rotation", "Scale", "Color",
                                       "Tint",  "Texture", "Limb",     "Pivot",    "Repeat", "Spacing"};

// Reads one part, of which only "Mesh" is required. An absent field keeps ModelPart's own default;
// a present but invalid one clears `ok`, and the remaining fields are still read before nullopt is
// returned.
std::optional<ModelPart> ReadPart(const ValueReader& value) {
    ObjectReader object = value.Object();
    if (!object.Present()) return std::nullopt;
    ModelPart part;
    bool ok = true;
    // Assigns only on success, so a failed read leaves the default in place and is remembered in
    // `ok`.
    const auto check = [&ok](auto read, auto& out) {
        if (read) out = *read;
        else ok = false;
    };
    if (ValueReader f = object.Field("Name"); f.Present()) check(f.String(), part.Name);
    {
        // Built from ToString over the whole enum, so a new primitive can be named in content
        // without a change here.
        std::vector<EnumOption> options;
        for (int i = 0; i < kPrimitiveTypeCount; ++i) options.push_back({ToString(static_cast<PrimitiveType>(i)), i});
        ValueReader f = object.Required("Mesh");
        if (auto v = f.Enum(options)) part.Mesh = static_cast<PrimitiveType>(*v);
        else ok = false;
    }
    if (ValueReader f = object.Field("Position"); f.Present()) check(f.Vec3(), part.Position);
    if (ValueReader f = object.Field("Rotation"); f.Present()) {
        if (auto v = f.Vec3()) part.Rotation = Euler(*v);
        else ok = false;
    }
    if (ValueReader f = object.Field("Scale"); f.Present()) check(f.Vec3(), part.Scale);
    if (ValueReader f = object.Field("Color"); f.Present()) check(f.Color(), part.Color);
    if (ValueReader f = object.Field("Tint"); f.Present()) check(f.Bool(), part.Tint);
    if (ValueReader f = object.Field("Texture"); f.Present()) check(f.Float(-1.0f, 1.0f), part.Texture);
    if (ValueReader f = object.Field("Limb"); f.Present()) {
        std::vector<EnumOption> options;
        for (int i = 0; i < static_cast<int>(std::size(kLimbNames)); ++i) options.push_back({kLimbNames[i], i});
        if (auto v = f.Enum(options)) part.Role = static_cast<Limb>(*v);
        else ok = false;
    }
    // Must stand between reading Position and Pivot: a part at (0, 1, 0) without a "Pivot" turns
    // about (0, 1, 0), and an authored one overrides that.
    part.Pivot = part.Position;
    if (ValueReader f = object.Field("Pivot"); f.Present()) check(f.Vec3(), part.Pivot);
    if (ValueReader f = object.Field("Repeat"); f.Present()) check(f.Int<int>(1, 1000), part.Repeat);
    if (ValueReader f = object.Field("Spacing"); f.Present()) check(f.Vec3(), part.Spacing);
    // A misspelt key such as "Colour" fails the part instead of silently leaving the default.
    for (const auto& [field, member] : object.Entries()) {
        const auto& key = field; // a plain reference: lambdas may not capture a structured binding everywhere
        if (std::find_if(std::begin(kPartFields), std::end(kPartFields),
                         [&key](const char* name) { return key == name; }) == std::end(kPartFields)) {
            member.Error("unknown field \"" + key + "\" of a model part");
            ok = false;
        }
    }
    object.Abandon();
    if (!ok) return std::nullopt;
    return part;
}

// An absent list reads as an empty one, not as a failure; nullopt is kept for a value that is not
// an array or has a bad element.
std::optional<std::vector<ModelPart>> ReadParts(const ValueReader& value) {
    if (!value.Present()) return std::vector<ModelPart>{};
    if (!value.Json()->is_array()) {
        value.Error("expected an array of parts, got " + DescribeJson(*value.Json()));
        return std::nullopt;
    }
    std::vector<ModelPart> parts;
    bool ok = true;
    for (const ValueReader& element : value.Array()) {
        if (auto part = ReadPart(element)) parts.push_back(std::move(*part));
        else ok = false;
    }
    if (!ok) return std::nullopt;
    return parts;
}

} // namespace

void RegisterRenderTypes(ComponentRegistry& registry) {
    registry.Asset<Material>("Material")
        .Color("Color", &Material::Color)
        .Float("Texture", &Material::Texture, 0.0f, -1.0f, 1.0f);
    registry.Asset<Model>("Model")
        .Custom<std::vector<ModelPart>>("Parts", &Model::Parts, "a list of parts", &ReadParts)
        .Validate([](const Model& model, ContentErrors& errors, std::string_view file) {
            // Catches both an absent "Parts" and an empty array, since ReadParts returns an empty
            // list for either.
            if (model.Parts.empty()) errors.Add(std::string(file), "/Parts", "a model needs at least one part");
        });

    // The names come from ToString as in ReadPart, so a mesh is spelt alike in a model part and in
    // a MeshRenderer.
    std::vector<std::pair<std::string, PrimitiveType>> meshes;
    for (int i = 0; i < kPrimitiveTypeCount; ++i) {
        const auto type = static_cast<PrimitiveType>(i);
        meshes.emplace_back(ToString(type), type);
    }
    registry.Component<ModelRenderer>("ModelRenderer")
        .AssetRef<Model>("Model", &ModelRenderer::Model)
        .AssetRef<Material>("Material", &ModelRenderer::Material)
        .Bool("Unscaled", &ModelRenderer::Unscaled, false)
        .Float("Scale", &ModelRenderer::Scale, 1.0f, 0.0f, 1000.0f)
        .Float("Shadow", &ModelRenderer::Shadow, 0.0f, 0.0f, 100.0f)
        .Vec3("ShadowOffset", &ModelRenderer::ShadowOffset)
        .ComponentRef("Animator", &ModelRenderer::Animator)
        .String("WalkStates", &ModelRenderer::WalkStates)
        .String("CarryStates", &ModelRenderer::CarryStates)
        .String("ClimbStates", &ModelRenderer::ClimbStates)
        .String("StrikeStates", &ModelRenderer::StrikeStates)
        .String("DrawStates", &ModelRenderer::DrawStates)
        .String("CheerStates", &ModelRenderer::CheerStates);
    registry.Component<MeshRenderer>("MeshRenderer")
        .Enum("Mesh", &MeshRenderer::Mesh, meshes, PrimitiveType::Box)
        .AssetRef<Material>("Material", &MeshRenderer::Material);

    // A default-constructed instance supplies the defaults below, so they follow the class's own
    // initial values and need no second copy here.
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

    // Serves the same purpose for the light; only the intensity's 0..8 range is set here.
    const DirectionalLight light;
    registry.Component<DirectionalLight>("DirectionalLight")
        .Color("Color", &DirectionalLight::Color, light.Color)
        .Float("Intensity", &DirectionalLight::Intensity, light.Intensity, 0.0f, 8.0f);
}

} // namespace Engine
