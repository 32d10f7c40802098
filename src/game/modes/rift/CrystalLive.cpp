// The season's live state: the season node while the hub or a raid needs it, one-shot reads of the raid's health,
// the fever node followed from start-up, the rank snapshot with its fallback board, and the number format.

#include <cmath>

#include "base/Format.h"
#include "base/Numbers.h"
#include "engine/Time.h"
#include "game/app/server/S2Guard.h"
#include "game/app/server/ServerContext.h"
#include "game/app/title/AuthHelper.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/rift/CrystalBossRotation.h"
#include "game/modes/rift/CrystalCycle.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/rift/CrystalRemoteConfig.h"
#include "game/modes/rift/UICrystal.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "platform/cloud/Cloud.h"
#include "widgets/text/Markup.h"

namespace vorlane {
namespace {

constexpr float kAnnounceHoldSec = 4;
// Ten minutes in milliseconds. A kill or a final phase at least this old is recorded without being
// announced, so a player who logs in late isn't told old news.
constexpr std::int64_t kRecentMs = 600'000;
constexpr float kKillBannerSec = 60;

// Builds the path under the season that is current at the time of the call, such as
// "crystal/<season>/raid" for the tail "raid". An empty tail gives the season's root. A listener
// keeps the path it was given, so a new season needs a new subscription.
std::string SeasonPath(std::string_view tail = {}) {
    std::string path = "crystal/" + CrystalManager::SeasonIdNow();
    if (!tail.empty()) path += "/" + std::string(tail);
    return ServerContext::Rt(path);
}

void ShowHeld(const std::string& text) {
    if (UISystem::Instance) UISystem::Instance->SetMsg(text, kAnnounceHoldSec);
}

std::string TextOr(std::string_view key, std::string fallback) {
    if (UiManager::Instance) {
        std::string text = UiManager::GetText(key);
        // A result equal to the key counts as a missing translation, so the player sees the
        // fallback and not the raw key.
        if (!text.empty() && text != key) return text;
    }
    return fallback;
}

}  // namespace

// The season node is wanted during a raid battle or while the hub window is open. Elsewhere
// ReconcileSubscription lets the listener go.
bool CrystalManager::NeedsRealtime() const {
    return CrystalEnabled &&
           (CurrentBattle == BattleKind::Raid || (UICrystal::Instance && UICrystal::Instance->IsOpen()));
}

// Follows NeedsRealtime with a delay on the way out. The grace is counted in calls, so it equals
// seconds as long as this runs once a second. With a grace of 5, the fifth unneeded call in a row
// detaches, and closing and soon reopening the hub keeps the same listener.
void CrystalManager::ReconcileSubscription() {
    if (NeedsRealtime()) {
        _notNeededFor = 0;
        if (!_rtHandler) SubscribeRealtime();
    } else if (_rtHandler && ++_notNeededFor >= static_cast<int>(UNSUB_GRACE_SEC)) {
        Unsubscribe();
        _notNeededFor = 0;
    }
}

void CrystalManager::SubscribeRealtime() {
    if (_rtHandler) return;
    // The season is noted together with the listener, because the path below is fixed to it from
    // now on.
    _subscribedSeason = SeasonIdNow();
    _rtHandler = Cloud::Database().Listen(SeasonPath(), Bind(&CrystalManager::OnRealtime));
}

void CrystalManager::Unsubscribe() {
    _rtHandler.Detach();
}

void CrystalManager::OnRealtime(const CloudResult& e) {
    if (!e.Ok()) {
        // The failed listener is dropped so that ReconcileSubscription can make a new one while
        // the data is still needed. The values received so far stay as they are.
        Unsubscribe();
        return;
    }
    if (!e.value.IsObject()) return;
    ApplySeason(e.value);
    RefreshHub();
}

// Takes over a snapshot of the season node. Fields guarded by Has keep their former value when
// absent, while pending and donors drop to 0, so an absent count reads as nobody waiting and
// nobody donating.
void CrystalManager::ApplySeason(const Json& d) {
    if (d.Has("phase")) {
        const std::string phase = d["phase"].ToText();
        // A word other than "boss" or "settle" is taken as the grow phase.
        CurrentPhase = phase == "boss" ? Phase::Boss : (phase == "settle" ? Phase::Settle : Phase::Grow);
    }
    if (d.Has("stage")) Stage = ToInt(d["stage"], Stage);
    if (d.Has("gauge")) Gauge = ToInt(d["gauge"], Gauge);
    if (d.Has("need")) Need = ToInt(d["need"], Need);
    if (d.Has("lockedStage")) LockedStage = ToInt(d["lockedStage"], LockedStage);
    Pending = ToInt(d["pending"], 0);
    Donors = ToInt(d["donors"], 0);
    if (d.Has("lastInjectMul")) LastInjectMul = ToFloat(d["lastInjectMul"], 1);
    if (d.Has("lastApplyAt")) LastApplyAt = ToLong(d["lastApplyAt"], LastApplyAt);
    if (d.Has("rank")) {
        ParseRank(d["rank"]);
        // This board came from the live season, so EnsureRankFallback must no longer replace it
        // with an older one.
        RankIsPrevious = false;
    }
    // The raid goes last: MarkFinal, called from ApplyRaid, looks at CurrentPhase, which has to be
    // this snapshot's phase by then.
    if (d["raid"].IsObject()) ApplyRaid(d["raid"]);
}

void CrystalManager::ApplyRaid(const Json& raid) {
    RaidHp = ToDouble(raid["hp"], 0);
    RaidHpMax = ToDouble(raid["hpMax"], 0);
    HitCount = ToInt(raid["hitCount"], 0);
    Participants = ToInt(raid["participants"], 0);
    Core = ToBool(raid["core"]);
    CoreOpen = ToBool(raid["coreOpen"]);
    const std::int64_t killedAt = ToLong(raid["killedAt"], 0);
    if (raid.Has("finalAt")) MarkFinal(ToLong(raid["finalAt"], 0), true);
    // Zero or a missing cap means no news, so the limit already in use stays.
    if (const float cap = ToFloat(raid["capHitPct"], 0); cap > 0) RaidCapHitPct = cap;
    if (const float cap = ToFloat(raid["capWeekPct"], 0); cap > 0) RaidCapWeekPct = cap;
    // A level factor that is present is held at 0.01 or more, so it can't turn zero or negative.
    // Without one the factor is 1.
    RaidBossLvMul = raid.Has("bossLvMul") ? std::max(0.01f, ToFloat(raid["bossLvMul"], 1)) : 1.0f;
    RaidExpectedHits = ToInt(raid["expectedHits"], 0);
    RaidDonors = ToInt(raid["donors"], 0);
    // The fever's end and phase are also written by ApplyFever, and the two sources may arrive in
    // either order. Taking the larger value keeps a late, older message from shortening a running
    // fever.
    if (raid.Has("feverUntil")) FeverUntilMs = std::max(FeverUntilMs, ToLong(raid["feverUntil"], 0));
    if (raid.Has("feverPhase")) FeverPhase = std::max(FeverPhase, ToInt(raid["feverPhase"], 0));
    const Json& killer = raid["killer"];
    KillerNick = killer.IsObject() ? killer["nick"].ToText() : std::string();
    KillerUid = killer.IsObject() ? killer["uid"].ToText() : std::string();
    KillerRaw = killer.IsObject() ? ToDouble(killer["raw"], 0) : 0;
    Killed = killedAt > 0;
    KilledAtMs = Killed ? killedAt : 0;
    // The boss is sealed while it has a core that isn't open. Without a core it isn't sealed,
    // whatever coreOpen says.
    Sealed = Core && !CoreOpen;
    // EnsureRaidHp measures the age of the health from this moment, and a one-shot read asked for
    // earlier is recognised by it as outdated.
    _hpRecvAt = Time::RealSinceStart();
    // An array replaces the whole feed, and an empty one clears it. If the field is no array, the
    // lines already shown remain.
    if (const Json& feed = raid["feed"]; feed.IsArray()) {
        Feed.clear();
        FeedEntries.clear();
        for (const Json& hit : feed.Items()) {
            if (!hit.IsObject()) continue;
            FeedEntry entry{.nick = hit["n"].ToText(),
                            .raw = ToLong(hit["raw"], 0),
                            .ap = ToLong(hit["ap"], 0),
                            .costume = hit.Has("c") ? hit["c"].ToText() : "0",
                            .ts = ToLong(hit["ts"], 0),
                            .uid = hit["u"].ToText()};
            // The line is built before the entry is moved into the list. Both lists are filled in
            // step, so the same index means the same hit.
            Feed.push_back(FeedLine(entry));
            FeedEntries.push_back(std::move(entry));
        }
    }
}

// An id that starts with the prefix is shown by a fixed title and the rest of the id, and the nick
// is ignored: the prefix followed by 7 reads "Rift Warden 7" in English. Other ids show their
// nick.
std::string CrystalManager::ShownName(const std::string& uid, const std::string& nick) {
    const std::string_view prefix = RiftCalendar::kStandInPrefix;
    if (!uid.starts_with(prefix)) return UiText::Nickname(nick);
    return Format(UiText::Get("UI_Crystal_StandIn", "균열 수호자 {0}", "Rift Warden {0}"), uid.substr(prefix.size()));
}

std::string CrystalManager::FeedLine(const FeedEntry& entry) {
    return Format("{0}  {1} ({2})", ShownName(entry.uid, entry.nick), FormatNum(static_cast<double>(entry.raw)),
                  FormatNum(static_cast<double>(entry.ap)));
}

// Rebuilds the board and finds the player's own row in it. The old board goes first, so input that
// is no array leaves an empty board and no own row.
void CrystalManager::ParseRank(const Json& raw) {
    _rank.clear();
    _myRank = nullptr;
    if (!raw.IsArray()) return;
    const std::string myKey = S2Guard::ProfileKey(MyUid());
    const std::string myNick = AccountManager::Existing() ? AccountManager::Existing()->NickName : std::string();
    bool chosenByKey = false;
    const std::size_t count = std::min<std::size_t>(raw.Size(), RANK_VIEW_MAX);
    for (std::size_t i = 0; i < count; ++i) {
        const Json& row = raw[i];
        if (!row.IsObject()) continue;
        auto ranker = std::make_shared<RankerInfo>();
        ranker->score = ToLong(row["s"], 0);
        // The field "d" holds the score as a double. Rows without it use the whole-number score
        // for both fields.
        ranker->scoreD =
            row.Has("d") ? ToDouble(row["d"], static_cast<double>(ranker->score)) : static_cast<double>(ranker->score);
        ranker->uid = row["u"].ToText();
        ranker->xbase->NickName = row.Has("n") ? row["n"].ToText() : "-";
        // Ranks count from 0 and follow the rows kept, so a skipped row leaves no gap.
        ranker->rank = static_cast<int>(_rank.size());
        // The profile key decides, and a later match by key replaces an earlier match by name. If
        // row 0 merely shares the player's nick and row 4 has the player's key, row 4 is chosen.
        // The nick counts while no own row has been found.
        if (!myKey.empty() && ranker->uid == myKey) {
            _myRank = ranker;
            chosenByKey = true;
        } else if (!_myRank && !chosenByKey && !myNick.empty() && ranker->xbase->NickName == myNick) {
            _myRank = ranker;
        }
        _rank.push_back(std::move(ranker));
    }
}

// Asks for the raid's health once when the known value is missing or old. Meant for repeated
// calls: the flag for a read under way and the cooldown keep them from piling up requests.
void CrystalManager::EnsureRaidHp() {
    const double now = Time::RealSinceStart();
    if (RaidHpMax > 0) {
        // Minus one means that nobody is waiting. The wait starts at the first call without a
        // maximum and isn't restarted by later ones, so RaidHpWaitText can tell how long it has
        // lasted.
        _hpWaitSince = -1;
    } else if (_hpWaitSince < 0) {
        _hpWaitSince = now;
    }
    const bool fresh = now - _hpRecvAt < HP_STALE_SEC;
    if (RaidHpMax > 0 && fresh) return;
    // Outside a raid battle a live listener is relied on even if its last message is old, since no
    // change means no message. During a raid, old health is read again in spite of the listener.
    if (RaidHpMax > 0 && _rtHandler && CurrentBattle != BattleKind::Raid) return;
    if (!CrystalEnabled || CurrentPhase != Phase::Boss || _hpFetchInFlight || now - _hpFetchAt < HP_FETCH_COOLDOWN) {
        return;
    }
    _hpFetchInFlight = true;
    _hpFetchAt = now;
    const double askedAt = now;
    Cloud::Database().Read(SeasonPath("raid"), Bind([this, askedAt](const CloudResult& answer) {
                               _hpFetchInFlight = false;
                               // Both marks are set before the early returns, because
                               // RaidHpWaitText needs to know about an empty answer too. A failed
                               // read also clears the empty mark.
                               _hpReadFailed = !answer.Ok();
                               _hpReadEmpty = answer.Ok() && ToDouble(answer.value["hpMax"], 0) <= 0;
                               if (!answer.Ok() || !answer.value.IsObject()) return;
                               // The feed spoke after this read was asked for: it is newer.
                               if (_hpRecvAt > askedAt) return;
                               RaidHpMax = ToDouble(answer.value["hpMax"], RaidHpMax);
                               if (answer.value.Has("hp")) {
                                   RaidHp = ToDouble(answer.value["hp"], RaidHp);
                                   // The age is reset when the health itself arrived. An answer
                                   // without it leaves the value old, and another read follows
                                   // after the cooldown.
                                   _hpRecvAt = Time::RealSinceStart();
                               }
                               if (const float cap = ToFloat(answer.value["capHitPct"], 0); cap > 0)
                                   RaidCapHitPct = cap;
                           }));
}

// Short waits show a plain loading text. Once the wait reaches HP_WAIT_EXPLAIN_SEC, the text gives
// a reason: an answer without a maximum means that the boss isn't there yet, and other cases are
// shown as a server that doesn't answer.
std::string CrystalManager::RaidHpWaitText() const {
    const bool explain = _hpWaitSince >= 0 && Time::RealSinceStart() - _hpWaitSince >= HP_WAIT_EXPLAIN_SEC;
    if (!explain) return UiText::Get("UiMsg_Crystal_130", "보스 정보 읽어 오는 중…", "Loading boss info…");
    if (_hpReadEmpty) {
        return UiText::Get("UiMsg_Crystal_HpWaiting", "첫 도전자가 입장하면 보스가 나타납니다",
                           "The boss appears once the first raider enters");
    }
    return UiText::Get("UiMsg_Crystal_HpOffline", "서버가 응답하지 않아 다시 시도하는 중…",
                       "No answer from the server. Trying again…");
}

// Fills the board with stored rows while the season has sent none of its own. It stops once live
// rows exist or a read has succeeded for this season.
void CrystalManager::EnsureRankFallback() {
    const double now = Time::RealSinceStart();
    const std::string sid = SeasonIdNow();
    if (!CrystalEnabled || (!_rank.empty() && !RankIsPrevious) || _rankFetchInFlight || _rankFallbackDoneSid == sid ||
        now - _rankFetchAt < RANK_FETCH_COOLDOWN) {
        return;
    }
    _rankFetchInFlight = true;
    _rankFetchAt = now;
    const std::string board = CrystalCycle::Weekly
                                  ? "crystalRankWeek/" + std::to_string(CrystalCycle::WeekBossTab())
                                  : "crystalRankDow/" + std::to_string(CrystalRemoteConfig::TodayDow());
    Cloud::Database().Read(ServerContext::Rt(board), Bind([this](const CloudResult& answer) {
                               _rankFetchInFlight = false;
                               // A successful answer settles the matter for the season even when
                               // it holds no rows. A failed one is tried again after the cooldown.
                               if (answer.Ok()) _rankFallbackDoneSid = SeasonIdNow();
                               if (!answer.value.IsObject() || !answer.value.Has("rows")) return;
                               // Live rows may have arrived while this read was under way, and
                               // they take precedence.
                               if (!_rank.empty() && !RankIsPrevious) return;
                               ParseRank(answer.value["rows"]);
                               RankIsPrevious = !_rank.empty();
                               RefreshHub();
                           }));
}

// Keeps one listener on the current season's fever node and moves it when the season changes.
// Calls within the same season return early while the listener is live.
void CrystalManager::EnsureFeverSub() {
    if (!_feverSubEnabled) return;
    const std::string sid = SeasonIdNow();
    if (_feverHandler && _feverSid == sid) return;
    // This comparison must come before UnsubscribeFever, which clears the stored season. On the
    // first subscription there is no earlier season, so a fever already learned from the raid node
    // is kept.
    if (!_feverSid.empty() && _feverSid != sid) {
        // The fever of the season that ended is over: the marks of the next raid bar start from full health.
        FeverPhase = 0;
        FeverUntilMs = 0;
    }
    UnsubscribeFever();
    // Set after UnsubscribeFever for the same reason: set earlier, it would be cleared again and
    // the next call would subscribe anew.
    _feverSid = sid;
    _feverHandler = Cloud::Database().Listen(SeasonPath("fever"), Bind(&CrystalManager::OnFever));
}

void CrystalManager::UnsubscribeFever() {
    _feverHandler.Detach();
    _feverSid.clear();
}

void CrystalManager::OnFever(const CloudResult& e) {
    if (!e.Ok() || !e.value.IsObject()) return;
    ApplyFever(e.value);
}

// Handles three things in one message: the kill, the final phase and the fever. Each announcement
// has its own memory of the season or phase, so a repeated message doesn't show it twice.
void CrystalManager::ApplyFever(const Json& d) {
    const std::int64_t now = NowMs();
    if (d.Has("killerNick") && d.Has("killedAt")) {
        const std::int64_t at = ToLong(d["killedAt"], 0);
        const std::string nick = d["killerNick"].ToText().empty()
                                     ? std::string()
                                     : ShownName(d["killerUid"].ToText(), d["killerNick"].ToText());
        // A kill 599,999 ms ago is still announced, one 600,000 ms ago isn't. The season is stored
        // just when the announcement is made.
        if (at > 0 && !nick.empty() && _killAnnouncedSid != _feverSid && now - at <= kRecentMs - 1) {
            _killAnnouncedSid = _feverSid;
            AnnounceKill(nick);
        }
    }
    if (d.Has("final") && ToBool(d["final"])) {
        std::int64_t at = ToLong(d["finalAt"], 0);
        const bool killed = d.Has("killedAt") && ToLong(d["killedAt"], 0) > 0;
        bool announce = false;
        if (at < 1) {
            // Without a time the final phase counts from now but stays silent, since its age is
            // unknown.
            at = now;
        } else {
            announce = now - at < kRecentMs;
        }
        MarkFinal(at, announce && !killed);
    }
    const std::int64_t until = ToLong(d["until"], 0);
    const int phase = ToInt(d["phase"], 0);
    // The end is stored before the announcement below, because FeverBanner runs for as long as
    // FeverActive sees it in the future.
    FeverUntilMs = std::max(FeverUntilMs, until);
    FeverPhase = std::max(FeverPhase, phase);
    if (now < until) {
        // Season and phase together name one fever, so a second phase is announced again while an
        // update of the same phase isn't.
        const std::string mark = _feverSid + ":" + std::to_string(phase);
        if (mark != _feverAnnounced) {
            _feverAnnounced = mark;
            AnnounceFever();
        }
    }
}

// Records the start of the final phase once per season: the first valid time wins and later calls
// return at once. The notice is further limited to the boss phase and to a boss not known to be
// killed.
void CrystalManager::MarkFinal(std::int64_t atMs, bool announce) {
    const std::string sid = SeasonIdNow();
    if (atMs < 1 || (FinalAtMs >= 1 && _finalSid == sid)) return;
    FinalAtMs = atMs;
    _finalSid = sid;
    if (announce && _finalAnnouncedSid != sid && !Killed && CurrentPhase == Phase::Boss) {
        _finalAnnouncedSid = sid;
        ShowHeld(TextOr("Crystal_Final_Notice",
                        UiText::Get("UiMsg_Crystal_001",
                                    "균열 보스의 체력이 10% 이하입니다! 지금부터 입장권 없이 도전할 수 있습니다.",
                                    "The Rift boss is below 10% HP! You can now enter without a ticket.")));
    }
    RefreshHub();
}

// Shows the same text twice over: briefly through UISystem and for kKillBannerSec as a rolling
// notice. Markup is stripped from the nick, so a name can't restyle the sentence around it.
void CrystalManager::AnnounceKill(const std::string& nick) {
    const std::string text =
        TextOr("Crystal_Kill_Notice",
               UiText::Get("UiMsg_Crystal_002", "{0}님이 균열의 조각 보스에게 최후의 일격을 가했습니다.",
                           "{0} dealt the final blow to the Rift Shard boss."));
    const std::string msg = Utility::FmtSafe(text, UiText::Nickname(Markup::Strip(nick)));
    ShowHeld(msg);
    LastToast = msg;
    if (UiManager::Instance) Start(KillBanner(UiManager::Instance, msg));
}

void CrystalManager::AnnounceFever() {
    const std::string msg =
        TextOr("Crystal_Fever_Notice",
               UiText::Get("UiMsg_Crystal_003", "균열의 조각 보스가 기절했습니다. 2배 데미지 피버 타임!!",
                           "The Rift Shard boss is stunned! Double damage fever time!!"));
    ShowHeld(msg);
    LastToast = msg;
    if (!UiManager::Instance) return;
    _feverBannerRoutine.Stop();
    _feverBannerRoutine = Start(FeverBanner(UiManager::Instance, msg));
}

namespace {

/// Puts the rolling notice back as it was, unless another message has taken its place meanwhile.
void RestoreNotice(const Ref<UiManager>& um, const std::string& msg, const std::string& before, bool wasRolling) {
    // If the current text differs from ours, a newer notice has taken over and must not be
    // overwritten with the older one.
    if (!um || um->RollingStr != msg) return;
    if (before.empty()) {
        um->RollingStr.clear();
        um->IsRolling = wasRolling;
        // The notice object is hidden if nothing was rolling before. Otherwise it stays as it is.
        if (!wasRolling && um->RollingNoticeObj) um->RollingNoticeObj->SetActive(false);
    } else {
        um->SetNotice(before);
    }
}

}  // namespace

Routine CrystalManager::KillBanner(Ref<UiManager> um, std::string msg) {
    // Text and state must be read before SetNotice replaces them, as RestoreNotice depends on
    // both.
    const std::string before = um->RollingStr;
    const bool wasRolling = um->IsRolling;
    um->SetNotice(msg);
    co_await RealSeconds(kKillBannerSec);
    RestoreNotice(um, msg, before, wasRolling);
}

// Checks the fever once a second and doesn't sleep for a fixed time, so an end moved further out
// by a later message keeps the banner up.
Routine CrystalManager::FeverBanner(Ref<UiManager> um, std::string msg) {
    const std::string before = um->RollingStr;
    const bool wasRolling = um->IsRolling;
    um->SetNotice(msg);
    while (FeverActive()) co_await RealSeconds(1);
    RestoreNotice(um, msg, before, wasRolling);
}

bool CrystalManager::FeverActive() {
    return NowMs() < FeverUntilMs;
}

// Whole seconds, rounded down and not below 0: 1,500 ms left give 1. In the last second this
// returns 0 although FeverActive is still true.
int CrystalManager::FeverRemainSec() {
    return static_cast<int>(std::max<std::int64_t>(0, (FeverUntilMs - NowMs()) / 1000));
}

std::int64_t CrystalManager::NowMs() {
    return ServerClock::UtcNowMs();
}

std::string CrystalManager::MyUid() {
    return AuthHelper::CurrentUserId();
}

// Shortens a number with the language's units, in steps of 10,000 for Korean and 1,000 otherwise.
// 1,234,567 becomes 1.23 with the second unit in English and 123 with the first in Korean.
// Infinite and undefined values show as "-".
std::string CrystalManager::FormatNum(double v) {
    if (!std::isfinite(v)) return "-";
    const bool korean = Utility::Language() == SystemLanguage::Korean;
    const double base = korean ? 10'000 : 1'000;
    const std::size_t last = korean ? UNITS_KO.size() - 1 : UNITS_EN.size() - 1;
    const std::string sign = v < 0 ? "-" : "";
    double a = std::abs(v);
    // Smaller numbers are written out in full, so the loop below divides at least once and the
    // unit at index 0 isn't used.
    if (a < base) return sign + ToText(a, "#,0");
    std::size_t unit = 0;
    // The loop stops at the last unit, so a number too large for it keeps more digits and doesn't
    // run past the table.
    while (a >= base && unit < last) {
        a /= base;
        ++unit;
    }
    return sign + ToText(a, a >= 100 ? "0" : "#,0.##") + (korean ? UNITS_KO[unit] : UNITS_EN[unit]);
}

// A stage outside the range takes the factor of the nearest end, and a stage without a row takes
// 1, which leaves the boss unchanged.
float CrystalManager::BossMulOf(int stage) {
    const auto* row = Tables::Crystal::Get(Clamp(stage, 1, MAX_STAGE));
    return row != nullptr ? row->BossMul : 1.0f;
}

}  // namespace vorlane
