/*
 * Draws one frame with OpenGL from the lists DrawList gathers for the main camera. Create compiles
 * the programs and builds the fixed buffers once; Render then copies the mesh instances into one
 * array, uploads it and draws in passes: sun depth, plain and patterned opaque meshes, ground
 * shadows, see-through meshes, trails, particles and UI. The ranges noted while copying tell the
 * mesh passes where their instances lie, so the buffer is filled once a frame. The passes share
 * GL's depth, blend and culling state, so moving one means checking what its neighbours set. The
 * window's context must be current throughout.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/camera/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/GlProgram.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"

namespace Engine {
namespace {

// The mesh programs. Software GL (the usual case on desktops without a GPU driver, and in CI) spends
// nearly all of a frame shading fragments, so as much as can be is worked out per vertex: the light
// (diffuse is linear enough over these low-poly faces that per-vertex lighting looks the same) and the
// colour. Three variants are built: PATTERN 0 for plain surfaces (figures, props), never paying for
// the texture fetch; PATTERN 1 for patterned meshes with flat faces (boxes, planes, quads: the ground
// and the walls), whose pattern coordinates are exact per vertex; PATTERN 2 for patterned curved
// meshes, where the plane the pattern lies in is chosen per fragment. SHADOWS 1 adds the shadow map.
// On flat faces (PATTERN 1) the light and colour are the same at every corner of a triangle, so they
// are passed `flat` (FACE): the rasterizer then does not interpolate them for every pixel.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iNormal0;
layout(location = 7) in vec4 iNormal1;
layout(location = 8) in vec4 iNormal2;
layout(location = 9) in vec4 iColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#if SHADOWS
FACE out vec3 vAmbient;   // the colour under ambient light
FACE out vec3 vSun;       // the colour under the full sun
FACE out vec2 vDiffuse;   // how much sun the front and the back face get
out vec4 vShadow;
#else
FACE out vec3 vFront;     // the lit colour seen from the front
FACE out vec3 vBack;      // and from behind (open meshes)
#endif
FACE out float vAlpha;
#if PATTERN == 1
out vec2 vUv;
#elif PATTERN == 2
out vec3 vWorld;
out vec3 vNormal;
#endif
#if PATTERN
flat out float vPattern;
#endif
// The pattern's plane and scale: the world plane the surface faces most, tiled every 12 m for
// mottling (positive strength) or 9.6 x 8 m for stone (negative). The normal need not be unit length.
vec2 PatternUv(vec3 world, vec3 normal, float strength) {
    vec3 m = normal * normal;
    vec2 plane = m.y > 0.25 * (m.x + m.y + m.z) ? world.xz : vec2(m.x > m.z ? world.z : world.x, world.y);
    return strength > 0.0 ? plane * (1.0 / 12.0) : plane / vec2(9.6, 8.0);
}
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vec3 n = mat3(iNormal0.xyz, iNormal1.xyz, iNormal2.xyz) * aNormal;
    float d = dot(normalize(n), uToLight);
#if SHADOWS
    vAmbient = iColor.rgb * uAmbient;
    vSun = iColor.rgb * uLightColor;
    vDiffuse = vec2(max(d, 0.0), max(-d, 0.0));
    vShadow = uLightViewProjection * world;
#else
    vFront = iColor.rgb * (uAmbient + uLightColor * max(d, 0.0));
    vBack = iColor.rgb * (uAmbient + uLightColor * max(-d, 0.0));
#endif
    vAlpha = iColor.a;
#if PATTERN == 1
    vUv = PatternUv(world.xyz, n, iNormal0.w);
#elif PATTERN == 2
    vWorld = world.xyz;
    vNormal = n;
#endif
#if PATTERN
    vPattern = iNormal0.w;
#endif
}
)";

// Pattern() picks its plane by the same rule as PatternUv in the vertex shader, so the two must
// change together. Full positive strength scales the colour by 0.7..1.3; at full negative strength
// a joint baked at 0.45 gives 0.45 x 1.25, about 0.56. Lit() averages four lookups half a texel
// from the point, with 0.0015 taken off the depth against self-shadowing, and treats points
// outside the map as lit. The veil changes rgb only, so blending still sees the surface's own
// alpha.
const char* kMeshFragment = R"(#version 330 core
#if SHADOWS
FACE in vec3 vAmbient;
FACE in vec3 vSun;
FACE in vec2 vDiffuse;
in vec4 vShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
#else
FACE in vec3 vFront;
FACE in vec3 vBack;
#endif
FACE in float vAlpha;
#if PATTERN == 1
in vec2 vUv;
#elif PATTERN == 2
in vec3 vWorld;
in vec3 vNormal;
#endif
#if PATTERN
flat in float vPattern;
uniform sampler2D uPattern;
#endif
uniform vec4 uVeil; // the screen's dimming: rgb added, a the fraction kept (see DrawList.h)
out vec4 oColor;
#if PATTERN
// The surface pattern from the baked pattern texture: mottled patches (red, positive strength) or
// stone blocks of 1.2 x 0.5 m with joints (green, negative strength, 8 blocks by 16 courses a tile).
float Pattern() {
#if PATTERN == 1
    vec2 uv = vUv;
#else
    vec3 m = vNormal * vNormal;
    vec2 plane = m.y > 0.25 * (m.x + m.y + m.z) ? vWorld.xz : vec2(m.x > m.z ? vWorld.z : vWorld.x, vWorld.y);
    vec2 uv = vPattern > 0.0 ? plane * (1.0 / 12.0) : plane / vec2(9.6, 8.0);
#endif
    vec2 t = texture(uPattern, uv).rg;
    return vPattern > 0.0 ? 1.0 + vPattern * (t.r - 0.5) * 0.6 : mix(1.0, t.g * 1.25, -vPattern);
}
#endif
#if SHADOWS
float Lit() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float sum = 0.0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * 0.5 * uShadowTexel, p.z - 0.0015));
    return sum * 0.25;
}
#endif
void main() {
    // Open meshes seen from behind take the light of their back side.
#if SHADOWS
    float diffuse = gl_FrontFacing ? vDiffuse.x : vDiffuse.y;
    if (diffuse > 0.0) diffuse *= Lit();
    vec3 color = vAmbient + vSun * diffuse;
#else
    vec3 color = gl_FrontFacing ? vFront : vBack;
#endif
#if PATTERN
    color *= Pattern();
#endif
    oColor = vec4(color * uVeil.a + uVeil.rgb, vAlpha);
}
)";

// Uses the attribute locations of the mesh shader for position and model matrix, so the shadow
// pass can draw with the same vertex arrays; the normal and colour attributes are simply not read.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

// Empty because the shadow framebuffer has no colour target; the depth is written without any
// shader output.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Expands each instance to a square in the plane of uRight and uUp. Corners are at -0.5..0.5, so
// PositionSize.w is the full width: size 2 reaches 1 unit to each side. Particles pass the
// camera's axes and face it; ground shadows pass world X and Z and lie flat.
const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
flat out vec4 vColor;
void main() {
    vec3 p = iPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPositionSize.w;
    gl_Position = uViewProjection * vec4(p, 1.0);
    vCorner = aCorner;
    vColor = iColor;
}
)";

// r is 1 at the middle of the square's sides and about 1.41 in its corners, so the quad shows as a
// disc: full alpha up to 0.6, fading out at 1, with the corners discarded.
const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
flat in vec4 vColor;
uniform vec4 uVeil;
out vec4 oColor;
void main() {
    float r = length(vCorner) * 2.0;
    float a = vColor.a * (1.0 - smoothstep(0.6, 1.0, r));
    if (a <= 0.002) discard;
    oColor = vec4(vColor.rgb * uVeil.a + uVeil.rgb, a);
}
)";

// Trail vertices arrive in world space, so there is no model matrix to apply.
const char* kColorVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vColor = aColor;
}
)";

const char* kColorFragment = R"(#version 330 core
in vec4 vColor;
uniform vec4 uVeil;
out vec4 oColor;
void main() {
    if (vColor.a <= 0.002) discard;
    oColor = vec4(vColor.rgb * uVeil.a + uVeil.rgb, vColor.a);
}
)";

// A `flat` value comes from one vertex of a triangle, and a quad's two triangles take theirs from
// different vertices. The four vertices of a quad must therefore carry the same colour and params.
// uMatrix is the camera's view-projection for world canvases and a pixel projection for the
// screen.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
uniform mat4 uMatrix;
out vec2 vUv;
flat out vec4 vColor;  // one colour and shape per quad: nothing to interpolate
flat out vec4 vParams;
void main() {
    gl_Position = uMatrix * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
    vParams = aParams;
}
)";

// UI quads come in three programs, so that the common ones shade cheaply: plain rects (colour only),
// text (the glyph texture's alpha times the colour) and shaped quads (discs, radial fills). Blending
// keeps what is under a transparent fragment, so none of them needs to discard.
const char* kUiPlainFragment = R"(#version 330 core
flat in vec4 vColor;
uniform vec4 uVeil;
out vec4 oColor;
void main() {
    oColor = vec4(vColor.rgb * uVeil.a + uVeil.rgb, vColor.a);
}
)";

const char* kUiTextFragment = R"(#version 330 core
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uVeil;
out vec4 oColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    oColor = vec4(c.rgb * uVeil.a + uVeil.rgb, c.a);
}
)";

// Params.x above 0.5 cuts the quad to a disc, and Params.y is the filled fraction of a turn.
// Swapping the arguments of atan puts zero at the top and makes it grow clockwise: the right-hand
// point (1, 0) gives 0.25 and the left-hand one -0.25, wrapped to 0.75. A fill of 0.25 so keeps
// the upper right quarter, and 1 or more skips the test.
const char* kUiShapeFragment = R"(#version 330 core
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vParams;
uniform vec4 uVeil;
out vec4 oColor;
void main() {
    vec4 c = vColor;
    vec2 p = vec2(vUv.x * 2.0 - 1.0, 1.0 - vUv.y * 2.0); // -1..1, y up
    if (vParams.x > 0.5) { // disc sprite, edge smoothed over about a pixel
        float r = length(p);
        float w = max(fwidth(r), 1e-4);
        c.a *= 1.0 - smoothstep(1.0 - w, 1.0, r);
    }
    if (vParams.y < 1.0) { // radial fill, clockwise from twelve o'clock
        float turn = atan(p.x, p.y) / 6.28318530718;
        if (turn < 0.0) turn += 1.0;
        if (turn > vParams.y) c.a = 0.0;
    }
    oColor = vec4(c.rgb * uVeil.a + uVeil.rgb, c.a);
}
)";

} // namespace

// Named rather than file-local: Renderer::Gpu holds these.
namespace RendererDetail {

// A buffer object refilled every frame; grows, never shrinks.
struct StreamBuffer {
    // Generated in Gpu::Build and deleted by ~Gpu; this struct does not free it.
    GLuint Id = 0;
    // Size in bytes of the storage last asked for, which may exceed what the frame used.
    std::size_t Capacity = 0;

    // Replaces the whole contents and leaves the buffer bound to `target`. The id stays the same,
    // so vertex arrays that point at this buffer remain valid when it grows.
    void Upload(GLenum target, const void* data, std::size_t bytes) {
        glBindBuffer(target, Id);
        // At least doubles, so slow growth does not change the size every frame: with 100 bytes
        // held, a request for 120 gives 200 and one for 500 gives 500.
        if (bytes > Capacity) Capacity = std::max(bytes, Capacity * 2);
        // Asking for new storage lets the driver keep the old block for draws still in flight
        // instead of waiting for them. The particle buffer relies on this when it is filled twice
        // in one frame.
        glBufferData(target, static_cast<GLsizeiptr>(Capacity), nullptr, GL_STREAM_DRAW); // orphan
        if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    }
};

struct GpuMesh {
    GLuint Vao = 0;
    GLuint Vertices = 0;
    GLuint Indices = 0;
    GLsizei IndexCount = 0;
    // True for meshes whose inside cannot be seen; DrawMeshes culls back faces only for these.
    bool Closed = false;
};

} // namespace RendererDetail

namespace {
using RendererDetail::StreamBuffer;
using RendererDetail::GpuMesh;

// Records into the vertex array and from the GL_ARRAY_BUFFER bound at the time of the call, so
// both must be bound first. Divisor 0 steps the attribute per vertex, 1 per instance.
void FloatAttribute(GLuint index, int components, GLsizei stride, std::size_t offset, GLuint divisor) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(index, divisor);
}

// An orthographic view along the light over a square of `radius` around the ground point the camera
// looks at, moved in whole shadow-map texels so that shadow edges do not crawl as the camera follows.
glm::mat4 ShadowViewProjection(const ViewParams& view, glm::vec3 toLight, float radius, int size) {
    // How far along the view the covered square is centred. A camera looking down uses the point
    // where its view meets y = 0: from height 10 with Forward.y -0.5 that is 20 units. A level or
    // rising view has no useful such point and keeps the default, and the clamp stops a shallow
    // view from throwing the square far away.
    float distance = 20.0f;
    if (view.Forward.y < -0.05f) distance = std::clamp(-view.Position.y / view.Forward.y, 5.0f, 80.0f);
    const glm::vec3 center = view.Position + view.Forward * distance;
    // lookAt needs an up vector that is not parallel to the view, so a nearly vertical sun uses Z
    // instead of Y.
    const glm::vec3 up = std::abs(toLight.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    // The eye stands two radii towards the sun and the far plane lies at four, so the centre is at
    // about half depth and casters on either side of it are kept.
    const glm::mat4 lightView = glm::lookAtLH(center + toLight * (radius * 2.0f), center, up);
    glm::mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.1f, radius * 4.0f);
    // The world origin serves as a fixed reference: if it lands on a whole texel, so does the grid
    // of every other world point. With a size of 2048, an origin at x 0.5003 is texel 512.307;
    // rounding to 512 gives a shift of -0.0003 and puts it back at 0.5.
    const glm::vec4 origin = projection * lightView * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const float half = static_cast<float>(size) * 0.5f;
    const glm::vec2 texel(origin.x * half, origin.y * half);
    const glm::vec2 snap = (glm::round(texel) - texel) / half;
    // The projection is orthographic, so w is 1 and adding to the translation column moves the
    // finished coordinates directly.
    projection[3][0] += snap.x;
    projection[3][1] += snap.y;
    return projection * lightView;
}

// Gives a stone block 16 x 8 texels. Texels are then 0.075 x 0.0625 m, so only the outermost texel
// centre on each side, 0.0375 or 0.03125 m in, falls within the 0.045 m joint: joints are two
// texels wide between blocks. Another size changes how wide they look.
constexpr int kPatternSize = 128;

// A repeatable pseudo-random value in 0..1 for a lattice point. The arithmetic is unsigned so that
// overflow wraps, which for signed integers would be undefined.
float PatternHash(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Tileable value noise with `cells` lattice cells across the tile, 0..1.
float TileNoise(float u, float v, int cells) {
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // Smoothing the fractions flattens the slope at lattice points, which would otherwise show as
    // creases between cells.
    fx = fx * fx * (3.0f - 2.0f * fx);
    fy = fy * fy * (3.0f - 2.0f * fy);
    // Wraps lattice indices so that the tile's edges meet: with 4 cells, index 4 reads cell 0.
    // Adding `cells` before the second remainder also brings negatives into range, -1 becoming 3.
    const auto at = [cells](int i, int j) { return PatternHash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells); };
    const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) * (1.0f - fy) + (c + (d - c) * fx) * fy;
}

// The pattern texture: red, mottled patches with some grain; green, stone blocks of 1.2 x 0.5 m in
// courses offset by half a block, each its own shade, with darker joints.
std::vector<uint8_t> BakePattern() {
    // Starting at 255 also fills blue and alpha, which the loop does not write.
    std::vector<uint8_t> texels(static_cast<std::size_t>(kPatternSize) * kPatternSize * 4, 255);
    for (int y = 0; y < kPatternSize; ++y) {
        for (int x = 0; x < kPatternSize; ++x) {
            // Samples at texel centres, so that the first and last columns are distinct and the
            // tile repeats evenly.
            const float u = (static_cast<float>(x) + 0.5f) / kPatternSize, v = (static_cast<float>(y) + 0.5f) / kPatternSize;
            // The weights add up to 1, which keeps the sum in 0..1. Each cell count is whole, so
            // each layer tiles; 32 cells over 128 texels make the finest grain 4 texels wide.
            const float patch = 0.5f * TileNoise(u, v, 4) + 0.3f * TileNoise(u, v, 9) + 0.2f * TileNoise(u, v, 32);
            // The tile in metres, 8 blocks by 16 courses. The shaders divide by the same 9.6 and
            // 8.0, so these must agree for blocks to keep their size in the world.
            const float along = u * 9.6f, up = v * 8.0f;
            const int row = static_cast<int>(std::floor(up / 0.5f));
            const float shifted = along + (row % 2 == 1 ? 0.6f : 0.0f);
            // Reaches 8 at the right end of a shifted course: 10.16 m / 1.2 m is 8.47.
            const int block = static_cast<int>(std::floor(shifted / 1.2f));
            const float fu = shifted - 1.2f * static_cast<float>(block), fv = up - 0.5f * static_cast<float>(row);
            const float edge = std::min(std::min(fu, 1.2f - fu), std::min(fv, 0.5f - fv));
            // The remainder gives the half block at the right end (8) the shade of the half block
            // at the left end (0), so a block cut by the tile's edge looks whole when the texture
            // repeats.
            const float stone = edge < 0.045f ? 0.45f : 0.7f + 0.22f * PatternHash(block % 8 + 100, row);
            uint8_t* texel = &texels[(static_cast<std::size_t>(y) * kPatternSize + x) * 4];
            texel[0] = static_cast<uint8_t>(std::lround(std::clamp(patch, 0.0f, 1.0f) * 255.0f));
            texel[1] = static_cast<uint8_t>(std::lround(std::clamp(stone, 0.0f, 1.0f) * 255.0f));
        }
    }
    return texels;
}

// True when an instance carries a surface pattern (drawn with the patterned program).
bool IsPatterned(const MeshInstance& instance) {
    // The shaders take only xyz of the normal columns, which leaves the first w free to carry the
    // pattern strength. Exactly zero means plain; either sign means patterned.
    return instance.NormalMatrix[0].w != 0.0f;
}

// A measure of an instance's size: the sum of the areas its placement gives the unit square in each
// pair of its axes (for a box, half its surface area).
float SurfaceSize(const MeshInstance& instance) {
    // The lengths of the model matrix's columns are the scales along its axes: 2 x 3 x 4 gives 6 +
    // 12 + 8 = 26, half of a box's 52. It only orders draws, so other shapes need no exact figure.
    const float x = glm::length(glm::vec3(instance.Model[0])), y = glm::length(glm::vec3(instance.Model[1])),
                z = glm::length(glm::vec3(instance.Model[2]));
    return x * y + y * z + x * z;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// Owns the GL objects of the renderer. Names start at 0, which the glDelete calls ignore, so an
// instance whose Build stopped half way can still be destroyed.
struct Renderer::Gpu {
    GlProgram MeshProgram, PatternProgram, CurvedPatternProgram, ParticleProgram, ColorProgram, UiPlainProgram, UiTextProgram,
        UiShapeProgram, DepthProgram;
    GLuint ShadowFramebuffer = 0, ShadowTexture = 0, PatternTexture = 0;
    // Stays 0 until the shadow framebuffer is complete; Render takes a value above 0 to mean that
    // there is a map to draw into.
    int ShadowSize = 0;
    bool DepthOnly = false; // the shadow pass: both faces drawn
    std::array<GpuMesh, kPrimitiveTypeCount> Meshes{};
    StreamBuffer Instances, Particles, TrailVertices, UiVertices;
    GLuint ParticleVao = 0, ParticleCorners = 0, TrailVao = 0, UiVao = 0, UiIndices = 0;
    // How many quads the index buffer covers, not how many the current frame draws.
    int UiIndexQuads = 0;
    // Every instance of a frame in drawing order, for one upload: by opaque list, the plain ones of a list
    // before its patterned ones, then the see-through ones.
    std::vector<MeshInstance> Staging;
    // Where each opaque list's instances are in Staging, and how many of them are plain.
    struct ListRange {
        std::size_t First = 0, Plain = 0, Patterned = 0;
    };
    // Indexed by primitive type times two, plus one for mirrored instances: type 3 mirrored is
    // entry 7. Loops over this get the type back as m / 2 and the mirroring as m % 2.
    std::array<ListRange, kPrimitiveTypeCount * 2> Ranges{};

    // Deletes act on the current GL context, so the window's must still exist and be current here.
    ~Gpu() {
        for (GpuMesh& mesh : Meshes) {
            glDeleteVertexArrays(1, &mesh.Vao);
            glDeleteBuffers(1, &mesh.Vertices);
            glDeleteBuffers(1, &mesh.Indices);
        }
        const GLuint buffers[] = {Instances.Id,  Particles.Id,    TrailVertices.Id,
                                  UiVertices.Id, ParticleCorners, UiIndices};
        glDeleteBuffers(static_cast<GLsizei>(std::size(buffers)), buffers);
        const GLuint arrays[] = {ParticleVao, TrailVao, UiVao};
        glDeleteVertexArrays(static_cast<GLsizei>(std::size(arrays)), arrays);
        glDeleteTextures(1, &ShadowTexture);
        glDeleteTextures(1, &PatternTexture);
        glDeleteFramebuffers(1, &ShadowFramebuffer);
    }

    // The depth target the sun's view is drawn into; false when the driver refuses it.
    bool BuildShadowMap(int size) {
        glGenTextures(1, &ShadowTexture);
        glBindTexture(GL_TEXTURE_2D, ShadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes a lookup return the result of comparing the given depth with the stored one, as
        // sampler2DShadow needs, instead of the depth itself.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &ShadowFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, ShadowFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, ShadowTexture, 0);
        // With no colour attachment, both buffers must be switched off for the framebuffer to
        // count as complete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Set only on success. After a failure the texture and framebuffer are left for the
        // destructor to delete.
        if (complete) ShadowSize = size;
        return complete;
    }

    // The mesh shader comes with or without the shadow-map lookups: software GL runs both sides of a
    // branch, so shadows that are off must cost nothing.
    bool Build(bool shadows) {
        const auto variant = [shadows](const char* source, int pattern) {
            std::string text = source;
            // GLSL wants #version before anything else, so the defines go in after the first line
            // break. Both stages of a program must get the same defines, or their inputs and
            // outputs would not match.
            text.insert(text.find('\n') + 1, std::string(shadows ? "#define SHADOWS 1\n" : "#define SHADOWS 0\n") +
                                                  "#define PATTERN " + std::to_string(pattern) + "\n" +
                                                  (pattern == 1 ? "#define FACE flat\n" : "#define FACE\n"));
            return text;
        };
        // The chain stops at the first program that fails, before any buffer or vertex array is
        // made.
        if (!MeshProgram.Build("mesh", variant(kMeshVertex, 0).c_str(), variant(kMeshFragment, 0).c_str()) ||
            !PatternProgram.Build("patterned mesh", variant(kMeshVertex, 1).c_str(),
                                  variant(kMeshFragment, 1).c_str()) ||
            !CurvedPatternProgram.Build("patterned curved mesh", variant(kMeshVertex, 2).c_str(),
                                        variant(kMeshFragment, 2).c_str()) ||
            !ParticleProgram.Build("particle", kParticleVertex, kParticleFragment) ||
            !ColorProgram.Build("trail", kColorVertex, kColorFragment) ||
            !UiPlainProgram.Build("ui", kUiVertex, kUiPlainFragment) ||
            !UiTextProgram.Build("ui text", kUiVertex, kUiTextFragment) ||
            !UiShapeProgram.Build("ui shapes", kUiVertex, kUiShapeFragment) ||
            !DepthProgram.Build("depth", kDepthVertex, kDepthFragment)) {
            return false;
        }
        // The stream buffers need their names before the vertex arrays below are set up, because
        // an attribute pointer remembers the buffer bound when it was recorded.
        glGenBuffers(1, &Instances.Id);
        glGenBuffers(1, &Particles.Id);
        glGenBuffers(1, &TrailVertices.Id);
        glGenBuffers(1, &UiVertices.Id);

        for (int i = 0; i < kPrimitiveTypeCount; ++i) {
            const MeshData& data = GetPrimitiveMesh(static_cast<PrimitiveType>(i));
            GpuMesh& mesh = Meshes[static_cast<std::size_t>(i)];
            glGenVertexArrays(1, &mesh.Vao);
            glGenBuffers(1, &mesh.Vertices);
            glGenBuffers(1, &mesh.Indices);
            glBindVertexArray(mesh.Vao);
            glBindBuffer(GL_ARRAY_BUFFER, mesh.Vertices);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.Vertices.size() * sizeof(MeshVertex)),
                         data.Vertices.data(), GL_STATIC_DRAW);
            // Only the per-vertex attributes are recorded here; locations 2 to 9 change with each
            // draw and are set by BindInstances.
            FloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, Position), 0);
            FloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, Normal), 0);
            // The index buffer binding belongs to the vertex array, so this must happen while
            // mesh.Vao is bound. Drawing then needs only the vertex array.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.Indices);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(data.Indices.size() * sizeof(uint32_t)), data.Indices.data(),
                         GL_STATIC_DRAW);
            mesh.IndexCount = static_cast<GLsizei>(data.Indices.size());
            mesh.Closed = data.Closed;
        }

        // Lower left, lower right, upper left, upper right: the order in which a four-vertex
        // triangle strip covers a square.
        const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
        glGenVertexArrays(1, &ParticleVao);
        glGenBuffers(1, &ParticleCorners);
        glBindVertexArray(ParticleVao);
        glBindBuffer(GL_ARRAY_BUFFER, ParticleCorners);
        glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
        FloatAttribute(0, 2, 2 * sizeof(float), 0, 0);
        glBindBuffer(GL_ARRAY_BUFFER, Particles.Id);
        // Divisor 1 hands all four corners the same particle. Upload keeps the buffer's name, so
        // these pointers are recorded only once.
        FloatAttribute(1, 4, sizeof(ParticleInstance), offsetof(ParticleInstance, PositionSize), 1);
        FloatAttribute(2, 4, sizeof(ParticleInstance), offsetof(ParticleInstance, Color), 1);

        glGenVertexArrays(1, &TrailVao);
        glBindVertexArray(TrailVao);
        glBindBuffer(GL_ARRAY_BUFFER, TrailVertices.Id);
        FloatAttribute(0, 3, sizeof(ColorVertex), offsetof(ColorVertex, Position), 0);
        FloatAttribute(1, 4, sizeof(ColorVertex), offsetof(ColorVertex, Color), 0);

        glGenVertexArrays(1, &UiVao);
        glGenBuffers(1, &UiIndices);
        glBindVertexArray(UiVao);
        glBindBuffer(GL_ARRAY_BUFFER, UiVertices.Id);
        FloatAttribute(0, 3, sizeof(UiVertex), offsetof(UiVertex, Position), 0);
        FloatAttribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, Uv), 0);
        FloatAttribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, Color), 0);
        FloatAttribute(3, 4, sizeof(UiVertex), offsetof(UiVertex, Params), 0);
        // Attaches the still empty index buffer to the vertex array; EnsureUiIndices fills it when
        // there is UI to draw.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, UiIndices);
        // Unbinds the vertex array so that a later index buffer binding does not end up in it.
        glBindVertexArray(0);

        const std::vector<uint8_t> pattern = BakePattern();
        glGenTextures(1, &PatternTexture);
        glBindTexture(GL_TEXTURE_2D, PatternTexture);
        // The texture has a single level. The default minification filter expects mipmaps and
        // would leave it incomplete, so this line is required.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Pattern coordinates are world positions divided by the tile size and run far outside
        // 0..1, so both directions must repeat.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPatternSize, kPatternSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pattern.data());

        return true;
    }

    // The program for patterned instances of `mesh`: flat faces take their pattern per vertex.
    const GlProgram& PatternProgramFor(PrimitiveType mesh) const {
        // In the per-vertex program a curved mesh could choose different planes at the corners of
        // one triangle and smear the pattern between them, so a type belongs here only if its
        // faces are flat.
        const bool flat = mesh == PrimitiveType::Box || mesh == PrimitiveType::Plane || mesh == PrimitiveType::Quad;
        return flat ? PatternProgram : CurvedPatternProgram;
    }

    // Points a mesh's per-instance attributes at instance `first` of the instance buffer.
    void BindInstances(const GpuMesh& mesh, std::size_t first) {
        glBindVertexArray(mesh.Vao);
        glBindBuffer(GL_ARRAY_BUFFER, Instances.Id);
        // The starting instance goes into the attribute offsets because OpenGL 3.3 has no draw
        // call with a base instance. That is why the attributes are recorded again for each draw.
        const std::size_t base = first * sizeof(MeshInstance);
        // A matrix takes one location per column: the model uses 2 to 5, the normal matrix 6 to 8
        // and the colour 9, as the mesh vertex shader declares them.
        for (GLuint c = 0; c < 4; ++c) {
            FloatAttribute(2 + c, 4, sizeof(MeshInstance),
                           base + offsetof(MeshInstance, Model) + c * sizeof(glm::vec4), 1);
        }
        for (GLuint c = 0; c < 3; ++c) {
            FloatAttribute(6 + c, 4, sizeof(MeshInstance),
                           base + offsetof(MeshInstance, NormalMatrix) + c * sizeof(glm::vec4), 1);
        }
        FloatAttribute(9, 4, sizeof(MeshInstance), base + offsetof(MeshInstance, Color), 1);
    }

    // Draws `count` instances from `first` with whatever program is in use, so the caller picks
    // that beforehand. It leaves culling and winding as this mesh needed them; passes that draw
    // something else must set culling themselves.
    void DrawMeshes(const GpuMesh& mesh, std::size_t first, std::size_t count, bool mirrored) {
        if (count == 0) return;
        // Open meshes are visible from behind and keep both faces. The shadow pass also draws
        // both, so that either side can cast.
        if (mesh.Closed && !DepthOnly)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        // Outward triangles wind clockwise on screen in this left-handed world; a mirroring
        // placement turns them round.
        glFrontFace(mirrored ? GL_CCW : GL_CW);
        BindInstances(mesh, first);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(count));
    }

    // Makes sure the index buffer covers `quads`. The indices are the same for every frame, so it
    // is rewritten only when it has to grow: from nothing, 10 quads make 256; then 300 make 512,
    // and 1300 make 1300.
    void EnsureUiIndices(int quads) {
        if (quads <= UiIndexQuads) return;
        const int wanted = std::max(quads, std::max(256, UiIndexQuads * 2));
        std::vector<uint32_t> indices(static_cast<std::size_t>(wanted) * 6);
        for (int q = 0; q < wanted; ++q) {
            // Each quad has four vertices and two triangles sharing the diagonal from the first to
            // the third: quad 2 starts at vertex 8 and gives 8, 9, 10 and 8, 10, 11.
            const auto v = static_cast<uint32_t>(q * 4);
            const uint32_t pattern[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
            std::copy(pattern, pattern + 6, indices.begin() + q * 6);
        }
        // Bound first because the index buffer binding below is stored in the current vertex
        // array.
        glBindVertexArray(UiVao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, UiIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        UiIndexQuads = wanted;
    }

    // Draws batches in list order, which blending depends on. The vertices must be uploaded and
    // the indices grown beforehand, and the caller chooses the depth test.
    void DrawUi(const std::vector<UiBatch>& batches, const glm::mat4& matrix, const glm::vec4& veil) {
        if (batches.empty()) return;
        // Uniforms belong to a program, so each one needs its own copy of the matrix and veil.
        for (const GlProgram* program : {&UiPlainProgram, &UiTextProgram, &UiShapeProgram}) {
            program->Use();
            glUniformMatrix4fv(program->Uniform("uMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
            glUniform1i(program->Uniform("uTexture"), 0);
            glUniform4fv(program->Uniform("uVeil"), 1, glm::value_ptr(veil));
        }
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(UiVao);
        // The loop above left the shape program in use, so tracking starts there. This must name
        // the last program of that list, or the first batch could be drawn with the wrong one.
        const GlProgram* current = &UiShapeProgram;
        for (const UiBatch& batch : batches) {
            // A texture takes precedence over Shaped, so a textured batch ignores the disc and
            // fill parameters.
            const GlProgram* wanted = batch.Texture ? &UiTextProgram : batch.Shaped ? &UiShapeProgram : &UiPlainProgram;
            if (wanted != current) {
                wanted->Use();
                current = wanted;
            }
            if (batch.Texture) glBindTexture(GL_TEXTURE_2D, batch.Texture);
            // The last argument is a byte offset into the index buffer: a batch starting at quad
            // 10 begins at 10 x 6 x 4 = 240.
            glDrawElements(GL_TRIANGLES, batch.QuadCount * 6, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::size_t>(batch.FirstQuad) * 6 *
                                                         sizeof(uint32_t)));
        }
    }
};

// Returns nullptr when a program cannot be built, since nothing could be drawn then, but carries
// on with a warning when only the shadow map fails. The context is made current first because
// Build calls GL at once.
std::unique_ptr<Renderer> Renderer::Create(Window& window, RendererSettings settings) {
    window.MakeCurrent();
    std::unique_ptr<Renderer> renderer(new Renderer(window, std::move(settings)));
    if (!renderer->_gpu->Build(renderer->_settings.ShadowMapSize > 0)) {
        Log::Error("Renderer: the GL pipeline could not be built; nothing can be drawn");
        return nullptr;
    }
    if (renderer->_settings.ShadowMapSize > 0 && !renderer->_gpu->BuildShadowMap(renderer->_settings.ShadowMapSize))
        Log::Warning("Renderer: the shadow map could not be made; the scene is drawn without shadows");
    return renderer;
}

// Gpu starts with empty names only; the GL objects it holds are made by Create through Build and
// BuildShadowMap.
Renderer::Renderer(Window& window, RendererSettings settings)
    : _window(window), _settings(std::move(settings)), _text(_settings.FontPath, _settings.FallbackFontPath),
      _gpu(std::make_unique<Gpu>()) {}

// Defined here, where Gpu is a complete type, as the unique_ptr holding it needs for deletion.
Renderer::~Renderer() = default;

RenderTarget Renderer::GetTarget() const {
    return _offscreen ? _offscreen->GetTarget() : _window.GetTarget();
}

// Blocks until the queued GL commands have completed, which Render itself does not wait for.
void Renderer::Finish() {
    glFinish();
}

// Draws into the current target without presenting it. Without a usable camera the scene passes
// are skipped, but the target is still cleared and gathered UI is drawn.
void Renderer::Render(const SceneManager& scenes) {
    const auto start = std::chrono::steady_clock::now();
    const RenderTarget target = GetTarget();
    const Camera* camera = Camera::Main();
    if (camera && &camera->GetManager() != &scenes) camera = nullptr; // another world's camera
    const ViewParams view = ViewParams::Make(camera, target.Width, target.Height);
    // Must come before the clear, since the veil that tints the clear colour is among the results.
    _drawList.Gather(scenes, view, &_text);
    Gpu& gpu = *_gpu;

    glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer);
    glViewport(0, 0, target.Width, target.Height);
    // Scissor and write masks also limit glClear, so they are reset before it. The depth mask
    // matters most, as the blended passes switch it off.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    // The screen's folded dimming (see DrawList.h) applies to everything under the screen UI.
    const ScreenVeil& screenVeil = _drawList.GetVeil();
    const glm::vec4 veil(screenVeil.Add, screenVeil.Keep);
    // The background gets the same dimming the shaders apply to surfaces: a channel of 0.4 with
    // 0.5 kept and 0.1 added is cleared to 0.3.
    const glm::vec3 clear = glm::vec3(_settings.ClearColor) * screenVeil.Keep + screenVeil.Add;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Colour blends by alpha, while alpha itself accumulates as coverage: drawing 0.5 over an
    // opaque 1 leaves 0.5 + 1 x 0.5 = 1, so the target does not turn see-through.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    if (view.HasCamera && !_drawList.IsSceneCovered()) {
        // Meshes: every opaque list (plain instances, then patterned ones), then the see-through ones,
        // in one instance buffer.
        gpu.Staging.clear();
        // Even entries are the ordinary instances of a type and odd ones its mirrored instances,
        // kept apart because they need the opposite front-face winding.
        for (int m = 0; m < kPrimitiveTypeCount * 2; ++m) {
            const auto& list = _drawList.GetOpaque(static_cast<PrimitiveType>(m / 2), m % 2 == 1);
            Gpu::ListRange& range = gpu.Ranges[static_cast<std::size_t>(m)];
            range.First = gpu.Staging.size();
            // Two walks over the list put its plain instances together before its patterned ones,
            // so each group can be drawn with one call.
            for (const MeshInstance& instance : list)
                if (!IsPatterned(instance)) gpu.Staging.push_back(instance);
            range.Plain = gpu.Staging.size() - range.First;
            for (const MeshInstance& instance : list)
                if (IsPatterned(instance)) gpu.Staging.push_back(instance);
            // Counted before the next list is added. For the same reason the sort below can run to
            // the end of Staging: at this point only this list's patterned instances lie there.
            range.Patterned = gpu.Staging.size() - range.First - range.Plain;
            // Smaller patterned surfaces before larger ones: the big ones (the ground under the road,
            // the walls and everything standing on it) then fail the depth test where they are hidden
            // and skip their shading there.
            std::sort(gpu.Staging.begin() + static_cast<std::ptrdiff_t>(range.First + range.Plain), gpu.Staging.end(),
                      [](const MeshInstance& a, const MeshInstance& b) { return SurfaceSize(a) < SurfaceSize(b); });
        }
        // The see-through meshes keep their gathered order, so entry i of that list is instance
        // firstTransparent + i in the buffer.
        const std::size_t firstTransparent = gpu.Staging.size();
        for (const TransparentMesh& mesh : _drawList.GetTransparent()) gpu.Staging.push_back(mesh.Instance);
        gpu.Instances.Upload(GL_ARRAY_BUFFER, gpu.Staging.data(), gpu.Staging.size() * sizeof(MeshInstance));

        // Light directions point the way the light travels, whereas the shaders want the vector
        // towards the sun. A light in the scene replaces both the direction and the colour from
        // the settings.
        glm::vec3 toLight = -_settings.LightDirection;
        glm::vec3 lightColor = _settings.LightColor;
        if (const DirectionalLight* light = _drawList.GetLight()) {
            toLight = -light->GetTransform().Forward();
            lightColor = glm::vec3(light->Color) * light->Intensity;
        }
        // Normalizing a zero vector would give NaN and spoil all shading, so a light without
        // direction shines from straight above.
        toLight = glm::length(toLight) > 0.0f ? glm::normalize(toLight) : glm::vec3(0.0f, 1.0f, 0.0f);
        // The sun's view of the opaque meshes around where the camera looks, for the shadows.
        const bool shadows = gpu.ShadowSize > 0;
        glm::mat4 lightViewProjection(1.0f);
        if (shadows) {
            lightViewProjection = ShadowViewProjection(view, toLight, _settings.ShadowRadius, gpu.ShadowSize);
            glBindFramebuffer(GL_FRAMEBUFFER, gpu.ShadowFramebuffer);
            glViewport(0, 0, gpu.ShadowSize, gpu.ShadowSize);
            glClear(GL_DEPTH_BUFFER_BIT);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
            glDisable(GL_BLEND);
            // Pushes the stored depths slightly away from the sun, more on steep slopes, so that
            // lit surfaces do not shadow themselves. The bias in the shader's Lit() adds to it;
            // too much of either detaches shadows from their casters.
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(1.5f, 3.0f);
            gpu.DepthProgram.Use();
            glUniformMatrix4fv(gpu.DepthProgram.Uniform("uViewProjection"), 1, GL_FALSE,
                               glm::value_ptr(lightViewProjection));
            // Turns culling off in DrawMeshes. It must be cleared again after the loop, or the
            // colour passes would shade the hidden faces of closed meshes.
            gpu.DepthOnly = true;
            for (int m = 0; m < kPrimitiveTypeCount * 2; ++m) {
                const Gpu::ListRange& range = gpu.Ranges[static_cast<std::size_t>(m)];
                // Planes receive shadows but are not drawn as casters. For the other types the
                // pattern does not matter to depth, so the plain and patterned instances, which
                // lie next to each other, go in one draw.
                if (static_cast<PrimitiveType>(m / 2) != PrimitiveType::Plane)
                    gpu.DrawMeshes(gpu.Meshes[static_cast<std::size_t>(m / 2)], range.First,
                                   range.Plain + range.Patterned, m % 2 == 1);
            }
            gpu.DepthOnly = false;
            glDisable(GL_POLYGON_OFFSET_FILL);
            // Returns to the frame's own target and viewport, which the shadow pass replaced.
            glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer);
            glViewport(0, 0, target.Width, target.Height);
        }

        for (const GlProgram* program : {&gpu.MeshProgram, &gpu.PatternProgram, &gpu.CurvedPatternProgram}) {
            program->Use();
            glUniformMatrix4fv(program->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.ViewProjection));
            glUniformMatrix4fv(program->Uniform("uLightViewProjection"), 1, GL_FALSE,
                               glm::value_ptr(lightViewProjection));
            // The shadow map sits on unit 1 and the pattern on unit 2, leaving unit 0 to the UI's
            // textures. The two must differ, because GL rejects a draw in which samplers of
            // different types share a unit.
            glUniform1i(program->Uniform("uShadowMap"), 1);
            glUniform1f(program->Uniform("uShadowTexel"), shadows ? 1.0f / static_cast<float>(gpu.ShadowSize) : 0.0f);
            glUniform1i(program->Uniform("uPattern"), 2);
            glUniform3fv(program->Uniform("uToLight"), 1, glm::value_ptr(toLight));
            glUniform3fv(program->Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
            glUniform3fv(program->Uniform("uAmbient"), 1, glm::value_ptr(_settings.AmbientColor));
            glUniform4fv(program->Uniform("uVeil"), 1, glm::value_ptr(veil));
        }
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadows ? gpu.ShadowTexture : 0);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, gpu.PatternTexture);
        glActiveTexture(GL_TEXTURE0);
        // Set here although the shadow pass sets the same, because that pass may be skipped and
        // the UI of the previous frame ends with the depth test off.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        glCullFace(GL_BACK);
        // Plain surfaces first: they are the figures and props standing in front of the patterned
        // ground and walls, which then skip the hidden part of their shading.
        gpu.MeshProgram.Use();
        for (int m = 0; m < kPrimitiveTypeCount * 2; ++m) {
            const Gpu::ListRange& range = gpu.Ranges[static_cast<std::size_t>(m)];
            gpu.DrawMeshes(gpu.Meshes[static_cast<std::size_t>(m / 2)], range.First, range.Plain, m % 2 == 1);
        }
        // Lists from the last mesh type to the first, so that boxes (the ground, the walls) come last.
        for (int m = kPrimitiveTypeCount * 2 - 1; m >= 0; --m) {
            const Gpu::ListRange& range = gpu.Ranges[static_cast<std::size_t>(m)];
            // Avoids switching programs for a list that has nothing patterned.
            if (range.Patterned == 0) continue;
            gpu.PatternProgramFor(static_cast<PrimitiveType>(m / 2)).Use();
            gpu.DrawMeshes(gpu.Meshes[static_cast<std::size_t>(m / 2)], range.First + range.Plain, range.Patterned,
                           m % 2 == 1);
        }
        // Ground shadows: soft discs lying flat, blended over the opaque meshes.
        const auto& shadowDiscs = _drawList.GetGroundShadows();
        if (!shadowDiscs.empty()) {
            glEnable(GL_BLEND);
            // The discs are still tested against the meshes but write no depth, so overlapping
            // ones blend instead of cutting each other off.
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            gpu.Particles.Upload(GL_ARRAY_BUFFER, shadowDiscs.data(), shadowDiscs.size() * sizeof(ParticleInstance));
            gpu.ParticleProgram.Use();
            glUniformMatrix4fv(gpu.ParticleProgram.Uniform("uViewProjection"), 1, GL_FALSE,
                               glm::value_ptr(view.ViewProjection));
            glUniform4fv(gpu.ParticleProgram.Uniform("uVeil"), 1, glm::value_ptr(veil));
            // World X and Z as the square's axes turn the camera-facing particle into a disc lying
            // on the ground.
            const glm::vec3 flatRight(1.0f, 0.0f, 0.0f), flatUp(0.0f, 0.0f, 1.0f);
            glUniform3fv(gpu.ParticleProgram.Uniform("uRight"), 1, glm::value_ptr(flatRight));
            glUniform3fv(gpu.ParticleProgram.Uniform("uUp"), 1, glm::value_ptr(flatUp));
            glBindVertexArray(gpu.ParticleVao);
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadowDiscs.size()));
        }

        // See-through meshes, far to near, one draw per run of the same mesh and program.
        const auto& transparent = _drawList.GetTransparent();
        // Repeated here because the block above runs only when there are ground shadows.
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        // Only neighbours are merged, so the far-to-near order holds. Box, box, sphere, box makes
        // three draws of 2, 1 and 1 instances; joining the last box to the first two would draw it
        // too early.
        for (std::size_t i = 0; i < transparent.size();) {
            const bool patterned = IsPatterned(transparent[i].Instance);
            std::size_t end = i + 1;
            while (end < transparent.size() && transparent[end].Mesh == transparent[i].Mesh &&
                   transparent[end].Mirrored == transparent[i].Mirrored &&
                   IsPatterned(transparent[end].Instance) == patterned) {
                ++end;
            }
            (patterned ? gpu.PatternProgramFor(transparent[i].Mesh) : gpu.MeshProgram).Use();
            gpu.DrawMeshes(gpu.Meshes[static_cast<std::size_t>(transparent[i].Mesh)], firstTransparent + i, end - i,
                           transparent[i].Mirrored);
            i = end;
        }
        // The last mesh draw may have left culling on, which would drop trail triangles seen from
        // behind.
        glDisable(GL_CULL_FACE);

        // Trails and particles: blended, tested against the meshes, writing no depth.
        const auto& trail = _drawList.GetTrailTriangles();
        if (!trail.empty()) {
            gpu.TrailVertices.Upload(GL_ARRAY_BUFFER, trail.data(), trail.size() * sizeof(ColorVertex));
            gpu.ColorProgram.Use();
            glUniformMatrix4fv(gpu.ColorProgram.Uniform("uViewProjection"), 1, GL_FALSE,
                               glm::value_ptr(view.ViewProjection));
            glUniform4fv(gpu.ColorProgram.Uniform("uVeil"), 1, glm::value_ptr(veil));
            glBindVertexArray(gpu.TrailVao);
            // Three vertices make a triangle and there is no index buffer, so the count is that of
            // the vertices.
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(trail.size()));
        }
        const auto& particles = _drawList.GetParticles();
        if (!particles.empty()) {
            // Refills the buffer the ground shadows used. Their draw has already been issued and
            // keeps its own data.
            gpu.Particles.Upload(GL_ARRAY_BUFFER, particles.data(),
                                 particles.size() * sizeof(ParticleInstance));
            gpu.ParticleProgram.Use();
            glUniformMatrix4fv(gpu.ParticleProgram.Uniform("uViewProjection"), 1, GL_FALSE,
                               glm::value_ptr(view.ViewProjection));
            glUniform4fv(gpu.ParticleProgram.Uniform("uVeil"), 1, glm::value_ptr(veil));
            // The camera's own axes make each square face the viewer.
            glUniform3fv(gpu.ParticleProgram.Uniform("uRight"), 1, glm::value_ptr(view.Right));
            glUniform3fv(gpu.ParticleProgram.Uniform("uUp"), 1, glm::value_ptr(view.Up));
            glBindVertexArray(gpu.ParticleVao);
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size()));
        }
    }

    // UI: world-space canvases among the meshes, then the screen over everything.
    const auto& uiVertices = _drawList.GetUiVertices();
    // Stands outside the camera block, so that screen UI also appears without a camera or when it
    // covers the scene.
    if (!uiVertices.empty()) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        // World and screen batches index into the same vertices, so one upload and one index
        // buffer sized for the total serve both.
        gpu.EnsureUiIndices(_drawList.GetUiQuadCount());
        gpu.UiVertices.Upload(GL_ARRAY_BUFFER, uiVertices.data(), uiVertices.size() * sizeof(UiVertex));
        // World canvases are hidden by nearer meshes; the screen UI that follows is drawn with the
        // test off, in its list order alone.
        glEnable(GL_DEPTH_TEST);
        gpu.DrawUi(_drawList.GetWorldUiBatches(), view.ViewProjection, veil);
        glDisable(GL_DEPTH_TEST);
        // Pixel coordinates with the origin at the top left and y growing downwards: on an 800 x
        // 600 target (0, 0) maps to (-1, 1) and (800, 600) to (1, -1).
        const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(target.Width),
                                            static_cast<float>(target.Height), 0.0f, -1.0f, 1.0f);
        // Keeping everything and adding nothing is the neutral veil: the screen UI lies above the
        // dimming and shows its own colours.
        gpu.DrawUi(_drawList.GetScreenUiBatches(), pixels, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    // glGetError also clears the flag it returns, and it is called every frame even after the one
    // report.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR && !_reportedGlError) {
        _reportedGlError = true; // once: a broken driver state would otherwise flood the log every frame
        Log::Error("Renderer: OpenGL reported error " + std::to_string(error) + " while drawing a frame");
    }
    _text.EndFrame();
    // Measures from before the gathering to the last submitted command on the CPU; the driver may
    // still be working on the frame.
    _timer.Record(MillisecondsSince(start));
}

} // namespace Engine
