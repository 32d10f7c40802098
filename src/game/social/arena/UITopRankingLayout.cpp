/*
 * Lays out the popup: the window with its tab strip, one card per place, the note for an empty
 * board and the button to the whole rankings. Each card pushes one entry to every Rank list, so
 * the same index in all of them means the same place, and its click passes that index to
 * OnClickPlace.
 */
#include <string>

#include "game/content/hero/CharProfileSlot.h"
#include "game/social/arena/UITopRanking.h"
#include "game/ui/UiParts.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Vec2 kWindow{640, 624};
constexpr Vec2 kRow{576, 112};
constexpr float kFirstRowY = 100;
// A card is 112 high, so a step of 120 leaves a gap of 8; the rows sit at 100, -20 and -140.
constexpr float kRowStep = 120;

}  // namespace

void UITopRanking::BuildLayout() {
    const auto window =
        Theme::ModalWindow(this, "Window", "UI_TopRanking_Title"_key, kWindow, CLICK(ManagerClosePopup));

    toggleStrip = Theme::TopTabs(
        window, "Toggles",
        {"UI_Rank_Tab_Power"_key, "UI_Rank_Tab_Stage"_key, "UI_Rank_Tab_Level"_key, "UI_Rank_Tab_Dungeon"_key},
        {0, 204, kWindow.x - 32, 64}, CLICK(OnClickToggle));
    // The labels above must keep the order of kRankingTabs, since a toggle's index picks the
    // board.
    for (int tab = 0; tab < toggleStrip->Count(); ++tab) UIToggles.push_back(toggleStrip->Tab(tab)->node);

    for (int place = 0; place < kPlaces; ++place) {
        const auto row =
            Theme::Card(window, "Place" + std::to_string(place + 1), {{0, kFirstRowY - place * kRowStep}, kRow});
        // Place 0 gives "rank_num_a001", place 1 "rank_num_002" and place 2 "rank_num_003".
        const std::string medal = place == 0 ? "rank_num_a001" : "rank_num_00" + std::to_string(place + 1);
        Theme::Icon(row, "Medal", medal, {-248, 0}, 48);
        RankCharacter.push_back(CharProfileSlot::Create(row, "Picture", {-168, 0}, 88));
        RankName.push_back(Theme::Body(row, "Name", "", {-12, 18, 208, 32}).Left().Literal());
        RankGuild.push_back(Theme::Caption(row, "Guild", "", {-12, -18, 208, 28}).Left().Literal().Tint(Theme::kMuted));
        RankMark.push_back(Theme::Icon(row, "Mark", "power_icon_002", {122, 0}, 32));
        RankAttack.push_back(Theme::Body(row, "Score", "-", {212, 0, 132, 32}).Font(20));
        Theme::Clickable(row, CLICK(OnClickPlace, place));
    }
    // Sits at -20, the height of the middle row.
    emptyTxt = UiParts::EmptyNote(window, "Empty", "UI_Ranking_NoRankers"_key, {0, kFirstRowY - kRowStep, 520, 64});

    Theme::MainButton(window, "AllRankings", "UI_TopRanking_All"_key, {0, -248, 280, 64}, CLICK(OnClickAllRankings));
}

}  // namespace vorlane
