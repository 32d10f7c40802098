#pragma once

#include "base/RunState.h"
#include "engine/Math.h"

namespace vorlane {

/// The size in pixels of what is drawn to: the window, or its stand-in when there is none.
class Screen {
public:
    static int Width() { return width; }
    static int Height() { return height; }
    static Vec2 Size() { return {static_cast<float>(width), static_cast<float>(height)}; }
    static bool IsPortrait() { return height > width; }

    /// Records a new size, of at least one pixel each way. The window calls this when it is resized.
    static void SetSize(int newWidth, int newHeight) {
        width = newWidth > 0 ? newWidth : 1;
        height = newHeight > 0 ? newHeight : 1;
    }

private:
    static inline int width = 1280;
    static inline int height = 720;
    static inline const bool kKept = RunState::Keep(width, height);
};

}  // namespace vorlane
