/*
 * Words, in red, what this device loses if the player takes the cloud save. Amount measures the
 * loss as levels and as hours between the two saves. Line then puts that text into a sentence, or
 * uses a general warning when Amount gave nothing. NoteLocalSave stores the time of a local save,
 * which Amount later prefers to the save time passed in as text. CloudConflictPay uses JoinParts
 * and InRed too, so a change to either also shows in its line.
 */
#include "game/cloudsave/CloudConflictLoss.h"

#include "base/Format.h"
#include "game/cloudsave/AccountSummary.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/util/UiText.h"

namespace vorlane {

namespace {

constexpr const char* kSeparator = " · ";

constexpr std::int64_t kMsPerHour = 3'600'000;
constexpr std::int64_t kHoursPerDay = 24;
/// A longer gap says more about a wrong clock than about play.
constexpr std::int64_t kLongestGapMs = 90 * kHoursPerDay * kMsPerHour;

std::string LevelsLost(const AccountSummary* cloud, const AccountSummary* local) {
    // A cloud level below 1 counts as unknown. Cloud 40 against local 43 gives a loss of 3, and
    // equal levels give no text.
    if (!cloud || !local || cloud->level < 1 || cloud->level >= local->level) return {};
    return Format(UiText::Get("UiMsg_ConflictLoss_Lv", "레벨 −{0}", "Level −{0}"), local->level - cloud->level);
}

std::int64_t LocalSaveMs(const std::string& localSavedAt) {
    // A stored time below 1 counts as absent. The text is then parsed instead, which is exact only
    // to the minute, and 0 tells TimeLost that there is no time at all.
    const std::int64_t trusted = LocalDataManager::LoadLong(CloudConflictLoss::LOCAL_SAVED_UTC_KEY);
    if (trusted >= 1) return trusted;

    const std::optional<DateTime> shown = DateTime::ParseExact(localSavedAt, CloudConflictLoss::kSaveTimePattern);
    return shown ? shown->ToUnixMs() : 0;
}

std::string TimeLost(std::int64_t cloudMs, std::int64_t localMs) {
    const std::int64_t gap = localMs - cloudMs;
    // The local save must be at least one hour newer; a gap of exactly 90 days still counts.
    if (cloudMs <= 0 || localMs <= 0 || gap < kMsPerHour || gap > kLongestGapMs) return {};

    // Division rounds down, so a gap of 27.5 hours becomes 27 and is shown as "1d 3h".
    const std::int64_t hours = gap / kMsPerHour;
    if (hours < kHoursPerDay) return Format(UiText::Get("UiMsg_ConflictLoss_H", "{0}시간", "{0}h"), hours);
    return Format(UiText::Get("UiMsg_ConflictLoss_DH", "{0}일 {1}시간", "{0}d {1}h"), hours / kHoursPerDay,
                  hours % kHoursPerDay);
}

}  // namespace

void CloudConflictLoss::NoteLocalSave() {
    LocalDataManager::SaveLong(LOCAL_SAVED_UTC_KEY, ServerClock::UtcNowMs());
}

std::string CloudConflictLoss::Amount(const AccountSummary* cloud, const AccountSummary* local, std::int64_t cloudTsMs,
                                      const std::string& localSavedAt) {
    return JoinParts(LevelsLost(cloud, local), TimeLost(cloudTsMs, LocalSaveMs(localSavedAt)));
}

std::string CloudConflictLoss::Line(const std::string& amount) {
    if (amount.empty()) {
        return InRed(UiText::Get("UiMsg_ConflictLoss_Generic",
                                 "클라우드를 고르면 이 기기의 저장되지 않은 진행이 영구히 사라집니다.",
                                 "If you choose Cloud, this device's unsaved progress will be lost permanently."));
    }
    const std::string format =
        UiText::Get("UiMsg_ConflictLoss_Line", "클라우드를 고르면 이 기기의 {0} 진행이 영구히 사라집니다.",
                    "If you choose Cloud, this device will permanently lose: {0}.");
    return InRed(Format(format, amount));
}

std::string CloudConflictLoss::GrantsLine(const std::string& lost) {
    if (lost.empty()) return {};
    return InRed(Format(
        UiText::Get("UiMsg_ConflictLoss_Grants", "클라우드 저장에 없는 것: {0}", "Not in the cloud save: {0}"), lost));
}

std::string CloudConflictLoss::DropEmptyPower(const std::string& brief, const AccountSummary* summary) {
    if (summary && summary->power > 0) return brief;
    // Without a separator rfind gives npos, and substr(0, npos) keeps the whole brief. "A · B"
    // becomes "A".
    const std::size_t lastPart = brief.rfind(kSeparator);
    return lastPart == 0 ? brief : brief.substr(0, lastPart);
}

std::string CloudConflictLoss::JoinParts(const std::string& first, const std::string& second) {
    // When either part is empty the sum is just the other one, so no stray separator appears.
    return first.empty() || second.empty() ? first + second : first + kSeparator + second;
}

std::string CloudConflictLoss::InRed(std::string_view text) {
    return Concat("[FF4040]", text, "[-]");
}

}  // namespace vorlane
