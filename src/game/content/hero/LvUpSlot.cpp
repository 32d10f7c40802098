/*
 * Draws one stat row of the upgrade window and buys its levels. SetInfo binds the row to a stat
 * and prices a step; the drawing methods and CheckUpgradable then work from that row and cost. A
 * press runs LevelUpPressed, then LevelUp once and again at each repeat from OnFixedStep, until
 * LevelUpReleased saves and redraws. LevelUp raises the account's StatList in memory and marks it
 * as tied to the goods, and the release saves both if that mark stands.
 */
#include "game/content/hero/LvUpSlot.h"

#include "engine/Time.h"
#include "game/app/services/FirebaseManager.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/hero/UIUpgrade.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/balance/StatExtConfig.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr double kSecondsBetweenSounds = 0.08;
constexpr float kFlashSeconds = 0.5f;
constexpr float kFlashScale = 1.8f;
constexpr float kFloatSeconds = 0.6f;
constexpr float kFloatRise = 28;

/// By UPGRADE_TYPE.
constexpr std::array<std::string_view, ToInt(UPGRADE_TYPE::MAX)> kStatNameKeys = {
    "UI_CHARACTER_ATTACK",        "UI_CHARACTER_HEALTH",
    "UI_CHARACTER_HEALTH_REGEN",  "UI_CHARACTER_MANA",
    "UI_CHARACTER_MANA_REGEN",    "UI_CHARACTER_DEFENSE",
    "UI_CHARACTER_ATTACK_SPEED",  "UI_CHARACTER_MOVE_SPEED",
    "UI_CHARACTER_DODGE_RATE",    "UI_CHARACTER_HIT_RATE",
    "UI_CHARACTER_CRI_DAMAGE",    "UI_CHARACTER_CRI_RATE",
    "UI_UPGRADE_GET_SOUL_NORMAL", "UI_UPGRADE_GET_SOUL_ELITE",
    "UI_UPGRADE_GET_SOUL_BOSS",   "UI_UPGRADE_GET_PURIFIED_STONE",
    "UI_UPGRADE_PURIFIED_TIME",   "UI_UPGRADE_GET_EXP",
    "UI_UPGRADE_GET_GOLD",        "UI_UPGRADE_FAST_UP"};

/// The levels above `level` cost `multiplier` times their plain price.
struct PriceBand {
    // Exclusive: the band begins at the level after this one.
    int level;
    int multiplier;
};

// Ordered from the highest level down, because the first match wins. In rising order, level 45,001
// would stop at the 20,000 band and get 65 instead of 400.
constexpr std::array<PriceBand, 6> kPriceBands = {
    {{45'000, 400}, {40'000, 300}, {35'000, 250}, {30'000, 180}, {25'000, 100}, {20'000, 65}}};

// Level 20,000 gives 1, level 20,001 gives 65.
int BandMultiplier(int level) {
    const auto band = std::ranges::find_if(kPriceBands, [level](PriceBand each) { return level > each.level; });
    return band == kPriceBands.end() ? 1 : band->multiplier;
}

// An index outside the table gives an empty name, as for the -1 that ShowLock passes when the
// unlock type is 0.
std::string StatName(int index) {
    return index >= 0 && index < std::ssize(kStatNameKeys) ? UiManager::GetText(kStatNameKeys.at(index)) : "";
}

/// Two decimals, and one more for each tenfold that a level's gain lies below 0.01, so that a small gain shows.
std::string ValuePattern(float gain) {
    std::string pattern = "#,0.##";
    // A gain of 0.0005 adds two places and gives "#,0.####". The size limit stops at six decimals,
    // and a gain of 0 adds none.
    for (float shown = gain; shown > 0 && shown < 0.01f && pattern.size() < 10; shown *= 10) pattern += '#';
    return pattern;
}

// A row with a coefficient above 0 is shown as a percentage. The pattern comes from the gain of
// one level, not from the value, so the precision stays the same at every level. A coefficient of
// 0.0005 alone scales to a gain of 0.05, and level 3 reads 0.15.
std::string ValueText(const Tables::StatReinforce& row, float value) {
    const bool percent = row.StatCoefficient > 0;
    const float scale = percent ? 100.0f : 1.0f;
    const std::string text = ToText(value * scale, ValuePattern((row.StatValue + row.StatCoefficient) * scale));
    return percent ? Utility::PercentText(text) : text;
}

}  // namespace

// Sums the levels one by one from level + 1, stopping at the stat's maximum. It returns 0 without
// a price row or at the maximum, and LevelUp refuses such a cost.
std::int64_t LvUpSlot::PriceOf(const Tables::StatReinforce& row, int level, int count) {
    const Tables::InGamePrice* price = Tables::InGamePrice::Get(row.Price);
    if (!price) return 0;

    const int last = std::min(level + count, StatExtConfig::EffMaxLv(&row));
    std::int64_t total = 0;
    for (int next = level + 1; next <= last; ++next) {
        // The level is widened first, so that the product is worked out in 64 bits.
        const std::int64_t plain = std::int64_t{next} * price->demandGoodsIncrease + price->demandGoodsQty;
        // The band is chosen for each level, since a step can cross a border: ten levels from
        // 19,995 hand TierMul 1 for the first five and 65 for the rest.
        total += StatExtConfig::TierMul(&row, next, BandMultiplier(next)) * plain;
    }
    return total;
}

int LvUpSlot::Level() const {
    return ValueAt(AccountManager::Instance()->StatList, ToInt(currentType));
}

// False as well before SetInfo has bound a row.
bool LvUpSlot::IsAtMaxLevel() const {
    return statReinforceTb && Level() >= StatExtConfig::EffMaxLv(statReinforceTb);
}

// Needs a bound row; a missing price gives type 0.
int LvUpSlot::CostType() const {
    const Tables::InGamePrice* price = Tables::InGamePrice::Get(statReinforceTb->Price);
    return price ? price->demandGoodsType : 0;
}

// ---- Drawing ----

void LvUpSlot::SetInfo(int index, int count) {
    // The table counts from 1 and the stats from 0, so stat 0 reads row 1.
    const Tables::StatReinforce* row = Tables::StatReinforce::Get(index + 1);
    if (!row || index < 0) return;

    // Makes sure the list reaches this stat, because LevelUp writes to it with at(), which throws
    // outside the list.
    PadTo(AccountManager::Instance()->StatList, std::max(index + 1, ToInt(UPGRADE_TYPE::MAX)));
    currentType = static_cast<UPGRADE_TYPE>(index);
    statReinforceTb = row;
    // Comes after currentType, which Level() reads, and before ShowValues and CheckUpgradable,
    // which read the cost.
    cost = PriceOf(*row, Level(), count);

    LvUpImg->SetSprite(row->Icon);
    ShowLock();
    ShowTitle(StatName(index));
    ShowValues(count);
    CheckUpgradable();
}

void LvUpSlot::ShowLock() {
    const int prerequisite = statReinforceTb->StatReinforceUnlock_Type - 1;
    const int needed = statReinforceTb->StatReinforceUnlock_Level;
    // The unlock type counts from 1, so type 3 looks at stat 2. With 100 levels needed, the lock
    // shows at 99 and goes at 100.
    SetShown(Lock, ValueAt(AccountManager::Instance()->StatList, std::max(prerequisite, 0)) < needed);
    UnlockTxt->SetText(
        Utility::FmtSafe(UiManager::GetText(statReinforceTb->StatReinforceUnlockText), StatName(prerequisite), needed));
}

void LvUpSlot::ShowTitle(const std::string& name) {
    std::string title = Format("{0} Lv.{1:#,0}", name, Level());
    // The bonus is a fraction: 0.05 is shown as 5. The suffix is left out while there is none.
    if (const double bonus = StatExtConfig::PercentOfLv(ToInt(currentType), Level()); bonus > 0) {
        const std::string format = UiText::Get("UI_STATEXT_TRANSCEND", "초월 +{0}%", "Transcend +{0}%");
        title += Format(" [B48CFF]{0}[-]", Utility::FmtSafe(format, ToText(bonus * 100, "#,0.##")));
    }
    LvUpTitleText->SetText(title);
}

void LvUpSlot::ShowValues(int count) {
    const Tables::StatReinforce& row = *statReinforceTb;
    const auto valueAt = [&row](int level) {
        return ValueText(row,
                         row.StatValue * static_cast<float>(level) + row.StatCoefficient * static_cast<float>(level));
    };

    LvUpBtn->ShowPrice(!IsAtMaxLevel());
    if (IsAtMaxLevel()) {
        LvUpNextText->SetText(Format("MAX (+{0})", valueAt(Level())));
        return;
    }
    // The preview stops at the maximum, as the price does: at level 95 of 100, a step of 10 shows
    // level 100. CheckUpgradable still disables the button, because the whole step must fit.
    const int next = std::min(Level() + count, StatExtConfig::EffMaxLv(&row));
    LvUpNextText->SetText(Format("+{0} ▶ +{1}", valueAt(Level()), valueAt(next)));
    LvUpCost->Set(Growth::GoodsIcon(CostType()), ToText(cost, "#,0"));
}

bool LvUpSlot::CheckUpgradable() {
    if (!statReinforceTb) return false;

    const bool stepFits = Level() + UIUpgrade::StepCount() <= StatExtConfig::EffMaxLv(statReinforceTb);
    const bool canPress = stepFits && Growth::CanPay(CostType(), cost);
    // The lock counts for the red dot and the result, but not for the button's own state.
    const bool upgradable = canPress && !Lock->ActiveSelf();
    LvUpBtn->SetInteractable(canPress);
    SetShown(LvUpNewObj, upgradable);

    if (UIGuideMisstion::Instance && UIUpgrade::Instance->IsOpen()) {
        SetShown(GuideMissionArrowObj,
                 UIGuideMisstion::Instance->SlotArrowActive(UIUpgrade::Instance, statReinforceTb->key));
    }
    return upgradable;
}

void LvUpSlot::ShowGuideArrow(int index) {
    if (index != ToInt(currentType)) return;
    SetShown(GuideMissionArrowObj, true);
    GuideMissionArrowObj->GetInChildren<TweenPosition>()->Restart();
}

// ---- Buying ----

void LvUpSlot::LevelUpPressed() {
    // Taken before the first level is bought, so that the release can show the change over the
    // whole press.
    _pressBeforePower = GameManager::CalculateTeamPower();
    // Must come before LevelUp, which returns at once without a press.
    press.pressed = true;
    LevelUp();
}

void LvUpSlot::OnFixedStep() {
    // A button that was disabled during the hold, for instance because the next step is too dear,
    // ends the press here without waiting for the finger.
    if (press.pressed && !LvUpBtn->IsInteractable()) {
        LevelUpReleased();
    } else if (press.Step()) {
        LevelUp();
    }
}

void LvUpSlot::LevelUp() {
    if (!press.pressed || !statReinforceTb) return;

    const int count = UIUpgrade::StepCount();
    // Priced anew, since the operators can change the tiers during a press.
    cost = PriceOf(*statReinforceTb, Level(), count);
    const bool stepFits = Level() + count <= StatExtConfig::EffMaxLv(statReinforceTb);
    // A refused step ends the press, which also saves the levels bought so far in it.
    if (!stepFits || cost <= 0 || !Growth::CanPay(CostType(), cost)) {
        LevelUpReleased();
        return;
    }

    {
        // Whatever saves the goods meanwhile, as the battle does, saves these levels with them.
        const auto whole = SaveTransaction::Scope();
        LocalDataManager::Instance()->statListTiedToGoods = true;
        Pay(count);
        AccountManager::Instance()->StatList.at(ToInt(currentType)) += count;
    }
    // Noted now rather than at the release, which never comes if the window closes under the finger.
    UIUpgrade::Instance->MarkChanged(ToInt(currentType));
    LogMilestone();

    // While the press repeats, only this row is redrawn, and SetInfo prices the next step. The
    // whole window follows at the release.
    if (press.IsRepeating()) {
        SetInfo(ToInt(currentType), count);
        UiManager::SetSkeletonAnimation(LvUpBtnEffect, "animation", false);
    } else {
        UIUpgrade::Instance->RefreshOpenUpgradeUi();
    }
    PlayLevelUpSound();
}

void LvUpSlot::Pay(int count) {
    const int costType = CostType();
    if (costType == ToInt(GOODS_TYPE::DIA)) GameManager::AddQuestCount(QUEST_TYPE::USE_DIA, cost);
    // Goes before AddGoods, so that the balance recorded is the one before payment.
    Growth::RecordSpend(UIUpgrade::Instance->loginfoDic, costType, Growth::Balance(costType), cost);
    AccountManager::Instance()->AddGoods(costType, -cost);

    // Counts levels, whereas the diamond quest above counts the goods spent.
    GameManager::AddQuestCount(QUEST_TYPE::GROWTH_LEVEL_UP, count);
    Growth::CountGuideMission(GUIDE_MISSION_TYPE::UPGRADE_CHAR, statReinforceTb->key, count);
}

/// Reports every tenth level of a stat paid in stones, and every hundredth of one paid in gold.
void LvUpSlot::LogMilestone() const {
    const bool inStones = CostType() == ToInt(GOODS_TYPE::PURIFIED_STONE);
    if (!inStones && CostType() != ToInt(GOODS_TYPE::GOLD)) return;

    // Level 25 paid in stones gives 2, as does level 250 paid in gold. A step that passes several
    // milestones reports just the highest: from 5 to 105 in stones sends one event and stores 10.
    const int milestone = Level() / (inStones ? 10 : 100);
    const std::string key = Format("GrownupValue_{0}", ToInt(currentType));
    if (Preferences::GetInt(key) >= milestone) return;

    Preferences::SetInt(key, milestone);
    FirebaseManager::LogEvent("Grownup", "place", Format(inStones ? "purify_{0}" : "gold_{0}", currentType));
    FirebaseManager::BaseLogEvent("Grownup");
}

void LvUpSlot::PlayLevelUpSound() {
    // The first step of a press sounds at once; repeats wait out the gap on the unscaled clock.
    if (press.IsRepeating() && Time::Unscaled() - m_lastLvUpSfxTime <= kSecondsBetweenSounds) return;
    m_lastLvUpSfxTime = Time::Unscaled();
    Growth::Play(SOUND_EFFECT::NO_13);
    Growth::Play(SOUND_EFFECT::NO_32);
}

void LvUpSlot::LevelUpReleased() {
    const std::int64_t power = GameManager::CalculateTeamPower();
    // Without a power noted at the start, the current one stands in, so no change would show.
    const std::int64_t before = _pressBeforePower > 0 ? _pressBeforePower : power;
    _pressBeforePower = 0;
    // Looks at the press before Release ends it, so a release that comes after the press has
    // already ended does not show the power again.
    if (press.pressed && PlayerControl::Instance) UiManager::Instance->TeamPowerUIRenewal(before);
    press.Release();
    // A press's levels and the goods they cost are saved together once it ends, not at every step of a hold.
    if (LocalDataManager::Instance()->statListTiedToGoods) LocalDataManager::Instance()->SaveGoodsAndStatList();

    UIUpgrade::Instance->RefreshOpenUpgradeUi();
    SetLvUpEff(TweenStyle::Once, kFlashSeconds);
    UiManager::SetSkeletonAnimation(LvUpBtnEffect, "animation", false);
    FloatLevelUpText();
    UIUpgrade::Instance->MarkChanged(ToInt(currentType));
}

void LvUpSlot::SetLvUpEff(TweenStyle style, float duration) {
    SetShown(LvUpEff, true);
    // Alpha and scale are put back first, since an earlier flash leaves them faded and enlarged.
    LvUpEff->SetAlpha(1);
    LvUpEff->node->SetLocalScale(1);
    TweenAlpha::Begin(LvUpEff->node, duration, 0)->style = style;
    TweenScale::Begin(LvUpEff->node, duration, Vec3::One * kFlashScale)->style = style;
}

void LvUpSlot::FloatLevelUpText() {
    SetShown(LvUpTxt, true);
    LvUpTxt->SetAlpha(1);
    // Starts from the origin again, or a second float would begin where the last one ended.
    LvUpTxt->node->SetLocalPosition(Vec3::Zero);
    TweenPosition::Begin(LvUpTxt->node, kFloatSeconds, {0, kFloatRise, 0})->ease = Ease::Out;
    TweenAlpha::Begin(LvUpTxt->node, kFloatSeconds, 0)->ease = Ease::In;
}

}  // namespace vorlane
