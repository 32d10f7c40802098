// A raid's damage goes to `submitRaidHit` once, with the token of its own entry, and is kept on the device until the
// server has answered it: a busy server is asked again, a lost answer is sent again before the next entry.

#include <algorithm>

#include "base/Format.h"
#include "base/Strings.h"
#include "engine/Time.h"
#include "game/app/server/ServerContext.h"
#include "game/battle/actors/CostumeControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/rift/CrystalRankBoards.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"

namespace vorlane {

// Starts a chain of sends for one token and reports its end through `onDone`. Attempt 0 is a fresh
// start and higher numbers come from RetrySubmitAfter. With the crystal disabled or no token, it
// reports failure at once and sends nothing.
void CrystalManager::SubmitRaidHit(double rawDamage, const std::string& token, bool entryFree, SubmitDone onDone,
                                   int attempt) {
    if (!CrystalEnabled || token.empty()) {
        if (onDone) onDone(false, 0);
        return;
    }
    if (attempt == 0) {
        if (_submitToastedToken == token) _submitToastedToken.clear();
        // The chain counts as running through its retries, so that a season's turn leaves its token in place.
        ++_submitsRunning;
        // The callback is wrapped on the first attempt only and handed on through the retries, so
        // the counter goes down once for the whole chain. The wrapper also tests the caller's
        // callback, which lets OnSubmitAnswer call `onDone` without a check.
        onDone = [this, onDone](bool ok, double applied) {
            --_submitsRunning;
            if (onDone) onDone(ok, applied);
        };
    }
    // Cleared before each send, so a failed answer can't leave the previous hit's kill standing.
    LastHitKilledByMe = false;
    const Ref<AccountManager> account = AccountManager::Existing();
    const std::string nick = account ? account->NickName : std::string();
    const Json payload =
        Json::Object({{"rawDamage", rawDamage}, {"entryToken", token}, {"nick", nick}, {"costume", MyCostumeKey()}});
    const ServerContext::Snapshot snap = ServerContext::Capture();
    // The season is taken at the time of sending, so that the rank in the answer is filed under
    // the season the hit was sent in, even if the season turns meanwhile.
    const std::string season = SeasonIdNow();
    CallCrystal("submitRaidHit", payload,
                Bind([this, rawDamage, token, entryFree, onDone, attempt, season, snap](const CloudResult& answer) {
                    OnSubmitAnswer(answer, rawDamage, token, entryFree, onDone, attempt, season, snap.StillCurrent());
                }));
}

void CrystalManager::OnSubmitAnswer(const CloudResult& answer, double rawDamage, const std::string& token,
                                    bool entryFree, const SubmitDone& onDone, int attempt, const std::string& season,
                                    bool current) {
    // After a failed call, or one whose server context has changed, it isn't known whether the hit
    // counted. The token and the stored hit are left in place, so that ResubmitUnsentHit can send
    // the same token again.
    if (!current || !answer.Ok()) {
        onDone(false, 0);
        return;
    }
    const Json& data = answer.value;
    const std::string word = data.IsObject() ? data["result"].ToText() : std::string();
    if (word == "retry") {
        if (attempt < SUBMIT_RETRY_MAX) {
            // The wait grows by a second per attempt: attempt 0 waits 1 second and returns as
            // attempt 1, which waits 2. `onDone` isn't called here, because the chain goes on.
            Start(RetrySubmitAfter(static_cast<float>(attempt + 1), rawDamage, token, entryFree, onDone, attempt + 1));
            return;
        }
        _submitToastedToken = token;
        Toast(UiText::Get("UiMsg_Crystal_019", "서버가 혼잡하다 — 타격이 아직 반영되지 않았다(토큰 보존)",
                          "Server busy — hit not applied yet (token kept)"));
        onDone(false, 0);
        return;
    }
    // Answered for good. A newer raid's token is not this one's to clear.
    if (PendingEntryToken == token) PendingEntryToken.clear();
    // The stored hit is dropped only if it is this very one, and before the refund below, so a
    // ticket given back is not followed by a resend of the same hit.
    if (_unsent && _unsent->token == token) StoreUnsent(std::nullopt);
    if (word == "closed") {
        // A closed raid is a final answer, but it reports failure, since no damage was applied;
        // the refund passes on whether the entry was free.
        RefundTicket(BattleKind::Raid, entryFree);
        _submitToastedToken = token;
        Toast(UiText::Get("UiMsg_Crystal_020", "보스가 이미 처치되어 입장권 1장을 돌려받았다",
                          "Boss already slain — ticket refunded"));
        onDone(false, 0);
        return;
    }
    double applied = 0;
    if (data.IsObject()) {
        applied = ToDouble(data["applied"], 0);
        // Fields missing from the answer leave the known values alone, and the known value is also
        // the fallback for one that can't be read. The health is stamped with its time of arrival.
        if (data.Has("hp")) {
            RaidHp = ToDouble(data["hp"], RaidHp);
            _hpRecvAt = Time::RealSinceStart();
        }
        if (data.Has("hpMax")) RaidHpMax = ToDouble(data["hpMax"], RaidHpMax);
        if (data.Has("myApplied")) RaidMyApplied = ToDouble(data["myApplied"], RaidMyApplied);
        if (data.Has("finalAt")) MarkFinal(ToLong(data["finalAt"], 0), true);
        if (data.Has("killed")) Killed = ToBool(data["killed"]);
        // The end of the fever and the best hit only move upward, so a late or smaller answer
        // can't shorten or lower them.
        if (data.Has("feverUntil")) FeverUntilMs = std::max(FeverUntilMs, ToLong(data["feverUntil"], 0));
        if (data.Has("myTotalRaw")) RaidMyTotalRaw = ToDouble(data["myTotalRaw"], RaidMyTotalRaw);
        if (data.Has("rawDamage")) RaidMyBestRaw = std::max(RaidMyBestRaw, ToDouble(data["rawDamage"], 0));
        // Unlike the fields above, these three are overwritten even when they are missing, so an
        // answer without a rank gives 0, which ShowRaidResult takes as nothing to show.
        LastHitKilledByMe = ToBool(data["killedByMe"]);
        LastRank = ToInt(data["myRank"], 0);
        LastRankTotal = ToInt(data["rankTotal"], 0);
        // Saved only when this answer brought the total, and after the rank fields are set, so the
        // cached total and rank belong together.
        if (data.Has("myTotalRaw")) CrystalMyRankCache::Save(season, RaidMyTotalRaw, LastRank, LastRankTotal);
        if (LastHitKilledByMe) {
            const Ref<AccountManager> account = AccountManager::Existing();
            KillerNick = account ? account->NickName : std::string();
        }
    }
    RefreshHub();
    // An answer that isn't an object still counts as accepted, with 0 applied. The state is
    // updated before the callback, because ShowRaidResult reads it from there.
    onDone(true, applied);
}

// The token and callback are taken by value: the coroutine resumes after its caller has returned,
// when references would be dangling.
Routine CrystalManager::RetrySubmitAfter(float sec, double rawDamage, std::string token, bool entryFree,
                                         SubmitDone onDone, int attempt) {
    co_await RealSeconds(sec);
    SubmitRaidHit(rawDamage, token, entryFree, std::move(onDone), attempt);
}

// `then` runs whether there was nothing to send, the send succeeded or it failed, so the caller
// can go on in each case.
void CrystalManager::ResubmitUnsentHit(std::function<void()> then, bool showResult) {
    if (!_unsent) {
        if (then) then();
        return;
    }
    // A copy, because a final answer clears `_unsent` before the callback reads the damage.
    const UnsentHit hit = *_unsent;
    SubmitRaidHit(hit.rawDamage, hit.token, hit.free, Bind([this, hit, then, showResult](bool ok, double applied) {
                      if (ok && showResult) ShowRaidResult(hit.rawDamage, applied);
                      if (then) then();
                  }),
                  0);
}

// Memory and device change together, and the flush writes the hit out at once, so it isn't lost if
// the game is closed before the answer arrives.
void CrystalManager::StoreUnsent(std::optional<UnsentHit> hit) {
    _unsent = std::move(hit);
    if (_unsent) {
        Preferences::SetString(
            PREF_UNSENT_HIT,
            Json::Object({{"token", _unsent->token}, {"raw", _unsent->rawDamage}, {"free", _unsent->free}}).Dump());
    } else {
        Preferences::DeleteKey(PREF_UNSENT_HIT);
    }
    Preferences::Flush();
}

void CrystalManager::LoadUnsent() {
    const std::optional<Json> stored = Json::Parse(Preferences::GetString(PREF_UNSENT_HIT));
    // Nothing stored, unreadable text or a missing token leaves `_unsent` untouched, as a hit
    // can't be sent without its token.
    if (!stored || !stored->IsObject() || (*stored)["token"].ToText().empty()) return;
    _unsent = UnsentHit{(*stored)["token"].ToText(), ToDouble((*stored)["raw"], 0), ToBool((*stored)["free"])};
}

std::string CrystalManager::MyCostumeKey() {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!hero || !hero->costumeControl) return {};
    return hero->costumeControl->currentCostumeName;
}

// Only the damage and the applied amount are passed in; the kill, totals and rank are read from
// the members OnSubmitAnswer has just filled, so this has to run after it.
void CrystalManager::ShowRaidResult(double dmg, double applied) {
    std::string text;
    if (LastHitKilledByMe) {
        text += UiText::Get("UiMsg_Crystal_027", "[FFD27A]마지막 일격! 보스를 처치했다[-]",
                            "[FFD27A]Final blow! Boss slain[-]") +
                "\n";
    }
    text +=
        UiText::Get("UiMsg_Crystal_028", "이번 타격 : ", "This hit : ") + "[faefdf]" + Utility::ToPowerString(dmg) +
        "[-]" +
        Utility::FmtSafe(UiText::Get("UiMsg_Crystal_029", "  (보스 HP -{0})", "  (boss HP -{0})"), FormatNum(applied)) +
        "\n";
    text += UiText::Get("UiMsg_Crystal_030", "이번 레이드 누적 : ", "Raid total : ") + "[faefdf]" +
            FormatNum(RaidMyTotalRaw) + "[-]\n";
    if (RaidHpMax > 0) {
        text += UiText::Get("UiMsg_Crystal_031", "보스 HP 기여 : ", "Boss HP share : ") +
                Utility::FmtSafe("[FFD27A]{0}[-]",
                                 Utility::PercentText(std::min(100.0, RaidMyApplied / RaidHpMax * 100), "#,0.00")) +
                "\n";
    }
    if (LastRank > 0) {
        text += Utility::FmtSafe(UiText::Get("UiMsg_Crystal_032", "현재 순위 : [FFD27A]{0:#,0}위[-] / {1:#,0}명",
                                             "Rank : [FFD27A]#{0:#,0}[-] / {1:#,0}"),
                                 LastRank, LastRankTotal) +
                "\n";
    }
    // The killer is named only if it was somebody else, since the player's own final blow already
    // heads the text.
    if (!LastHitKilledByMe && Killed && !KillerNick.empty()) {
        text += UiText::Get("UiMsg_Crystal_033", "마지막 일격 : ", "Final blow : ") +
                CrystalManager::ShownName(KillerUid, KillerNick) + "\n";
    }
    // Each part ends with a line break, so the last one is cut off here.
    text = TrimEnd(text);
    LastToast = text;
    if (UISystem::Instance) {
        UISystem::Instance->OpenInformationPopup("DungeonName_9002", text, "");
    } else {
        Toast(text);
    }
}

}  // namespace vorlane
