#include "game/content/shop/StorePurchase.h"

#include <cstdint>
#include <functional>
#include <optional>

#include "base/Format.h"
#include "base/Json.h"
#include "base/RunState.h"
#include "game/app/server/S2Guard.h"
#include "game/app/title/AuthHelper.h"
#include "game/app/title/TouchManager.h"
#include "game/content/shop/BMManager.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Debug.h"
#include "game/ui/popups/UISystem.h"
#include "platform/cloud/Cloud.h"
#include "platform/store/StandInStore.h"

namespace vorlane {
namespace {

constexpr char kRecordFunction[] = "recordStandInPurchase";

void SetBackKey(bool usable) {
    TouchManager::Instance()->canUseBackTouch = usable;
}

/// The stand-in store's side: what a phone's store tells its server of a verified purchase, the stand-in writes down
/// itself, so that the server's functions find the payment that a report names. The purchase is granted whatever
/// its answer; one that could not be written down pays no server-side gift.
void RecordPurchase(int bmKey, const std::string& receipt, std::function<void()> then) {
    const std::optional<Json> parsed = Json::Parse(receipt);
    const std::string transaction = parsed ? (*parsed)["transactionId"].AsText("") : std::string();
    if (transaction.empty() || !AuthHelper::IsLoggedIn()) return then();
    Cloud::Functions().Call(kRecordFunction,
                            S2Guard::TagCid(Json::Object({{"bmKey", bmKey}, {"transactionId", transaction}})),
                            [bmKey, then = std::move(then)](const CloudResult& answer) {
                                if (!answer.Ok())
                                    Debug::LogWarning("[IAP] {0}: not recorded: {1}", bmKey, answer.message);
                                then();
                            });
}

}  // namespace

void StorePurchase::EnsureCatalogue() {
    // Asked for each price shown, as by the HUD's offers every second: the rows are walked again only once the
    // store's prices or the table have changed since the walk that gave the store its prices. A table's rows are
    // replaced as a whole and never freed, so their address tells one set from another.
    struct Given {
        const void* rows = nullptr;
        std::size_t count = 0;
        std::uint64_t priceChanges = 0;
        bool operator==(const Given&) const = default;
    };
    static std::optional<Given> given;
    [[maybe_unused]] static const bool kKept = RunState::Keep(given);
    Tables::BM::Rows& rows = Tables::BM::data();
    if (given == Given{&rows, rows.size(), StandInStore::PriceChanges()}) return;

    for (const Tables::BM& row : rows) {
        // The shipped rows give a store product's price in won as its price; a base price, where a row has one, wins.
        const int won = row.BM_BasePrice > 0 ? row.BM_BasePrice : row.BM_Price;
        if (row.BM_PID.empty() || won <= 0 || StandInStore::HasPrice(row.BM_PID)) continue;
        StandInStore::SetPrice(row.BM_PID, Format("₩{0:#,0}", won));
    }
    given = Given{&rows, rows.size(), StandInStore::PriceChanges()};
}

std::string StorePurchase::PriceText(const std::string& storeProductId) {
    if (storeProductId.empty()) return {};
    EnsureCatalogue();
    return StandInStore::PriceText(storeProductId);
}

void StorePurchase::Request(int bmKey, int units) {
    const Tables::BM* bm = Tables::BM::Get(bmKey);
    if (!bm) {
        if (UISystem::Instance) UISystem::Instance->OpenInformationPopup("UI_ALARM", "UI_Store_Buy_Description3");
        SetBackKey(true);
        return;
    }
    if (UISystem::Instance) UISystem::Instance->SetLoading(true, true, PROCESSING_TEXT_KEY);
    if (bm->BM_PID.empty()) {
        BMManager::PayBMItem(bmKey, "", nullptr, units);
        return;
    }

    StandInStore::Purchase(bm->BM_PID, [bmKey](const StandInStore::Result& result) {
        if (result.outcome == StoreOutcome::Succeed) {
            RecordPurchase(bmKey, result.receipt,
                           [bmKey, receipt = result.receipt] { BMManager::PayBMItem(bmKey, receipt, nullptr, 1); });
            return;
        }
        if (result.outcome == StoreOutcome::Fail) Debug::LogWarning("[IAP] {0}: {1}", bmKey, result.error);
        if (UISystem::Instance) UISystem::Instance->SetLoading(false, false);
        SetBackKey(true);
    });
}

}  // namespace vorlane
