/*
 * Simulates purchases from a table of prices and a chosen outcome, both kept in one state along
 * with the count of open purchases. Purchase settles the result while the caller waits, then posts
 * only the handing over to the main thread. The prices play no part in whether a purchase
 * succeeds.
 */
#include "platform/store/StandInStore.h"

#include <map>
#include <utility>

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Json.h"
#include "base/Random.h"
#include "base/RunState.h"
#include "engine/Tasks.h"

namespace vorlane {
namespace {

struct State {
    std::map<std::string, std::string> prices;
    std::uint64_t priceChanges = 0;
    StoreOutcome outcome = StoreOutcome::Succeed;
    int pending = 0;
};

State& S() {
    static State state;
    [[maybe_unused]] static const bool kept = RunState::Keep(state);
    return state;
}

/// Unique across runs of the game and across devices: the device's time, a counter of this process and random
/// digits, since the server counts each id once, whoever reports it.
std::string NewTransactionId() {
    // Kept apart from the state of the run, so the count goes on when a new run starts. Two
    // purchases in one millisecond still differ, as in "-1-" and "-2-".
    static std::int64_t issued = 0;
    return Concat("standin-", Clock::UnixMs(), "-", ++issued, "-", SecureRandom::Hex(4));
}

}  // namespace

void StandInStore::SetPrice(const std::string& productId, const std::string& priceText) {
    // Counts calls rather than differences: setting the same text again, or removing a price that
    // is not there, also raises it.
    ++S().priceChanges;
    if (priceText.empty()) {
        S().prices.erase(productId);
    } else {
        S().prices[productId] = priceText;
    }
}

bool StandInStore::HasPrice(const std::string& productId) {
    return S().prices.contains(productId);
}

std::uint64_t StandInStore::PriceChanges() {
    return S().priceChanges;
}

std::string StandInStore::PriceText(const std::string& productId) {
    const auto found = S().prices.find(productId);
    return found == S().prices.end() ? std::string() : found->second;
}

void StandInStore::SetOutcome(StoreOutcome outcome) {
    S().outcome = outcome;
}

StoreOutcome StandInStore::Outcome() {
    return S().outcome;
}

int StandInStore::Pending() {
    return S().pending;
}

void StandInStore::Purchase(const std::string& productId, Done done) {
    // Fixed here, so a SetOutcome before the next frame does not alter this purchase. An empty
    // product id fails whatever the outcome set; a cancelled purchase carries neither receipt nor
    // error.
    Result result{.outcome = productId.empty() ? StoreOutcome::Fail : S().outcome};
    if (result.outcome == StoreOutcome::Succeed) {
        Json receipt;
        receipt.Set("transactionId", NewTransactionId()).Set("productId", productId).Set("store", "stand-in");
        result.receipt = receipt.Dump();
    } else if (result.outcome == StoreOutcome::Fail) {
        result.error = productId.empty() ? "no product id" : "the stand-in store was told to fail";
    }
    ++S().pending;
    MainThread::Post([result = std::move(result), done = std::move(done)] {
        // Lowered before `done` runs, so that the callback no longer counts its own purchase as
        // pending and may start another.
        --S().pending;
        if (done) done(result);
    });
}

}  // namespace vorlane
