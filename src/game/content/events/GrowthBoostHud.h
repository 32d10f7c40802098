#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/RunState.h"
#include "engine/Component.h"

namespace vorlane {

class Grid;
class Label;
class Sprite;
class Widget;

/// The growth boost's icon in the HUD's row of timed offers, with its time left and an x2 badge; a tap tells what it
/// boosts. The tip panel and the remaining-time text are shared with the coin boost and the timed offers.
class GrowthBoostHud : public Component {
public:
    static constexpr float TIP_W = 720;
    static constexpr float TIP_PAD_X = 48;
    static constexpr float TIP_PAD_Y = 36;
    static constexpr float TIP_HOLD = 3.0f;
    /// The badge's size: the theme's least.
    static constexpr int X2_FONT = 16;
    static constexpr float UPDATE_SEC = 1;

    /// Makes the persistent object at application load.
    static void Boot();
    /// From a day on, days and hours; below, "HH:mm:ss".
    static std::string RemainText(std::int64_t ms);
    /// The growth tip: its title, what it boosts and the time left.
    static std::string Info(std::int64_t ms);
    /// Shows a text in the shared tip panel, which fades out.
    static void ShowTip(const std::string& text);
    /// The personal multiplier as it is written, "x2" or "x1.5".
    static std::string MulText(double mul);

    /// The icon once it is made, for tests.
    Ref<Node> Icon() const { return _icon; }
    /// Updates the icon now.
    void Step();

private:
    void OnFrame() override;
    bool MakeIcon();
    void MakeX2Badge(Ref<Sprite> picture);

    static inline Ref<GrowthBoostHud> _inst;
    static inline Ref<Node> _tip;
    static inline Ref<Label> _tipLabel;
    static inline Ref<Widget> _tipBg;
    static inline const bool kKept = RunState::Keep(_inst, _tip, _tipLabel, _tipBg);

    Ref<Node> _icon;
    Ref<Label> _label;
    Ref<Grid> _grid;
    Ref<Label> _x2;
    /// The multiplier's badge text as MulText last wrote it, for the multiplier of those bits: one that stands is not
    /// written again at every step.
    std::string _x2Text;
    std::optional<std::uint64_t> _x2MulBits;
    double _next = 0;
};

/// The coin boost event's icon in the same row, with its multiplier and time left.
class CoinBoostHud : public Component {
public:
    static constexpr float RETRY_SEC = 10;

    static void Boot();

    Ref<Node> Icon() const { return _icon; }
    void Step();

private:
    void OnFrame() override;
    bool MakeIcon();
    static void SetPicture(Ref<Sprite> picture);

    static inline Ref<CoinBoostHud> _inst;
    static inline const bool kKept = RunState::Keep(_inst);

    Ref<Node> _icon;
    Ref<Label> _label;
    Ref<Grid> _grid;
    double _next = 0;
    double _retryAt = 0;
};

}  // namespace vorlane
