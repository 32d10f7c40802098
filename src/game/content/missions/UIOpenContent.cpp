#include "game/content/missions/UIOpenContent.h"

#include "game/content/missions/GuideNpcTalk.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/ui/UiManager.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

Routine DestroyLater(Ref<Node> entry, float seconds) {
    co_await RealSeconds(seconds);
    if (entry) entry->Destroy();
}

}  // namespace

void UIOpenContent::OnCreate() {
    SetActiveChildObj(false);
}

void UIOpenContent::SetContentIconData(const std::vector<std::string>& keys) {
    GuideNpcTalk::OnUnlocked(keys);
    for (const std::string& key : keys) {
        const Tables::Manager* row = Tables::Manager::Get(key);
        if (!row) continue;
        const Ref<OpenContentIcon> entry = MakeEntry();
        entry->icon->SetSprite(row->OpenContentsImage);
        entry->contentName->SetText(UiManager::GetText(row->OpenText));
        Start(DestroyLater(entry->node, kEntrySeconds));
    }
    grid->Reposition();
}

void UIOpenContent::PopupOpen() {
    SetActiveChildObj(true);
    TweenAlpha::Begin(node, 0, 1);
    PopupClose();
}

void UIOpenContent::PopupClose() {
    TweenAlpha::Begin(node, kFadeSeconds, 0, kHoldSeconds);
}

}  // namespace vorlane
