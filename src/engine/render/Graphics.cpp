#include "engine/render/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "base/Numbers.h"
#include "base/RunState.h"
#include "base/ScopeGuard.h"
#include "engine/internal/Roster.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/Context.h"
#include "engine/render/gl/OverlayPass.h"
#include "engine/render/gl/PostPass.h"
#include "engine/render/gl/ScenePass.h"

namespace vorlane {
namespace {

using Target = gl::RenderTarget;

/// Everything that lives and dies with a context.
class Device {
public:
    explicit Device(std::unique_ptr<gl::Context> opened)
        : context(std::move(opened)),
          showsLate(context->HasWindow() && context->IsSoftware()),
          keepsScreen(context->KeepsScreen()),
          scene(context->IsSoftware()) {
        if (context->IsSoftware()) Graphics::Settings().antialiasing = false;
    }

    /// Paints the 2D list into `list` on the way.
    void DrawFrame(int newWidth, int newHeight, DrawList2D& list);
    /// Shows the frame, or with `showsLate` keeps it for the next frame to show.
    void Present();
    /// Shows a frame kept by `Present`, if any.
    void ShowWaiting();
    TexturePtr Capture();

    FrameStatistics statistics;
    /// See Graphics::FrameUnchanged.
    bool unchanged = false;
    int restedFrames = 0;

private:
    void SortCameras();
    void DrawTextureCameras();
    /// Null when no camera draws to the screen. Sets `glowing`. With `hides`, nothing is shaded where the layer's
    /// `opaque` parts hide the picture.
    const Target* DrawScreenCameras(bool hides = false);
    /// Into `hiddenParts`, the parts of the picture that nothing on the screen shows where the layer is opaque over
    /// `opaque`, where `glows` (parts of the picture from 0 to 1, with y up) hold all that glows.
    void FindHidden(std::span<const Box2D> opaque, std::span<const Rect> glows);
    /// A black picture for the overlay to lie on, when the scene is hidden.
    const Target* HiddenScene();
    const Bloom* ActiveBloom() const;
    /// Without a hold, or once the hold found the window there and the screen bound, true.
    bool HoldScreen();
    /// Asks the hold whether the window is there, and keeps it there until `ReleaseWindow`; true without a hold.
    static bool HoldWindow();
    static void ReleaseWindow();
    void BindScreen();

    std::unique_ptr<gl::Context> context;
    /// Whether a frame is shown while the next one is drawn. A software device waits in presenting until it has drawn
    /// all of the frame, and the main thread with it: a frame kept until the next one has handed its picture over is
    /// drawn while that one is recorded, and shown once it is done.
    bool showsLate;
    /// What is drawn on the screen stays there after it is shown, until it is drawn over.
    bool keepsScreen;
    bool frameWaiting = false;
    /// The frame on the screen was drawn with the scene hidden: one whose overlay is the same need not be drawn again.
    bool shownHidden = false;
    /// The frame on the screen laid the overlay's layer, which so holds what its list painted.
    bool laidShown = false;
    /// The last frame's 2D list hid all of the screen.
    bool covered = false;
    /// A copy of the layer over black, and what was painted over it: the screen holds what they drew until the next.
    struct Bare {
        int width = 0;
        int height = 0;
        std::optional<Color> veil;
        bool operator==(const Bare&) const = default;
    };
    /// The areas of the screen that a copy draws again: the layer's changed cells, and the pixel that the hold
    /// cleared. Past a few, their bounds.
    void CopyAreas(std::span<const Box2D> changed);
    /// What the screen holds from the last frame drawn, where that was a bare copy.
    std::optional<Bare> screenHolds;
    std::vector<Box2D> copied;
    /// Where the shapes that the last bare copy had painted over it lie, which the next copies again to take them off.
    std::vector<Box2D> paintedOverAreas;
    std::vector<Box2D> copiedAreas;
    static constexpr std::size_t kMostCopiedAreas = 24;
    /// What the last frame's veils over the whole screen looked like, and for how many frames they have not changed.
    std::optional<std::uint64_t> lastVeilColors;
    int framesVeilsRested = 0;
    static constexpr int kFramesVeilsRest = 8;
    /// The same for every veil over the whole screen, those cut by later shapes too.
    std::optional<std::uint64_t> lastCutVeilColors;
    int framesCutVeilsRested = 0;
    gl::ScenePass scene;
    gl::PostPass post;
    gl::OverlayPass overlay;
    Target picture;
    Target resolved;
    /// Stands in for the window when there is none.
    Target screen;
    std::vector<const Camera*> cameras;
    /// What glows in the picture, from 0 to 1 with y up, and the parts that between them hold it.
    Rect glowing;
    std::vector<Rect> glowParts;
    /// Where the layer is opaque, in pixels from the bottom left.
    std::vector<Box2D> opaque;
    /// The parts of the picture under the layer's opaque parts that nothing on the screen shows.
    std::vector<gl::PixelRect> hiddenParts;
    /// For `FindHidden`: where the copy may add the halo, in pixels of the screen.
    std::vector<Rect> haloCells;
    /// The smallest such part worth its fill, in pixels of the picture.
    static constexpr int kLeastHidden = 64 * 64;
    int width = 0;
    int height = 0;
};

/// Not destroyed at exit, when the driver may already be gone.
Device* device = nullptr;

}  // namespace

void detail::KeepOutermost(std::vector<Rect>& rects) {
    // The largest first, so that each is weighed only against those kept before it, which are few: the glowing parts
    // of a figure, a bone's box or a triangle each, mostly share their cells.
    std::ranges::stable_sort(rects, std::greater{}, [](const Rect& rect) { return rect.width * rect.height; });
    const auto holds = [](const Rect& outer, const Rect& inner) {
        const Vec2 outerLow = outer.Min(), outerHigh = outer.Max(), innerLow = inner.Min(), innerHigh = inner.Max();
        return outerLow.x <= innerLow.x && outerLow.y <= innerLow.y && innerHigh.x <= outerHigh.x &&
               innerHigh.y <= outerHigh.y;
    };
    std::size_t kept = 0;
    for (std::size_t at = 0; at < rects.size(); ++at) {
        const Rect rect = rects[at];
        if (std::ranges::any_of(rects.begin(), rects.begin() + static_cast<std::ptrdiff_t>(kept),
                                [&](const Rect& larger) { return holds(larger, rect); }))
            continue;
        rects[kept++] = rect;
    }
    rects.resize(kept);
}

namespace {

std::function<void(DrawList2D&)>& OverlayPainter() {
    static std::function<void(DrawList2D&)> painter;
    return painter;
}

std::function<bool()>& OverlayRests() {
    static std::function<bool()> rests;
    return rests;
}

struct ScreenHold {
    std::function<bool()> hold;
    std::function<void()> release;
};

ScreenHold& TheScreenHold() {
    static ScreenHold screenHold;
    return screenHold;
}

/// A camera that sees no layer and clears nothing serves only for its projections.
bool DrawsToScreen(const Camera& camera) {
    return !camera.targetTexture && (camera.clearsColor || camera.cullingMask != 0);
}

int Scaled(int pixels) {
    const float scale = Math::Clamp(Graphics::Settings().renderScale, 0.1f, 2);
    return std::max(RoundToInt(static_cast<float>(pixels) * scale), 1);
}

void ClearToBlack(float alpha) {
    glClearColor(0, 0, 0, alpha);
    glClear(GL_COLOR_BUFFER_BIT);
}

/// The bounds, in whole pixels from the bottom left within the screen, of what the batches before `firstOver` paint
/// over the layer's copy and of each batch from `firstOver` on: a box for each.
void PaintedOverAreas(const DrawList2D& list, std::size_t firstOver, int width, int height, std::vector<Box2D>& into) {
    const auto vertices = list.Vertices();
    const auto indices = list.Indices();
    const auto batches = list.Batches();
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const DrawList2D::Batch& batch = batches[i];
        const std::uint32_t end = batch.firstIndex + batch.indexCount;
        const std::uint32_t first = i < firstOver ? end - batch.overCount : batch.firstIndex;
        if (first >= end) continue;
        Vec2 low = vertices[indices[first]].corner.position;
        Vec2 high = low;
        for (std::uint32_t index = first + 1; index < end; ++index) {
            const Vec2 at = vertices[indices[index]].corner.position;
            low = Vec2(std::min(low.x, at.x), std::min(low.y, at.y));
            high = Vec2(std::max(high.x, at.x), std::max(high.y, at.y));
        }
        const auto wide = static_cast<float>(width);
        const auto tall = static_cast<float>(height);
        const Box2D box{{std::clamp(std::floor(low.x), 0.0f, wide), std::clamp(std::floor(low.y), 0.0f, tall)},
                        {std::clamp(std::ceil(high.x), 0.0f, wide), std::clamp(std::ceil(high.y), 0.0f, tall)}};
        if (box.min.x < box.max.x && box.min.y < box.max.y) into.push_back(box);
    }
}

void PaintOverlay(DrawList2D& list) {
    list.Clear();
    if (OverlayPainter()) OverlayPainter()(list);
}

void Device::DrawFrame(int newWidth, int newHeight, DrawList2D& list) {
    const bool sameSize = std::max(newWidth, 1) == width && std::max(newHeight, 1) == height;
    width = std::max(newWidth, 1);
    height = std::max(newHeight, 1);
    statistics = {};
    unchanged = false;
    // Under an opaque cover the screen shows only the overlay: where it would paint what the frame on the screen
    // painted, the screen stays as it is, and neither the paint nor its layer is worked again. The list keeps what was
    // painted. A camera that draws into a texture may change a picture that the overlay shows: it is drawn.
    const auto drawsIntoTexture = [](const Camera* camera) { return camera->targetTexture != nullptr; };
    if (Graphics::Settings().sceneHidden && shownHidden && laidShown && sameSize && OverlayRests() &&
        std::ranges::none_of(Roster<Camera>::Get().Members(), drawsIntoTexture) && OverlayRests()()) {
        unchanged = true;
        ++restedFrames;
        ShowWaiting();
        return GpuResources::EndFrame();
    }
    SortCameras();
    DrawTextureCameras();

    const bool hidden = Graphics::Settings().sceneHidden;
    // Where the last frame's list hid the whole screen, as a window over the battle does, the scene is left out unless
    // this frame's list no longer hides it: then it is drawn once the list is painted.
    const bool covering = covered;
    // Where the last frame's layer hid some of the picture, as the guide's talk or a window does, the list is painted
    // first, so that the scene is drawn with this frame's opaque parts left unshaded. Otherwise a software device draws
    // the scene on its own threads once it is handed over, and the passes after it wait for it: the 2D list is painted
    // meanwhile. It reads no camera's picture but those drawn into textures above.
    const bool paintsFirst = !hidden && !covering && !hiddenParts.empty();
    hiddenParts.clear();
    const Target* drawn = nullptr;
    if (!paintsFirst) {
        drawn = hidden || covering ? HiddenScene() : DrawScreenCameras();
        if (drawn) glFlush();
    }
    PaintOverlay(list);
    covered = !list.Batches().empty() && list.Hides({{0, 0}, {static_cast<float>(width), static_cast<float>(height)}});
    if (covering && !covered && !hidden) drawn = DrawScreenCameras();
    const bool leftOut = hidden || (covering && covered);

    // The 2D list goes into a layer of its own, where only what changed is drawn again, and the copy to the screen lays
    // it over the picture. A veil over the whole screen, such as the shade that fades as a stage begins, would change
    // every tile of it in every frame of its fade: it is painted over the copy instead, which looks the same, since
    // blending colours multiplied by their alpha is associative.
    const Box2D screenBox{{0, 0}, {static_cast<float>(width), static_cast<float>(height)}};
    std::size_t over = SIZE_MAX;
    std::size_t heldBatches = 0;
    std::span<const Color32> heldVeils;
    std::optional<DrawList2D::Veils> cutVeils;
    const auto sortVeils = [&] {
        over = !leftOut && list.EndsInVeil(screenBox) ? list.Batches().size() - 1 : SIZE_MAX;
        // So would a dimmer fading in under a popup, with the popup over it: while any veil changes, and for a few
        // frames after, as a slow fade leaves some frames alike, the veils and all over them are painted over the
        // copy, and the layer's tiles under them stay. Once they rest, the layer takes them back in one frame.
        const std::optional<DrawList2D::Veils> veils = leftOut ? std::nullopt : list.FindVeils(screenBox);
        const std::optional<std::uint64_t> veilColors = veils ? std::optional(veils->colors) : std::nullopt;
        framesVeilsRested = std::exchange(lastVeilColors, veilColors) != veilColors ? 0 : framesVeilsRested + 1;
        if (veils && framesVeilsRested < kFramesVeilsRest) over = std::min(over, veils->firstBatch);
        // A veil that later opaque shapes cut, as the guide's talk panel cuts the shade of a stage's change, stays in
        // the layer: while it changes, the layer keeps what lies under it in a picture of its own, so that each frame
        // of its fade paints only the veil and what lies over it.
        cutVeils = leftOut ? std::nullopt : list.FindVeils(screenBox, true);
        const std::optional<std::uint64_t> cutVeilColors = cutVeils ? std::optional(cutVeils->colors) : std::nullopt;
        framesCutVeilsRested =
            std::exchange(lastCutVeilColors, cutVeilColors) != cutVeilColors ? 0 : framesCutVeilsRested + 1;
        heldBatches = cutVeils && framesCutVeilsRested < kFramesVeilsRest && cutVeils->firstBatch < over
                          ? cutVeils->firstBatch
                          : 0;
        heldVeils = heldBatches > 0 ? cutVeils->Plain() : std::span<const Color32>();
    };
    if (paintsFirst) {
        // The layer holds the shapes before `over`, and where they are opaque only the layer shows.
        sortVeils();
        list.OpaqueBefore(over, opaque);
        drawn = DrawScreenCameras(true);
        if (drawn) glFlush();
    }
    // Presenting waits for all that has been handed over, so the frame before is shown here, where the passes after
    // would wait for the picture anyway, and before anything is drawn to the screen again.
    ShowWaiting();
    if (!drawn) {
        screenHolds.reset();
        if (!HoldScreen()) return GpuResources::EndFrame();
        BindScreen();
        ClearToBlack(1);
        overlay.Draw(list, width, height, statistics);
        if (showsLate) glFlush();
        return GpuResources::EndFrame();
    }
    if (!paintsFirst) sortVeils();
    // Where only plain rectangles lie in a tile, the copy lays the levels that the layer holds there, as the software
    // device blends them, rather than read them.
    const bool plainTiles = context->IsSoftware();
    // Nothing feeds the bloom where nothing glows. It is drawn before the layer, so that reading its halo back waits
    // for the bloom alone where presenting the frame before waited for the picture.
    const Bloom* bloom = !glowing.IsEmpty() ? ActiveBloom() : nullptr;
    if (bloom)
        post.PrepareBloom(*drawn, glowing, (bloom->tintOverride ? bloom->tint : Color::White) * bloom->intensity,
                          statistics, context->IsSoftware() && Graphics::Settings().haloReadBack);
    const bool laid = overlay.DrawLayer(list, width, height, statistics, over, heldBatches, plainTiles, heldVeils);
    for (const Box2D& box : laid ? overlay.ChangedAreas() : std::span<const Box2D>())
        statistics.repaintedPixels += RoundToInt((box.max.x - box.min.x) * (box.max.y - box.min.y));
    if (laid && Graphics::Settings().checkLayer)
        statistics.layerUnlikeWhole = overlay.CountUnlikeWhole(list, over, width, height);
    // A plain veil that is all that the last batch holds, where nothing else is painted over the copy, is laid by the
    // copy itself, which draws every pixel of the screen anyway: painted over it, it would read and write every pixel
    // again.
    const bool veilAlone = laid && over != SIZE_MAX && over + 1 == list.Batches().size() &&
                           std::ranges::none_of(list.Batches(), &DrawList2D::Batch::overCount);
    const std::optional<Color> veil = veilAlone ? list.PlainVeil(screenBox) : std::nullopt;
    // Under an opaque cover only the overlay can change what the screen shows, and it did not.
    if (hidden && std::exchange(shownHidden, true) && laid && !overlay.Changed()) {
        unchanged = true;
        laidShown = true;
        return GpuResources::EndFrame();
    }
    shownHidden = hidden;
    // Where the scene is left out and nothing is painted over the copy, the screen is the layer laid over black, and
    // what the last such copy drew is still there: only the layer's changed cells need to be copied again.
    const std::size_t batchCount = list.Batches().size();
    const std::size_t firstOver = std::min(veil ? batchCount : over, batchCount);
    const bool paintsOver = laid && (firstOver < batchCount || std::ranges::any_of(list.Batches().first(firstOver),
                                                                                   &DrawList2D::Batch::overCount));
    const std::optional<Bare> bare = leftOut && laid ? std::optional(Bare{width, height, veil}) : std::nullopt;
    const bool onlyChanged = bare && keepsScreen && screenHolds == bare;
    // What is painted over such a copy, as a moving picture on a window over the whole screen, lies within the areas
    // copied again: where it lay in the last frame, to take it off, and where it lies now, to paint it on the copy.
    copiedAreas.clear();
    if (onlyChanged) {
        copiedAreas.assign(overlay.ChangedAreas().begin(), overlay.ChangedAreas().end());
        copiedAreas.insert(copiedAreas.end(), paintedOverAreas.begin(), paintedOverAreas.end());
    }
    paintedOverAreas.clear();
    if (bare && paintsOver) PaintedOverAreas(list, firstOver, width, height, paintedOverAreas);
    if (onlyChanged) copiedAreas.insert(copiedAreas.end(), paintedOverAreas.begin(), paintedOverAreas.end());
    screenHolds.reset();
    // The hold's pixel goes to the screen just before the copy, so that the two share a scene: drawn before the layer,
    // it would end a scene of its own, which costs each of a software device's threads a start and a wait. A frame
    // that draws nothing on the screen leaves the window alone. One that finds the window gone showed nothing of what
    // it drew, and the layer took its changes: the next frame shows them, changed or not.
    if (!HoldScreen()) {
        shownHidden = false;
        return GpuResources::EndFrame();
    }
    BindScreen();
    if (onlyChanged) CopyAreas(copiedAreas);
    // Where the layer's own shapes paint opaquely, as a window does, nothing under them shows.
    // Found before the scene was drawn where the list was painted first.
    if (!paintsFirst) {
        opaque.clear();
        if (laid && !leftOut) list.OpaqueBefore(over, opaque);
        // What glows is known once the scene is drawn.
        if (!leftOut) FindHidden(opaque, glowParts.empty() && !glowing.IsEmpty() ? std::span(&glowing, 1) : glowParts);
    }
    post.Compose(leftOut ? nullptr : drawn, bloom ? glowing : Rect{}, bloom ? glowParts : std::span<const Rect>(),
                 laid ? &overlay.Layer() : nullptr, veil, width, height, statistics,
                 onlyChanged ? std::span<const Box2D>(copied) : std::span<const Box2D>(), overlay.HeldAreas(),
                 overlay.BareAreas(), overlay.PlainAreas(), overlay.PlainColor(), opaque);
    screenHolds = bare;
    laidShown = laid;
    if (laid) overlay.DrawOver(list, veil ? list.Batches().size() : over, width, height, statistics);
    // Drawn while the loop waits for the next frame.
    if (showsLate) glFlush();
    GpuResources::EndFrame();
}

void Device::CopyAreas(std::span<const Box2D> changed) {
    copied.assign(changed.begin(), changed.end());
    if (copied.size() > kMostCopiedAreas) {
        Box2D bounds = copied.front();
        for (const Box2D& box : copied) {
            bounds = {{std::min(bounds.min.x, box.min.x), std::min(bounds.min.y, box.min.y)},
                      {std::max(bounds.max.x, box.max.x), std::max(bounds.max.y, box.max.y)}};
        }
        copied = {bounds};
    }
    // The hold's pixel, which the copy covers.
    copied.push_back({{0, 0}, {1, 1}});
}

void Device::Present() {
    if (showsLate) {
        frameWaiting = true;
    } else {
        context->Present();
    }
}

void Device::ShowWaiting() {
    if (std::exchange(frameWaiting, false)) context->Present();
}

void Device::SortCameras() {
    cameras.clear();
    for (const Camera* camera : Roster<Camera>::Get().Members()) {
        cameras.insert(std::ranges::upper_bound(cameras, camera->depth, {}, &Camera::depth), camera);
    }
}

void Device::DrawTextureCameras() {
    for (const Camera* camera : cameras) {
        Texture* target = camera->targetTexture.get();
        if (!target || !GpuResources::BindAsTarget(*target)) continue;
        target->premultiplied = true;
        scene.Draw(*camera, target->Width(), target->Height(), statistics);
    }
}

void Device::FindHidden(std::span<const Box2D> opaque, std::span<const Rect> glows) {
    hiddenParts.clear();
    if (!context->IsSoftware() || Graphics::Settings().antialiasing || opaque.empty()) return;
    const int pictureWidth = Scaled(width);
    const int pictureHeight = Scaled(height);
    const Vec2 size{static_cast<float>(pictureWidth), static_cast<float>(pictureHeight)};
    const Vec2 scale{size.x / static_cast<float>(width), size.y / static_cast<float>(height)};
    // Without a bloom no halo is added anywhere.
    if (!ActiveBloom()) glows = {};
    const Vec2 copyReach = gl::PostPass::PictureReach(size, false);
    // Each opaque part less the reach of the copy's reads from the pixels around it: a pixel where the copy adds the
    // halo reads the picture farther. Beyond the screen's edges lies no pixel that reads.
    const auto within = [](float low, float high, int screen, float toPicture, float lowReach, float highReach,
                           int picture) {
        const float first = low <= 0 ? 0 : std::ceil(low * toPicture + lowReach);
        const float last =
            high >= static_cast<float>(screen) ? static_cast<float>(picture) : std::floor(high * toPicture - highReach);
        return std::pair(static_cast<int>(first), static_cast<int>(std::min(last, static_cast<float>(picture))));
    };
    // The halo's reach is never short of the copy's own: a part that the copy's reach leaves too small is smaller still
    // beside the halo. Where every part is that small, the halo's cells are not looked for.
    const auto large = [&](const Box2D& box) {
        const auto [x0, x1] = within(box.min.x, box.max.x, width, scale.x, copyReach.x, copyReach.x, pictureWidth);
        const auto [y0, y1] = within(box.min.y, box.max.y, height, scale.y, copyReach.y, copyReach.y, pictureHeight);
        return x0 < x1 && y0 < y1 && (x1 - x0) * (y1 - y0) >= kLeastHidden;
    };
    if (std::ranges::none_of(opaque, large)) return;
    const Vec2 haloReach = gl::PostPass::PictureReach(size, true);
    // The same on the screen, and a pixel more for the rounding.
    const Vec2 band{haloReach.x / scale.x + 1, haloReach.y / scale.y + 1};
    haloCells.clear();
    for (const Rect& glow : glows) haloCells.push_back(gl::PostPass::HaloCells(glow, width, height, size));
    // Most glowing parts share their cells with others: a rectangle of cells that another holds meets only what that
    // one meets.
    detail::KeepOutermost(haloCells);
    Vec2 haloLow{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    Vec2 haloHigh = -haloLow;
    for (const Rect& cells : haloCells) {
        haloLow = {std::min(haloLow.x, cells.Min().x), std::min(haloLow.y, cells.Min().y)};
        haloHigh = {std::max(haloHigh.x, cells.Max().x), std::max(haloHigh.y, cells.Max().y)};
    }
    const auto meetsHalo = [&](const Rect& area) {
        // What meets none of the span of all the cells meets none of them.
        const Vec2 low = area.Min(), high = area.Max();
        if (!(high.x > haloLow.x && haloHigh.x > low.x && high.y > haloLow.y && haloHigh.y > low.y)) return false;
        return std::ranges::any_of(haloCells, [&](const Rect& cells) { return !cells.Intersection(area).IsEmpty(); });
    };
    for (const Box2D& box : opaque) {
        if (!large(box)) continue;
        const Vec2 low = box.min - band, high = box.max + band;
        const bool left = meetsHalo(Rect::FromCorners(low, {box.min.x, high.y}));
        const bool right = meetsHalo(Rect::FromCorners({box.max.x, low.y}, high));
        const bool bottom = meetsHalo(Rect::FromCorners(low, {high.x, box.min.y}));
        const bool top = meetsHalo(Rect::FromCorners({low.x, box.max.y}, high));
        const auto [x0, x1] = within(box.min.x, box.max.x, width, scale.x, (left ? haloReach : copyReach).x,
                                     (right ? haloReach : copyReach).x, pictureWidth);
        const auto [y0, y1] = within(box.min.y, box.max.y, height, scale.y, (bottom ? haloReach : copyReach).y,
                                     (top ? haloReach : copyReach).y, pictureHeight);
        if (x0 >= x1 || y0 >= y1 || (x1 - x0) * (y1 - y0) < kLeastHidden) continue;
        hiddenParts.push_back({x0, y0, x1 - x0, y1 - y0});
    }
}

const Target* Device::DrawScreenCameras(bool hides) {
    const bool multisampled = Graphics::Settings().antialiasing;
    bool begun = false;
    // What one camera leaves glowing is known once it has gathered what it draws; where more than one draws, what
    // glows in the later ones is not known as the first one draws, and it may glow anywhere.
    const bool alone = std::ranges::count_if(cameras, [](const Camera* camera) { return DrawsToScreen(*camera); }) == 1;
    constexpr Rect kWhole{0, 0, 1, 1};
    static const gl::ScenePass::Hiding kShowsAll;
    const gl::ScenePass::Hiding hide = [&](std::span<const Rect> glows) -> std::span<const gl::PixelRect> {
        FindHidden(opaque, alone ? glows : std::span(&kWhole, 1));
        return hiddenParts;
    };
    glowing = {};
    glowParts.clear();
    for (const Camera* camera : cameras) {
        if (!DrawsToScreen(*camera)) continue;
        if (!std::exchange(begun, true)) {
            picture.Begin(Scaled(width), Scaled(height),
                          multisampled ? Target::Kind::Multisampled : Target::Kind::ColorAndDepth);
            if (!camera->clearsColor || camera->viewport != Rect{0, 0, 1, 1}) ClearToBlack(0);
        }
        scene.Draw(*camera, picture.Width(), picture.Height(), statistics, &picture, hides ? hide : kShowsAll);
        const Rect& more = scene.GlowArea();
        if (!more.IsEmpty()) glowing = glowing.IsEmpty() ? more : glowing.Union(more);
        glowParts.insert(glowParts.end(), scene.GlowParts().begin(), scene.GlowParts().end());
    }
    if (!begun) return nullptr;
    if (hides) {
        for (const gl::PixelRect& part : hiddenParts) statistics.hiddenPixels += part.across * part.up;
    }
    if (!multisampled) return &picture;
    picture.ResolveInto(resolved);
    return &resolved;
}

const Target* Device::HiddenScene() {
    glowing = {};
    glowParts.clear();
    // The picture gives up its pixels while the scene is hidden. Once it has, a hidden frame asks nothing of the device
    // for it: a software device would wake each of its threads for the clear of one pixel, in every frame drawn.
    if (picture.Width() != 1 || picture.Height() != 1) {
        picture.Begin(1, 1, Target::Kind::ColorAndDepth);
        ClearToBlack(1);
    }
    return &picture;
}

const Bloom* Device::ActiveBloom() const {
    for (const Camera* camera : cameras) {
        if (!DrawsToScreen(*camera) || !camera->postProcessing || !camera->allowHdr) continue;
        const Bloom* bloom = camera->node->GetInParents<Bloom>().Get();
        if (bloom && bloom->Enabled()) return bloom;
    }
    return nullptr;
}

bool Device::HoldWindow() {
    const ScreenHold& screenHold = TheScreenHold();
    return !screenHold.hold || screenHold.hold();
}

void Device::ReleaseWindow() {
    const ScreenHold& screenHold = TheScreenHold();
    if (screenHold.release) screenHold.release();
}

bool Device::HoldScreen() {
    if (!TheScreenHold().hold) return true;
    if (!HoldWindow()) return false;
    // Every other program waits while the window is held, so nothing but the drawing below may happen inside it.
    const ScopeGuard released(ReleaseWindow);
    // The first drawing on the screen after a frame was shown is where the driver asks the window for its size. One
    // pixel is enough for that, and the frame covers it: a software device would fill the whole screen for a clear.
    BindScreen();
    glScissor(0, 0, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    ClearToBlack(1);
    glDisable(GL_SCISSOR_TEST);
    return true;
}

void Device::BindScreen() {
    if (!context->HasWindow()) return screen.Begin(width, height, Target::Kind::Color);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

TexturePtr Device::Capture() {
    if (width == 0) return nullptr;
    // Reading the window's pixels asks the driver for the window as drawing on it does, so it takes the same hold, and
    // a window that has gone gives no picture.
    if (!HoldWindow()) return nullptr;
    const ScopeGuard released(ReleaseWindow);
    auto frame = std::make_shared<Texture>(width, height);
    BindScreen();
    GpuResources::ReadPixels(*frame);
    return frame;
}

}  // namespace

std::uint32_t Graphics::PrepareWindow() {
    return gl::Context::PrepareWindow();
}

void Graphics::OpenWindow(SDL_Window* window) {
    Close();
    device = new Device(gl::Context::ForWindow(window));
}

void Graphics::OpenOffscreen() {
    Close();
    device = new Device(gl::Context::Offscreen());
}

void Graphics::Close() {
    delete std::exchange(device, nullptr);
}

bool Graphics::IsOpen() {
    return device != nullptr;
}

void Graphics::SetOverlay(std::function<void(DrawList2D&)> paint) {
    OverlayPainter() = std::move(paint);
}

void Graphics::SetOverlayRests(std::function<bool()> rests) {
    OverlayRests() = std::move(rests);
}

void Graphics::SetScreenHold(std::function<bool()> hold, std::function<void()> release) {
    TheScreenHold() = {std::move(hold), std::move(release)};
}

void Graphics::DrawFrame(int width, int height) {
    if (!device) return;
    static DrawList2D list;
    device->DrawFrame(width, height, list);
}

void Graphics::Present() {
    if (device && !device->unchanged) device->Present();
}

bool Graphics::FrameUnchanged() {
    return device && device->unchanged;
}

int Graphics::RestedFrames() {
    return device ? device->restedFrames : 0;
}

void Graphics::ShowWaitingFrame() {
    if (device) device->ShowWaiting();
}

TexturePtr Graphics::Capture() {
    return device ? device->Capture() : nullptr;
}

void Graphics::ReadBack(Texture& target) {
    if (device && GpuResources::BindAsTarget(target)) GpuResources::ReadPixels(target);
}

GraphicsSettings& Graphics::Settings() {
    static GraphicsSettings settings;
    [[maybe_unused]] static const bool kept = RunState::Keep(settings);
    return settings;
}

const FrameStatistics& Graphics::Statistics() {
    static const FrameStatistics none;
    return device ? device->statistics : none;
}

}  // namespace vorlane
