/*
 * Loads the settings of the build from a JSON resource and hands them out as one object shared by
 * the whole process. The first call of Current() parses the file, and later calls return the same
 * object. The store link is put together from those values on request.
 */
#include "game/app/AppSettings.h"

#include "base/Encoding.h"
#include "base/Json.h"
#include "engine/Missing.h"
#include "engine/Resources.h"

namespace vorlane {
namespace {

constexpr const char* kResourcePath = "settings.json";

AppSettings Read() {
    const std::optional<Json> document = Json::Parse(Resources::Read(kResourcePath).value_or(""));
    // Text that does not parse is reported and gives the defaults: the Live environment and no
    // addresses.
    if (!document) {
        Missing::Report("resource", kResourcePath);
        return {};
    }

    const Json& values = *document;
    // An unknown environment name falls back to Live, which also decides the endpoint picked
    // below.
    const auto environment = ParseEnum<SERVER_ADDRESS>(values["environment"].AsText()).value_or(SERVER_ADDRESS::Live);
    return {.environment = environment,
            .endpoint = values["endpoints"][EnumName(environment)].AsText(),
            .packageId = values["packageId"].AsText(),
            .storeHost = values["storeHost"].AsText(),
            .communityUrl = values["communityUrl"].AsText(),
            .supportUrl = values["supportUrl"].AsText(),
            .supportMail = values["supportMail"].AsText(),
            .loungeUrl = values["loungeUrl"].AsText(),
            .webShopUrl = values["webShopUrl"].AsText(),
            .refundUrl = values["refundUrl"].AsText(),
            .summonRatesUrl = values["summonRatesUrl"].AsText(),
            .rewardedAdUnit = values["rewardedAdUnit"].AsText(),
            .bannerAdUnit = values["bannerAdUnit"].AsText()};
}

}  // namespace

AppSettings& AppSettings::Current() {
    // The shipped settings, which no run changes: read once, for the life of the process.
    static AppSettings settings = Read();
    return settings;
}

std::string AppSettings::StorePageUrl() const {
    // Only the package id is encoded, so storeHost has to be a bare host name without a scheme.
    return "https://" + storeHost + "/store/apps/details?id=" + UrlEncode(packageId);
}

}  // namespace vorlane
