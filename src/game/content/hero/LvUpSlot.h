#pragma once

#include <cstdint>
#include <string>

#include "game/content/hero/GrowthSupport.h"
#include "game/foundation/records/CombatEnums.h"
#include "widgets/theme/Piece.h"

namespace vorlane {

class Button;
class IconAmount;
class PriceButton;
class Sprite;
class UiEffect;
enum class TweenStyle;

namespace Tables {
struct InGamePrice;
struct StatReinforce;
}  // namespace Tables

/// One stat of the upgrade window. Its button buys a step of 1, 10 or 100 levels, and goes on buying while held.
/// The levels are raised in memory, and saved with the goods they cost when the press ends, when the window closes,
/// and whenever the goods are saved in between.
class LvUpSlot : public Component {
public:
    static constexpr Vec2 kCellSize{640, 96};

    static Ref<LvUpSlot> Make(Under grid);  // UIUpgradeLayout.cpp

    /// The price of the `count` levels above `level`, as far as the stat can rise.
    static std::int64_t PriceOf(const Tables::StatReinforce& row, int level, int count);

    /// Shows the stat with that UPGRADE_TYPE, priced for steps of `count` levels.
    void SetInfo(int index, int count);
    /// Refreshes the button and the red dot, and tells whether a step can be bought.
    bool CheckUpgradable();
    int Level() const;
    bool IsAtMaxLevel() const;

    void LevelUpPressed();
    void LevelUpReleased();
    void LevelUp();
    /// Ends a press without the release's show.
    void InitValue() { press.Release(); }
    void SetLvUpEff(TweenStyle style, float duration);

    /// Shows the guide's arrow if `index` is this row's stat.
    void ShowGuideArrow(int index);

    UPGRADE_TYPE currentType = UPGRADE_TYPE::NONE;
    const Tables::StatReinforce* statReinforceTb = nullptr;
    std::int64_t cost = 0;  ///< Of one step.

    Ref<Node> Lock;  ///< The only thing that keeps a locked stat from being bought.
    Ref<Label> UnlockTxt;
    Ref<Sprite> LvUpImg;
    Ref<Label> LvUpTitleText;
    Ref<Label> LvUpNextText;
    Ref<PriceButton> LvUpBtn;
    Ref<IconAmount> LvUpCost;
    Ref<Node> LvUpNewObj;
    Ref<Sprite> LvUpEff;  ///< The flash over the icon.
    Ref<Label> LvUpTxt;   ///< Floats up from the button.
    Ref<UiEffect> LvUpBtnEffect;
    Ref<Node> GuideMissionArrowObj;

private:
    void OnFixedStep() override;

    int CostType() const;
    void ShowLock();
    void ShowTitle(const std::string& name);
    void ShowValues(int count);
    void Pay(int count);
    void LogMilestone() const;
    void PlayLevelUpSound();
    void FloatLevelUpText();

    Growth::HeldButton press;
    double m_lastLvUpSfxTime = 0;
    std::int64_t _pressBeforePower = 0;  ///< The team's power when the press began; 0 outside a press.
};

}  // namespace vorlane
