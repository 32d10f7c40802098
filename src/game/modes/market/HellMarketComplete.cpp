// The set of three costumes that the roulette's box gives in turn, and its one reward by mail.

#include "base/DateTime.h"
#include "base/Strings.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/market/HellMarketRewards.h"
#include "game/modes/market/HellMarketRound.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"

namespace vorlane {

// The first row doubles as the mail's base title in ClaimComplete, so a reordering changes that
// title too. The size is fixed at 16 here and in the class; a missing row would leave null
// pointers.
const std::array<HellMarketRewards::Title, 16> HellMarketRewards::COMPLETE_TITLE = {{
    {"ko", "삼국지 코스튬 컬렉션 완성 보상"},
    {"en", "Three Kingdoms Costume Collection Reward"},
    {"ja", "三国志コスチュームコレクション完成報酬"},
    {"zh-chs", "三国志时装收藏完成奖励"},
    {"zh-cht", "三國志時裝收藏完成獎勵"},
    {"de", "Belohnung: Drei-Reiche-Kostümsammlung komplett"},
    {"fr", "Récompense : collection de costumes des Trois Royaumes complète"},
    {"es", "Recompensa por completar la colección de trajes de los Tres Reinos"},
    {"id", "Hadiah Koleksi Kostum Tiga Kerajaan Lengkap"},
    {"vi", "Phần thưởng hoàn thành bộ sưu tập trang phục Tam Quốc"},
    {"th", "รางวัลสะสมคอสตูมสามก๊กครบชุด"},
    {"pt", "Recompensa por completar a coleção de trajes dos Três Reinos"},
    {"tr", "Üç Krallık Kostüm Koleksiyonu Tamamlama Ödülü"},
    {"ru", "Награда за полную коллекцию костюмов Троецарствия"},
    {"hi", "थ्री किंगडम्स कॉस्ट्यूम संग्रह पूर्ण पुरस्कार"},
    {"it", "Ricompensa per la collezione completa di costumi dei Tre Regni"},
}};

// Without an account this is 0, because OwnsCostume then denies every key.
int HellMarketRewards::CompleteOwnedCount() {
    return static_cast<int>(std::ranges::count_if(COMPLETE_SET, OwnsCostume));
}

// Goes by the stored flag alone, not by the mail list, so deleting the mail does not reopen the
// claim.
bool HellMarketRewards::CompleteClaimed() {
    return Preferences::GetInt(COMPLETE_FLAG, 0) == 1;
}

// Each value falls back on its own. With no node at all the offer is on, with the default diamonds
// and the default end.
void HellMarketRewards::CompleteCfg(bool& on, std::int64_t& dia, std::int64_t& endMs) {
    const Json* node = Path({"roulette", "complete"});
    on = true;
    if (const Json* flag = Child(node, "on")) {
        // A switch that is not a boolean counts only in its two plain spellings.
        const std::string text = ToLower(Trim(flag->ToText()));
        on = flag->IsBool() ? flag->AsBool() : text == "1" || text == "true";
    }
    std::int64_t value = 0;
    // Zero, a negative number or an unreadable field gives the default of 300,000; anything above
    // COMPLETE_DIA_MAX is cut to it.
    dia = TryLong(node, "dia", value) && value > 0 ? std::min(value, COMPLETE_DIA_MAX) : COMPLETE_DIA_DEFAULT;
    // The shared variable may still hold the diamonds, but it is used only after TryLong has
    // succeeded for this field.
    endMs = TryLong(node, "endMs", value) && value > 0 ? value : COMPLETE_END_DEFAULT;
}

// Answers whether or not the offer is on or still running; CompleteVisible decides that.
std::int64_t HellMarketRewards::CompleteDia() {
    bool on = false;
    std::int64_t dia = 0, endMs = 0;
    CompleteCfg(on, dia, endMs);
    return dia;
}

// In Unix milliseconds, the unit in which CompleteVisible compares it with the server clock.
std::int64_t HellMarketRewards::CompleteEndMs() {
    bool on = false;
    std::int64_t dia = 0, endMs = 0;
    CompleteCfg(on, dia, endMs);
    return endMs;
}

bool HellMarketRewards::CompleteVisible() {
    // Ready matters because CompleteCfg answers "on" when there is no document: without the check
    // the offer would show before the remote switch is known.
    if (!Ready || Utility::nowScene != SCENE::INGAME || !AccountManager::Existing()) return false;
    bool on = false;
    std::int64_t dia = 0, endMs = 0;
    CompleteCfg(on, dia, endMs);
    if (!on) return false;
    // Device time alone never opens it.
    bool trusted = false;
    const std::int64_t now = ServerClock::Snapshot(trusted);
    // Both the snapshot's own verdict and the clock's general state must vouch for the time.
    if (!trusted || !ServerClock::Trusted()) return false;
    // The end moment itself still counts as open.
    return now <= endMs;
}

// All three costumes must be owned; with two of them the offer is visible but cannot be claimed.
bool HellMarketRewards::CompleteClaimable() {
    return CompleteVisible() && !CompleteClaimed() && CompleteOwnedCount() == std::ssize(COMPLETE_SET);
}

std::string HellMarketRewards::CompleteName(int key) {
    const Tables::CostumeItem* row = Tables::CostumeItem::Get(key);
    // A key without a table row shows as its bare number, so the sentence in CompleteHowTo never
    // has a gap there.
    if (!row) return std::to_string(key);
    return UiManager::GetText(row->ItemName);
}

// The order shown is that of COMPLETE_SET, while the box follows the document's own sequence in
// BoxSeq. Changing one does not change the other.
std::string HellMarketRewards::CompleteHowTo() {
    return Utility::FmtSafe(
        UiText::Get("UI_SANGUO_HOWTO", "획득 방법: 암흑상점 룰렛에서 코스튬 박스 당첨 시 {0} → {1} → {2} 순서로 획득",
                    "How to get: Win the Costume Box in the Dark Market Roulette to obtain {0} → {1} → {2} in order"),
        CompleteName(COMPLETE_SET[0]), CompleteName(COMPLETE_SET[1]), CompleteName(COMPLETE_SET[2]));
}

std::string HellMarketRewards::CompleteRoulettePeriod() {
    const auto start = ParseInt64(HellMarketRound::FieldStr(HellMarketRound::TAB_ROULETTE, "start", ""));
    const auto end = ParseInt64(HellMarketRound::FieldStr(HellMarketRound::TAB_ROULETTE, "end", ""));
    // An empty text means that there is no period to show: a field did not parse, the start is not
    // positive, or the end is not later than the start.
    if (!start || !end || *start <= 0 || *start >= *end) return {};
    // Shown in the device's time zone and without the year.
    const auto local = [](std::int64_t ms) { return DateTime::FromUnixMs(ms).ToLocalTime().ToString("MM.dd HH:mm"); };
    return Utility::FmtSafe(
        UiText::Get("UI_SANGUO_ROULETTE_PERIOD", "룰렛 기간 {0} ~ {1}", "Roulette period {0} ~ {1}"), local(*start),
        local(*end));
}

// The order guards the reward: the mail is added and saved first, the flag is set last. If the run
// stops in between, the claim stays open, and the next one finds the mail by its id and only sets
// the flag.
std::optional<std::string> HellMarketRewards::ClaimComplete() {
    if (!CompleteClaimable()) return std::nullopt;
    const std::int64_t dia = CompleteDia();
    AccountManager& account = *AccountManager::Instance();
    const auto hasMail = [&account] {
        return std::ranges::find_if(account.MailList, [](const auto& mail) {
                   return mail && mail->_id == COMPLETE_MAIL_ID;
               }) != account.MailList.end();
    };
    // A mail already in the list is kept as it is, so a repeated claim adds no second one.
    if (!hasMail()) {
        account.AddLocalRewardMail(COMPLETE_MAIL_ID, COMPLETE_TITLE[0].title, {2},
                                   {static_cast<int>(std::min<std::int64_t>(dia, COMPLETE_DIA_MAX))});
        const auto mail =
            std::ranges::find_if(account.MailList, [](const auto& m) { return m && m->_id == COMPLETE_MAIL_ID; });
        // Leaves before the flag is set, so the player can claim again when the mail did not
        // arrive in the list.
        if (mail == account.MailList.end()) return std::nullopt;
        // The translations are added before SaveMailList, so that they are saved with the mail.
        // Each title serves as the body too.
        for (const Title& row : COMPLETE_TITLE) {
            (*mail)->content.list.push_back({.lang = row.lang, .title = row.title, .content = row.title});
        }
        account.SaveMailList();
    }
    // The mark travels with the cloud save, so that a reinstall never mails it again.
    Preferences::SetInt(COMPLETE_FLAG, 1);
    // Written out at once, so the mark does not wait for a later flush.
    Preferences::Flush();
    CloudSyncManager::MarkLocalDirty();
    if (const Ref<CloudSyncManager> cloud = CloudSyncManager::Existing()) cloud->MarkMeaningfulProgress();
    return Utility::FmtSafe(UiText::Get("UI_SANGUO_SENT", "완료 보상 다이아 {0:N0}개를 우편으로 보냈습니다.",
                                        "{0:N0} Diamonds have been sent to your mailbox."),
                            dia);
}

}  // namespace vorlane
