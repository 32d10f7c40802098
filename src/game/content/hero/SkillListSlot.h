#pragma once

#include <memory>
#include <span>

#include "widgets/theme/Piece.h"

namespace vorlane {

class ProgressBar;
class Sprite;
struct SkillInfo;

namespace Tables {
struct Skill;
}

/// One skill in the skill panel's list, grey until it is owned.
class SkillListSlot : public Component {
public:
    static constexpr Vec2 kCellSize{140, 172};

    static Ref<SkillListSlot> Make(Under grid);  // UISkillLayout.cpp

    /// The skill must have a row.
    void SetSkillInfo(const std::shared_ptr<SkillInfo>& skill);
    /// When the skill can grow, this also lights the HUD's red dot, which it never puts out.
    void UpdateSkillInfo();
    /// Whether the skill can be awakened or levelled up now, as the cell's red dot shows once refreshed.
    bool CanGrow() const;
    void CheckEquip(std::span<const Tables::Skill* const> skills);
    void OnClickSlot();

    std::shared_ptr<SkillInfo> targetSkill;
    const Tables::Skill* tableSkill = nullptr;

    Ref<Node> SkillNotiObj;
    Ref<Node> SkillEquipObj;
    Ref<Node> GuideMissionArrowImg;

private:
    void ShowPieces();

    Ref<Sprite> SkillSlotButton, SkillBG, SkillIconImg, SkillAtt, SkillPieceSprite;
    Ref<Node> SkillStar;
    Ref<Label> SkillStarTxt, SkillNameTxt, SkillLevelTxt, SkillPieceTxt, SkillGradeTxt;
    Ref<ProgressBar> SkillPieceSlider;
};

/// Explains what a skill set holds.
class SkillSetHelpButton : public Component {
public:
    void OnClick();
};

}  // namespace vorlane
