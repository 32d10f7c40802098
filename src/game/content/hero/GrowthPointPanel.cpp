/*
 * Runs the panel on which a player spends growth points on talents, and fits its tab in beside the
 * hero screen's other tabs. Refresh redraws the panel from GrowthPointSave and builds the section
 * and node rows the first time; a slot reports back to OnNodeUp, which invests and refreshes
 * again. A reset passes through a confirmation popup to ResetPreset and ends in the same Refresh.
 * Both changes read the team power beforehand, since TeamPowerUIRenewal is given the old value.
 */
#include "game/stats/talents/GrowthPointPanel.h"

#include "game/battle/session/GameManager.h"
#include "game/content/hero/UIUpgrade.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/talents/GrowthNodeSlot.h"
#include "game/stats/talents/GrowthPointSave.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/ScrollView.h"

namespace vorlane {
namespace {

using Defs = GrowthPointDefs;

/// Where the first two tabs lie, with the talent tab beside them and without it.
constexpr std::array TAB3_X = {-168.0f, 0.0f};
constexpr float TAB3_WIDTH = 160;
// With three tabs the positions are 168 apart and the width is 160, which leaves a gap of 8; with
// two, distance and width are both 168, so the tabs touch. The tab constants index these arrays,
// so kStatTab and kSkillTab must be 0 and 1.
constexpr std::array TAB2_X = {-150.0f, 18.0f};
constexpr float TAB2_WIDTH = 168;

void LayoutTab(const Ref<Node>& tab, float x, float width) {
    tab->SetLocalPosition({x, tab->LocalPosition().y, 0});
    for (const Ref<Widget>& widget : tab->GetAllInChildren<Widget>()) {
        // Only widgets as wide as one of the two tab widths are resized; parts of other widths
        // stay. Exact comparison works because the width set here is one of the same constants,
        // which also lets the layout switch back.
        if (widget->Width() == TAB3_WIDTH || widget->Width() == TAB2_WIDTH) widget->SetWidth(width);
    }
}

int CurrentLevel() {
    return AccountManager::Instance()->GetPlayerLevel();
}

/// Empty once the level is reached.
std::string LockText(int unlockLevel) {
    if (CurrentLevel() >= unlockLevel) return {};
    return Utility::FmtSafe(Defs::Text("UI_GP_LOCK_LEVEL", "캐릭터 Lv {0} 달성 시 해금"), ToText(unlockLevel, "#,0"));
}

std::string ResetText() {
    return Defs::Text("UI_GP_RESET", "초기화");
}

int RankOf(const Defs::Node& node) {
    std::int64_t intoRank = 0;
    int nextCost = 0;
    return Defs::RankFromInvested(node, GrowthPointSave::GetInvested(node.id), intoRank, nextCost);
}

void ShowTeamPowerChange(std::int64_t beforePower, bool lvChanged) {
    // An investment that does not complete a rank passes lvChanged as false, and then nothing is
    // shown.
    if (GameManager::CalculateTeamPower() != beforePower && lvChanged)
        UiManager::Instance->TeamPowerUIRenewal(beforePower);
}

}  // namespace

void GrowthPointPanel::SetupTabs(Ref<UIUpgrade> ui) {
    if (!ui) return;

    const bool visible = Defs::IsTabVisible();
    SetShown(ui->TopTabObj.at(UIUpgrade::kGrowthTab)->Parent(), visible);
    for (const int tab : {UIUpgrade::kStatTab, UIUpgrade::kSkillTab}) {
        LayoutTab(ui->TopTabObj.at(tab)->Parent(), (visible ? TAB3_X : TAB2_X).at(tab),
                  visible ? TAB3_WIDTH : TAB2_WIDTH);
    }
    // Without this, the screen would stay on a tab whose button has just been hidden.
    if (!visible && ui->CurrentTopTab == UIUpgrade::kGrowthTab) {
        ui->OnClickTopTab(ui->TopTabObj.at(UIUpgrade::kStatTab)->Name());
    }
}

bool GrowthPointPanel::CanEnterTab(Ref<UIUpgrade> ui, std::string_view tabName) {
    return !ui || tabName != ui->TopTabObj.at(UIUpgrade::kGrowthTab)->Name() || Defs::IsTabVisible();
}

void GrowthPointPanel::BuildRowsIfNeeded() {
    if (!_sectionRows.empty()) return;

    for (const Defs::Section& section : Defs::Sections()) {
        // The child count numbers the rows as they are made: in an empty table the first section
        // gets 00 and its first node 01, so names sort in building order up to 99.
        const std::string name = Format("{0:D2}_Section_{1}", Table->node->ChildCount(), section.tree);
        _sectionRows[section.tree] = MakeSectionRow(Table, name);
        for (const Defs::Node& talent : Defs::Nodes()) {
            if (talent.tree != section.tree) continue;
            _slots[talent.id] =
                GrowthNodeSlot::Make(Table, Format("{0:D2}_Node_{1}", Table->node->ChildCount(), talent.id));
        }
    }
    Table->Reposition();
}

void GrowthPointPanel::Refresh(bool resetScroll) {
    // Investing and resetting pass false: they go on with the state in memory and keep the scroll
    // position.
    if (resetScroll) GrowthPointSave::ReloadFromDisk();
    const int level = CurrentLevel();
    const std::int64_t available = std::max<std::int64_t>(GrowthPointSave::AvailablePoints(level), 0);

    PointTxt->SetText(
        Utility::FmtSafe(Defs::Text("UI_GP_POINT", "성장 포인트 {0} / 누적 {1}"), ToText(available, "#,0"),
                         ToText(Defs::TotalPoints(level), "#,0")) +
        "  " +
        Utility::FmtSafe(Defs::Text("UI_GP_PRESET", "[스킬 세트 {0} 배분]"), GrowthPointSave::CurrentPreset() + 1));
    NextBandTxt->SetText(
        Utility::FmtSafe(Defs::Text("UI_GP_PER_LEVEL", "레벨업마다 {0}포인트 획득"), Defs::POINTS_PER_LEVEL));
    ResetBtn->SetText(ResetText());
    // Grey while nothing is invested, when a tap would give nothing back.
    ResetBtn->SetGreyed(GrowthPointSave::UsedPoints() <= 0);

    BuildRowsIfNeeded();
    for (const Defs::Section& section : Defs::Sections()) {
        const Ref<Node> row = _sectionRows.at(section.tree);
        row->Find<Label>("Title")->SetText(Defs::Text(section.titleKey, section.titleKo));
        row->Find<Label>("Sub")->SetText(LockText(section.unlockLevel));
    }
    // at() throws for a node whose tree has no section, because BuildRowsIfNeeded makes no slot
    // for it.
    for (const Defs::Node& talent : Defs::Nodes()) {
        _slots.at(talent.id)->SetView(talent, GrowthPointSave::GetInvested(talent.id),
                                      LockText(Defs::NodeUnlockLevel(talent)), available, level,
                                      Bind(&GrowthPointPanel::OnNodeUp));
    }
    if (resetScroll) ScrollView->ResetPosition();
}

void GrowthPointPanel::OnNodeUp(Ref<GrowthNodeSlot> slot) {
    if (!slot || !slot->Talent()) return;

    const Defs::Node& talent = *slot->Talent();
    const std::int64_t beforePower = GameManager::CalculateTeamPower();
    const int rankBefore = RankOf(talent);
    std::int64_t added = 0;
    // Power and rank are read before this call, since it changes the investment behind both.
    // Results other than NoPoints and Ok end here without a message.
    const auto result = GrowthPointSave::Invest(&talent, UIUpgrade::StepCount(), CurrentLevel(), added);
    if (result == GrowthPointSave::InvestResult::NoPoints) {
        UISystem::Instance->SetMsg(Defs::Text("UI_GP_NOT_ENOUGH", "성장 포인트가 부족합니다"));
    } else if (result == GrowthPointSave::InvestResult::Ok) {
        ShowTeamPowerChange(beforePower, RankOf(talent) > rankBefore);
        Refresh(false);
    }
}

void GrowthPointPanel::OnClickReset() {
    Growth::Play(SOUND_EFFECT::NO_34);
    if (GrowthPointSave::UsedPoints() <= 0) return;

    UISystem::Instance->OpenChoicePopup(
        ResetText(), Defs::Text("UI_GP_RESET_CONFIRM", "투자한 성장 포인트를 모두 돌려받습니다.\n초기화할까요?"),
        Bind(&GrowthPointPanel::ResetPreset), nullptr, ResetText(), UiManager::GetText("UI_Arena_Revenge_Cancel"));
}

void GrowthPointPanel::ResetPreset() {
    const std::int64_t beforePower = GameManager::CalculateTeamPower();
    GrowthPointSave::ResetAll();
    // No rank is compared here, so true leaves the decision to the change in team power alone.
    ShowTeamPowerChange(beforePower, true);
    Refresh(false);
}

}  // namespace vorlane
