/*
 * Counts the paid purchases that only one of two saves holds and words both counts as one red
 * line. Count parses the two purchase files and runs OnlyIn once in each direction, which matches
 * purchase times product by product. Line leaves out a side whose count is 0.
 */
#include "game/cloudsave/CloudConflictPay.h"

#include <algorithm>
#include <set>

#include "base/Format.h"
#include "base/JsonMapping.h"
#include "base/OrderedMap.h"
#include "game/cloudsave/CloudConflictLoss.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/UiText.h"

namespace vorlane {

namespace {

using Purchases = OrderedMap<int, BMProductInfo>;

// A failed parse and an empty inner optional both end as nullopt, which differs from the empty map
// given for an empty text.
std::optional<Purchases> Parse(const std::string& json) {
    if (json.empty()) return Purchases();
    return FromJsonText<std::optional<Purchases>>(json).value_or(std::nullopt);
}

// A product without a table row or without a BM_PID is left out of the count.
bool IsPaid(int productKey) {
    const Tables::BM* row = Tables::BM::Get(productKey);
    return row && !row->BM_PID.empty();
}

int CountUnmatched(const std::vector<std::int64_t>& times, const std::vector<std::int64_t>& otherTimes) {
    // A multiset pairs equal times one to one: {5, 5} against {5} leaves one unmatched.
    std::multiset<std::int64_t> unpaired(otherTimes.begin(), otherTimes.end());
    // A full list may have dropped what came before its oldest time.
    const std::int64_t floor = std::ssize(otherTimes) >= CloudConflictPay::KEEP ? *unpaired.begin() : 0;

    int count = 0;
    for (const std::int64_t time : times) {
        if (time > floor && !unpaired.extract(time)) ++count;
    }
    return count;
}

int OnlyIn(const Purchases& a, const Purchases& b) {
    int count = 0;
    for (const auto& [key, product] : a) {
        if (IsPaid(key)) count += CountUnmatched(product.BuyTimesMs, b.ValueOr(key).BuyTimesMs);
    }
    return count;
}

// From KEEP up the number reads as a lower bound: 49 stays "49", and 50 becomes "50+".
std::string Label(int count) {
    return Concat(count, count >= CloudConflictPay::KEEP ? "+" : "");
}

std::string Part(const std::string& format, int count) {
    return count >= 1 ? Format(format, Label(count)) : "";
}

}  // namespace

void CloudConflictPay::Count(const std::string& cloudJson, const std::string& localJson, int& cloudOnly,
                             int& localOnly) {
    const std::optional<Purchases> cloud = Parse(cloudJson);
    const std::optional<Purchases> local = Parse(localJson);
    // Both files must be readable, or else the purchases of the readable one would look unmatched.
    cloudOnly = cloud && local ? OnlyIn(*cloud, *local) : 0;
    localOnly = cloud && local ? OnlyIn(*local, *cloud) : 0;
}

std::string CloudConflictPay::Line(int cloudOnly, int localOnly) {
    const std::string cloudFormat =
        UiText::Get("UiMsg_ConflictPay_CloudOnly", "클라우드에만 있는 결제: {0}건", "Purchases only in Cloud: {0}");
    const std::string localFormat = UiText::Get("UiMsg_ConflictPay_LocalOnly", "이 기기에만 있는 결제: {0}건",
                                                "Purchases only on this device: {0}");

    const std::string line = CloudConflictLoss::JoinParts(Part(cloudFormat, cloudOnly), Part(localFormat, localOnly));
    return line.empty() ? line : CloudConflictLoss::InRed(line);
}

}  // namespace vorlane
