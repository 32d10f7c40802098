/*
 * Turns one camera's view into GL draws. `Draw` collects the items into the queue, works out what
 * holds for the whole view, prepares viewport, depth range and clears, then walks the items in
 * queue order, switching program only where the feature bits change. The order matters: lights are
 * stored relative to the camera position that the queue holds after collecting, and clearing
 * depends on what the queue found out about covers, glow and depths. The view's uniforms are sent
 * again after each switch, since GL keeps uniform values per program.
 */
#include "engine/render/gl/ScenePass.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

#include "base/Numbers.h"
#include "engine/internal/Roster.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/gl/SceneShader.h"

namespace vorlane::gl {
namespace {

// Bit i turns on the macro at place i in the list that the constructor gives to `programs`, so
// both must change together: `kOutline`, 1 << 7, sets the eighth name, OUTLINE. The combined bits
// are also the key of the compiled variant.
enum Feature : unsigned {
    kShapes = 1 << 0,
    kSkinned = 1 << 1,
    kBlendsBones = 1 << 2,
    kLit = 1 << 3,
    kTextured = 1 << 4,
    kBlended = 1 << 5,
    kDissolves = 1 << 6,
    kOutline = 1 << 7,
    kUnfogged = 1 << 8,
};

// Each value is an index into the uniform names listed in the constructor, so the two orders must
// agree: `uColor` is 10 and stands eleventh there.
enum Uniform {
    uMatrices,
    uViewProjection,
    uForward,
    uFogRamp,
    uFogColor,
    uAmbient,
    uMainLight,
    uLocalLights,
    uLocalLightCount,
    uCoverage,
    uColor,
    uEmission,
    uFlashAndRim,
    uOutline,
    uDissolve,
    uEdgeColor,
    uCovering
};

/// What a light of intensity 1 adds to the ambient light.
constexpr float kMainLightGain = 0.165f;
constexpr float kLocalLightGain = 0.055f;
/// Where the ambient light comes from when no main light shines.
constexpr Vec3 kSkyDirection{-0.40f, 0.80f, -0.45f};

Vec3 Rgb(Color color) {
    return {color.r, color.g, color.b};
}

// Chooses the program variant for an item. A lit, textured, opaque mesh without bones gives 8 + 16
// = 24. An outline returns early, without light, texture or dissolve, as it is drawn in one flat
// colour. A skinned item must have a mesh.
unsigned FeaturesOf(const RenderQueue::Item& item) {
    unsigned bits = item.mesh ? 0U : kShapes;
    if (item.skinned) bits |= item.mesh->BlendsBones() ? kSkinned | kBlendsBones : kSkinned;
    if (item.outlineWidth > 0) return bits | kOutline;

    const Shader& shader = item.material->GetShader();
    if (shader.lit) bits |= kLit;
    if (shader.blended) bits |= kBlended;
    if (shader.dissolves) bits |= kDissolves;
    if (item.material->baseMap) bits |= kTextured;
    // The shader tests UNFOGGED only for textured, opaque surfaces. Elsewhere the bit would build
    // a second program with the same code and cost a needless switch.
    if (item.unfogged && (bits & kTextured) && !shader.blended) bits |= kUnfogged;
    return bits;
}

// Shapes carry neither normal nor skin data; the SHAPES variant uses a fixed upward normal and no
// glow instead. Colour bytes are normalized, so 255 arrives as 1.
void DescribeShapeVertex() {
    SetAttribute(kPosition, 3, GL_FLOAT, false, sizeof(ShapeVertex), offsetof(ShapeVertex, position));
    SetAttribute(kUv, 2, GL_FLOAT, false, sizeof(ShapeVertex), offsetof(ShapeVertex, uv));
    SetAttribute(kColor, 4, GL_UNSIGNED_BYTE, true, sizeof(ShapeVertex), offsetof(ShapeVertex, color));
}

void SetCapability(GLenum capability, bool on) {
    (on ? glEnable : glDisable)(capability);
}

/// The three vectors that the shader reads for a spot or point light.
std::array<Vec4, 3> PackLocalLight(const Light& light, Vec3 cameraPosition) {
    Vec3 axis;
    float offset = 1;
    if (light.type == Light::Type::Spot) {
        // The shader computes offset + slope * cos(angle from the axis), clamped to 0..1: 0 at the
        // outer edge, 1 at the inner. With a spot angle of 120 and an inner one of 0, outer is
        // 0.5, slope 2 and offset -1, which gives 1 on the axis and 0 at 60 degrees. The floor of
        // 0.001 caps the slope at 1000 where both angles are equal.
        const float outer = std::cos(light.spotAngle * Math::kDegToRad / 2);
        const float slope = 1 / std::max(std::cos(light.innerSpotAngle * Math::kDegToRad / 2) - outer, 0.001f);
        axis = light.node->Forward() * slope;
        offset = -outer * slope;
    }
    // The position is relative to the camera, like those in the shader. Its w makes the light end
    // at its range: for range 10 it is 0.01, so at distance 5 the falloff factor is 1 - 25 * 0.01
    // = 0.75, and at 10 it is 0.
    return {Vec4(light.node->Position() - cameraPosition, 1 / std::max(light.range * light.range, 0.001f)),
            Vec4(Rgb(light.color) * (light.intensity * kLocalLightGain), offset), Vec4(axis, 0)};
}

}  // namespace

ScenePass::ScenePass(bool skipsCoveredClears)
    : skipsCoveredClears(skipsCoveredClears),
      programs(kSceneVertexShader, kSceneFragmentShader,
               {"SHAPES", "SKINNED", "BLENDS_BONES", "LIT", "TEXTURED", "BLENDED", "DISSOLVES", "OUTLINE", "UNFOGGED"},
               {"uMatrices", "uViewProjection", "uForward", "uFogRamp", "uFogColor", "uAmbient", "uMainLight",
                "uLocalLights", "uLocalLightCount", "uCoverage", "uColor", "uEmission", "uFlashAndRim", "uOutline",
                "uDissolve", "uEdgeColor", "uCovering"}) {}

void ScenePass::Draw(const Camera& camera, int width, int height, FrameStatistics& statistics, RenderTarget* target,
                     const Hiding& hidden) {
    queue.Collect(camera, camera.viewport.Size() * Vec2(static_cast<float>(width), static_cast<float>(height)));
    PrepareView(camera);
    const Rect glowing = queue.GlowArea();
    const Rect& viewport = camera.viewport;
    // The queue gives parts as shares of the viewport, while callers get shares of the
    // framebuffer. In a viewport with x 0.5 and width 0.5, a part at 0.5 lands at 0.75.
    const auto inViewport = [&](const Rect& part) {
        return Rect{viewport.x + part.x * viewport.width, viewport.y + part.y * viewport.height,
                    part.width * viewport.width, part.height * viewport.height};
    };
    glowArea = glowing.IsEmpty() ? Rect{} : inViewport(glowing);
    glowParts.clear();
    if (!glowing.IsEmpty()) std::ranges::transform(queue.GlowParts(), std::back_inserter(glowParts), inViewport);
    // The spans point into the members `glowArea` and `glowParts`, so both must be final before
    // this line.
    const std::span<const Rect> glows = glowArea.IsEmpty()  ? std::span<const Rect>()
                                        : glowParts.empty() ? std::span<const Rect>(&glowArea, 1)
                                                            : std::span<const Rect>(glowParts);
    Clear(camera, width, height, target, hidden ? hidden(glows) : std::span<const PixelRect>());
    // All shapes of the view share one upload; each item then draws its own run of indices from
    // it.
    shapes.Upload(std::as_bytes(queue.ShapeVertices()), std::as_bytes(queue.ShapeIndices()), DescribeShapeVertex);
    if (!queue.PickedIndices().empty()) picked.Upload(queue.PickedIndices());

    glEnable(GL_DEPTH_TEST);
    // Equal depths pass, so that a surface exactly at the far end still shows over a cleared
    // depth, and of two at the same depth the later one wins.
    glDepthFunc(GL_LEQUAL);
    // Both start empty, which differs from any value: the first item therefore counts as a state
    // change and selects its program.
    std::optional<unsigned> current;
    std::optional<PixelState> pixelState;
    for (const RenderQueue::Item& item : queue.Items()) {
        const unsigned features = FeaturesOf(item);
        const PixelState state = PixelStateOf(item, features, view.coverage, pixelState.value_or(PixelState{}));
        if (std::exchange(pixelState, state) != state) ++statistics.sceneStateChanges;
        if (std::exchange(current, features) != features) {
            programs.Use(features);
            SendView();
        }
        SendItem(item);
        SetBlendAndCull(item);
        if (features & kTextured) GpuResources::Bind(*item.material->baseMap, 0, item.textureLevel);
        if (item.mesh) {
            // A mesh that cannot be bound is left out of the draw and triangle counts too.
            if (!GpuResources::Bind(*item.mesh)) continue;
        } else {
            shapes.Bind();
        }
        // Picked triangles use the mesh's vertices with the index buffer uploaded above, so
        // `firstIndex` counts within that buffer, not within the mesh's own.
        if (item.picked) {
            GpuResources::DrawPicked(*item.mesh, picked.Id(), item.firstIndex, item.indexCount);
        } else {
            DrawTriangles(item.firstIndex, item.indexCount);
        }
        ++statistics.drawCalls;
        statistics.triangles += static_cast<int>(item.indexCount / 3);
    }
    // Whatever draws next finds these tests off and the full depth range, which `Clear` may have
    // narrowed.
    for (const GLenum capability : {GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND}) glDisable(capability);
    glDepthRangef(0, 1);
    statistics.renderersDrawn += queue.DrawnCount();
    statistics.renderersCulled += queue.CulledCount();
}

ScenePass::PixelState ScenePass::PixelStateOf(const RenderQueue::Item& item, unsigned features, bool coverage,
                                              const PixelState& before) {
    // What a program does not read stays as the draw before left it.
    PixelState state = before;
    state.features = features;
    if (features & kTextured) {
        state.texture = item.material->baseMap.get();
        state.textureLevel = item.textureLevel;
    }
    const Shader& shader = item.material->GetShader();
    const SurfaceValues& values = item.values;
    // Follows the same cases as `SetBlendAndCull` and must change with it. It asks the shader
    // rather than `features`, because an outline's bits leave out `kBlended`. A blended surface
    // with additive 0.5 gives 3 in a texture, and 2 on the screen unless its shader glows.
    state.blending = !shader.blended ? 0 : values.additive == 1 ? 1 : coverage || shader.glows ? 3 : 2;
    if (features & kBlended) state.covering = 1 - values.additive;
    if (features & kDissolves) {
        state.dissolve = {values.dissolve,    values.edgeWidth,   values.dissolveScale,
                          values.edgeColor.r, values.edgeColor.g, values.edgeColor.b};
    }
    return state;
}

void ScenePass::PrepareView(const Camera& camera) {
    const Environment& environment = Environment::Current();
    // Assigning the whole struct also resets what is not named here, so `localLightCount` is back
    // at 0 before `GatherLights` adds to it.
    view = {.forward = camera.node->Forward(),
            .fogColor = Rgb(environment.fog.color),
            .ambient = {Rgb(environment.ambientShade), Rgb(environment.ambientBright)},
            .mainLight = {kSkyDirection.Normalized(), Vec3::Zero},
            .coverage = camera.targetTexture != nullptr,
            .aspect = camera.Aspect()};
    if (environment.fog.enabled && !camera.targetTexture) {
        // A line that is 0 at the fog's start and 1 at its end. From 10 to 30 the slope is 0.05
        // and the offset -0.5, so a distance of 20 gives 0.5. The shader does the clamping.
        const float slope = 1 / std::max(environment.fog.end - environment.fog.start, 0.001f);
        view.fogRamp = {slope, -environment.fog.start * slope};
    }
    GatherLights(camera);
}

// The first directional light whose mask meets the camera's becomes the main one, and further ones
// are skipped. Spot and point lights fill the three places in roster order, whatever their
// distance, and those beyond are dropped.
void ScenePass::GatherLights(const Camera& camera) {
    bool hasMain = false;
    for (const Light* light : Roster<Light>::Get().Members()) {
        if (!(light->cullingMask & camera.cullingMask)) continue;
        if (light->type == Light::Type::Directional) {
            if (std::exchange(hasMain, true)) continue;
            view.mainLight = {-light->node->Forward(), Rgb(light->color) * (light->intensity * kMainLightGain)};
        } else if (view.localLightCount < kMaxLocalLights) {
            // Each light takes three vectors in a row: the second one fills places 3 to 5, as the
            // shader's `i * 3` expects.
            std::ranges::copy(PackLocalLight(*light, queue.CameraPosition()),
                              view.localLights.begin() + 3 * view.localLightCount++);
        }
    }
}

void ScenePass::Clear(const Camera& camera, int width, int height, RenderTarget* target,
                      std::span<const PixelRect> hidden) const {
    const auto pixel = [](float share, int size) { return RoundToInt(share * static_cast<float>(size)); };
    const int x = pixel(camera.viewport.x, width);
    const int y = pixel(camera.viewport.y, height);
    // The far edge is rounded rather than the size, so two views that meet at the same share round
    // it alike and leave no gap or overlap between them.
    const int across = std::max(pixel(camera.viewport.Max().x, width) - x, 0);
    const int up = std::max(pixel(camera.viewport.Max().y, height) - y, 0);
    glViewport(x, y, across, up);
    glScissor(x, y, across, up);

    const Color color = camera.backgroundColor;
    // In a texture the colour is stored multiplied by its alpha, as the blending below assumes:
    // white at alpha 0.5 clears to 0.5 throughout. On the screen alpha 0 says that nothing glows
    // yet.
    if (view.coverage) {
        glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
    } else {
        glClearColor(color.r, color.g, color.b, 0);
    }
    // glClear obeys the depth mask, which a blended item of an earlier view may have left off.
    glDepthMask(GL_TRUE);
    const bool whole = across == width && up == height;
    // glClear ignores the viewport and heeds only the scissor, so a partial view needs it to spare
    // its neighbours.
    SetCapability(GL_SCISSOR_TEST, !whole);
    const bool coloured = camera.clearsColor && !(skipsCoveredClears && queue.CoversView());
    int step = -1;
    if (target && skipsCoveredClears) {
        // A step of -1 means clear; otherwise the range ends at 2 to the power of -step. A first
        // view clears and draws in 0..1; if all of it lies in the far half, the next takes step 1
        // and 0..0.5, then step 2 and 0..0.25. After step 24, or any view that comes nearer or
        // covers just a part, -1 is stored and the next one clears.
        step = whole ? target->depthStep : -1;
        // Where all this view draws lies in the far half of its range, the next view can draw in the near half.
        const int drawn = std::max(step, 0);
        target->depthStep = whole && queue.DrawsInFarHalf() && drawn < kMaxDepthStep ? drawn + 1 : -1;
    }
    // Halving both ends leaves each depth halved, exactly: the device takes it as the whole range's times a power of
    // two, which no rounding changes.
    glDepthRangef(0, std::ldexp(1.0f, -std::max(step, 0)));
    const GLbitfield cleared = (step < 0 ? GL_DEPTH_BUFFER_BIT : 0) | (coloured ? GL_COLOR_BUFFER_BIT : 0);
    if (cleared != 0) glClear(cleared);
    glDisable(GL_SCISSOR_TEST);
    if (target && skipsCoveredClears) FillHidden(*target, hidden, step < 0 && whole);
}

void ScenePass::FillHidden(RenderTarget& target, std::span<const PixelRect> hidden, bool depthCleared) {
    if (depthCleared) target.nearParts.clear();
    // With the same parts as before and no clear in between, the depth there still holds 0, so
    // nothing is filled again.
    if (std::ranges::equal(target.nearParts, hidden)) return;
    // A depth cleared within a scissor ignores the depth range: the far end is 1, beyond all that the target holds,
    // as `depthStep` has it, and the near end 0, which only a depth on the near plane itself passes, and nothing of
    // what lies under a hidden pixel shows. The device tests the depth before it shades, so that each block of
    // pixels wholly behind the filled depth costs only that test.
    const auto clearWithin = [](const PixelRect& part, float depth) {
        glScissor(part.x, part.y, part.across, part.up);
        glClearDepthf(depth);
        glClear(GL_DEPTH_BUFFER_BIT);
    };
    glEnable(GL_SCISSOR_TEST);
    // Old parts go first: where an old and a new one overlap, the reverse order would set the new
    // one far again.
    for (const PixelRect& part : target.nearParts) clearWithin(part, 1);
    for (const PixelRect& part : hidden) clearWithin(part, 0);
    // `Clear` sets no clear depth of its own and relies on finding 1 here.
    glClearDepthf(1);
    glDisable(GL_SCISSOR_TEST);
    target.nearParts.assign(hidden.begin(), hidden.end());
}

void ScenePass::SendView() {
    glUniformMatrix4fv(programs.Location(uViewProjection), 1, GL_FALSE, queue.ViewProjection().m);
    glUniform3fv(programs.Location(uForward), 1, &view.forward.x);
    glUniform2fv(programs.Location(uFogRamp), 1, &view.fogRamp.x);
    glUniform3fv(programs.Location(uFogColor), 1, &view.fogColor.x);
    glUniform3fv(programs.Location(uAmbient), 2, &view.ambient[0].x);
    glUniform3fv(programs.Location(uMainLight), 2, &view.mainLight[0].x);
    // All nine vectors go out each time; the shader reads just those of the first
    // `localLightCount` lights. The array calls here read the vectors as consecutive floats.
    glUniform4fv(programs.Location(uLocalLights), 3 * kMaxLocalLights, &view.localLights[0].x);
    glUniform1i(programs.Location(uLocalLightCount), view.localLightCount);
    glUniform1f(programs.Location(uCoverage), view.coverage ? 1 : 0);
}

void ScenePass::SendItem(const RenderQueue::Item& item) {
    const SurfaceValues& values = item.values;
    // Shape vertices are already relative to the camera and need no matrix. A mesh sends three
    // vectors per matrix, so the skinned variant's 192 hold at most 64 matrices.
    if (item.mesh) {
        glUniform4fv(programs.Location(uMatrices), static_cast<GLsizei>(3 * item.matrixCount),
                     &queue.Matrices()[item.firstMatrix][0].x);
    }
    // Clip space spans 2 units, hence the factor. Dividing x or shrinking y by the aspect keeps
    // the line equally thick both ways: at aspect 2, x gets half of y; at 0.5, y gets half of x.
    const float outline = 2 * item.outlineWidth / RenderQueue::kOutlineReferenceHeight;
    glUniform4fv(programs.Location(uColor), 1, &values.color.r);
    glUniform3fv(programs.Location(uEmission), 1, &values.emission.r);
    glUniform2f(programs.Location(uFlashAndRim), values.flash, values.rim);
    glUniform2f(programs.Location(uOutline), outline / std::max(view.aspect, 1.0f),
                outline * std::min(view.aspect, 1.0f));
    glUniform3f(programs.Location(uDissolve), values.dissolve, values.edgeWidth, values.dissolveScale);
    glUniform3fv(programs.Location(uEdgeColor), 1, &values.edgeColor.r);
    glUniform1f(programs.Location(uCovering), 1 - values.additive);
}

void ScenePass::SetBlendAndCull(const RenderQueue::Item& item) const {
    const Shader& shader = item.material->GetShader();
    const bool outline = item.outlineWidth > 0;
    // An outline is the figure swollen along its normals with its front faces removed, so that
    // just the rim behind the figure shows. It needs culling even when the shader is two-sided.
    SetCapability(GL_CULL_FACE, outline || !shader.twoSided);
    // Mirroring reverses the winding of each triangle, so the front side is swapped to match.
    glFrontFace(item.mirrored ? GL_CCW : GL_CW);
    glCullFace(outline ? GL_FRONT : GL_BACK);

    SetCapability(GL_BLEND, shader.blended);
    // Blended surfaces are tested against the depth but do not write it, or they would hide what
    // is drawn behind them later.
    glDepthMask(!shader.blended);
    if (!shader.blended) return;
    // A shape that only adds to what lies behind it leaves its alpha as it was: the device need weigh neither.
    if (item.values.additive == 1) return glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    // Colours leave the shader already multiplied by alpha, so their factor is one. For alpha, a
    // plain surface on the screen dims the glow behind it without adding its own: 0.25 over 1
    // leaves 0.75. In a texture, or if the shader glows, its 0.25 is added and the result is 1.
    const GLenum addedAlpha = view.coverage || shader.glows ? GL_ONE : GL_ZERO;
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, addedAlpha, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace vorlane::gl
