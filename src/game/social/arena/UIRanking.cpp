/*
 * Shows the leaderboards and keeps them current. SetRank picks the tab's board, blanks the screen
 * and asks for the reward check; in that answer the player's own entry and the list are shown from
 * the cache or asked from the server. ShowList puts the first three places into fixed widgets and
 * the rest into recycled rows, which RankingSlot draws. SetRank raises _qGen, so that board
 * answers asked under an older number are dropped. Timer marks the tabs stale every ten minutes,
 * and RankingManager::AllMode chooses between one server and both. A tap on a place opens that
 * player's profile, which is fetched when the entry holds too little.
 */
#include "game/social/arena/UIRanking.h"

#include <algorithm>

#include "base/Enum.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "engine/Routine.h"
#include "game/actions/NetworkManager.h"
#include "game/app/server/S2Guard.h"
#include "game/app/server/ServerContext.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/cosmetics/Appearance.h"
#include "game/content/hero/CharProfileSlot.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/social/arena/RankingGates.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/arena/RankingWeeklyGate.h"
#include "game/social/arena/UIRankerInfo.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Atlas.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {
namespace {

// Ten waits of half a second give the player object about five seconds to appear.
constexpr int kPowerRetries = 10;
constexpr float kPowerRetrySec = 0.5f;

// Tells whether an entry already carries enough for the profile popup, so that a tap can show it
// without another request. A profile with an empty skill set or an empty stat list counts as
// incomplete.
bool HasProfile(const std::shared_ptr<RankerInfo>& e) {
    return e && e->xprofile && !e->xprofile->SkillSet.empty() && !e->xprofile->StatList.empty();
}

// A null entry is nobody's, so a list with empty places can be searched without a check before the
// call.
bool IsMine(const std::shared_ptr<RankerInfo>& e) {
    return e && S2Guard::IsMyRanker(e.get());
}

std::string FloorText(std::int64_t floor) {
    return Utility::FmtSafe(UiManager::GetText("Ui_Dungeon_Floor"), floor);
}

}  // namespace

// ---- Boards and their texts ----

RANKING_TYPE UIRanking::BoardOfTab(int tab) {
    // Tabs 0 to 2 share their number with the enum value. Tabs 3 and 4 name their boards outright,
    // and later tabs lie two below their value, so tab 6 gives value 8. Reordering RANKING_TYPE or
    // the tabs therefore changes which board a tab opens.
    if (tab == 3) return RANKING_TYPE::LEVEL;
    if (tab == 4) return RANKING_TYPE::DUNGEON_SUM;
    return static_cast<RANKING_TYPE>(tab > 4 ? tab + 2 : tab);
}

// The enum member's name doubles as the board's key in requests to the server, so renaming a
// member changes the board that is asked for.
std::string UIRanking::BoardName(RANKING_TYPE board) {
    return std::string(EnumName(board));
}

// A board without a case leaves the sprite as it was. PVP_2 and PVP_3 are among these, which is
// why a row passes PVP_1 in their place.
void UIRanking::RankMark(RANKING_TYPE board, Ref<Sprite> sprite) {
    if (!sprite) return;
    switch (board) {
        case RANKING_TYPE::POWER:
        case RANKING_TYPE::PVP_1: sprite->SetSprite("power_icon_002"); break;
        case RANKING_TYPE::STAGE:
        case RANKING_TYPE::LEVEL: sprite->SetSprite("icon_chapter_001"); break;
        case RANKING_TYPE::DUNGEON_1:
        case RANKING_TYPE::DUNGEON_2:
        case RANKING_TYPE::DUNGEON_3:
        case RANKING_TYPE::DUNGEON_4:
        case RANKING_TYPE::DUNGEON_SUM: sprite->SetSprite("icon_dungeon_001"); break;
        default: break;
    }
}

// Sets changed to false when the board has no form here or when the score names no table row, and
// the caller then keeps the text it has. On the stage and dungeon boards the score is a table key,
// not an amount: it is looked up and shown as chapter and zone, or as a floor.
std::string UIRanking::ScoreLabelText(RANKING_TYPE board, std::int64_t score, bool& changed) {
    changed = true;
    switch (board) {
        case RANKING_TYPE::POWER: return "[f4cb7c]" + Utility::PowerText(score);
        case RANKING_TYPE::STAGE:
            if (const Tables::Stage* row =
                    Tables::Stage::Get(AccountManager::MigrateWorld4Key(SaturatingCast<int>(score)))) {
                return Format("[e1bea6]{0}-{1}", row->Chapter, row->Zone);
            }
            break;
        case RANKING_TYPE::PVP_1: return "[f4cb7c]" + ToText(score, "N0");
        case RANKING_TYPE::DUNGEON_1:
        case RANKING_TYPE::DUNGEON_2:
        case RANKING_TYPE::DUNGEON_3:
        case RANKING_TYPE::DUNGEON_4:
            if (const Tables::Dungeon* row = Tables::Dungeon::Get(SaturatingCast<int>(score))) {
                return "[e1bea6]" + FloorText(row->Floor);
            }
            break;
        case RANKING_TYPE::LEVEL: return Format("[e1bea6]Lv.{0}", ToText(score, "#,0"));
        case RANKING_TYPE::DUNGEON_SUM: return "[e1bea6]" + FloorText(score);
        default: break;
    }
    changed = false;
    return {};
}

// When no text could be made, the label keeps what it had, such as the "-" that SetRank writes
// while a board loads.
void UIRanking::ScoreLabel(RANKING_TYPE board, Ref<Label> label, std::int64_t score) {
    if (!label) return;
    bool changed = false;
    const std::string text = ScoreLabelText(board, score, changed);
    if (changed) label->SetText(text);
}

// Unlike ScoreLabelText, this always returns something to write, with "-" for a missing table row
// or an unknown board. Rows are recycled, so text left in place could belong to the player shown
// there before.
std::string UIRanking::RowScoreText(RANKING_TYPE board, std::int64_t score) {
    switch (board) {
        case RANKING_TYPE::POWER: return Utility::PowerText(score);
        case RANKING_TYPE::STAGE: {
            const Tables::Stage* row = Tables::Stage::Get(AccountManager::MigrateWorld4Key(SaturatingCast<int>(score)));
            return row ? Format("[eed6c6]{0}-{1}", row->Chapter, row->Zone) : std::string("-");
        }
        case RANKING_TYPE::PVP_1:
        case RANKING_TYPE::PVP_2:
        case RANKING_TYPE::PVP_3: return ToText(score, "N0");
        case RANKING_TYPE::DUNGEON_1:
        case RANKING_TYPE::DUNGEON_2:
        case RANKING_TYPE::DUNGEON_3:
        case RANKING_TYPE::DUNGEON_4: {
            const Tables::Dungeon* row = Tables::Dungeon::Get(SaturatingCast<int>(score));
            return row ? "[e1bea6]" + FloorText(row->Floor) : std::string("-");
        }
        case RANKING_TYPE::LEVEL: return Format("[eed6c6]Lv.{0}", ToText(score, "#,0"));
        case RANKING_TYPE::DUNGEON_SUM: return "[e1bea6]" + FloorText(score);
        default: return "-";
    }
}

// On the power board the player's current power replaces the stored score once it is known. With
// 1000 on the board and 1200 now, 1200 is shown; a power of zero or a missing player object leaves
// 1000.
std::int64_t UIRanking::MyDisplayScore(std::int64_t score) const {
    if (CurrentRankingType == RANKING_TYPE::POWER && PlayerControl::Instance &&
        PlayerControl::Instance->BeforeTeamPower() > 0) {
        return PlayerControl::Instance->BeforeTeamPower();
    }
    return score;
}

// Only server 2 is marked, and only while both servers are shown together. The closing [-] ends
// the colour, so that the name after it keeps its own.
std::string UIRanking::SrvTag(const RankerInfo& entry) {
    if (entry.serverId != 2 || !RankingManager::AllMode) return {};
    return "[80c8ff][" + ServerContext::Label(2) + "][-] ";
}

std::string RankingSlot::GuildText(const RankerInfo* entry) {
    if (!entry) return {};
    std::string name;
    // For the player's own entry the ranking manager may supply the guild name, which then wins
    // over the one stored with the entry. When it returns false, the entry's own name is used.
    if (S2Guard::IsMyRanker(entry) && RankingManager::MyGuildForBoard(name)) {
    } else {
        name = entry->xbase ? entry->xbase->Guild : std::string();
    }
    if (name.empty()) return {};
    // Square brackets would be read as colour markup by the label, so a guild called [ff0000]X is
    // written as <(ff0000)X>.
    std::ranges::replace(name, '[', '(');
    std::ranges::replace(name, ']', ')');
    return "<" + name + ">";
}

// ---- Creation, opening and closing ----

void UIRanking::OnCreate() {
    // The tabs from ALL_TAB on start hidden, and the code that finds a tab available turns it on
    // again. The listed node is the mark of a chosen tab, so its parent is switched to hide the
    // tab as a whole.
    for (std::size_t i = ALL_TAB; i < TopBtnList.size(); ++i) {
        if (TopBtnList[i] && TopBtnList[i]->Parent()) TopBtnList[i]->Parent()->SetActive(false);
    }
    ApplyTexts();
    RankingWeeklyGate::Refresh();
    // The flags are read by tab number, although the length comes from the board enum. A tab
    // number must therefore stay below RANKING_TYPE::MAX.
    RankUpdate.assign(static_cast<std::size_t>(RANKING_TYPE::MAX), false);
    tenMinTime = AccountManager::Instance()->ServerTime().AddSeconds(kRefreshSec);
    // The timer outlives the popup's closing: it lives on a node that stays active.
    Start(Timer());
}

void UIRanking::ApplyTexts() {
    // Written texts, so that they follow a change of language at the next opening.
    SetExtraTab(3, UiText::Get("UI_Rank_Tab_Level", "레벨", "Level"));
    SetExtraTab(4, UiText::Get("UI_Rank_Tab_DungeonSum", "일일 던전 통합", "Daily Dungeon Total"));
    RankingArenaTab::Setup(*this);
    _updateRateTxt = UiManager::GetText("UI_RANK_MAIN_INFO");
    // Kept as a member because SetRank writes it back when the view returns from both servers to
    // one.
    _worldTxtDefault = Format("{0}\n{1}", Utility::FmtSafe(UiManager::GetText("UI_RANK_WORLD"), 1), _updateRateTxt);
    if (CurrentWorldTxt) CurrentWorldTxt->SetText(_worldTxtDefault);
}

// Refreshes texts and gates, sends the player's own scores and then loads the tab that was shown
// last. The scores go out before SetRank asks for the board, but their answers are not awaited.
// The gate for both servers may answer later, and ShowAllTabIfVisible then adds or removes its
// tab.
void UIRanking::PopupOpen() {
    ApplyTexts();
    RankingWeeklyGate::Refresh();
    RankingAllGate::Refresh(Bind([this] { ShowAllTabIfVisible(); }));
    // Closing comes before showing: PopupClose hides the same children that the next line turns
    // on.
    UiManager::Instance->CloseAllPopup();
    SetActiveChildObj(true);
    if (RankingRewardPanel) RankingRewardPanel->SetActive(false);
    const AccountManager& account = *AccountManager::Instance();
    if (RankingRewardNicknameTxt)
        RankingRewardNicknameTxt->SetText(Format("Lv.{0} {1}", account.Level, UiText::Nickname(account.NickName)));

    NetworkManager& network = *NetworkManager::Instance();
    network.RenewalScore("STAGE", account.BestStage());
    network.RenewalExtraRanks();
    // The power score is read from the player object, which may not exist yet when the screen
    // opens. The routine then waits for it and sends the score later.
    if (PlayerControl::Instance) {
        network.RenewalScore("POWER", PlayerControl::Instance->BeforeTeamPower(),
                             Bind([this] { RefreshMyPowerRank(); }));
    } else {
        Start(RetryPowerScoreWhenReady());
    }
    SetRank(currentTab);
    if (MyRankProfile) MyRankProfile->SetRankProfile(account.CharacterProfileImage, account.CharacterProfileSideImage);
    if (UIGuideMisstion::Instance)
        UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::OPEN_POPUP, 10, 1);
}

// Raising the generation makes board answers still on their way fail their comparison, so they do
// not fill a closed screen. The caches stay for the next opening.
void UIRanking::PopupClose() {
    ++_qGen;
    SetActiveChildObj(false);
}

void UIRanking::OnTouchBack() {
    // The reward panel lies over the boards, so the first touch of back closes the panel and the
    // next one closes the popup.
    if (RankingRewardPanel && RankingRewardPanel->ActiveSelf()) {
        OnClickCloseRankingReward();
        return;
    }
    UIPopup::OnTouchBack();
}

// Asks the manager's list of open popups rather than the node, since the node stays active for the
// timer after closing. The const_cast is there because the list holds non-const references.
bool UIRanking::IsOpenInManager() const {
    if (!UiManager::Instance) return false;
    const auto& open = UiManager::Instance->PopupList;
    return std::ranges::find(open, Ref<UIPopup>(const_cast<UIRanking*>(this))) != open.end();
}

Routine UIRanking::RetryPowerScoreWhenReady() {
    // The loop ends as soon as the player object exists. If it is still missing after the last
    // wait, nothing is sent, and the next opening tries again.
    for (int i = 0; i < kPowerRetries && !PlayerControl::Instance; ++i) co_await Seconds(kPowerRetrySec);
    if (!PlayerControl::Instance) co_return;
    NetworkManager::Instance()->RenewalScore("POWER", PlayerControl::Instance->BeforeTeamPower(),
                                             Bind([this] { RefreshMyPowerRank(); }));
}

// Copies the player's place on the power board into UiManager, which shows it outside this screen.
// It does not check _qGen, so the answer still counts after a change of tab or after closing. A
// missing entry leaves the earlier values standing.
void UIRanking::RefreshMyPowerRank() {
    NetworkManager::Instance()->GetRanker("world", "POWER", AccountManager::Instance()->UserID,
                                          [](const std::shared_ptr<RankerInfo>& entry) {
                                              if (!entry || entry->pid.empty() || !UiManager::Instance) return;
                                              UiManager::Instance->Score = entry->score;
                                              UiManager::Instance->Rank = entry->rank;
                                              UiManager::Instance->SetPlayerRankPower();
                                          });
}

Routine UIRanking::Timer() {
    // Runs for the life of the popup object, open or closed, one step a second. The menu checks
    // wait until the ranking manager is ready; a change of its uid clears the answers of the
    // player before and asks anew.
    while (true) {
        co_await Seconds(1);
        RefreshWeeklyRewardUi();
        const DateTime now = AccountManager::Instance()->ServerTime();
        const Ref<RankingManager> rankings = RankingManager::Instance;
        const bool ready = rankings && rankings->IsReady();
        if (ready && rankings->CurrentUid() != _menuUid) {
            // A player who signed in (again): his boards are asked once they can be read.
            _menuUid = rankings->CurrentUid();
            _menuRewards.clear();
            CheckMenuRewards();
        }
        if (now >= tenMinTime) {
            // The flags are set before the reload, because SetRank reads them to choose between
            // cache and server. With the screen closed they stay set, and each tab is then read
            // anew when it is next chosen.
            std::fill(RankUpdate.begin(), RankUpdate.end(), true);
            tenMinTime = now.AddSeconds(kRefreshSec);
            if (IsOpenInManager()) OnClickRank();
            // The day's reset, a climb or a fall on a board: the menu's mark follows within the same ten minutes.
            if (ready) CheckMenuRewards();
        }
    }
}

// ---- Tabs ----

void UIRanking::SetExtraTab(int tab, const std::string& title) {
    // A tab the layout did not make, or one outside the list, is ignored. The tab becomes visible
    // even when it has no label to take the title.
    if (tab < 0 || tab >= static_cast<int>(TopBtnList.size()) || !TopBtnList[tab] || !TopBtnList[tab]->Parent()) return;
    TopBtnList[tab]->Parent()->SetActive(true);
    if (tab < static_cast<int>(TxtsOfTab.size()) && TxtsOfTab[tab]) TxtsOfTab[tab]->SetText(title);
}

void UIRanking::OnClickTab(int tab) {
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    // A tap on the current tab still runs SetRank, but the lists come from the cache unless the
    // tab was marked stale.
    if (tab == currentTab) {
        // The strip marks a tapped tab itself; the marks follow the tab that is shown.
        SetRank(currentTab);
        return;
    }
    currentTab = tab;
    SetRank(tab);
}

void UIRanking::OnClickRank() {
    SetRank(currentTab);
}

void UIRanking::OnClickGoArena() {
    RankingArenaTab::GoArena();
}

// The caches are keyed by board alone and do not say whether one server or both were read. They
// must therefore be emptied whenever that choice changes, or the old lists would appear under the
// new one.
void UIRanking::DropCaches() {
    TypeRanks.clear();
    TypeMyRanks.clear();
    std::fill(RankUpdate.begin(), RankUpdate.end(), true);
}

void UIRanking::OnClickTopBtn6() {
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    // This button switches AllMode and is not a board of its own, so currentTab does not become
    // ALL_TAB here. While the gate is closed, a tap has no effect beyond its sound.
    if (!RankingAllGate::Visible) return;
    ++_qGen;
    RankingManager::AllMode = !RankingManager::AllMode;
    // Records the new scope at once; ListQuery writes it again when a list arrives.
    _cacheAllMode = RankingManager::AllMode;
    DropCaches();
    // The arena has no view of both servers.
    if (currentTab == ARENA_TAB) currentTab = 0;
    SetRank(currentTab);
}

void UIRanking::ShowAllTabIfVisible() {
    if (TopBtnList.size() <= ALL_TAB || !TopBtnList[ALL_TAB]) return;
    if (RankingAllGate::Visible) {
        SetExtraTab(ALL_TAB, UiText::Get("UI_Rank_Tab_All", "통합", "All"));
        SetShown(TopBtnList[ALL_TAB], RankingManager::AllMode);
        return;
    }
    // When the gate closes, the view falls back to one server. _cacheAllMode also counts, because
    // cached lists may still come from both servers even if the switch is already off.
    const bool wasAll = RankingManager::AllMode || _cacheAllMode;
    RankingManager::AllMode = false;
    if (wasAll) {
        _cacheAllMode = false;
        ++_qGen;
        DropCaches();
        // A closed screen is not reloaded here; PopupOpen runs SetRank and finds the caches empty.
        if (node->ActiveInHierarchy()) SetRank(currentTab);
    }
    if (TopBtnList[ALL_TAB]->Parent()) TopBtnList[ALL_TAB]->Parent()->SetActive(false);
    SetShown(TopBtnList[ALL_TAB], false);
}

// ---- Reading a board ----

void UIRanking::OnOwnScoresLanded() {
    if (!IsOpenInManager()) return;
    RankingManager::InvalidateTopCache();
    SetRank(currentTab);
}

void UIRanking::SetRank(int tab) {
    // The new number cancels answers asked for the tab before, even when the same tab is chosen
    // again. The snapshot does the same for a change of server context in the meantime.
    const int generation = ++_qGen;
    const ServerContext::Snapshot snapshot = ServerContext::Capture();
    CurrentRankingType = BoardOfTab(tab);
    RankingArenaTab::OnSetRank(*this, tab);

    for (int i = 0; i < static_cast<int>(TopBtnList.size()); ++i) SetShown(TopBtnList[i], i == tab);
    if (tabs && tab >= 0 && tab < tabs->Count()) tabs->Select(tab);
    // The loop above lights the chosen tab alone. The switch for both servers is a second,
    // independent mark and is set after it, so with AllMode on and tab 0 chosen, marks 0 and 5 are
    // both lit.
    if (TopBtnList.size() > ALL_TAB && TopBtnList[ALL_TAB]) SetShown(TopBtnList[ALL_TAB], RankingManager::AllMode);
    if (CurrentWorldTxt && !_worldTxtDefault.empty()) {
        CurrentWorldTxt->SetText(
            RankingManager::AllMode
                ? Format("{0}\n{1}", UiText::Get("UI_Rank_AllTitle", "통합 랭킹 (1·2서버)", "All Servers Ranking"),
                         _updateRateTxt)
                : _worldTxtDefault);
    }
    // Everything is blanked before the request, so that names and scores of the last board do not
    // stand under the new tab while the answer is on its way.
    for (int place = 0; place < kTopPlaces; ++place) {
        if (place < static_cast<int>(TopRankCharacterIconList.size()))
            SetShown(TopRankCharacterIconList[place]->node, false);
        if (place < static_cast<int>(TopRankMarkIconList.size()))
            RankMark(CurrentRankingType, TopRankMarkIconList[place]);
        if (place < static_cast<int>(TopRankNameList.size())) TopRankNameList[place]->SetText("");
        TopGuild(place, nullptr);
        if (place < static_cast<int>(TopRankScoreList.size())) TopRankScoreList[place]->SetText("-");
    }
    SetShown(MyRankPVPLabelObj, false);
    if (MyRankName) MyRankName->SetText("");
    if (MyRankAttackScore) MyRankAttackScore->SetText("-");
    if (MyRankNumber) MyRankNumber->SetText("-");
    SetShown(MyRankAttackObj, false);
    SetShown(MyRankNoDataObj, true);
    if (RankReuseGrid) RankReuseGrid->Clear();
    SetShown(listEmptyTxt, false);

    // The arena tab takes its contents from RankingArenaTab, called above, and asks for no board
    // here. Its reward check counts as answered at once, otherwise RewardCheckAnswered would stay
    // false for as long as the tab is shown.
    if (tab == ARENA_TAB) {
        _rewardCheckedGen = generation;
        ResetRankList();
        return;
    }
    const RANKING_TYPE board = CurrentRankingType;
    // The own entry and the list are started inside this answer, so nothing of the board appears
    // before it arrives. The board and the tab are captured by value, and the generation check
    // ensures they still describe what is shown.
    NetworkManager::Instance()->CheckRankingReward(
        "world", BoardName(board), Bind([this, generation, snapshot, board, tab](bool receivable, int percent) {
            if (generation != _qGen || !snapshot.StillCurrent()) return;
            _rewardCheckedGen = generation;
            ApplyRewardCheck(receivable, percent);
            SetMenuReward(board, receivable);
            RankMark(board, MyRankMark);
            const auto mine = TypeMyRanks.find(board);
            // A stale tab or an empty cache leads to a request. ShowOwnEntry stores an entry only
            // when it has a pid, so a player who is not on the board is asked for again at each
            // visit.
            if (RankUpdate[tab] || mine == TypeMyRanks.end()) {
                MyRankQuery([this, tab](std::shared_ptr<RankerInfo> entry) { ShowOwnEntry(entry, tab); });
            } else if (mine->second && !mine->second->pid.empty()) {
                ShowOwnEntry(mine->second, tab);
            }
            const auto cached = TypeRanks.find(board);
            if (!RankUpdate[tab] && cached != TypeRanks.end()) {
                // The list from the cache is shown with fresh as false: it is neither stored again
                // nor used to correct the player's place.
                ShowList(cached->second, tab, false);
            } else {
                ListQuery(kListCount, [this, tab](const Rankers& list) { ShowList(list, tab, true); });
            }
        }));
}

void UIRanking::MyRankQuery(std::function<void(std::shared_ptr<RankerInfo>)> callback) {
    // Reads the generation without raising it, so this query and the list query of the same
    // SetRank stay valid side by side.
    const int generation = _qGen;
    const ServerContext::Snapshot snapshot = ServerContext::Capture();
    const auto current = Bind([this, generation, snapshot, callback](std::shared_ptr<RankerInfo> entry) {
        if (generation == _qGen && snapshot.StillCurrent()) callback(std::move(entry));
    });
    const std::string board = BoardName(CurrentRankingType);
    if (RankingManager::AllMode && RankingManager::Instance) {
        // The ranking manager takes scope and board as one key, such as world_POWER, while the
        // network manager takes them as two arguments.
        RankingManager::Instance->GetMyRankAll("world_" + board, current);
    } else {
        NetworkManager::Instance()->GetRanker("world", board, AccountManager::Instance()->UserID, current);
    }
}

void UIRanking::ListQuery(int count, std::function<void(const Rankers&)> callback) {
    // The mode is captured when asking, so that _cacheAllMode records the scope the list was asked
    // in and not the one in force when it lands. ShowAllTabIfVisible relies on this to know which
    // caches to drop.
    const bool allMode = RankingManager::AllMode;
    const int generation = _qGen;
    const ServerContext::Snapshot snapshot = ServerContext::Capture();
    const auto current = Bind([this, allMode, generation, snapshot, callback](const Rankers& list) {
        if (generation != _qGen || !snapshot.StillCurrent()) return;
        _cacheAllMode = allMode;
        callback(list);
    });
    const std::string board = BoardName(CurrentRankingType);
    if (allMode && RankingManager::Instance) {
        RankingManager::Instance->GetTopRankersAll("world_" + board, count, current);
    } else {
        NetworkManager::Instance()->GetLeaderBoard("world", board, count, current);
    }
}

void UIRanking::ShowOwnEntry(const std::shared_ptr<RankerInfo>& entry, int tab) {
    // Without an entry the "no data" state set by SetRank remains.
    if (!entry || entry->pid.empty()) return;
    SetShown(MyRankAttackObj, true);
    SetShown(MyRankNoDataObj, false);
    // Ranks are stored from zero and shown from one: rank 0 is written as 1.
    if (MyRankNumber) MyRankNumber->SetText(ToText(entry->rank + 1, "N0"));
    if (MyRankName) MyRankName->SetText(UiText::Nickname(AccountManager::Instance()->NickName));
    ScoreLabel(CurrentRankingType, MyRankAttackScore, MyDisplayScore(entry->score));
    TypeMyRanks[CurrentRankingType] = entry;
    RankUpdate[tab] = false;
}

void UIRanking::ShowList(const Rankers& list, int tab, bool fresh) {
    const RANKING_TYPE board = CurrentRankingType;
    // The own entry and the list are separate requests and may disagree. When the player stands in
    // a fresh list, the position there wins: index 4 shows 5 and sets the cached rank to 4.
    // Further down than the list reaches, the rank from the own entry stands.
    if (fresh) {
        const auto mine = std::ranges::find_if(list, [](const auto& e) { return IsMine(e); });
        if (mine != list.end()) {
            const int position = static_cast<int>(mine - list.begin());
            if (MyRankNumber) MyRankNumber->SetText(ToText(position + 1, "N0"));
            if (const auto own = TypeMyRanks.find(board); own != TypeMyRanks.end() && own->second)
                own->second->rank = position;
        }
    }
    const AccountManager& account = *AccountManager::Instance();
    for (int p = 0; p < static_cast<int>(list.size()); ++p) {
        const std::shared_ptr<RankerInfo>& e = list[p];
        if (p < kTopPlaces) {
            FillTop(p, e, fresh);
            continue;
        }
        if (!e || !RankReuseGrid) continue;
        auto cell = std::make_shared<RankingCellData>();
        // The list rows begin after the top three: p = 3 becomes row index 0 with rank 4. A null
        // entry adds no row, and the ranks of those after it do not move up.
        cell->m_Index = p - kTopPlaces;
        cell->Type = board;
        cell->Rank = p + 1;
        const bool mine = IsMine(e);
        cell->Score = mine ? MyDisplayScore(e->score) : e->score;
        // The player's own row takes name and experience from the account, so a recent change
        // shows before the board carries it. For others a missing xbase gives an empty name and
        // zero experience.
        cell->Nickname = mine ? account.NickName : e->xbase ? e->xbase->NickName : std::string();
        cell->Exp = mine ? account.Exp : e->xbase ? e->xbase->Exp : 0;
        cell->Pid = e->pid;
        cell->info = e;
        RankReuseGrid->Add(cell);
    }
    // Clears the places a short list does not reach: with two entries, only the third is emptied.
    for (int p = static_cast<int>(list.size()); p < kTopPlaces; ++p) FillTop(p, nullptr, fresh);
    if (fresh) {
        RankUpdate[tab] = false;
        TypeRanks[board] = list;
    }
    ResetRankList();
    // The text for an empty list refers to the rows below the top three, so it appears with three
    // entries or fewer even though the top places are filled.
    SetShown(listEmptyTxt, list.size() <= kTopPlaces);
}

void UIRanking::ResetRankList() {
    if (!RankReuseGrid) return;
    // The rows are refilled first and the view moved after, so that the jump to the top applies to
    // the new contents.
    RankReuseGrid->Refresh();
    // A fling of the list before stops, so that the new list is not carried on past its top.
    if (RankReuseScrollView) RankReuseScrollView->StopMoving();
    RankReuseGrid->ScrollToTop();
}

void UIRanking::FillTop(int place, const std::shared_ptr<RankerInfo>& e, bool fresh) {
    const Ref<CharProfileSlot> picture =
        place < static_cast<int>(TopRankCharacterIconList.size()) ? TopRankCharacterIconList[place] : nullptr;
    const Ref<Label> name = place < static_cast<int>(TopRankNameList.size()) ? TopRankNameList[place] : nullptr;
    const Ref<Label> score = place < static_cast<int>(TopRankScoreList.size()) ? TopRankScoreList[place] : nullptr;
    const Ref<Sprite> mark =
        place < static_cast<int>(TopRankMarkIconList.size()) ? TopRankMarkIconList[place] : nullptr;
    // An empty place loses its texts, picture and mark, which sets it apart from the "-" of a
    // board still loading.
    if (!e) {
        if (picture) SetShown(picture->node, false);
        if (name) name->SetText("");
        if (score) score->SetText("");
        TopGuild(place, nullptr);
        if (mark) SetShown(mark->node, false);
        return;
    }
    const AccountManager& account = *AccountManager::Instance();
    const bool mine = IsMine(e);
    if (picture) {
        SetShown(picture->node, true);
        if (mine) {
            picture->SetRankProfile(account.CharacterProfileImage, account.CharacterProfileSideImage);
        } else if (e->xbase) {
            picture->SetRankProfile(e->xbase->ProfileImage, e->xbase->ProfileSideImage);
        } else {
            // Without base data the picture is emptied, so that it does not keep the face of the
            // player who held this place before.
            picture->SetEmpty();
        }
    }
    if (name) {
        const std::uint64_t exp = mine ? account.Exp : e->xbase ? e->xbase->Exp : 0;
        const std::string nick = UiText::Nickname(mine       ? account.NickName
                                                  : e->xbase ? e->xbase->NickName
                                                             : std::string());
        const std::string tag = mine && fresh ? std::string() : SrvTag(*e);
        name->SetText(Format("Lv.{0} {1}{2}", UiManager::GetPlayerLevel(exp), tag, nick));
    }
    ScoreLabel(CurrentRankingType, score, e->score);
    TopGuild(place, e);
    // An empty place hid its mark, and SetRank does not show it again, so a filled place has to.
    if (mark) SetShown(mark->node, true);
}

void UIRanking::TopGuild(int place, const std::shared_ptr<RankerInfo>& entry) {
    if (place < 0 || place >= static_cast<int>(TopRankGuildList.size()) || !TopRankGuildList[place]) return;
    TopRankGuildList[place]->SetText(entry ? RankingSlot::GuildText(entry.get()) : std::string());
}

void UIRanking::SetTypeRanks(RANKING_TYPE board, Rankers list) {
    // Replaces the cache without drawing anything. OpenTopRanker looks up taps here, so a board
    // that is not filled through ShowList needs its list stored this way before its top places can
    // be opened.
    TypeRanks[board] = std::move(list);
}

// ---- Profiles ----

void UIRanking::ShowRanker(std::shared_ptr<RankerInfo> entry) {
    if (!UIRankerInfo::Instance || !UiManager::Instance) return;
    UiManager::Instance->OpenPopup(UIRankerInfo::Instance);
    UIRankerInfo::Instance->SetRankerInfo(std::move(entry));
}

void UIRanking::OpenTopRanker(int place) {
    // The tap is resolved against the cached list, so it does nothing until a list has arrived.
    // The entry is held by its own shared pointer and outlives a cache dropped during the request.
    const auto cached = TypeRanks.find(CurrentRankingType);
    if (cached == TypeRanks.end() || place < 0 || place >= static_cast<int>(cached->second.size())) return;
    const std::shared_ptr<RankerInfo> entry = cached->second[place];
    if (!entry) return;
    const RANKING_TYPE board = CurrentRankingType;
    const int generation = _qGen;
    // With a uid the fuller profile is asked for first. If it comes without stats, the entry
    // itself is shown when complete, and otherwise the board's server is asked.
    if (!entry->uid.empty() && RankingManager::Instance) {
        RankingManager::Instance->FetchCanonicalProfile(
            entry->uid, Bind([this, place, entry, board, generation](std::shared_ptr<RankerInfo> profile) {
                if (profile && profile->xprofile && !profile->xprofile->StatList.empty()) {
                    // Place and score are taken from the tapped entry, so that the popup agrees
                    // with the board it was opened from.
                    profile->rank = entry->rank;
                    profile->score = entry->score;
                    ShowRanker(profile);
                } else if (HasProfile(entry)) {
                    ShowRanker(entry);
                } else {
                    FetchRankerFromServer(place, entry, board, generation);
                }
            }));
        return;
    }
    if (HasProfile(entry)) {
        ShowRanker(entry);
    } else {
        FetchRankerFromServer(place, entry, board, generation);
    }
}

void UIRanking::FetchRankerFromServer(int place, std::shared_ptr<RankerInfo> entry, RANKING_TYPE board,
                                      int generation) {
    const auto answer = Bind([this, place, entry, board, generation](std::shared_ptr<RankerInfo> found) {
        if (!found) return;
        // An entry that names its server keeps its own server, rank and score, and the cache is
        // left alone. Otherwise the answer replaces the cached entry, but only under the same
        // generation, since after a change of tab or mode the place may belong to someone else.
        if (entry->serverId > 0) {
            found->serverId = entry->serverId;
            found->rank = entry->rank;
            found->score = entry->score;
        } else if (generation == _qGen) {
            // Later taps show the full entry at once.
            if (const auto cached = TypeRanks.find(board);
                cached != TypeRanks.end() && place < static_cast<int>(cached->second.size())) {
                cached->second[place] = found;
            }
        }
        // The profile opens even when the generation has moved on; that check guards only the
        // cache.
        ShowRanker(found);
    });
    if (entry->serverId > 0 && RankingManager::Instance) {
        RankingManager::Instance->GetRanker("world_" + BoardName(board), entry->pid, answer, entry->serverId,
                                            entry->uid);
    } else {
        NetworkManager::Instance()->GetRanker("world", BoardName(board), entry->pid, answer);
    }
}

// ---- A row ----

void RankingSlot::UpdateData(std::shared_ptr<IReuseCellData> cellData, int index) {
    data = std::dynamic_pointer_cast<RankingCellData>(cellData);
    entry = data ? data->info : nullptr;
    // With no data, or data of another type, the row forgets its entry, so a tap on it does
    // nothing.
    Index = data ? data->m_Index : -1;
    if (!data) return;
    const AccountManager& account = *AccountManager::Instance();
    const bool mine = IsMine(entry);
    if (RankTxt) RankTxt->SetText(ToText(data->Rank, "N0"));
    SetShown(PVPObj, false);
    if (RankName) {
        std::string text = Format("Lv.{0} {1}", UiManager::GetPlayerLevel(mine ? account.Exp : data->Exp),
                                  UiText::Nickname(mine ? account.NickName : data->Nickname));
        // The same mark as SrvTag, but placed before the level, where the top places put it
        // between level and name.
        if (entry && entry->serverId == 2 && RankingManager::AllMode) {
            text = "[80c8ff][" + ServerContext::Label(2) + "][-] " + text;
        }
        RankName->SetText(text);
    }
    if (RankScore) RankScore->SetText("-");
    if (GuildName) GuildName->SetText(GuildText(entry.get()));
    if (rankerProfile) {
        if (entry && entry->xbase) {
            rankerProfile->SetRankProfile(mine ? account.CharacterProfileImage : entry->xbase->ProfileImage,
                                          mine ? account.CharacterProfileSideImage : entry->xbase->ProfileSideImage);
        } else {
            rankerProfile->SetEmpty();
        }
    }
    // The three arena boards share one mark. RankMark has no case for PVP_2 and PVP_3 and would
    // leave the sprite of whatever this recycled row showed last.
    UIRanking::RankMark(
        data->Type == RANKING_TYPE::PVP_2 || data->Type == RANKING_TYPE::PVP_3 ? RANKING_TYPE::PVP_1 : data->Type,
        RankMarkImg);
    if (RankScore) RankScore->SetText(UIRanking::RowScoreText(data->Type, data->Score));
    const bool arena =
        data->Type == RANKING_TYPE::PVP_1 || data->Type == RANKING_TYPE::PVP_2 || data->Type == RANKING_TYPE::PVP_3;
    SetShown(PVPObj, arena);
}

void RankingSlot::OnClickSlot() {
    // The tapped entry is held apart from the member, because a refill of the row replaces entry
    // while the answer is on its way.
    const std::shared_ptr<RankerInfo> tapped = entry;
    if (!tapped) return;
    const Ref<RankingSlot> self(this);
    // The grid may refill this row while the profile is read: the answer is shown, but kept only by the row that
    // still shows the tapped player.
    const auto show = [self, tapped](std::shared_ptr<RankerInfo> answer) {
        // A failed request falls back to the entry from the list, so the popup still opens with
        // what is known.
        if (!answer) answer = tapped;
        if (self && self->entry == tapped) {
            self->entry = answer;
            // The answer is stored in the cell data too, so that the row finds it again after it
            // has been scrolled away and refilled.
            if (self->data) self->data->info = answer;
        }
        if (!UIRankerInfo::Instance || !UiManager::Instance) return;
        UiManager::Instance->OpenPopup(UIRankerInfo::Instance);
        UIRankerInfo::Instance->SetRankerInfo(answer);
    };
    // With a uid the details are asked for even when the entry is complete. Without one, a
    // complete entry is shown at once and an incomplete one is read from the board by its pid.
    if (RankingManager::Instance && !tapped->uid.empty()) {
        RankingManager::Instance->FetchRankerDetail(tapped->uid, tapped->rank, tapped->score, tapped, show);
        return;
    }
    if (HasProfile(tapped)) {
        show(tapped);
        return;
    }
    const std::string board =
        UIRanking::Instance ? UIRanking::BoardName(UIRanking::Instance->CurrentRankingType) : std::string();
    NetworkManager::Instance()->GetRanker("world", board, tapped->pid, show);
}

}  // namespace vorlane
