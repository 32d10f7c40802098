#include "game/content/missions/UIOpenContent.h"

#include "game/content/missions/GuideNpcTalk.h"
#include "game/content/stages/UIStageReward.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/ui/UiManager.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"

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
        if (Tables::Manager::Get(key)) waiting.push_back(key);
    }
    FillPage();
}

void UIOpenContent::FillPage() {
    const std::size_t room = static_cast<std::size_t>(EntriesPerPage(UiScreen::Size()));
    std::size_t shown = grid->Cells().size();
    std::size_t taken = 0;
    for (; taken < waiting.size() && shown < room; ++taken, ++shown) {
        const Tables::Manager& row = *Tables::Manager::Get(waiting[taken]);
        const Ref<OpenContentIcon> entry = MakeEntry();
        entry->key = waiting[taken];
        entry->icon->SetSprite(row.OpenContentsImage);
        entry->contentName->SetText(UiManager::GetText(row.OpenText));
        Start(DestroyLater(entry->node, kEntrySeconds));
    }
    waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(taken));
    Arrange();
}

void UIOpenContent::PopupOpen() {
    SetActiveChildObj(true);
    Arrange();
    TweenAlpha::Begin(node, 0, 1);
    PopupClose();
    if (!waiting.empty() && !nextPage.IsRunning()) nextPage = Start(ShowNextPage());
    if (!givingWay.IsRunning()) givingWay = Start(GiveWayToResult());
}

bool UIOpenContent::ResultShows() {
    if (UIStageReward::Instance && UIStageReward::Instance->IsOpen()) return true;
    // The next stage's loading cover comes after the result, and hides what lies under the band anyway.
    const Ref<UiManager> hud = UiManager::Instance;
    return hud && hud->LoadingPanel && UiElement::Of(hud->LoadingPanel->node)->FinalAlpha() > kCoverShows;
}

Routine UIOpenContent::GiveWayToResult() {
    while (!grid->Cells().empty() || !waiting.empty()) {
        if (!ResultShows()) {
            co_await NextFrame();
            continue;
        }
        // The entries shown go back to the front of the wait, in their order, and their time starts again.
        std::vector<std::string> shown;
        for (const Ref<Node>& cell : grid->Cells()) {
            if (const Ref<OpenContentIcon> entry = cell->Get<OpenContentIcon>()) shown.push_back(entry->key);
            cell->Destroy();
        }
        waiting.insert(waiting.begin(), shown.begin(), shown.end());
        nextPage.Stop();
        nextPage = {};
        TweenAlpha::Begin(node, 0, 0);
        while (ResultShows()) co_await NextFrame();
        // The entries taken away are gone at the end of the frame in which they were.
        co_await NextFrame();
        FillPage();
        PopupOpen();
    }
    givingWay = {};
}

Routine UIOpenContent::ShowNextPage() {
    co_await RealSeconds(kEntrySeconds);
    // The last page's entries are gone at the end of the frame in which their time ran out.
    co_await NextFrame();
    nextPage = {};
    FillPage();
    PopupOpen();
}

void UIOpenContent::PopupClose() {
    TweenAlpha::Begin(node, kFadeSeconds, 0, kHoldSeconds);
}

}  // namespace vorlane
