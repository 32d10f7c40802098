/*
 * Runs a bingo board of 6 by 6 cells on which paid draws open random closed cells. OpenBingo draws
 * through OpenBingoSlot, whose cell checks its row, column and diagonal in SetIsCheck; CheckLine
 * then counts a newly completed line and lights its reward. The account holds the opened cells,
 * the claims and the count of lines, which the goals spend, while the widgets mirror that state. A
 * line's marker node doubles as the memory that the line was counted, so it must be shown after
 * the check and hidden again for a new board.
 */
#include "game/modes/market/UIBingoGame.h"

#include <algorithm>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "game/actions/NetworkManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/Define.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/market/HellGameCost.h"
#include "game/modes/market/HellMarketRewards.h"
#include "game/modes/market/HellMarketRound.h"
#include "game/modes/market/UIRewardEventPanel.h"
#include "game/modes/market/UIShop.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

// Cells are numbered row by row from 0, as row * kSide + column, so row 2, column 3 is 15. The
// saved indices rely on this, and a new side would also break the diagonal tests in SetIsCheck.
constexpr int kSide = 6;
// Follows the line kinds 0 (row), 1 (column) and 2 (diagonal) in the calls to GetBingoRewardItem.
constexpr int kGoalKind = 3;
/// Each goal's lines by default: 4, 8 and 12.
constexpr int kGoalStep = 4;
constexpr float kInfoFadeOut = 0.3f;

Ref<UIBingoGame> Board() {
    return UIShop::Instance ? UIShop::Instance->bingoGame : nullptr;
}

void Toast(const std::string& text) {
    if (UISystem::Instance) UISystem::Instance->SetMsg(text);
}

// The panel's own instance is used only when there is no shop; the result can still be null, so
// callers test it.
Ref<UIRewardEventPanel> ResultPanel() {
    return UIShop::Instance ? UIShop::Instance->rewardPanel : UIRewardEventPanel::Instance;
}

// The kinds are 0 for rows, 1 for columns and anything else for diagonals, the same order as in
// RewardList. The reference points into the account, so the caller must keep the account alive
// while using it.
const std::vector<int>& ClaimList(const AccountManager& account, int line) {
    if (line == 0) return account.WLineRewardList;
    if (line == 1) return account.HLineRewardList;
    return account.DLineRewardList;
}

}  // namespace

// ---- A cell ----

void BingoGameSlot::OnStart() {
    const Ref<UIBingoGame> board = node->GetInParents<UIBingoGame>();
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!board || !account || std::ranges::count(account->openBingoIndex, index) == 0) return;
    // The saved board reopens without counting its lines again.
    board->restoringFromSave = true;
    SetIsCheck(true);
    board->restoringFromSave = false;
    // A board that was saved full has to hide bingoResetBack again, which happens here once the
    // last marker is shown.
    board->CheckAllCompleteBingo();
}

void BingoGameSlot::SetIsCheck(bool value) {
    // The flag has to change before the checks below, since CheckLine reads it from every cell of
    // the line, this one included. With false those checks fail, which hides the markers of the
    // lines through this cell.
    ischeck = value;
    SetShown(checkBox, value);
    if (slotBg) slotBg->SetSprite(value ? "bingo_img_001" : "bingo_img_003");
    const Ref<UIBingoGame> board = node->GetInParents<UIBingoGame>();
    if (!board) return;
    const auto follow = [](const std::vector<Ref<Node>>& markers, std::size_t at, bool complete) {
        // A position beyond the list is skipped, so a board with fewer markers still works.
        if (at < markers.size()) SetShown(markers[at], complete);
    };
    // Each check runs before its marker is set, so that a marker still hidden tells a line that this cell completes.
    follow(board->bingoWidthLine, static_cast<std::size_t>(m_Position[0]), board->CheckWidthSlot(m_Position[0]));
    follow(board->bingoHeightLine, static_cast<std::size_t>(m_Position[1]), board->CheckHeightSlot(m_Position[1]));
    // The left-to-right diagonal holds 0, 7, 14, 21, 28 and 35, the multiples of 7. The other
    // holds 5, 10, 15, 20, 25 and 30, the multiples of 5 without the corners 0 and 35. With an
    // even side no cell lies on both, so one branch is enough.
    if (index % 7 == 0) {
        follow(board->bingoDiagonalLine, 1, board->CheckLeftToRightDiagonal());
    } else if (index % 5 == 0 && index != 0 && index != 35) {
        follow(board->bingoDiagonalLine, 0, board->CheckRightToLeftDiagonal());
    }
}

// ---- The line rewards ----

int BingoRewardSlot::LineNumber() const {
    // The order of the reward nodes under their parent decides which line each one pays for, so
    // moving a node changes its line.
    return node->SiblingIndex();
}

void BingoRewardSlot::OnStart() {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (account) {
        const std::vector<int>& claims = ClaimList(*account, bingoLine);
        const auto n = static_cast<std::size_t>(LineNumber());
        if (n < claims.size() && claims[n] == 1) SetIsGet(true);
    }
    SetBingoCompleteReward();
    // The saved board's cells were opened before this cell was listed with the board, so they could not mark it.
    if (!isGet && UIBingoGame::LineWaiting(bingoLine, LineNumber())) SetShown(notiImage, true);
}

void BingoRewardSlot::SetBingoCompleteReward() {
    // Table rows count from 1 while LineNumber counts from 0: the first row's reward reads
    // "Bingo_Width_Reward_1". Without a table row the slot neither shows a reward nor lists itself
    // with the board.
    const char* row = bingoLine == 0   ? "Bingo_Width_Reward_{0}"
                      : bingoLine == 1 ? "Bingo_Height_Reward_{0}"
                                       : "Bingo_Diagonal_Reward_{0}";
    const int n = LineNumber() + 1;
    tbReward = Tables::Reward::Get(Format(row, n));
    if (!tbReward) return;
    const HellMarketRewards::Rewards32 rewards = HellMarketRewards::BingoLine(bingoLine, n);
    // The last entry is the one shown and paid. An empty result leaves the previous key and count
    // in place.
    if (!rewards.keys.empty()) {
        rewardItemKey = rewards.keys.back();
        rewardItemCount = rewards.qtys.back();
    }
    if (const Ref<UIBingoGame> board = node->GetInParents<UIBingoGame>()) {
        auto& list = bingoLine == 0   ? board->bingoWidthLineReward
                     : bingoLine == 1 ? board->bingoHeightLineReward
                                      : board->bingoDiagonalReward;
        if (std::ssize(list) <= LineNumber()) list.resize(static_cast<std::size_t>(LineNumber()) + 1);
        list[static_cast<std::size_t>(LineNumber())] = Ref<BingoRewardSlot>(this);
    }
    if (itemSlot) itemSlot->SetSlotInfo(rewardItemKey, rewardItemCount);
}

void BingoRewardSlot::ResetSlot() {
    SetIsGet(false);
    SetShown(notiImage, false);
    // A new board's line is not claimed: its mark goes with the claim.
    SetShown(checkMark, false);
}

void BingoRewardSlot::OnClickBingoCompleteReward() {
    const Ref<UIBingoGame> board = node->GetInParents<UIBingoGame>();
    bool complete = false;
    // The line is checked again on the cells, so a press works even when the notice mark was not
    // lit. These checks go through CheckLine and can therefore light the mark and count a line
    // whose marker is still hidden.
    if (board) {
        if (bingoLine == 0) complete = board->CheckWidthSlot(LineNumber());
        if (bingoLine == 1) complete = board->CheckHeightSlot(LineNumber());
        if (bingoLine == 2) {
            // Diagonal 0 runs from right to left and diagonal 1 from left to right, as in Cells
            // and LineWaiting.
            complete = LineNumber() == 0 ? board->CheckRightToLeftDiagonal() : board->CheckLeftToRightDiagonal();
        }
    }
    const bool marked = notiImage && notiImage->ActiveSelf();
    // A line that is unfinished or already claimed shows what its reward is instead of paying it.
    if ((!marked && !complete) || isGet) {
        if (board) board->OpenItemInfoPanel(rewardItemKey);
        return;
    }
    // The scope lasts until the method returns, so it covers the claim and everything after it.
    const auto whole = SaveTransaction::Scope();
    NetworkManager::Instance()->GetBingoRewardItem(bingoLine, LineNumber(), rewardItemKey, rewardItemCount);
    SetIsGet(true);
    if (UIItemResultPopup::Instance) UIItemResultPopup::Instance->AddItem(rewardItemKey, rewardItemCount);
    OnClickSlot();
    NetworkManager::Instance()->RenewalGoods();
}

// ---- The goals ----

void CompleteBingoCountRewardSlot::OnStart() {
    // ApplyReward sets achiveCount, which Init compares with the count through SetText, so it must
    // run first.
    ApplyReward();
    Init();
}

void CompleteBingoCountRewardSlot::ApplyReward() {
    // Goals are numbered from 1: sibling 0 is goal 1. OnClickReward sends the sibling index
    // itself, from 0.
    const int n = node->SiblingIndex() + 1;
    achiveCount = UIBingoGame::GoalLines(n);
    if (const Ref<UIBingoGame> board = Board(); board && dayTxt) {
        dayTxt->SetText(Utility::FmtSafe(
            UiText::Get("UI_HellMarket_Bingo_SlotDone", "완성 [00ff00]{0}/{1}[-]", "Done [00ff00]{0}/{1}[-]"),
            board->completeBingoCount(), achiveCount));
    }
    const HellMarketRewards::Rewards32 rewards = HellMarketRewards::BingoGoal(n);
    if (!rewards.keys.empty()) {
        rewardItemKey = rewards.keys.back();
        rewardItemCount = rewards.qtys.back();
    }
    if (itemSlot) itemSlot->SetSlotInfo(rewardItemKey, rewardItemCount);
}

void CompleteBingoCountRewardSlot::Init() {
    SetIsGet(false);
    const Ref<UIBingoGame> board = Board();
    SetText(board ? board->completeBingoCount() : 0);
}

void CompleteBingoCountRewardSlot::SetText(int value) {
    currentCount = value;
    if (dayTxt) {
        dayTxt->SetText(Utility::FmtSafe(
            UiText::Get("UI_HellMarket_Bingo_SlotDone", "완성 [00ff00]{0}/{1}[-]", "Done [00ff00]{0}/{1}[-]"), value,
            achiveCount));
    }
    // The mark follows the count alone: at a goal of 4, a count of 5 reads 5/4 and lights it, and
    // a count of 3 puts it out.
    SetShown(notiImage, value >= achiveCount);
    SetShown(checkMark, false);
}

void CompleteBingoCountRewardSlot::ResetSlot() {
    SetIsGet(false);
    SetShown(notiImage, false);
}

void CompleteBingoCountRewardSlot::OnClickReward() {
    const Ref<UIBingoGame> board = Board();
    // A goal of 0 lines would cost nothing and a key of 0 or less names no prize, so neither pays.
    // The claim is limited by the count and not by isGet, so a goal can be claimed again once
    // enough new lines are made.
    if (!Enabled() || !board || achiveCount <= 0 || rewardItemKey <= 0 || board->completeBingoCount() < achiveCount) {
        return;
    }
    // The goal's prize and the lines that it spends land together: a kill between them kept the prize with the lines
    // still there to claim it again.
    const auto whole = SaveTransaction::Scope();
    NetworkManager::Instance()->GetBingoRewardItem(kGoalKind, node->SiblingIndex(), rewardItemKey, rewardItemCount);
    if (const Ref<UIRewardEventPanel> panel = ResultPanel()) {
        panel->SetText(UiText::Get("UI_HellMarket_Bingo_Reward", "빙고 보상", "Bingo Reward"));
        panel->AddItem(rewardItemKey, rewardItemCount);
        panel->OpenPanel();
    }
    // The goals share one count, and a claim spends from it: 9 lines less a goal of 4 leave 5,
    // which is too few for a goal of 8.
    board->SetCompleteBingoCount(board->completeBingoCount() - achiveCount);
    LocalDataManager::Instance()->SaveHellMarket();
    // The other goals have to be redrawn too, because the spent lines may put them out of reach.
    board->RefreshCompleteBingoCountUI();
    NetworkManager::Instance()->RenewalGoods();
}

// ---- The board ----

int UIBingoGame::GoalLines(int n) {
    // The Define value, or n * 4 without one, goes into BingoGoalLines, whose answer is final. The
    // goal slots and RewardWaiting both ask here, so the label and the notice use the same number.
    return HellMarketRewards::BingoGoalLines(n, Tables::Define::Int(Format("Bingo_Goal_Value_{0}", n), n * kGoalStep));
}

// Works from the account alone, without cells or markers, so it can answer before the board is
// built. A claim list too short for n counts as not claimed.
bool UIBingoGame::LineWaiting(int line, int n) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return false;
    const std::vector<int>& claims = ClaimList(*account, line);
    if (n < std::ssize(claims) && claims[static_cast<std::size_t>(n)] == 1) return false;
    const auto open = [&](int row, int column) {
        return std::ranges::count(account->openBingoIndex, row * kSide + column) > 0;
    };
    for (int k = 0; k < kSide; ++k) {
        // For diagonal 0 the column falls as the row rises: row 0 takes column 5, row 1 column 4,
        // down to row 5 with column 0.
        const bool opened = line == 0 ? open(n, k) : line == 1 ? open(k, n) : open(k, n == 0 ? kSide - 1 - k : k);
        if (!opened) return false;
    }
    return true;
}

bool UIBingoGame::RewardWaiting() {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return false;
    for (int line = 0; line < 3; ++line) {
        for (int n = 0; n < (line == 2 ? 2 : kSide); ++n) {
            if (LineWaiting(line, n)) return true;
        }
    }
    for (int n = 1; n <= GOALS; ++n) {
        const int lines = GoalLines(n);
        const HellMarketRewards::Rewards32 rewards = HellMarketRewards::BingoGoal(n);
        // A goal without a prize must not raise the notice, since OnClickReward would refuse it
        // and the notice could not be cleared by claiming.
        const bool paid = !rewards.keys.empty() && rewards.keys.back() > 0;
        if (lines > 0 && paid && account->completeBingoCount >= lines) return true;
    }
    return false;
}

int UIBingoGame::completeBingoCount() const {
    const Ref<AccountManager> account = AccountManager::Existing();
    return account ? account->completeBingoCount : 0;
}

void UIBingoGame::SetCompleteBingoCount(int value) {
    // Only changes the value in memory; the caller saves and redraws, as OnClickReward does.
    AccountManager::Instance()->completeBingoCount = value;
}

int UIBingoGame::OpenCount() const {
    const Ref<AccountManager> account = AccountManager::Existing();
    return account ? static_cast<int>(account->openBingoIndex.size()) : 0;
}

void UIBingoGame::MakeBoard() {
    // The board is built once. A second call finds the cells in bingoSlotDic and leaves them, as
    // cloning again would double each row.
    if (!bingoSlotDic.empty() || !bingoSlot || !slotGrid) return;
    bingoWidth = kSide;
    bingoHeight = kSide;
    int count = 0;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const Ref<Node> cell = bingoSlot->Clone(slotGrid->node);
            cell->SetName(Format("Cell{0}", count + 1));
            cell->SetActive(true);
            const Ref<BingoGameSlot> slot = cell->Get<BingoGameSlot>();
            // The position and index must be set before the cell's OnStart, which looks the index
            // up among the saved open cells. Counting along the rows makes the index equal row *
            // kSide + column; the label shows one more, 1 to 36.
            slot->m_Position = {row, column};
            slot->index = count++;
            if (slot->num) slot->num->SetText(std::to_string(slot->index + 1));
            bingoSlotDic[row].push_back(slot);
        }
    }
    slotGrid->Reposition();
}

void UIBingoGame::OnEnable() {
    UIShop::StartHellEventCountdown(info, TAB);
    if (!pricesShown) {
        pricesShown = true;
        HellGameCost::ApplyLabels(info ? info : node, TAB);
    }
    // ApplyIfNeeded has already cleared the account when it returns true, so only the widgets are
    // left to bring back to an empty board.
    if (HellMarketRound::ApplyIfNeeded(TAB)) RebuildAfterRoundReset();
    for (const auto* list : {&bingoWidthLineReward, &bingoHeightLineReward, &bingoDiagonalReward}) {
        for (const Ref<BingoRewardSlot>& slot : *list) {
            if (!slot) continue;
            if (const Ref<Button> press = slot->node->Get<Button>()) {
                press->onClick.Set(CLICK_ON(slot, OnClickBingoCompleteReward));
            }
        }
    }
    RefreshRemoteRewards();
    // The old handler goes first, so that enabling twice without a disable between does not leave
    // two of them refreshing the board.
    HellMarketRewards::Changed().Remove(changedHandler);
    changedHandler = HellMarketRewards::Changed().Add(Ref<UIBingoGame>(this), [this] { RefreshRemoteRewards(); });
}

void UIBingoGame::OnDisable() {
    // The handler captures this board, so it is taken off while the board is disabled; OnEnable
    // refreshes the rewards and thereby catches up on changes missed meanwhile.
    HellMarketRewards::Changed().Remove(changedHandler);
    changedHandler = 0;
}

std::vector<Ref<BingoRewardSlot>>& UIBingoGame::RewardList(int line) {
    if (line == 0) return bingoWidthLineReward;
    if (line == 1) return bingoHeightLineReward;
    return bingoDiagonalReward;
}

// Gives all six cells of a line or none. If a single cell is missing, as before MakeBoard, the
// list is empty and CheckLine takes the line as incomplete.
std::vector<Ref<BingoGameSlot>> UIBingoGame::Cells(int line, int n) {
    std::vector<Ref<BingoGameSlot>> cells;
    for (int k = 0; k < kSide; ++k) {
        int row = 0, column = 0;
        if (line == 0) row = n, column = k;
        if (line == 1) row = k, column = n;
        if (line == 2) row = k, column = n == 0 ? kSide - 1 - k : k;
        const auto found = bingoSlotDic.find(row);
        if (found == bingoSlotDic.end() || column >= std::ssize(found->second)) return {};
        cells.push_back(found->second[static_cast<std::size_t>(column)]);
    }
    return cells;
}

bool UIBingoGame::CheckLine(const std::vector<Ref<BingoGameSlot>>& cells, Ref<Node> marker,
                            Ref<BingoRewardSlot> reward) {
    if (cells.empty() || std::ranges::any_of(cells, [](const auto& cell) { return !cell || !cell->IsCheck(); })) {
        return false;
    }
    // A hidden marker means that this line was not counted yet. SetIsCheck shows it right after
    // this call, so later checks of the same line add nothing. A line without a marker is not
    // counted at all.
    if (marker && !marker->ActiveSelf()) SetCompleteBingoCount();
    if (reward && !reward->isGet) SetShown(reward->notiImage, true);
    return true;
}

bool UIBingoGame::CheckWidthSlot(int row) {
    const auto at = static_cast<std::size_t>(row);
    // A line without a marker or a listed reward passes null, which CheckLine accepts.
    return CheckLine(Cells(0, row), at < bingoWidthLine.size() ? bingoWidthLine[at] : nullptr,
                     at < bingoWidthLineReward.size() ? bingoWidthLineReward[at] : nullptr);
}

bool UIBingoGame::CheckHeightSlot(int column) {
    const auto at = static_cast<std::size_t>(column);
    return CheckLine(Cells(1, column), at < bingoHeightLine.size() ? bingoHeightLine[at] : nullptr,
                     at < bingoHeightLineReward.size() ? bingoHeightLineReward[at] : nullptr);
}

bool UIBingoGame::CheckLeftToRightDiagonal() {
    return CheckLine(Cells(2, 1), bingoDiagonalLine.size() > 1 ? bingoDiagonalLine[1] : nullptr,
                     bingoDiagonalReward.size() > 1 ? bingoDiagonalReward[1] : nullptr);
}

bool UIBingoGame::CheckRightToLeftDiagonal() {
    return CheckLine(Cells(2, 0), !bingoDiagonalLine.empty() ? bingoDiagonalLine[0] : nullptr,
                     !bingoDiagonalReward.empty() ? bingoDiagonalReward[0] : nullptr);
}

void UIBingoGame::SetCompleteBingoCount() {
    // The saved count already includes the lines of the reopened cells; counting them here would
    // add them again at each start.
    if (restoringFromSave) return;
    AccountManager& account = *AccountManager::Instance();
    // Goals and resets lower completeBingoCount, while bingoTotalLines is left alone by both and
    // keeps its sum across boards.
    account.completeBingoCount = SaturatingAdd(account.completeBingoCount, 1);
    account.bingoTotalLines = SaturatingAdd(account.bingoTotalLines, 1);
    LocalDataManager::Instance()->SaveHellMarket();
    RefreshCompleteBingoCountUI();
}

void UIBingoGame::RefreshCompleteBingoCountUI() {
    if (completeBingoCountText) {
        // The 14 is six rows, six columns and two diagonals. The number before it is the unspent
        // count, so it drops when a goal is claimed.
        completeBingoCountText->SetText(Utility::FmtSafe(
            UiText::Get("UI_HellMarket_Bingo_Complete", "빙고 완성 {0} / 14", "Bingo {0} / 14"), completeBingoCount()));
    }
    for (const Ref<CompleteBingoCountRewardSlot>& goal : completeBingoCountRewardSlots) {
        if (goal) goal->SetText(completeBingoCount());
    }
}

bool UIBingoGame::CheckAllCompleteBingo() {
    // Judged by the markers and not by the cells: one hidden marker means the board is unfinished,
    // and null markers are passed over.
    for (const auto* markers : {&bingoWidthLine, &bingoHeightLine, &bingoDiagonalLine}) {
        for (const Ref<Node>& marker : *markers) {
            if (marker && !marker->ActiveSelf()) return false;
        }
    }
    SetShown(bingoResetBack, false);
    return true;
}

void UIBingoGame::OnClickOneOpenBingoSlot() {
    OpenBingo("BingoGame_1_Cost", std::min(1, CELLS - OpenCount()));
}

void UIBingoGame::OnClickFiveOpenBingoSlot() {
    // Near the end fewer cells are opened: with two still closed, min(5, 2) gives 2. On a full
    // board the count is 0, and OpenBingo then opens and charges nothing.
    OpenBingo("BingoGame_5_Cost", std::min(5, CELLS - OpenCount()));
}

void UIBingoGame::OpenBingo(const char* defineTb, int count) {
    if (!UIShop::IsHellEventActive(TAB)) {
        Toast(UiText::Get("UI_HellMarket_Event_NotInPeriod", "이벤트 기간이 아닙니다.",
                          "This event is not currently running."));
        return;
    }
    if (!Tables::Define::Get(defineTb)) return;
    const std::int64_t unit = HellGameCost::CostOf(TAB, 1);
    // The button decides the tier, not the number of cells left, so a press for five with two left
    // still counts as tier 5 and needs funds for the whole tier price.
    const int tier = count > 4 || std::string_view(defineTb) == "BingoGame_5_Cost" ? 5 : 1;
    const std::int64_t amount = HellGameCost::CostOf(TAB, tier);
    // The funds are checked before the first cell opens, because nothing below closes a cell
    // again.
    if (!HellGameCost::CanPay(TAB, amount)) {
        Toast(UiManager::GetText("UI_NOT_ENOUGH_COST"));
        return;
    }
    // The cells opened, what they pay and their price land together.
    const auto whole = SaveTransaction::Scope();
    for (int i = 0; i < count; ++i) OpenBingoSlot();
    const auto opened = static_cast<std::int64_t>(openBingoSlotList.size());
    if (opened == 0) return;
    // In 64 bits: five cells at a price near the int32 limit.
    const std::int64_t charge = std::min(amount, opened * unit);
    NetworkManager::Instance()->OpenBingSlot(openBingoSlotList);
    // The list gathers the indices of one press and must be empty before the next, or old cells
    // would be sent and charged again.
    openBingoSlotList.clear();
    HellGameCost::Pay(TAB, charge);
    HellGameCost::ApplyLabels(info ? info : node, TAB);
    NetworkManager::Instance()->RenewalGoods();
}

void UIBingoGame::OpenBingoSlot() {
    if (CheckAllCompleteBingo()) return;
    std::vector<Ref<BingoGameSlot>> closed;
    for (int row = 0; row < kSide; ++row) {
        for (const Ref<BingoGameSlot>& cell : bingoSlotDic[row]) {
            if (cell && !cell->IsCheck()) closed.push_back(cell);
        }
    }
    if (closed.empty()) return;
    // The upper bound has to be exclusive: with 10 closed cells the last valid position is 9.
    // Drawing among closed cells alone means that no draw is lost on an open one.
    const Ref<BingoGameSlot> cell = closed[static_cast<std::size_t>(Random::Range(0, static_cast<int>(closed.size())))];
    // Opening the cell also checks its lines, so a completed line is counted and saved within this
    // call, before the press is charged.
    cell->SetIsCheck(true);
    openBingoSlotList.push_back(cell->index);
    CheckAllCompleteBingo();
}

void UIBingoGame::OnClickResetBingo() {
    NetworkManager::Instance()->OpenBingSlot({-1});
    AccountManager& account = *AccountManager::Instance();
    account.openBingoIndex.clear();
    account.completeBingoCount = 0;
    LocalDataManager::Instance()->SaveHellMarket();
    // The account has to be cleared first, since the rebuild redraws the count from it.
    RebuildAfterRoundReset();
    if (UIShop::Instance) UIShop::Instance->OpenRenewalBingoPanel();
}

void UIBingoGame::RebuildAfterRoundReset() {
    for (auto& [row, cells] : bingoSlotDic) {
        for (const Ref<BingoGameSlot>& cell : cells) {
            // Closing cells cannot count a line by accident: each line checked contains the cell
            // just closed and is therefore incomplete.
            if (cell) cell->SetIsCheck(false);
        }
    }
    for (const auto* markers : {&bingoWidthLine, &bingoHeightLine, &bingoDiagonalLine}) {
        // The markers must be hidden for the new board, because CheckLine would take a line with a
        // visible marker as counted already.
        for (const Ref<Node>& marker : *markers) SetShown(marker, false);
    }
    for (const int line : {0, 1, 2}) {
        for (const Ref<BingoRewardSlot>& slot : RewardList(line)) {
            if (slot) slot->ResetSlot();
        }
    }
    SetShown(bingoResetBack, true);
    RefreshCompleteBingoCountUI();
    // This follows the redraw of the count, so the notice marks end up hidden whatever SetText
    // made of them.
    for (const Ref<CompleteBingoCountRewardSlot>& goal : completeBingoCountRewardSlots) {
        if (goal) goal->ResetSlot();
    }
}

void UIBingoGame::RefreshRemoteRewards() {
    // A board that is not the shop's own does not refresh, because the goal slots read their count
    // through the shop's board.
    if (!UIShop::Instance || UIShop::Instance->bingoGame != Ref<UIBingoGame>(this)) return;
    for (const int line : {0, 1, 2}) {
        for (const Ref<BingoRewardSlot>& slot : RewardList(line)) {
            // The slot writes itself back to its own place in this list. While its sibling index
            // is unchanged the list does not grow, so the loop stays valid.
            if (slot) slot->SetBingoCompleteReward();
        }
    }
    for (const Ref<CompleteBingoCountRewardSlot>& goal : completeBingoCountRewardSlots) {
        if (goal) goal->ApplyReward();
    }
    // ApplyReward may have changed the lines that a goal needs, so the marks are compared with the
    // count again.
    RefreshCompleteBingoCountUI();
}

void UIBingoGame::OpenItemInfoPanel(int itemKey) {
    if (!rewardItemInfoPanelObj) return;
    rewardItemInfoPanelObj->node->SetActive(true);
    // A duration of 0 brings the panel to full opacity at once, undoing the fade of an earlier
    // CloseItemInfoPanel.
    TweenAlpha::Begin(rewardItemInfoPanelObj->node, 0, 1);
    if (targetItemSlot) targetItemSlot->SetSlotInfo(itemKey, 1);
    if (targetItemKind) targetItemKind->SetText("");
    // These stay empty when the key is negative or has no table row, so the labels are cleared and
    // do not keep the text of the item shown before.
    std::string name, grade, description;
    const auto gradeText = [](int g) { return UiManager::GetText(Format("UI_GRADE_TITLE_{0}", g)); };
    // The key's range picks the table, tested from the highest down: 1500 is below 10000 and
    // reaches Material, 150 reaches Jewel. Jewels get no description and goods no grade.
    if (itemKey >= 600000) {
        if (const Tables::UseItem* row = Tables::UseItem::Get(itemKey)) {
            name = UiManager::GetText(row->UseItemName);
            grade = gradeText(row->UseItemGrade);
            description = UiManager::GetText(row->UseItemxDescription);
        }
    } else if (itemKey >= 10000) {
        if (const Tables::Item* row = Tables::Item::Get(itemKey)) {
            name = UiManager::GetText(row->ItemName);
            grade = gradeText(row->ItemGrade);
            description = UiManager::GetText(row->ItemDescription);
        }
    } else if (itemKey >= 1000) {
        if (const Tables::Material* row = Tables::Material::Get(itemKey)) {
            name = UiManager::GetText(row->MaterialName);
            grade = gradeText(row->MaterialGrade);
            description = UiManager::GetText(row->MaterialDescription);
        }
    } else if (itemKey >= 100) {
        if (const Tables::Jewel* row = Tables::Jewel::Get(itemKey)) {
            name = UiManager::GetText(row->JewelName);
            grade = gradeText(row->JewelGrade);
        }
    } else if (itemKey >= 0) {
        if (const Tables::Goods* row = Tables::Goods::Get(itemKey)) {
            name = UiManager::GetText(row->GoodsName);
            description = UiManager::GetText(row->GoodsDescription);
        }
    }
    if (targetItemName) targetItemName->SetText(name);
    if (targetItemGrade) targetItemGrade->SetText(grade);
    if (targetItemInfo) targetItemInfo->SetText(description);
}

void UIBingoGame::CloseItemInfoPanel() {
    if (!rewardItemInfoPanelObj) return;
    const Ref<Node> panel = rewardItemInfoPanelObj->node;
    // The node is switched off only after the fade has ended, as doing it now would hide the fade.
    // The callback holds the node itself and does not need the board.
    TweenAlpha::Begin(panel, kInfoFadeOut, 0)->Then([panel] {
        if (panel) panel->SetActive(false);
    });
}

}  // namespace vorlane
