#pragma once

#include <array>
#include <cstdint>

#include "game/ui/UIPopup.h"

namespace vorlane {

class Grid;
class Label;
class Sprite;

/// Attack, health and defence, in that order.
using GoalStats = std::array<std::int64_t, 3>;

/// One chapter's recommended stats beside the hero's own.
class ChapterGoalSlot : public Component {
public:
    static constexpr Vec2 kCellSize{1000, 64};

    static Ref<ChapterGoalSlot> Make(Ref<Node> list);
    static std::string FormatStatReq(std::int64_t current, std::int64_t required, bool isOk);

    void SetData(int chapterNum, std::int64_t reqAtk, std::int64_t reqHp, std::int64_t reqDef, std::int64_t curAtk,
                 std::int64_t curHp, std::int64_t curDef, bool isHurdle, bool isCleared, bool isCurrent);
    /// Upright, the row takes two lines: the chapter and its state over the three stats.
    void Arrange(bool upright);

private:
    static constexpr const char* normalBgName = "bg_chapter_normal";
    static constexpr const char* hurdleBgName = "bg_chapter_hurdle";
    static constexpr const char* clearedBgName = "bg_chapter_clear";

    Ref<Sprite> background;
    Ref<Label> titleTxt;
    std::array<Ref<Label>, 3> statTxts;
    Ref<Label> statusTxt;
    Ref<Node> hurdleBadge;
    Ref<Node> clearBadge;
    Ref<Node> currentArrow;
};

/// Tells how strong the hero should be for each of the first chapters. It changes nothing.
class UIChapterGoal : public UIPopup {
public:
    static constexpr int kChapters = 13;

    static inline Ref<UIChapterGoal> Instance;

    /// A base stat raised by the player's levels of one upgrade.
    static std::int64_t CalcPlayerStat(int statListIndex, int reinforceKey, std::int64_t baseStat);

    void PopupOpen() override;
    void PopupClose() override { SetActiveChildObj(false); }
    void OnClickClose() { ManagerClosePopup(); }
    void Refresh();

private:
    void BuildLayout() override;  // UIChapterGoalLayout.cpp
    void OnOpenLateFrame() override;
    /// Upright, the window narrows and grows taller, so that its texts keep their size; on a screen too short for
    /// it, its list gives up rows, and scrolls, rather than the window shrinking.
    void Arrange(bool upright);
    /// Whether the screen has turned, or an upright one changed its height, since the last Arrange.
    bool NeedsArranging() const;

    Ref<Node> window;
    Ref<Node> header;
    Ref<Node> listBack;
    Ref<Grid> list;
    Ref<Label> chapterTxt;
    Ref<Label> zoneTxt;
    std::array<Ref<Label>, 3> statNames;
    std::array<Ref<Label>, 3> statTxts;
    std::vector<Ref<ChapterGoalSlot>> slots;
    bool arrangedUpright = false;
    float arrangedHeight = 0;  ///< Of the screen, in units, at the last Arrange.
};

}  // namespace vorlane
