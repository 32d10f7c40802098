/*
 * Draws one cell of the skill list, opens the details when it is tapped, and shows the help popup
 * for skill sets. SetSkillInfo must come first, since the other methods of the cell dereference
 * the row it stores. UpdateSkillInfo then redraws what growth can change, and may be called
 * repeatedly. Both kinds of growth are judged by SkillGrowth, so the cell and the detail panel
 * agree.
 */
#include "game/content/hero/SkillListSlot.h"

#include "base/Format.h"
#include "base/Strings.h"
#include "game/content/hero/SkillGradeText.h"
#include "game/content/hero/SkillGrowth.h"
#include "game/content/hero/UISkill.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiParts.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Label.h"
#include "widgets/Slider.h"

namespace vorlane {
namespace {

constexpr Color kOwned{1, 1, 1};
constexpr Color kUnowned{0.8f, 0.8f, 0.8f};

// From grade 1.
constexpr std::array kOwnedNameColors = {"bd8c71", "5CB04F", "6B9AF1", "A684f3", "f7e986", "ff7b6b"};
constexpr std::array kUnownedNameColors = {"bd8c71", "05870c", "355cee", "8d32cd", "fdd322", "ff5a4a"};

std::string ColoredName(const Tables::Skill& skill, bool owned, const Label& label) {
    // Clipped before the colour tag is added, so that the tag neither counts towards the width nor
    // gets cut.
    const std::string name = UiParts::Clipped(label, UiManager::GetText(skill.SkillName));
    // There are six colours, so a tier of 7 or more keeps the plain name, as does one below 1.
    // Tier 3 takes index 2: "[6B9AF1]" in front of an owned skill's name.
    if (skill.SkillTier < 1 || skill.SkillTier > std::ssize(kOwnedNameColors)) return name;
    return Format("[{0}]{1}", (owned ? kOwnedNameColors : kUnownedNameColors).at(skill.SkillTier - 1), name);
}

}  // namespace

void SkillListSlot::SetSkillInfo(const std::shared_ptr<SkillInfo>& skill) {
    targetSkill = skill;
    tableSkill = Tables::Skill::Get(skill->key);
    node->SetName(ToText(skill->key));
    SkillIconImg->SetSprite(tableSkill->SkillListIcon);
    SkillAtt->SetSprite(UISkill::PropertyIcon(tableSkill->SkillProperties));
    SkillGradeText::ApplyBorder(SkillBG, tableSkill->SkillTier);
    UpdateSkillInfo();
}

void SkillListSlot::UpdateSkillInfo() {
    // The account's record replaces the stored pointer, so the cell follows a record that was
    // exchanged. If the account has none, the cell keeps the skill it was given.
    if (const auto current = AccountManager::Instance()->GetSkillInfo(tableSkill->key)) targetSkill = current;
    const SkillInfo& skill = *targetSkill;
    if (const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance) {
        SetShown(GuideMissionArrowImg, guide->SlotArrowActive(UISkill::Instance, skill.key));
    }

    const std::array<Ref<Widget>, 8> greyedParts = {SkillSlotButton, SkillNameTxt,  SkillBG,          SkillIconImg,
                                                    SkillLevelTxt,   SkillPieceTxt, SkillPieceSprite, SkillAtt};
    for (const Ref<Widget>& part : greyedParts) part->SetColor(skill.isGet ? kOwned : kUnowned);
    SkillIconImg->SetGrayscale(!skill.isGet);
    SetShown(SkillStar, skill.isGet);
    SkillStarTxt->SetText(ToText(skill.AwakenCount));
    SkillNameTxt->SetText(ColoredName(*tableSkill, skill.isGet, *SkillNameTxt));
    SkillLevelTxt->SetText(Format("Lv.{0}", skill.level));
    SkillGradeText::Apply(SkillGradeTxt, tableSkill->SkillTier, skill.isGet);
    ShowPieces();

    const bool canGrow = CanGrow();
    SetShown(SkillNotiObj, canGrow);
    // One cell cannot know whether another skill can still grow, so it must not turn the shared
    // dot off.
    if (canGrow) SetShown(UiManager::Instance->SkillNewObj, true);
}

bool SkillListSlot::CanGrow() const {
    // Looked up afresh, because targetSkill is renewed only when the cell is refreshed and this
    // may be asked in between.
    const auto current = AccountManager::Instance()->GetSkillInfo(tableSkill->key);
    const SkillInfo& skill = current ? *current : *targetSkill;
    return SkillGrowth::CanAwaken(skill) || SkillGrowth::CanLevelUp(skill);
}

void SkillListSlot::ShowPieces() {
    const Tables::InGamePrice* price = SkillGrowth::AwakenPrice(*targetSkill);
    // No price means no further awakening, so the bar is shown full whatever number of pieces is
    // left.
    if (!price) {
        SkillPieceTxt->SetText("[eed2c3]Max");
        SkillPieceSlider->SetValue(1);
        return;
    }
    SkillPieceTxt->SetText(UISkill::NumByNum(targetSkill->Piece, price->demandPieceQty, "eed2c3", "f94c4c", "71f33e"));
    // Divided as floats: 15 of 20 pieces gives 0.75, where integers would give 0.
    SkillPieceSlider->SetValue(static_cast<float>(targetSkill->Piece) / static_cast<float>(price->demandPieceQty));
}

void SkillListSlot::CheckEquip(std::span<const Tables::Skill* const> skills) {
    // Rows are compared by address, so the span must point at the same table rows, not at copies.
    SetShown(SkillEquipObj, std::ranges::count(skills, tableSkill) > 0);
}

void SkillListSlot::OnClickSlot() {
    // SetSkillInfoPanel ignores null, so tapping a skill the account has no record of does
    // nothing.
    UISkill::Instance->SetSkillInfoPanel(AccountManager::Instance()->GetSkillInfo(tableSkill->key), true);
}

void SkillSetHelpButton::OnClick() {
    Growth::Play(SOUND_EFFECT::NO_34);
    const std::array paragraphs = {UiManager::GetText("UI_SKILLSET_HELP_1"), UiManager::GetText("UI_SKILLSET_HELP_2"),
                                   UiManager::GetText("UI_SKILLSET_HELP_3")};
    UISystem::Instance->OpenChoicePopup(UiText::Get("UI_SKILLSET_HELP_TITLE", "스킬 세트 도움말", "Skill Set Help"),
                                        Join(paragraphs, "\n\n"), nullptr, nullptr,
                                        UiText::Get("UI_COMMON_OK", "확인", "OK"));
    UIChoicePopup::Instance->SetOneButton(true);
}

}  // namespace vorlane
