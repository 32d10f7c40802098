/*
 * Builds the preference keys of the sync marks, per character or per user, and reads, writes and
 * deletes the values under them. The timestamp and the base version are single numbers that go
 * through LocalDataManager, while the orphan mark is a Stamp text. The text that SetOrphanSver
 * returns is the token by which ClearOrphanIfMatches later removes that very mark and not a newer
 * one.
 */
#include "game/cloudsave/SyncMarks.h"

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "game/app/server/ServerContext.h"
#include "game/app/title/AuthHelper.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/LocalDataManager.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

/// The key's older form, from before a device could hold two characters.
constexpr const char* kSharedTsKey = "CloudSync_LocalTimestamp";

void StoreLong(const std::string& key, std::int64_t value) {
    LocalDataManager::SaveLong(key, value);
    Preferences::Flush();
}

}  // namespace

std::string SyncMarks::Stamp::Text() const {
    return Concat(version, '|', timeMs);
}

std::optional<SyncMarks::Stamp> SyncMarks::Stamp::Load(const std::string& key) {
    const std::vector<std::string> parts = Split(Preferences::GetString(key), '|');
    if (parts.size() < 2) return std::nullopt;

    const Stamp stamp = {ParseInt64(parts[0]).value_or(0), ParseInt64(parts[1]).value_or(0)};
    // Parts that are not numbers became 0 above: "12|x" gives {12, 0} and so no stamp.
    return stamp.version > 0 && stamp.timeMs > 0 ? std::optional(stamp) : std::nullopt;
}

std::string SyncMarks::CharKey() {
    return ServerContext::Cid();
}

std::string SyncMarks::TsKey(const std::string& cid) {
    return cid.empty() ? kSharedTsKey : Concat(kSharedTsKey, '_', cid);
}

std::int64_t SyncMarks::GetLocalTs() {
    const std::string key = TsKey();
    // A character without a key of its own adopts the shared value as raw text. With an empty id
    // both keys are the same and nothing is copied.
    if (!Preferences::HasKey(key) && Preferences::HasKey(kSharedTsKey)) {
        Preferences::SetString(key, Preferences::GetString(kSharedTsKey));
    }
    return LocalDataManager::LoadLong(key);
}

void SyncMarks::SetLocalTs(std::int64_t ts, const std::string& cid) {
    StoreLong(TsKey(cid), ts);
}

void SyncMarks::DeleteLocalTs() {
    Preferences::DeleteKey(TsKey());
    // Left in place, the shared value would be copied back by the next GetLocalTs.
    Preferences::DeleteKey(kSharedTsKey);
}

std::string SyncMarks::BaseVerKey(const std::string& cid) {
    return "CloudSync_BaseVer_" + Suffix(cid);
}

std::int64_t SyncMarks::GetBaseVer(const std::string& cid) {
    return LocalDataManager::LoadLong(BaseVerKey(cid));
}

void SyncMarks::SetBaseVer(std::int64_t version, const std::string& cid) {
    StoreLong(BaseVerKey(cid), version);
}

std::string SyncMarks::OrphanKey() {
    return "CloudSync_OrphanSver_s1_" + Suffix(AuthHelper::CurrentUserId());
}

std::string SyncMarks::SetOrphanSver(const std::string& key, std::int64_t version) {
    const std::string text = Stamp{version, ServerClock::UtcNowMs()}.Text();
    Preferences::SetString(key, text);
    Preferences::Flush();
    return text;
}

void SyncMarks::ClearOrphanIfMatches(const std::string& key, const std::string& text) {
    // The time in the text tells two marks of the same version apart, so one set in a later
    // millisecond stays.
    if (Preferences::GetString(key) == text) ClearOrphanKey(key);
}

void SyncMarks::ClearOrphanKey(const std::string& key) {
    if (!Preferences::HasKey(key)) return;
    Preferences::DeleteKey(key);
    Preferences::Flush();
}

}  // namespace vorlane
