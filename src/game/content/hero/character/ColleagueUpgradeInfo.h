#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

class Companion;
class Label;
class Sprite;
struct SkillInfo;

/// A line that tells what a level-up gains, and fades out by itself.
class ColleagueUpgradeInfoSlot : public Component {
public:
    /// Hidden at first.
    static Ref<ColleagueUpgradeInfoSlot> Create(Ref<Node> parent, Vec2 position, float width);

    /// Shows the line, empty, for two seconds.
    void Init();
    void LevelUp(const Companion& target);
    void LevelUp(const SkillInfo& target);

    Ref<Label> ColleagueDetailStatTxt;
};

/// Shows a companion's old and new level cap, after an awakening.
/// Nothing in the game opens it: the companion details show an awakening with their own panel.
class UIColleagueUpgradePanel : public UIPopup {
public:
    static inline Ref<UIColleagueUpgradePanel> Instance;

    void OpenUpgradeInfoPanel(const Companion& target);
    void PopupClose() override;

    Ref<Node> backPanel;
    Ref<Sprite> ColleagueIcon;
    Ref<Label> ColleagueIconName, PrevMaxLevel, CurMaxLevel;
    Ref<ColleagueUpgradeInfoSlot> LevelUpInfoSlot;

private:
    void BuildLayout() override;
};

}  // namespace vorlane
