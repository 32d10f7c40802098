// The dialog that sign-in shows when the cloud save and the device disagree. SaveConflict has its rules and texts.

#include <cstdlib>

#include "game/actions/ActionSupport.h"
#include "game/actions/GateDialog.h"
#include "game/actions/SaveConflict.h"
#include "game/app/title/TitleManager.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/popups/UIChoicePopup.h"

namespace vorlane {

using namespace actions;

namespace {

constexpr int CONFLICT_DESC_FONT = 17;
// The columns stand 290 apart, at -145 and 145, so a width of 250 leaves a gap of 40 between them.
// Past 290 they would overlap.
constexpr int CONFLICT_COL_WIDTH = 250;
constexpr int CONFLICT_WIDE_WIDTH = 560;
constexpr Vec2 CONFLICT_HEAD_POS = {0, 134};
constexpr Vec2 CONFLICT_LEFT_POS = {-145, 77};
constexpr Vec2 CONFLICT_RIGHT_POS = {145, 77};
constexpr Vec2 CONFLICT_FOOT_POS = {0, -54};

int SideAhead(bool cloudIsAhead) {
    return cloudIsAhead ? SaveConflict::kCloud : SaveConflict::kDevice;
}

}  // namespace

// What the second question needs once the first popup has gone; it is passed by value so that it
// outlives the method that built it.
struct NetworkManager::LosingSide {
    SaveConflict::Confirmation confirmation;
    Callback proceed;
    Callback back;  ///< Shows the conflict again.
};

// Compares stage, then level, then power, and the first that decides wins. A value below 1 is
// unknown and skips its step, and 0 means no recommendation.
int NetworkManager::RecommendConflictSide(const AccountSummary* cloud, const AccountSummary* device) {
    if (!cloud || !device) return 0;

    // A single stage decides: 12 in the cloud against 11 here recommends the cloud, whatever the
    // levels say.
    if (cloud->bestStage >= 1 && device->bestStage >= 1 && cloud->bestStage != device->bestStage) {
        return SideAhead(cloud->bestStage > device->bestStage);
    }
    // A gap smaller than the margin is no verdict and falls through to power.
    if (cloud->level >= 1 && device->level >= 1 && std::abs(cloud->level - device->level) >= RECOMMEND_LEVEL_MARGIN) {
        return SideAhead(cloud->level > device->level);
    }
    // The check also keeps zero out of the divisions. They are done in double, since whole numbers
    // would cut a ratio of 1.5 down to 1.
    if (cloud->power >= 1 && device->power >= 1) {
        const auto cloudPower = static_cast<double>(cloud->power);
        const auto devicePower = static_cast<double>(device->power);
        if (cloudPower / devicePower >= RECOMMEND_POWER_RATIO) return SaveConflict::kCloud;
        if (devicePower / cloudPower >= RECOMMEND_POWER_RATIO) return SaveConflict::kDevice;
    }
    return 0;
}

void NetworkManager::ShowCloudConflictPopup(const Callback& success) {
    // Read before they are loaded, the tables are being written on the loader's thread, and a level comes out unknown.
    if (!DataTableLoader::Loaded && TitleManager::TablePreloadStarted) {
        Start(CoShowConflictAfterTables(success));
        return;
    }

    const SaveConflict conflict = SaveConflict::Pending();
    const Callback useCloudNow = Bind([this, success] { UseCloudNow(success); });
    const Callback keepLocalNow = Bind([this, success] { KeepLocalNow(success); });
    const Callback showAgain = Bind([this, success] { ShowCloudConflictPopup(success); });

    // Puts a second question in front of a choice. The outer lambda may capture by reference
    // because it is called only within this method, but the inner one runs on a later button press
    // and needs its own copy.
    const auto confirmFirst = [&](SaveConflict::Confirmation confirmation, const Callback& proceed) -> Callback {
        const LosingSide question = {std::move(confirmation), proceed, showAgain};
        return Bind([this, question] { ConfirmLosingSide(question); });
    };
    const Callback onCloud =
        conflict.CloudNeedsConfirming() ? confirmFirst(conflict.ConfirmCloud(), useCloudNow) : useCloudNow;
    const Callback onDevice =
        conflict.DeviceNeedsConfirming() ? confirmFirst(conflict.ConfirmDevice(), keepLocalNow) : keepLocalNow;

    const std::string header = conflict.Header();
    const std::string left = conflict.CloudColumn();
    const std::string right = conflict.DeviceColumn();
    const std::string footer = conflict.Footer();
    const bool opened = GateDialog::OpenGateChoice(
        GateDialog::Title(), header + "\n\n" + left + "\n\n" + right + "\n\n" + footer, onCloud, onDevice,
        UiText::Get("UI_CloudConflict_BtnCloud", "클라우드 데이터 사용", "Use cloud data"),
        UiText::Get("UI_CloudConflict_BtnLocal", "이 기기 데이터 유지", "Keep this device's data"));
    // With no popup there is nobody to ask, so the device's save is kept without the second
    // question and sign-in can go on.
    if (!opened) {
        Debug::LogError("[CloudSync] 충돌 선택 UI 없음 — 이 기기 데이터 유지로 폴백(로컬 진행 보존)");
        keepLocalNow();
        return;
    }
    // Has to follow a successful open, as it lays out the texts again in the popup that is now up.
    GateDialog::Popup()->SetDescTwoColumn(header, left, right, footer, CONFLICT_DESC_FONT, CONFLICT_COL_WIDTH,
                                          CONFLICT_WIDE_WIDTH, CONFLICT_HEAD_POS, CONFLICT_LEFT_POS, CONFLICT_RIGHT_POS,
                                          CONFLICT_FOOT_POS);
}

Routine NetworkManager::CoShowConflictAfterTables(Callback success) {
    // Also wakes when the preload stops without loading. Either way the test at the top of
    // ShowCloudConflictPopup no longer holds, so the two do not call each other in a loop.
    co_await Until([] { return DataTableLoader::Loaded || !TitleManager::TablePreloadStarted; });
    ShowCloudConflictPopup(success);
}

// Differs from KeepLocalNow in which save is resolved and in the result that sign-in continues
// with, Restored or LocalNewer.
void NetworkManager::UseCloudNow(const Callback& success) {
    CloudSyncManager::Instance()->ResolveConflictUseCloud(
        Bind([this, success] { ContinueOfflineLogin(CloudSyncResult::Restored, success); }));
}

void NetworkManager::KeepLocalNow(const Callback& success) {
    CloudSyncManager::Instance()->ResolveConflictKeepLocal(
        Bind([this, success] { ContinueOfflineLogin(CloudSyncResult::LocalNewer, success); }));
}

void NetworkManager::ConfirmLosingSide(LosingSide question) {
    const SummaryPtr pendingRef = CloudSyncManager::Instance()->PendingCloudSummary;
    // The new number cancels any question still waiting, and the summary ties this one to the
    // conflict it was asked about.
    Start(CoConfirmLosingSide(++_conflictConfirmSeq, pendingRef, std::move(question)));
}

Routine NetworkManager::CoConfirmLosingSide(int seq, SummaryPtr pendingRef, LosingSide question) {
    // Leaves the conflict popup time to close before this one opens; the conflict may be settled
    // meanwhile, hence the check after it.
    co_await RealSeconds(GateDialog::kCloseSeconds);
    if (!ConflictStillPending(seq, pendingRef)) co_return;

    // Whatever ends this question takes the next number, which makes its buttons inert.
    const int shown = ++_conflictConfirmSeq;
    // True once at most. If the question was started as 5, it is shown as 6 and the first press
    // moves the number to 7, so a second press, still holding 6, does nothing.
    const auto endQuestion = [this, shown, pendingRef] {
        if (!ConflictStillPending(shown, pendingRef)) return false;
        ++_conflictConfirmSeq;
        return true;
    };
    const Callback onBack = Bind([this, endQuestion, pendingRef, back = question.back] {
        // The number is read after endQuestion has raised it; the old one would fail the check in
        // CoAfterPopupClosed and the conflict would not come back.
        if (endQuestion()) Start(CoAfterPopupClosed(_conflictConfirmSeq, back, pendingRef));
    });
    const Callback onProceed = Bind([endQuestion, proceed = question.proceed] {
        if (endQuestion()) proceed();
    });

    // Going back is the first button and proceeding the second. If the popup cannot open, the
    // player returns to the conflict and nothing is chosen for them.
    if (!GateDialog::OpenGateChoice(GateDialog::Title(), question.confirmation.text, onBack, onProceed,
                                    UiText::Get("UiMsg_ConflictConfirm_Back", "돌아가기", "Go back"),
                                    question.confirmation.proceedButton)) {
        question.back();
        co_return;
    }

    co_await RealSeconds(GateDialog::kCheckSeconds);
    // Catches a popup that reported opening but is not on screen. After a button press it is gone
    // as well, and endQuestion tells the cases apart by returning false.
    if (!GateDialog::ConfirmPopupShown() && endQuestion()) question.back();
}

Routine NetworkManager::CoAfterPopupClosed(int seq, Callback action, SummaryPtr pendingRef) {
    co_await RealSeconds(GateDialog::kCloseSeconds);
    // Checked again after the wait, since a newer question or a settled conflict makes the action
    // out of date.
    if (ConflictStillPending(seq, pendingRef)) Reply(action);
}

bool NetworkManager::ConflictStillPending(int seq, const SummaryPtr& pendingRef) const {
    const Ref<CloudSyncManager> sync = CloudSyncManager::Existing();
    if (seq != _conflictConfirmSeq || !sync || !sync->PendingCloudSummary) return false;
    // Compares the objects, not their contents: a summary fetched anew does not match even with
    // equal values. A question asked without a summary accepts whichever is pending.
    return !pendingRef || pendingRef == sync->PendingCloudSummary;
}

}  // namespace vorlane
