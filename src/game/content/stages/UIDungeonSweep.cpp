// The dungeon lobby's sweep panel.

#include "game/content/stages/UIDungeon.h"

#include "base/Format.h"

#include "game/actions/NetworkManager.h"
#include "game/content/stages/DungeonSweepAll.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/StageTables.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/RecyclingGrid.h"

namespace vorlane {

void UIDungeon::OpenSweep() {
    if (!SelectDungeon) return;
    SelectSweepDungeonTable = SelectDungeon;
    temporaryTicket = GetTicket(SelectDungeon->Type);
    sweepFloorTxt->SetText(NameOf(SelectDungeon->Type) + FloorText(SelectDungeon->Floor));
    SetUseTicket(temporaryTicket);
    Fade(sweepPanel, true);
    AdvanceGuide();
}

void UIDungeon::CloseSweep() {
    Fade(sweepPanel, false);
}

void UIDungeon::SetUseTicket(int count) {
    temporaryUseTicket = std::max(std::min({count, DungeonSweep::kMostTickets, temporaryTicket}), 0);
    ticketsLeftTxt->SetText(Format(UiManager::GetText("Ui_Dungeon_User_Ticket"), temporaryTicket - temporaryUseTicket));
    ticketsUsedTxt->SetText(Format(UiManager::GetText("Ui_Dungeon_Use_Ticket"), temporaryUseTicket));
}

void UIDungeon::OnClickSweep() {
    const Tables::Dungeon* floor = SelectSweepDungeonTable;
    const int count = temporaryUseTicket;
    if (!floor || floor->ClearReward.empty() || count <= 0 || isNetworking) return;
    // As on a second tap while the panel fades: the account service would refuse, and the rest would still be paid.
    if (GetTicket(floor->Type) < count) return;

    isNetworking = true;
    const auto onCleared = [this, floor, count](const NetworkManager::RewardMap& items) {
        DungeonSweep::SubmitScore(*floor);
        NetworkManager::Instance()->InitDungeon(Bind([this, floor, count, items](const std::vector<std::string>&) {
            SweepSummary summary;
            if (summary.Grant(*floor, count, items)) summary.Show(UiManager::GetText("Ui_Dungeon_Clear_Reward"));
            FinishSweep();
        }));
    };
    // The tickets are spent with what they pay for, which onCleared grants.
    const auto whole = SaveTransaction::Scope();
    NetworkManager::Instance()->DungeonClear(floor->Type - 1, floor->Floor, floor->ClearReward.front(), count,
                                             Bind(onCleared));
    // The experience is kept in the profile, which no grant saves by itself.
    LocalDataManager::Instance()->SaveCharacterProfile();
}

void UIDungeon::FinishSweep() {
    isNetworking = false;
    NotiCheck();
    CloseSweep();
    if (!SelectDungeon) return;
    SetButtons(true, true);
    ShowEnterText();
    floorList->Refresh();
}

void UIDungeon::OnClickSweepAll() {
    DungeonSweepAll::Run(this);
}

void UIDungeon::RefreshAfterSweepAll() {
    // A panel that the player has closed stays closed; it is filled anew when it opens.
    if (SelectDungeon && infoPanel->IsVisible()) CreateInfo(SelectDungeon->Type);
    NotiCheck();
}

}  // namespace vorlane
