/*
 * Turns the loaded scenes into flat lists that can be drawn for one view: meshes, trails,
 * particles, shadows, the light and UI quads. Gather clears the lists, walks the object trees with
 * Visit, sorts, emits the UI and last drops what a screen-filling rect hides. Visit only notes the
 * root canvases; EmitCanvas walks their trees later, once their drawing order is known. UI quads
 * share one vertex array and batches refer to them by index, so the order of emission matters. The
 * light and canvas entries point at scene components, so use the lists before those are destroyed.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/anim/ParticleSystem.h"
#include "platform/camera/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/TextCache.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/services/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace Engine {
namespace {

constexpr const char* kCircleSprite = "Circle";
constexpr int kMinTextPixels = 4;      // smaller text is unreadable and skipped
constexpr int kWorldTextPixelStep = 2; // world text sizes are rounded to this step to keep the cache small

LineAlignment LineAlignmentOf(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::UpperLeft:
    case TextAlignment::MiddleLeft:
    case TextAlignment::LowerLeft:
        return LineAlignment::Left;
    case TextAlignment::UpperRight:
    case TextAlignment::MiddleRight:
    case TextAlignment::LowerRight:
        return LineAlignment::Right;
    default:
        return LineAlignment::Center;
    }
}

// Where a box of `size` sits inside a rect (local units, y up) for an alignment.
glm::vec2 AlignIn(glm::vec2 rectMin, glm::vec2 rectSize, glm::vec2 size, TextAlignment alignment) {
    // Relies on the alignments being numbered row by row, three to a row: 5 gives column 2 and row
    // 1, the right of the middle row. A 30 x 10 box in a 100 x 40 rect at the origin then lands at
    // (70, 15).
    const int column = static_cast<int>(alignment) % 3; // left, centre, right
    const int row = static_cast<int>(alignment) / 3;    // upper, middle, lower
    const float x = column == 0   ? rectMin.x
                    : column == 1 ? rectMin.x + (rectSize.x - size.x) * 0.5f
                                  : rectMin.x + rectSize.x - size.x;
    const float y = row == 0   ? rectMin.y + rectSize.y - size.y
                    : row == 1 ? rectMin.y + (rectSize.y - size.y) * 0.5f
                               : rectMin.y;
    return {x, y};
}

// Opacity of the enabled canvas groups strictly above `object`.
float GroupAlphaAbove(const SceneObject& object) {
    float alpha = 1.0f;
    // Starts at the parent because EmitTree applies the groups on the object itself, which would
    // otherwise count twice.
    for (const SceneObject* o = object.GetParent(); o; o = o->GetParent()) {
        for (int i = 0; i < o->GetComponentCount(); ++i) {
            const auto* group = dynamic_cast<const CanvasGroup*>(&o->GetComponentAt(i));
            if (group && group->IsActiveAndEnabled()) alpha *= group->Alpha;
        }
    }
    return alpha;
}

float ClampAlpha(float alpha) {
    // std::clamp lets NaN through, so it is turned into invisible here.
    return std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
}

} // namespace

ViewParams ViewParams::Make(const Camera* camera, int width, int height) {
    ViewParams view;
    // At least one pixel each way, so the aspect ratio never divides by zero.
    view.TargetWidth = std::max(1, width);
    view.TargetHeight = std::max(1, height);
    // Factor from screen coordinates to target pixels: a target 960 wide for a screen 1920 wide
    // gives 0.5.
    view.ScreenToTarget = glm::vec2(view.TargetWidth, view.TargetHeight) / Screen::Size();
    view.Time = Engine::Time::TimeAsDouble();
    // Size, scale and time are already filled, which is enough for screen canvases. Visit skips
    // meshes, trails, particles and world canvases when HasCamera is not set.
    if (!camera) return view;
    // Broken camera settings (bad content) are kept drawable rather than producing NaN matrices.
    const float fov =
        std::isfinite(camera->FieldOfView) ? std::clamp(camera->FieldOfView, 1.0f, 179.0f) : 60.0f;
    // The comparisons are phrased so that NaN takes the fallback too. A near plane of 0.3 with a
    // far plane of 0.1 gives a far plane of 1.3.
    const float nearClip = camera->NearClipPlane > 1e-4f ? camera->NearClipPlane : 1e-4f;
    const float farClip = camera->FarClipPlane > nearClip ? camera->FarClipPlane : nearClip + 1.0f;
    const float aspect = static_cast<float>(view.TargetWidth) / static_cast<float>(view.TargetHeight);
    view.HasCamera = true;
    // The shake is applied after the view matrix, so it moves the picture along the camera's own
    // axes. Position and the axes below leave it out, so depth sorting does not shake.
    view.View = glm::translate(glm::mat4(1.0f), -camera->GetShakeOffset()) * camera->GetViewMatrix();
    view.Projection = glm::perspectiveLH_NO(glm::radians(fov), aspect, nearClip, farClip);
    view.ViewProjection = view.Projection * view.View;
    view.ViewFrustum = Frustum::FromMatrix(view.ViewProjection);
    const Transform& transform = camera->GetTransform();
    const glm::quat rotation = transform.GetRotation();
    view.Position = transform.GetPosition();
    view.Right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    view.Up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    view.Forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    view.NearClip = nearClip;
    // Half the height seen at distance 1; EmitCanvas uses it to find how many pixels a world unit
    // covers.
    view.TanHalfFov = std::tan(glm::radians(fov) * 0.5f);
    return view;
}

void DrawList::Gather(const SceneManager& scenes, const ViewParams& view, TextCache* text) {
    for (auto& list : _opaque) list.clear();
    _transparent.clear();
    _trailVertices.clear();
    _particles.clear();
    _groundShadows.clear();
    _screenCanvases.clear();
    _worldCanvases.clear();
    _light = nullptr;
    _culled = 0;

    for (int i = 0; i < scenes.GetSceneCount(); ++i) {
        const Scene& scene = scenes.GetSceneAt(i);
        if (!scene.IsLoaded()) continue;
        for (const SceneObject* root : scene.GetRootObjects()) Visit(*root, false, view);
    }
    // Visited last, so an enabled light in a loaded scene wins over one in the persistent scene.
    for (const SceneObject* root : scenes.GetPersistentScene().GetRootObjects()) Visit(*root, false, view);

    // Blending needs the farthest surface first, so that nearer ones are laid over it.
    std::sort(_transparent.begin(), _transparent.end(),
              [](const TransparentMesh& a, const TransparentMesh& b) { return a.Depth > b.Depth; });
    // Opaque meshes near to far, so that what stands in front (the wall, the figures) hides the ground
    // behind it before that is shaded.
    const auto depth = [&view](const MeshInstance& m) { return glm::dot(glm::vec3(m.Model[3]) - view.Position, view.Forward); };
    for (auto& list : _opaque)
        std::sort(list.begin(), list.end(),
                  [&depth](const MeshInstance& a, const MeshInstance& b) { return depth(a) < depth(b); });
    // These must be set before GatherUi, because EmitQuad compares quads with the target size and
    // records covers and veils as it goes. A cover index of -1 means there is none.
    _targetSize = glm::vec2(view.TargetWidth, view.TargetHeight);
    _coverQuad = -1;
    _veilQuads = 0;
    _veil = {};
    GatherUi(view, text);
    // Has to come after GatherUi, since a later quad can still become the cover.
    DropCovered();
}

void DrawList::DropCovered() {
    _covered = _coverQuad >= 0;
    // Veils are by definition the first screen quads, so cutting at _firstScreenQuad + _veilQuads
    // removes just them. With the first screen quad at 10 and two veils, quads 10 and 11 go.
    if (!_covered) {
        // The veils are applied to what is under them instead of being drawn.
        if (_veilQuads > 0) DropScreenQuadsBefore(_firstScreenQuad + _veilQuads);
        return;
    }
    // Veils are counted only before any other screen quad, so they lie under the cover and have
    // nothing left to tint.
    _veil = {};
    // An opaque screen-filling rect hides the scene and every UI quad drawn before it.
    for (auto& list : _opaque) list.clear();
    _transparent.clear();
    _trailVertices.clear();
    _particles.clear();
    _groundShadows.clear();
    _worldBatches.clear();
    DropScreenQuadsBefore(_coverQuad);
}

// Shortens the batches only. The vertices stay where they are, so the quad indices of the
// remaining batches still hold.
void DrawList::DropScreenQuadsBefore(int first) {
    std::size_t kept = 0;
    // A copy, because the kept batches are written back to the front of the same vector while it
    // is read. With first = 12, a batch of 5 quads from 10 becomes 3 quads from 12.
    for (UiBatch batch : _screenBatches) {
        const int end = batch.FirstQuad + batch.QuadCount;
        if (end <= first) continue;
        if (batch.FirstQuad < first) {
            batch.QuadCount = end - first;
            batch.FirstQuad = first;
        }
        _screenBatches[kept++] = batch;
    }
    _screenBatches.resize(kept);
}

void DrawList::Visit(const SceneObject& object, bool insideCanvas, const ViewParams& view) {
    // An inactive object hides its whole subtree, so the walk stops here.
    if (!object.ActiveInHierarchy()) return;
    bool canvasHere = false;
    for (int i = 0; i < object.GetComponentCount(); ++i) {
        const Component& component = object.GetComponentAt(i);
        if (const auto* mesh = dynamic_cast<const MeshRenderer*>(&component)) {
            if (view.HasCamera && mesh->IsActiveAndEnabled()) AddMesh(*mesh, view);
        } else if (const auto* model = dynamic_cast<const ModelRenderer*>(&component)) {
            if (view.HasCamera && model->IsActiveAndEnabled()) AddModel(*model, view);
        } else if (const auto* trail = dynamic_cast<const TrailRenderer*>(&component)) {
            // AddTrail checks for itself whether the trail is enabled.
            if (view.HasCamera) AddTrail(*trail, view);
        } else if (const auto* system = dynamic_cast<const ParticleSystem*>(&component)) {
            if (!view.HasCamera || !system->IsActiveAndEnabled()) continue;
            // Particles are copied without a frustum test and do not add to the culled count.
            for (const Particle& particle : system->GetParticles()) {
                _particles.push_back({glm::vec4(particle.Position, particle.Size), particle.Color});
            }
        } else if (const auto* canvas = dynamic_cast<const Canvas*>(&component)) {
            // The first canvas on the way down is a root canvas; nested ones draw inside it.
            if (insideCanvas || canvasHere) continue;
            // Set before the enabled check, so a switched-off root canvas still counts as the root
            // and canvases nested below it are not drawn on their own.
            canvasHere = true;
            if (!canvas->IsActiveAndEnabled()) continue;
            if (canvas->RenderMode == CanvasRenderMode::ScreenSpace) {
                _screenCanvases.push_back(canvas);
            } else if (view.HasCamera) {
                const float depth =
                    glm::dot(canvas->GetTransform().GetPosition() - view.Position, view.Forward);
                _worldCanvases.push_back({canvas, depth});
            }
        } else if (const auto* light = dynamic_cast<const DirectionalLight*>(&component)) {
            // The first enabled light in visiting order is kept, and later ones are ignored.
            if (!_light && light->IsActiveAndEnabled()) _light = light;
        }
    }
    // The walk goes on below a canvas, so meshes and lights there are still gathered; the flag
    // only holds back nested canvases.
    for (const Transform* child : object.GetTransform().GetChildren()) {
        Visit(*child->GetSceneObject(), insideCanvas || canvasHere, view);
    }
}

void DrawList::AddMesh(const MeshRenderer& mesh, const ViewParams& view) {
    const glm::mat4& model = mesh.GetTransform().GetLocalToWorldMatrix();
    // The test uses the world bounds of the moved primitive, not just its origin, so a large mesh
    // whose centre is out of view is still drawn.
    const Bounds bounds = GetPrimitiveMesh(mesh.Mesh).LocalBounds.Transformed(model);
    if (!view.ViewFrustum.Intersects(bounds)) {
        ++_culled;
        return;
    }
    const float pattern = mesh.Material ? mesh.Material->Texture : 0.0f;
    AddInstance(mesh.Mesh, model, mesh.GetColor(), pattern, bounds.Center, view);
}

void DrawList::AddModel(const ModelRenderer& renderer, const ViewParams& view) {
    // Without a model there is nothing to draw, and this does not count as culled.
    if (!renderer.Model) return;
    if (!view.ViewFrustum.Intersects(renderer.GetBounds())) {
        ++_culled;
        return;
    }
    const glm::mat4 toWorld = renderer.GetModelToWorld();
    float phase = 0.0f;
    const Gait gait = renderer.GetGait(phase);
    // The pose is worked out once and shared by the parts, so they all move in the same phase.
    const LimbAngles angles = ModelRenderer::Pose(gait, phase);
    const glm::vec4 tint = renderer.Material ? renderer.Material->Color : glm::vec4(1.0f);
    const float tintPattern = renderer.Material ? renderer.Material->Texture : 0.0f;
    // Transparent parts sort by the model's origin, so those of one figure share a single depth.
    // Opaque parts are sorted by their own origins.
    const glm::vec3 center = glm::vec3(toWorld[3]);
    if (renderer.Shadow > 0.0f) {
        // Lifted a little off the ground so it never fights with it for depth.
        const glm::vec3 feet = glm::vec3(toWorld * glm::vec4(renderer.ShadowOffset, 1.0f)) + glm::vec3(0.0f, 0.03f, 0.0f);
        // The shadow grows with the model's x axis: a shadow of 0.5 on a model scaled by 2 gets
        // size 1.
        const float size = renderer.Shadow * glm::length(glm::vec3(toWorld[0]));
        _groundShadows.push_back({glm::vec4(feet, size), glm::vec4(0.0f, 0.0f, 0.0f, 0.45f)});
    }
    for (const ModelPart& part : renderer.Model->Parts) {
        // Only parts marked Tint take the material's colour. The flash goes on last, so it affects
        // untinted parts as well.
        const glm::vec4 color = renderer.ApplyFlash(part.Tint ? tint * part.Color : part.Color);
        // A tinted part takes the material's pattern only when it has none of its own.
        const float pattern = part.Tint && part.Texture == 0.0f ? tintPattern : part.Texture;
        // A Repeat of zero or less still draws the part once.
        for (int copy = 0; copy < std::max(part.Repeat, 1); ++copy)
            AddInstance(part.Mesh, toWorld * ModelRenderer::PosedPartMatrix(part, copy, angles), color, pattern,
                        center, view);
    }
}

void DrawList::AddInstance(PrimitiveType mesh, const glm::mat4& model, glm::vec4 color, float pattern,
                           glm::vec3 center, const ViewParams& view) {
    const glm::mat3 linear(model);
    const float determinant = glm::determinant(linear);
    // A flat matrix has no inverse for the normals below. The negated comparisons also reject NaN
    // in either value.
    if (!(std::abs(determinant) > 1e-12f) || !(color.a > 0.0f)) return; // flat or invisible
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale:
    // stretching x by 2 halves the x of the normals.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    MeshInstance instance;
    instance.Model = model;
    for (int c = 0; c < 3; ++c) instance.NormalMatrix[c] = glm::vec4(normalMatrix[c], 0.0f);
    // The spare w of the first column carries the pattern. It is written after the loop, which
    // sets w to zero.
    instance.NormalMatrix[0].w = pattern;
    instance.Color = color;
    // A negative determinant means the scale mirrors the mesh, which reverses the winding of its
    // triangles, so such instances are kept apart.
    const bool mirrored = determinant < 0.0f;
    if (color.a >= 1.0f) {
        // Two lists per primitive, plain and then mirrored: primitive 3 uses lists 6 and 7.
        _opaque[static_cast<std::size_t>(mesh) * 2 + (mirrored ? 1 : 0)].push_back(instance);
    } else {
        _transparent.push_back({instance, mesh, mirrored, glm::dot(center - view.Position, view.Forward)});
    }
}

void DrawList::AddTrail(const TrailRenderer& trail, const ViewParams& view) {
    // The lifetime divides the ages below, so a trail with none is left out.
    if (!trail.IsActiveAndEnabled() || !(trail.Time > 0.0f)) return;
    if (!view.ViewFrustum.Intersects(trail.GetBounds())) {
        ++_culled;
        return;
    }
    _trailSamples.clear();
    for (int i = 0; i < trail.GetPointCount(); ++i) {
        const TrailPoint& point = trail.GetPoint(i);
        // Age is the share of the trail's lifetime used up: a point 0.5 seconds old on a 2 second
        // trail has age 0.25.
        _trailSamples.push_back({point.Position, static_cast<float>((view.Time - point.Time) / trail.Time)});
    }
    // While emitting, the ribbon is carried on to the object's present position. The distance
    // check avoids a last piece of no length.
    if (trail.Emitting) {
        const glm::vec3 head = trail.GetTransform().GetPosition();
        if (_trailSamples.empty() || glm::distance(head, _trailSamples.back().Position) > 1e-4f) {
            _trailSamples.push_back({head, 0.0f});
        }
    }
    const std::size_t count = _trailSamples.size();
    if (count < 2) return;
    // Gives even the first sample a direction to fall back on.
    glm::vec3 lastSide = view.Right;
    for (std::size_t i = 0; i < count; ++i) {
        TrailSample& sample = _trailSamples[i];
        // Runs from the previous sample to the next, which smooths the bends. The first and last
        // samples use the one neighbour they have.
        const glm::vec3 tangent =
            _trailSamples[std::min(i + 1, count - 1)].Position - _trailSamples[i > 0 ? i - 1 : 0].Position;
        // Across the ribbon: perpendicular to its direction and to the line of sight, so it faces the camera.
        glm::vec3 side = glm::cross(tangent, sample.Position - view.Position);
        const float length = glm::length(side);
        // When the ribbon points straight at the camera or its samples coincide, the cross product
        // vanishes, so the previous side is kept instead of dividing by zero.
        side = length > 1e-6f ? side / length : lastSide;
        lastSide = side;
        const float half = trail.GetWidthAt(sample.Age) * 0.5f;
        sample.Left = sample.Position + side * half;
        sample.Right = sample.Position - side * half;
        sample.Color = trail.GetColorAt(sample.Age);
    }
    // Two triangles for each pair of neighbouring samples, so 3 samples give 12 vertices.
    // Neighbouring pieces share their edge points, which leaves no gaps.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const TrailSample& a = _trailSamples[i];
        const TrailSample& b = _trailSamples[i + 1];
        _trailVertices.push_back({a.Left, a.Color});
        _trailVertices.push_back({a.Right, a.Color});
        _trailVertices.push_back({b.Right, b.Color});
        _trailVertices.push_back({a.Left, a.Color});
        _trailVertices.push_back({b.Right, b.Color});
        _trailVertices.push_back({b.Left, b.Color});
    }
}

void DrawList::GatherUi(const ViewParams& view, TextCache* text) {
    _uiVertices.clear();
    _worldBatches.clear();
    _screenBatches.clear();
    // Screen canvases: by sort order, ties in scene order (an insertion sort is stable and allocates
    // nothing).
    for (std::size_t i = 1; i < _screenCanvases.size(); ++i) {
        const Canvas* moving = _screenCanvases[i];
        std::size_t j = i;
        // Strictly greater, so canvases with equal sort order do not pass each other.
        for (; j > 0 && _screenCanvases[j - 1]->SortOrder > moving->SortOrder; --j) {
            _screenCanvases[j] = _screenCanvases[j - 1];
        }
        _screenCanvases[j] = moving;
    }
    // World canvases: far to near, so nearer bars blend over farther ones.
    std::sort(_worldCanvases.begin(), _worldCanvases.end(),
              [](const WorldCanvas& a, const WorldCanvas& b) { return a.Depth > b.Depth; });
    for (const WorldCanvas& canvas : _worldCanvases) {
        // Drops canvases behind the camera or before the near plane. It also keeps the depth that
        // EmitCanvas divides by above zero.
        if (canvas.Depth > view.NearClip) EmitCanvas(*canvas.Target, view, text, _worldBatches);
    }
    // World quads come first, so from here on every quad belongs to the screen. Veil counting and
    // DropScreenQuadsBefore depend on this split.
    _firstScreenQuad = GetUiQuadCount();
    for (const Canvas* canvas : _screenCanvases) EmitCanvas(*canvas, view, text, _screenBatches);
}

void DrawList::EmitCanvas(const Canvas& canvas, const ViewParams& view, TextCache* text,
                          std::vector<UiBatch>& batches) {
    UiSpace space;
    space.ScreenToTarget = view.ScreenToTarget;
    if (canvas.RenderMode == CanvasRenderMode::WorldSpace) {
        const Transform& transform = canvas.GetTransform();
        const glm::vec3 origin = transform.GetPosition();
        const glm::vec3 scale = transform.GetLossyScale();
        const RectLayout root = ComputeRectLayout(canvas.GetSceneObject());
        const float radius = glm::length(root.Size * glm::vec2(scale)); // generous: children may stick out
        if (!view.ViewFrustum.Intersects(origin, radius)) return;
        const float depth = glm::dot(origin - view.Position, view.Forward);
        space.World = true;
        space.Origin = origin;
        // The axes come from the view and not from the object's rotation, so a world canvas faces
        // the camera.
        space.AxisX = view.Right * scale.x;
        space.AxisY = view.Up * scale.y;
        // Target height over the height seen at this depth: 1080 pixels at depth 10 with a
        // half-angle tangent of 0.5 gives 1080 / 10 = 108.
        space.PixelsPerWorldUnit = static_cast<float>(view.TargetHeight) / (2.0f * depth * view.TanHalfFov);
    }
    EmitTree(canvas.GetSceneObject(), GroupAlphaAbove(canvas.GetSceneObject()), space, text, batches);
}

void DrawList::EmitTree(const SceneObject& object, float alpha, const UiSpace& base, TextCache* text,
                        std::vector<UiBatch>& batches) {
    if (!object.ActiveInHierarchy()) return;
    // The alpha and the canvas switch are settled in a pass of their own, so the order of
    // components on the object does not matter to its graphics.
    for (int i = 0; i < object.GetComponentCount(); ++i) {
        const Component& component = object.GetComponentAt(i);
        if (const auto* canvas = dynamic_cast<const Canvas*>(&component)) {
            if (!canvas->IsActiveAndEnabled()) return; // a switched-off canvas hides everything below it
        } else if (const auto* group = dynamic_cast<const CanvasGroup*>(&component)) {
            if (group->IsActiveAndEnabled()) alpha *= group->Alpha;
        }
    }
    for (int i = 0; i < object.GetComponentCount(); ++i) {
        const auto* graphic = dynamic_cast<const Graphic*>(&object.GetComponentAt(i));
        if (graphic && graphic->IsActiveAndEnabled()) {
            // Clamped only here, so the product handed down is not: groups of 2 and 0.5 cancel out
            // to full opacity.
            EmitGraphic(*graphic, ClampAlpha(graphic->Color.a * alpha), base, text, batches);
        }
    }
    // Children come after their parent's graphics, and so are drawn over them.
    for (const Transform* child : object.GetTransform().GetChildren()) {
        EmitTree(*child->GetSceneObject(), alpha, base, text, batches);
    }
}

void DrawList::EmitGraphic(const Graphic& graphic, float alpha, const UiSpace& base, TextCache* text,
                           std::vector<UiBatch>& batches) {
    if (!(alpha > 0.0f)) return;
    const RectLayout layout = graphic.GetLayout();
    UiSpace space = base;
    // Points at the local layout, so this copy of the space must not outlive the call.
    space.Layout = &layout;
    const glm::vec4 color(glm::vec3(graphic.Color), alpha);

    if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
        glm::vec2 min = layout.RectMin;
        glm::vec2 size = layout.Size;
        // The first value marks a circle and the second is the share shown by a clockwise fill; 0
        // and 1 mean a plain, whole rect.
        glm::vec4 params(0.0f, 1.0f, 0.0f, 0.0f);
        // For other names IsKnownSprite is called only for its warning, and the rect is drawn
        // either way.
        if (image->Sprite == kCircleSprite)
            params.x = 1.0f;
        else
            IsKnownSprite(image->Sprite);
        const float fill = image->GetShownFraction();
        switch (image->Fill) {
        case FillDirection::LeftToRight:
            size.x *= fill;
            break;
        case FillDirection::RightToLeft:
            // The start moves before the size shrinks, since it needs the full width. A rect from
            // 0 to 100 filled to 0.25 ends up from 75 to 100.
            min.x += size.x * (1.0f - fill);
            size.x *= fill;
            break;
        case FillDirection::BottomToTop:
            size.y *= fill;
            break;
        case FillDirection::TopToBottom:
            min.y += size.y * (1.0f - fill);
            size.y *= fill;
            break;
        case FillDirection::Clockwise:
            // The quad keeps its full size, and the fraction travels with its vertices.
            params.y = fill;
            break;
        case FillDirection::None:
            break;
        }
        if (size.x == 0.0f || size.y == 0.0f || !(fill > 0.0f)) return;
        EmitQuad(space, min, min + size, color, params, 0, false, batches);
        return;
    }

    const auto* label = dynamic_cast<const Text*>(&graphic);
    // Without a text cache labels are skipped, while images are still drawn.
    if (!label || !text || label->Content.empty() || !(label->FontSize > 0.0f)) return;
    const glm::vec2 perUnit = space.PixelsPerLocalUnit();
    // Both scales are needed above zero, because the quad's width is divided by the x scale below.
    if (!(perUnit.x > 0.0f) || !(perUnit.y > 0.0f)) return;
    const float wanted = label->FontSize * perUnit.y;
    if (!std::isfinite(wanted)) return;
    int pixels = static_cast<int>(std::lround(wanted));
    // Rounds to a multiple of the step, so 17 becomes 18 and 16 stays. A canvas changing its
    // distance then asks for fewer different sizes.
    if (space.World) pixels = (pixels + kWorldTextPixelStep / 2) / kWorldTextPixelStep * kWorldTextPixelStep;
    if (pixels < kMinTextPixels) return;
    // Larger text uses the largest texture, and unitsPerRow stretches it to the wanted size.
    pixels = std::min(pixels, TextCache::kMaxPixelHeight);
    const float wrapPixels = layout.Size.x * perUnit.x;
    // Widths under one pixel or far too large pass 0, which also keeps the cast within the range
    // of int.
    const int wrap = wrapPixels >= 1.0f && wrapPixels < 1e6f ? static_cast<int>(wrapPixels) : 0;
    const TextCache::Texture* texture =
        text->Get(label->Content, pixels, wrap, LineAlignmentOf(label->Alignment));
    if (!texture) return;
    // Texture pixels back to local units: a line of `pixels` rows is FontSize units tall.
    const float unitsPerRow = label->FontSize / static_cast<float>(pixels);
    // The y to x ratio keeps texture pixels square under uneven scale. With FontSize 20 and scales
    // (4, 2), the text is 40 pixels high and a row is 0.5 units; a texture 100 wide becomes 25
    // units, again 100 pixels.
    const glm::vec2 quad(static_cast<float>(texture->Width) * unitsPerRow * perUnit.y / perUnit.x,
                         static_cast<float>(texture->Height) * unitsPerRow);
    const glm::vec2 min = AlignIn(layout.RectMin, layout.Size, quad, label->Alignment);
    EmitQuad(space, min, min + quad, color, glm::vec4(0.0f, 1.0f, 0.0f, 0.0f), texture->Id, !space.World,
             batches);
}

void DrawList::EmitQuad(const UiSpace& space, glm::vec2 min, glm::vec2 max, glm::vec4 color, glm::vec4 params,
                        unsigned texture, bool snap, std::vector<UiBatch>& batches) {
    // Starts at min and goes by way of (min.x, max.y) to max; the texture coordinates below must
    // keep the same order.
    glm::vec3 corners[4] = {space.Map(min), space.Map({min.x, max.y}), space.Map(max),
                            space.Map({max.x, min.y})};
    if (snap) {
        // Text lands on whole pixels so its glyphs stay sharp.
        const glm::vec3 offset(glm::round(glm::vec2(corners[1])) - glm::vec2(corners[1]), 0.0f);
        // One shift for all four corners, so the quad keeps its size: a corner at 10.3 moves the
        // whole quad by -0.3.
        for (glm::vec3& corner : corners) corner += offset;
    }
    const int quad = GetUiQuadCount();
    // Only a plain, whole, untextured rect on the screen can cover or veil the target; a circle or
    // a partial sweep leaves parts open.
    if (&batches == &_screenBatches && texture == 0 && params.x < 0.5f && params.y >= 1.0f) {
        const glm::vec2 lo = glm::min(glm::vec2(corners[0]), glm::vec2(corners[2]));
        const glm::vec2 hi = glm::max(glm::vec2(corners[0]), glm::vec2(corners[2]));
        // Checks that the edges run along the axes, since the bounds of a turned rect would claim
        // more than it fills.
        const bool upright = corners[0].x == corners[1].x && corners[1].y == corners[2].y;
        if (upright && lo.x <= 0.0f && lo.y <= 0.0f && hi.x >= _targetSize.x && hi.y >= _targetSize.y) {
            if (color.a >= 1.0f) {
                // A later cover replaces an earlier one, so everything up to the topmost cover can
                // be dropped.
                _coverQuad = quad;
            } else if (quad == _firstScreenQuad + _veilQuads) {
                // Under the screen UI so far only veils: this one joins them.
                _veil.Keep *= 1.0f - color.a;
                // Folds the blending of stacked veils into one factor and one colour. Two veils of
                // alpha 0.5 cut Keep to a quarter; from an Add of zero, red and then blue leave
                // 0.25 red and 0.5 blue.
                _veil.Add = _veil.Add * (1.0f - color.a) + glm::vec3(color) * color.a;
                ++_veilQuads;
            }
        }
    }
    const bool shaped = params.x > 0.5f || params.y < 1.0f;
    // A quad joins the last batch only if texture and kind match and it follows directly, because
    // a batch is a single run of quads.
    if (batches.empty() || batches.back().Texture != texture || batches.back().Shaped != shaped ||
        batches.back().FirstQuad + batches.back().QuadCount != quad) {
        batches.push_back({texture, quad, 0, shaped});
    }
    ++batches.back().QuadCount;
    // v is 0 at max.y, so the first row of the texture is at the upper edge.
    const glm::vec2 uvs[4] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) _uiVertices.push_back({corners[i], uvs[i], color, params});
}

bool DrawList::IsKnownSprite(const std::string& sprite) {
    if (sprite.empty() || sprite == kCircleSprite) return true;
    // Each unknown name is remembered, so it is logged once and not on every Gather.
    if (std::find(_reportedSprites.begin(), _reportedSprites.end(), sprite) == _reportedSprites.end()) {
        _reportedSprites.push_back(sprite);
        Log::Warning("UI: unknown sprite '" + sprite + "' is drawn as a plain rect (built-in sprites: \"" +
                     kCircleSprite + "\")");
    }
    return false;
}

glm::vec3 DrawList::UiSpace::Map(glm::vec2 local) const {
    if (World) {
        const glm::vec2 c = Layout->LocalToCanvas(local);
        return Origin + AxisX * c.x + AxisY * c.y;
    }
    // Screen quads end up in target pixels, which is what the snapping and cover tests in EmitQuad
    // expect.
    return glm::vec3(Layout->LocalToScreen(local) * ScreenToTarget, 0.0f);
}

glm::vec2 DrawList::UiSpace::PixelsPerLocalUnit() const {
    if (World) {
        // The absolute value keeps a mirrored rect from giving a negative size, which EmitGraphic
        // would take as nothing to draw.
        return glm::abs(Layout->Scale * glm::vec2(glm::length(AxisX), glm::length(AxisY))) *
               PixelsPerWorldUnit;
    }
    return glm::abs(Layout->Scale) * Layout->PixelsPerUnit * ScreenToTarget;
}

} // namespace Engine
