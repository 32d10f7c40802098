#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "game/ui/UIPopup.h"

namespace vorlane {

class Button;
class Grid;
class ItemSlot;
class Label;
class Sprite;
class Toggle;
class TouchArea;
class UiEffect;
struct InvenItem;
struct InvenJewel;
struct InvenMaterial;
struct InvenPiece;
struct InvenUseItem;

namespace Tables {
struct Dungeon;
}

/// The result of a stage, a dungeon run or a boss challenge. It grants nothing, but decides what is played next, and
/// does so by itself after a countdown. Closing it always starts the next field.
class UIStageReward : public UIPopup {
public:
    static constexpr const char* kNextStageKey = "Local_IsNextStage";
    static constexpr float kCountdownSeconds = 3;

    static inline Ref<UIStageReward> Instance;

    // ---- The two automatic-next switches ----

    /// Whether a cleared stage leads on to the next. It is stored, and switching it on moves the player there.
    bool IsNextStage() const;
    void SetIsNextStage(bool value);
    /// Sets only the switch: for the HUD's button, which does the rest itself.
    void SetToggleDirect(bool value);
    /// Whether a floor cleared with the best grade leads on to the next. The dungeon lobby shows the same switch.
    bool IsNextDungoen() const;
    void SetIsNextDungoen(bool value);
    void OnClickAutoNextStage(bool value);

    // ---- Showing a result ----

    void SetRewardExp(int exp);
    void SetRewardGold(std::int64_t gold) { _bossGold = gold; }
    /// Brings in the queued rewards one after another.
    void SetRewardItem();
    /// Shows a clear.
    void PopupOpen() override;
    /// Opens the popup on a defeat. Call it directly, not through the manager.
    void PopupOpenFailure();
    void PopupClose() override;

    void OnClickNext();
    void OnClickBack();
    void OnTouchBack() override { OnClickBack(); }

    bool IsStageClear() const { return isStageClear; }

    bool isStageClear = true;     ///< False while a stage is being fought.
    std::int64_t _bossGold = -1;  ///< What the stage's boss paid; -1 for nothing recorded.

private:
    // UIStageRewardLayout.cpp
    void BuildLayout() override;
    void BuildClearView(Ref<Node> window);
    void BuildFailureView(Ref<Node> window);
    Ref<ItemSlot> AddCell();
    /// Says in the drops' box that nothing dropped, as an empty list does, so that the result keeps its shape.
    void ArrangeForDrops(bool dropped);

    void OnStart() override;
    void OnToggled(Ref<Node> source);
    void Appear();
    void ShowOutcome(bool cleared);
    void LoopClearAnimation();
    void ShowStageResult();
    void ShowDungeonResult();
    void ShowClearRewardGoods();
    void ShowGoods(std::string_view icon, std::int64_t amount);
    Routine AddItem();
    bool AddNextCell();

    void SetMessage(bool goesOn);
    void PrepareFarmRepeat();
    void ShowCountdown();
    Routine AutoNextStage();
    /// Whether another popup is open, under the result or over it.
    bool WithAnotherWindow() const;
    void OnOpenFrame() override;
    void OnOpenLateFrame() override;
    /// What the countdown does when it runs out, which may close the popup.
    void ActUnattended();
    void ActOnCountdown();
    void GoToNextStage();
    void GoToNextFloor();
    void RetryBoss();
    void StopAndClose();
    /// A rift or arena battle was entered from a window over this result after it opened, as an arena match found
    /// while a stage's result stood aside: the result's battle is over, and closing it must leave the new one alone.
    bool Overtaken() const;

    // The rewards that have no cell yet.
    std::deque<std::shared_ptr<InvenItem>> ItemList;
    std::deque<std::shared_ptr<InvenMaterial>> MaterialList;
    std::deque<std::shared_ptr<InvenJewel>> JewelList;
    std::deque<std::shared_ptr<InvenPiece>> PieceList;
    std::deque<std::shared_ptr<InvenUseItem>> ItemBoxList;

    Tables::Dungeon* next = nullptr;  ///< The floor to play after closing.
    float time = kCountdownSeconds;
    int elapsedSeconds = 0;
    std::string message;               ///< The countdown's format.
    bool onClickRetryBoos = false;     ///< Closing keeps the boss floor.
    bool guardsEarlyTaps = false;      ///< The buttons are to be guarded as soon as they show.
    bool openedInRift = false;         ///< The result came in a rift battle.
    bool openedInArena = false;        ///< The result came in an arena battle.
    double earlyTapsGuardedUntil = 0;  ///< In unscaled seconds.
    RoutineHandle countdown;
    RoutineHandle cellSequence;

    std::vector<Ref<Node>> Rank;  ///< A badge for each grade, the best first.
    Ref<TouchArea> dimCover;      ///< What keeps the taps off the HUD beside the result.
    Ref<Toggle> autoNextStageToggle;
    Ref<Toggle> autoNextDungeonToggle;
    Ref<Node> clearView;
    Ref<Node> failureView;
    Ref<Node> rankArea;
    Ref<Label> titleTxt;
    Ref<Label> expTxt;
    Ref<Label> goodsTxt;
    Ref<Label> countdownTxt;
    Ref<Label> failureHintTxt;
    Ref<Sprite> goodsImg;
    Ref<Sprite> resultImg;
    Ref<UiEffect> resultAni;
    Ref<Node> rewardsBox;
    Ref<Grid> rewardGrid;
    Ref<Label> noDropsTxt;
    Ref<Button> nextBtn;
    Ref<Button> backBtn;
};

}  // namespace vorlane
