#pragma once

#include <array>
#include <map>
#include <vector>

#include "base/Event.h"
#include "engine/Component.h"
#include "game/content/events/AttendanceSlotBase.h"

namespace vorlane {

class Grid;
class ItemSlot;
class Label;
class Panel;
class Sprite;

/// One numbered cell of the bingo board.
class BingoGameSlot : public Component {
public:
    void OnStart() override;

    bool IsCheck() const { return ischeck; }
    /// Opens or closes the cell, and shows the markers of the lines that it completes.
    void SetIsCheck(bool value);

    std::array<int, 2> m_Position{};  ///< Row, column.
    int index = 0;
    Ref<Sprite> slotBg;
    Ref<Label> num;
    Ref<Node> checkBox;
    bool ischeck = false;
};

/// The reward of one row, column or diagonal, claimable once a board.
class BingoRewardSlot : public AttendanceSlotBase {
public:
    void OnStart() override;
    void SetBingoCompleteReward();
    void ResetSlot();
    void OnClickBingoCompleteReward();
    /// Its place among its siblings: the number of its line.
    int LineNumber() const;

    int bingoLine = 0;  ///< 0 a row, 1 a column, 2 a diagonal.
    int rewardItemKey = 0;
    int rewardItemCount = 0;
};

/// A reward for a number of completed lines, which its claim spends: it can be claimed again and again.
class CompleteBingoCountRewardSlot : public AttendanceSlotBase {
public:
    void OnStart() override;
    void ApplyReward();
    void Init();
    void SetText(int count);
    void ResetSlot();
    void OnClickReward();

    int achiveCount = 0;
    int currentCount = 0;
    int rewardItemKey = 0;
    int rewardItemCount = 0;
};

/// The bingo: a six by six board whose cells open at random for the market's price. Six open cells in a row, column
/// or diagonal complete a line, whose reward is claimable once a board, and completed lines buy the goal rewards.
class UIBingoGame : public Component {
public:
    static constexpr const char* TAB = "bingo";
    static constexpr int CELLS = 36;
    static constexpr int LINES = 14;
    static constexpr int GOALS = 3;  ///< The rewards for a number of completed lines.

    void OnEnable() override;
    void OnDisable() override;

    void OnClickOneOpenBingoSlot();
    void OnClickFiveOpenBingoSlot();
    void OnClickResetBingo();
    void CloseItemInfoPanel();

    void OpenBingo(const char* defineTb, int count);
    void OpenBingoSlot();
    bool CheckAllCompleteBingo();
    bool CheckWidthSlot(int row);
    bool CheckHeightSlot(int column);
    bool CheckLeftToRightDiagonal();
    bool CheckRightToLeftDiagonal();
    void SetCompleteBingoCount();
    void RefreshCompleteBingoCountUI();
    void RefreshRemoteRewards();
    void RebuildAfterRoundReset();
    void OpenItemInfoPanel(int itemKey);

    /// Whether a completed line's reward waits to be claimed, or enough completed lines for a goal's: what the
    /// reward cells' red dots show, read from the account's board, so that it holds before the market is first opened.
    static bool RewardWaiting();
    /// Whether the account's board completes line `n` of that kind (0 rows, 1 columns, 2 the diagonals, the
    /// anti-diagonal first) and its reward is not claimed yet.
    static bool LineWaiting(int line, int n);
    /// The lines that goal `n`, from 1, spends.
    static int GoalLines(int n);

    /// The account's count of completed lines not yet spent.
    int completeBingoCount() const;
    void SetCompleteBingoCount(int value);
    int OpenCount() const;

    int bingoWidth = 6;
    int bingoHeight = 6;
    Ref<Node> bingoSlot;
    Ref<Grid> slotGrid;
    std::map<int, std::vector<Ref<BingoGameSlot>>> bingoSlotDic;
    std::vector<Ref<Node>> bingoWidthLine, bingoHeightLine, bingoDiagonalLine;
    std::vector<Ref<BingoRewardSlot>> bingoWidthLineReward, bingoHeightLineReward, bingoDiagonalReward;
    std::vector<Ref<CompleteBingoCountRewardSlot>> completeBingoCountRewardSlots;
    Ref<Label> completeBingoCountText;
    Ref<Node> bingoResetBack;
    std::vector<int> openBingoSlotList;
    Ref<Panel> rewardItemInfoPanelObj;
    Ref<ItemSlot> targetItemSlot;
    Ref<Label> targetItemName, targetItemKind, targetItemGrade, targetItemInfo;
    bool restoringFromSave = false;

    Ref<Node> info;  ///< The panel's texts and buttons beside the board.

    /// Makes the 36 cells from the template, once.
    void MakeBoard();

private:
    std::vector<Ref<BingoRewardSlot>>& RewardList(int line);
    bool CheckLine(const std::vector<Ref<BingoGameSlot>>& cells, Ref<Node> marker, Ref<BingoRewardSlot> reward);
    std::vector<Ref<BingoGameSlot>> Cells(int line, int n);

    bool pricesShown = false;
    HandlerId changedHandler = 0;
};

}  // namespace vorlane
