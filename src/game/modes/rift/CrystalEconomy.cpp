// The player's side of the rift's economy: raid tickets topped up each rift day of the boss phase, the shards, the
// day's donations, and the donation itself, which the server applies and caps. Also the door of every rift function.

#include <algorithm>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "base/Strings.h"
#include "engine/Time.h"
#include "game/app/server/S2Guard.h"
#include "game/app/server/ServerContext.h"
#include "game/app/title/AuthHelper.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/rift/CrystalCycle.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/rift/CrystalRemoteConfig.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

constexpr int kMostFreeRaids = 20;
constexpr std::size_t kDonationIdBytes = 12;
/// How long after an answer that left a donation waiting it is sent again.
constexpr double kDonationResendSeconds = 5;

std::shared_ptr<TicketData> FindTicket(TICKET_TYPE type) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return nullptr;
    const auto* list = account->TicketDic.Find(static_cast<int>(type));
    if (list == nullptr) return nullptr;
    const int key =
        type == TICKET_TYPE::CRYSTAL ? CrystalManager::TICKET_KEY_PERSONAL : CrystalManager::TICKET_KEY_RAID;
    const auto found = std::ranges::find_if(*list, [key](const auto& ticket) { return ticket->TicketKey == key; });
    return found != list->end() ? *found : nullptr;
}

std::shared_ptr<InvenMaterial> FindShards() {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return nullptr;
    const auto found = std::ranges::find_if(account->MaterialList, [](const auto& material) {
        return material->MaterialKey == CrystalManager::MATERIAL_KEY;
    });
    return found != account->MaterialList.end() ? *found : nullptr;
}

}  // namespace

int CrystalManager::FreeRaidPerDay() {
    const int remote = CrystalRemoteConfig::EntryPerDay;
    return remote <= 0 ? FREE_RAID : std::min(remote, kMostFreeRaids);
}

void CrystalManager::EnsureWeeklyTickets() {
    const Ref<CrystalManager> self = Existing();
    if (!self || self->CurrentPhase != Phase::Boss) return;
    const std::string period = CrystalCycle::TicketRoundId();
    const int cap = FreeRaidPerDay();
    if (_ticketCheckedSid == period && _ticketCheckedCap >= cap) return;

    const bool samePeriod = Preferences::GetString(PREF_TICKET_WEEK) == period;
    int granted = 0;
    if (samePeriod) {
        // The cap is not in the cloud save, the period is: after a restore within the period, the period's cap was
        // granted already, and the restored tickets hold it.
        granted = Preferences::HasKey(PREF_TICKET_CAP) ? Preferences::GetInt(PREF_TICKET_CAP, 3) : cap;
        if (granted >= cap) {
            _ticketCheckedSid = period;
            _ticketCheckedCap = cap;
            return;
        }
    }
    const Ref<AccountManager> account = AccountManager::Existing();
    const auto* raidRow = Tables::Ticket::Get(TICKET_KEY_RAID);
    if (!account || Tables::Ticket::Get(TICKET_KEY_PERSONAL) == nullptr || raidRow == nullptr) return;
    if (!samePeriod) granted = self->TicketCount(TICKET_TYPE::CRYSTAL_RAID);
    if (cap - granted > 0) account->AddTicket(raidRow, cap - granted);
    LocalDataManager::Instance()->SaveTickets();
    Preferences::SetString(PREF_TICKET_WEEK, period);
    Preferences::SetInt(PREF_TICKET_CAP, cap);
    Preferences::Flush();
    _ticketCheckedSid = period;
    _ticketCheckedCap = cap;
    self->RefreshHub();
}

int CrystalManager::TicketCount(TICKET_TYPE type) const {
    const auto ticket = FindTicket(type);
    return ticket ? ticket->TicketCount : 0;
}

bool CrystalManager::UseTicket(TICKET_TYPE type) {
    const auto ticket = FindTicket(type);
    if (!ticket || ticket->TicketCount <= 0) return false;
    --ticket->TicketCount;
    if (ticket->FreeCount > 0) --ticket->FreeCount;
    LocalDataManager::Instance()->SaveTickets();
    return true;
}

int CrystalManager::FragmentCount() const {
    const auto shards = FindShards();
    return std::max(0, shards ? shards->Count : 0);
}

bool CrystalManager::SpendFragments(int amount) {
    const auto shards = FindShards();
    if (!shards || shards->Count < amount) return false;
    shards->Count -= amount;
    LocalDataManager::Instance()->SaveMaterials();
    return true;
}

std::string CrystalManager::TodayKey() {
    return RiftCalendar::DonationDay(CrystalCycle::Weekly, ServerClock::UtcNowMs());
}

int CrystalManager::DonatedToday() const {
    const int stored = Preferences::GetString(PREF_DONATE_DAY) == TodayKey() ? Preferences::GetInt(PREF_DONATE_AMT) : 0;
    return stored;
}

void CrystalManager::AddDonatedToday(int n) {
    const std::string today = TodayKey();
    const int base = Preferences::GetString(PREF_DONATE_DAY) == today ? Preferences::GetInt(PREF_DONATE_AMT) : 0;
    Preferences::SetString(PREF_DONATE_DAY, today);
    Preferences::SetInt(PREF_DONATE_AMT, base + n);
    Preferences::Flush();
}

int CrystalManager::InjectableNow() const {
    return std::max(0, std::min(FragmentCount(), DailyDonateCap - DonatedToday()));
}

void CrystalManager::CallCrystal(const std::string& name, Json payload, CloudCallback done) {
    if (payload.IsObject()) payload = S2Guard::TagCid(std::move(payload));
    Cloud::Functions().Call(name, std::move(payload), std::move(done));
}

void CrystalManager::Toast(const std::string& s) {
    if (const Ref<CrystalManager> self = Existing()) self->LastToast = s;
    if (UISystem::Instance) UISystem::Instance->SetMsg(s);
}

void CrystalManager::Donate(int amount, DonateDone onDone) {
    const auto refuse = [&](std::string_view key, std::string_view ko, std::string_view en) {
        Toast(UiText::Get(key, ko, en));
        if (onDone) onDone(false, 0);
    };
    if (!CrystalEnabled) return refuse("UiMsg_Crystal_004", "균열이 아직 열리지 않았다", "The rift is not open yet");
    if (CurrentPhase != Phase::Grow) return refuse("UiMsg_Crystal_005", "지금은 기부할 수 없다", "Not in grow phase");
    if (amount < 1 || FragmentCount() < amount) {
        return refuse("UiMsg_Crystal_006", "균열의 조각이 부족하다", "Not enough shards");
    }
    if (AuthHelper::CurrentUserId().empty()) return refuse("UiMsg_Crystal_007", "로그인이 필요하다", "Login required");
    if (_donateInFlight || DonationWaits()) return refuse("UiMsg_Crystal_008", "처리 중…", "Processing…");

    const std::string reqId = SecureRandom::Hex(kDonationIdBytes);
    const std::string day = TodayKey();
    {
        // The shards, the day's count and the request that waits for the server's word land together, before the
        // server hears of it: a kill keeps all three, which the next start sends again, or none.
        const auto whole = SaveTransaction::Scope();
        SpendFragments(amount);
        AddDonatedToday(amount);
        Preferences::SetString(PREF_DONATE_WAITING, Concat(reqId, "|", amount, "|", day));
        Preferences::Flush();
    }
    if (!SaveTransaction::IsAllOnDisk()) {
        // What the disk could not keep is not sent: a kill would give the shards back after the server counted them.
        SettleDonation(reqId, amount, day, 0);
        return refuse("UiMsg_Crystal_Unsaved", "지금은 기기에 저장할 수 없어 조각을 주입하지 않았습니다",
                      "This device can't save right now, so no shards were injected");
    }
    Toast(Utility::FmtSafe(UiText::Get("UiMsg_Crystal_009", "조각 {0}개 주입 — 매시 정각 결정에 반영",
                                       "Injected {0} — applied on the hour"),
                           amount));
    SendDonation(reqId, amount, day, std::move(onDone));
}

bool CrystalManager::DonationWaits() const {
    return !Preferences::GetString(PREF_DONATE_WAITING).empty();
}

void CrystalManager::ResendWaitingDonation() {
    // A call that has heard nothing for long is given up for a new one: the server counts the request once.
    if (_donateInFlight && Time::RealSinceStart() - _donateSince < IN_FLIGHT_SEC) return;
    if (AuthHelper::CurrentUserId().empty()) return;
    const std::vector<std::string> fields = Split(Preferences::GetString(PREF_DONATE_WAITING), '|');
    if (fields.size() != 3) return;
    const int amount = ParseInt(fields[1]).value_or(0);
    if (fields[0].empty() || amount < 1) {
        // Nothing that can be settled: drop it rather than send it for ever.
        Preferences::DeleteKey(PREF_DONATE_WAITING);
        Preferences::Flush();
        return;
    }
    SendDonation(fields[0], amount, fields[2], {});
}

void CrystalManager::SendDonation(const std::string& reqId, int amount, const std::string& day, DonateDone onDone) {
    _donateInFlight = true;
    _donateSince = Time::RealSinceStart();
    PendingOptimistic = amount;
    RefreshHub();

    const ServerContext::Snapshot snap = ServerContext::Capture();
    CallCrystal(
        "donateCrystal", Json::Object({{"amount", amount}, {"reqId", reqId}}),
        Bind([this, reqId, amount, day, snap, onDone](const CloudResult& answer) {
            _donateInFlight = false;
            PendingOptimistic = 0;
            _nextDonateResend = Time::RealSinceStart() + kDonationResendSeconds;
            if (!snap.StillCurrent()) {
                if (onDone) onDone(false, 0);
                return;
            }
            if (!answer.Ok()) {
                if (RefusedForGood(answer.code)) {
                    // Refused for good: nothing was counted, and the shards come back.
                    SettleDonation(reqId, amount, day, 0);
                    Toast(UiText::Get("UiMsg_Crystal_010", "주입 실패 — 조각을 되돌렸습니다. 잠시 후 다시",
                                      "Inject failed — shards restored"));
                } else {
                    // The server may have counted it: the request waits, and is sent again.
                    Toast(UiText::Get("UiMsg_Crystal_NoAnswer",
                                      "서버의 응답이 없습니다 — 응답이 오면 조각을 정산합니다",
                                      "No answer from the server — the shards are settled once it answers"));
                }
                RefreshHub();
                if (onDone) onDone(false, 0);
                return;
            }
            const Json& data = answer.value;
            int applied = 0;
            std::string word;
            if (data.IsObject()) {
                applied = data["applied"].IsNumber() ? ToInt(data["applied"], 0) : 0;
                word = data["result"].ToText();
                if (data.Has("stage")) Stage = ToInt(data["stage"], Stage);
                if (data.Has("gauge")) Gauge = ToInt(data["gauge"], Gauge);
                if (data.Has("need")) Need = ToInt(data["need"], Need);
                if (data.Has("pending")) Pending = ToInt(data["pending"], Pending);
            }
            applied = std::clamp(applied, 0, amount);
            SettleDonation(reqId, amount, day, applied);
            if (applied < 1) {
                Toast(word == "closed"
                          ? UiText::Get("UiMsg_Crystal_012", "지금은 주입 시간이 아니다 (05:00~20:00)",
                                        "Injection is closed now (05:00~20:00 KST)")
                          : UiText::Get("UiMsg_Crystal_013", "오늘 기부 상한에 도달했다", "Daily cap reached"));
            } else if (applied != amount) {
                Toast(Utility::FmtSafe(UiText::Get("UiMsg_Crystal_011", "조각 {0}개만 주입됨 — 나머지는 되돌렸습니다",
                                                   "Only {0} injected — the rest was restored"),
                                       applied));
            }
            RefreshHub();
            if (onDone) onDone(applied > 0, applied);
        }));
}

void CrystalManager::SettleDonation(const std::string& reqId, int amount, const std::string& day, int applied) {
    const std::vector<std::string> fields = Split(Preferences::GetString(PREF_DONATE_WAITING), '|');
    // A word for a request that no longer waits, as a second answer to one sent twice, settles nothing.
    if (fields.empty() || fields[0] != reqId) return;
    const int back = amount - applied;
    // What comes back and the end of the request that it settles land together.
    const auto whole = SaveTransaction::Scope();
    if (back > 0) {
        if (const auto shards = FindShards()) {
            shards->Count += back;
            LocalDataManager::Instance()->SaveMaterials();
        }
        if (Preferences::GetString(PREF_DONATE_DAY) == day) {
            Preferences::SetInt(PREF_DONATE_AMT, std::max(0, Preferences::GetInt(PREF_DONATE_AMT) - back));
        }
    }
    Preferences::DeleteKey(PREF_DONATE_WAITING);
    Preferences::Flush();
}

}  // namespace vorlane
