#pragma once

#include <optional>
#include <string>

#include "base/Event.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "widgets/text/Fonts.h"

namespace vorlane {

// How pieces of the HUD change their shape with the orientation: where a band lies is its lane's (Lanes.h).

/// Widens a pill of the HUD while the window is tall, and moves it by `shift` along the row. The pill's children keep
/// their places from its ends: an icon at its left, the "Amount" label over the rest.
class PortraitWiden : public Component {
public:
    static constexpr bool kWorksForTheEye = true;

    PortraitWiden(float widening, float shift) : grow(widening), move(shift) {}

    /// Raised once the pill has changed its width, for an amount that must be fitted to the new room.
    Event<> widthChanged;

private:
    void OnEnable() override { Apply(); }
    void OnFrame() override { Apply(); }
    void Apply();

    float grow;
    float move;
    bool isWide = false;
};

/// Moves its node by `shift` while the window is tall, as a caption that upright stands in a row with others of another
/// height and lines up with theirs.
class PortraitShift : public Component {
public:
    static constexpr bool kWorksForTheEye = true;

    explicit PortraitShift(Vec2 distance) : shift(distance) {}

private:
    void OnEnable() override { Apply(); }
    void OnFrame() override { Apply(); }
    void Apply();

    Vec2 shift;
    bool isShifted = false;
};

/// Lays its node's Grid out as one row, moved by `shift`, while the window is wide, and in the columns that it was
/// built with while it is tall.
class LandscapeRow : public Component {
public:
    static constexpr bool kWorksForTheEye = true;

    explicit LandscapeRow(Vec2 distance) : shift(distance) {}

private:
    void OnEnable() override { Apply(); }
    void OnFrame() override { Apply(); }
    void Apply();

    Vec2 shift;
    int builtPerLine = 0;
    bool builtColumnFirst = false;
    bool isRow = false;
};

/// Spaces its node's Grid of captioned icons so that no caption meets another or the icon under it: a step is as wide
/// as the widest caption shown (a Korean time left, at the least font size, is wider than its icon), and while the
/// window is tall, where the icons stand in columns, as tall as the cell and the extra lines of its deepest caption.
class CaptionSpacing : public Component {
public:
    static constexpr bool kWorksForTheEye = true;

    /// @param cell the step that the grid was built with; @param oneLine the height of a caption of one line.
    CaptionSpacing(Vec2 cell, float oneLine) : built(cell), line(oneLine) {}

    static constexpr float kGap = 8;

private:
    void OnLateFrame() override;

    Vec2 built;
    float line;
};

/// Widens its node's caption from the width that it was built with to `reach`, into the gaps beside it, while its word
/// needs that room to print at its font size; any other word keeps the box as built, and shrinks in it as before.
class CaptionReach : public Component {
public:
    static constexpr bool kWorksForTheEye = true;

    CaptionReach(float builtWidth, float reachWidth) : built(builtWidth), reach(reachWidth) {}

private:
    void OnLateFrame() override;

    float built;
    float reach;
    /// How the word was set when it was last measured: shaping it again at each frame would find the same width.
    struct Setting {
        int fontSize = 0;
        float lineSpacing = 0;
        float letterSpacing = 0;
        bool usesMarkup = false;
        Fonts::HanStyle hanStyle{};
        bool operator==(const Setting&) const = default;
    };
    std::optional<std::string> measuredText;
    Setting measuredSetting;
    float measuredWidth = 0;
};

/// Pushes its node's box back inside the screen, wherever it has been put.
class KeepOnScreen : public Component {
public:
    static constexpr bool kWorksForTheEye = true;

private:
    void OnLateFrame() override;
};

}  // namespace vorlane
