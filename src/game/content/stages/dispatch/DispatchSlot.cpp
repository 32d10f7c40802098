/*
 * Runs one area's cell on the expedition map. Set takes a record, derives whether the area is
 * free, running or finished, and starts a countdown for a running one. When the countdown ends, it
 * switches the cell to finished and tells the popup to renew its counts and badges. A tap then
 * leads to the claim, the cancel panel or the party panel, depending on that state.
 */
#include "game/content/stages/dispatch/DispatchSlot.h"

#include <array>

#include "base/Format.h"
#include "base/Random.h"
#include "base/RunState.h"
#include "base/ScopeGuard.h"
#include "game/actions/NetworkManager.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/stages/UIDispatch.h"
#include "game/foundation/records/CompanionRecords.h"
#include "game/foundation/tables/StageTables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Sprite.h"

namespace vorlane {

using namespace DispatchRules;

namespace {

/// The figures: a witch, a healer and an archer, and three pets.
constexpr std::array MerSkins{"mer_stand_002", "mer_stand_003", "mer_stand_001"};
// Must stay as long as MerSkins: RandSpine picks between the two arrays in one conditional
// expression, which needs both to have the same type.
constexpr std::array PetSkins{"pet_stand_001", "pet_stand_002", "pet_stand_003"};

constexpr int kGuideAreaStep = 3;

}  // namespace

void DispatchSlot::RandSpine() {
    // One stream serves all cells, and it is set up on the first call.
    static RandomStream show;
    [[maybe_unused]] static const bool kept = RunState::Keep(show);
    const auto& skins = DispatchType == kPets ? PetSkins : MerSkins;
    const int count = static_cast<int>(skins.size());
    // After the first pick, a step of 1 to count - 1 round the ring can never land on the same
    // figure. With three figures and 2 shown last, steps of 1 and 2 lead to 0 and 1.
    beforeRand = beforeRand < 0 ? show.Range(0, count) : (beforeRand + show.Range(1, count)) % count;
    figure->SetSprite(skins.at(beforeRand));
}

void DispatchSlot::SpineOnOff(int kind) {
    SetShown(figure, kind == DispatchType);
}

void DispatchSlot::Set(const Record& record) {
    const Row* row = RowOf(record);
    if (!row) return;

    const char* levelText =
        DispatchType == kPets ? "Ui_Discover_Party_Enter_Pet_Level" : "Ui_Discover_Party_Enter_Mercenary_Level";
    GradeText->SetText(UiManager::GetGradeColor(DungeonType, DispatchRules::GradeText(DungeonType)));
    PartyLevelText->SetText(Format(UiManager::GetText(levelText), row->restrictionLevel));
    NameTxt->SetText(UiManager::GetText(row->dispatchAreaName));
    LevelTxt->SetText(Format("Lv.{0}", row->dungeonIndex));
    Icon->SetSprite(row->RewardIcon);

    // The old countdown ends before the state changes; otherwise two of them could write to this
    // cell.
    countdown.Stop();
    const bool finished = IsFinished(*record);
    ShowStatus(IsRunning(*record) && !finished, finished);
    // A closed popup sets its cells again when it opens.
    if (isRun && node->ActiveInHierarchy()) countdown = Start(CorTimer(record));
    UIDispatch::Instance->UpdateRunDispatch();
}

// Callers pass at most one of the two flags as true; with neither, the area shows as free.
void DispatchSlot::ShowStatus(bool running, bool finished) {
    isRun = running;
    SetShown(idleObj, !running && !finished);
    SetShown(ProgressObj, running);
    SetShown(CompleteObj, finished);
    SetShown(ResultObj, finished);
}

Routine DispatchSlot::CorTimer(Record record) {
    // Measures against the server clock on every pass instead of counting ticks, so delays do not
    // add up. The record is taken by value, which keeps it alive across the waits even if the
    // popup replaces it.
    while (Remaining(*record) > TimeSpan::Zero()) {
        TimeTxt->SetText(ClockText(Remaining(*record)));
        co_await Seconds(1);
    }
    ShowStatus(false, true);
    UIDispatch::Instance->UpdateRunDispatch();
    UIDispatch::Instance->Noti();
}

void DispatchSlot::OnClickSlot() {
    UIDispatch::PlayTapSound();
    if (CompleteObj->ActiveSelf()) {
        OnClickComplete();
        return;
    }

    const Ref<UIDispatch> popup = UIDispatch::Instance;
    // The panels opened below work on the popup's current area, so it has to be set first.
    popup->SelectArea(DispatchType, DungeonType);
    if (isRun) {
        popup->OpenDispatchCancel();
        return;
    }
    popup->OpenPartySlot();
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->TabClickArrow(popup, kGuideAreaStep, DungeonType);
}

void DispatchSlot::OnClickComplete() {
    const Ref<UIDispatch> popup = UIDispatch::Instance;
    const Record finished = popup->GetInfo(DispatchType, DungeonType);
    // The missing record is tested first, so the flag is raised only when a claim really starts. A
    // second call during a claim finds it raised and leaves.
    if (!finished || std::exchange(isNetwork, true)) return;

    // The claim answers before it returns.
    const ScopeGuard done([this] { isNetwork = false; });
    popup->SelectArea(DispatchType, DungeonType);
    // The callback holds locals by reference, which is valid only because it runs before this call
    // returns.
    NetworkManager::Instance()->ClearDispatch(DungeonType, DispatchType,
                                              [&](const Records& areas) { popup->OnClaimed(finished, areas); });
}

}  // namespace vorlane
