/*
 * Turns a clash between the cloud save and this device's save into a recommendation and into the
 * texts that the player reads. Pending takes one snapshot of both sides, and the other methods
 * work on that snapshot, so it has to be taken first and again when the saves change. Purchases
 * and progress are weighed separately: together they give the recommended side, and with the
 * expected losses they decide whether a choice needs a second question. The header, columns,
 * footer and confirmations are built from those same decisions, so a badge, its hint and the
 * warnings agree with each other.
 */
#include "game/actions/SaveConflict.h"

#include "base/DateTime.h"
#include "base/Format.h"
#include "game/actions/NetworkManager.h"
#include "game/cloudsave/CloudConflictLoss.h"
#include "game/cloudsave/CloudConflictPay.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/foundation/util/UiText.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

constexpr const char* kLastLocalSaveKey = "CloudSync_LastLocalSaveAt";
constexpr const char* kUnknown = "?";

// The range test keeps the conversion within the dates that DateTime can hold; anything outside
// becomes "?". Zero lies inside the range and is shown as a moment around the start of 1970, in
// local time.
std::string TimeText(std::int64_t unixMs) {
    const bool isDate = unixMs >= DateTime::MinValue().WithKind(DateTimeKind::Utc).ToUnixMs() &&
                        unixMs <= DateTime::MaxValue().WithKind(DateTimeKind::Utc).ToUnixMs();
    return isDate ? DateTime::FromUnixMs(unixMs).ToLocalTime().ToString("yyyy-MM-dd HH:mm") : kUnknown;
}

std::string StageLine(const AccountSummary* summary) {
    return Concat(UiText::Get("UI_CloudConflict_Stage", "스테이지", "Stage"), " ", SaveConflict::StageText(summary));
}

// Levels start at 1, so 0 or a null summary prints "Lv.?" and not a number that looks real.
std::string LevelLine(const AccountSummary* summary) {
    return Concat("Lv.", summary && summary->level >= 1 ? std::to_string(summary->level) : kUnknown);
}

// Power below 1 becomes "-"; 12345 is grouped as "12,345".
std::string PowerLine(const AccountSummary* summary) {
    const std::string power = summary && summary->power >= 1 ? Format("{0:#,0}", summary->power) : "-";
    return Concat(UiText::Get("UI_CloudConflict_Power", "전투력", "Power"), " ", power);
}

std::string Brief(const SaveConflict::Side& side) {
    const AccountSummary* summary = side.summary.get();
    return Concat(StageLine(summary), " · ", LevelLine(summary), " · ", PowerLine(summary));
}

std::string BriefOfKnown(const SaveConflict::Side& side) {
    return CloudConflictLoss::DropEmptyPower(Brief(side), side.summary.get());
}

// Keeps the text up to its first line break and replaces all that follows: "A\nB" with the line
// "C" gives "A\nC". Without a line break, find returns npos and substr keeps the whole text.
std::string WithSecondLine(const std::string& text, const std::string& line) {
    return Concat(text.substr(0, text.find('\n')), "\n", line);
}

}  // namespace

SaveConflict SaveConflict::Pending() {
    CloudSyncManager& sync = *CloudSyncManager::Instance();
    SaveConflict conflict;
    conflict.cloud = {.summary = sync.PendingCloudSummary,
                      .savedAt = TimeText(sync.PendingCloudTs()),
                      .saveCount = sync.PendingCloudVer(),
                      .lastPurchase = sync.PendingCloudLastPurchaseText()};
    conflict.local = {.summary = sync.SummaryFromLocalPrefs(),
                      .savedAt = Preferences::GetString(kLastLocalSaveKey, kUnknown),
                      .saveCount = sync.LocalBaseVer(),
                      .lastPurchase = sync.LocalLastPurchaseText()};
    // Fills both counts through references. It has to follow the two assignments above, which
    // replace each Side as a whole and would wipe the counts again.
    sync.PendingPayOnlyCounts(conflict.cloud.ownPurchases, conflict.local.ownPurchases);
    conflict.hasUnsyncedLocal = sync.HasUnsyncedLocal();
    // Reads the save time again without the "?" fallback, so that the display placeholder does not
    // enter the calculation as if it were a time.
    conflict.lossAmount = CloudConflictLoss::Amount(conflict.cloud.summary.get(), conflict.local.summary.get(),
                                                    sync.PendingCloudTs(), Preferences::GetString(kLastLocalSaveKey));
    conflict.lostGrants = sync.PendingGrantsLostText();
    return conflict;
}

int SaveConflict::ProgRecommend() const {
    return NetworkManager::RecommendConflictSide(cloud.summary.get(), local.summary.get());
}

// Purchases outweigh progress only when exactly one side has some. With 2 on the cloud, 0 on the
// device and progress for the device, the two disagree and the result is 0; with no preference
// from progress the cloud wins. The test relies on kCloud and kDevice being each other's
// negatives.
int SaveConflict::Recommend() const {
    const int byProgress = ProgRecommend();
    // Only the presence of purchases is compared, not their number: 3 against 1 leaves the
    // decision to progress, just like 0 against 0.
    if ((cloud.ownPurchases > 0) == (local.ownPurchases > 0)) return byProgress;

    // Where the purchases and the progress point different ways, neither side is recommended.
    const int byPurchases = cloud.ownPurchases > 0 ? kCloud : kDevice;
    return byProgress == -byPurchases ? 0 : byPurchases;
}

bool SaveConflict::LocalHasLoss() const {
    return hasUnsyncedLocal || !lossAmount.empty() || local.ownPurchases > 0 || !lostGrants.empty();
}

// Skips the question when nothing on the device is at stake, or when the cloud is clearly ahead.
// If purchases alone favour the cloud, progress is even and lossAmount is not empty, it still
// asks, because the recommendation then hides a real loss of progress.
bool SaveConflict::CloudNeedsConfirming() const {
    const bool isPlainlyBetter = Recommend() == kCloud && local.ownPurchases == 0 && lostGrants.empty() &&
                                 (ProgRecommend() == kCloud || lossAmount.empty());
    return LocalHasLoss() && !isPlainlyBetter;
}

// Purchases on the cloud call for a question even if the device is ahead in progress.
// ConfirmDevice chooses between its two texts by the same purchase count.
bool SaveConflict::DeviceNeedsConfirming() const {
    return ProgRecommend() == kCloud || cloud.ownPurchases > 0;
}

std::string SaveConflict::Header() const {
    const std::string header = UiText::Get(
        "UI_CloudConflict_Head", "다른 기기에서 저장된 데이터가 있습니다.\n어느 쪽으로 계속할지 선택하세요.",
        "There is data saved from another device.\nChoose which one to continue with.");

    // Below the lines of the purchases or of the progress, one more names the goods and mails that the cloud lacks,
    // which the levels and the hours do not show.
    const std::string grantsLine = CloudConflictLoss::GrantsLine(lostGrants);
    const auto withGrants = [&grantsLine](const std::string& text) {
        return grantsLine.empty() ? text : Concat(text, "\n", grantsLine);
    };
    const std::string payLine = CloudConflictPay::Line(cloud.ownPurchases, local.ownPurchases);
    // The purchase line comes first and displaces the progress warning; both would replace the
    // same second line of the header.
    if (!payLine.empty()) return withGrants(WithSecondLine(header, payLine));
    // When the cloud is recommended the header keeps its plain wording, even if the device would
    // lose something.
    if (LocalHasLoss() && Recommend() != kCloud) {
        return withGrants(WithSecondLine(header, CloudConflictLoss::Line(lossAmount)));
    }
    return withGrants(header);
}

std::string SaveConflict::CloudColumn() const {
    const std::string label = UiText::Get("UI_CloudConflict_Cloud", "클라우드 (다른 기기)", "Cloud (other device)");
    // A negative save count is not a number of saves, so the cloud column leaves that row out; the
    // device column shows its row regardless.
    return Column(cloud, label, Recommend() == kCloud, cloud.saveCount >= 0);
}

std::string SaveConflict::DeviceColumn() const {
    const std::string label = hasUnsyncedLocal ? UiText::Get("UI_CloudConflict_Local", "이 기기 ※미저장 있음",
                                                             "This device ※has unsaved data")
                                               : UiText::Get("UiMsg_ConflictConfirm_Local", "이 기기", "This device");
    return Column(local, label, Recommend() == kDevice, true);
}

std::string SaveConflict::Column(const Side& side, const std::string& label, bool recommended,
                                 bool showSaveCount) const {
    std::string text = Concat("[FFCC44]■ ", label, "[-]");
    if (recommended) {
        text += Concat("  [00FF7F]", UiText::Get("UI_CloudConflict_Recommend", "[권장]", "[Recommended]"), "[-]");
    }

    const AccountSummary* summary = side.summary.get();
    text += Concat("\n", StageLine(summary), "\n", LevelLine(summary), "\n", PowerLine(summary));

    // Looks at both sides, not just this one: if either has a purchase, both columns get the row
    // and stay aligned, and the side without one shows "None".
    if (!cloud.lastPurchase.empty() || !local.lastPurchase.empty()) {
        const std::string purchase =
            side.lastPurchase.empty() ? UiText::Get("UI_CloudConflict_None", "없음", "None") : side.lastPurchase;
        text += Concat("\n", UiText::Get("UI_CloudConflict_Pay", "결제", "Purchase"), " ", purchase);
    }

    text += Concat("\n", UiText::Get("UI_CloudConflict_Saved", "저장", "Saved"), " ", side.savedAt);
    if (showSaveCount) {
        text += "\n" + Format(UiText::Get("UI_CloudConflict_SaveCount", "(저장 {0}회)", "({0} saves)"), side.saveCount);
    }
    return text;
}

std::string SaveConflict::Footer() const {
    const std::string footer = UiText::Get("UI_CloudConflict_Foot", "선택하지 않은 쪽의 진행은 사라집니다.",
                                           "The progress you don't choose will be lost.");
    // With no recommended side neither column carries the badge, so the sentence explaining it is
    // left out.
    if (Recommend() == 0) return footer;

    return Concat(footer, "\n",
                  UiText::Get("UI_CloudConflict_FootHint", "[권장]은 참고용 힌트입니다. 최종 선택은 직접 해주세요.",
                              "[Recommended] is only a hint. The final choice is yours."));
}

// Builds the warning line by line: lost progress first, then device purchases and lost grants
// where there are any. The text names the device before the cloud, since the device's data is what
// gets deleted.
SaveConflict::Confirmation SaveConflict::ConfirmCloud() const {
    std::string warning = CloudConflictLoss::Line(lossAmount);
    // The 0 stands for the cloud, so that the line speaks only of the purchases lost with the
    // device.
    if (local.ownPurchases > 0) warning += "\n" + CloudConflictPay::Line(0, local.ownPurchases);
    if (!lostGrants.empty()) warning += "\n" + CloudConflictLoss::GrantsLine(lostGrants);

    const std::string format =
        UiText::Get("UiMsg_ConflictConfirmCloud_01",
                    "이 기기의 진행을 삭제하고 클라우드 데이터로 바꿉니다.\n\n이 기기: {0}\n클라우드: {1}\n\n{2}\n"
                    "삭제한 진행은 되돌릴 수 없습니다.",
                    "This will delete this device's progress and replace it with the cloud data.\n\nThis device: "
                    "{0}\nCloud: {1}\n\n"
                    "{2}\nDeleted progress cannot be recovered.");
    return {Format(format, BriefOfKnown(local), BriefOfKnown(cloud), warning),
            UiText::Get("UiMsg_ConflictConfirmCloud_Go", "삭제하고 클라우드 사용", "Delete and use cloud")};
}

SaveConflict::Confirmation SaveConflict::ConfirmDevice() const {
    // Lost purchases get the stronger text about deletion; the milder one below speaks only of
    // progress.
    if (cloud.ownPurchases > 0) {
        const std::string format =
            UiText::Get("UiMsg_ConflictConfirmLocal_01",
                        "클라우드 데이터를 삭제하고 이 기기 데이터로 바꿉니다.\n\n클라우드: {0}\n이 기기: {1}\n\n{2}\n"
                        "삭제한 데이터와 결제 내역은 되돌릴 수 없습니다.",
                        "This will delete the cloud data and replace it with this device's data.\n\nCloud: {0}\nThis "
                        "device: {1}\n\n"
                        "{2}\nDeleted data and purchases cannot be recovered.");
        return {Format(format, BriefOfKnown(cloud), BriefOfKnown(local), CloudConflictPay::Line(cloud.ownPurchases, 0)),
                UiText::Get("UiMsg_ConflictConfirmLocal_Go", "삭제하고 이 기기 사용", "Delete and use this device")};
    }

    // Here {0} is the cloud's name and is used several times. That fits because, without cloud
    // purchases, DeviceNeedsConfirming asks only when the cloud leads in progress.
    const std::string format = UiText::Get(
        "UiMsg_ConflictConfirm_01",
        "{0} 쪽 진행이 더 앞서 있습니다.\n\n{0}: {1}\n선택한 쪽: {2}\n\n이대로 진행하면 {0}의 앞선 진행은 사라집니다.\n"
        "그래도 진행할까요?",
        "{0} has more progress.\n\n{0}: {1}\nYour choice: {2}\n\n"
        "If you continue, the extra progress on {0} will be lost.\nContinue anyway?");
    return {Format(format, UiText::Get("UiMsg_ConflictConfirm_Cloud", "클라우드", "Cloud"), Brief(cloud), Brief(local)),
            UiText::Get("UiMsg_ConflictConfirm_Go", "그래도 진행", "Continue anyway")};
}

// Stages count from 1, so a null summary and a bestStage of 0 both give "?". The overwrite gate
// uses this too, which keeps stage names alike in both dialogs.
std::string SaveConflict::StageText(const AccountSummary* summary) {
    return summary && summary->bestStage >= 1 ? CloudSyncManager::StageLabel(summary->bestStage) : kUnknown;
}

}  // namespace vorlane
