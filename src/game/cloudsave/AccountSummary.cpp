/*
 * Converts an account summary to and from JSON text through its declared field list, with null for
 * text that cannot be read.
 */
#include "game/cloudsave/AccountSummary.h"

#include "base/JsonMapping.h"

namespace vorlane {

std::shared_ptr<const AccountSummary> AccountSummary::Decode(const std::string& json) {
    return FromJsonText<std::shared_ptr<AccountSummary>>(json).value_or(nullptr);
}

std::string AccountSummary::Encode() const {
    return ToJsonText(*this);
}

}  // namespace vorlane
