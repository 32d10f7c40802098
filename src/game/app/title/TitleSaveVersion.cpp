// The small print that tells support which save the cloud holds, and which the device.

#include "base/Format.h"
#include "game/app/title/TitleManager.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/foundation/tables/TextTables.h"
#include "game/foundation/util/UiText.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

constexpr const char* kUnsyncedKey = "UI_Title_Unsynced";
constexpr int kRelabelTries = 15;

}  // namespace

void TitleManager::ShowSverLabel() {
    // A version below 0 stands for one not known yet. The label shows "-" for it at once, while
    // the cloud is still being asked.
    RefreshSverLabel(-1);
    CloudSyncManager::Instance()->PeekCloudSver(Bind(&TitleManager::RefreshSverLabel));
    Restart(relabelling, RelabelSverWhenTableReady());
}

void TitleManager::RefreshSverLabel(std::int64_t cloudVer) {
    // Kept for RelabelSverWhenTableReady, which writes the label again later and must not lose an
    // answer that came in meanwhile.
    _sverLastCloudVer = cloudVer;
    CloudSyncManager& cloud = *CloudSyncManager::Instance();

    // With 12 in the cloud and 11 as the local base, this reads "sver 12 / my 11".
    std::string text = Format("sver {0} / my {1}", cloudVer < 0 ? "-" : ToText(cloudVer), cloud.LocalBaseVer());
    if (cloud.HasUnsyncedLocal())
        text += "  [c][FFCC44]" + UiText::Title(kUnsyncedKey, "미저장", "Unsaved") + "[-][/c]";
    if (const std::string savedAt = cloud.LastLocalSaveAt(); !savedAt.empty()) {
        text += '\n' + Format(UiText::Title("UI_Title_LastSaved", "마지막 저장 {0}", "Last saved {0}"), savedAt);
    }
    _sverTxt->SetText(text);
}

Routine TitleManager::RelabelSverWhenTableReady() {
    // Looks once a second, 15 times at most. If the text table has not come by then, the label
    // stays as it is.
    for (int tries = 0; tries < kRelabelTries; ++tries) {
        if (Tables::TitleTextKey::Get(kUnsyncedKey)) co_return RefreshSverLabel(_sverLastCloudVer);
        co_await Seconds(1);
    }
}

}  // namespace vorlane
