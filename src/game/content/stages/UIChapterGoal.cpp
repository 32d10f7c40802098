/*
 * Fills the chapter goal popup by comparing the hero's raised stats with fixed requirements for
 * each chapter. PopupOpen shows the window, arranges it if the screen's shape calls for it and
 * runs Refresh, which reads the account's stage, works out the stats once and hands them to every
 * slot. A chapter is cleared, current or locked by the stage reached alone; the stats decide just
 * the colour of the numbers.
 */
#include "game/content/stages/UIChapterGoal.h"

#include "base/Format.h"

#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

// The recommended stats by chapter. Entry 0 is not read.
constexpr std::array<std::int64_t, UIChapterGoal::kChapters + 1> ReqAttack = {
    0,         3'000,     8'000,      30'000,     80'000,     200'000,     600'000,
    1'500'000, 4'000'000, 10'000'000, 25'000'000, 60'000'000, 150'000'000, 400'000'000};
constexpr std::array<std::int64_t, UIChapterGoal::kChapters + 1> ReqHp = {
    0,         20'000,     60'000,     200'000,     500'000,     1'200'000,   3'000'000,
    8'000'000, 20'000'000, 50'000'000, 120'000'000, 300'000'000, 800'000'000, 2'000'000'000};
// The three tables are read with the same chapter number and must grow together with kChapters. An
// entry left out would be 0, a requirement that any stat meets.
constexpr std::array<std::int64_t, UIChapterGoal::kChapters + 1> ReqDefense = {
    0,       1'000,     3'000,     10'000,    25'000,     60'000,     150'000,
    400'000, 1'000'000, 2'500'000, 6'000'000, 15'000'000, 40'000'000, 100'000'000};

/// Where the difficulty jumps.
constexpr std::array HurdleChapters = {3, 6, 9, 13};

// The hero's base stats come from character 1, or from fixed numbers if that row is missing. The
// result keeps the order of GoalStats, which the slots and labels rely on.
GoalStats PlayerStats() {
    const Tables::Character* hero = Tables::Character::Get(1);
    const GoalStats base =
        hero ? GoalStats{hero->Attack, hero->HealthPoint, hero->DefencePoint} : GoalStats{600, 8000, 220};
    // An upgrade's number is its index in StatList, while its row in StatReinforce has the key one
    // higher.
    const auto raised = [](UPGRADE_TYPE upgrade, std::int64_t value) {
        return UIChapterGoal::CalcPlayerStat(ToInt(upgrade), ToInt(upgrade) + 1, value);
    };
    return {raised(UPGRADE_TYPE::ATTACK, base[0]), raised(UPGRADE_TYPE::HP, base[1]),
            raised(UPGRADE_TYPE::DEFENSE, base[2])};
}

}  // namespace

// Only the current value is coloured: 2,500 against 3,000 gives "[FF6666]2,500[-] / 3,000".
std::string ChapterGoalSlot::FormatStatReq(std::int64_t current, std::int64_t required, bool isOk) {
    return Format("[{0}]{1:#,0}[-] / {2:#,0}", isOk ? "71F33E" : "FF6666", current, required);
}

void ChapterGoalSlot::SetData(int chapterNum, std::int64_t reqAtk, std::int64_t reqHp, std::int64_t reqDef,
                              std::int64_t curAtk, std::int64_t curHp, std::int64_t curDef, bool isHurdle,
                              bool isCleared, bool isCurrent) {
    const GoalStats required{reqAtk, reqHp, reqDef};
    const GoalStats current{curAtk, curHp, curDef};
    const std::string hurdle =
        isHurdle ? UiText::Get("UI_ChapterGoal_Hurdle", " [FFD700](허들)[-]", " [FFD700](Hurdle)[-]") : "";
    titleTxt->SetText(Format("Ch.{0}{1}", chapterNum, hurdle));
    for (std::size_t i = 0; i < statTxts.size(); ++i) {
        statTxts[i]->SetText(FormatStatReq(current[i], required[i], current[i] >= required[i]));
    }

    // Cleared is tested before current, and what is neither counts as locked.
    if (isCleared) {
        statusTxt->SetText("[71F33E]" + UiManager::GetText("UI_Goal_Clear") + "[-]");
    } else if (isCurrent) {
        statusTxt->SetText("[FFD700]" + UiManager::GetText("UI_Goal_InProgress") + "[-]");
    } else {
        statusTxt->SetText("[AAAAAA]" + UiManager::GetText("UI_Goal_Locked") + "[-]");
    }

    const char* pendingBgName = isHurdle ? hurdleBgName : normalBgName;
    background->SetSprite(isCleared ? clearedBgName : pendingBgName);
    // The two badges share one spot in the row, so a cleared hurdle shows just the check.
    SetShown(hurdleBadge, isHurdle && !isCleared);
    SetShown(clearBadge, isCleared);
    SetShown(currentArrow, isCurrent);
}

std::int64_t UIChapterGoal::CalcPlayerStat(int statListIndex, int reinforceKey, std::int64_t baseStat) {
    const Tables::StatReinforce* upgrade = Tables::StatReinforce::Get(reinforceKey);
    if (!upgrade) return baseStat;
    const int level = ValueAt(AccountManager::Instance()->StatList, statListIndex);
    // The gain is cut to a whole number before it is added: level 7 at 1.5 a level turns 600 into
    // 610. The sum stops at the type's limit instead of wrapping round.
    return SaturatingAdd(baseStat, TruncToInt64(static_cast<float>(level) * upgrade->StatValue));
}

void UIChapterGoal::PopupOpen() {
    SetActiveChildObj(true);
    if (NeedsArranging()) Arrange(UiScreen::IsPortrait());
    Refresh();
}

void UIChapterGoal::Refresh() {
    const Tables::Stage* stage = Tables::Stage::Get(AccountManager::Instance()->GameStage);
    // An unknown stage or a chapter below 1 counts as chapter 1.
    const int reached = stage ? std::max(stage->Chapter, 1) : 1;
    const GoalStats current = PlayerStats();

    chapterTxt->SetText(Format(UiText::Get("UI_ChapterGoal_Chapter", "챕터 {0}", "Chapter {0}"), reached));
    zoneTxt->SetText(Format(UiText::Get("UI_ChapterGoal_Zone", "존 {0}", "Zone {0}"), stage ? stage->Zone : 1));
    for (std::size_t i = 0; i < statTxts.size(); ++i) statTxts[i]->SetText(Format("{0:#,0}", current[i]));

    // Slots count from 0 and the tables from 1. With chapter 4 reached, 1 to 3 are cleared, 4 is
    // current and the rest are locked; past chapter 13 all are cleared and none is current.
    for (int chapter = 1; chapter <= kChapters; ++chapter) {
        const bool isHurdle = std::ranges::count(HurdleChapters, chapter) > 0;
        slots.at(chapter - 1)
            ->SetData(chapter, ReqAttack.at(chapter), ReqHp.at(chapter), ReqDefense.at(chapter), current[0], current[1],
                      current[2], isHurdle, chapter < reached, chapter == reached);
    }
}

}  // namespace vorlane
