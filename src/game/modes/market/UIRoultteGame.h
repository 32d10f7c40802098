#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Event.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "game/foundation/records/ProgressRecords.h"

namespace vorlane {

class ItemSlot;

/// The wheel's easing: fast at first, slowing into its stop.
float RouletteEase(float t);
class Label;
class Sprite;

/// One cell of the wheel.
class RouletteItem : public Component {
public:
    void SetUP(const RouletteItemData& data);

    Ref<ItemSlot> itemSlot;
    Ref<Node> getEffect;
    std::string RewardKey;
    int rewardCount = 0;
};

/// The roulette: a wheel of twelve rewards, one of them the costume box, spun once or five times for the market's
/// price. Every draw is decided, granted and saved when the spin is paid; the wheel only shows it.
class UIRoultteGame : public Component {
public:
    static constexpr const char* TAB = "roulette";
    static constexpr bool ROULETTE_USES_SHELL = false;
    static constexpr float COSTUME_SKIN_W = 219;
    static constexpr float COSTUME_SKIN_H = 267;
    static constexpr Vec3 COSTUME_SKIN_POS{-70, -110, 0};
    static constexpr Vec3 SHELL_HELD_POS{330, 330, 0};
    static constexpr float LIGHT_SECONDS = 0.5f;
    static constexpr float AFTER_SPIN_SECONDS = 0.5f;

    /// One draw of a spin.
    struct PendingWin {
        bool box = false;
        std::vector<int> keys;
        std::vector<std::int64_t> qtys;
    };

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnClickOne() { OnClickStartRoulette(1); }
    void OnClickFive() { OnClickStartRoulette(5); }
    void OnClickOpenCostumeBox();

    void OnClickStartRoulette(int count);
    void Spin(int count);
    int PickWeightedPiece();
    /// Grants the draws of the last spin that are not granted yet, and saves them.
    void GrantPendingRewards();
    void RefreshRemoteRewards();
    void ApplyCostumeBoxIcon();
    void ShowBoxSeqOnWheel();
    void RefreshBoxCountTxt();
    void OpenCostumePreview();
    void ApplySpinCostLabels();
    void RefreshShellHeld();

    // The box's settings, read at every use. A count below 1 counts as unset at every step.
    int CostumeBoxTargetKey() const;
    static int CostumeBoxNeed();
    /// Whether enough spins are counted for the costume box, as its red dot shows; read from the account, so that it
    /// holds before the market is first opened.
    static bool CostumeBoxWaiting();
    int CostumeBoxDupDia() const;
    int BoxItemKey() const;
    int BoxItemQty() const;
    int BoxDupKey() const;
    int BoxDupQty() const;

    /// The wheel's angle at rest for a cell: within its slice, plus whole turns.
    static float TargetAngle(int cell, float pieceAngle, float halfPieceAngle, int spinSeconds, float within);

    std::vector<RouletteItemData> roulettePieceDataList;
    std::vector<Ref<RouletteItem>> roulettePieceObjList;
    Ref<Node> spinningRoulette;
    /// The wheel's easing over the spin, from 0 to 1.
    float (*spinningCurve)(float) = RouletteEase;
    int spinDuration = 3;
    float pieceAngle = 30;
    float halfPieceAngle = 15;
    int selectedIndex = 0;
    std::vector<int> selectedIndexList;
    bool isSpinning = false;
    std::vector<PendingWin> pendingWins;
    /// What the running spin's animation shows: a copy of its draws, already granted.
    std::vector<PendingWin> shownWins;

    Ref<Node> info;  ///< The panel's texts and buttons beside the wheel.
    Ref<Label> NeedGetCoustumeBoxCountTxt;
    Ref<Label> costumeBoxBtnLabel;
    Ref<Node> costumeBoxNoti;
    Ref<ItemSlot> costumeBoxItemSlot;
    Ref<ItemSlot> targetIconSlot;
    Ref<Node> costumePreviewPanel;
    std::vector<Ref<Node>> LightObjList;
    Ref<Node> _shellHeldObj;
    Ref<Label> _shellHeldLabel;

private:
    void SpawnPiece();
    void WireBoxSlot();
    void WireBoxButton();
    Routine SpinAnimation(float target);
    Routine LightOnOff();
    Routine ApplyIconNextFrame();

    bool wired = false;
    HandlerId changedHandler = 0;
};

}  // namespace vorlane
