// The hub's reward list, with the rows that apply to the player lit, and its damage ranking: the live board of the
// running rift with the finisher on top and the player's own row, or the last finished board of another tab.

#include <algorithm>
#include <limits>

#include "base/Format.h"
#include "base/Numbers.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/rift/CrystalBossRotation.h"
#include "game/modes/rift/CrystalCycle.h"
#include "game/modes/rift/CrystalPopupCells.h"
#include "game/modes/rift/CrystalRankBoards.h"
#include "game/modes/rift/UICrystal.h"
#include "game/social/arena/ArenaRewardSlot.h"
#include "game/ui/UiManager.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

using Phase = CrystalManager::Phase;
using Rankers = std::vector<std::shared_ptr<RankerInfo>>;

// Turns the manager's state into the reward rows and the ranking list, redrawing both from scratch
// on each call. RefreshRewardPanel collects the rows from the remote config, fills a pool of slots
// that only grows, and lights the rows that match the player's Standing. RefreshRanking picks the
// live or a past board, puts the finisher first and then settles the player's place and score from
// several sources. Places are 1-based in texts, tiers and LastRank but 0-based in
// RankerInfo::rank, where a negative rank means no place, so conversions add 1.
constexpr int kUsersFirstPlaceMax = 200;
// Just under the largest 64-bit integer, about 9.22e18. Converting a larger double to std::int64_t
// is undefined, so scores are held to this bound first.
constexpr double kScoreCap = 9e18;

// Carried with each row because its position does not tell its kind: some rows are left out when
// their reward is empty.
enum RowKind { kInject = 0, kParticipation = 1, kTier = 2, kFinalBlow = 3, kKillBonus = 4 };

std::string Txt(std::string_view key, std::string_view ko, std::string_view en) {
    return UiText::Get(key, ko, en);
}

// The double carries totals beyond the integer's range and wins when it is set; rows without it
// fall back to the integer score.
double ScoreOf(const RankerInfo& r) {
    return r.scoreD > 0 ? r.scoreD : static_cast<double>(r.score);
}

// Rows keep the names as the server sent them; they are named in the language shown now, which a change of language
// leaves the manager's rows to outlive.
std::string NickOf(const RankerInfo& r) {
    return r.xbase && !r.xbase->NickName.empty() ? CrystalManager::ShownName(r.uid, r.xbase->NickName)
                                                 : std::string("-");
}

// Empty when there is no account yet; callers that compare names must rule that out first.
std::string MyNick() {
    const Ref<AccountManager> account = AccountManager::Existing();
    return account ? account->NickName : std::string();
}

/// The player's standing that lights the reward rows.
struct Standing {
    int place = 0;
    bool raided = false;
    bool participated = false;
};

// Works out the place and the two kinds of taking part. While the crystal grows only today's
// donation counts, so place stays 0 and raided false whatever the board holds.
Standing StandingOf(const CrystalManager& cm) {
    Standing s;
    const bool donated = cm.DonatedToday() > 0;
    if (cm.CurrentPhase == Phase::Grow) {
        s.participated = donated;
        return s;
    }
    // A board of an earlier rift says nothing of this one's places.
    const std::shared_ptr<RankerInfo> me = CrystalManager::RankIsPrevious ? nullptr : cm.MyRank();
    // LastRank is already 1-based and goes before the board's row. With LastRank 0 and a row of
    // rank 4, the place is 5.
    if (cm.LastRank >= 1) {
        s.place = cm.LastRank;
    } else if (me && me->rank >= 0) {
        s.place = me->rank + 1;
    }
    // Damage counts as raiding even without a place. A donor who did not raid has only
    // participated, which lights the participation row but not the kill bonus.
    s.raided = s.place >= 1 || cm.RaidMyTotalRaw > 0;
    s.participated = s.raided || donated;
    return s;
}

}  // namespace

// The range 1 to 999999 makes the list fit the same slot as a rank tier. Keys and counts are
// parallel arrays, so an item must be added to both.
ArenaRewardTier UICrystal::TierOf(const CrystalRemoteConfig::Items& items) {
    ArenaRewardTier tier;
    tier.from = 1;
    tier.to = 999999;
    for (const CrystalRemoteConfig::Item& item : items) {
        tier.keys.push_back(item.key);
        tier.counts.push_back(item.count);
    }
    return tier;
}

// The text at a row's right: the number of raiders, the holders of a tier or the finisher. An
// empty result hides the label. For a tier it reads the range from the slot, so the slot must have
// been given its tier before.
std::string UICrystal::RewardRowUsers(CrystalManager& cm, int kind, const ArenaRewardSlot& slot) {
    switch (kind) {
        case kParticipation:
        case kKillBonus:
            return cm.Participants >= 1
                       ? Utility::FmtSafe(Txt("UiMsg_Crystal_066", "레이드 참여 {0:#,0}명", "{0:#,0} raiders"),
                                          cm.Participants)
                       : std::string();
        case kTier: {
            // Decided by the tier's first place: one starting at 200 still names its holders, one
            // starting at 201 shows nothing.
            if (slot.RankFrom < 1 || slot.RankFrom > kUsersFirstPlaceMax) return {};
            // Last rift's holders are not this rift's.
            if (CrystalManager::RankIsPrevious) return Txt("UiMsg_Crystal_067", "아직 없음", "None yet");
            std::vector<std::shared_ptr<RankerInfo>> holders;
            // Holders keep the snapshot's order, so the first match is the one named. Three
            // holders read as the first name with "+2", and the second line shows the first
            // holder's score only.
            for (const auto& r : cm.RankSnapshot()) {
                if (r && slot.ContainsRank(r->rank + 1)) holders.push_back(r);
            }
            if (holders.empty()) return Txt("UiMsg_Crystal_067", "아직 없음", "None yet");
            const std::string first = UiText::Nickname(NickOf(*holders.front()));
            const std::string who =
                holders.size() == 1
                    ? first
                    : Utility::FmtSafe(Txt("UiMsg_Crystal_068", "{0} 외 {1}명", "{0} +{1}"), first, holders.size() - 1);
            return who + "\n" + Utility::ToPowerString(ScoreOf(*holders.front()));
        }
        case kFinalBlow:
            // Needs both the kill and a name; a kill without a name leaves the row blank.
            return cm.Killed && !cm.KillerNick.empty() ? CrystalManager::ShownName(cm.KillerUid, cm.KillerNick)
                                                       : std::string();
        default: return {};
    }
}

// Rebuilds the reward tab for today's weekday and the current stage. It can be called before the
// panel is built, when it does nothing.
void UICrystal::RefreshRewardPanel(CrystalManager& cm, int todayTab) {
    if (!rewardObj || rewardSlots.empty()) return;
    const int dow = CrystalRemoteConfig::TodayDow();
    const int stage = CrystalManager::EffectiveStageForUi();
    rewardTitleTxt->SetText(Utility::FmtSafe(
        CrystalCycle::Weekly
            ? Txt("UiMsg_Crystal_W02", "{0} 주간 보상 · 매주 월요일 04:00 우편 지급",
                  "{0} weekly rewards · mailed Mon 04:00")
            : Txt("UiMsg_Crystal_069", "{0} 보상 · 매일 04:00 우편 지급", "{0} rewards · mailed daily 04:00"),
        CrystalBossRotation::TabName(todayTab)));

    struct Row {
        ArenaRewardTier tier;
        std::string label;
        int kind = 0;
    };
    // In display order: injection, participation, rank tiers, final blow, kill bonus. Injection
    // and final blow drop out when their rewards are empty, while participation and kill bonus are
    // added in any case. With three tiers and both optional rewards there are seven rows.
    std::vector<Row> rows;
    if (const auto inject = CrystalRemoteConfig::InjectRewardOf(dow); !inject.empty()) {
        rows.push_back({TierOf(inject), Txt("UiMsg_Crystal_070", "조각 주입 보상", "Inject"), kInject});
    }
    rows.push_back({TierOf(CrystalRemoteConfig::RewardOf(stage, dow)),
                    Txt("UiMsg_Crystal_071", "참여보상", "Participation"), kParticipation});
    // Tiers get no label, which is how the loop below knows to leave the rank display to the slot
    // itself.
    for (const ArenaRewardTier& tier : CrystalRemoteConfig::RankTiersOf(dow)) rows.push_back({tier, {}, kTier});
    if (const auto killer = CrystalRemoteConfig::KillerBonusOf(dow); !killer.empty()) {
        rows.push_back({TierOf(killer), Txt("UiMsg_Crystal_072", "피니쉬 보상", "Final blow"), kFinalBlow});
    }
    rows.push_back({TierOf(CrystalRemoteConfig::KillBonusOf(dow)),
                    Txt("UiMsg_Crystal_073", "처치 전체 보상", "Kill bonus"), kKillBonus});

    // Slots are reused between refreshes and never removed. Names follow the index, so the first
    // clone becomes CrystalRewardSlot1. If cloning fails the loop stops, and the rows beyond the
    // last slot are not shown.
    while (rewardSlots.size() < rows.size()) {
        const Ref<ArenaRewardSlot> last = rewardSlots.back();
        const Ref<ArenaRewardSlot> clone = CloneOf(last, last->node->Parent());
        if (!clone) break;
        clone->node->SetName(Format("CrystalRewardSlot{0}", rewardSlots.size()));
        rewardSlots.push_back(clone);
    }
    const Standing me = StandingOf(cm);
    const std::string myNick = MyNick();
    const bool grow = cm.CurrentPhase == Phase::Grow;
    for (std::size_t i = 0; i < rewardSlots.size(); ++i) {
        const Ref<ArenaRewardSlot>& slot = rewardSlots[i];
        slot->node->SetActive(i < rows.size());
        if (i >= rows.size()) continue;
        const Row& row = rows[i];
        // Goes first for the row: RewardRowUsers and ContainsRank below read the range this sets,
        // and the label must replace the rank shown for 1 to 999999.
        slot->SetRewardInfoFromConfig(&row.tier);
        if (!row.label.empty()) {
            slot->RankImg->node->SetActive(false);
            slot->RankTxt->node->SetActive(true);
            slot->RankTxt->SetText(row.label);
        }
        // While the crystal grows there is no raid to name anyone from, so each row's text stays
        // empty.
        const std::string users = grow ? std::string() : RewardRowUsers(cm, row.kind, *slot);
        slot->CenterScoreTxt->node->SetActive(!users.empty());
        slot->CenterScoreTxt->SetText(users);
        bool lit = false;
        // Each kind has its own condition. The final blow also asks for a known own name, since
        // two empty names would otherwise match.
        switch (row.kind) {
            case kInject: lit = cm.DonatedToday() > 0; break;
            case kParticipation: lit = me.participated; break;
            case kTier: lit = me.place >= 1 && slot->ContainsRank(me.place); break;
            case kFinalBlow: lit = cm.Killed && !myNick.empty() && myNick == cm.KillerNick; break;
            case kKillBonus: lit = me.raided && cm.Killed; break;
            default: break;
        }
        slot->SetHighlight(lit);
    }
    // Placed again after the loop because the number of active rows may have changed; the list
    // then returns to its top.
    rewardGrid->Reposition();
    if (const Ref<ScrollView> view = rewardGrid->node->GetInParents<ScrollView>()) view->ResetPosition();
}

// The row of whoever struck the final blow, or null if the boss was not killed or no name is
// known. A past tab takes the kill from its saved board, the live ones from the manager. A
// finisher found in the list is returned as that very row, so the player shows both on top and at
// their own place.
std::shared_ptr<RankerInfo> UICrystal::FinisherRow(CrystalManager& cm, bool pastTab, const Rankers& list) const {
    std::string uid, nick;
    double raw = 0;
    if (pastTab) {
        const CrystalRankBoards::KillInfo* kill = CrystalRankBoards::KillForTab(_tab);
        if (kill == nullptr || !kill->killed) return nullptr;
        uid = kill->uid;
        nick = kill->nick;
        raw = kill->raw;
    } else {
        if (!cm.Killed) return nullptr;
        uid = cm.KillerUid;
        nick = cm.KillerNick;
        raw = cm.KillerRaw;
    }
    if (nick.empty()) return nullptr;
    for (const auto& r : list) {
        if (!r) continue;
        // The id decides when there is one, and the name is then not consulted; the name serves
        // only for a kill without an id.
        if (!uid.empty() ? r->uid == uid : r->xbase && r->xbase->NickName == nick) return r;
    }
    // The finisher is not in the list, so a row is made up. Rank -1 marks it as having no place,
    // and the integer score is at least 1: a raw value of 0 leaves scoreD at 0, and ScoreOf then
    // reads 1.
    auto made = std::make_shared<RankerInfo>();
    made->uid = uid;
    made->rank = -1;
    made->scoreD = raw;
    made->score = raw < 1 ? 1 : TruncToInt64(std::min(raw, kScoreCap));
    made->xbase->NickName = nick;
    return made;
}

// Raises a row to a newer total and never lowers it. A row of 500 with a total of 800 comes back
// as a copy with 800; with a total of 400 the row itself is returned. The copy matters because the
// manager shares its rows, and a write would change them there too.
std::shared_ptr<RankerInfo> UICrystal::WithLiveScore(std::shared_ptr<RankerInfo> r, double tot) {
    if (!r || tot <= ScoreOf(*r)) return r;
    auto copy = std::make_shared<RankerInfo>(*r);
    copy->scoreD = tot;
    copy->score = tot >= kScoreCap ? std::numeric_limits<std::int64_t>::max() : std::max(r->score, TruncToInt64(tot));
    return copy;
}

// Fills the list, then the player's own row. The reward tab has no board of its own and shows the
// live one.
void UICrystal::RefreshRanking(CrystalManager& cm, bool grow) {
    const int today = CrystalBossRotation::TodayTab(cm.CurrentPhase);
    const bool live = _tab == REWARD_TAB || _tab == today;
    const Rankers empty;
    // Points at a real, empty list until a board is chosen, so the code below can dereference it
    // without a check.
    const Rankers* list = &empty;
    bool cacheHit = false;
    double cachedTotal = 0;
    int cachedRank = 0;
    if (live) {
        // Called before RankIsPrevious and the snapshot are read, so that both reflect its result.
        // While the crystal grows, a board is shown only if it is the previous rift's.
        cm.EnsureRankFallback();
        if (!grow || CrystalManager::RankIsPrevious) list = &cm.RankSnapshot();
        if (!grow) {
            int rankTotal = 0;
            cacheHit = CrystalMyRankCache::TryGet(CrystalManager::SeasonIdNow(), cachedTotal, cachedRank, rankTotal);
        }
    } else {
        bool noRecord = false;
        // The out flag tells a board with no record apart from one that has not been delivered,
        // which still reads as the last record. The title is set only for past tabs here.
        if (const CrystalRankBoards::View* board = CrystalRankBoards::GetForTab(_tab, noRecord)) list = board;
        const std::string title = Txt("UiMsg_Crystal_058", "데미지 랭킹", "Damage Ranking");
        rankTitleTxt->SetText(
            noRecord ? Utility::FmtSafe(Txt("UiMsg_Crystal_RankNone", "{0} · 기록 없음", "{0} · No record"), title)
                     : Utility::FmtSafe(Txt("UiMsg_Crystal_RankPast", "{0} · 지난 기록", "{0} · Last record"), title));
    }

    rankGrid->Clear();
    const std::shared_ptr<RankerInfo> finisher = FinisherRow(cm, !live, *list);
    // Added ahead of the list, so the finisher leads whatever their place. This cell also counts
    // below, so the empty note stays hidden when only the finisher is known.
    if (finisher) {
        auto cell = std::make_shared<CrystalRankCellData>();
        cell->info = finisher;
        cell->finisher = true;
        rankGrid->Add(cell);
    }
    const std::shared_ptr<RankerInfo> mine = live && !CrystalManager::RankIsPrevious ? cm.MyRank() : nullptr;
    const int shown = std::min<int>(std::ssize(*list), CrystalManager::RANK_VIEW_MAX);
    for (int i = 0; i < shown; ++i) {
        auto cell = std::make_shared<CrystalRankCellData>();
        cell->info = (*list)[i];
        // Matches by pointer, so it holds only when MyRank returns the same object as the
        // snapshot. Only the cell gets the raised copy; the board keeps its row.
        if (cacheHit && mine && cell->info == mine) cell->info = WithLiveScore(cell->info, cachedTotal);
        rankGrid->Add(cell);
    }
    rankGrid->Refresh();
    noRankObj->SetActive(rankGrid->Count() == 0);

    // The player's place and score.
    int n = 0;
    double score = 0;
    if (!live) {
        if (const std::shared_ptr<RankerInfo> me = CrystalRankBoards::FindMe(list); me && me->rank >= 0) {
            n = me->rank + 1;
            score = ScoreOf(*me);
        }
    } else if (!grow) {
        const std::shared_ptr<RankerInfo> me = mine && mine->rank >= 0 ? mine : nullptr;
        // The same precedence as in StandingOf: LastRank, then the board's row, then 0 for no
        // place.
        n = cm.LastRank >= 1 ? cm.LastRank : (me ? me->rank + 1 : 0);
        score = std::max(cm.RaidMyTotalRaw, me ? ScoreOf(*me) : 0.0);
        if (cacheHit) {
            const double board = me ? ScoreOf(*me) : 0.0;
            // The cached place is used only if its total beats the board's and LastRank is unset.
            // With 500 on the board and a cached 800 at place 3, the row shows place 3 and at
            // least 800; a cached 400 changes nothing.
            if (cachedTotal > board && cachedRank >= 1 && cm.LastRank < 1) n = cachedRank;
            if (cachedTotal >= board) score = std::max(cachedTotal, cm.RaidMyTotalRaw);
        }
    }
    // Must come before the label's refresh, which hides itself when this row is not active in the
    // hierarchy.
    myRankRow->SetActive(true);
    RefreshNextSnapshotLabel(cm);
    // Three cases: no score and no place reads as not joined, a score without a place as "-", and
    // place 3 as the third rank in the arena's wording.
    myRankTxt->SetText(score <= 0 && n <= 0 ? Txt("UiMsg_Crystal_076", "미참여", "Not joined")
                       : n < 1              ? std::string("-")
                                            : Utility::FmtSafe(UiManager::GetText("UI_Arena_RankUnit"), n));
    const Ref<AccountManager> account = AccountManager::Existing();
    myNickTxt->SetText(
        account ? Format("Lv.{0} {1}", UiManager::GetPlayerLevel(account->Exp), UiText::Nickname(account->NickName))
                : std::string("-"));
    myScoreTxt->SetText(score > 0 ? Utility::ToPowerString(score) : std::string("0"));
}

// Shows the time to the next full hour, when the board is made again. It needs only the phase and
// the clock, so it can be refreshed without rebuilding the list.
void UICrystal::RefreshNextSnapshotLabel(CrystalManager& cm) {
    const bool shown = cm.CurrentPhase != Phase::Grow && myRankRow && myRankRow->ActiveInHierarchy();
    nextSnapTxt->node->SetActive(shown);
    if (!shown) return;
    const DateTime now = ServerClock::UtcNow();
    // Not folded to 0: on the hour the board is being made, and the next one is an hour away.
    const int s = 3600 - 60 * now.Minute() - now.Second();
    // At 14:59:30 this is 3600 - 3540 - 30 = 30 and reads 00:30; at 15:00:00 it is 3600 and reads
    // 60:00.
    nextSnapTxt->SetText(Utility::FmtSafe(
        Txt("UiMsg_Crystal_050", "다음 집계까지 {0:00}:{1:00}", "Next update in {0:00}:{1:00}"), s / 60, s % 60));
}

}  // namespace vorlane
