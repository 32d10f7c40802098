/*
 * Runs the skill popup's opening, closing and back handling, keeps its list of skill cells, and
 * formats the texts that describe a skill. OnStart fills slotList once from the account, and the
 * sorting and refreshing methods then work on that same vector. PopupOpen does its work in the
 * callback of an inventory request, while PopupClose commits what the player left pending. News
 * that arrives in between only sets cellsOutOfDate, which OnFrame consumes.
 */
#include "game/content/hero/UISkill.h"

#include <algorithm>

#include "game/actions/NetworkManager.h"
#include "game/content/hero/SkillGradeText.h"
#include "game/content/hero/SkillGrowth.h"
#include "game/content/hero/SkillListSlot.h"
#include "game/content/missions/GuideTapHooks.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/talents/SkillDmgPassive.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kFadeSeconds = 0.1f;
constexpr int kPropertyPanelGuideKey = 11;
constexpr int kLastForeignSkillUse = 4;

/// On paper, from grade 1. The light colours of the higher grades need an outline.
constexpr std::array kNameColors = {"442d15", "05870c", "355cee", "8d32cd", "fdd322", "ff5a4a"};
constexpr int kFirstOutlinedGrade = 5;
constexpr float kNameOutline = 2;

// Rejects a missing table row and the uses from MERCENARY through kLastForeignSkillUse, both ends
// included; uses below or above that band count as the hero's.
bool IsHeroSkill(const Tables::Skill* row) {
    return row && (row->SkillUse < ToInt(SKILL_USE::MERCENARY) || row->SkillUse > kLastForeignSkillUse);
}

}  // namespace

// ---- Texts ----

std::string UISkill::GradeSuffixPlain(int grade) {
    // An unnamed grade returns the empty name itself, so that no empty brackets follow the skill's
    // name.
    const std::string name = SkillGradeText::Name(grade);
    return name.empty() ? name : Format(" ({0})", name);
}

// The colour turns on num < max alone: 3 of 5 gives a red 3, while 5 of 5 and 7 of 5 give a green
// count. The slash and the maximum always take `orign`.
std::string UISkill::NumByNum(int num, int max, std::string_view orign, std::string_view red, std::string_view green) {
    return Format("[{3}]{0}[{2}]/{1}", num, max, orign, num < max ? red : green);
}

// Properties count from 0 and the sprite names from 1, so property 0 gives icon_att_001.
std::string UISkill::PropertyIcon(int property) {
    return Format("icon_att_00{0}", property + 1);
}

// A passive's effect text comes from its level alone; other skills need the buff row that the
// table names.
std::string UISkill::RetentionLine(const Tables::Skill& row, const SkillInfo& skill, std::string_view color) {
    const std::string effect =
        SkillDmgPassive::IsPassive(row.key)
            ? SkillDmgPassive::RetentionText(skill.level)
            : UiManager::ReturnRetentionOptionTxt(skill, Tables::BuffData::Get(row.Retenion_Effect_Index));
    return Format("[feb63a]{0}[-]: [{2}]{1}[-]", UiManager::GetText("UI_Collection_Combination_RetentionCapability"),
                  effect, color);
}

void UISkill::Heading::Show(const Tables::Skill& row, const SkillInfo& skill) const {
    icon->SetSprite(row.SkillListIcon);
    SkillGradeText::ApplyBorder(border, row.SkillTier);
    level->SetText(Format("Lv.{0}", skill.level));

    const int grade = row.SkillTier;
    // kNameColors starts at grade 1, hence the index grade - 1. The range check keeps at() from
    // throwing for a tier of 0 or above 6, whose name then goes without a colour tag.
    const bool hasColor = grade >= 1 && grade <= std::ssize(kNameColors);
    name->SetText((hasColor ? Format("[{0}]", kNameColors.at(grade - 1)) : "") + UiManager::GetText(row.SkillName) +
                  GradeSuffixPlain(grade));
    // Grades 1 to 4 go without an outline. Grades 5 and 6 get one, and so does a name without a
    // colour of its own.
    name->outlineWidth = hasColor && grade < kFirstOutlinedGrade ? 0 : kNameOutline;

    const bool isPassive = SkillDmgPassive::IsPassive(row.key);
    const std::string cooldown = Utility::FmtSafe(UiManager::GetText("UI_SKILL_COOLDOWN"), SkillCoolText::Short(&row));
    kind->SetText(
        Format("[442d15]{0}/", UiManager::GetText(isPassive ? "UI_Collection_Classification5" : "UI_SKILL_ACTIVE")));
    property->SetText(UiManager::GetText(Concat("Properties_Type_", row.SkillProperties)));
    mana->SetText(isPassive ? "" : Format("[442d15]/[-][4a6be3]MP{0}[-][442d15]/{1}", row.UseMana, cooldown));
    // Must follow the three texts above, since their widths decide where the labels stand.
    traits->Reposition();
    series->SetText(Utility::FmtSafe(UiManager::GetText(row.Skillset), row.SkillsetGrid));

    // Without a price there is no demand to compare with, so the label shows just the number of
    // pieces owned.
    const Tables::InGamePrice* price = SkillGrowth::AwakenPrice(skill);
    pieces->SetText(price ? NumByNum(skill.Piece, price->demandPieceQty, "442d15", shortColor, "088e0f")
                          : "[442d15]" + Utility::FmtSafe(UiManager::GetText("UI_PIECE_MAX_OWNED"), skill.Piece));
}

// ---- Opening and closing ----

void UISkill::OnStart() {
    skillSet = AccountManager::Instance()->SkillSetNum;
    for (const std::shared_ptr<SkillInfo>& skill : AccountManager::Instance()->SkillInfoList) {
        // Keeps out keys without a table row too, which SortBy relies on when it dereferences each
        // cell's tableSkill.
        if (!IsHeroSkill(Tables::Skill::Get(skill->key))) continue;
        slotList.push_back(SkillListSlot::Make(SkillGrid));
        slotList.back()->SetSkillInfo(skill);
    }
    GuideTapHooks::SkillListBuilt(slotList);
}

void UISkill::PopupOpen() {
    UiManager::Instance->CloseAllPopup();
    NetworkManager::Instance()->InitInventory(Bind([this] {
        const AccountManager& account = *AccountManager::Instance();
        SetActiveChildObj(true);
        ArrangeForScreen();
        AwakeInfoPanelObj->SetAlpha(0);
        PropertyInfoPanelObj->SetAlpha(0);
        SetShown(EffectAni, false);

        OpenSkill(account.SkillSetNum);
        GuideTapHooks::SkillListBuilt(slotList);
        // The guide points at starter skills, so they stay at the top until it is over.
        if (!sortChosen || !account.isFinishGuideMission) {
            // Leaves sortChosen and isSortingGrade untouched, so an order the player picked during
            // the guide returns once the guide is over.
            SortByGradeAscending();
        } else if (isSortingGrade) {
            OnClickSortingByGrade();
        } else {
            OnClickSortingByProperty();
        }
        HideHighlights();
        if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->StartGuideMissionStepChecker(this);
    }));
}

void UISkill::PopupClose() {
    if (!IsOpen()) return;
    GuideTapHooks::SkillClose();
    SetActiveChildObj(false);
    // Closing the panel commits its level-ups and awakenings, so leaving the popup with a skill
    // still shown loses none of them.
    OnClickCloseSkillInfoPanel();
    // A set chosen by tab is applied only here, without an announcement and with -1, which
    // restarts the cooldowns of all its slots.
    if (isChangeSkill) OnClickSave(false, -1);
    ShowActiveSetOnHud();
    UiManager::Instance->SetSkillTimerText();
}

// Each press closes one layer. The awakening panel is tested before the skill's panel because
// SelectSkillInfo stays set while both are open.
void UISkill::OnTouchBack() {
    if (UISystem::Instance->InformationPopupObj->ActiveSelf()) {
        UISystem::Instance->OnClickInfomationBtn();
    } else if (IsPanelShown(AwakeInfoPanelObj->node)) {
        CloseAwakeInfoPanel();
    } else if (IsPanelShown(PropertyInfoPanelObj->node)) {
        OnClickClosePropertyPanel();
    } else if (SelectSkillInfo) {
        OnClickCloseSkillInfoPanel();
    } else {
        UIPopup::OnTouchBack();
    }
}

// ---- The list ----

void UISkill::OnFrame() {
    ArrangeForScreen();
    // Once a frame at most, however many drops and pieces came in during it. A closed list fills its cells as it
    // opens, so that meanwhile only the HUD's red dot needs the news.
    if (!std::exchange(cellsOutOfDate, false)) return;
    // The flag is already cleared at this point, so a request raised during the refresh survives
    // until the next frame.
    if (IsOpen()) {
        UpdateSkillInfo();
    } else {
        SetShown(UiManager::Instance->SkillNewObj,
                 std::ranges::any_of(slotList, [](const Ref<SkillListSlot>& cell) { return cell->CanGrow(); }));
    }
}

void UISkill::UpdateSkillInfo() {
    // Hidden before the loop, because hiding it afterwards would undo whatever the cells show.
    SetShown(UiManager::Instance->SkillNewObj, false);
    for (const Ref<SkillListSlot>& cell : slotList) cell->UpdateSkillInfo();
}

void UISkill::CheckEquip(std::span<const Tables::Skill* const> equipped) {
    for (const Ref<SkillListSlot>& cell : slotList) cell->CheckEquip(equipped);
}

void UISkill::OnClickSortingByGrade() {
    // The negated tier puts the highest first: tiers 2, 5, 1 become 5, 2, 1.
    SortBy([](const Tables::Skill& row) { return -row.SkillTier; });
    isSortingGrade = true;
    sortChosen = true;
    sortTabs->Select(0);
}

void UISkill::OnClickSortingByProperty() {
    // Within one property the cells keep their previous order, so sorting by grade first leaves
    // each group in descending grade.
    SortBy([](const Tables::Skill& row) { return row.SkillProperties; });
    isSortingGrade = false;
    sortChosen = true;
    sortTabs->Select(1);
}

void UISkill::SortByGradeAscending() {
    SortBy([](const Tables::Skill& row) { return row.SkillTier; });
    sortTabs->Select(-1);
}

template <class Key>
void UISkill::SortBy(Key key) {
    std::ranges::stable_sort(slotList, {}, [&key](const Ref<SkillListSlot>& cell) { return key(*cell->tableSkill); });
    // Moving every node to the end in turn leaves the siblings in the vector's order. The grid is
    // repositioned only after that, so it lays out the new order.
    for (const Ref<SkillListSlot>& cell : slotList) cell->node->MoveToLast();
    SkillGrid->Reposition();
}

void UISkill::OnClickOpenPropertyPanel() {
    TweenAlpha::Begin(PropertyInfoPanelObj->node, 0, 1);
    Growth::CountGuideMission(GUIDE_MISSION_TYPE::OPEN_POPUP, kPropertyPanelGuideKey);
}

void UISkill::OnClickClosePropertyPanel() {
    TweenAlpha::Begin(PropertyInfoPanelObj->node, kFadeSeconds, 0);
}

}  // namespace vorlane
