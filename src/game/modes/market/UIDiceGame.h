#pragma once

#include <string>
#include <vector>

#include "base/Event.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace vorlane {

class Grid;
class ItemSlot;
class Label;
class Sprite;

/// One cell of the dice board's loop.
class DiceGameSlot : public Component {
public:
    Ref<Node> positionEffect;
    Ref<ItemSlot> itemSlot;
};

/// One die card of the tray: face down until it turns to show its roll.
class DiceGameCard : public Component {
public:
    static constexpr float TURN_STEP_DEGREES = 10;
    static constexpr float FACE_AT = 0.7f;

    /// Turns the card over at the fixed step to show `diceNum`, and hands the roll to the dice panel.
    void OnClickCard(int diceNum);
    /// Face down, the die hidden.
    void Clear();

    static std::string FaceSprite(int roll);
    static std::string NumberSprite(int roll);

    Ref<Sprite> cardImage;
    Ref<Sprite> diceImage;
    Ref<Sprite> numberImage;
    bool isOpen = false;

private:
    Routine Turn(int diceNum);
};

/// The dice: a loop of rewards that a marker walks, one or five dice at a time for the market's price. A throw is
/// decided, granted and saved in the frame it is paid; the cards and the marker only show it.
class UIDiceGame : public Component {
public:
    static constexpr const char* TAB = "dice";
    static constexpr float STEP_SECONDS = 0.1f;
    static constexpr float ROLL_PAUSE_SECONDS = 0.5f;
    static constexpr float WAVE_SECONDS = 0.15f;
    static constexpr float CELEBRATION_SECONDS = 3;
    static constexpr const char* DEFAULT_LAP_REWARD = "DiceGame_Goal_Reward_1";

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnClickOneDice() { ThrowDice(1); }
    void OnColickFiveDice() { ThrowDice(5); }
    void OnClickCloseCard();
    void OnClickLapReward();

    void ThrowDice(int count);
    void ApplyCellReward(int i);
    void RefreshRemoteRewards();
    void RefreshLapRewardUI();
    void ApplyLapRewardIcon();
    void SetupLapRewardUI();

    /// Laps for the lap reward; a goal below 1 counts as unset at every step.
    static int LapGoalValue();
    /// Whether enough laps are run for the lap reward; read from the account, so that it holds before the market is
    /// first opened.
    static bool LapRewardWaiting();
    std::string LapRewardKey() const;

    /// Where a die of `roll` lands from `pos` on a loop of `cells`, and whether it completes a lap.
    static int Land(int pos, int roll, int cells, bool& lap);

    std::vector<Ref<Node>> slotObjList;
    std::vector<Ref<DiceGameSlot>> diceGameSlotScriptList;
    std::vector<Ref<DiceGameCard>> cardList;
    Ref<Grid> cardListGrid;
    Ref<Node> openCardBg;
    std::vector<int> moveCountList;
    bool isOpen = false;
    int currentIndex = 0;
    bool pendingLapCelebration = false;

    Ref<Node> info;  ///< The panel's texts and buttons beside the board.
    Ref<Node> lapRewardSlotObj;
    Ref<ItemSlot> lapRewardIconSlot;
    Ref<Label> lapCountLabel;
    Ref<Label> lapTitleLabel;
    Ref<Label> lapClaimLabel;
    Ref<Node> lapRewardNoti;

private:
    Routine ThrowRoutine(std::vector<int> rolls);
    Routine StartMovePosiotion();
    Routine LapCelebration();
    Routine ApplyIconNextFrame();
    void ShowMarker(int cell);

    bool setUp = false;
    bool lapSlotSetUp = false;
    HandlerId changedHandler = 0;
};

}  // namespace vorlane
