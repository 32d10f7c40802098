/*
 * Passes JSON text to and from the preferences; loading goes through Parse, so a damaged copy
 * reads as null.
 */
#include "game/stats/tuning/RemoteCfgCache.h"

#include "platform/Preferences.h"

namespace vorlane {

Json RemoteCfgCache::Parse(std::string_view json) {
    std::optional<Json> parsed = Json::Parse(json);
    return parsed && parsed->IsObject() ? std::move(*parsed) : Json();
}

Json RemoteCfgCache::Load(std::string_view key) {
    return Parse(Preferences::GetString(key));
}

void RemoteCfgCache::Save(std::string_view key, std::string_view rawJson) {
    // Comparing first spares a write and a flush when a document arrives unchanged.
    if (rawJson.empty() || Preferences::GetString(key) == rawJson) return;
    Preferences::SetString(key, rawJson);
    Preferences::Flush();
}

}  // namespace vorlane
