/*
 * Runs a loop of reward cells that dice walk a marker along, and a lap reward bought with
 * completed laps. ThrowDice settles the whole throw in one call: price, rolls, landings and
 * grants. What follows is a replay: ThrowRoutine turns the cards one by one, each card adds its
 * roll to moveCountList, and StartMovePosiotion walks the marker by that list and opens the result
 * list. The panel's isOpen bars a second throw until the walk ends. OnStart fills the cell list
 * first, and OnEnable does nothing before that.
 */
#include "game/modes/market/UIDiceGame.h"

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/Define.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/market/HellGameCost.h"
#include "game/modes/market/HellMarketRewards.h"
#include "game/modes/market/HellMarketRound.h"
#include "game/modes/market/UIBingoGame.h"
#include "game/modes/market/UIRewardEventPanel.h"
#include "game/modes/market/UIShop.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/TouchArea.h"

namespace vorlane {
namespace {

constexpr int kDefaultLapGoal = 3;
constexpr int kFaceOffset = 5;
constexpr int kNumberOffset = 11;
constexpr float kLapToastSeconds = 3;
constexpr int kWaveCells = 4;

void Toast(const std::string& text, float seconds = 1) {
    if (UISystem::Instance) UISystem::Instance->SetMsg(text, seconds);
}

// While the shop exists its rewardPanel is the answer even when null, so callers test the result
// before they use it.
Ref<UIRewardEventPanel> ResultPanel() {
    return UIShop::Instance ? UIShop::Instance->rewardPanel : UIRewardEventPanel::Instance;
}

}  // namespace

// ---- The cards ----

std::string DiceGameCard::FaceSprite(int roll) {
    // Three digits with leading zeros: roll 1 gives dice_img_006 and roll 6 gives dice_img_011.
    return Format("dice_img_{0:D3}", roll + kFaceOffset);
}

std::string DiceGameCard::NumberSprite(int roll) {
    return Format("dice_img_{0:D3}", roll + kNumberOffset);
}

// Puts the rotation back too, so a card left part-way through a turn lies flat again. Both
// callers, ThrowDice and OnClickCloseCard, first check that no throw is running.
void DiceGameCard::Clear() {
    if (cardImage) cardImage->SetSprite("dice_img_004");
    SetShown(diceImage, false);
    SetShown(numberImage, false);
    node->SetLocalRotation(Quat::Identity);
    isOpen = false;
}

void DiceGameCard::OnClickCard(int diceNum) {
    // Raised before the routine starts, because ThrowRoutine waits for it to fall right after this
    // call. It means that the card is still turning towards its face, not that it lies open.
    isOpen = true;
    Start(Turn(diceNum));
}

Routine DiceGameCard::Turn(int diceNum) {
    // This y is a quaternion part, the sine of half the angle, not degrees: 0.64 at 80 degrees and
    // 0.71 at 90. The limit of 0.7 thus stops the turn after nine steps, edge-on, where the change
    // of sprite can't be seen.
    while (node->LocalRotation().y < FACE_AT) {
        node->Rotate({0, TURN_STEP_DEGREES, 0});
        co_await NextFixedStep();
    }
    // Lets ThrowRoutine go on to the next card while this one still turns back. No wait stands
    // between here and the push into moveCountList, so the roll is in the list before the next
    // step looks.
    isOpen = false;
    if (cardImage) cardImage->SetSprite("dice_img_005");
    if (diceImage) {
        diceImage->SetSprite(FaceSprite(diceNum));
        diceImage->node->SetActive(true);
    }
    if (numberImage) {
        numberImage->SetSprite(NumberSprite(diceNum));
        numberImage->node->SetActive(true);
    }
    if (UIShop::Instance && UIShop::Instance->diceGame) UIShop::Instance->diceGame->moveCountList.push_back(diceNum);
    while (node->LocalRotation().y > 0) {
        node->Rotate({0, -TURN_STEP_DEGREES, 0});
        co_await NextFixedStep();
    }
    node->SetLocalRotation(Quat::Identity);
}

// ---- Settings ----

int UIDiceGame::LapGoalValue() {
    // A goal below 1 would let the reward be claimed without end, so it counts as unset at every step.
    int goal = HellMarketRound::FieldInt(TAB, "lapNeed", 0);
    // A field that is missing reads as 0 and so passes on to the constant, then to the built-in
    // value.
    if (goal < 1) goal = Tables::Define::Int("DiceGame_Goal_Value_1", 0);
    if (goal < 1) goal = kDefaultLapGoal;
    return HellMarketRewards::DiceGoalLaps(goal);
}

bool UIDiceGame::LapRewardWaiting() {
    const Ref<AccountManager> account = AccountManager::Existing();
    return account && account->diceGameLapCount >= LapGoalValue();
}

std::string UIDiceGame::LapRewardKey() const {
    return HellMarketRound::FieldStr(TAB, "lapReward", DEFAULT_LAP_REWARD);
}

// From cell 10 of 12 a roll of 4 gives s = 14: a lap, and cell 2. Landing exactly on cell 0 counts
// as a lap as well. The number of cells must be above 0, and one roll reports at most one lap,
// which is exact for boards of six cells or more.
int UIDiceGame::Land(int pos, int roll, int cells, bool& lap) {
    const int s = pos + roll;
    lap = s >= cells;
    return s % cells;
}

// ---- Set-up and showing ----

void UIDiceGame::OnStart() {
    if (setUp) return;
    // Set before the call to OnEnable at the end, which does nothing until this is true.
    setUp = true;
    HellGameCost::ApplyLabels(info ? info : node, TAB);
    diceGameSlotScriptList.clear();
    for (const Ref<Node>& cell : slotObjList) diceGameSlotScriptList.push_back(cell->Get<DiceGameSlot>());
    for (int i = 0; i < std::ssize(diceGameSlotScriptList); ++i) ApplyCellReward(i);
    for (const Ref<DiceGameSlot>& cell : diceGameSlotScriptList) SetShown(cell->positionEffect, false);
    SetShown(openCardBg, false);
    SetupLapRewardUI();
    OnEnable();
}

void UIDiceGame::OnEnable() {
    if (!setUp) return;  // the first showing comes through OnStart, after the set-up
    // Comes first, because the lap goal and the lap reward's key below are read from the round.
    HellMarketRound::ApplyIfNeeded(TAB);
    if (const Ref<LocalDataManager> store = LocalDataManager::Existing()) store->CheckDiceLapReset();
    SetupLapRewardUI();
    UIShop::StartHellEventCountdown(info, TAB);
    ShowMarker(AccountManager::Instance()->diceGameCurrentPostionIndex);
    RefreshRemoteRewards();
    // Taking off the old handler first keeps a single one when OnEnable runs twice in a row.
    HellMarketRewards::Changed().Remove(changedHandler);
    changedHandler = HellMarketRewards::Changed().Add(Ref<UIDiceGame>(this), [this] { RefreshRemoteRewards(); });
}

// Hiding the panel during a throw loses no reward, since ThrowDice has granted them already. What
// is dropped here is the state of the show, so that leftover rolls do not add to the next walk and
// the next throw is not barred.
void UIDiceGame::OnDisable() {
    HellMarketRewards::Changed().Remove(changedHandler);
    changedHandler = 0;
    moveCountList.clear();
    isOpen = false;
    UIShop::SetHellBusy(TAB, false);
    pendingLapCelebration = false;
}

void UIDiceGame::ShowMarker(int cell) {
    for (int i = 0; i < std::ssize(diceGameSlotScriptList); ++i) {
        if (diceGameSlotScriptList[i]) SetShown(diceGameSlotScriptList[i]->positionEffect, i == cell);
    }
}

void UIDiceGame::ApplyCellReward(int i) {
    if (i < 0 || i >= std::ssize(diceGameSlotScriptList) || !diceGameSlotScriptList[i]) return;
    const HellMarketRewards::Rewards rewards = HellMarketRewards::DiceCell(i);
    for (std::size_t k = 0; k < rewards.keys.size(); ++k) {
        HellMarketRewards::ShowOn(diceGameSlotScriptList[i]->itemSlot, rewards.keys[k], rewards.qtys[k]);
    }
}

void UIDiceGame::SetupLapRewardUI() {
    if (lapSlotSetUp) return;
    lapSlotSetUp = true;
    const Ref<Node> slot = (info ? info : node)->FindDeep("DiceRewardSlot");
    if (!slot) return;
    lapRewardSlotObj = slot;
    // The slot node may carry the bingo's goal component, which is switched off here because this
    // panel handles the slot itself.
    if (const Ref<CompleteBingoCountRewardSlot> goal = slot->Get<CompleteBingoCountRewardSlot>())
        goal->SetEnabled(false);
    lapRewardIconSlot = slot->GetInChildren<ItemSlot>();
    ApplyLapRewardIcon();
    Start(ApplyIconNextFrame());
    if (const Ref<Node> count = slot->Find("Label (1)")) {
        lapCountLabel = count->Get<Label>();
        count->SetLocalPosition({0, -23, 0});
    }
    if (const Ref<Node> title = slot->Find("Label")) {
        lapTitleLabel = title->Get<Label>();
        title->SetLocalPosition({0, -165, 0});
    }
    lapRewardNoti = slot->Find("Noti");
    Ref<Button> press = slot->Get<Button>();
    // Looks for a button on the slot, then on its Touch child; with neither, the slot itself gets
    // a touch area and a button.
    if (const Ref<Node> touch = slot->Find("Touch"); !press && touch) press = touch->Get<Button>();
    if (!press) {
        TouchArea::Of(slot);
        press = slot->Add<Button>();
    }
    press->onClick.Set(CLICK(OnClickLapReward));
    if (const Ref<Node> claim = slot->Find("ClaimLabel")) {
        lapClaimLabel = claim->Get<Label>();
    } else if (lapCountLabel) {
        const Ref<Node> copy = lapCountLabel->node->Clone(slot);
        copy->SetName("ClaimLabel");
        copy->SetLocalPosition({0, -64, 0});
        lapClaimLabel = copy->Get<Label>();
        lapClaimLabel->SetText(UiText::Get("UI_HellMarket_Dice_LapClaim", "[00ff00]보상 수령[-]", "[00ff00]Claim[-]"));
    }
    // Over the reward's icon, and drawn in front of it.
    if (lapClaimLabel && lapRewardIconSlot) {
        lapClaimLabel->node->SetPosition(lapRewardIconSlot->node->Position());
        lapClaimLabel->node->MoveToLast();
    }
    RefreshLapRewardUI();
}

Routine UIDiceGame::ApplyIconNextFrame() {
    co_await NextFrame();
    ApplyLapRewardIcon();
}

void UIDiceGame::ApplyLapRewardIcon() {
    if (!lapRewardIconSlot) return;
    const HellMarketRewards::Rewards rewards = HellMarketRewards::DiceGoal(LapRewardKey());
    // The icon stands for the first reward, though a claim grants the whole list.
    if (!rewards.keys.empty()) HellMarketRewards::ShowOn(lapRewardIconSlot, rewards.keys[0], rewards.qtys[0]);
}

void UIDiceGame::RefreshLapRewardUI() {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return;
    // Not capped at the goal: with 7 laps and a goal of 3 the label reads 7/3, as the surplus
    // stays for later claims.
    const int laps = account->diceGameLapCount;
    const int goal = LapGoalValue();
    if (lapCountLabel) {
        lapCountLabel->SetText(Utility::FmtSafe(
            UiText::Get("UI_HellMarket_Dice_LapCount", "완주 횟수: [00ff00]{0}/{1}[-]", "Laps: [00ff00]{0}/{1}[-]"),
            laps, goal));
    }
    if (lapTitleLabel) {
        const HellMarketRewards::Rewards rewards = HellMarketRewards::DiceGoal(LapRewardKey());
        if (rewards.qtys.empty()) {
            lapTitleLabel->SetText(UiText::Get("UI_HellMarket_Dice_LapReward", "완주 보상", "Lap Reward"));
        } else {
            lapTitleLabel->SetText(Utility::FmtSafe(
                UiText::Get("UI_HellMarket_Dice_LapRewardN", "완주 보상 x{0:N0}", "Lap Reward x{0:N0}"),
                HellMarketRewards::QtyNum(rewards.qtys[0])));
        }
    }
    SetShown(lapRewardNoti, laps >= goal);
    SetShown(lapClaimLabel, laps >= goal);
}

void UIDiceGame::RefreshRemoteRewards() {
    HellMarketRewards::SnapshotGoldRate();
    for (int i = 0; i < std::ssize(diceGameSlotScriptList); ++i) ApplyCellReward(i);
    ApplyLapRewardIcon();
    RefreshLapRewardUI();
}

// ---- A throw ----

void UIDiceGame::ThrowDice(int count) {
    if (!UIShop::IsHellEventActive(TAB)) {
        Toast(UiText::Get("UI_HellMarket_Event_NotInPeriod", "이벤트 기간이 아닙니다.",
                          "This event is not currently running."));
        return;
    }
    // isOpen stays up until the marker's walk ends. An empty board would make Land divide by zero.
    if (isOpen || diceGameSlotScriptList.empty()) return;
    AccountManager& account = *AccountManager::Instance();
    currentIndex = account.diceGameCurrentPostionIndex;
    const Ref<UIRewardEventPanel> panel = ResultPanel();
    // Also empties the list, so it has to come before the AddItem calls below.
    if (panel) panel->SetText(UiText::Get("UI_HellMarket_Dice_Reward", "주사위 보상", "Dice Reward"));
    const int amount = HellGameCost::CostOf(TAB, count);
    if (!HellGameCost::CanPay(TAB, amount)) {
        Toast(UiManager::GetText("UI_NOT_ENOUGH_COST"));
        return;
    }
    SetShown(openCardBg, true);
    for (const Ref<DiceGameCard>& card : cardList) {
        card->Clear();
        card->node->SetActive(false);
    }
    for (int i = 0; i < count && i < std::ssize(cardList); ++i) cardList[i]->node->SetActive(true);
    if (cardListGrid) cardListGrid->Reposition();
    // The price, the dice's landings and what they pay land together: a kill keeps all of them or none.
    const auto whole = SaveTransaction::Scope();
    HellGameCost::Pay(TAB, amount);

    // Decided, granted and saved in this frame: the cards and the marker only show it.
    const int cells = static_cast<int>(diceGameSlotScriptList.size());
    isOpen = true;
    UIShop::SetHellBusy(TAB, true);
    std::vector<int> rolls, landings;
    int pos = account.diceGameCurrentPostionIndex;
    if (pos < 0 || pos >= cells) pos = 0;
    int laps = 0;
    for (int die = 0; die < count; ++die) {
        // The upper bound is left out: 1 to 6.
        const int roll = Random::Range(1, 7);
        rolls.push_back(roll);
        bool lap = false;
        // Each die sets out from the last one's landing, and each landing pays. On 12 cells, from
        // 9, rolls of 4 and 2 land on 1, with a lap, and on 3.
        pos = Land(pos, roll, cells, lap);
        landings.push_back(pos);
        const HellMarketRewards::Rewards rewards = HellMarketRewards::DiceCell(pos);
        if (!rewards.keys.empty()) {
            if (panel) {
                for (std::size_t k = 0; k < rewards.keys.size(); ++k) panel->AddItem(rewards.keys[k], rewards.qtys[k]);
            }
            HellMarketRewards::Grant(rewards.keys, rewards.qtys);
        }
        if (lap) ++laps;
    }
    if (laps > 0) {
        // Claims spend the first count and leave the second alone. Both stop at the integer's
        // limit instead of wrapping round.
        account.diceGameLapCount = SaturatingAdd(account.diceGameLapCount, laps);
        account.diceTotalLaps = SaturatingAdd(account.diceTotalLaps, laps);
        pendingLapCelebration = true;
    }
    NetworkManager::Instance()->GetDiceGameReward(landings);
    Start(ThrowRoutine(rolls));

    NetworkManager::Instance()->RenewalGoods();
    HellGameCost::ApplyLabels(info ? info : node, TAB);
}

// Takes its own copy of the rolls, since it outlives ThrowDice and the vector there.
Routine UIDiceGame::ThrowRoutine(std::vector<int> rolls) {
    for (std::size_t i = 0; i < rolls.size() && i < cardList.size(); ++i) {
        const Ref<DiceGameCard> card = cardList[i];
        card->OnClickCard(rolls[i]);
        co_await Until([card] { return !card || !card->isOpen; });
    }
    Start(StartMovePosiotion());
}

Routine UIDiceGame::StartMovePosiotion() {
    co_await Seconds(STEP_SECONDS);
    const int cells = static_cast<int>(diceGameSlotScriptList.size());
    // Walks a copy, because OnDisable may clear the member during one of the waits.
    for (const int roll : std::vector<int>(moveCountList)) {
        for (int step = 0; step < roll; ++step) {
            ++currentIndex;
            const int c = currentIndex % cells;
            // currentIndex keeps growing past the board: at 12 on 12 cells c is 0 and the marker
            // to put out is on 11.
            const int before = c == 0 ? cells - 1 : c - 1;
            SetShown(diceGameSlotScriptList[before]->positionEffect, false);
            SetShown(diceGameSlotScriptList[c]->positionEffect, true);
            // The account has held the throw's laps since ThrowDice, so the first crossing already
            // shows the final count.
            if (c == 0) RefreshLapRewardUI();
            co_await Seconds(STEP_SECONDS);
        }
        co_await Seconds(ROLL_PAUSE_SECONDS);
    }
    if (const Ref<UIRewardEventPanel> panel = ResultPanel()) panel->OpenPanel();
    isOpen = false;
    moveCountList.clear();
    UIShop::SetHellBusy(TAB, false);
    RefreshLapRewardUI();
    // Lowers the flag in the same step, so one throw celebrates once however many laps it made.
    if (std::exchange(pendingLapCelebration, false)) Start(LapCelebration());
}

Routine UIDiceGame::LapCelebration() {
    Toast(Utility::FmtSafe(UiText::Get("UI_HellMarket_Dice_LapDone", "완주! ({0}/{1})", "Lap complete! ({0}/{1})"),
                           AccountManager::Instance()->diceGameLapCount, LapGoalValue()),
          kLapToastSeconds);
    float elapsed = 0;
    for (int wave = 0; elapsed < CELEBRATION_SECONDS; ++wave, elapsed += WAVE_SECONDS) {
        for (int i = 0; i < std::ssize(diceGameSlotScriptList); ++i) {
            // Wave 0 lights cells 0, 4 and 8, wave 1 lights 3, 7 and 11, so the lights run
            // backwards along the loop.
            SetShown(diceGameSlotScriptList[i]->positionEffect, (i + wave) % kWaveCells == 0);
        }
        co_await Seconds(WAVE_SECONDS);
    }
    // The waves leave several cells lit; this goes back to the one marker.
    ShowMarker(AccountManager::Instance()->diceGameCurrentPostionIndex);
}

void UIDiceGame::OnClickCloseCard() {
    if (isOpen) return;
    SetShown(openCardBg, false);
    for (const Ref<DiceGameCard>& card : cardList) card->Clear();
}

void UIDiceGame::OnClickLapReward() {
    AccountManager& account = *AccountManager::Instance();
    const int goal = LapGoalValue();
    const HellMarketRewards::Rewards rewards = HellMarketRewards::DiceGoal(LapRewardKey());
    if (account.diceGameLapCount >= goal && !rewards.keys.empty()) {
        const auto whole = SaveTransaction::Scope();
        // Takes off one goal and not the whole count: 7 laps with a goal of 3 leave 4, enough for
        // a second claim.
        account.diceGameLapCount -= goal;
        LocalDataManager::Instance()->SaveHellMarket();
        HellMarketRewards::Grant(rewards.keys, rewards.qtys);
        NetworkManager::Instance()->RenewalGoods();
        if (const Ref<UIRewardEventPanel> panel = ResultPanel()) {
            panel->SetText(UiText::Get("UI_HellMarket_Dice_LapReward", "완주 보상", "Lap Reward"));
            for (std::size_t k = 0; k < rewards.keys.size(); ++k) panel->AddItem(rewards.keys[k], rewards.qtys[k]);
            panel->OpenPanel();
        }
        RefreshLapRewardUI();
        return;
    }
    Toast(Utility::FmtSafe(
        UiText::Get("UI_HellMarket_Dice_LapLocked", "{0}완주 달성 시 보상을 받을 수 있습니다. (현재 {1})",
                    "Complete {0} laps to claim the reward. (Now {1})"),
        goal, account.diceGameLapCount));
}

}  // namespace vorlane
