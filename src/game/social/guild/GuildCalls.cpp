// The call frame of every guild function, the words of their results, the member refresh and the guild's actions.
#include <algorithm>

#include "base/Clock.h"
#include "base/Numbers.h"
#include "engine/Time.h"
#include "game/app/server/S2Guard.h"
#include "game/app/server/ServerContext.h"
#include "game/app/title/AuthHelper.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/cosmetics/Appearance.h"
#include "game/content/stages/RestHuntBonus.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/util/UiText.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/UIGuild.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Application.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

// Seconds before the one resend of a spending call whose answer was lost.
constexpr double kRetrySeconds = 1.5;
// Seconds after a second lost answer until a forced Touch asks the server what became of the
// request.
constexpr double kPendingTouchSeconds = 5;
// The least time between two unforced refreshes, counted from the moment of asking.
constexpr double kTouchGapSeconds = 30;
constexpr float kToastSeconds = 2.5F;
constexpr float kProcessingWatchdog = 20;

// One result word with its text key and the Korean and English texts handed to UiText along with
// it.
struct WordText {
    std::string_view word, key, korean, english;
};

// ResultText falls back on the entry at index 3, "network", for a word that is not listed, so that
// entry must keep its place when rows are added or moved.
constexpr WordText kWords[] = {
    {"disabled", "UiMsg_Guild_001", "길드가 아직 열리지 않았습니다", "Guilds are not open yet"},
    {"old_version", "UiMsg_Guild_002", "최신 버전으로 업데이트해 주세요", "Please update to the latest version"},
    {"login", "UiMsg_Guild_003", "로그인이 필요합니다", "Login required"},
    {"network", "UiMsg_Guild_004", "통신 오류 — 잠시 후 다시 시도해 주세요", "Network error — please try again"},
    {"invalid", "UiMsg_Guild_005", "길드 이름은 2~12자(기호 제외)로 정해 주세요", "Guild name must be 2-12 characters"},
    {"prohibited", "UiMsg_Guild_006", "사용할 수 없는 단어가 포함되어 있습니다", "Contains a prohibited word"},
    {"notice_prohibited", "UiMsg_Guild_006", "사용할 수 없는 단어가 포함되어 있습니다", "Contains a prohibited word"},
    {"duplicated", "UiMsg_Guild_007", "이미 사용 중인 길드 이름입니다", "That guild name is already taken"},
    {"already", "UiMsg_Guild_008", "이미 길드에 소속되어 있습니다", "You are already in a guild"},
    {"stage", "UiMsg_Guild_009", "1-3 챕터 진입 후 이용할 수 있습니다", "Available after reaching Chapter 1-3"},
    {"dia", "UiMsg_Guild_010", "다이아가 부족합니다", "Not enough diamonds"},
    {"no_guild", "UiMsg_Guild_011", "존재하지 않는 길드입니다", "This guild no longer exists"},
    {"cooldown", "UiMsg_Guild_012", "탈퇴 후 24시간 동안 가입할 수 없습니다",
     "You cannot join for 24 hours after leaving"},
    {"level", "UiMsg_Guild_013", "길드 가입 레벨 조건을 채우지 못했습니다",
     "You do not meet the guild's level requirement"},
    {"full", "UiMsg_Guild_014", "길드 인원이 가득 찼습니다", "The guild is full"},
    {"requested", "UiMsg_Guild_015", "가입 신청을 보냈습니다", "Join request sent"},
    {"too_many_requests", "UiMsg_Guild_016", "가입 신청은 최대 5곳까지 가능합니다",
     "You can have up to 5 pending requests"},
    {"no_permission", "UiMsg_Guild_017", "권한이 없습니다", "You do not have permission"},
    {"no_request", "UiMsg_Guild_018", "이미 처리된 신청입니다", "This request was already handled"},
    {"rejected", "UiMsg_Guild_019", "가입 신청을 거절했습니다", "Request rejected"},
    {"master_must_transfer", "UiMsg_Guild_020", "길드 마스터는 위임한 뒤 탈퇴할 수 있습니다",
     "Transfer the master role before leaving"},
    {"disbanded", "UiMsg_Guild_021", "길드가 해산되었습니다", "The guild has been disbanded"},
    {"not_member", "UiMsg_Guild_022", "길드원이 아닙니다", "Not a guild member"},
    {"no_member", "UiMsg_Guild_022", "길드원이 아닙니다", "Not a guild member"},
    {"sub_full", "UiMsg_Guild_023", "부마스터는 최대 2명입니다", "Up to 2 sub-masters"},
    {"done", "UiMsg_Guild_024", "오늘은 이미 완료했습니다", "Already done today"},
    {"afford", "UiMsg_Guild_025", "재화가 부족합니다", "Not enough currency"},
    {"no_item", "UiMsg_Guild_026", "판매하지 않는 상품입니다", "This item is not on sale"},
    {"limit", "UiMsg_Guild_027", "이번 주 구매 한도에 도달했습니다", "Weekly purchase limit reached"},
    {"coin", "UiMsg_Guild_028", "길드 코인이 부족합니다", "Not enough guild coins"},
    {"contrib", "UiMsg_Guild_029", "이번 주 기여도가 부족합니다", "Not enough weekly contribution"},
    {"blocked", "UiMsg_Guild_030", "이용이 제한된 계정입니다", "This account is restricted"},
    {"unsaved", "UiMsg_Guild_Unsaved",
     "지금은 기기에 저장할 수 없어 사용하지 않았습니다. 저장이 되면 다시 시도해 주세요",
     "This device can't save right now, so nothing was spent. Try again once saving works"},
    {"boss_off", "UiMsg_Guild_049", "길드 보스가 아직 열리지 않았습니다", "The guild boss is not open yet"},
    {"boss_closed", "UiMsg_Guild_050", "주간 정산 중입니다 (일 22:00~24:00)",
     "Weekly settlement in progress (Sun 22:00-24:00)"},
    {"entry_limit", "UiMsg_Guild_051", "오늘 도전 횟수를 모두 사용했습니다", "No challenges left today"},
    {"invalid_token", "UiMsg_Guild_052", "이미 처리된 도전입니다", "This challenge was already processed"},
    {"busy", "UiMsg_Guild_053", "지금은 도전할 수 없습니다", "You cannot challenge right now"},
    {"invalid_emblem", "UiMsg_Guild_054", "사용할 수 없는 휘장입니다", "Invalid emblem"},
    {"pending", "UiMsg_Guild_059", "서버 응답을 받지 못했습니다. 결과는 잠시 후 자동으로 확인됩니다",
     "No response from the server. The result will be checked automatically shortly"},
    {"need_play", "UiMsg_Guild_BossNeedPlay", "이번 주 길드 보스를 한 번 직접 도전한 뒤 소탕할 수 있습니다",
     "Challenge this week's guild boss once before sweeping"},
    {"same", "UiMsg_Guild_SameName", "지금과 같은 이름입니다", "That is already the guild name"},
};

}  // namespace

// These are the two words that Call gives by itself before anything is sent. Callers use this to
// tell a request that stayed on the device from one that the server may have seen.
bool GuildManager::NeverSent(const std::string& word) {
    return word == "disabled" || word == "login";
}

namespace {

/// The goods that a donation of this type spends.
GOODS_TYPE GoodsOf(const std::string& type) {
    // Any type other than "gold" and "stone" counts as diamonds, the same split that CallDonate
    // uses for its flags.
    if (type == "gold") return GOODS_TYPE::GOLD;
    if (type == "stone") return GOODS_TYPE::PURIFIED_STONE;
    return GOODS_TYPE::DIA;
}

}  // namespace

// ---- The call frame ----

Json GuildManager::BasePayload(Json data) const {
    // Anything that is not an object, such as the nullptr of calls without data, becomes an empty
    // object, so the common fields can be set on it.
    Json payload = data.IsObject() ? std::move(data) : Json::Object();
    payload.Set("ver", Application::Version());
    try {
        if (const AccountManager* account = AccountManager::Existing().Get()) {
            payload.Set("nick", account->NickName);
            payload.Set("level", account->GetPlayerLevel());
            payload.Set("stage", account->BestStage());
            payload.Set("costume", std::to_string(Appearance::Costume()));
            // CurrentPower gives 0 when the power is unknown; the field is then left out, so that
            // 0 is not reported as a real value.
            if (const std::int64_t power = CurrentPower(); power > 0) payload.Set("power", power);
            payload.Set("stonePerMin", FloorToInt64(RestHuntBonus::StonePerMin()));
        }
    } catch (const std::exception&) {
        // What was gathered before stays; the server treats the rest as unknown.
    }
    return payload;
}

// The frame that guild requests pass through. It refuses on the spot when guilds are closed or
// nobody is logged in, adds the common fields, sends, and turns the outcome into one word for
// done. If the session has changed by the time the answer comes, onDropped runs in place of done,
// so state that a caller set for the call has to be released in both.
void GuildManager::Call(const std::string& name, Json data, CallDone done, bool loading,
                        std::function<void()> onDropped) {
    if (!Open()) {
        if (done) done(nullptr, "disabled");
        return;
    }
    if (!AuthHelper::IsLoggedIn()) {
        if (done) done(nullptr, "login");
        return;
    }
    // Taken before sending and checked again on the answer, so that an answer for one session is
    // not applied to another.
    const ServerContext::Snapshot snap = ServerContext::Capture();
    Json payload = S2Guard::TagCid(BasePayload(std::move(data)), snap);
    // Both early refusals return before this line, so each raised count has an answer that lowers
    // it.
    if (loading) Processing(true);
    CallFn(name, std::move(payload),
           [snap, loading, done = std::move(done), onDropped = std::move(onDropped)](const CloudResult& result) {
               // Lowered before the session check, because a dropped answer must release the
               // loading cover too.
               if (loading) Processing(false);
               if (!snap.StillCurrent()) {
                   if (onDropped) onDropped();
                   return;
               }
               if (!result.Ok()) {
                   // A refusal that is final passes its message on as the word. Every other
                   // failure becomes "network", the word on which callers resend or keep a request
                   // pending, since the server may have acted without its answer getting through.
                   if (done) done(nullptr, RefusedForGood(result.code) ? result.message : "network");
                   return;
               }
               if (!result.value.IsObject()) {
                   // Cleared so that a rejected word from an earlier answer does not turn up in a
                   // later message.
                   LastRejectWord.clear();
                   if (done) done(nullptr, "empty");
                   return;
               }
               const Json& word = result.value["word"];
               // Kept for WithWord, which adds it to the message about prohibited words. The next
               // answer overwrites it, so the text has to be built before then.
               LastRejectWord = word.IsNull() ? std::string() : word.ToText();
               const Json& res = result.value["result"];
               // An answer without a result gives an empty word, which callers treat as neither
               // "ok" nor "network".
               if (done) done(result.value, res.IsNull() ? std::string() : res.ToText());
           });
}

void GuildManager::CallFn(const std::string& name, Json payload, CloudCallback done) {
    // One backend serves every region: FUNCTIONS_REGION names the deployment's, and the connection is already there.
    Cloud::Functions().Call(name, std::move(payload), std::move(done));
}

// Turns a result word into the text for the player. "ok" has no text, which Toast takes as nothing
// to show. An unlisted word, such as "error" or "empty", gets the network text.
std::string GuildManager::ResultText(const std::string& res) {
    if (res == "ok") return {};
    const auto found = std::ranges::find(kWords, std::string_view(res), &WordText::word);
    const WordText& text = found != std::end(kWords) ? *found : kWords[3];
    std::string message = UiText::Get(text.key, text.korean, text.english);
    if (res == "prohibited" || res == "notice_prohibited") message = WithWord(std::move(message));
    return message;
}

std::string GuildManager::WithWord(std::string msg) {
    if (!LastRejectWord.empty()) msg += " : " + LastRejectWord;
    return msg;
}

void GuildManager::Toast(const std::string& msg) {
    if (msg.empty() || !UISystem::Instance) return;
    UISystem::Instance->SetMsg(msg, kToastSeconds);
}

// Counts the calls that want the loading cover, so that overlapping ones share it: two calls take
// the count to 1 and 2, the first answer brings it to 1 with the cover still up, and the second
// brings it to 0 and hides it. A surplus release at 0 does nothing.
void GuildManager::Processing(bool on) {
    if (!UISystem::Instance) return;
    try {
        if (on) {
            if (++_procCount == 1) UISystem::Instance->ShowProcessing(kProcessingWatchdog);
        } else if (_procCount >= 1 && --_procCount == 0) {
            UISystem::Instance->HideProcessing();
        }
    } catch (const std::exception&) {
    }
}

// Prefers the power recorded before the team's share and asks for the current one only when none
// is recorded. Without a hero, or if reading fails, it gives 0.
std::int64_t GuildManager::CurrentPower() {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!hero) return 0;
    try {
        const std::int64_t recorded = hero->BeforeTeamPower();
        return recorded > 0 ? recorded : hero->GetPower();
    } catch (const std::exception&) {
        return 0;
    }
}

// A listener's exception stops here, because callers still have work after this call, such as
// running their done.
void GuildManager::Changed() {
    try {
        OnChanged.Raise();
    } catch (const std::exception&) {
    }
}

// ---- The member refresh ----

void GuildManager::Touch(std::function<void()> onDone, bool force, bool quiet) {
    const double now = Time::RealSinceStart();
    // A forced refresh skips only the time gap; it does not run beside another refresh. In each of
    // these cases onDone still runs, so it means that the refresh is over, not that new data has
    // come.
    if (!Open() || _touchInFlight || (!force && now < _nextTouch)) {
        if (onDone) onDone();
        return;
    }
    _touchInFlight = true;
    // Numbers this refresh, so that a late drop can be matched to the one that holds the flag.
    const int seq = ++_touchSeq;
    // Counted from the request and not from its answer: a refresh asked at 100 holds back unforced
    // ones until 130, even if it fails.
    _nextTouch = now + kTouchGapSeconds;
    const double requestedAt = now;
    // The day is taken when asking. If the day changes before the answer comes, StateDay still
    // names the day the request was made on.
    const std::int64_t requestDay = KstDay();

    // Ids to cancel travel with the refresh. With none, the payload stays null and BasePayload
    // makes an object of it.
    const std::vector<std::string> cancel = CancelList();
    Json payload;
    if (!cancel.empty()) {
        Json ids = Json::Array();
        for (const std::string& id : cancel) ids.Push(id);
        payload = Json::Object({{"cancel", std::move(ids)}});
    }
    // The loading cover is for a forced refresh that is not quiet, and only while the guild window
    // is open; background refreshes do not block the screen.
    const bool cover = force && !quiet && UIGuild::IsShown();
    const Ref<GuildManager> self(this);
    Call(
        "guildTouch", std::move(payload),
        [self, onDone, requestedAt, requestDay](const Json& result, const std::string& word) {
            if (!self) return;
            // Cleared before the rest, so that anything run from this answer, onDone included, can
            // ask for the next refresh.
            self->_touchInFlight = false;
            // A failed call brings no object; what is known locally then stays as it was.
            if (result.IsObject()) {
                // The coin is read whatever the word is, so it also follows for a player without a
                // guild.
                self->Coin = ToLong(result["coin"], self->Coin);
                if (word == "ok") {
                    self->Gid = Str(result, "gid");
                    self->Role = Str(result, "role");
                    self->WeekContrib = ToLong(result["weekContrib"], 0);
                    self->CheckedInToday = ToBool(result["checkedIn"]);
                    const Json& donated = result["donated"];
                    self->DonatedGold = ToBool(Get(donated, "gold"));
                    self->DonatedStone = ToBool(Get(donated, "stone"));
                    self->DonatedDia = ToBool(Get(donated, "dia"));
                    self->BossLeft = static_cast<int>(ToLong(result["bossLeft"], self->BossLeft));
                    self->MyBossWeekDmg = ToDouble(result["bossWeekDmg"], 0);
                    // An answer to a refresh asked before the last hit knows nothing of it.
                    if (requestedAt >= self->_bossLastDmgAt) self->BossLastDmg = ToDouble(result["bossLastDmg"], 0);
                    self->StateDay = requestDay;
                    // Emptied first, so that items missing from the answer do not keep their old
                    // purchase counts.
                    self->ShopBought.clear();
                    for (const JsonMember& bought : result["shopBought"].Members()) {
                        self->ShopBought[bought.key] = static_cast<int>(ToLong(bought.value, 0));
                    }
                    self->RefreshInfo();
                } else if (word == "none") {
                    // The server says the player is in no guild. LeaveLocal runs first, and the
                    // leaving time and open requests are then filled in from the answer.
                    self->LeaveLocal();
                    self->LeftAt = ToLong(result["leftAt"], 0);
                    self->MyRequests.clear();
                    for (const Json& gid : AsList(result["requests"])) self->MyRequests.push_back(gid.ToText());
                }
                // Outside the branches on purpose: requests still pending are settled for a player
                // without a guild too.
                if (result.Has("ops")) self->ReconcilePending(result["ops"]);
            }
            self->Changed();
            if (onDone) onDone();
        },
        cover,
        [self, seq] {
            // A dropped refresh releases the flag only while it is the latest. If number 4 is
            // dropped when number 5 is already running, the flag stays with 5.
            if (self && self->_touchSeq == seq) self->_touchInFlight = false;
        });
}

// ---- Spending actions ----

void GuildManager::Create(const std::string& name, const std::string& notice, bool approve, int minLevel,
                          WordDone done) {
    Create(name, notice, approve, minLevel, nullptr, std::move(done));
}

// Pays first and asks afterwards: the diamonds leave and a pending record is written in one save,
// then the request goes out. The answer either keeps the payment or refunds it in CallDiaSpend.
// The checks before the payment only spare a request that is bound to fail.
void GuildManager::Create(const std::string& name, const std::string& notice, bool approve, int minLevel,
                          const std::vector<int>* emblem, WordDone done) {
    AccountManager* account = AccountManager::Existing().Get();
    if (!account) {
        if (done) done("error");
        return;
    }
    if (account->Dia < CreateCost) {
        if (done) done("dia");
        return;
    }
    // The price is fixed here and carried along, so a refund returns the amount that was paid,
    // even if CreateCost changes in the meantime.
    const std::int64_t cost = CreateCost;
    const std::string reqId = NewReqId();
    {
        // The payment and the record of the request that it waits on land together, before the server hears of it.
        const auto whole = SaveTransaction::Scope();
        account->AddGoods(GOODS_TYPE::DIA, -cost);
        AddPending(reqId, "create", cost, "", false);
        CommitLocal("guild_create");
    }
    // Checked after the save scope has closed and before the request leaves. When it reports true,
    // the player is told "unsaved" and the server hears nothing.
    if (TakeBackUnkept(reqId)) {
        if (done) done("unsaved");
        return;
    }
    _inFlight.insert(reqId);

    Json payload = Json::Object({{"name", name},
                                 {"notice", notice},
                                 {"joinType", approve ? "approve" : "free"},
                                 {"minLevel", minLevel},
                                 {"reqId", reqId}});
    // An emblem needs its four values; a null or shorter list is left out of the request.
    if (emblem && emblem->size() >= 4) {
        payload.Set("emblem", EmblemDict({(*emblem)[0], (*emblem)[1], (*emblem)[2], (*emblem)[3]}));
    }
    DiaSpendOutcome outcome;
    // Runs only after an accepted answer. The guild and role are set at once so that the UI can
    // use them, and the forced refresh fetches the rest.
    outcome.applied = [](GuildManager& self, const Json& result) {
        self.Gid = Str(result, "gid");
        self.Role = "master";
        self.RefreshInfo();
        self.Touch({}, true);
    };
    outcome.okReason = "guild_create_ok";
    outcome.refundReason = "guild_create_refund";
    CallDiaSpend("guildCreate", std::move(payload), reqId, cost, std::move(outcome), std::move(done), 1);
}

// Sends a request whose diamonds are already paid and settles it. "ok" keeps the payment, a
// refusal gives it back, and a lost answer does neither, because the server may have carried the
// request out. The outcome supplies what differs between callers: an extra check of the answer,
// the local changes, and the reasons given to CommitLocal.
void GuildManager::CallDiaSpend(std::string function, Json payload, std::string reqId, std::int64_t cost,
                                DiaSpendOutcome outcome, WordDone done, int tries) {
    const Ref<GuildManager> self(this);
    Call(
        function, payload,
        [self, function, payload, reqId, cost, outcome, done, tries](const Json& result, std::string word) {
            if (!self) return;
            // A resend that never left the device knows no more than the lost answer before it.
            if (tries > 1 && NeverSent(word)) word = "network";
            if (word == "network" && tries == 1) {
                // The resend carries the same payload and request id, so it names the same request
                // and not a second purchase.
                self->Retry(kRetrySeconds, [self, function, payload, reqId, cost, outcome, done] {
                    if (self) self->CallDiaSpend(function, payload, reqId, cost, outcome, done, 2);
                });
                return;
            }
            self->_inFlight.erase(reqId);
            // No refund and no RemovePending here: the record stays until a refresh brings the
            // server's word. The caller hears "pending", which has a text of its own.
            if (word == "network") {
                self->Changed();
                self->Retry(kPendingTouchSeconds, [self] {
                    if (self) self->Touch({}, true);
                });
                if (done) done("pending");
                return;
            }
            // An "ok" that does not confirm what was paid for is turned into "error", and so takes
            // the refund path below.
            if (word == "ok" && outcome.accepted && !outcome.accepted(result)) word = "error";
            {
                // A refund and the end of the request that it settles land together.
                const auto whole = SaveTransaction::Scope();
                if (word != "ok" && cost > 0) {
                    if (AccountManager* account = AccountManager::Existing().Get())
                        account->AddGoods(GOODS_TYPE::DIA, cost);
                }
                self->RemovePending(reqId, false);
                CommitLocal(word == "ok" ? outcome.okReason : outcome.refundReason);
            }
            // Runs after the save scope has closed, and before listeners and the caller hear of
            // the result.
            if (word == "ok" && outcome.applied) outcome.applied(*self, result);
            self->Changed();
            if (done) done(word);
        },
        true,
        [self, reqId] {
            // A dropped answer clears only the live mark. The pending record stays, and nothing is
            // refunded.
            if (self) self->_inFlight.erase(reqId);
        });
}

// The same pay, record and send steps as Create, sent through "guildUpdate". The request id and
// the "renamed" check set it apart from the free updates that use the same function.
void GuildManager::Rename(const std::string& name, WordDone done) {
    AccountManager* account = AccountManager::Existing().Get();
    if (!account) {
        if (done) done("error");
        return;
    }
    const std::int64_t cost = RenameCost;
    if (account->Dia < cost) {
        if (done) done("dia");
        return;
    }
    const std::string reqId = NewReqId();
    {
        const auto whole = SaveTransaction::Scope();
        // With a cost of 0 no goods move, but the request is still recorded and sent in the same
        // way.
        if (cost > 0) account->AddGoods(GOODS_TYPE::DIA, -cost);
        AddPending(reqId, "rename", cost, "", false);
        CommitLocal("guild_rename");
    }
    if (TakeBackUnkept(reqId)) {
        if (done) done("unsaved");
        return;
    }
    _inFlight.insert(reqId);
    DiaSpendOutcome outcome;
    // The server has to confirm the new name itself; a plain "ok" without "renamed" gives the
    // diamonds back.
    outcome.accepted = [](const Json& result) { return ToBool(Get(result, "renamed")); };
    outcome.applied = [](GuildManager& self, const Json&) { self.RefreshInfo(); };
    outcome.okReason = "guild_rename_ok";
    outcome.refundReason = "guild_rename_refund";
    CallDiaSpend("guildUpdate", Json::Object({{"name", name}, {"reqId", reqId}}), reqId, cost, std::move(outcome),
                 std::move(done), 1);
}

// Takes the goods, records the donation and sends it. An askedCost of 1 or more is the amount
// used, while 0 or less means the regular DonateCost of the type.
void GuildManager::Donate(const std::string& type, AnswerDone done, std::int64_t askedCost) {
    const std::int64_t cost = askedCost >= 1 ? askedCost : DonateCost(type);
    if (!CanAfford(type, cost)) {
        if (done) done("afford", nullptr);
        return;
    }
    const std::string reqId = NewReqId();
    {
        // The payment, the mission correction and the pending record share one save scope.
        const auto whole = SaveTransaction::Scope();
        if (cost > 0) {
            if (AccountManager* account = AccountManager::Existing().Get()) account->AddGoods(GoodsOf(type), -cost);
            // Spending gold counts towards its mission at once; the count waits for the server's word here.
            if (type == "gold") QuestUseGold(-cost);
        }
        AddPending(reqId, "donate", cost, type, false);
        CommitLocal("guild_donate");
    }
    if (TakeBackUnkept(reqId)) {
        if (done) done("unsaved", nullptr);
        return;
    }
    _inFlight.insert(reqId);
    CallDonate(Json::Object({{"type", type}, {"reqId", reqId}}), reqId, type, cost, std::move(done), 1);
}

// Settles a donation by the same rules as CallDiaSpend, but in the goods of its type and with the
// mission count for gold. It resends once, then leaves the donation pending.
void GuildManager::CallDonate(Json payload, std::string reqId, std::string type, std::int64_t cost, AnswerDone done,
                              int tries) {
    const Ref<GuildManager> self(this);
    Call(
        "guildDonate", payload,
        [self, payload, reqId, type, cost, done, tries](const Json& answer, const std::string& answered) {
            if (!self) return;
            // Only a resend turns "disabled" or "login" into "network"; on the first try they mean
            // that nothing was sent, and the goods go back.
            const std::string word = tries > 1 && NeverSent(answered) ? "network" : answered;
            if (word == "network" && tries == 1) {
                self->Retry(kRetrySeconds, [self, payload, reqId, type, cost, done] {
                    if (self) self->CallDonate(payload, reqId, type, cost, done, 2);
                });
                return;
            }
            self->_inFlight.erase(reqId);
            if (word == "network") {
                self->Changed();
                self->Retry(kPendingTouchSeconds, [self] {
                    if (self) self->Touch({}, true);
                });
                if (done) done("pending", nullptr);
                return;
            }
            {
                const auto whole = SaveTransaction::Scope();
                // Every word other than "ok" returns the goods, "done" included, since that
                // donation was not taken a second time.
                if (word != "ok" && cost > 0) {
                    if (AccountManager* account = AccountManager::Existing().Get())
                        account->AddGoods(GoodsOf(type), cost);
                }
                // Puts back the count that Donate held off. For 1000 gold, Donate corrects the
                // mission by -1000, and an "ok" adds 1000 here; after a refusal the correction
                // stands, as no gold was spent.
                if (word == "ok" && type == "gold") QuestUseGold(cost);
                self->RemovePending(reqId, false);
                CommitLocal(word == "ok" ? "guild_donate_ok" : "guild_donate_refund");
            }
            Json result = answer;
            if (word == "ok") {
                // The answer's coin is what this donation earned and is added, while weekContrib
                // is a new total and replaces the old one.
                self->Coin += ToLong(Get(result, "coin"), 0);
                self->WeekContrib = ToLong(Get(result, "weekContrib"), self->WeekContrib);
            }
            // "done" means that today's donation of this type was already made, so its flag is set
            // as well, although nothing was earned now.
            if (word == "ok" || word == "done") {
                if (type == "gold") {
                    self->DonatedGold = true;
                } else if (type == "stone") {
                    self->DonatedStone = true;
                } else {
                    self->DonatedDia = true;
                }
                if (result.IsObject() && !result.Has("costPaid")) result.Set("costPaid", cost);
            }
            self->Changed();
            if (done) done(word, result);
        },
        true,
        [self, reqId] {
            if (self) self->_inFlight.erase(reqId);
        });
}

// Guild coins are kept by the server, so nothing is paid locally and no pending record is needed.
// The request id is made once here and is shared by both tries.
void GuildManager::ShopBuy(const std::string& id, ShopDone done) {
    CallShopBuy(Json::Object({{"id", id}, {"reqId", NewReqId()}}), id, std::move(done), 1);
}

// Resends once after a network failure; a second failure goes to done as "network". The coins and
// the bought count change only on "ok".
void GuildManager::CallShopBuy(Json payload, std::string id, ShopDone done, int tries) {
    const Ref<GuildManager> self(this);
    Call("guildShopBuy", payload, [self, payload, id, done, tries](const Json& result, const std::string& word) {
        if (!self) return;
        if (word == "network" && tries == 1) {
            self->Retry(kRetrySeconds, [self, payload, id, done] {
                if (self) self->CallShopBuy(payload, id, done, 2);
            });
            return;
        }
        // -1 tells the caller that the number left is unknown, either because the purchase failed
        // or because the answer did not say.
        int left = -1;
        if (word == "ok") {
            self->Coin = ToLong(Get(result, "coin"), self->Coin);
            self->ShopBought[id] = static_cast<int>(ToLong(Get(result, "bought"), 0));
            left = static_cast<int>(ToLong(Get(result, "left"), -1));
        }
        self->Changed();
        if (done) done(word, left);
    });
}

// ---- The other actions ----

void GuildManager::Join(const std::string& gid, WordDone done, std::function<void()> onDropped) {
    // "ok" means the player is a member at once. "requested" means the guild approves its members,
    // so only the open request is noted, and noted once. A dropped answer goes to the caller's
    // onDropped.
    const Ref<GuildManager> self(this);
    Call(
        "guildJoin", Json::Object({{"gid", gid}}),
        [self, gid, done](const Json&, const std::string& word) {
            if (!self) return;
            if (word == "ok") {
                // Guild and role are set before the refreshes, so the UI shows the membership
                // without waiting for them.
                self->Gid = gid;
                self->Role = "member";
                self->RefreshInfo();
                self->Touch({}, true);
            } else if (word == "requested" && std::ranges::find(self->MyRequests, gid) == self->MyRequests.end()) {
                self->MyRequests.push_back(gid);
            }
            self->Changed();
            if (done) done(word);
        },
        true, std::move(onDropped));
}

void GuildManager::CancelRequest(const std::string& gid, WordDone done, std::function<void()> onDropped) {
    const Ref<GuildManager> self(this);
    Call(
        "guildCancelRequest", Json::Object({{"gid", gid}}),
        [self, gid, done](const Json&, const std::string& word) {
            if (!self) return;
            // Only the server's word that the request is gone removes it; after any other it may still be accepted.
            if (word == "ok" || word == "no_request") std::erase(self->MyRequests, gid);
            self->Changed();
            if (done) done(word);
        },
        true, std::move(onDropped));
}

// Changes no local state and raises no change event; the caller has to refresh what it shows from
// the word it gets.
void GuildManager::HandleRequest(const std::string& uid, bool accept, WordDone done) {
    Call("guildHandleRequest", Json::Object({{"uid", uid}, {"accept", accept}}),
         [done](const Json&, const std::string& word) {
             if (done) done(word);
         });
}

void GuildManager::Leave(WordDone done) {
    const Ref<GuildManager> self(this);
    Call("guildLeave", nullptr, [self, done](const Json&, const std::string& word) {
        if (!self) return;
        // "disbanded" also ends the membership, so both words clear the local guild state.
        if (word == "ok" || word == "disbanded") {
            self->LeaveLocal();
            // Set after LeaveLocal, from the device's clock. A later refresh that answers "none"
            // replaces it with the server's time.
            self->LeftAt = Clock::UnixMs();
        }
        self->Changed();
        if (done) done(word);
    });
}

void GuildManager::Kick(const std::string& uid, WordDone done) {
    Call("guildKick", Json::Object({{"uid", uid}}), [done](const Json&, const std::string& word) {
        if (done) done(word);
    });
}

// Changes another member's role. Only handing over the master role also changes the player's own.
void GuildManager::SetRole(const std::string& uid, const std::string& role, WordDone done) {
    const Ref<GuildManager> self(this);
    Call("guildSetRole", Json::Object({{"uid", uid}, {"role", role}}),
         [self, role, done](const Json& result, const std::string& word) {
             if (!self) return;
             if (word == "ok" && role == "master") {
                 const std::string mine = Str(result, "myRole");
                 // The former master takes the role that the server names, or "sub" when it names
                 // none.
                 self->Role = mine.empty() ? "sub" : mine;
             }
             self->Changed();
             if (done) done(word);
         });
}

// Sends only what is to change: a null notice or joinType and a negative minLevel are left out. A
// minLevel of 0 is a real value and is sent.
void GuildManager::UpdateInfo(const std::string* notice, const std::string* joinType, int minLevel, WordDone done) {
    Json payload = Json::Object();
    if (notice) payload.Set("notice", *notice);
    if (joinType) payload.Set("joinType", *joinType);
    if (minLevel >= 0) payload.Set("minLevel", minLevel);
    Call("guildUpdate", std::move(payload), [done](const Json&, const std::string& word) {
        if (done) done(word);
    });
}

// The order of the array is fixed: {1, 2, 3, 4} becomes s 1, sc 2, y 3 and yc 4.
Json GuildManager::EmblemDict(const std::array<int, 4>& emblem) {
    return Json::Object({{"s", emblem[0]}, {"sc", emblem[1]}, {"y", emblem[2]}, {"yc", emblem[3]}});
}

void GuildManager::UpdateEmblem(const std::array<int, 4>& emblem, WordDone done) {
    const Ref<GuildManager> self(this);
    Call("guildUpdate", Json::Object({{"emblem", EmblemDict(emblem)}}),
         [self, done](const Json&, const std::string& word) {
             // Only the refresh needs the manager; done gets the word even if the manager is gone.
             if (self && word == "ok") self->RefreshInfo();
             if (done) done(word);
         });
}

// "done" means that today's check-in was already made, so it sets the flag too, but coins are
// added only for a new "ok". The answer's coin is the gain and not the balance.
void GuildManager::CheckIn(AnswerDone done) {
    const Ref<GuildManager> self(this);
    Call("guildCheckIn", nullptr, [self, done](const Json& result, const std::string& word) {
        if (!self) return;
        if (word == "ok" || word == "done") self->CheckedInToday = true;
        if (word == "ok") self->Coin += ToLong(Get(result, "coin"), 0);
        self->Changed();
        if (done) done(word, result);
    });
}

}  // namespace vorlane
