#pragma once

#include <array>
#include <string>

#include "engine/Component.h"
#include "game/content/collections/CollectionBonus.h"

namespace vorlane {

class Label;
class ProgressBar;
class Sprite;

/// The one-line gauge of the collection bonus under a collection popup, and the window that breaks it down by kind.
/// It follows the bonus while it is shown.
class CollectionBonusHeader : public Component {
public:
    static constexpr const char* OBJ_NAME = "CollectionBonusGauge";
    static constexpr float GAUGE_X = 0;
    static constexpr float GAUGE_Y = -316;
    static constexpr float BD_W = 640;
    static constexpr float BD_H = 430;
    static constexpr int ROWS = 5;
    static constexpr std::array<const char*, ROWS> SP_ICON = {"menu_icon_027", "menu_icon_023", "menu_icon_016",
                                                              "menu_icon_015", "menu_icon_028"};
    static constexpr std::array<const char*, ROWS> NAME_KEY = {
        "UI_Collection_Classification1", "UI_Collection_Classification7", "UI_Collection_Classification4",
        "UI_Collection_Classification2", "UI_Collection_Classification3"};
    static constexpr std::array<const char*, ROWS> NAME_KO = {"지식", "탐구", "칭호", "기억", "진실"};
    static constexpr std::array<const char*, ROWS> NAME_EN = {"Knowledge", "Research", "Title", "Memory", "Truth"};

    /// Gives the popup its gauge, once, and brings it up to date.
    static void Ensure(Ref<Node> popup);
    static Ref<CollectionBonusHeader> BuildUnder(Ref<Node> parent);

    /// Puts the gauge on one line when wide, and its title above its bar when upright.
    void Arrange(bool upright, Vec2 position);
    void Wire();
    void Refresh();
    void OnClick();
    void CloseBreakdown();
    void FillBreakdown(const CollectionBonus::Parts& parts);

    static std::string Title();
    static std::string ValueText(double current, double most);

    Ref<Label> titleLabel, valueLabel;
    Ref<ProgressBar> bar;
    Ref<Node> hitArea, breakdownRoot;
    Ref<Label> bdTitle;
    std::array<Ref<Sprite>, ROWS> bdIcon;
    std::array<Ref<Label>, ROWS> bdName, bdCount, bdPct;
    std::array<Ref<ProgressBar>, ROWS> bdBar;
    Ref<ProgressBar> bdTotalBar;
    Ref<Label> bdTotalLabel, bdCloseHint;

private:
    void OnEnable() override;
    void OnDisable() override;

    HandlerId changedHandler = 0;
    bool listening = false;
};

}  // namespace vorlane
