/*
 * Binds the rows of the stat and skill lists to the stats of the StatReinforce table, and saves
 * what they bought on closing. Rows are made once and carry no fixed stat: RefillRows assigns
 * stats by position in unlock order, while UpgradeSlotOrder moves the row nodes when a tab is
 * selected. The chosen step lives in the preferences, so every fill reads it from there through
 * StepCount. Purchases collect in upgradeList and loginfoDic during a visit, and PopupClose sends
 * them together.
 */
#include "game/content/hero/UIUpgrade.h"

#include "base/Format.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/hero/LvUpSlot.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/hero/UISkill.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/stages/UIDispatch.h"
#include "game/content/stages/UIDungeon.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/Tables.h"
#include "game/stats/talents/GrowthPointPanel.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr std::array kStepCounts = {1, 10, 100};
constexpr Color kChosenStepText = Color::Hex(0xd8b294);
constexpr Color kOtherStepText = Color::Hex(0xffe5d1);
constexpr double kSecondsBetweenGuideSyncs = 0.25;

int StepIndex() {
    // A stored value outside the range falls back to the nearest step, so 7 is read as 2 and buys
    // a hundred levels; StepCount can therefore index the table without a throw.
    return std::clamp(Preferences::GetInt(UIUpgrade::kStepKey), 0, static_cast<int>(kStepCounts.size()) - 1);
}

std::vector<Ref<LvUpSlot>> RowsOf(const Ref<Grid>& grid) {
    std::vector<Ref<LvUpSlot>> rows;
    // The callers dereference each entry, so a grid may hold only children that carry an LvUpSlot.
    for (Node* child : grid->node->ChildrenInPlace()) rows.push_back(child->Get<LvUpSlot>());
    return rows;
}

/// Visits every row, since the question also refreshes its button.
bool AnyUpgradable(const Ref<Grid>& grid) {
    return std::ranges::count_if(RowsOf(grid), [](const Ref<LvUpSlot>& row) { return row->CheckUpgradable(); }) > 0;
}

}  // namespace

int UIUpgrade::StepCount() {
    return kStepCounts.at(StepIndex());
}

void UIUpgrade::OnStart() {
    // The rows come first, because marking the step at the end also refills them.
    BuildSlotsIfNeeded();
    GrowthPointPanel::SetupTabs(this);
    SetUpgradeCountBtnState(StepIndex());
}

void UIUpgrade::OnOpenFrame() {
    ArrangeForScreen();
    // Unscaled time keeps the guide at no more than four syncs a second, whatever the game's
    // speed.
    if (Time::Unscaled() < finger.nextSync) return;
    finger.nextSync = Time::Unscaled() + kSecondsBetweenGuideSyncs;
    GuideFingerSync();
}

// ---- The rows ----

Ref<Grid> UIUpgrade::GridOf(const Tables::StatReinforce& row) const {
    // The table counts its types from 1 and the tabs from 0: type 1 goes to the stat grid, type 2
    // to the skill grid, and any other type gets no row.
    switch (row.ReinforceType - 1) {
        case kStatTab: return StatUpGrid;
        case kSkillTab: return SkillUpGrid;
        default: return nullptr;
    }
}

void UIUpgrade::BuildSlotsIfNeeded() {
    DataTableLoader::EnsureInGamePriceLoaded();
    // Both OnStart and PopupOpen come through here, and the filled list tells the later one that
    // the rows exist. A second pass would add every row twice.
    if (!statReinforceList.empty()) return;

    for (const Tables::StatReinforce& row : Tables::StatReinforce::data()) statReinforceList.push_back(&row);
    // Stable, so stats that unlock at the same level keep the table's order.
    std::ranges::stable_sort(statReinforceList, {}, &Tables::StatReinforce::StatReinforceUnlock_Level);
    CreateSlots();
}

void UIUpgrade::CreateSlots() {
    for (const Tables::StatReinforce* row : statReinforceList) {
        // The new row has no stat yet. RefillRows gives it one, and relies on each grid having
        // exactly one child for each stat that GridOf puts there.
        if (const Ref<Grid> grid = GridOf(*row)) LevelUpSlotList.push_back(LvUpSlot::Make(grid));
    }
    RefillRows();
}

void UIUpgrade::RefillRows() {
    for (const Ref<Grid>& grid : {StatUpGrid, SkillUpGrid}) {
        // Counts within one grid only, since the sorted list mixes the stats of both.
        int position = 0;
        for (const Tables::StatReinforce* row : statReinforceList) {
            if (GridOf(*row) != grid) continue;
            const Ref<Node> child = grid->node->Child(position++);
            child->SetName(Concat("Stat", row->key));
            // Keys start at 1 and UPGRADE_TYPE at 0, so key 5 names the node "Stat5" and fills it
            // with type 4. A row may show another stat after this, so look rows up by currentType
            // and don't remember them by stat.
            child->Get<LvUpSlot>()->SetInfo(row->key - 1, StepCount());
        }
        grid->Reposition();
    }
    CheckUpgradeAbleInChild();
}

void UIUpgrade::RefreshOpenUpgradeUi() {
    // Each row keeps its own stat here, so the sorted order on screen survives, whereas RefillRows
    // would put the unlock order back.
    for (const Ref<LvUpSlot>& row : LevelUpSlotList) row->SetInfo(ToInt(row->currentType), StepCount());
    CheckUpgradeAbleInChild();
}

void UIUpgrade::CheckUpgradeAbleInChild() {
    SetShown(StatUpNewObj, AnyUpgradable(StatUpGrid));
    SetShown(SkillUpNewObj, AnyUpgradable(SkillUpGrid));
    // Reads the two dots set just above, so it has to follow them: the HUD's dot is lit when
    // either list has something to buy.
    SetShown(UiManager::Instance->GrowthNewObj, StatUpNewObj->ActiveSelf() || SkillUpNewObj->ActiveSelf());

    // The growth tab also lands on gold here, but OnClickTopTab hides the balance on that tab.
    const int goods = ToInt(CurrentTopTab == kSkillTab ? GOODS_TYPE::PURIFIED_STONE : GOODS_TYPE::GOLD);
    balance->Set(Growth::GoodsIcon(goods), ToText(Growth::Balance(goods), "#,0"));
}

void UIUpgrade::SetUpgradeCountBtnState(int index) {
    for (int i = 0; i < std::ssize(UpgradeCountBtnList); ++i) {
        UpgradeCountBtnList[i]->SetNormalSprite(i == index ? "com_btn_038" : "com_btn_037");
        UpgradeCountBtnList[i]->label->SetColor(i == index ? kChosenStepText : kOtherStepText);
    }
    // Stored before the refill, because RefillRows asks StepCount, which reads this preference.
    Preferences::SetInt(kStepKey, index);
    RefillRows();
}

void UIUpgrade::OnClickTopTab(const std::string& name) {
    const auto mark = std::ranges::find(TopTabObj, name, [](const Ref<Node>& each) { return each->Name(); });
    // An unknown name or a tab that may not be entered leaves the current tab as it was.
    if (mark == TopTabObj.end() || !GrowthPointPanel::CanEnterTab(this, name)) return;

    Growth::Play(SOUND_EFFECT::NO_34);
    CurrentTopTab = static_cast<int>(mark - TopTabObj.begin());
    tabs->Select(CurrentTopTab);
    SetShown(StatUpScroll->node->Parent(), CurrentTopTab == kStatTab);
    SetShown(SkillUpScroll->node->Parent(), CurrentTopTab == kSkillTab);
    SetShown(GrowthPanel, CurrentTopTab == kGrowthTab);
    SetShown(balance, CurrentTopTab != kGrowthTab);
    if (CurrentTopTab == kGrowthTab) GrowthPanel->Refresh();

    UpgradeSlotOrder::Apply(*this);
    CheckUpgradeAbleInChild();
}

void UpgradeSlotOrder::Apply(const UIUpgrade& window) {
    for (const Ref<Grid>& grid : {window.StatUpGrid, window.SkillUpGrid}) {
        std::vector<Ref<LvUpSlot>> rows = RowsOf(grid);
        std::ranges::stable_sort(rows, {}, [](const Ref<LvUpSlot>& row) { return Rank(*row); });
        // Sending each row to the end in sorted order leaves the whole list in that order. Rows of
        // equal rank keep their present sequence, because the sort is stable.
        for (const Ref<LvUpSlot>& row : rows) row->node->MoveToLast();
        grid->Reposition();
    }
}

int UpgradeSlotOrder::Rank(const LvUpSlot& row) {
    // Asked before the lock, so a finished row goes last even if its lock is still showing.
    if (row.IsAtMaxLevel()) return 2;
    return row.Lock->ActiveSelf() ? 1 : 0;
}

// ---- Opening and closing ----

void UIUpgrade::PopupOpen() {
    CloseRivalPopups();
    SetActiveChildObj(true);
    ArrangeForScreen();
    BuildSlotsIfNeeded();
    // The tab from the last visit may have become closed to the player, in which case the stat tab
    // opens instead.
    SelectTab(GrowthPointPanel::CanEnterTab(this, TopTabObj.at(CurrentTopTab)->Name()) ? CurrentTopTab : kStatTab);

    // Clearing these makes the next frame sync at once, emphasise the arrow again and scroll to
    // its row again.
    finger.scrolled = false;
    finger.emphasised = nullptr;
    finger.nextSync = 0;
    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
    if (guide) guide->StartGuideMissionStepChecker(this);
    RefillRows();
    if (!guide) return;

    for (const Ref<LvUpSlot>& row : RowsOf(StatUpGrid)) {
        // Follows the refill, which decides the stat of each row. The guide is asked by key, hence
        // one more than the type.
        SetShown(row->GuideMissionArrowObj, guide->SlotArrowActive(this, ToInt(row->currentType) + 1));
    }
    if (UiManager::Instance->isMissionSlotOpen) ScrollToQuestRow();
}

void UIUpgrade::CloseRivalPopups() {
    // The character window counts as a rival only while its companion view is chosen; otherwise it
    // is left open.
    const bool showsCompanions = UICharInfo::Instance && UICharInfo::Instance->isColleageBtn;
    const std::array<Ref<UIPopup>, 5> rivals = {UIDungeon::Instance, UIInventory::Instance, UISkill::Instance,
                                                showsCompanions ? UICharInfo::Instance : nullptr, UIDispatch::Instance};
    for (const Ref<UIPopup>& rival : rivals) {
        if (rival && rival->IsOpen()) rival->ManagerClosePopup();
    }
}

void UIUpgrade::PopupClose() {
    // A second close would otherwise submit the score again.
    if (!IsOpen()) return;
    for (const Ref<LvUpSlot>& row : LevelUpSlotList) row->InitValue();
    SetActiveChildObj(false);
    SaveChangedStats();

    // The hero holds its score back while this window is open.
    if (!PlayerControl::Instance) return;
    GameManager::Instance->CalculateTeamPower();
    NetworkManager::Instance()->RenewalScore(EnumName(RANKING_TYPE::POWER), PlayerControl::Instance->BeforeTeamPower());
}

void UIUpgrade::MarkChanged(int index) {
    // However often a stat is raised in a visit, it is listed once and so sent once.
    if (std::ranges::count(upgradeList, index) == 0) upgradeList.push_back(index);
}

void UIUpgrade::SaveChangedStats() {
    if (upgradeList.empty()) return;

    // The levels and the goods that bought them land together.
    const auto whole = SaveTransaction::Scope();
    NetworkManager& network = *NetworkManager::Instance();
    // The list is emptied as the loop takes it over, so the next visit starts with no changed
    // stats.
    for (const int index : std::exchange(upgradeList, {})) {
        network.RenewalStatList(index, AccountManager::Instance()->StatList.at(index));
    }
    network.RenewalGoods(Bind([this] { GameManager::UseItemSaveLog(loginfoDic, "캐릭터 성장"); }));
}

}  // namespace vorlane
