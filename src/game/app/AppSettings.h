#pragma once

#include <string>

#include "base/Enum.h"

namespace vorlane {

/// The environment that a build is made for. All but `Live` show the developer controls on the title.
VORLANE_ENUM(SERVER_ADDRESS, Dev = 0, QA = 1, Live = 2);

/// What the publisher sets for a build, in data/settings.json.
struct AppSettings {
    /// Read on first use. Tests may change it.
    static AppSettings& Current();

    /// The game's own page in the store.
    std::string StorePageUrl() const;

    SERVER_ADDRESS environment = SERVER_ADDRESS::Live;
    std::string endpoint;  ///< The game server of that environment.
    std::string packageId;
    std::string storeHost;
    std::string communityUrl;
    std::string supportUrl;
    std::string supportMail;
    std::string loungeUrl;
    std::string webShopUrl;      ///< The game's page in the outside web shop.
    std::string refundUrl;       ///< The shop's refund policy.
    std::string summonRatesUrl;  ///< The published odds of the summons and boxes.
    std::string rewardedAdUnit;  ///< With none, no ad of that kind is loaded.
    std::string bannerAdUnit;
};

}  // namespace vorlane
