/*
 * Builds the loading screen and fills the widget members that OnFrame and OfferTableRetry use, so
 * it has to run before them.
 */
#include "game/app/title/SceneLoadingManager.h"
#include "game/app/title/TitleParts.h"
#include "game/ui/SetShown.h"
#include "game/ui/popups/UIChoicePopup.h"

namespace vorlane {

void SceneLoadingManager::BuildLayout() {
    TitleParts::Backdrop(this, false);
    TitleParts::Logo(this);

    const auto foot = Theme::Group(this, "Progress", {0, -280}).Pin(Pivot::Bottom);
    Theme::Body(foot, "Caption", "Title_UI_Loading"_key, {-64, 36, 512, 32}).Left();
    LoadingPercentTxt = Theme::Heading(foot, "Percent", "0%", {260, 36, 120, 36}).Right();
    LoadingPercentSlider = Theme::Gauge(foot, "Bar", Color::Hex(0xffc94d), {0, 0, 640, 24});
    LoadingPercentSlider->SetValue(0);

    choicePopup = UIPopup::Create<UIChoicePopup>(node);
    // Built hidden in advance; it is shown only when tables fail to load.
    SetShown(choicePopup, false);
}

}  // namespace vorlane
