#pragma once
// Everything one frame draws, gathered from the loaded scenes and turned into vertex data on the CPU:
// mesh instances (frustum-culled, opaque ones grouped by mesh, see-through ones sorted far to near),
// trail ribbons, particle billboards, and UI quads (world-space canvases far to near, then
// screen-space canvases in draw order). The GL Renderer uploads and draws these lists; keeping the
// gathering free of GL lets tests check it headless.
// Reading only: gathering goes through const access to the scenes and changes nothing in them.
// Draw order of the UI follows UiSystem: root canvases by SortOrder (ties in scene order), each tree
// parent before children, graphics of one object in component order. World-space canvases are turned
// to face the camera (billboards) around their object's position, scaled by its world scale.
// Sprites: "" draws a plain rect, "Circle" a disc; any other name draws a plain rect and is reported
// once. Storage is kept from frame to frame, so a steady frame allocates nothing.
// Limitations: particles are not depth-sorted among themselves; text needs a TextCache (none: no text).
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/camera/Frustum.h"
#include "platform/render/PrimitiveMesh.h"

namespace Engine {

class Camera;
class Canvas;
class DirectionalLight;
class Graphic;
class MeshRenderer;
class ModelRenderer;
class SceneManager;
class SceneObject;
class TextCache;
class TrailRenderer;
struct RectLayout;

// The camera and target a frame is drawn for.
struct ViewParams {
    bool HasCamera = false;
    glm::mat4 View{1.0f};
    glm::mat4 Projection{1.0f};
    glm::mat4 ViewProjection{1.0f};
    Frustum ViewFrustum;
    glm::vec3 Position{0.0f};
    glm::vec3 Right{1.0f, 0.0f, 0.0f};
    glm::vec3 Up{0.0f, 1.0f, 0.0f};
    glm::vec3 Forward{0.0f, 0.0f, 1.0f};
    float NearClip = 0.3f;
    float TanHalfFov = 0.577f;
    int TargetWidth = 1;
    int TargetHeight = 1;
    glm::vec2 ScreenToTarget{1.0f}; // target pixels per screen pixel (UI layouts are in screen pixels)
    double Time = 0.0;              // engine time, for trail ages

    // The view of `camera` (nullptr: UI only) on a target of `width` x `height` pixels; the projection
    // uses the target's aspect, so what is drawn is never stretched.
    static ViewParams Make(const Camera* camera, int width, int height);
};

// One mesh's placement and colour, laid out as the GPU reads it.
struct MeshInstance {
    glm::mat4 Model{1.0f};
    // Columns of the inverse-transpose of Model's 3 x 3 part; the first column's w carries the surface
    // pattern (Material::Texture), the others' w is unused.
    glm::vec4 NormalMatrix[3];
    glm::vec4 Color{1.0f};
};

struct TransparentMesh {
    MeshInstance Instance;
    PrimitiveType Mesh = PrimitiveType::Box;
    bool Mirrored = false;
    float Depth = 0.0f; // along the camera's forward axis
};

struct ParticleInstance {
    glm::vec4 PositionSize{0.0f}; // world position, billboard edge
    glm::vec4 Color{1.0f};
};

struct ColorVertex {
    glm::vec3 Position{0.0f};
    glm::vec4 Color{1.0f};
};

struct UiVertex {
    glm::vec3 Position{0.0f}; // target pixels (y down) for screen space, world space otherwise
    glm::vec2 Uv{0.0f};       // 0..1 over the quad, v down
    glm::vec4 Color{1.0f};
    glm::vec4 Params{0.0f, 1.0f, 0.0f, 0.0f}; // x: shape (0 rect, 1 disc); y: radial fill (1: whole)
};

// A run of UI quads drawn with one texture (0: none, plain colour) and one kind of shading: Shaped
// quads (discs, radial fills) need the costlier shape program; plain rects and text do not.
struct UiBatch {
    unsigned Texture = 0;
    int FirstQuad = 0;
    int QuadCount = 0;
    bool Shaped = false;
};

// A colour change x -> x * Keep + Add applied to everything drawn under the screen UI. A see-through
// screen-filling plain rect (a screen's dimming backdrop) drawn before any other screen UI has exactly
// this effect on what is under it, so it is folded in here rather than blended over the whole target.
struct ScreenVeil {
    float Keep = 1.0f;
    glm::vec3 Add{0.0f};
};

class DrawList {
public:
    // Replaces the lists with what `scenes` shows from `view`; text is rasterised through `text`.
    void Gather(const SceneManager& scenes, const ViewParams& view, TextCache* text);

    // Opaque instances of one mesh; `mirrored` ones have a negative-determinant placement, so their
    // triangles wind the other way on screen.
    const std::vector<MeshInstance>& GetOpaque(PrimitiveType mesh, bool mirrored = false) const {
        return _opaque[static_cast<std::size_t>(mesh) * 2 + (mirrored ? 1 : 0)];
    }
    const std::vector<TransparentMesh>& GetTransparent() const { return _transparent; }
    const std::vector<ColorVertex>& GetTrailTriangles() const { return _trailVertices; }
    const std::vector<ParticleInstance>& GetParticles() const { return _particles; }
    // Soft discs lying flat on the ground (x-z plane) under models that cast a shadow.
    const std::vector<ParticleInstance>& GetGroundShadows() const { return _groundShadows; }
    // Four vertices per quad (bottom-left, top-left, top-right, bottom-right).
    const std::vector<UiVertex>& GetUiVertices() const { return _uiVertices; }
    const std::vector<UiBatch>& GetWorldUiBatches() const { return _worldBatches; }
    const std::vector<UiBatch>& GetScreenUiBatches() const { return _screenBatches; }
    int GetUiQuadCount() const { return static_cast<int>(_uiVertices.size() / 4); }
    // The first enabled light of the scenes, or nullptr.
    const DirectionalLight* GetLight() const { return _light; }
    // Meshes skipped by the frustum test this frame.
    int GetCulledCount() const { return _culled; }
    // True when an opaque screen-space rect covers the whole target: nothing under it is kept (no 3D
    // lists, no world UI, no screen UI drawn before it), since the player could not see it.
    bool IsSceneCovered() const { return _covered; }
    // The folded dimming rects (see ScreenVeil); Keep 1 and Add 0 when there are none.
    const ScreenVeil& GetVeil() const { return _veil; }

private:
    // How one graphic's local units map to output positions.
    struct UiSpace {
        const RectLayout* Layout = nullptr;
        bool World = false;
        glm::vec3 Origin{0.0f};
        glm::vec3 AxisX{1.0f, 0.0f, 0.0f};
        glm::vec3 AxisY{0.0f, 1.0f, 0.0f};
        glm::vec2 ScreenToTarget{1.0f};
        float PixelsPerWorldUnit = 1.0f;

        glm::vec3 Map(glm::vec2 local) const;
        // Output pixels per local unit along x and y.
        glm::vec2 PixelsPerLocalUnit() const;
    };
    struct WorldCanvas {
        const Canvas* Target = nullptr;
        float Depth = 0.0f;
    };
    struct TrailSample {
        glm::vec3 Position{0.0f};
        float Age = 0.0f; // fraction of the trail's time
        glm::vec3 Left{0.0f};
        glm::vec3 Right{0.0f};
        glm::vec4 Color{1.0f};
    };

    void Visit(const SceneObject& object, bool insideCanvas, const ViewParams& view);
    void AddMesh(const MeshRenderer& mesh, const ViewParams& view);
    void AddModel(const ModelRenderer& model, const ViewParams& view);
    // One instance of `mesh` placed by `model`; `center` orders it among the see-through ones.
    void AddInstance(PrimitiveType mesh, const glm::mat4& model, glm::vec4 color, float pattern, glm::vec3 center,
                     const ViewParams& view);
    void AddTrail(const TrailRenderer& trail, const ViewParams& view);
    void GatherUi(const ViewParams& view, TextCache* text);
    void EmitCanvas(const Canvas& canvas, const ViewParams& view, TextCache* text,
                    std::vector<UiBatch>& batches);
    void EmitTree(const SceneObject& object, float alpha, const UiSpace& base, TextCache* text,
                  std::vector<UiBatch>& batches);
    void EmitGraphic(const Graphic& graphic, float alpha, const UiSpace& base, TextCache* text,
                     std::vector<UiBatch>& batches);
    void EmitQuad(const UiSpace& space, glm::vec2 min, glm::vec2 max, glm::vec4 color, glm::vec4 params,
                  unsigned texture, bool snap, std::vector<UiBatch>& batches);
    bool IsKnownSprite(const std::string& sprite);
    void DropCovered();
    // Leaves out the screen quads before quad `first`.
    void DropScreenQuadsBefore(int first);

    std::array<std::vector<MeshInstance>, kPrimitiveTypeCount * 2> _opaque; // by mesh, then mirrored
    std::vector<TransparentMesh> _transparent;
    std::vector<ColorVertex> _trailVertices;
    std::vector<TrailSample> _trailSamples;
    std::vector<ParticleInstance> _particles;
    std::vector<ParticleInstance> _groundShadows;
    std::vector<const Canvas*> _screenCanvases;
    std::vector<WorldCanvas> _worldCanvases;
    std::vector<UiVertex> _uiVertices;
    std::vector<UiBatch> _worldBatches;
    std::vector<UiBatch> _screenBatches;
    std::vector<std::string> _reportedSprites;
    const DirectionalLight* _light = nullptr;
    int _culled = 0;
    glm::vec2 _targetSize{1.0f};
    int _coverQuad = -1; // the last screen quad that covers the target, or -1
    int _firstScreenQuad = 0; // the first quad of the screen-space UI
    int _veilQuads = 0;       // how many screen quads from the first are folded into _veil
    ScreenVeil _veil;
    bool _covered = false;
};

} // namespace Engine
