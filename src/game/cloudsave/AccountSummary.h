#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/JsonFields.h"

namespace vorlane {

/// How far a save has come. It is stored beside each cloud save and shown when two saves are compared.
struct AccountSummary {
    std::string nick;
    int level = 0;
    std::int64_t power = -1;  ///< Below 1 when unknown.
    int bestStage = 0;
    std::optional<std::string> pf;    ///< For support: the formula that gave `power`.
    std::optional<std::string> rest;  ///< For support: how the last rest was calculated.

    VORLANE_JSON_FIELDS(nick, level, power, bestStage, pf, rest);

    /// Null when the text is empty or unreadable.
    static std::shared_ptr<const AccountSummary> Decode(const std::string& json);
    std::string Encode() const;

    bool IsBlank() const { return level < 1 && bestStage < 1 && nick.empty(); }
};

}  // namespace vorlane
