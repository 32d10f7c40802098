/*
 * Holds the expedition records and the current area that the rest of the popup works from. Opening
 * the popup resets panels, badges and sound, then selects the first tab, which hands each map cell
 * its record. SelectArea names the area that CurrentRow later resolves, so it has to run before a
 * panel for that area opens. A changed record enters through ReplaceRecord, which renews the list
 * before the cell. While the popup is closed, a loop that ticks each second looks for finished
 * expeditions and raises the menu badge.
 */
#include "game/content/stages/UIDispatch.h"

#include <algorithm>

#include "base/Format.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/actors/BattleState.h"
#include "game/content/missions/LockBtn.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/stages/dispatch/DispatchSlot.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/Debug.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

using namespace DispatchRules;

namespace {

// The step reported to the guide on a change of tab.
constexpr int kGuideTabStep = 2;

}  // namespace

void UIDispatch::OnStart() {
    NetworkManager::Instance()->InitDispatch([this](const Records& areas) { DispatchInfos = areas; });
    // Works on whatever records are there by now; WatchTheClock picks up finished ones that turn
    // up later.
    Noti();
    Start(WatchTheClock());
}

void UIDispatch::PopupOpen() {
    // Comes before this popup's own content is switched on, so that closing the others cannot take
    // it down again.
    UiManager::Instance->CloseAllPopup();
    SetActiveChildObj(true);
    for (const Ref<Panel>& panel : {areaPanel, selectionPanel}) TweenAlpha::Begin(panel->node, 0, 0);
    SetPartyPanelHit(false);
    // Noti only ever switches the tab badges on, so they are cleared first to drop those that no
    // longer apply.
    HideTabBadges();
    Noti();

    SoundManager& sound = *SoundManager::Instance();
    sound.SetBGM(SOUND_BGM::NO_3);
    sound.SetBgmRestrictionMode(SoundManager::RESTRICTION_BGM::FULL);
    sound.SetPitchBgm(1);
    sound.AddRestrictionEffect(SOUND_EFFECT::NO_20);

    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->StartGuideMissionStepChecker(this);
    OnClickTab(0);
}

void UIDispatch::PopupClose() {
    SetActiveChildObj(false);
    SoundManager& sound = *SoundManager::Instance();
    sound.SetRestrictionEffectMode(false);
    sound.SetBgmRestrictionMode(SoundManager::RESTRICTION_BGM::NONE);
    sound.SetRandomBGM();
    // Opening set the pitch to 1, so a battle still in fever needs its own pitch back.
    if (BattleState::InFever()) sound.SetPitchBgmFever();
}

void UIDispatch::OnTouchBack() {
    // Goes back one layer at a time: the selection panel, then the area panel, then the popup
    // itself.
    if (IsPanelShown(selectionPanel->node)) {
        ClosePartySelect();
    } else if (IsPanelShown(areaPanel->node)) {
        ClosePartySlot();
    } else {
        UIPopup::OnTouchBack();
    }
}

void UIDispatch::PlayTapSound() {
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_5);
}

// ---- The maps ----

void UIDispatch::OnClickTab(int tab) {
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    ToggleChange(tab);
}

void UIDispatch::ToggleChange(int tab) {
    CurrentTab = tab;
    TopTabs->Select(tab);
    // Only the map whose index equals the tab gets full alpha; the others go to 0.
    for (int each = 0; each < std::ssize(maps); ++each) TweenAlpha::Begin(maps[each]->node, 0, each == tab ? 1 : 0);
    for (const Ref<DispatchSlot>& slot : DispatchSlots) slot->SpineOnOff(TabKind());
    ApplyInfosToSlots();
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->TabClickArrow(this, kGuideTabStep, tab + 1);
    UpdateRunDispatch();
}

bool UIDispatch::IsUnlocked(int kind) const {
    // Any kind other than kPets reads the mercenaries' lock.
    return (kind == kPets ? contantOpenPet : contantOpen)->isOpen;
}

void UIDispatch::ApplyInfosToSlots() {
    for (const Ref<DispatchSlot>& slot : DispatchSlots) {
        const Record record = Find(slot->DispatchType, slot->DungeonType);
        // Shown before it is set, because a cell starts its countdown only while it is active. A
        // cell without a record is hidden, and its Set returns early.
        SetShown(slot, record != nullptr);
        slot->Set(record);
    }
    for (const Ref<Grid>& map : maps) map->Reposition();
}

void UIDispatch::UpdateRunDispatch() {
    int running = 0;
    int finished = 0;
    for (const Record& record : DispatchInfos) {
        // IsRunning also holds for a party that is back but unclaimed, so IsFinished splits the
        // two. Of three parties sent, one of them back, this counts 2 running and 1 finished.
        if (record->dispatchType == TabKind() && IsRunning(*record)) ++(IsFinished(*record) ? finished : running);
    }
    runningTxt->SetText(Format(UiManager::GetText("Ui_Discover_Party_Exploring"), running));
    finishedTxt->SetText(Format(UiManager::GetText("Ui_Discover_Party_Complete"), finished));
}

// ---- The records ----

Record UIDispatch::Find(int type, int dungeon) const {
    const auto found = std::ranges::find_if(DispatchInfos, [=](const Record& record) {
        return record->dispatchType == type && record->dungeonType == dungeon;
    });
    // A missing record is a normal answer here; GetInfo is the variant that logs it.
    return found == DispatchInfos.end() ? nullptr : *found;
}

Record UIDispatch::GetInfo(int type, int dungeon) const {
    Record record = Find(type, dungeon);
    if (!record) Debug::LogError("Slot is Null!");
    return record;
}

void UIDispatch::SelectArea(int type, int dungeon) {
    DispatchType = type;
    DungeonType = dungeon;
}

const Row* UIDispatch::CurrentRow() const {
    // Looked up on each call and not stored, so it follows a record that has been replaced.
    return RowOf(Find(DispatchType, DungeonType));
}

Ref<DispatchSlot> UIDispatch::SlotOf(const DispatchInfo& record) const {
    const auto found = std::ranges::find_if(DispatchSlots, [&record](const Ref<DispatchSlot>& slot) {
        return slot->DispatchType == record.dispatchType && slot->DungeonType == record.dungeonType;
    });
    return found == DispatchSlots.end() ? nullptr : *found;
}

void UIDispatch::ReplaceRecord(const Record& record) {
    // Matches by pointer, so only the entry that Find returned is swapped. The list must be
    // current before the cell is set, since the cell then makes the popup count from it. For an
    // area with no record yet, nothing is added.
    std::ranges::replace(DispatchInfos, Find(record->dispatchType, record->dungeonType), record);
    if (const Ref<DispatchSlot> slot = SlotOf(*record)) slot->Set(record);
}

void UIDispatch::Send(int type, int dungeon, const std::vector<int>& members,
                      const std::function<void(const Record&)>& onSent) {
    RecordList<MercenaryInfo> mercenaries;
    RecordList<PetInfo> pets;
    // Fills only the list of the given kind; the other goes out empty.
    PartyRecords(type, members, mercenaries, pets);
    NetworkManager::Instance()->EnterDispatch(dungeon, type, mercenaries, pets, onSent);
}

// ---- The badges ----

void UIDispatch::HideTabBadges() {
    for (int tab = 0; tab < TopTabs->Count(); ++tab) SetShown(TopTabs->Dot(tab), false);
}

void UIDispatch::Noti() {
    const Ref<Node> MercenaryNew = TopTabs->Dot(0);
    const Ref<Node> PetNew = TopTabs->Dot(1);
    bool hasNews = false;
    if (IsUnlocked(kMercenaries)) {
        for (const Record& record : DispatchInfos) {
            if (!RowOf(record)) {
                Debug::LogError("Dungeon Table is Null, DungeonKey : {0}", record->dispatchKey);
                // One record without a row ends the whole check, and the menu badge stays as it
                // was.
                return;
            }
            if (IsFinished(*record)) SetShown(record->dispatchType == kPets ? PetNew : MercenaryNew, true);
        }
        // The menu badge hangs on the mercenaries' lock first: while they are locked, finished
        // pets do not raise it. Pets count only once both are unlocked.
        hasNews = MercenaryNew->ActiveSelf() || (IsUnlocked(kPets) && PetNew->ActiveSelf());
    }
    SetShown(UiManager::Instance->DispatchNewObj, hasNews);
    UiManager::Instance->MainMenuNotiCheck();
}

Routine UIDispatch::WatchTheClock() {
    // The wait sits in the loop's step, so the first check runs at once and the next ones a second
    // apart.
    for (;; co_await Seconds(1)) {
        const Ref<Node> badge = UiManager::Instance->DispatchNewObj;
        const auto isFinished = [](const Record& record) { return IsFinished(*record); };
        // An open popup is left out because its cells call Noti when their countdowns end. Once
        // the badge is up, there is nothing more to raise.
        if (!IsOpen() && IsUnlocked(kMercenaries) && badge && !badge->ActiveSelf() &&
            std::ranges::any_of(DispatchInfos, isFinished)) {
            Noti();
        }
        if (isCheckTimer && IsOpen()) SetDispatchName(Find(DispatchType, DungeonType));
    }
}

}  // namespace vorlane
