// The state of the market's bingo, roulette and dice.

#include "game/actions/ActionSupport.h"
#include "game/battle/session/GameManager.h"

namespace vorlane {

using namespace actions;

namespace {

/// The claim marks of one kind of bingo reward.
struct BingoClaims {
    // A pointer to a member, so that one loop can treat the four lists alike on whichever account
    // it is given.
    std::vector<int> AccountManager::* marks;
    std::size_t length;
};

/// By line type: rows, columns, diagonals and milestones.
constexpr BingoClaims kBingoClaims[] = {{&AccountManager::WLineRewardList, 6},
                                        {&AccountManager::HLineRewardList, 6},
                                        {&AccountManager::DLineRewardList, 2},
                                        {&AccountManager::CompleteBingoCountRewardList, 3}};

// Not a cell index. It asks for a new board only when it is the sole entry of the list.
constexpr int kRenewBoard = -1;

// Closes all cells and zeroes every claim mark, so that the lines of the new board can be claimed
// again. The count of renewals goes up by one, and the caller saves.
void RenewBingoBoard(AccountManager& account) {
    account.openBingoIndex.clear();
    for (const auto& [marks, length] : kBingoClaims) (account.*marks).assign(length, 0);
    ++account.totalOpenBingoSlotRenewalCnt;
}

// A cell is looked up just before it is added, so one repeated within the same list is also stored
// once: with 5 already open, {3, 5, 3} adds only 3.
void OpenBingoCells(AccountManager& account, const std::vector<int>& cells) {
    for (const int cell : cells) {
        if (std::ranges::count(account.openBingoIndex, cell) == 0) account.openBingoIndex.push_back(cell);
    }
    account.totalOpenBingoSlotCnt += static_cast<int>(cells.size());
}

}  // namespace

void NetworkManager::InitHellMarket(const Callback& success) {
    AccountManager& account = Account();
    for (const auto& [marks, length] : kBingoClaims) {
        // Lists that already have the right length keep their marks, so running this again does
        // not clear them before the load.
        if ((account.*marks).size() != length) (account.*marks).assign(length, 0);
    }
    Store().LoadHellMarket();
    // The load may have changed the lists, so their lengths are seen to once more. An assign here
    // would wipe the marks just loaded.
    for (const auto& [marks, length] : kBingoClaims) PadTo(account.*marks, length);
    Reply(success);
}

void NetworkManager::OpenBingSlot(const std::vector<int>& indexes, const Callback& success) {
    const auto whole = SaveTransaction::Scope();
    if (indexes == std::vector{kRenewBoard}) {
        RenewBingoBoard(Account());
    } else {
        OpenBingoCells(Account(), indexes);
    }
    Store().SaveHellMarket();
    Reply(success);
}

void NetworkManager::GetBingoRewardItem(int lineType, int slotIndex, int rewardKey, int rewardCount,
                                        const Callback& success) {
    // The line's prize, its claimed mark and what the reply pays land together.
    const auto whole = SaveTransaction::Scope();
    // A key of 0 or less grants nothing, but the line can still be marked as claimed below.
    if (rewardKey > 0) GameManager::GetRewardNoSendServer({rewardKey}, {rewardCount});
    // The line type is an index into kBingoClaims, so only 0 to 3 may pass. Type 2 with slot 1,
    // for example, sets the second mark of DLineRewardList.
    if (lineType >= 0 && lineType < std::ssize(kBingoClaims) && slotIndex >= 0) {
        GrowTo(Account().*kBingoClaims[lineType].marks, slotIndex) = kClaimed;
    }
    Store().SaveHellMarket();
    Reply(success);
}

void NetworkManager::GetRouletteGameReward(const std::vector<std::string>& rewardKeys, const Callback& success) {
    const auto whole = SaveTransaction::Scope();
    // A key without a table row is skipped and the others are still granted. One save after the
    // loop covers them all.
    for (const std::string& key : rewardKeys) {
        const Tables::Reward* reward = Tables::Reward::Get(key);
        if (reward) GameManager::GetRewardNoSendServer(reward->ItemKey, reward->ItemQty);
    }
    Store().SaveHellMarket();
    Reply(success);
}

void NetworkManager::GetDiceGameReward(const std::vector<int>& diceRewardIndex, const Callback& success) {
    const auto whole = SaveTransaction::Scope();
    // An empty list leaves the token where it is, since back() needs at least one element. After
    // {4, 9, 2} it stands on 2.
    if (!diceRewardIndex.empty()) Account().diceGameCurrentPostionIndex = diceRewardIndex.back();
    Store().SaveHellMarket();
    Reply(success);
}

}  // namespace vorlane
