// The operator's switch of the rankings of both servers, and the rankings' arena tab.

#include "game/social/arena/RankingGates.h"

#include <algorithm>

#include "arcade/EventTuning.h"
#include "base/Format.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/content/hero/CharProfileSlot.h"
#include "game/content/missions/LockContentManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/util/UiText.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/arena/UIArena.h"
#include "game/social/arena/UIRanking.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "platform/cloud/Cloud.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {

// ---- Both servers ----

void RankingAllGate::Refresh(std::function<void()> onDone) {
    // A caller who comes during a read is not kept waiting and sees the Visible of the read before
    // it. _readAt starts at -999, so the first call passes the gap: at second 5 the difference is
    // 1004, well over 60.
    if (_reading || Time::RealSinceStart() - _readAt < kReadGapSec) return onDone();
    // Set before the read: if the answer came within the call, setting it afterwards would leave
    // it true and block later reads.
    _reading = true;
    Cloud::Database().Read(FB_PATH, [onDone](const CloudResult& read) {
        _reading = false;
        if (read.Ok()) {
            // Only a boolean true opens it: "true" or 1 written by hand does not.
            Visible = ReadRankingAllVisible(read.value);
            // A failed read leaves both the time and Visible alone, so the next call asks again
            // without waiting out the gap.
            _readAt = Time::RealSinceStart();
        }
        // Comes before onDone, so a caller who redraws there no longer finds the view of both
        // servers chosen once it is closed.
        if (!Visible) RankingManager::AllMode = false;
        onDone();
    });
}

// ---- The arena tab ----

std::string RankingArenaTab::ArenaNote() {
    // The text is also a marker: OnSetRank and RefreshRewardUi compare the label with it to tell
    // whether the arena tab's note is showing.
    return UiText::Get("UI_Rank_ArenaSeasonNote", "시즌 보상은 투기장에서 지급됩니다",
                       "Season rewards are paid in the Arena");
}

void RankingArenaTab::Setup(UIRanking& ui) {
    ui.SetExtraTab(TAB, UiText::Get("UI_Rank_Tab_Arena", "투기장", "Arena"));
    SetShown(ui.goArenaBtn, false);
}

void RankingArenaTab::OnSetRank(UIRanking& ui, int tab) {
    SetShown(ui.goArenaBtn, tab == TAB);
    if (tab != TAB) {
        // The usual announcement is put back only over the arena's note, so a text that something
        // else has set in the meantime survives the change of tab.
        if (ui.RewardSystemMsgTxt && ui.RewardSystemMsgTxt->Text() == ArenaNote()) {
            ui.RewardSystemMsgTxt->SetText(UiManager::GetText("UI_Ranking_Rewards_Announcement"));
        }
        return;
    }
    if (ui.RankingRewardBtn) SetShown(ui.RankingRewardBtn->node, false);
    SetShown(ui.RankingRewardNewObj, false);
    if (ui.RewardSystemMsgTxt) ui.RewardSystemMsgTxt->SetText(ArenaNote());
    if (ui.MyRankTitleTxt) ui.MyRankTitleTxt->SetText(UiText::Get("UI_Rank_Tab_Arena", "투기장", "Arena"));
    if (ui.MyRankPercentTxt) ui.MyRankPercentTxt->SetText("-");
    Fill(ui);
}

// An answer counts while it belongs to the newest request, the window is on screen and the arena
// board is still chosen. With requests 4 and 5 sent, the answer to 4 fails even if it arrives
// last.
bool RankingArenaTab::Live(const UIRanking& ui, int req) {
    return req == _req && ui.node->ActiveInHierarchy() && ui.CurrentRankingType == RANKING_TYPE::PVP_1;
}

void RankingArenaTab::Fill(UIRanking& ui) {
    const int req = ++_req;
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account || !NetworkManager::Instance()) return;
    if (account->ArenaId.empty()) account->ArenaId = ARENA_ID;
    const Ref<UIRanking> popup(&ui);
    // Applied on a later frame, so that an answer from a cache lands after the tab's own reset.
    NetworkManager::Instance()->GetLeaderBoard("pvp", account->ArenaId, UIRanking::kListCount,
                                               [popup, req](const NetworkManager::List<RankerInfo>& list) {
                                                   if (!popup) return;
                                                   popup->Start([popup, req, list]() -> Routine {
                                                       co_await NextFrame();
                                                       // Tested after the wait, because the window may have
                                                       // closed, changed its tab or sent a newer request
                                                       // during that frame.
                                                       if (popup && Live(*popup, req)) Apply(*popup, list);
                                                   });
                                               });
}

void RankingArenaTab::Apply(UIRanking& ui, const std::vector<std::shared_ptr<RankerInfo>>& list) {
    const AccountManager& account = *AccountManager::Instance();
    // These figures stand when the player is not in the list. ArenaRank counts from 0 like a list
    // position, and a negative rank or score means that there is nothing to show.
    int index = account.ArenaRank;
    std::int64_t score = account.ArenaScore;
    const auto mine = std::ranges::find_if(list, [&](const auto& r) { return r && r->pid == account.UserID; });
    if (mine != list.end()) {
        // The list wins over the account's figures, so the player's own panel agrees with the rows
        // below it.
        index = static_cast<int>(mine - list.begin());
        score = (*mine)->score;
    }
    const bool noData = index < 0 || score < 0;
    SetShown(ui.MyRankNoDataObj, noData);
    SetShown(ui.MyRankAttackObj, !noData);
    SetShown(ui.MyRankPVPLabelObj, !noData);
    if (!noData) {
        if (ui.MyRankNumber) ui.MyRankNumber->SetText(ToText(index + 1, "N0"));
        if (ui.MyRankName) ui.MyRankName->SetText(UiText::Nickname(account.NickName));
        UIRanking::ScoreLabel(RANKING_TYPE::PVP_1, ui.MyRankAttackScore, score);
        UIRanking::RankMark(RANKING_TYPE::PVP_1, ui.MyRankMark);
    }
    ui.SetTypeRanks(RANKING_TYPE::PVP_1, list);
    if (ui.RankReuseGrid) ui.RankReuseGrid->Clear();
    for (int idx = 0; idx < static_cast<int>(list.size()); ++idx) {
        const std::shared_ptr<RankerInfo>& row = list[idx];
        const bool own = row && row->pid == account.UserID;
        // The player's own row takes level and name from the account, as the stored entry can lag
        // behind. Another row without xbase falls back to 0 and an empty name.
        const std::uint64_t exp = own ? account.Exp : row && row->xbase ? row->xbase->Exp : 0;
        const std::string nick = UiText::Nickname(own                 ? account.NickName
                                                  : row && row->xbase ? row->xbase->NickName
                                                                      : std::string());
        if (idx < UIRanking::kTopPlaces) {
            // The slot lists are checked one by one, since their lengths need not match. A null
            // row hides its picture and mark and blanks its texts.
            if (idx < static_cast<int>(ui.TopRankCharacterIconList.size())) {
                const Ref<CharProfileSlot> picture = ui.TopRankCharacterIconList[idx];
                SetShown(picture->node, row != nullptr);
                if (row && own) {
                    picture->SetRankProfile(account.CharacterProfileImage, account.CharacterProfileSideImage);
                } else if (row && row->xbase) {
                    picture->SetRankProfile(row->xbase->ProfileImage, row->xbase->ProfileSideImage);
                } else if (row) {
                    picture->SetEmpty();
                }
            }
            if (idx < static_cast<int>(ui.TopRankMarkIconList.size())) {
                SetShown(ui.TopRankMarkIconList[idx]->node, row != nullptr);
                UIRanking::RankMark(RANKING_TYPE::PVP_1, ui.TopRankMarkIconList[idx]);
            }
            if (idx < static_cast<int>(ui.TopRankNameList.size())) {
                ui.TopRankNameList[idx]->SetText(row ? Format("Lv.{0} {1}", UiManager::GetPlayerLevel(exp), nick)
                                                     : std::string());
            }
            if (idx < static_cast<int>(ui.TopRankScoreList.size())) {
                if (row) {
                    UIRanking::ScoreLabel(RANKING_TYPE::PVP_1, ui.TopRankScoreList[idx], row->score);
                } else {
                    ui.TopRankScoreList[idx]->SetText("");
                }
            }
            ui.TopGuild(idx, row);
            continue;
        }
        // A null row adds no cell but still uses up its place, so the ranks after it do not move
        // up.
        if (!row || !ui.RankReuseGrid) continue;
        auto cell = std::make_shared<RankingCellData>();
        // m_Index counts within the grid and Rank on the whole board: the first row below the top
        // places has m_Index 0 and Rank kTopPlaces + 1.
        cell->m_Index = idx - UIRanking::kTopPlaces;
        cell->Type = RANKING_TYPE::PVP_1;
        cell->Rank = idx + 1;
        cell->Score = row->score;
        cell->Nickname = nick;
        cell->Exp = exp;
        cell->info = row;
        cell->Pid = row->pid;
        ui.RankReuseGrid->Add(cell);
    }
    ui.ResetRankList();
}

// Can be called repeatedly: it compares first and touches a widget when its state differs from
// what the arena tab needs.
void RankingArenaTab::RefreshRewardUi(UIRanking& ui) {
    if (ui.RankingRewardBtn && ui.RankingRewardBtn->node->ActiveSelf()) SetShown(ui.RankingRewardBtn->node, false);
    if (ui.RankingRewardNewObj && ui.RankingRewardNewObj->ActiveSelf()) SetShown(ui.RankingRewardNewObj, false);
    if (ui.RewardSystemMsgTxt && ui.RewardSystemMsgTxt->Text() != ArenaNote())
        ui.RewardSystemMsgTxt->SetText(ArenaNote());
}

void RankingArenaTab::GoArena() {
    if (!UiManager::Instance) return;
    // Without a LockContentManager the arena counts as open. A missing arena window gets the same
    // toast as a locked one.
    const bool locked = LockContentManager::Instance && !LockContentManager::Instance->isOpen("OpenArena");
    if (locked || !UIArena::Instance) {
        UISystem::Toast("UI_Service_Preparing");
        return;
    }
    // Closing comes first, as the other way round it could take the newly opened arena with it.
    UiManager::Instance->CloseAllPopup();
    UiManager::Instance->OpenEntry(UIArena::Instance);
}

}  // namespace vorlane
