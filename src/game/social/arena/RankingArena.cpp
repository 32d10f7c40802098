// The arena's side of the ranking service: match tokens, results, opponents, NPCs, defence records and rewards.

#include <algorithm>
#include <cmath>
#include <exception>

#include "base/Clock.h"
#include "base/Format.h"
#include "base/JsonMapping.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "base/Strings.h"
#include "engine/Time.h"
#include "game/app/server/S2Guard.h"
#include "game/app/server/ServerContext.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/cosmetics/Appearance.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/social/arena/ArenaChallengeLimit.h"
#include "game/social/arena/ArenaFirstWinManager.h"
#include "game/social/arena/ArenaProfileRefresh.h"
#include "game/social/arena/ArenaRankPush.h"
#include "game/social/arena/RankingManager.h"
#include "game/stats/power/PowerV2.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

// Carries one token request or one result submission through its callbacks, which share it by
// pointer. The snapshot, taken at the start, tells later steps whether the server context is still
// the same. Token requests use req to notice that a newer request has replaced them, while
// submissions use onResult, matchToken and retryCount.
struct RankingManager::Attempt {
    bool isWin = false;
    std::string enemyId;
    std::string idToken;
    std::function<void(int)> onResult;
    int retryCount = 0;
    std::string matchToken;
    int req = 0;
    ServerContext::Snapshot snapshot;
};

namespace {

using Rankers = RankingManager::Rankers;

// A token call counts as busy for at most this long, so one whose answer never comes cannot block
// later requests for good.
constexpr double kBusySeconds = 80;
constexpr float kChallengeTimeoutSeconds = 10;
// Each side of the score is read with a limit of 15 + 5 = 20 rows. Banned players are dropped
// after the read, so fewer may remain.
constexpr int kAroundEach = 15;
constexpr int kAroundMargin = 5;
constexpr int kPowerBoardRows = 30;
constexpr int kPickAmong = 5;
constexpr int kDefenseRecords = 20;
// Twenty checks half a second apart make a wait of about ten seconds for the service to become
// ready.
constexpr int kReadyChecks = 20;
constexpr float kReadyCheckSeconds = 0.5F;
constexpr int kStartingScore = 1000;
// The usual Elo numbers: a lead of 400 points means expected odds of ten to one, and one fight
// moves a score by at most 32.
constexpr double kEloScale = 400;
constexpr double kEloFactor = 32;
constexpr const char* kScoreKey = "Local_ArenaScore";
constexpr const char* kFailAtKey = "Local_ArenaSubmitLastFailAt";
constexpr const char* kFailReasonKey = "Local_ArenaSubmitLastFailReason";
constexpr const char* kDefensePrefix = "[방어] ";

bool SignedIn() {
    return Cloud::Auth().CurrentUser() != nullptr;
}

std::int64_t OfficialPower() {
    return PlayerControl::Instance ? PowerV2::OfficialHero(PlayerControl::Instance->GetPower()) : 0;
}

// A failed token still runs the callback, with an empty string, so the calls that follow are sent
// and the server's answer decides.
void WithIdToken(const std::function<void(const std::string&)>& then) {
    Cloud::Auth().GetIdToken([then](const CloudResult& token) { then(token.Ok() ? token.value.ToText() : ""); });
}

/// The data of a call's answer, or null when it failed.
const Json* AnswerData(const CloudResult& answer) {
    return answer.Ok() && !answer.value.IsNull() ? &answer.value : nullptr;
}

/// An answer's integer as the platform converts one: a fraction to the nearest, halves to even.
int IntOr(const Json& value, int fallback) {
    // Only null gives the fallback. The text " 7 " reads as 7 and 2.5 becomes 2, but other text,
    // objects and arrays throw, so callers keep this inside a try block.
    if (value.IsNull()) return fallback;
    if (value.IsDouble()) return SaturatingCast<int>(RoundHalfEven(value.AsDouble()));
    if (value.IsNumber()) return value.AsInt();
    if (value.IsText()) {
        if (const auto whole = ParseInt(Trim(value.AsText()))) return *whole;
    }
    if (value.IsBool()) return value.AsBool() ? 1 : 0;
    throw std::invalid_argument("not an integer");
}

// Anything not recognised counts as false, a missing value included. Text is true only as "true"
// in any case or as "1".
bool BoolOf(const Json& value) {
    if (value.IsBool()) return value.AsBool();
    if (value.IsNumber()) return value.AsDouble() != 0;
    if (value.IsText()) return ToLower(value.AsText()) == "true" || value.AsText() == "1";
    return false;
}

// Keeps the account in memory and the stored preference in step, and flushes at once so that the
// new score does not wait for a later write.
void SaveScore(AccountManager& account, int score) {
    account.ArenaScore = score;
    Preferences::SetInt(kScoreKey, score);
    Preferences::Flush();
}

}  // namespace

// Makes an opponent out of the player's own account, for when FindArenaOpponent finds nobody else.
// Rank -1 marks it as having no place on a board, and the pid prefix keeps it apart from the real
// account's pid. Without an account it returns early with score 0.
std::shared_ptr<RankerInfo> RankingManager::BuildMyselfClone() {
    auto clone = std::make_shared<RankerInfo>();
    const Ref<AccountManager> account = AccountManager::Existing();
    clone->pid = std::string("ARENA_PRACTICE_") + (account ? account->UserID : "");
    clone->rank = -1;
    clone->score = account && account->ArenaScore > 0 ? account->ArenaScore : 0;
    if (!account) return clone;
    auto& base = *clone->xbase;
    base.NickName = account->NickName;
    base.Exp = account->Exp;
    base.Power = OfficialPower();
    base.ProfileImage = account->CharacterProfileImage;
    base.ProfileSideImage = account->CharacterProfileSideImage;
    base.ProfileCostumeImage = Appearance::ProfileCostumeImage(account->CharacterProfileCostumeImage);
    base.EquipmentTitleKey = account->currentEquipedTitle;
    base.Costume = Appearance::Costume();
    base.Wing = Appearance::Wing();
    // A profile that cannot be read back must not cost the player the fallback opponent, so the
    // error ends here and the clone goes out with the basic data set above.
    try {
        if (auto profile = FromJsonText<RankerInfo::extraDetailInfo>(BuildMyProfileJson())) {
            clone->xprofile = std::make_shared<RankerInfo::extraDetailInfo>(std::move(*profile));
        }
    } catch (const std::exception&) {
    }
    return clone;
}

namespace {

// An exact rank row wins over any percentage row, wherever it stands in the table, because it
// returns at once. Among percentage rows the narrowest band that still holds the player is taken:
// with bands of 10, 30 and 50, a player at 12 percent gets the 30 band. Without a match the result
// is empty.
std::string MatchRankReward(int rankType, std::int64_t rank, int percent) {
    const Tables::RankReward* band = nullptr;
    for (auto& row : Tables::RankReward::data()) {
        if (row.Rank_Type != rankType) continue;
        if (row.Rank_value_Tpye == 1 && row.Rank_Row_Rating == rank) return row.Reward_Index;
        if (row.Rank_value_Tpye == 2 && percent <= row.Rank_Top_Rating &&
            (!band || row.Rank_Top_Rating < band->Rank_Top_Rating)) {
            band = &row;
        }
    }
    return band ? band->Reward_Index : std::string();
}

// Takes a rank that counts from one and rounds up: 31 of 300 is 10.33 and becomes 11, so the
// player falls outside a top 10 percent band. An empty board gives 100, which also avoids dividing
// by zero.
int CeilPercent(std::int64_t rank, std::int64_t total) {
    if (total < 1) return 100;
    return static_cast<int>(std::ceil(static_cast<float>(rank) * 100.0F / static_cast<float>(total)));
}

// A time that cannot be converted becomes 0 and so compares as earlier than any real update.
std::int64_t UpdatedAtMs(const Json& fields) {
    return DocumentTime::ToUnixMs(fields["updatedAt"]).value_or(0);
}

}  // namespace

// ---- Match and challenge tokens ----

bool RankingManager::ChallengeTokenBusy() const {
    return _challengeTokenInflight && Time::RealSinceStart() - _challengeTokenInflightAt < kBusySeconds;
}

// The age is measured from the latest send, so every new match token call extends the busy period
// for those still counted.
bool RankingManager::MatchTokenBusy() const {
    return _matchTokenPending >= 1 && Time::RealSinceStart() - _matchTokenLastAt < kBusySeconds;
}

// The floor matters because SendMatchToken can reset the count to 1 after a long silence. Late
// answers to the calls it wrote off would otherwise push the count below zero.
void RankingManager::MatchTokenDone() {
    _matchTokenPending = std::max(0, _matchTokenPending - 1);
}

// Nothing cancels this timer when the answer arrives first, so onTimeout must tolerate running
// after the request is settled.
Routine RankingManager::ChallengeTokenTimeout(float seconds, std::function<void()> onTimeout) {
    co_await RealSeconds(seconds);
    if (onTimeout) onTimeout();
}

// The old token is cleared and the request number raised before the early return, so a fight that
// gets no token cannot use the previous one, and a late answer to an earlier request no longer
// matches. The request waits its turn while a challenge call is in flight.
void RankingManager::RequestArenaMatchToken(const std::string& enemyId) {
    _arenaMatchToken.clear();
    const int req = ++_arenaMatchTokenReq;
    _arenaTokenChallenge = false;
    if (!isReady || !SignedIn()) return;

    auto attempt = std::make_shared<Attempt>();
    attempt->enemyId = enemyId;
    attempt->req = req;
    attempt->snapshot = ServerContext::Capture();
    if (ChallengeTokenBusy()) {
        Start(SendMatchTokenWhenIdle(attempt));
    } else {
        SendMatchToken(attempt);
    }
}

Routine RankingManager::SendMatchTokenWhenIdle(std::shared_ptr<Attempt> attempt) {
    while (ChallengeTokenBusy()) co_await NextFrame();
    // The wait can span many frames, so both conditions are checked again: a newer request or a
    // changed server context makes this one pointless.
    if (attempt->req == _arenaMatchTokenReq && attempt->snapshot.StillCurrent()) SendMatchToken(attempt);
}

void RankingManager::SendMatchToken(std::shared_ptr<Attempt> attempt) {
    const double now = Time::RealSinceStart();
    // Calls are written off once the last send is 80 seconds old. With two pending, a send 5
    // seconds after the last makes three, while one 90 seconds after it starts again at one.
    _matchTokenPending = now - _matchTokenLastAt >= kBusySeconds ? 1 : _matchTokenPending + 1;
    _matchTokenLastAt = now;
    WithIdToken(Bind([this, attempt](const std::string& idToken) {
        const Json data =
            S2Guard::TagCid(Json::Object({{"enemyId", attempt->enemyId}, {"idToken", idToken}}), attempt->snapshot);
        Cloud::Functions().Call("startArenaMatch", data, Bind([this, attempt](const CloudResult& answer) {
                                    // The count drops before the check for a stale request, since
                                    // a stale answer ends a call too. Skipping it would leave
                                    // MatchTokenBusy true until the time limit.
                                    MatchTokenDone();
                                    if (attempt->req != _arenaMatchTokenReq || !attempt->snapshot.StillCurrent())
                                        return;
                                    const Json* data = AnswerData(answer);
                                    if (data && data->IsObject() && !(*data)["token"].IsNull())
                                        _arenaMatchToken = (*data)["token"].ToText();
                                }));
    }));
}

// Asks for a token for a challenge and reports whether it was granted, with the challenge count
// and limit. Failure gives false with -1 and -1, while a reached limit gives false with the
// server's numbers. Unlike a match token request, this one does not wait while another token call
// is busy but is refused at once.
void RankingManager::RequestArenaChallengeToken(const std::string& enemyId,
                                                const std::function<void(bool, int, int)>& onResult) {
    _arenaMatchToken.clear();
    const int req = ++_arenaMatchTokenReq;
    _arenaTokenChallenge = false;
    const auto done = std::make_shared<bool>(false);
    const auto finish = [done, onResult](bool ok, int count, int limit) {
        // The server's answer and the timeout both end here, and the first one wins. The shared
        // flag is set before the callback runs, so even a callback that throws is not called a
        // second time.
        if (std::exchange(*done, true)) return;
        if (!onResult) return;
        try {
            onResult(ok, count, limit);
        } catch (const std::exception& error) {
            Debug::LogWarning(std::string("[RankingManager] a challenge answer failed: ") + error.what());
        }
    };
    if (!isReady || !SignedIn() || ChallengeTokenBusy() || MatchTokenBusy()) return finish(false, -1, -1);

    const ServerContext::Snapshot snapshot = ServerContext::Capture();
    // The timeout answers the caller but leaves this flag set, because the call itself is still
    // out. Until it ends or 80 seconds pass, further challenges are refused and match token
    // requests wait.
    _challengeTokenInflight = true;
    _challengeTokenInflightAt = Time::RealSinceStart();
    Start(ChallengeTokenTimeout(kChallengeTimeoutSeconds, [finish] { finish(false, -1, -1); }));
    WithIdToken(Bind([this, enemyId, req, snapshot, done, finish](const std::string& idToken) {
        // If the caller has already been told of a timeout, or the request is out of date, the
        // server call is not made at all. The flag must be cleared here because no answer will
        // come to do it.
        if (*done || req != _arenaMatchTokenReq || !snapshot.StillCurrent()) {
            _challengeTokenInflight = false;
            return finish(false, -1, -1);
        }
        const Json data =
            S2Guard::TagCid(Json::Object({{"enemyId", enemyId}, {"idToken", idToken}, {"challenge", true}}), snapshot);
        Cloud::Functions().Call(
            "startArenaMatch", data, Bind([this, req, snapshot, done, finish](const CloudResult& answer) {
                _challengeTokenInflight = false;
                const Json* data = AnswerData(answer);
                if (!data) return finish(false, -1, -1);
                int count = -1;
                int limit = -1;
                std::string token;
                if (data->IsObject()) {
                    try {
                        const bool limited = BoolOf((*data)["limited"]);
                        count = IntOr((*data)["challengeCount"], -1);
                        limit = IntOr((*data)["challengeLimit"], -1);
                        token = (*data)["token"].IsNull() ? std::string() : (*data)["token"].ToText();
                        if (limited) return finish(false, count, limit);
                    } catch (const std::exception&) {
                        // Numbers that cannot be read void the token as well, so the caller gets a
                        // plain failure instead of a grant with doubtful counts.
                        token.clear();
                    }
                }
                // After a timeout the caller has already heard that the challenge failed, so a
                // late token is not stored, where the next submitted result would pick it up.
                if (!*done && req == _arenaMatchTokenReq && snapshot.StillCurrent()) {
                    _arenaMatchToken = token;
                    _arenaTokenChallenge = !token.empty();
                }
                if (token.empty()) return finish(false, -1, -1);
                finish(true, count, limit);
            }));
    }));
}

// ---- Results ----

void RankingManager::SubmitArenaResult(bool isWin, const std::string& enemyId,
                                       const std::function<void(int gained)>& onResult) {
    // The flag and the token are taken and cleared in one step each, so they count for one result
    // only. A second submission without a new request goes out with an empty token and adds no
    // completed challenge.
    if (std::exchange(_arenaTokenChallenge, false)) ArenaChallengeLimit::AddCompleted(enemyId);
    const std::string matchToken = std::exchange(_arenaMatchToken, {});
    if (const Ref<AccountManager> account = AccountManager::Existing()) {
        // The values from before the fight are kept now, since both the server's answer and the
        // local estimate overwrite the current score.
        account->ArenaRankBefore = account->ArenaRank;
        account->ArenaScoreBefore = account->ArenaScore;
    }
    auto attempt = std::make_shared<Attempt>();
    attempt->isWin = isWin;
    attempt->enemyId = enemyId;
    attempt->onResult = onResult;
    attempt->matchToken = matchToken;
    attempt->snapshot = ServerContext::Capture();

    if (isReady && SignedIn()) {
        return WithIdToken(Bind([this, attempt](const std::string& idToken) {
            attempt->idToken = idToken;
            SubmitArenaResultWithToken(attempt);
        }));
    }
    // When the service is not ready, the caller gets the local estimate at once and a separate
    // copy of the attempt waits in the background. If that copy is accepted later, the score in
    // the server's answer replaces the estimate.
    Start(RetrySubmitArenaResultWhenReady(std::make_shared<Attempt>(*attempt)));
    if (onResult) onResult(LocalEloFallback(isWin));
}

Routine RankingManager::RetrySubmitArenaResultWhenReady(std::shared_ptr<Attempt> attempt) {
    // The caller already had the local result.
    attempt->onResult = nullptr;
    // Sends on the first check that finds the service ready, then stops. If none of the checks
    // does, the result is not submitted and the local estimate stands.
    for (int check = 0; check < kReadyChecks; ++check) {
        co_await Seconds(kReadyCheckSeconds);
        if (!isReady || !SignedIn()) continue;
        WithIdToken(Bind([this, attempt](const std::string& idToken) {
            // Fetching the token takes time, and a result from before a change of server context
            // must not be submitted under the new one.
            if (!attempt->snapshot.StillCurrent()) return;
            attempt->idToken = idToken;
            SubmitArenaResultWithToken(attempt);
        }));
        co_return;
    }
}

// Sends one result and settles it from the answer. The account data is read afresh on every try,
// while the outcome, the enemy and both tokens stay those of the attempt. A failed call goes to
// RetrySubmitArenaResult, which comes back here until the retries are used up.
void RankingManager::SubmitArenaResultWithToken(std::shared_ptr<Attempt> attempt) {
    const Ref<AccountManager> account = AccountManager::Existing();
    // Profile and power are held in locals because the answer handler needs exactly what was sent,
    // not what the account has become by then.
    const std::string profile = BuildMyProfileJson();
    const std::int64_t power = OfficialPower();
    Json data = Json::Object({
        {"isWin", attempt->isWin},
        {"enemyId", attempt->enemyId},
        {"pid", account ? account->UserID : ""},
        {"nickname", account ? account->NickName : ""},
        {"power", power},
        {"exp", account ? SaturatingCast<std::int64_t>(account->Exp) : 0},
        {"profileImage", account ? account->CharacterProfileImage : ""},
        {"profileSideImage", account ? account->CharacterProfileSideImage : ""},
        {"profileCostumeImage", Appearance::ProfileCostumeImage(account ? account->CharacterProfileCostumeImage : "")},
        {"equipmentTitleKey", account ? account->currentEquipedTitle : 0},
        {"costume", Appearance::Costume()},
        {"wing", Appearance::Wing()},
        {"profile", profile},
        {"idToken", attempt->idToken},
        {"matchToken", attempt->matchToken},
    });
    ArenaRankPush::AddTo(data);
    data = S2Guard::TagCid(std::move(data), attempt->snapshot);

    Cloud::Functions().Call(
        "submitArenaResult", std::move(data), Bind([this, attempt, profile, power](const CloudResult& answer) {
            const auto report = [attempt](int gained) {
                if (attempt->onResult) attempt->onResult(gained);
            };
            if (!answer.Ok()) {
                const std::string reason = answer.Cancelled()       ? "cancel"
                                           : answer.message.empty() ? "unknown"
                                                                    : answer.message;
                // The first try is not a retry, so the total is ARENA_SUBMIT_MAX_RETRY + 1 calls,
                // the number given in the log below. Each retry gets its own copy with a raised
                // count and keeps the callback, so the caller hears nothing until the last try is
                // settled.
                if (attempt->retryCount < ARENA_SUBMIT_MAX_RETRY) {
                    auto next = std::make_shared<Attempt>(*attempt);
                    ++next->retryCount;
                    Start(RetrySubmitArenaResult(next));
                    return;
                }
                // Points settled here would land in whichever account is current now.
                if (!attempt->snapshot.StillCurrent()) return report(0);
                Debug::LogError(Concat("[RankingManager] submitArenaResult 최종 실패(", ARENA_SUBMIT_MAX_RETRY + 1,
                                       "회 시도) → 로컬 폴백, 리더보드 미반영: ", reason));
                // The time and reason of the last final failure stay in the preferences until a
                // later submission succeeds and removes them.
                Preferences::SetString(kFailAtKey, Clock::UtcNow().ToString("o"));
                Preferences::SetString(kFailReasonKey, reason);
                Preferences::Flush();
                ArenaChallengeLimit::Forget(attempt->enemyId);
                // The estimate changes the stored score, so it may run only for a caller still
                // waiting. An attempt without a callback came through the wait for readiness,
                // where the estimate was already applied, and a second run would count the fight
                // twice.
                if (attempt->onResult) report(LocalEloFallback(attempt->isWin));
                return;
            }
            // The server accepted the result, but its score and rank belong to the earlier
            // context. The caller gets 0 and the current account is left alone.
            if (!attempt->snapshot.StillCurrent()) return report(0);

            // The mark is made from the values that were sent, so a profile that changed while the
            // call was out still differs from the uploaded one.
            ArenaProfileRefresh::MarkUploaded(ArenaProfileRefresh::Fingerprint(profile, power));
            if (Preferences::HasKey(kFailAtKey)) {
                Preferences::DeleteKey(kFailAtKey);
                Preferences::DeleteKey(kFailReasonKey);
            }
            const Ref<AccountManager> account = AccountManager::Existing();
            try {
                if (!account || !answer.value.IsObject()) throw std::invalid_argument("no result");
                const Json& result = answer.value;
                // A score that is present but null falls back to the one already held. A missing
                // or negative rank likewise leaves ArenaRank as it was.
                if (result.Has("score")) SaveScore(*account, IntOr(result["score"], account->ArenaScore));
                const int gained = IntOr(result["gained"], 0);
                if (const int rank = IntOr(result["rank"], -1); rank >= 0) account->ArenaRank = rank;
                ArenaRankPush::OnResult(result);
                if (result["firstWin"].IsObject()) {
                    // Paid by mail, which comes now.
                    ArenaFirstWinManager::OnServerGrant(result["firstWin"]);
                    SyncServerMail({});
                }
                if (const Json& best = result["bestRankReward"]; best.IsObject() && best.Has("dia")) {
                    // The reward is stored before the message is attempted, so it is kept even
                    // when there is no UISystem to show it.
                    PendingBestRankReward = BestRankRewardInfo{.PrevBest = IntOr(best["prevBest"], 0),
                                                               .NewBest = IntOr(best["newBest"], 0),
                                                               .Dia = IntOr(best["dia"], 0)};
                    if (UISystem::Instance) {
                        UISystem::Instance->SetMsg(
                            Utility::FmtSafe(UiText::Get("UiMsg_Arena_BestRankToast",
                                                         "이번 주 최고 랭킹 기록 갱신!! {0} 다이아 우편함 지급!!",
                                                         "New weekly best rank!! {0} diamonds sent to your mailbox!!"),
                                             ToText(PendingBestRankReward->Dia, "#,0")));
                    }
                }
                // The player's own score may have moved, so a cached top list of this season's
                // arena board could show the old standing.
                InvalidateTopCacheFor(SeasonedBoardId(ARENA_BOARD_ID));
                report(gained);
            } catch (const std::exception&) {
                // As after the last failed try, only a caller still waiting gets the estimate,
                // because running it changes the stored score.
                if (attempt->onResult) report(LocalEloFallback(attempt->isWin));
            }
        }));
}

Routine RankingManager::RetrySubmitArenaResult(std::shared_ptr<Attempt> attempt) {
    co_await Seconds(ARENA_SUBMIT_RETRY_DELAY);
    // The context may have changed during the delay. The caller still gets its answer, a gain of
    // 0, so it is not left waiting.
    if (!attempt->snapshot.StillCurrent()) {
        if (attempt->onResult) attempt->onResult(0);
        co_return;
    }
    SubmitArenaResultWithToken(attempt);
}

// Estimates the new score with the Elo formula, saves it and returns the change. Two players at
// 1000 expect 0.5 each, so a win gives 16 and a loss takes 16. Against 1400 the expectation is
// 1/11, so a win gives 29 and a loss takes 3. Scores below 1 on either side count as 1000. Since
// it saves, it must run once per fight.
int RankingManager::LocalEloFallback(bool isWin) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return 0;
    const std::int64_t my = account->ArenaScore < 1 ? kStartingScore : account->ArenaScore;
    // Opponents from the power board carry their power here, far past 32 bits.
    std::int64_t enemy = account->ArenaEnemy ? account->ArenaEnemy->score : kStartingScore;
    if (enemy < 1) enemy = kStartingScore;
    // An opponent whose score is really a power makes the exponent huge and the expectation
    // practically 0: a win then gives the full 32 and a loss costs nothing.
    const double expected =
        1 / (std::pow(10.0, (static_cast<double>(enemy) - static_cast<double>(my)) / kEloScale) + 1);
    const auto delta = static_cast<std::int64_t>(std::nearbyint(((isWin ? 1 : 0) - expected) * kEloFactor));
    // The score never drops below 1, and the returned change reflects that: a player at 5 who
    // loses to an equal goes to 1 and gets -4, not -16.
    const int updated = SaturatingCast<int>(std::max<std::int64_t>(1, my + delta));
    SaveScore(*account, updated);
    return static_cast<int>(updated - my);
}

// ---- Opponents ----

namespace {

/// Adds the rows of one answer; one that cannot be read ends it and keeps the rest.
void AddRows(const RankingManager& rankings, const CloudResult& found, Rankers& rows) {
    if (!found.Ok() || !found.value.IsArray()) return;
    for (const Json& document : found.value.Items()) {
        const std::string id = document["id"].ToText();
        // Bans are matched by document id as well as by pid, so a player listed under either one
        // is left out.
        if (rankings.IsBannedUid(id) || rankings.IsBannedPid(document["fields"]["pid"].AsText())) continue;
        try {
            // The rows come from a window around a score or have no order yet, so their place here
            // says nothing about the board and rank is passed as 0.
            rows.push_back(RankingManager::DocToRankerInfo(id, document["fields"], 0));
        } catch (const std::exception&) {
            return;
        }
    }
}

}  // namespace

// Picks at random among the five rows closest in score. The player's own row and rows without
// stats are left out. For a score of 1000 with rows at 700, 960, 990, 1005, 1010, 1200 and 2000,
// the choice is among 1005, 990, 1010, 960 and 1200. Returns null when no row is usable, which
// tells the caller to try its next source.
std::shared_ptr<RankerInfo> RankingManager::PickArenaOpponent(const Rankers& list, std::int64_t myScore) {
    const Ref<AccountManager> account = AccountManager::Existing();
    const std::string self = account ? account->UserID : "";
    std::vector<std::shared_ptr<RankerInfo>> candidates;
    for (const auto& row : list) {
        if (!row || (!self.empty() && row->pid == self) || !row->xprofile || row->xprofile->StatList.empty()) continue;
        candidates.push_back(row);
    }
    if (candidates.empty()) return nullptr;
    if (!_lastArenaEnemyPid.empty() && candidates.size() >= 2) {
        auto others = candidates;
        // The previous opponent is removed on a copy, so that if every candidate carries that pid
        // the full list remains and a fight is still possible.
        std::erase_if(others, [this](const auto& row) { return row->pid == _lastArenaEnemyPid; });
        if (!others.empty()) candidates = std::move(others);
    }
    std::ranges::stable_sort(candidates, {}, [myScore](const auto& row) {
        // The difference is taken in doubles because scores may be powers, where subtracting
        // 64-bit integers could overflow.
        return std::abs(static_cast<double>(row->score) - static_cast<double>(myScore));
    });
    const int among = std::min<int>(kPickAmong, static_cast<int>(candidates.size()));
    auto chosen = candidates[static_cast<std::size_t>(Random::Range(0, among))];
    _lastArenaEnemyPid = chosen->pid;
    return chosen;
}

// Reads the board in two queries. The upper one runs upwards from the score and the lower one
// downwards, so the limit keeps the nearest rows on both sides. Rows equal to the score come with
// the upper half only and are not doubled. The joined list is not sorted as a whole, and a query
// that fails simply adds no rows.
void RankingManager::GetRankersAroundScore(const std::string& boardId, std::int64_t score, int countEach,
                                           const RankersCallback& onResult) {
    if (!isReady) return onResult({});
    const std::string collection = Scores(SeasonedBoardId(boardId));
    const int limit = countEach + kAroundMargin;
    const DocumentQuery above{
        .collection = collection, .filters = {{"score", ">=", score}}, .orderBy = "score", .limit = limit};
    Cloud::Documents().Find(above, Bind([this, collection, score, limit, onResult](const CloudResult& upper) {
                                auto rows = std::make_shared<Rankers>();
                                AddRows(*this, upper, *rows);
                                const DocumentQuery below{.collection = collection,
                                                          .filters = {{"score", "<", score}},
                                                          .orderBy = "score",
                                                          .descending = true,
                                                          .limit = limit};
                                Cloud::Documents().Find(below, Bind([this, rows, onResult](const CloudResult& lower) {
                                                            AddRows(*this, lower, *rows);
                                                            onResult(*rows);
                                                        }));
                            }));
}

// Tries the players around the score, then the NPCs, then the strongest on the power board, and
// last a copy of the player. Each source is asked only when the one before gave no usable row, and
// the caller gets an opponent even when all the reads fail.
void RankingManager::FindArenaOpponent(std::int64_t score, const RankerCallback& onResult) {
    if (!isReady) return onResult(BuildMyselfClone());
    GetRankersAroundScore(ARENA_BOARD_ID, score, kAroundEach, Bind([this, score, onResult](const Rankers& near) {
                              if (auto chosen = PickArenaOpponent(near, score)) return onResult(chosen);
                              LoadArenaNpcs(Bind([this, score, onResult](const Rankers& npcs) {
                                  if (auto chosen = PickArenaOpponent(npcs, score)) return onResult(chosen);
                                  // On the power board the rows' scores are powers, and so is the closeness.
                                  GetTopRankers("world_POWER", kPowerBoardRows,
                                                Bind([this, score, onResult](const Rankers& strongest) {
                                                    auto chosen = PickArenaOpponent(strongest, score);
                                                    onResult(chosen ? chosen : BuildMyselfClone());
                                                }),
                                                false);
                              }));
                          }));
}

void RankingManager::LoadArenaNpcs(const RankersCallback& onResult) {
    if (!isReady) return onResult({});
    // The cache holds for one language and is read again after a change. Callers get the cached
    // entries themselves, so a change made to one is seen by everyone holding it.
    if (_npcCache && _npcCacheLanguage == Utility::Language()) return onResult(*_npcCache);
    Cloud::Documents().Find(
        {.collection = "arena_npcs"}, Bind([this, onResult](const CloudResult& found) {
            // An outage must not cost the process its NPCs: only a read that worked is kept, or seeds them.
            if (!found.Ok() || !found.value.IsArray()) return onResult({});
            auto npcs = std::make_shared<Rankers>();
            for (const Json& document : found.value.Items()) {
                try {
                    npcs->push_back(
                        DocToRankerInfo(document["id"].ToText(), document["fields"], static_cast<int>(npcs->size())));
                } catch (const std::exception&) {
                    break;
                }
            }
            // Order matters in this condition: the flag is raised only when the collection is
            // really empty. After seeding, the list is read once more, and if it is still empty
            // the raised flag ends the recursion and the empty list is cached.
            if (npcs->empty() && !std::exchange(_npcSeedTried, true)) {
                Cloud::Functions().Call("seedArenaNpcs", Json::Object(),
                                        Bind([this, onResult](const CloudResult&) { LoadArenaNpcs(onResult); }));
                return;
            }
            _npcCache = npcs;
            _npcCacheLanguage = Utility::Language();
            onResult(*_npcCache);
        }));
}

// Merges players and NPCs by score, and on equal scores the row updated earlier comes first. Ranks
// are given after the cut and count from zero: players at 1500 and 1200 with an NPC at 1300 and a
// count of 2 give 1500 at rank 0 and 1300 at rank 1. A count of 0 or less keeps all rows.
void RankingManager::GetArenaRankingWithNpcs(const std::string& boardId, int count, const RankersCallback& onResult) {
    GetTopRankers(boardId, count, Bind([this, count, onResult](const Rankers& players) {
                      LoadArenaNpcs([count, players, onResult](const Rankers& npcs) {
                          Rankers joined = players;
                          joined.insert(joined.end(), npcs.begin(), npcs.end());
                          std::ranges::stable_sort(joined, [](const auto& a, const auto& b) {
                              const std::int64_t scoreA = a ? a->score : 0;
                              const std::int64_t scoreB = b ? b->score : 0;
                              if (scoreA != scoreB) return scoreA > scoreB;
                              return (a ? a->updatedAtMs : 0) < (b ? b->updatedAtMs : 0);
                          });
                          if (count > 0 && count < static_cast<int>(joined.size()))
                              joined.resize(static_cast<std::size_t>(count));
                          // The NPC rows are the cached ones, whose rank follows each merge.
                          for (std::size_t i = 0; i < joined.size(); ++i) {
                              if (joined[i]) joined[i]->rank = static_cast<int>(i);
                          }
                          onResult(joined);
                      });
                  }),
                  true);
}

// Reads the newest twenty fights in which others attacked this player. A failed read and an empty
// log both answer nullopt, so the caller cannot tell them apart.
void RankingManager::FetchArenaDefenseRecords(const std::function<void(std::optional<DefenseRecords>)>& onResult) {
    if (!isReady || currentUid.empty()) return onResult(std::nullopt);
    const DocumentQuery newest{.collection = "arena_defense_log/" + ScoreKey() + "/records",
                               .orderBy = "at",
                               .descending = true,
                               .limit = kDefenseRecords};
    Cloud::Documents().Find(newest, [onResult](const CloudResult& found) {
        if (!found.Ok() || !found.value.IsArray() || found.value.Size() == 0) return onResult(std::nullopt);
        const Ref<AccountManager> account = AccountManager::Existing();
        DefenseRecords records;
        // A record that cannot be read is skipped; the answer always comes, so that the tab can ask again.
        for (const Json& document : found.value.Items()) {
            try {
                const Json& fields = document["fields"];
                auto record = std::make_shared<ArenaBattleRecord>();
                record->recId = document["id"].ToText();
                const std::string nick = fields["attackerNick"].AsText();
                record->enemyNick = kDefensePrefix + (nick.empty() ? std::string("?") : nick);
                // The result is seen from the defender's side, which is this player, so a win
                // means the attack was beaten off.
                record->isWin = fields["defenderWin"].AsBool();
                record->atMs = DocumentTime::ToUnixMs(fields["at"]).value_or(0);
                record->enemyPid = fields["attackerPid"].AsText();
                record->enemyUid = fields["attackerUid"].AsText();
                record->seasonId = fields["season"].AsText();
                record->scoreDelta = IntOr(fields["defScoreDelta"], 0);
                record->isDefense = true;
                // The log's own fields give the change in score only. The score shown is the
                // account's present one, the same for every record in the list.
                record->score = account ? account->ArenaScore : 0;
                records.push_back(std::move(record));
            } catch (const std::exception&) {
            }
        }
        onResult(std::move(records));
    });
}

// ---- Rewards ----

bool RankingManager::TryGetCachedRankRewardIdx(const std::string& boardId, std::string& rewardIndex) {
    // True means that the reward was worked out before, even if no row matched and the index is
    // empty. On false, rewardIndex is left as it was.
    const auto found = _lastRankRewardIdx.find(boardId);
    if (found == _lastRankRewardIdx.end()) return false;
    rewardIndex = found->second;
    return true;
}

// Works out the player's rank on the board and the reward it earns, in a chain of reads: the own
// row, the size of the board, then the number of higher scores. Arena boards go on to ties and
// NPCs, other boards to banned players. A failure in these first reads answers with an empty index
// and 0 percent, and leaves the cached index untouched.
void RankingManager::ResolveRankRewardIndex(const std::string& boardId, int rankType,
                                            const std::function<void(const std::string&, int)>& onResult) {
    if (!isReady || currentUid.empty()) return onResult("", 0);
    const std::string collection = Scores(SeasonedBoardId(boardId));
    Cloud::Documents().Get(
        collection + "/" + ScoreKey(), Bind([this, boardId, rankType, collection, onResult](const CloudResult& read) {
            if (!read.Ok() || !read.value.IsObject()) return onResult("", 0);
            const Json mine = read.value;
            std::int64_t score = 0;
            try {
                // A row without a score counts as 0 and is still ranked, while a score that cannot
                // be read ends the search without a reward.
                score = mine.Has("score") ? SnapLong(mine, "score") : 0;
            } catch (const std::invalid_argument&) {
                return onResult("", 0);
            }
            const auto resolved = [this, boardId, rankType, onResult](std::int64_t rank, int percent) {
                const std::string index = MatchRankReward(rankType, rank, percent);
                _lastRankRewardIdx[boardId] = index;
                onResult(index, percent);
            };
            Cloud::Documents().Count(
                {.collection = collection},
                Bind([this, boardId, collection, mine, score, resolved, onResult](const CloudResult& all) {
                    // A count that failed would rank the player first, or in the lowest band: nothing is paid on it.
                    if (!all.Ok()) return onResult("", 0);
                    const std::int64_t total = all.value.AsInt64();
                    const DocumentQuery higherQuery{.collection = collection, .filters = {{"score", ">", score}}};
                    Cloud::Documents().Count(
                        higherQuery, Bind([this, boardId, collection, mine, score, total, resolved,
                                           onResult](const CloudResult& counted) {
                            if (!counted.Ok()) return onResult("", 0);
                            const std::int64_t higher = counted.value.AsInt64();
                            if (boardId.find("arena") == std::string::npos) {
                                return CountBannedAboveMe(
                                    collection, score, higher,
                                    [higher, total, resolved](std::int64_t banned) {
                                        // Banned players above do not push the player down: 12
                                        // higher with 2 banned gives rank 11, and on a board of
                                        // 200 that is 5.5 percent, rounded up to 6. The lower
                                        // bound keeps the rank at 1 or more if the banned count
                                        // exceeds the higher one.
                                        const std::int64_t rank = std::max<std::int64_t>(0, higher - banned) + 1;
                                        resolved(rank, CeilPercent(rank, total));
                                    },
                                    nullptr);
                            }
                            const std::int64_t myTime = UpdatedAtMs(mine);
                            const DocumentQuery equal{
                                .collection = collection, .filters = {{"score", "==", score}}, .limit = TIE_SCAN_MAX};
                            Cloud::Documents().Find(
                                equal, Bind([this, score, total, higher, myTime, resolved](const CloudResult& ties) {
                                    std::int64_t earlier = 0;
                                    // A full page means there may be more ties than were read.
                                    // Ties are then left out altogether, as they are when the read
                                    // fails, and the player ranks ahead of the equal scores.
                                    if (ties.Ok() && ties.value.Size() < static_cast<std::size_t>(TIE_SCAN_MAX)) {
                                        for (const Json& document : ties.value.Items()) {
                                            const std::string id = document["id"].ToText();
                                            // The player's own row can be stored under the uid or
                                            // under ScoreKey, so both are skipped. Of the others,
                                            // only those who reached the score earlier stand
                                            // ahead.
                                            if (id == currentUid || id == ScoreKey() || IsBannedUid(id)) continue;
                                            if (UpdatedAtMs(document["fields"]) < myTime) ++earlier;
                                        }
                                    }
                                    LoadArenaNpcs([score, total, higher, earlier, resolved](const Rankers& npcs) {
                                        // An NPC with the same score counts as ahead, and the NPCs
                                        // also enlarge the board. With 4 higher, 1 earlier tie and
                                        // 2 NPCs ahead the rank is 8, and with 90 players and 10
                                        // NPCs that is 8 percent.
                                        const auto npcsAhead = std::ranges::count_if(
                                            npcs, [score](const auto& npc) { return npc && npc->score >= score; });
                                        const std::int64_t rank = higher + earlier + npcsAhead + 1;
                                        resolved(rank,
                                                 CeilPercent(rank, total + static_cast<std::int64_t>(npcs.size())));
                                    });
                                }));
                        }));
                }));
        }));
}

// The first number of the answer is a state: -1 when the board could not be read, 0 when the
// player has no row, 1 when there is one. A row whose score cannot be read still answers 1, with
// score 0.
void RankingManager::FetchMyArenaScoreOnBoard(std::function<void(int, std::int64_t)> onResult) {
    if (!isReady || currentUid.empty()) return onResult(-1, 0);
    const std::string path = Scores(SeasonedBoardId(ARENA_BOARD_ID)) + "/" + ScoreKey();
    Cloud::Documents().Get(path, [onResult](const CloudResult& read) {
        if (!read.Ok()) return onResult(-1, 0);
        if (!read.value.IsObject()) return onResult(0, 0);
        std::int64_t score = 0;
        try {
            score = read.value.Has("score") ? SnapLong(read.value, "score") : 0;
        } catch (const std::invalid_argument&) {
        }
        onResult(1, score);
    });
}

void RankingManager::GetArenaRewards(const std::function<void(const std::vector<ArenaRewardTier>&)>& onResult) {
    // Answers with whatever the cache holds at that moment, or an empty list before the first
    // success. Failures thus give the last known rewards, and a success ends here too, after the
    // cache is replaced.
    const auto previous = [this, onResult] {
        onResult(_arenaRewardCache ? *_arenaRewardCache : std::vector<ArenaRewardTier>());
    };
    if (!isReady) return previous();
    Cloud::Functions().Call(
        "getArenaRewards", Json::Object(), Bind([this, previous](const CloudResult& answer) {
            const Json* data = AnswerData(answer);
            if (!data) return previous();
            try {
                auto tiers = std::make_shared<std::vector<ArenaRewardTier>>();
                for (const Json& rank :
                     (*data)["ranks"].IsArray() ? (*data)["ranks"].Items() : std::span<const Json>()) {
                    if (!rank.IsObject()) continue;
                    ArenaRewardTier tier{.from = IntOr(rank["from"], 0), .to = IntOr(rank["to"], 0)};
                    for (const Json& item : rank["items"].IsArray() ? rank["items"].Items() : std::span<const Json>()) {
                        if (!item.IsObject() || !item.Has("count")) continue;
                        const int key = ParseInt(Trim(item["key"].ToText())).value_or(0);
                        const int count = IntOr(item["count"], 0);
                        // A key that is not a number became 0 above, so it is dropped here
                        // together with counts below 1. Keys and counts are pushed in pairs and
                        // must keep the same length, as an item is found at the same index in
                        // both.
                        if (key == 0 || count < 1) continue;
                        tier.keys.push_back(key);
                        tier.counts.push_back(count);
                    }
                    // A tier is kept even when none of its items were usable, so its range of
                    // ranks still appears in the list.
                    tiers->push_back(std::move(tier));
                }
                // The new list replaces the old one only after every rank has been read, so an
                // error halfway leaves the earlier rewards in place.
                _arenaRewardCache = tiers;
                ArenaRewardDaily = (*data)["mode"].IsText() && ToLower((*data)["mode"].AsText()) == "daily";
            } catch (const std::exception&) {
            }
            previous();
        }));
}

}  // namespace vorlane
