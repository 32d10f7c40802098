/*
 * Runs a timed event that mails diamonds, once, to a player who owns the whole set of wings. Boot
 * subscribes Apply to the remote settings, which land in static fields shared by the queries;
 * until a first value has been applied, Visible answers false and nothing can be claimed.
 * Claimable joins Visible, the stored flag and the owned count, and Claim tests it again before it
 * sends the mail, stores the flag and marks the save as changed, in that order.
 */
#include "game/content/cosmetics/WingCollection.h"

#include <algorithm>
#include <utility>

#include "arcade/EventTuning.h"
#include "base/Strings.h"
#include "engine/Errors.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/tuning/RemoteDocument.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

constexpr int kDiamonds = 2;

/// Where each wing of the set is had: its text key, and the Korean and English fallbacks, in the set's order.
constexpr const char* SRC_KEY[] = {"UI_WING3_SRC_ANGEL", "UI_WING3_SRC_DEMON", "UI_WING3_SRC_DRAGON"};
// SRC_KEY, this table and SET are read with one index, so a wing added to one needs its entry in
// the others.
constexpr std::pair<const char*, const char*> SRC_FALLBACK[] = {
    {"{0}(마일리지 상점)", "{0} (Mileage Shop)"},
    {"{0}(기간 한정 이벤트)", "{0} (limited-time event)"},
    {"{0}(기간 한정 이벤트)", "{0} (limited-time event)"},
};

// Claim makes the mail with the first row's text, so moving another language to the top changes
// that title.
constexpr std::pair<const char*, const char*> MAIL_TITLE[] = {
    {"ko", "날개 컬렉션 완성 보상"},
    {"en", "Wing Collection Reward"},
    {"ja", "翼コレクション完成報酬"},
    {"zh-chs", "翅膀收藏完成奖励"},
    {"zh-cht", "翅膀收藏完成獎勵"},
    {"de", "Belohnung: Flügelsammlung komplett"},
    {"fr", "Récompense : collection d'ailes complète"},
    {"es", "Recompensa por completar la colección de alas"},
    {"id", "Hadiah Koleksi Sayap Lengkap"},
    {"vi", "Phần thưởng hoàn thành bộ sưu tập cánh"},
    {"th", "รางวัลสะสมปีกครบชุด"},
    {"pt", "Recompensa por completar a coleção de asas"},
    {"tr", "Kanat Koleksiyonu Tamamlama Ödülü"},
    {"ru", "Награда за полную коллекцию крыльев"},
    {"hi", "पंख संग्रह पूर्ण पुरस्कार"},
    {"it", "Ricompensa per la collezione completa di ali"},
};

/// Appends the title in every language to the reward mail, which is made with one for all.
void AddTitles(AccountManager& account) {
    const auto mail = FindRecord(account.MailList, &MailInfo::_id, std::string(WingCollection::MAIL_ID));
    if (!mail) return;
    for (const auto& [lang, title] : MAIL_TITLE) {
        // The title doubles as the body, so the mail gains 16 entries here, one for each row.
        mail->content.list.push_back({.lang = lang, .title = title, .content = title});
    }
    account.SaveMailList();
}

}  // namespace

void WingCollection::Boot() {
    RemoteDocument::Follow(FB_PATH, Apply, {.retrySeconds = RETRY_SEC});
}

void WingCollection::Apply(const Json& value) {
    const WingCollectionTuning read = ReadWingCollection(value);
    _on = read.on;
    _dia = read.dia;
    _endMs = read.endMs;
    // Set even when the value gave the defaults, so the event can run on those too.
    _ready = true;
}

bool WingCollection::Claimed() {
    return Preferences::GetInt(FLAG) == 1;
}

bool WingCollection::Visible() {
    if (!_ready || !_on || Utility::nowScene != SCENE::INGAME || !AccountManager::Existing()) return false;
    bool trusted = false;
    const std::int64_t now = ServerClock::Snapshot(trusted);
    // The end itself still counts: with now equal to _endMs the event shows, and a millisecond
    // later it does not. A time that the clock does not vouch for hides the event.
    return trusted && ServerClock::Trusted() && _endMs >= now;
}

bool WingCollection::Owns(int itemKey) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return false;
    const auto isIt = [itemKey](const auto& item) { return item && item->ItemKey == itemKey; };
    const auto held = [&](const auto& item) { return isIt(item) && item->Count > 0; };
    // Null entries are skipped in both lists, and a worn wing counts whatever its Count says.
    return std::ranges::any_of(account->ItemList, held) || std::ranges::any_of(account->EquipList, isIt);
}

int WingCollection::OwnedCount() {
    // Counts keys of the set and not items, so two of 80506 and one of 80516 give 2.
    return static_cast<int>(std::ranges::count_if(SET, Owns));
}

bool WingCollection::Claimable() {
    return Visible() && !Claimed() && OwnedCount() == std::ssize(SET);
}

std::optional<std::string> WingCollection::Claim() {
    std::optional<std::string> answer;
    Errors::Guard("WingCollection::Claim", [&answer] {
        // Visible, inside this test, has also made sure that an account exists, which the
        // dereference below relies on.
        if (!Claimable()) return;
        const std::int64_t dia = _dia;
        AccountManager& account = *AccountManager::Existing();
        // A mail already in the list is not made twice; the code then goes straight on to the
        // flag.
        if (!FindRecord(account.MailList, &MailInfo::_id, std::string(MAIL_ID))) {
            account.AddLocalRewardMail(MAIL_ID, MAIL_TITLE[0].second, {kDiamonds}, {static_cast<int>(dia)});
            // If the mail did not arrive in the list, the flag stays unset and the reward can be
            // claimed again.
            if (!FindRecord(account.MailList, &MailInfo::_id, std::string(MAIL_ID))) return;
            AddTitles(account);
        }

        // Stored only once the mail is known to be in the list, because a set flag ends the claim
        // for good.
        Preferences::SetInt(FLAG, 1);
        Preferences::Flush();
        CloudSyncManager::MarkLocalDirty();
        if (const Ref<CloudSyncManager> sync = CloudSyncManager::Existing()) sync->MarkMeaningfulProgress();

        const std::string sent = UiText::Get("UI_SANGUO_SENT", "완료 보상 다이아 {0:N0}개를 우편으로 보냈습니다.",
                                             "{0:N0} Diamonds have been sent to your mailbox.");
        answer = Utility::FmtSafe(sent, dia);
    });
    return answer;
}

std::string WingCollection::Name(int itemKey) {
    const Tables::Item* row = Tables::Item::Get(itemKey);
    // A key without a table row is shown as its number.
    return row ? UiManager::GetText(row->ItemName) : std::to_string(itemKey);
}

std::string WingCollection::HowTo() {
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < SET.size(); ++i) {
        const auto [korean, english] = SRC_FALLBACK[i];
        parts.push_back(Utility::FmtSafe(UiText::Get(SRC_KEY[i], korean, english), Name(SET[i])));
    }
    const std::string line = UiText::Get("UI_WING3_HOWTO", "획득 방법: {0} · {1} · {2}", "How to get: {0} · {1} · {2}");
    return Utility::FmtSafe(line, parts[0], parts[1], parts[2]);
}

}  // namespace vorlane
