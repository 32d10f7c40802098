// The guild boss on the device: entries, the battle's result journaled and sent until answered, sweeps, and the
// weekly settlement window.
#include <charconv>
#include <cmath>

#include "arcade/GuildCalendar.h"
#include "base/Strings.h"
#include "engine/Time.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/GuildPackage.h"
#include "game/social/guild/UIGuild.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"

namespace vorlane {
namespace {

// Seconds between the first failed send of a result or a cancel and its one resend.
constexpr double kRetrySeconds = 1.5;
constexpr double kAfterResultTouchSeconds = 1;
/// How long the report of a battle waits for the popups to settle before it is shown anyway.
constexpr double kReportWaitSeconds = 5;

}  // namespace

bool GuildManager::BossClosedNow() {
    // The server's window, on the server's time: a device whose clock is off neither refuses nor offers wrongly.
    return GuildCalendar::BossClosed(ServerClock::UtcNowMs(), _closeDow, _closeHour);
}

// std::to_chars writes the shortest digits that read back as the same double, whatever the locale,
// so the damage survives the trip through the journal's text. It writes no terminating zero, which
// is why the string is built from the two ends of the range. 1234.5 becomes "1234.5", and a
// conversion error becomes "0".
std::string GuildManager::DamageText(double dmg) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, dmg);
    return error == std::errc() ? std::string(buffer, end) : "0";
}

// The first refusal that applies is handed to done at once, and nothing is sent. Otherwise the
// server grants the entry and its token, and the battle starts from the answer.
void GuildManager::BossEnter(WordDone done) {
    std::string refusal;
    if (Gid.empty()) {
        refusal = "not_member";
    } else if (_bossInFlight) {
        refusal = "busy";
    } else if (BossClosedNow()) {
        refusal = "boss_closed";
    } else if (GameManager::Instance && GameManager::Instance->CurrentGameMode != GAME_MODE::NORMAL) {
        refusal = "busy";
    }
    if (!refusal.empty()) {
        if (done) done(refusal);
        return;
    }
    // Shared with BossSweep, so an entry and a sweep cannot overlap. It is set before Call because
    // Call may answer on the spot, as it does with "disabled" or "login", and that answer must
    // clear it again.
    _bossInFlight = true;
    const Ref<GuildManager> self(this);
    Call(
        "guildBossEnter", nullptr,
        [self, done](const Json& result, const std::string& word) {
            if (!self) return;
            self->_bossInFlight = false;
            if (word == "ok") {
                // The token has to be stored before the battle starts: OnBossBattleEnd reports
                // nothing when it finds none.
                self->_bossToken = Str(result, "token");
                self->BossStage = static_cast<int>(ToLong(Get(result, "stage"), self->BossStage));
                self->BossHp = ToDouble(Get(result, "hp"), self->BossHp);
                self->BossHpMax = ToDouble(Get(result, "hpMax"), self->BossHpMax);
                // Without a count in the answer, the entry just granted is taken off locally, so 3
                // tries left become 2.
                self->BossLeft = static_cast<int>(ToLong(Get(result, "left"), self->BossLeft - 1));
                self->BossThisWeek = true;
                const int seconds = static_cast<int>(ToLong(Get(result, "battleSec"), self->BossBattleSec));
                // The guild window is closed before the battle is started.
                UIGuild::CloseForBattle();
                CrystalManager::StartGuildBattle(seconds);
            } else if (word == "entry_limit") {
                self->BossLeft = 0;
            }
            self->Changed();
            if (done) done(word);
        },
        true,
        // A dropped answer must not keep the boss busy for good.
        [self] {
            if (self) self->_bossInFlight = false;
        });
}

// Sweeps fight no battle on the device, so there is no token and no journal entry; the answer
// itself carries the new state. The call is not resent after a network failure, and done gets the
// raw answer along with the word.
void GuildManager::BossSweep(int count, CallDone done) {
    std::string refusal;
    if (Gid.empty()) {
        refusal = "not_member";
    } else if (_bossInFlight) {
        refusal = "busy";
    } else if (BossClosedNow()) {
        // A sweep needs a recorded hit of the player's own; without one it is refused here as
        // "need_play".
        refusal = "boss_closed";
    } else if (BossLastDmg <= 0) {
        refusal = "need_play";
    }
    if (!refusal.empty()) {
        if (done) done(nullptr, refusal);
        return;
    }
    _bossInFlight = true;
    const Ref<GuildManager> self(this);
    // A negative count is sent as 0.
    Call(
        "guildBossSweep", Json::Object({{"count", std::max(0, count)}}),
        [self, done](const Json& result, const std::string& word) {
            if (!self) return;
            self->_bossInFlight = false;
            if (word == "ok") {
                self->BossStage = static_cast<int>(ToLong(Get(result, "stage"), self->BossStage));
                self->BossHp = ToDouble(Get(result, "hp"), self->BossHp);
                self->BossHpMax = ToDouble(Get(result, "hpMax"), self->BossHpMax);
                self->BossLeft = static_cast<int>(ToLong(Get(result, "left"), 0));
                self->MyBossWeekDmg = ToDouble(Get(result, "myWeekDmg"), self->MyBossWeekDmg);
                // Stage, health and the player's own weekly damage arrive as totals and replace
                // the old values, while "applied" and "kills" are only this sweep's share and are
                // added. A guild total of 1000 with 250 applied becomes 1250.
                self->BossGuildDmg += ToDouble(Get(result, "applied"), 0);
                self->BossKills += static_cast<int>(ToLong(Get(result, "kills"), 0));
                self->BossThisWeek = true;
                self->Retry(kAfterResultTouchSeconds, [self] {
                    if (self) self->Touch({}, true);
                });
            } else if (word == "entry_limit") {
                self->BossLeft = 0;
            }
            self->Changed();
            if (done) done(result, word);
        },
        true,
        [self] {
            if (self) self->_bossInFlight = false;
        });
}

// Ends the battle that BossEnter started, either with a hit or with a cancel. Both are journaled
// under a new request id before they are sent, so an answer that never comes leaves a record to
// send again.
void GuildManager::OnBossBattleEnd(double dmg, bool completed) {
    // Taking the token out makes the report a one-time matter: a second call for the same battle,
    // or a battle that had no token, finds it empty and returns.
    const std::string token = std::exchange(_bossToken, {});
    if (token.empty()) return;
    const std::string reqId = NewReqId();
    if (!completed) {
        // The journal text is the token, a comma, and either the word "cancel" or the damage, for
        // example "abc,cancel" or "abc,1234.5".
        AddPending(reqId, "boss", 0, token + ",cancel", true);
        SubmitBossCancel(token, reqId, false);
        return;
    }
    // NaN, infinity and negative damage are reported as 0 instead of being dropped, so that the
    // entry still gets its answer.
    if (!std::isfinite(dmg) || dmg < 0) dmg = 0;
    AddPending(reqId, "boss", 0, token + "," + DamageText(dmg), true);
    SubmitBossHit(token, dmg, reqId, false);
}

void GuildManager::SubmitBossHit(const std::string& token, double dmg, const std::string& reqId, bool quiet) {
    // Marks the id as having a live call. The mark stays through the wait before a resend and goes
    // when an answer is final or the call is dropped.
    _inFlight.insert(reqId);
    CallBossHit(Json::Object({{"token", token}, {"rawDamage", dmg}, {"dbl", true}, {"reqId", reqId}}), reqId, dmg,
                quiet, 1);
}

// Sends one hit and handles its answer. The first network failure waits 1.5 seconds and sends the
// same payload with tries at 2; a second failure gives up for now and leaves the journal entry in
// place. Any other word, a refusal included, settles the hit and removes the entry.
void GuildManager::CallBossHit(Json payload, std::string reqId, double dmg, bool quiet, int tries) {
    const Ref<GuildManager> self(this);
    // For a dropped answer: only the live mark is cleared, and the journal entry stays.
    const auto settle = [self, reqId] {
        if (self) self->_inFlight.erase(reqId);
    };
    Call(
        "guildBossHit", payload,
        [self, payload, reqId, dmg, quiet, tries](const Json& result, const std::string& answered) {
            if (!self) return;
            // A result that never left the device stays journaled, to be sent when it can be.
            const std::string word = NeverSent(answered) ? "network" : answered;
            if (word == "network" && tries == 1) {
                // The payload keeps its request id, so both sends name the same hit.
                self->Retry(kRetrySeconds, [self, payload, reqId, dmg, quiet] {
                    if (self) self->CallBossHit(payload, reqId, dmg, quiet, 2);
                });
                return;
            }
            self->_inFlight.erase(reqId);
            if (word == "network") {
                if (!quiet) {
                    Toast(UiText::Get("UiMsg_Guild_058",
                                      "결과를 서버에 보내지 못했습니다. 다음 접속 때 자동으로 다시 보냅니다",
                                      "Could not send the result. It will be resent automatically"));
                }
                return;
            }
            // From here on the server has given its word, so the result must not be sent again,
            // even if that word is a refusal.
            self->RemovePending(reqId, true);
            if (word == "ok") {
                const bool replay = ToBool(Get(result, "replay"));
                self->BossStage = static_cast<int>(ToLong(Get(result, "stage"), self->BossStage));
                self->BossHp = ToDouble(Get(result, "hp"), self->BossHp);
                self->BossHpMax = ToDouble(Get(result, "hpMax"), self->BossHpMax);
                self->MyBossWeekDmg = ToDouble(Get(result, "myWeekDmg"), self->MyBossWeekDmg);
                // A replayed answer tells of a hit that was already counted, so it must not
                // replace the last damage or its time. The time lets Touch tell whether its answer
                // is older than this hit: a refresh asked at second 100 and answered after a hit
                // settled at 103 leaves BossLastDmg alone.
                if (!replay && dmg > 0) {
                    self->BossLastDmg = ToDouble(Get(result, "dmg"), dmg);
                    self->_bossLastDmgAt = static_cast<float>(Time::RealSinceStart());
                }
                self->Retry(kAfterResultTouchSeconds, [self] {
                    if (self) self->Touch({}, true);
                });
                self->ShowBossResult(result, dmg, replay, quiet);
            } else if (!quiet || (word != "invalid_token" && word != "boss_closed")) {
                Toast(ResultText(word));
            }
            self->RefreshInfo();
            self->Changed();
        },
        true, settle);
}

// Builds the report from the answer and from MyBossWeekDmg and BossLeft, so the caller updates its
// weekly damage first. A replay or a quiet send shows it as a short message, and a fresh hit opens
// the report popup.
void GuildManager::ShowBossResult(const Json& result, double dmg, bool replay, bool quiet) {
    std::string text;
    if (ToBool(Get(result, "killed"))) {
        text += UiText::Get("UiMsg_Guild_045", "[FFD27A]보스 격파! 다음 단계가 열렸습니다[-]",
                            "[FFD27A]Boss defeated! The next stage is open[-]") +
                "\n";
    }
    text += Utility::FmtSafe(UiText::Get("UiMsg_Guild_046", "이번 데미지 : {0}", "Damage : {0}"),
                             CrystalManager::FormatNum(ToDouble(Get(result, "dmg"), dmg))) +
            "\n";
    text += Utility::FmtSafe(UiText::Get("UiMsg_Guild_047", "이번 주 내 누적 : {0}", "My weekly total : {0}"),
                             Utility::ToPowerString(MyBossWeekDmg)) +
            "\n";
    text += Utility::FmtSafe(
        UiText::Get("UiMsg_Guild_048", "길드 코인 +{0} · 남은 도전 {1}회", "Guild coins +{0} · {1} tries left"),
        ToLong(Get(result, "coin"), 0), BossLeft);
    text = TrimEnd(text);
    if (replay || quiet) {
        Toast(text);
        return;
    }
    Start(CoShowBossReport(std::move(text)));
}

// The text is taken by value because the coroutine goes on after its caller has returned; a
// reference would dangle. The report goes to the guild package's own window first, then to the
// common popup, and to a toast if neither is there.
Routine GuildManager::CoShowBossReport(std::string text) {
    const double until = Time::Unscaled() + kReportWaitSeconds;
    // The wait ends when popups may open, when there is no UiManager left to ask, or when the time
    // is up: begun at 100, it ends at 105 at the latest.
    co_await Until(
        [until] { return !UiManager::Instance || UiManager::Instance->isReadyOpenPopup || Time::Unscaled() >= until; });
    if (GuildPackage::BossResult(text)) co_return;
    if (UISystem::Instance) {
        UISystem::Instance->OpenInformationPopup("UI_Guild_Tab_Boss", text);
    } else {
        Toast(text);
    }
}

// Reports an abandoned battle through the same server function as a hit, told apart by the
// "cancel" field.
void GuildManager::SubmitBossCancel(const std::string& token, const std::string& reqId, bool quiet) {
    _inFlight.insert(reqId);
    CallBossCancel(Json::Object({{"token", token}, {"cancel", true}, {"reqId", reqId}}), reqId, quiet, 1);
}

void GuildManager::CallBossCancel(Json payload, std::string reqId, bool quiet, int tries) {
    const Ref<GuildManager> self(this);
    Call(
        "guildBossHit", payload,
        [self, payload, reqId, quiet, tries](const Json& result, const std::string& answered) {
            if (!self) return;
            const std::string word = NeverSent(answered) ? "network" : answered;
            // The same rule as for a hit: one resend, then the journal entry is kept for later.
            if (word == "network" && tries == 1) {
                self->Retry(kRetrySeconds, [self, payload, reqId, quiet] {
                    if (self) self->CallBossCancel(payload, reqId, quiet, 2);
                });
                return;
            }
            self->_inFlight.erase(reqId);
            if (word == "network") {
                self->Changed();
                return;
            }
            self->RemovePending(reqId, true);
            if (word == "ok" && ToBool(Get(result, "canceled"))) {
                // Without a count in the answer the refunded try is added back locally, so 2 left
                // become 3.
                self->BossLeft = static_cast<int>(ToLong(Get(result, "left"), self->BossLeft + 1));
                if (!quiet) {
                    Toast(UiText::Get("UiMsg_Guild_BossCanceled", "중단한 도전의 횟수 1회를 돌려받았습니다",
                                      "Your challenge was cancelled and the try was refunded"));
                }
            } else if (word == "ok") {
                if (!quiet) {
                    Toast(UiText::Get("UiMsg_Guild_BossCancelOld", "중단한 도전은 기록되지 않았습니다",
                                      "The cancelled challenge was not recorded"));
                }
            } else if (!quiet && word != "invalid_token" && word != "boss_closed") {
                Toast(ResultText(word));
            }
            self->RefreshInfo();
            self->Changed();
        },
        true,
        [self, reqId] {
            if (self) self->_inFlight.erase(reqId);
        });
}

}  // namespace vorlane
