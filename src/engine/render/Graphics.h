#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Texture.h"

struct SDL_Window;

namespace vorlane {

class DrawList2D;

/// What the player's quality settings change. They can be set with or without a device.
struct GraphicsSettings {
    /// The size of the cameras' picture relative to the screen. The 2D overlay is always drawn in full.
    float renderScale = 1;
    /// How many of the largest levels of a mipmapped texture are skipped.
    int mipmapLimit = 0;
    /// Multisamples the cameras' picture. Opening a software device clears it, since there it doubles a frame's cost.
    bool antialiasing = true;
    /// The overlay covers the whole screen with something opaque: no camera draws to the screen, and a frame whose
    /// overlay did not change is neither drawn nor shown again. Cameras that draw into textures still do.
    bool sceneHidden = false;
    /// On a software device, whose pixels lie in memory, the copy reads back where the bloom's halo holds light and
    /// adds it only there: elsewhere it is black, and adding it changes nothing.
    bool haloReadBack = true;
    /// For a check, slow: each frame's layer is compared with its whole list painted at once
    /// (`FrameStatistics::layerUnlikeWhole`).
    bool checkLayer = false;
};

/// The work of the last frame drawn.
struct FrameStatistics {
    int drawCalls = 0;
    int triangles = 0;
    /// The 2D overlay's share of the two above.
    int overlayDrawCalls = 0;
    int overlayTriangles = 0;
    int renderersDrawn = 0;
    int renderersCulled = 0;
    /// The pixels of the screen that the copy of the picture and the layer drew: all of them, or where the scene is
    /// left out only those that changed.
    int copiedPixels = 0;
    /// Of those, the pixels where the layer holds one plain colour alone, which the copy laid itself.
    int plainPixels = 0;
    /// Those of them that the halo of the bloom was added to.
    int haloPixels = 0;
    /// Those of them where the layer is opaque, which the copy took from it alone.
    int opaquePixels = 0;
    /// Those of them where the copy read the layer.
    int layerPixels = 0;
    /// The pixels of the layer that were cleared and painted again.
    int repaintedPixels = 0;
    /// Under `GraphicsSettings::checkLayer`, the layer's pixels that hold other levels than painting its whole list at
    /// once gives, but for those that the copy lays itself; else -1.
    int layerUnlikeWhole = -1;
    /// The pixels of the picture under the layer's opaque parts, far enough within them that nothing on the screen
    /// shows them, where the scene was drawn with nothing shaded.
    int hiddenPixels = 0;
    /// The scene's draw calls that change the device's state for its pixels from the draw before: the program, the
    /// texture or its level, the blending, or a uniform that the pixels read. A software device copies its whole state
    /// for the pixels at each.
    int sceneStateChanges = 0;
};

namespace detail {
/// Leaves out each rectangle that another of them holds, edges included: any rectangle that meets one of them still
/// meets one of those left.
void KeepOutermost(std::vector<Rect>& rects);
}  // namespace detail

/// The OpenGL ES 3 device, and the drawing of whole frames with it. Until one is opened nothing is drawn, and
/// everything else in this folder still works.
class Graphics {
public:
    /// Call before creating the window, and create it with the SDL flags returned.
    static std::uint32_t PrepareWindow();
    /// Both throw std::runtime_error when there is no device to be had.
    static void OpenWindow(SDL_Window* window);
    static void OpenOffscreen();
    static void Close();
    static bool IsOpen();

    /// `paint` fills the 2D list that is drawn over the cameras in every frame.
    static void SetOverlay(std::function<void(DrawList2D&)> paint);
    /// Asked before a frame is painted whose scene is hidden, where the frame on the screen was drawn so too and laid
    /// its overlay: true where the overlay would paint all that it painted last, as it did. Such a frame is neither
    /// painted nor drawn (FrameUnchanged).
    static void SetOverlayRests(std::function<bool()> rests);

    /// `hold` is asked, once the last frame is shown, whether the window is still there, and keeps it there until
    /// `release`, while the driver learns the window's size for the next frame. A software driver may not survive the
    /// answer for a window that has gone, so a frame is then left undrawn.
    static void SetScreenHold(std::function<bool()> hold, std::function<void()> release);

    /// Draws every enabled camera, lowest depth first, and then the overlay, on a screen of that many pixels.
    static void DrawFrame(int width, int height);
    /// Shows the frame in the window; off screen, waits until it is complete. A software device that draws into a
    /// window shows it while it draws the next frame, one frame later.
    static void Present();
    /// Shows a frame that waits for the next one, for a loop that draws none this time.
    static void ShowWaitingFrame();
    /// The last DrawFrame found nothing changed under `sceneHidden` and drew nothing: the screen still shows the frame
    /// before, and there is nothing to present.
    static bool FrameUnchanged();
    /// Of the frames drawn since the device opened, those that the overlay's rest spared painting.
    static int RestedFrames();
    /// The frame just drawn; in a window, call it before Present. Null when none has been drawn, or when the window has
    /// gone: it takes the screen hold, as drawing does.
    static TexturePtr Capture();
    /// Copies what a camera drew into its target texture back into that texture's pixels.
    static void ReadBack(Texture& target);

    static GraphicsSettings& Settings();
    static const FrameStatistics& Statistics();
};

}  // namespace vorlane
