/*
 * Runs the arena window: it loads tickets, season and board, fills the ranking rows, and leads the
 * player from a search or a direct challenge through a short wait into battle. Opening is a chain
 * of callbacks, each starting the next, that ends in ShowBoard. Two counters keep late answers
 * out: openNumber moves on with every opening and closing, matchRequestId with every search or
 * challenge. OnFixedStep drives both the wait and the clock texts. The chosen opponent travels in
 * the account's ArenaEnemy, which has to be set before SetMatching.
 */
#include "game/social/arena/UIArena.h"

#include <algorithm>
#include <utility>

#include "base/DateTime.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/hero/CharProfileSlot.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/shop/UIPayShop.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/social/arena/ArenaChallengeLimit.h"
#include "game/social/arena/ArenaProfileRefresh.h"
#include "game/social/arena/ArenaRankThumb.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/arena/UIRankerInfo.h"
#include "game/stats/power/PowerV2.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/TicketTooltip.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Atlas.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/Slider.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// How many entries are asked for. A player who is not among them is looked up singly in
// AfterLeaderBoard.
constexpr int kBoardCount = 100;
// The score shown for a player without a place who has no points yet, or who is banned.
constexpr int kUnrankedScore = 1000;
constexpr const char* kArenaBoard = "arena_2";
constexpr const char* kDefaultPicture = "cha_a_001";

// Tells whether an entry carries stats. One without them is still listed, but it can be neither
// clicked nor challenged.
bool HasSnapshot(const std::shared_ptr<RankerInfo>& r) {
    return r && r->xprofile && !r->xprofile->StatList.empty();
}

// The pattern takes the level as {0} and the nickname as {1}. No entry, or one without its base
// data, gives an empty text, which also clears a reused label.
std::string LevelNick(std::string_view pattern, const std::shared_ptr<RankerInfo>& r) {
    if (!r || !r->xbase) return {};
    return Format(pattern, UiManager::GetPlayerLevel(r->xbase->Exp), UiText::Nickname(r->xbase->NickName));
}

void SetPanelShown(Ref<Node> panel, bool shown) {
    if (!panel) return;
    // Switched on in either case, since a node that was off would stay unseen whatever its alpha.
    // A node with a Panel is then hidden by alpha alone and stays active; one without is switched
    // off again.
    panel->SetActive(true);
    if (const Ref<Panel> p = panel->Get<Panel>()) {
        p->SetAlpha(shown ? 1.f : 0.f);
    } else {
        panel->SetActive(shown);
    }
}

void GuideCount(GUIDE_MISSION_TYPE type, int subType) {
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->UpdateGuideMissionCount(type, subType, 1);
}

}  // namespace

void UIArena::OnOpenLateFrame() {
    ArrangeMine();
}

void UIArena::OnCreate() {
    // Read once on creation. The counter's text and the test for a running refill both use this
    // value.
    maxTicketValue = static_cast<int>(Tables::Define::Int("Arena_1_Reset_Ticket", AccountManager::ArenaTicketCap()));
}

// ---- Opening and closing ----

void UIArena::PopupOpen() {
    // Has to come first: a popup that closes may set PopupType to NONE, as PopupClose does here,
    // and would undo the lines below.
    UiManager::Instance->CloseAllPopup();
    SetActiveChildObj(true);
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::ARENA;
    isOpen = true;
    ++openNumber;
    SetPanelShown(SysPopupPanel, false);
    SetShown(ArenaInfoObj, false);
    SetShown(MatchingObj, false);
    SetShown(QuickMatchObj, false);
    // No ticket count is -1, and an empty clockTextsShown equals nothing, so the next fixed step
    // writes the texts afresh.
    lastTicketShown = -1;
    clockTextsShown.reset();

    OpenRecordsAndRewards();
    StartShownSeason();
    // Copied now and compared when the answer comes. If this opening is number 3, closing makes it
    // 4 and reopening 5, so a late answer to number 3 is ignored although the window is open
    // again.
    const int opening = openNumber;
    ArenaProfileRefresh::TryRefresh(Ref<Component>(this), Bind([this, opening] {
                                        if (opening == openNumber && isOpen) AfterProfileRefresh();
                                    }));
}

void UIArena::StartShownSeason() {
    // Remembers which season the window shows; OnFixedStep compares it with the current one when
    // the day changes.
    shownSeason = RankingManager::CurrentArenaSeason();
    if (!RankingManager::Instance) return;
    // The board's answer may come after the board was shown: the player's own row then shows the new points.
    const int opening = openNumber;
    AccountManager::Instance()->ResetArenaScoreIfNewSeason(shownSeason, Bind([this, opening] {
                                                               if (opening == openNumber && isOpen) SetMyRankingInfo();
                                                           }));
}

// Loads tickets, season, waiting reward and board one after another, each in the callback of the
// one before. The order matters: SetTicketInfo needs the loaded tickets, and the reward and board
// requests need ArenaId. It also runs when a new week begins under the open window.
void UIArena::AfterProfileRefresh() {
    const int opening = openNumber;
    // Captures by value and is itself copied into each callback, so the test still works after
    // this function has returned.
    const auto current = [this, opening] { return opening == openNumber && isOpen; };
    NetworkManager::Instance()->InitPvPTicket(Bind([this, current] {
        if (!current()) return;
        SetTicketInfo();
        NetworkManager::Instance()->InitPvPData(Bind([this, current](int season, const std::string& status) {
            if (!current()) return;
            currentSeasonNum = season;
            // Any other status counts as closed, and both the search and the direct challenge then
            // refuse to start.
            isSeasonOpen = status == "open";
            AccountManager::Instance()->ArenaId = kArenaBoard;
            NetworkManager::Instance()->CheckRankingReward(
                "pvp", AccountManager::Instance()->ArenaId, Bind([this, current](bool waiting, int percent) {
                    if (!current()) return;
                    if (waiting) ClaimSeasonReward(percent);
                    NetworkManager::Instance()->GetLeaderBoard(
                        "pvp", AccountManager::Instance()->ArenaId, kBoardCount,
                        Bind([this, current](const NetworkManager::List<RankerInfo>& list) {
                            if (current()) AfterLeaderBoard(list);
                        }));
                }));
        }));
    }));
}

// Puts the player's rank and score into the account before the board is shown. His own entry in
// the list settles both at once; otherwise he is asked for singly and the board waits for that
// answer.
void UIArena::AfterLeaderBoard(const std::vector<std::shared_ptr<RankerInfo>>& list) {
    AccountManager& account = *AccountManager::Instance();
    const auto mine = std::ranges::find_if(list, [&](const auto& r) { return r && r->pid == account.UserID; });
    if (mine != list.end()) {
        account.ArenaRank = (*mine)->rank;
        // The board's score has 64 bits and the account's is an int: a larger value stops at the
        // int's limit instead of wrapping round.
        account.ArenaScore = SaturatingCast<int>((*mine)->score);
        ShowBoard(list);
        return;
    }
    const int opening = openNumber;
    // The list is captured as a copy, because the caller's list may be gone by the time the answer
    // comes.
    NetworkManager::Instance()->GetRanker(
        "pvp", account.ArenaId, account.UserID, Bind([this, opening, list](const std::shared_ptr<RankerInfo>& entry) {
            if (opening != openNumber || !isOpen) return;
            AccountManager& account = *AccountManager::Instance();
            if (entry && !entry->pid.empty()) {
                account.ArenaRank = entry->rank;
                account.ArenaScore = SaturatingCast<int>(entry->score);
            } else {
                // Ranks count from 0, so -1 is free to mean no place; the texts show it as a dash.
                account.ArenaRank = -1;
                const bool banned = RankingManager::Instance && RankingManager::Instance->IsBannedPid(account.UserID);
                // Without a place the account's own score normally stays: 1040 stays 1040, while 0
                // becomes 1000. A banned player gets 1000 whatever he had.
                if (banned || account.ArenaScore < 1) account.ArenaScore = kUnrankedScore;
            }
            ShowBoard(list);
        }));
}

// Needs ArenaRank and ArenaScore to be in the account already, since the player's row and the
// season's box read them there. A reload for a new week comes through here as well and returns the
// window to the ranking tab.
void UIArena::ShowBoard(const std::vector<std::shared_ptr<RankerInfo>>& list) {
    OnClickRankingTab();
    SetTopRankerInfo(list);
    SetMyRankingInfo();
    SetArenaInfo();
    SetArenaReward();
    // A challenge asked for before the arena was open goes ahead now that the board is there.
    if (auto challenge = std::exchange(pendingChallenge, nullptr)) ChallengeOpponent(std::move(challenge));
}

// Challenges at once if the window is open. Otherwise the opponent is kept in pendingChallenge
// until ShowBoard picks him up.
void UIArena::OpenForChallenge(std::shared_ptr<RankerInfo> enemy) {
    if (!Instance || !UiManager::Instance) return;
    if (Instance->isOpen) {
        Instance->ChallengeOpponent(std::move(enemy));
        return;
    }
    // Kept before the popup opens, so that he is in place however soon the board's answers arrive.
    Instance->pendingChallenge = std::move(enemy);
    UiManager::Instance->CloseAllPopup();
    UiManager::Instance->OpenPopup(Instance);
    // Refused (no connection): nothing is kept for a later opening.
    if (!Instance->isOpen) Instance->pendingChallenge = nullptr;
}

void UIArena::PopupClose() {
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::NONE;
    isOpen = false;
    // Makes every answer still on its way stale, even if the window is opened again before it
    // comes.
    ++openNumber;
    pendingChallenge = nullptr;
    CloseRecordsAndRewards();
    SetActiveChildObj(false);
    // Closing during the wait calls the battle off.
    if (isMatching) StopMatching();
    // Drops a search only. A challenge waiting for its token does not set searchOutstanding, so
    // its answer still comes in, clears isRequestingMatch and stops at the test of isOpen while
    // the window is closed.
    DropSearch();
}

// Asks the manager's own list rather than isOpen. The const_cast only makes a reference of the
// list's type for the comparison; the window is not changed.
bool UIArena::IsOpenInManager() const {
    if (!UiManager::Instance) return false;
    const auto& open = UiManager::Instance->PopupList;
    return std::ranges::find(open, Ref<UIPopup>(const_cast<UIArena*>(this))) != open.end();
}

// ---- Tickets and season ----

void UIArena::SetTicketInfo() {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return;
    // OnFixedStep compares against this to notice a count that changed without this method.
    lastTicketShown = account->ArenaTicket;
    if (TicketCountTxt) {
        TicketCountTxt->SetText(Format("{0}/{1}", account->ArenaTicket, maxTicketValue));
        TicketTooltip::Attach(TicketCountTxt, kArenaTicketItem);
    }
    if (!TicketTimeTxt) return;
    // At the cap or above it there is nothing to wait for, so the countdown is hidden.
    const bool refilling = account->ArenaTicket < maxTicketValue;
    SetShown(TicketTimeTxt, refilling);
    // Refills follow the local day, whereas the season's texts run on UTC.
    if (refilling) TicketTimeTxt->SetText(TicketRefillText(ServerClock::LocalNow()));
}

// Counts to the next local midnight in whole seconds, with fractions dropped. At 22:58:57 that is
// 3663; at midnight itself it is the full 86400.
std::int64_t UIArena::SecondsToRefill(const DateTime& local) {
    const TimeSpan left = local.Date().AddDays(1) - local;
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(left.TotalSeconds()));
}

std::string UIArena::TicketRefillText(const DateTime& local) {
    const std::int64_t seconds = SecondsToRefill(local);
    // 3663 seconds become 1 hour, 61 % 60 = 1 minute and 3 seconds, shown as "1:01:03". Hours are
    // not wrapped, so a whole day reads "24:00:00".
    return Format("{0}:{1:D2}:{2:D2}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

namespace {

/// Days since this week's Monday: Monday 0, Sunday 6.
int DaysSinceMonday(const DateTime& utc) {
    // DayOfWeek starts with Sunday as 0. Adding 6 and taking the rest by 7 turns Sunday into 6 and
    // Monday, (1 + 6) % 7, into 0.
    return (static_cast<int>(utc.DayOfWeek()) + 6) % 7;
}

}  // namespace

// The week runs from Monday to Sunday, both shown. On a Wednesday it goes back 2 days for the
// start, and the end is 6 days after that start.
std::string UIArena::SeasonPeriodTextAt(const DateTime& utc) {
    const DateTime first = utc.Date().AddDays(-DaysSinceMonday(utc));
    return Format("{0:yyyy.MM.dd} ~ {1:MM.dd}", first, first.AddDays(6));
}

std::int64_t UIArena::SecondsToSeasonEnd(const DateTime& utc) {
    // The end is next Monday at 00:00 UTC. Sunday adds 7 - 6 = 1 day, and Monday a full 7, so the
    // countdown starts over the moment a week begins.
    const DateTime end = utc.Date().AddDays(7 - DaysSinceMonday(utc));
    return std::max<std::int64_t>(0, static_cast<std::int64_t>((end - utc).TotalSeconds()));
}

// Days are split off and the clock holds the rest: 200000 seconds are 2 days and "07:33:20". Hence
// hours are taken modulo 24 here, unlike in the refill text.
std::string UIArena::SeasonEndCountdownTextAt(const DateTime& utc) {
    const std::int64_t seconds = SecondsToSeasonEnd(utc);
    const std::string clock = Format("{0:D2}:{1:D2}:{2:D2}", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
    return Utility::FmtSafe(UiManager::GetText("UI_Arena_SeasonEnd"), seconds / 86400, clock);
}

std::string UIArena::SeasonPeriodText() {
    return SeasonPeriodTextAt(ServerClock::UtcNow());
}

std::string UIArena::SeasonEndCountdownText() {
    return SeasonEndCountdownTextAt(ServerClock::UtcNow());
}

void UIArena::OnFixedStep() {
    // Stands before the test of the popup type, so a running wait goes on whatever that type is.
    if (isMatching) AdvanceMatching();
    if (!UiManager::Instance || UiManager::Instance->PopupType != FULL_POPUP_TYPE::ARENA) return;
    // The texts follow the clock by whole seconds and the tickets: they are written again only once what they show
    // has changed, not at each of the fifty steps of a second.
    const Ref<AccountManager> account = AccountManager::Existing();
    const DateTime utc = ServerClock::UtcNow();
    // Holds each value that the texts depend on; a new one needs a field here, or its change would
    // show only when another field changes. -1 marks a missing account or a refill that is not
    // running.
    const ClockTexts shown{
        .tickets = account ? account->ArenaTicket : -1,
        .most = maxTicketValue,
        .toRefill = account && account->ArenaTicket < maxTicketValue ? SecondsToRefill(ServerClock::LocalNow()) : -1,
        .toSeasonEnd = SecondsToSeasonEnd(utc),
        .day = utc.Date().Ticks(),
    };
    if (clockTextsShown && *clockTextsShown == shown) return;
    // Worked out before the next line overwrites the old day. The first step after opening has no
    // earlier day and so never counts as a change.
    const bool newDay = clockTextsShown && clockTextsShown->day != shown.day;
    clockTextsShown = shown;
    // A week that began under the open window: its board and the points that it starts from, as on opening.
    if (newDay && isOpen && RankingManager::CurrentArenaSeason() != shownSeason) {
        // Also moves shownSeason on, so the following steps do not load the same week again.
        StartShownSeason();
        AfterProfileRefresh();
    }
    // Also when the count changed under the popup, as the daily refill does: the countdown then goes away.
    if (account && (account->ArenaTicket < maxTicketValue || account->ArenaTicket != lastTicketShown)) {
        SetTicketInfo();
    }
    if (RankingArenaServerTxt) RankingArenaServerTxt->SetText(SeasonPeriodTextAt(utc));
    if (!RecordArenaServerTxt && !RewardArenaServerTxt && !SystemMsgTxt) return;
    const std::string countdown = SeasonEndCountdownTextAt(utc);
    for (const Ref<Label>& label : {RecordArenaServerTxt, RewardArenaServerTxt, SystemMsgTxt}) {
        if (label) label->SetText(countdown);
    }
}

// ---- The board ----

void UIArena::SetSlotProfileImage(Ref<Sprite> picture, Ref<Sprite> side, const std::string& image,
                                  const std::string& sideImage) {
    if (picture) {
        const std::string name = image.empty() ? kDefaultPicture : image;
        // A name that the atlas does not have leaves the current picture in place.
        if (Atlas::FindSprite(name)) picture->SetSprite(name);
    }
    // There is no default for the side picture: an empty or unknown name keeps what is shown.
    if (side && !sideImage.empty() && Atlas::FindSprite(sideImage)) side->SetSprite(sideImage);
}

int UIArena::OtherRankerWindowStart(int playerIndex, int count, int rows) {
    // The rows go on from the top three, with no rank left out between them; a listed player further down sits in
    // their middle, as far as the list reaches.
    const int wanted = playerIndex >= 0 ? playerIndex - rows / 2 : kTopRows;
    // With 3 top places, 7 rows and 100 entries, a player at index 49 wants 46 and sits in the
    // fourth row. At index 98 he wants 95 but gets 93, so the last row is the last entry; at index
    // 1 the start is 3. The inner max keeps the upper bound from falling below the lower on a
    // short list, which std::clamp requires.
    return std::clamp(wanted, kTopRows, std::max(kTopRows, count - rows));
}

namespace {

// An index outside the list gives an empty reference. The lists of cells may thus differ in
// length, and whoever fills a row tests each cell.
template <class T>
Ref<T> At(const std::vector<Ref<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : Ref<T>();
}

/// The cell that holds a picture: its profile slot, else the picture itself.
Ref<Node> PictureCell(const Ref<Sprite>& picture) {
    if (!picture) return nullptr;
    if (const Ref<CharProfileSlot> slot = picture->node->GetInParents<CharProfileSlot>()) return slot->node;
    return picture->node;
}

}  // namespace

// Asks the row's own lookup first, then goes through the whole tree under it, leaving out the row
// itself. Null when the name is nowhere.
Ref<Node> UIArena::RowChild(Ref<Node> row, std::string_view name) {
    if (!row) return nullptr;
    if (const Ref<Node> child = row->Find(name)) return child;
    for (const Ref<Node>& node : row->Tree()) {
        if (node != row && node->Name() == name) return node;
    }
    return nullptr;
}

// The lists run in parallel: the same index in each belongs to the same place on the board.
UIArena::RankerCells UIArena::Top3Cells(int i) const {
    return {At(Top3ObjList, i),     At(Top3CharImgList, i),  At(Top3CharSideImgList, i),
            At(Top3NicknameTxt, i), At(Top3PowerTxtList, i), At(Top3PvpPointTxt, i)};
}

UIArena::RankerCells UIArena::OtherRankerCells(int k) const {
    return {At(OtherRankerObjList, k),     At(OtherRankerCharImgList, k),  At(OtherRankerCharSideImgList, k),
            At(OtherRankerNicknameTxt, k), At(OtherRankerPowerTxtList, k), At(OtherRankerPvpPointTxt, k)};
}

void UIArena::SetTopRankerInfo(const std::vector<std::shared_ptr<RankerInfo>>& list) {
    for (int i = 0; i < static_cast<int>(Top3ObjList.size()); ++i) {
        const RankerCells cells = Top3Cells(i);
        if (!cells.row) continue;
        const bool listed = i < static_cast<int>(list.size());
        // A top place without an entry is hidden, whereas the rows below stay visible and are
        // blanked.
        cells.row->SetActive(listed);
        if (listed) FillRankerRow(cells, list[i], true);
    }

    const int rows = static_cast<int>(OtherRankerObjList.size());
    const Ref<AccountManager> account = AccountManager::Existing();
    int playerIndex = -1;
    if (account) {
        const auto mine = std::ranges::find_if(list, [&](const auto& r) { return r && r->pid == account->UserID; });
        if (mine != list.end()) playerIndex = static_cast<int>(mine - list.begin());
    }
    // The start depends on whether the player is in this list; an index of -1 makes the rows
    // simply follow the top places.
    const int start = OtherRankerWindowStart(playerIndex, static_cast<int>(list.size()), rows);
    for (int k = 0; k < rows; ++k) {
        const int index = start + k;
        const bool inside = index >= 0 && index < static_cast<int>(list.size());
        FillOtherRankerSlot(k, inside ? list[index] : nullptr);
    }
}

void UIArena::FillOtherRankerSlot(int k, std::shared_ptr<RankerInfo> r) {
    const RankerCells cells = OtherRankerCells(k);
    if (!cells.row) return;
    if (static_cast<int>(OtherRankerData.size()) < k + 1) OtherRankerData.resize(k + 1);
    // Stored even when null, so that a slot does not keep the player it held before.
    OtherRankerData[k] = r;
    cells.row->SetActive(true);
    FillRankerRow(cells, r, false);
    if (const Ref<Node> rank = RowChild(cells.row, "TopRankerRankTxt")) {
        // Ranks count from 0: rank 3 is shown as "4".
        if (const Ref<Label> label = rank->Get<Label>()) label->SetText(r ? Format("{0}", r->rank + 1) : std::string());
    }
}

// Rows are used again for other players, so every cell present is either written or cleared.
// showPowerWithoutBase is set for the top places, which show a power even for an entry lacking its
// base data; the rows below leave it blank.
void UIArena::FillRankerRow(const RankerCells& cells, const std::shared_ptr<RankerInfo>& r, bool showPowerWithoutBase) {
    if (cells.nickname) cells.nickname->SetText(LevelNick("Lv.{0} {1}", r));
    if (cells.power) {
        const bool power = r && (r->xbase || showPowerWithoutBase);
        cells.power->SetText(power ? Utility::PowerText(PowerV2::ArenaPower(*r)) : std::string());
    }
    if (cells.points) cells.points->SetText(r ? ToText(r->score, "#,0") : std::string());
    const Ref<Node> pictureCell = PictureCell(cells.picture);
    if (pictureCell) {
        SetShown(pictureCell, r != nullptr);
        if (r && r->xbase) {
            // The player's own entry shows the pictures that the player has now, another his current profile's.
            ArenaRankThumb::Show(cells.picture, cells.side, r, SetSlotProfileImage);
        } else if (r) {
            // A listed player without base data gets an empty slot, not the face of whoever was
            // there before.
            if (const Ref<CharProfileSlot> slot = pictureCell->Get<CharProfileSlot>()) slot->SetEmpty();
        }
    }
    // The picture takes the click; a row without one is clickable as a whole.
    WireRankerClick(pictureCell ? pictureCell : cells.row, r);
    SetRankingChallengeBtn(cells.row, r);
}

void UIArena::WireRankerClick(Ref<Node> object, const std::shared_ptr<RankerInfo>& r) {
    if (!object) return;
    Ref<Button> button = object->Get<Button>();
    // A button is made only when there is something to open, but an existing one goes on so that
    // its old handler is removed.
    if (!button && !HasSnapshot(r)) return;
    if (!button) button = Theme::Clickable(object);
    // Without this a refilled row would still open the player it showed earlier.
    button->onClick.Clear();
    if (HasSnapshot(r)) button->onClick.Set(CLICK(OnClickRewardRanker, r));
}

void UIArena::SetRankingChallengeBtn(Ref<Node> row, const std::shared_ptr<RankerInfo>& r) {
    const Ref<Node> found = RowChild(row, "ChallengeBtn");
    const Ref<Button> button = found ? found->Get<Button>() : nullptr;
    if (!button) return;
    const Ref<AccountManager> account = AccountManager::Existing();
    // Offered for other players with stats only. The own row, blank rows and entries that could
    // not be fought get no button.
    const bool offered = r && account && r->pid != account->UserID && HasSnapshot(r);
    SetShown(button->node, offered);
    button->onClick.Clear();
    if (offered) button->onClick.Set(CLICK(OnClickRankingChallenge, r));
}

void UIArena::OnClickRankingChallenge(std::shared_ptr<RankerInfo> r) {
    if (!r) return;
    const std::string nick = r->xbase ? UiText::Nickname(r->xbase->NickName) : std::string();
    const std::string body = Utility::FmtSafe(UiManager::GetText("UI_Arena_RankChallenge_Desc"), nick) +
                             ArenaChallengeLimit::RemainLine(r->pid);
    // The challenge starts from the confirming button alone. The entry is captured as a shared
    // pointer, so it outlives a board that is replaced while the question is open.
    UISystem::Instance->OpenChoicePopup(
        UiManager::GetText("UI_Arena_RankChallenge_Title"), body, Bind([this, r] { ChallengeOpponent(r); }), nullptr,
        UiManager::GetText("UI_Arena_Revenge_Confirm"), UiManager::GetText("UI_Arena_Revenge_Cancel"));
}

std::string UIArena::RankScoreLine(std::string_view labelKey, const std::string& value) {
    return Format("[eac386]{0} :[-] [faefdf]{1}[-]", UiManager::GetText(labelKey), value);
}

void UIArena::SetMyRankingInfo() {
    const AccountManager& account = *AccountManager::Instance();
    // An unranked player has neither a medal nor a place: his row says so with a dash, as the season's box does.
    const bool ranked = account.ArenaRank >= 0;
    // The first kTopRows ranks have a medal instead of a number. With three of them, ranks 0 to 2
    // show medals and rank 3 shows "4".
    const bool medal = ranked && account.ArenaRank < kTopRows;
    SetShown(MyRankTxt, !medal);
    for (int j = 0; j < static_cast<int>(MyRankImgList.size()); ++j)
        SetShown(MyRankImgList[j], medal && j == account.ArenaRank);
    if (!medal && MyRankTxt) MyRankTxt->SetText(ranked ? ToText(account.ArenaRank + 1, "#,0") : std::string("-"));
    if (MyNicknameTxt) MyNicknameTxt->SetText(Format("Lv.{0} {1}", account.Level, UiText::Nickname(account.NickName)));
    if (MyPowerTxt) MyPowerTxt->SetText(Utility::PowerText(PowerV2::ArenaPowerMine()));
    if (MyPvpPointTxt) MyPvpPointTxt->SetText(ToText(account.ArenaScore, "#,0"));
    SetSlotProfileImage(MyCharImg, MyCharSideImg, account.CharacterProfileImage, account.CharacterProfileSideImage);
}

void UIArena::SetArenaInfo() {
    // The exchange lets only the first call through. PopupOpen leaves the flag set, so a later
    // opening or a reload goes straight to the board.
    if (std::exchange(sysPopupShown, true)) return;
    const AccountManager& account = *AccountManager::Instance();
    SetPanelShown(SysPopupPanel, true);
    SetShown(ArenaInfoObj, true);
    SetShown(MatchingObj, false);
    SetShown(QuickMatchObj, false);
    if (ArenaSeasonNumTxt) ArenaSeasonNumTxt->SetText(SeasonPeriodText());
    if (ArenaPeriodTxt) ArenaPeriodTxt->SetText("");
    if (ArenaInfoMyNicknameTxt)
        ArenaInfoMyNicknameTxt->SetText(Format("Lv.{0} {1}", account.Level, UiText::Nickname(account.NickName)));
    // Rank 0 is written as 1, a missing rank as a dash. The score below gets its dash when it is
    // less than 1.
    const std::string rank = account.ArenaRank < 0
                                 ? std::string("-")
                                 : Utility::FmtSafe(UiManager::GetText("UI_Arena_RankUnit"), account.ArenaRank + 1);
    if (ArenaInfoSeasonRankTxt) ArenaInfoSeasonRankTxt->SetText(RankScoreLine("UI_Arena_SeasonRankLabel", rank));
    const std::string score = account.ArenaScore < 1 ? std::string("-") : ToText(account.ArenaScore, "#,0");
    if (ArenaInfoSeasonScoreTxt) ArenaInfoSeasonScoreTxt->SetText(RankScoreLine("UI_Arena_SeasonScoreLabel", score));
}

void UIArena::OnClickCloseSysPopup() {
    // The same panel carries the waiting display, so it cannot be closed while the wait runs.
    if (isMatching) return;
    SetPanelShown(SysPopupPanel, false);
}

// ---- Tabs ----

void UIArena::SetSideTabActive(int i) {
    for (int j = 0; j < static_cast<int>(SideTabOnObjList.size()); ++j) SetShown(SideTabOnObjList[j], j == i);
    // The index is checked first, so that Select only ever gets a tab that exists.
    if (sideTabs && i >= 0 && i < sideTabs->Count()) sideTabs->Select(i);
    SetShown(RankingObj, i == TAB_RANKING);
    SetShown(RecordObj, i == TAB_RECORD);
    SetShown(RewardObj, i == TAB_REWARD);
}

// Goes through each tab's own handler instead of SetSideTabActive, so that sounds and guide steps
// come with the change. Other numbers do nothing.
void UIArena::OnClickSideTab(int i) {
    switch (i) {
        case TAB_RANKING: OnClickRankingTab(); break;
        case TAB_RECORD: OnClickRecordTab(); break;
        case TAB_REWARD: OnClickRewardTab(); break;
        default: break;
    }
}

// ShowBoard calls this too, so showing the board plays the sound and counts the guide step without
// a press.
void UIArena::OnClickRankingTab() {
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    SetSideTabActive(TAB_RANKING);
    GuideCount(GUIDE_MISSION_TYPE::OPEN_POPUP, 8);
}

void UIArena::OnClickRewardTab() {
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    SetSideTabActive(TAB_REWARD);
}

// ---- Matching ----

void UIArena::OnClickQuickMatch() {
    // The guide step after it counts the press itself, whether or not a search starts.
    OnClickMatching();
    GuideCount(GUIDE_MISSION_TYPE::SWEEP, 11);
}

void UIArena::OnClickMatching() {
    // One request at a time: a second press during a search, a pending challenge or the wait has
    // no effect.
    if (isMatching || isRequestingMatch) return;
    if (!isSeasonOpen) {
        UISystem::Toast("UI_Arena_SeasonClosed");
        return;
    }
    AccountManager& account = *AccountManager::Instance();
    if (account.ArenaTicket <= 0) {
        ShowNoArenaTicketPopup();
        return;
    }
    // Both flags and the number are set before the call, because an answer could come within it.
    // Set afterwards, they would stay on with nothing left to clear them.
    isRequestingMatch = true;
    searchOutstanding = true;
    const int requestId = ++matchRequestId;
    NetworkManager::Instance()->FindArenaEnemy(
        account.ArenaScore,
        Bind([this, requestId](const std::shared_ptr<RankerInfo>& enemy) { OnSearchAnswer(requestId, enemy); }));
    // The search does not answer when it finds nobody to fight: after a while the lobby is offered again.
    if (isRequestingMatch && requestId == matchRequestId) {
        // No timer is started when the answer has already come.
        CallAfter(kSearchTimeoutSec, Bind([this, requestId] {
                      // The timer is not cancelled. It compares its number instead, so one left
                      // over from an earlier search cannot end a later one.
                      if (requestId == matchRequestId && searchOutstanding) DropSearch();
                  }));
    }
}

// Ends a search from this side: the button works again, and the new number makes a late answer
// stale. It does nothing without a search, which leaves a pending challenge alone.
void UIArena::DropSearch() {
    if (!searchOutstanding) return;
    searchOutstanding = false;
    isRequestingMatch = false;
    ++matchRequestId;
}

void UIArena::OnSearchAnswer(int requestId, std::shared_ptr<RankerInfo> enemy) {
    if (requestId != matchRequestId) return;
    searchOutstanding = false;
    isRequestingMatch = false;
    if (!HasSnapshot(enemy)) {
        UISystem::Toast("UI_Arena_EnemyLoadFail_Retry");
        return;
    }
    // The window may have left the manager's list while the search ran; no battle is begun then.
    if (!IsOpenInManager()) return;
    // Set before the next two calls, which both read the opponent from the account.
    AccountManager::Instance()->ArenaEnemy = std::move(enemy);
    SetBattleLabels();
    SetMatching(false);
    GuideCount(GUIDE_MISSION_TYPE::CLEAR, 31);
}

void UIArena::SetBattleLabels() {
    const AccountManager& account = *AccountManager::Instance();
    UiManager& hud = *UiManager::Instance;
    // The same form and level as the battle's opening banner, which shows at the same time.
    if (hud.ArenaMyNicknameTxt) {
        hud.ArenaMyNicknameTxt->SetText(
            Format("Lv.{0} {1}", account.GetPlayerLevel(), UiText::Nickname(account.NickName)));
    }
    if (hud.ArenaEnemyNicknameTxt) hud.ArenaEnemyNicknameTxt->SetText(LevelNick("Lv.{0} {1}", account.ArenaEnemy));
}

// The way into battle against a chosen player. It makes the same checks as a search and needs the
// opponent's stats beforehand, since nothing later loads them.
void UIArena::ChallengeOpponent(std::shared_ptr<RankerInfo> enemy) {
    if (isMatching || isRequestingMatch) return;
    if (!isSeasonOpen) {
        UISystem::Toast("UI_Arena_SeasonClosed");
        return;
    }
    if (AccountManager::Instance()->ArenaTicket < 1) {
        ShowNoArenaTicketPopup();
        return;
    }
    if (!HasSnapshot(enemy)) {
        UISystem::Toast("UI_Arena_EnemyLoadFail");
        return;
    }
    // Only a real player's challenge is counted by the server. Others, or any challenge without a
    // manager, start at once with no token in hand.
    if (!ArenaChallengeLimit::IsRealEnemy(enemy->pid) || !RankingManager::Instance) {
        StartChallenge(std::move(enemy), false);
        return;
    }
    isRequestingMatch = true;
    const int requestId = ++matchRequestId;
    RankingManager::Instance->RequestArenaChallengeToken(enemy->pid,
                                                         Bind([this, requestId, enemy](bool ok, int count, int limit) {
                                                             OnChallengeAnswer(requestId, enemy, ok, count, limit);
                                                         }));
}

// Continues ChallengeOpponent once the server has answered. `ok` allows the battle; the count and
// the limit are noted and used for the message on refusal.
void UIArena::OnChallengeAnswer(int requestId, std::shared_ptr<RankerInfo> enemy, bool ok, int count, int limit) {
    if (requestId != matchRequestId) return;
    isRequestingMatch = false;
    // Noted before the checks, so a refused challenge updates the numbers too.
    ArenaChallengeLimit::Note(enemy->pid, count, limit);
    // A negative count together with a refusal means that no count came back: -1 shows the
    // connection message, while a refusal with 5 of 5 goes on to the limit's message.
    if (count < 0 && !ok) {
        UISystem::Instance->SetMsg(UiText::Get("UI_Arena_ServerCheckFail",
                                               "서버 확인에 실패했습니다. 잠시 후 다시 시도해 주세요.",
                                               "Couldn't reach the server. Please try again in a moment."));
        return;
    }
    if (!ok) {
        UISystem::Instance->SetMsg(ArenaChallengeLimit::LimitMsg(count, limit), 2.5f);
        return;
    }
    // The window and the tickets are checked again, as both may have changed while the server was
    // asked.
    if (isMatching || !isOpen) return;
    if (AccountManager::Instance()->ArenaTicket < 1) {
        ShowNoArenaTicketPopup();
        return;
    }
    StartChallenge(std::move(enemy), true);
}

void UIArena::StartChallenge(std::shared_ptr<RankerInfo> enemy, bool tokenReady) {
    // Turns the answer to any earlier search or challenge stale, so it cannot replace the opponent
    // who is set here.
    ++matchRequestId;
    searchOutstanding = false;
    AccountManager::Instance()->ArenaEnemy = std::move(enemy);
    SetBattleLabels();
    SetMatching(tokenReady);
    GuideCount(GUIDE_MISSION_TYPE::CLEAR, 31);
}

void UIArena::SetMatching(bool tokenReady) {
    const std::shared_ptr<RankerInfo>& enemy = AccountManager::Instance()->ArenaEnemy;
    // A search or an uncounted challenge has no token yet and asks for one here. After an accepted
    // challenge tokenReady is true and no second one is requested.
    if (!tokenReady && RankingManager::Instance) {
        RankingManager::Instance->RequestArenaMatchToken(enemy ? enemy->pid : std::string());
    }
    RefreshEnemyCostume();
    SetPanelShown(SysPopupPanel, true);
    SetShown(ArenaInfoObj, false);
    SetShown(QuickMatchObj, false);
    SetShown(MatchingObj, true);
    matchingTime = 0;
    isMatching = true;
    // The length of the wait is drawn anew each time. It has no bearing on the opponent, who is
    // already chosen.
    matchingWaitTime = Random::Range(kMatchingMinSec, kMatchingMaxSec);
    // Shows zero at once, so the bar does not keep the last wait's position until the next step.
    AdvanceMatchingLabels();
}

void UIArena::AdvanceMatchingLabels() {
    // Measured against a fixed fill time, not the drawn wait, so the bar has the same pace every
    // time. If the fill time were 4 seconds, 1 second would give 0.25.
    if (MatchingSlideImg) MatchingSlideImg->SetValue(matchingTime / kMatchingFillSec);
    if (MathingTimeValueTxt) {
        MathingTimeValueTxt->SetText(
            Utility::FmtSafe(UiManager::GetText("UI_Arena_Seconds"), static_cast<int>(matchingTime)));
    }
}

void UIArena::AdvanceMatching() {
    // A single step adds at most kMatchingMaxStep, so a long step cannot skip the rest of the
    // wait.
    matchingTime += std::min(Time::FixedDelta(), kMatchingMaxStep);
    AdvanceMatchingLabels();
    if (matchingTime <= matchingWaitTime) return;
    // Comes before the battle starts: with isMatching still set, the next fixed step would run
    // this ending again.
    StopMatching();
    SetPanelShown(SysPopupPanel, false);
    SoundManager::Instance()->SetRestrictionEffectMode(false);
    SoundManager::Instance()->SetBgmRestrictionMode(SoundManager::RESTRICTION_BGM::NONE);
    GameManager::Instance->SetArenaMode();
}

// Ends the wait without starting anything. ArenaEnemy stays as it is, and AdvanceMatching relies
// on that when it goes on to the battle.
void UIArena::StopMatching() {
    isMatching = false;
    matchingTime = 0;
    SetShown(MatchingObj, false);
}

void UIArena::OnClickCancelMatching() {
    // Has to come first, because OnClickCloseSysPopup returns without closing while isMatching is
    // set.
    StopMatching();
    OnClickCloseSysPopup();
}

void UIArena::ShowNoArenaTicketPopup() {
    UISystem::Instance->OpenChoicePopup(
        UiManager::GetText("UI_Arena_NoTicket_Title"), UiManager::GetText("UI_Arena_NoTicket_Desc"),
        [] {
            // Closing comes before opening, or the shop would be closed along with the rest. If
            // there is no shop window, the player is left with the popups closed.
            UiManager::Instance->CloseAllPopup();
            if (!UIPayShop::Instance) return;
            UiManager::Instance->OpenEntry(UIPayShop::Instance);
            UIPayShop::Instance->OnClickMileageTab();
        },
        nullptr, UiManager::GetText("UI_Btn_GoShop"));
}

}  // namespace vorlane
