/*
 * Remembers granted store purchases as a JSON list of transaction ids in the preferences. A
 * purchase reads the id out of its receipt, asks whether the list has it before granting, and adds
 * it afterwards. The list is parsed anew on each call, and text that does not parse counts as
 * empty.
 */
#include "game/content/shop/GrantedTransactions.h"

#include <algorithm>
#include <vector>

#include "base/JsonMapping.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

using Ids = std::vector<std::string>;

struct Receipt {
    std::string transactionId;

    VORLANE_JSON_FIELDS(transactionId);
};

Ids StoredIds() {
    return FromJsonText<Ids>(Preferences::GetString(GrantedTransactions::kPreferenceKey)).value_or(Ids());
}

}  // namespace

std::string GrantedTransactions::IdOf(std::string_view receipt) {
    return FromJsonText<Receipt>(receipt).value_or(Receipt()).transactionId;
}

bool GrantedTransactions::Contains(const std::string& transactionId) {
    return !transactionId.empty() && std::ranges::count(StoredIds(), transactionId) > 0;
}

void GrantedTransactions::Add(const std::string& transactionId) {
    if (transactionId.empty() || Contains(transactionId)) return;

    Ids ids = StoredIds();
    ids.push_back(transactionId);
    Preferences::SetString(kPreferenceKey, ToJsonText(ids));
    Preferences::Flush();
}

}  // namespace vorlane
