// The guild packs of the shop: whether they are on sale, the cheer pack's rules (members only, once a week, a gift
// to the whole guild), its notes on the card and in the purchase, the jump to the packs, and the gift's chat line.
// A bought cheer pack is reported to the guild's server, which sends the gift; a report that does not get through
// waits in the preferences and goes again.
#include "game/social/guild/GuildPackage.h"

#include <algorithm>

#include "base/Format.h"
#include "base/Strings.h"
#include "engine/Routine.h"
#include "game/app/title/AuthHelper.h"
#include "game/content/inventory/ItemSourceRouter.h"
#include "game/content/shop/BMManager.h"
#include "game/content/shop/BMSlotBase.h"
#include "game/content/shop/ShopBlockConfig.h"
#include "game/content/shop/ShopSaleConfig.h"
#include "game/content/shop/UIPayShop.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/UiText.h"
#include "game/social/guild/ChatChannels.h"
#include "game/social/guild/GuildManager.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"
#include "widgets/Label.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// Runs `f` and turns a std::exception into `fallback`, so a failing lookup reads as a plain
// answer; anything else that is thrown passes through.
template <class F>
auto Guarded(F&& f, decltype(f()) fallback) -> decltype(f()) {
    try {
        return f();
    } catch (const std::exception&) {
        return fallback;
    }
}

// Null without an account, without an entry for the cheer pack, or with an empty one. The account
// keeps ownership, so use the pointer at once and do not store it.
BMProductInfo* CheerRecord() {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return nullptr;
    const auto found = account->BoughtProductDic.find(GuildPackage::CHEER);
    if (found == account->BoughtProductDic.end() || !found->second) return nullptr;
    return found->second.get();
}

void SaveBought() {
    if (const Ref<LocalDataManager> store = LocalDataManager::Existing()) store->SaveBoughtProducts();
}

// Empty pieces are dropped, so an unset preference gives an empty list rather than one blank id.
std::vector<std::string> PendingReports() {
    std::vector<std::string> list;
    for (const std::string& each : Split(Preferences::GetString(GuildPackage::PENDING_KEY), '|'))
        if (!each.empty()) list.push_back(each);
    return list;
}

void StorePending(const std::vector<std::string>& list) {
    Preferences::SetString(GuildPackage::PENDING_KEY, Join(list, "|"));
}

// Transactions whose report awaits an answer. The set lives in memory only: after a restart it is
// empty, and whatever the preferences still hold can be sent again.
std::set<std::string>& InFlight() {
    static std::set<std::string> sending;
    return sending;
}

// Waits a frame after the shop was asked for, then picks the guild packs' tab only if the shop is
// really up; otherwise the tab is left alone.
Routine CoSubTab() {
    co_await NextFrame();
    if (UIPayShop::Instance && UIPayShop::Instance->node->ActiveInHierarchy())
        UIPayShop::Instance->OnClickPackageGoodsTab3();
}

}  // namespace

// The product must have a table row, be neither hidden nor blocked, and have purchases left. An
// exception in any of these checks counts as not on sale.
bool GuildPackage::OnSale(int bmKey) {
    return Guarded(
        [&] {
            const Tables::BM* row = Tables::BM::Get(bmKey);
            return row && !ShopSaleConfig::IsHidden(bmKey) && !ShopBlockConfig::IsBlocked(bmKey) &&
                   BMManager::RemainingBuyCount(row) > 0;
        },
        false);
}

bool GuildPackage::AnyOnSale() {
    return std::ranges::any_of(ALL, [](int key) { return OnSale(key); });
}

bool GuildPackage::CanBuy(int bmKey) {
    if (bmKey != CHEER) return true;
    // A failed membership check counts as no membership, so the purchase is refused with the
    // toast.
    const bool member =
        Guarded([] { return GuildManager::Exists() && GuildManager::Open() && GuildManager::InGuild(); }, false);
    if (!member)
        Toast(UiText::Get("UiMsg_Guild_Pkg_NeedGuild", "길드에 가입한 뒤 구매할 수 있습니다",
                          "Join a guild to buy this pack"));
    return member;
}

void GuildPackage::Toast(const std::string& text) {
    GuildManager::Toast(text);
}

std::int64_t GuildPackage::GiftDia() {
    if (!GuildManager::Exists()) return 0;
    const GuildManager& gm = *GuildManager::Instance();
    return gm.GiftEnabled ? gm.GiftDia : 0;
}

std::string GuildPackage::BuyDesc(int bmKey, const std::string& desc) {
    if (bmKey != CHEER) return desc;
    // When the gift's size cannot be read it counts as 0, and the dialog keeps its plain
    // description.
    const std::int64_t gift = Guarded([] { return GiftDia(); }, std::int64_t{0});
    if (gift <= 0) return desc;
    return desc + "\n" +
           Format(UiText::Get("UiMsg_Guild_Pkg_GiftNote", "[FFD27A]길드원 전원에게 다이아 {0:N0}개를 선물합니다[-]",
                              "[FFD27A]All guild members receive {0:N0} Diamonds as a gift[-]"),
                  gift);
}

void GuildPackage::SlotNote(BMSlotBase& card) {
    try {
        if (!card.BmTables) return;
        const Ref<Node> parent = card.node;
        // The note is looked up by name, so drawing the same card again reuses its label instead
        // of stacking another. A card that now shows a different product, or a gift that is off,
        // has the old note hidden.
        Ref<Label> note = parent->Find<Label>(SLOT_NOTE_NAME);
        const std::int64_t gift = card.BmTables->key == CHEER ? GiftDia() : 0;
        if (gift <= 0) {
            if (note) note->node->SetActive(false);
            return;
        }
        if (!note) {
            // A card without a buy-count label gets no note.
            if (!card.BMBuyCountTxt) return;
            note = Theme::Caption(parent, SLOT_NOTE_NAME, "", {48, -60, 176, 56});
        }
        note->SetText(Format(UiText::Get("UiMsg_Guild_Pkg_SlotNote", "[FFD27A]길드원 전원에게\n다이아 {0:N0}개 선물[-]",
                                         "[FFD27A]Every guild member\ngets {0:N0} Diamonds[-]"),
                             gift));
        note->node->SetActive(true);
    } catch (const std::exception&) {
    }
}

void GuildPackage::OpenShop() {
    try {
        if (!AnyOnSale()) {
            Toast(UiText::Get("UiMsg_Guild_Pkg_None", "지금 판매 중인 길드 패키지가 없습니다",
                              "No Guild Packs are on sale right now"));
            return;
        }
        ItemSourceRouter::Go({.kind = ItemSourceIndex::Kind::Shop, .subKey = 1});
        // The manager runs the coroutine that picks the tab; without a manager the shop still
        // opens, but no tab is picked.
        if (GuildManager::Exists()) GuildManager::Instance()->Start(CoSubTab());
    } catch (const std::exception&) {
    }
}

void GuildPackage::PromptOnce() {
    try {
        const std::string uid = AuthHelper::CurrentUserId();
        if (uid.empty() || !UISystem::Instance || !UiManager::Instance) return;
        const std::string key = std::string(PROMPT_PREFIX) + uid;
        // With nothing on sale the flag stays unset, so a later call can still make the offer.
        if (Preferences::GetInt(key) == 1 || !AnyOnSale()) return;
        // Stored before the popup opens, so the offer counts as made whatever the player answers.
        // The key holds the user id, which gives each account on the device its own offer.
        Preferences::SetInt(key, 1);
        UISystem::Instance->OpenChoicePopup(
            UiManager::GetText("UI_Guild_PackageBtn"),
            UiText::Get("UiMsg_Guild_Pkg_Prompt",
                        "길드 활동을 시작했습니다!\n성장에 도움이 되는 길드 패키지를 확인해 보세요",
                        "Your guild journey has begun!\nCheck out the Guild Packs to grow faster"),
            [] { OpenShop(); }, nullptr, UiText::Get("UiMsg_Guild_Pkg_Go", "보러 가기", "View"),
            UiText::Get("UiMsg_Guild_Pkg_Close", "닫기", "Close"));
    } catch (const std::exception&) {
    }
}

// The nickname passes through StripChatMarkup because it lands between the line's own colour tags.
std::string GuildPackage::ChatLine(const std::string& sys, const std::string& nick) {
    if (sys != "gift") return {};
    return "[FFD27A]" +
           Format(UiText::Get("UiMsg_Guild_ChatGift", "{0} 님이 길드원 모두에게 응원 선물을 보냈습니다",
                              "{0} sent a cheer gift to all guild members"),
                  UiText::Nickname(StripChatMarkup(nick))) +
           "[-]";
}

bool GuildPackage::IsWeekly(int bmKey) {
    return bmKey == CHEER;
}

// A local time is converted, which shifts its clock reading; a time of any other kind keeps its
// reading and is only marked as UTC.
DateTime GuildPackage::AsUtc(DateTime t) {
    if (t.Kind() == DateTimeKind::Local) return t.ToUniversalTime();
    return t.WithKind(DateTimeKind::Utc);
}

DateTime GuildPackage::WeekStartUtc(DateTime utcNow) {
    const DateTime kst = AsUtc(utcNow).AddHours(9);
    const int weekday = static_cast<int>(kst.DayOfWeek());
    // (weekday + 6) % 7 counts the days since Monday: Monday (1) gives 0, Wednesday (3) gives 2,
    // Sunday (0) gives 6. The nine hours added above are taken off again at the end. For example,
    // Sunday 20:00 UTC is Monday 05:00 in UTC+9, so the week began at Sunday 15:00 UTC.
    return kst.Date().AddDays(-((weekday + 6) % 7)).AddHours(-9);
}

void GuildPackage::WeeklyResetIfNeeded(int bmKey) {
    if (bmKey != CHEER) return;
    try {
        BMProductInfo* record = CheerRecord();
        if (!record || record->BuyCount <= 0) return;
        // A purchase made exactly at the week's start belongs to this week and keeps its count.
        if (LastPurchase(*record) >= WeekStartUtc(ServerClock::UtcNow())) return;
        record->BuyCount = 0;
        // The old stamps go together with the count. BuyTimesMs stays, which does no harm here, as
        // a count of 0 ends this method early.
        record->RemainTime.clear();
        SaveBought();
    } catch (const std::exception&) {
    }
}

// The latest time found in either list. With both empty it is the minimum date, which lies before
// every week's start, so a count without any time is reset.
DateTime GuildPackage::LastPurchase(const BMProductInfo& record) {
    DateTime last = DateTime::MinValue().WithKind(DateTimeKind::Utc);
    for (const std::int64_t ms : record.BuyTimesMs) last = std::max(last, DateTime::FromUnixMs(ms));
    for (const DateTime& at : record.RemainTime) last = std::max(last, AsUtc(at));
    return last;
}

// Replaces the record's stamps with the server clock's present time, which WeeklyResetIfNeeded
// later compares with the week's start. It needs the purchase to be counted already: with a count
// of 0 nothing is stamped.
void GuildPackage::OnPurchased(int bmKey) {
    if (bmKey != CHEER) return;
    try {
        BMProductInfo* record = CheerRecord();
        if (!record || record->BuyCount <= 0) return;
        record->RemainTime = {ServerClock::UtcNow()};
        SaveBought();
    } catch (const std::exception&) {
    }
}

void GuildPackage::OnGranted(int bmKey, const std::string& receipt) {
    if (bmKey != CHEER) return;
    const std::optional<Json> parsed = Json::Parse(receipt);
    const std::string transaction = parsed ? (*parsed)["transactionId"].AsText("") : std::string();
    // An id that contains the separator would be split in two when the list is read back, so it is
    // not noted; nor is a receipt that cannot be parsed or has no id.
    if (transaction.empty() || transaction.find('|') != std::string::npos) return;
    std::vector<std::string> pending = PendingReports();
    // Noted in the preferences before anything is sent, so the report outlives a failed call or a
    // restart. An id granted twice is stored once, yet sending is still tried.
    if (std::ranges::find(pending, transaction) == pending.end()) {
        pending.push_back(transaction);
        StorePending(pending);
    }
    SendPending();
}

void GuildPackage::SendPending() {
    if (!GuildManager::Exists() || !GuildManager::Open() || !AuthHelper::IsLoggedIn()) return;
    for (const std::string& transaction : PendingReports()) {
        // insert() reports false for an id already on its way, which keeps repeated calls from
        // sending it twice. Both callbacks below take the mark off, so an id that is still stored
        // can go again with a later call.
        if (!InFlight().insert(transaction).second) continue;
        GuildManager::Instance()->Call(
            FUNCTION, Json::Object({{"bmKey", CHEER}, {"transactionId", transaction}}),
            [transaction](const Json& result, const std::string& word) {
                InFlight().erase(transaction);
                // Without an answer from the server the id stays in the preferences for the next
                // SendPending.
                if (word == "network") return;
                // The server answers a purchase once and the same way again: no other word changes with a retry.
                std::vector<std::string> pending = PendingReports();
                // The list is read afresh for this answer rather than captured, as other purchases
                // may have been noted or settled while it was awaited; storing an old copy would
                // undo that.
                std::erase(pending, transaction);
                StorePending(pending);
                // Thanks the buyer only if a gift really went out; an "ok" with a gift of 0
                // settles the report silently.
                if (word == "ok" && GuildManager::ToLong(GuildManager::Get(result, "gift"), 0) > 0)
                    Toast(UiText::Get("UiMsg_Guild_Pkg_GiftSent", "길드원 모두에게 응원 선물을 보냈습니다",
                                      "Your cheer gift is on its way to every guild member"));
            },
            false, [transaction] { InFlight().erase(transaction); });
    }
}

bool GuildPackage::HasPending() {
    return !PendingReports().empty();
}

// Only the starter and growth packs count here, so a cheer pack alone on sale does not bring up
// the offer. OK carries no action, and the second button opens the shop. On false, also given in
// sleep mode, the caller has to show the result another way.
bool GuildPackage::BossResult(const std::string& text) {
    try {
        if (!UISystem::Instance || !UiManager::Instance || UiManager::Instance->IsSleepMode) return false;
        if (!OnSale(START) && !OnSale(GROWTH)) return false;
        UISystem::Instance->OpenChoicePopup(
            UiManager::GetText("UI_Guild_Tab_Boss"), text, nullptr, [] { OpenShop(); },
            UiManager::GetText("UI_Guild_Ok"), UiText::Get("UiMsg_Guild_Pkg_Growth", "성장 준비", "Power Up"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace vorlane
