#pragma once

#include <string>
#include <vector>

#include "engine/Routine.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class Grid;
class Label;
class Sprite;

/// One entry of the content-opened banner.
class OpenContentIcon : public Component {
public:
    Ref<Sprite> icon;
    Ref<Label> contentName;
    std::string key;  ///< The content's row.
};

/// The banner that lists the contents that have just opened, with their icons and names. It is shown directly, and
/// never enters the popup manager's list of open popups.
class UIOpenContent : public UIPopup {
public:
    static inline Ref<UIOpenContent> Instance;

    static constexpr float kHoldSeconds = 3;
    static constexpr float kFadeSeconds = 1;
    static constexpr float kEntrySeconds = 4;

    /// Adds one entry for each key that has a row, in the order given. Those that the screen has no room for wait,
    /// and the banner shows them as its next page once this one has gone.
    void SetContentIconData(const std::vector<std::string>& keys);
    void PopupOpen() override;
    void PopupClose() override;

    /// How many entries share a line of the band on a screen that many units wide.
    static int EntriesPerLine(float screenWidth);
    /// How many entries one page of the band shows on a screen of that size.
    static int EntriesPerPage(Vec2 screen);

    Ref<Grid> grid;

private:
    void BuildLayout() override;  // UIOpenContentLayout.cpp
    Ref<OpenContentIcon> MakeEntry();
    /// Wraps the entries into lines that fit the screen's width, and lets the band grow down to hold them.
    void Arrange();

    /// Makes entries for the waiting keys, as many as this page has room for.
    void FillPage();
    Routine ShowNextPage();
    /// Whether the stage's result is open, which opens by itself and whose title and gains the band would hide, or the
    /// loading cover that follows it is drawn.
    static bool ResultShows();
    static constexpr float kCoverShows = 0.5f;
    /// While the band has entries: puts them back in wait whenever the stage's result opens, and shows them again, in
    /// full, once it has closed.
    Routine GiveWayToResult();

    Ref<Sprite> band;
    Ref<Label> title;
    std::vector<std::string> waiting;
    RoutineHandle nextPage;
    RoutineHandle givingWay;
    void OnCreate() override;
};

}  // namespace vorlane
