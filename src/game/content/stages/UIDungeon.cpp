/*
 * Runs the dungeon lobby, from the cards through a type's floor list to entering a floor. Opening
 * it requests the grades, and the cards are refreshed when the reply arrives. CreateInfo fills the
 * information panel for one type and picks a floor; from then on SelectDungeon is the shared state
 * that the monsters, rewards, buttons and ticket text are read from, so it has to be set before
 * they are drawn. Entering hands that floor to GameManager and changes the game mode. The panels
 * lie over each other and are left one at a time.
 */
#include "game/content/stages/UIDungeon.h"

#include "base/Format.h"

#include <array>

#include "game/actions/NetworkManager.h"
#include "game/app/services/FirebaseManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/stages/DungeonCells.h"
#include "game/content/stages/EntryTickets.h"
#include "game/content/stages/UIStageReward.h"
#include "game/content/stages/WorldAtlas.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/tables/Tables.h"
#include "game/modes/tower/TowerDungeonSlot.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/cells/RewardRow.h"
#include "game/ui/controls/PanesScroll.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kFadeSeconds = 0.1f;
constexpr int kRewardTab = 0;
/// The floor list starts this many rows above the next floor.
constexpr int kFloorsAbove = 2;

struct Grade {
    std::string_view word;
    std::string_view color;
};

// The position is the grade's number, 0 for S, so the order must stay. The colours are opening
// text tags, and whoever uses one adds the closing "[-]".
constexpr std::array<Grade, 5> kGrades = {
    {{"S", "[ffc13d]"}, {"A", "[b770fe]"}, {"B", "[3795ff]"}, {"C", "[28dc2f]"}, {"D", "[c7c3bf]"}}};

void LogFirstEntry(const Tables::Dungeon& floor) {
    constexpr std::array kPlaces = {"kingdom", "mine", "nest", "gallery"};
    // Type 2 on floor 7 logs "mine_level" with 7, then "DungeonEnter" with the place "mine_7".
    // Types outside 1 to 4 skip both and log just the plain event below.
    if (floor.Type >= 1 && floor.Type <= std::ssize(kPlaces)) {
        const std::string place = kPlaces.at(floor.Type - 1);
        FirebaseManager::LogEvent(place + "_level", place + "levelNo", floor.Floor);
        FirebaseManager::LogEvent("DungeonEnter", "place", Format("{0}_{1}", place, floor.Floor));
    }
    FirebaseManager::BaseLogEvent("DungeonEnter");
}

/// `onGold`: the enter button is gold, as every screen's main button is, and the beige of enabled texts would not
/// read on it, so its text stays white.
void Enable(Button& button, bool enabled, bool onGold = false) {
    button.SetInteractable(enabled);
    const Color enabledColor = onGold ? Color::White : Color::Parse(UIDungeon::BtnTxtColor).value_or(Color::White);
    button.label->SetColor(enabled ? enabledColor : Color::Gray);
}

}  // namespace

// ---- The account's progress ----

int UIDungeon::GetTicket(int type) {
    return EntryTickets::OfDungeon(type);
}

int UIDungeon::SRankFloor(int type) {
    // Types count from 1 and the list from 0, so type 3 is read at index 2. ClearedFloor does the
    // same.
    return ValueAt(AccountManager::Instance()->DungeonSRankList, type - 1);
}

int UIDungeon::ClearedFloor(int type) {
    return ValueAt(AccountManager::Instance()->dungeonClearStageList, type - 1);
}

bool UIDungeon::isClearSRank(const Tables::Dungeon& floor) {
    return SRankFloor(floor.Type) == floor.Floor;
}

// The pointers lead into the table itself, and the rows keep the table's order. CreateInfo takes
// the last one as the final floor, so the table has to list a type's floors in ascending order.
std::vector<Tables::Dungeon*> UIDungeon::FloorsOf(int type) {
    std::vector<Tables::Dungeon*> floors;
    for (Tables::Dungeon& row : Tables::Dungeon::data()) {
        if (row.Type == type) floors.push_back(&row);
    }
    return floors;
}

std::string UIDungeon::NameOf(int type) {
    // Type 2 gives the key "DungeonName_2001".
    return UiManager::GetText(Format("DungeonName_{0}001", type));
}

std::string UIDungeon::FloorText(int floor) {
    return Format(UiManager::GetText("Ui_Dungeon_Floor"), floor);
}

std::string UIDungeon::GetGradeString(int index) {
    return std::string(index >= 0 && index < std::ssize(kGrades) ? kGrades.at(index).word : "");
}

std::string UIDungeon::GetGradeColor(std::string_view grade) {
    const auto found = std::ranges::find(kGrades, grade, &Grade::word);
    return std::string(found != kGrades.end() ? found->color : "");
}

// ---- The cards ----

void UIDungeon::OnCreate() {
    // The grades in this reply are dropped; PopupOpen asks again and keeps them.
    NetworkManager::Instance()->InitDungeon([](const std::vector<std::string>&) {});
}

void UIDungeon::PopupOpen() {
    UiManager::Instance->CloseAllPopup();
    CloseDesc();
    // Set after CloseAllPopup, because a popup's closing may reset this type, as PopupClose below
    // does.
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::DUNGEON;
    UIFullPopup::Instance->SetGoodsInfo();
    SetActiveChildObj(true);
    Arrange();

    // The cards and the first side tab wait for this reply; until then the popup shows what it
    // held before.
    NetworkManager::Instance()->InitDungeon(Bind([this](const std::vector<std::string>& grades) {
        TypeGrade = grades;
        NotiCheck();
        Start(OpenFirstSideTab());
    }));
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->StartGuideMissionStepChecker(this);
}

Routine UIDungeon::OpenFirstSideTab() {
    co_await EndOfFrame();
    co_await EndOfFrame();
    // The popup may have been closed during the two frames of waiting.
    if (IsOpen()) OnClickSideTab(SideTabObjList.front()->Name());
}

void UIDungeon::PopupClose() {
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::NONE;
    // A fade of 0 seconds hides the panels at once, so that the next opening starts on the cards.
    // The description panel is closed by PopupOpen instead.
    TweenAlpha::Begin(infoPanel->node, 0, 0);
    TweenAlpha::Begin(sweepPanel->node, 0, 0);
    SetActiveChildObj(false);
}

void UIDungeon::OnTouchBack() {
    if (!StepBack()) UIPopup::OnTouchBack();
}

// The back key and the frame's back button leave the panels one at a time, the floors last.
bool UIDungeon::StepBack() {
    if (IsPanelShown(descPanel->node)) {
        CloseDesc();
    } else if (IsPanelShown(sweepPanel->node)) {
        CloseSweep();
    } else if (IsPanelShown(infoPanel->node)) {
        CloseInfo();
    } else {
        return false;
    }
    return true;
}

void UIDungeon::OnClickSideTab(const std::string& name) {
    // Pages are matched by node name, so a name that no page has hides them all.
    for (const Ref<Node>& page : SideTabObjList) SetShown(page, page->Name() == name);
    typeGrid->Reposition();
    typeView->ResetPosition();
}

void UIDungeon::NotiCheck() {
    for (const Ref<DungeonSlot>& slot : typeSlots) slot->UpdateDungeon();
    towerSlot->Refresh();
}

bool UIDungeon::AutoNextDungeon() const {
    return autoNextDungoenToggle->Value();
}

void UIDungeon::SetAutoNextDungeon(bool value) {
    // Set quietly, so that a change made by code does not count as the player's tap. UIStageReward
    // gets the same value to keep both in step.
    autoNextDungoenToggle->SetValueQuietly(value);
    UIStageReward::Instance->SetIsNextDungoen(value);
}

void UIDungeon::Fade(Ref<Panel> panel, bool shown) {
    TweenAlpha::Begin(panel->node, kFadeSeconds, shown ? 1 : 0);
}

void UIDungeon::AdvanceGuide() {
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->OpenPopupChecker(this);
}

// ---- The information panel ----

void UIDungeon::CreateInfo(int type) {
    // Cleared first, so that OnClickEnter does nothing if the type turns out to have no floors.
    SelectDungeon = nullptr;
    detailTabs->Select(kRewardTab);
    OnToggleChange();
    // Opened anew, the panes show from their top; filled again after a sweep, they stay where the player left them.
    if (!IsPanelShown(infoPanel->node)) panesScroll->ScrollTo(0);
    Fade(infoPanel, true);
    floorList->Clear();

    const std::vector<Tables::Dungeon*> floors = FloorsOf(type);
    if (floors.empty()) return;
    std::vector<int>& mastered = AccountManager::Instance()->DungeonSRankList;
    // Grows the account's own list, not a copy: with two entries and type 4 it gets two more, both
    // 0, for no floor mastered.
    if (std::ssize(mastered) < type) mastered.resize(type);

    infoNameTxt->SetText(NameOf(type));
    infoImg->SetSprite(Format("dun_lobby_list_b00{0}", type));
    for (const Tables::Dungeon* floor : floors) {
        const auto cell = std::make_shared<StageCellData>();
        cell->Dungeon = floor;
        floorList->Add(cell);
    }

    // With floor 3 as the highest at grade S, floor 4 is chosen and its sweep is locked, since 4 >
    // 3. When the last floor is mastered, no next one is found, so the last is chosen with its
    // sweep open. The max turns a negative record into 0, which leads to floor 1.
    const auto next = std::ranges::find(floors, std::max(SRankFloor(type), 0) + 1, &Tables::Dungeon::Floor);
    const Tables::Dungeon& chosen = next != floors.end() ? **next : *floors.back();
    ChooseFloor(chosen.key, false, chosen.Floor > SRankFloor(type));
    // Rows count from 0: with 7 floors cleared the list starts at row 5, floor 6, and the next
    // floor, 8, is two rows further down. It comes after ChooseFloor, which refreshes the newly
    // filled list.
    floorList->ScrollToIndex(std::max(ClearedFloor(type) - kFloorsAbove, 0));
    AdvanceGuide();
}

void UIDungeon::CloseInfo() {
    Fade(infoPanel, false);
    // Back on the cards, the guide points again at the card that its quest leads to, as when the lobby opened.
    const Ref<UiManager> ui = UiManager::Instance;
    if (UIGuideMisstion::Instance && ui && ui->guideMissionOpenPopUp == this) {
        UIGuideMisstion::Instance->StartGuideMissionStepChecker(this);
    }
}

void UIDungeon::ChooseFloor(int key, bool isEnterLock, bool isSweepLock) {
    // The mark is kept in the records, not the visible cells, because the grid reuses its cells
    // while scrolling. Each record is written, which also takes the mark off the floor chosen
    // before.
    for (int i = 0; i < floorList->Count(); ++i) {
        const auto cell = floorList->RecordAt<StageCellData>(i);
        cell->isSelect = cell->Dungeon->key == key;
    }
    floorList->Refresh();
    // Has to come before the buttons and their text, which read SelectDungeon.
    SetInfo(Tables::Dungeon::Get(key));

    SetButtons(!isEnterLock, !isSweepLock);
    if (isEnterLock) {
        // Names the floor before this one: a locked floor 5 shows 4.
        enterBtn->SetText(Format(UiManager::GetText("Ui_Dungeon_Open_Message"), SelectDungeon->Floor - 1));
    } else {
        ShowEnterText();
    }
}

void UIDungeon::SetButtons(bool canEnter, bool canSweep) {
    // Without a ticket both buttons are off, whatever the floor's locks say.
    const bool hasTickets = GetTicket(SelectDungeon->Type) > 0;
    Enable(*enterBtn, canEnter && hasTickets, true);
    Enable(*sweepBtn, canSweep && hasTickets);
}

void UIDungeon::ShowEnterText() {
    const int tickets = GetTicket(SelectDungeon->Type);
    // The colour is argument 2 but stands before the count: 3 tickets give "[71F33E]3[-]/1" after
    // the word, and 0 tickets give the other colour.
    enterBtn->SetText(Format("{0} ([{2}]{1}[-]/1)", UiManager::GetText("Ui_Dungeon_Enter"), tickets,
                             tickets > 0 ? "71F33E" : "ff6c4a"));
}

// The floor must not be null, as the monsters and rewards are read from it right away. Both lists
// go back to their top, including the one whose tab is hidden.
void UIDungeon::SetInfo(Tables::Dungeon* floor) {
    SelectDungeon = floor;
    SetMonster();
    SetReward();
    rewardView->ResetPosition();
    monsterList->ScrollToTop();
}

void UIDungeon::SetMonster() {
    monsterList->Clear();
    for (const Tables::Monster* monster : WorldAtlas::MonstersOf(SelectDungeon->SpawnGroup)) {
        const auto cell = std::make_shared<MonsterSlotCellData>();
        cell->key = monster->key;
        cell->Lv = SelectDungeon->MonsterLv;
        cell->isType3 = SelectDungeon->Type == ToInt(GAME_MODE::PARTY_TRAINING);
        monsterList->Add(cell);
    }
    monsterList->Refresh();
}

void UIDungeon::SetReward() {
    const Tables::Dungeon& floor = *SelectDungeon;
    const std::string condition = UiManager::GetText(Format("Ui_Dungeon_Clear_Tpye_{0}", floor.Type));
    for (int grade = 0; grade < std::ssize(rankRows); ++grade) {
        // A floor may pay fewer grades than there are rows: with three rewards, rows 0 to 2 show
        // and the others are hidden. The times are read through ValueAt, since their list can
        // differ in length from the rewards.
        const bool exists = grade < std::ssize(floor.ClearReward);
        SetShown(rankRows[grade], exists);
        if (exists)
            rankRows[grade]->Set(floor.ClearReward[grade], grade, Format(condition, ValueAt(floor.ClearTime, grade)));
    }
}

void UIDungeon::OnToggleChange() {
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    const bool showsRewards = detailTabs->Selected() == kRewardTab;
    // The parents are switched, so that whatever surrounds each list goes with it. CreateInfo
    // calls this too, so the sound also plays when the panel is filled.
    SetShown(rewardView->node->Parent(), showsRewards);
    SetShown(monsterList->View()->node->Parent(), !showsRewards);
    showsRewards ? rewardView->ResetPosition() : monsterList->ScrollToTop();
}

void UIDungeon::OnClickEnter() {
    if (!SelectDungeon) return;
    // Counted again at the tap, because the button's state dates from when the floor was chosen.
    if (GetTicket(SelectDungeon->Type) < 1) {
        return UISystem::Toast("UI_FarmWindow_NoTicket");
    }

    GameManager::Instance->CurrentDungeonTb = SelectDungeon;
    // A floor counts as new until it is cleared: with 4 cleared, every entry to floor 5 is logged,
    // and a return to floor 4 is not.
    if (SelectDungeon->Floor > ClearedFloor(SelectDungeon->Type)) LogFirstEntry(*SelectDungeon);
    GameManager::Instance->ChangeGameMode();
    UIFullPopup::Instance->ClosePopup();
}

// ---- Descriptions ----

void UIDungeon::SetItemSlot(RewardRow& cells, const Tables::Reward* reward, bool isFront) {
    cells.Clear();
    // A null reward leaves the row empty. The quantity goes through ValueAt, as that list may be
    // shorter than the list of keys.
    for (std::size_t i = 0; reward && i < reward->ItemKey.size(); ++i) {
        const Ref<ItemSlot> cell = cells.Add(reward->ItemKey[i], isFront ? 1 : ValueAt(reward->ItemQty, i));
        if (cell) cell->button->onClick.Set(CLICK(ItemDesc, cell));
    }
}

void UIDungeon::ItemDesc(Ref<ItemSlot> cell) {
    // If the box cannot show this item, the cell opens its own information instead.
    if (thingBox->Show(*cell)) {
        ShowDesc(thingBox->node, ThingInfoBox::kSize, cell->node->Position());
    } else {
        cell->SetItemInfo();
    }
}

void UIDungeon::MonsterDesc(const Tables::Monster& monster, Vec3 position, bool isType3) {
    // The level comes from the chosen floor, so a floor must be selected before a monster can be
    // described.
    monsterBox->ShowWithAttack(monster, SelectDungeon->MonsterLv, isType3);
    ShowDesc(monsterBox->node, MonsterInfoBox::kSize, position);
}

void UIDungeon::CloseDesc() {
    // The panel fades over a tenth of a second while both boxes go at once, so the next
    // description starts with neither of them showing.
    Fade(descPanel, false);
    SetShown(thingBox, false);
    SetShown(monsterBox, false);
}

}  // namespace vorlane
