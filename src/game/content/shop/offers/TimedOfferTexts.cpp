// How the timed offers are opened and worded, and their report to the server.

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <set>

#include "base/Format.h"
#include "base/Json.h"
#include "base/RunState.h"
#include "engine/Time.h"
#include "game/app/title/AuthHelper.h"
#include "game/content/events/GrowthBoostHud.h"
#include "game/content/shop/BMManager.h"
#include "game/content/shop/MileageEventConfig.h"
#include "game/content/shop/TimedOfferPopup.h"
#include "game/content/shop/TimedOffers.h"
#include "game/content/shop/UIGrowthPackList.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

constexpr int kMileageKey = 8;
constexpr double kDaySec = 86'400;
constexpr float kBusyWaitSec = 120;
constexpr double kMaxRetryWaitSec = 1800;
constexpr double kFirstRetryWaitSec = 30;

// True while the choice window is in the list of popups; Open then does nothing, so the question
// on screen is not replaced.
bool ChoiceOpen() {
    const Ref<UIChoicePopup> choice = UIChoicePopup::Instance;
    return choice && UiManager::Instance && std::ranges::count(UiManager::Instance->PopupList, Ref<UIPopup>(choice));
}

std::string RemainLine(const TimedOffers::Offer* o) {
    return Utility::FmtSafe(TimedOffers::Text("UiMsg_Offer_Remain", "남은 시간 {0}", "Ends in {0}"),
                            TimedOffers::RemainLabel(o));
}

// All three are keyed by ReportKey. They steer the attempts, while a report that succeeded is
// marked in the preferences.
struct ReportState {
    std::set<std::string> inFlight;
    std::map<std::string, int> fails;
    std::map<std::string, double> nextAt;
};

ReportState& R() {
    static ReportState state;
    [[maybe_unused]] static const bool kept = RunState::Keep(state);
    return state;
}

}  // namespace

std::string TimedOffers::Text(std::string_view key, std::string_view ko, std::string_view en) {
    return UiText::Get(key, ko, en);
}

// The store's own text comes first; without it the table's price is shown in won, so 9900 reads
// "₩9,900".
std::string TimedOffers::PriceText(const Tables::BM& bm) {
    const std::string store = BMManager::StorePriceText(bm.key);
    return store.empty() ? Format("₩{0:N0}", bm.BM_Price) : store;
}

void TimedOffers::Open(const Offer* o) {
    Open(o, false);
}

void TimedOffers::OpenDetail(const Offer* o) {
    Open(o, true);
}

// Tries three ways in turn and stops at the first that opens: the list of growth packs, unless the
// detail is asked for, then the offer's own window, then a plain choice popup with the same buy
// action.
void TimedOffers::Open(const Offer* o, bool detail) {
    try {
        if (!o || !UISystem::Instance || !UiManager::Instance || !IsActive(o) || ChoiceOpen()) return;
        if (!detail && o->IsGrowthPack() && UIGrowthPackList::Show()) return;
        if (TimedOfferPopup::Show(*o)) return;

        const Tables::BM* bm = Tables::BM::Get(o->bmKey);
        if (!bm) return;
        std::string text = o->IsProgress() ? ProgDesc(*o, *bm) : Text(o->descKey, o->descKo, o->descEn);
        if (o->hours > 0) text += "\n\n[FFD27A]" + RemainLine(o) + "[-]";
        // The callback runs later, so it keeps the key and looks the offer up again. An offer that
        // ended while the popup was open is then not bought.
        const int bmKey = o->bmKey;
        UISystem::Instance->OpenChoicePopup(
            UiManager::GetText(bm->BM_Name_Text), text,
            [bmKey] {
                if (IsActive(OfferOf(bmKey)) && BMManager::Instance) BMManager::BuyPaidProduct(bmKey, 1);
            },
            nullptr, Utility::FmtSafe(Text("UiMsg_Offer_Buy", "구매 {0}", "Buy {0}"), PriceText(*bm)),
            Text("UiMsg_Offer_Close", "닫기", "Close"));
    } catch (const std::exception& error) {
        Debug::LogWarning("[TOffer] Open: {0}", error.what());
    }
}

// Lists the guide's headline and then one line per reward item. If a lookup throws, the lines made
// so far are still returned.
std::string TimedOffers::ProgDesc(const Offer& o, const Tables::BM& bm) {
    std::string text = Utility::FmtSafe(
        Text("UiMsg_Offer_ProgHead", "가이드 {0} 돌파 기념 한정 패키지!", "Limited pack for clearing Guide {0}!"),
        o.guide);
    try {
        for (const std::string& rewardKey : bm.BM_Rewards) {
            const Tables::Reward* reward = Tables::Reward::Get(rewardKey);
            if (!reward) continue;
            for (std::size_t i = 0; i < std::min(reward->ItemKey.size(), reward->ItemQty.size()); ++i) {
                const int key = reward->ItemKey[i];
                const int qty = reward->ItemQty[i];
                text += "\n";
                // Mileage goes through the event's formatter, which also needs the product; other
                // items get a plain quantity such as "×1,200".
                text += key == kMileageKey
                            ? ItemName(key) + " " + MileageEventConfig::FormatShopMileage(qty, bm.key, bm.BM_PID)
                            : ItemName(key) + " ×" + ToText(qty, "#,0");
            }
        }
    } catch (const std::exception& error) {
        Debug::LogWarning("[TOffer] ProgDesc: {0}", error.what());
    }
    return text;
}

// Asks the goods, ticket and material tables in that order. A key that none of them has, or a
// lookup that throws, yields the number itself as the name.
std::string TimedOffers::ItemName(int key) {
    try {
        if (const auto* row = Tables::Goods::Get(key)) return UiManager::GetText(row->GoodsName);
        if (const auto* row = Tables::Ticket::Get(key)) return UiManager::GetText(row->TicketName);
        if (const auto* row = Tables::Material::Get(key)) return UiManager::GetText(row->MaterialName);
    } catch (const std::exception&) {
    }
    return std::to_string(key);
}

std::string TimedOffers::RemainText(double sec) {
    // Part seconds are dropped and negative times become zero: 3725.9 gives 3725 and reads
    // "01:02:05".
    const std::int64_t whole = static_cast<std::int64_t>(std::floor(std::max(sec, 0.0)));
    // From a full day on, the growth boost's formatter takes over; it is handed milliseconds,
    // hence the factor.
    if (whole >= kDaySec) return GrowthBoostHud::RemainText(whole * 1000);
    return Format("{0:00}:{1:00}:{2:00}", whole / 3600, whole / 60 % 60, whole % 60);
}

std::string TimedOffers::ShopRemainText(const Offer* o) {
    if (!IsActive(o))
        return Text("UiMsg_Shop_Sale_Ended", "판매가 종료된 상품입니다", "This item is no longer on sale");
    return "[FFD27A]" + RemainLine(o) + "[-]";
}

// Offers the ad-free pack once the player is free. The body runs in steps across frames, so each
// state is checked after the waiting, not before it.
Routine TimedOffers::CoAdFree() {
    co_await RealSeconds(2);
    // Looks once a second, for at most 120 seconds, and gives up below if the game is still busy.
    for (float waited = 0; waited < kBusyWaitSec && Busy(); waited += 1) co_await RealSeconds(1);
    if (Busy() || !SaleGapOk()) co_return;
    // Marked before the checks that follow, so the sale counts for the gap even when one of them
    // ends the routine.
    MarkSale();
    if (BMManager::BoughtCountOf(AD_FREE) >= 1 || !UISystem::Instance) co_return;
    try {
        const Tables::BM* bm = Tables::BM::Get(AD_FREE);
        if (!bm) co_return;
        UISystem::Instance->OpenChoicePopup(
            UiManager::GetText(bm->BM_Name_Text),
            Text("UiMsg_Offer_AdFree",
                 "오늘 벌써 광고를 3번 보셨어요!\n광고 제거 패키지로 광고 없이 바로 보상을 받으세요.\n(다이아 4,950 "
                 "즉시 지급)",
                 "You've watched 3 ads today!\nGo Ad-Free and claim rewards instantly.\n(+4,950 Diamonds)"),
            [] {
                // The purchase count is read again on the tap, as the pack may have been bought
                // since the popup opened.
                if (BMManager::BoughtCountOf(AD_FREE) < 1 && BMManager::Instance) BMManager::BuyPaidProduct(AD_FREE, 1);
            },
            nullptr, Utility::FmtSafe(Text("UiMsg_Offer_Buy", "구매 {0}", "Buy {0}"), PriceText(*bm)),
            Text("UiMsg_Offer_Close", "닫기", "Close"));
    } catch (const std::exception& error) {
        Debug::LogWarning("[TOffer] ad-free upsell: {0}", error.what());
    }
}

// Holds both product and user, so that each account on a device reports for itself: product 12 and
// user u1 give "TOfferRpt_12_u1".
std::string TimedOfferReport::ReportKey(int bmKey, const std::string& uid) {
    return Concat("TOfferRpt_", bmKey, "_", uid);
}

// Sends the start of an offer once per product and user. A failed report is not repeated by
// itself: it goes again when Report is called after the wait has passed.
void TimedOfferReport::Report(int bmKey, double startSec, const std::string& uid) {
    if (bmKey < 1 || uid.empty() || !AuthHelper::IsLoggedIn()) return;
    const std::string key = ReportKey(bmKey, uid);
    ReportState& r = R();
    if (Preferences::GetInt(key) == 1 || r.inFlight.contains(key)) return;
    // The lookup creates a zero for a new key, so the first attempt passes; after MAX_TRIES
    // failures no more are made.
    if (r.fails[key] > MAX_TRIES - 1) return;
    if (const auto next = r.nextAt.find(key); next != r.nextAt.end() && Time::RealSinceStart() < next->second) return;

    // Marked before the call, so that even an answer that arrives at once finds the mark to
    // remove.
    r.inFlight.insert(key);
    try {
        const Json request =
            Json::Object({{"bmKey", std::to_string(bmKey)}, {"startSec", std::floor(std::max(startSec, 0.0))}});
        Cloud::Functions().Call(FUNCTION, request, [key](const CloudResult& answer) {
            ReportState& state = R();
            state.inFlight.erase(key);
            if (answer.Ok()) {
                // This lasting mark is what stops later calls, so it is flushed right away.
                Preferences::SetInt(key, 1);
                Preferences::Flush();
                return;
            }
            const int fails = ++state.fails[key];
            // The wait doubles with each failure: 30, 60, then 120 seconds. A seventh would come
            // to 1920 and is held at 1800.
            state.nextAt[key] =
                Time::RealSinceStart() + std::min(kFirstRetryWaitSec * std::pow(2.0, fails - 1), kMaxRetryWaitSec);
        });
    } catch (const std::exception& error) {
        // A call that throws gets no answer to clear the mark, so it is cleared here. This is not
        // counted as a failure and sets no wait.
        r.inFlight.erase(key);
        Debug::LogWarning("[TOffer] report: {0}", error.what());
    }
}

}  // namespace vorlane
