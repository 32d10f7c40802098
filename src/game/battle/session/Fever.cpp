// The account's fever gauge, which fills in the battle session and sets its speed and length while it runs.

#include <algorithm>

#include "base/Numbers.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/GrowthBoost.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/AccountViews.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/Define.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/GuideProgress.h"
#include "game/modes/tower/InfiniteTower.h"

namespace vorlane {

namespace {

constexpr const char* kFeverStonesName = "Fever_GetPurifiedStone";
constexpr float kFeverSpeedFactor = 1.5F;
constexpr float kNormalGameSpeed = 2.9F;

// Without a hero on the field the value passes through unbuffed.
double WithHeroBuffs(double value, BUFF_STAT stat) {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    return hero ? hero->BuffValueCalculation(value, stat, hero, BUFF_TARGET_MONSTER::ALL) : value;
}

// Each bonus works on the result of the one before. The fraction is dropped once, ahead of the
// growth boost: 12.9 stones enter it as 12.
int FeverStones(GameManager& session, float baseStones) {
    double stones = session.GetUpgradeStatValue(UPGRADE_TYPE::GET_PURIFIED_STONE, baseStones);
    stones = WithHeroBuffs(stones, BUFF_STAT::GET_PURIFICATION_STONE);
    stones = WithHeroBuffs(stones, BUFF_STAT::PURIFICATION_STONE);
    return GrowthBoost::Apply(GrowthBoost::Src::HuntStone, TruncToInt(stones), ToInt(GOODS_TYPE::PURIFIED_STONE));
}

float FeverGameSpeed(const std::vector<int>& upgradeLevels) {
    // The table's keys run one ahead of the enum, while the levels are indexed by the enum value
    // itself.
    constexpr int kUpgrade = ToInt(UPGRADE_TYPE::INCREASE_FAST);
    const Tables::StatReinforce* row = Tables::StatReinforce::Get(kUpgrade + 1);
    const float bonus = row ? row->StatValue * static_cast<float>(ValueAt(upgradeLevels, kUpgrade)) : 0;
    // The bonus adds to the factor before the multiplication: none gives 1.5 * 2.9 = 4.35, and a
    // bonus of 0.1 gives 1.6 * 2.9 = 4.64.
    return (bonus + kFeverSpeedFactor) * kNormalGameSpeed;
}

}  // namespace

void AccountManager::AddFever(float amount) {
    const Ref<GameManager> session = GameManager::Instance;
    if (!session) return;

    const auto full = static_cast<float>(session->MaxFever);
    // In the tower the gauge stops at full and no fever starts. With 95 of 100 and 10 more, it
    // stays at 100 there, while elsewhere it passes full and starts the fever. During a fever the
    // amount is dropped.
    if (!session->isFever && InfiniteTower::Active()) {
        if (Fever < full) Fever = std::min(Fever + amount, full);
    } else if (!session->isFever) {
        Fever += amount;
        if (Fever >= full) {
            const Tables::Define* stones = Tables::Define::Get(kFeverStonesName);
            if (!stones) {
                Debug::LogError("Define Tables is Null Key : {0}", kFeverStonesName);
                // The gauge stays full, so the next amount tries again.
                return;
            }
            StartFever(stones->value);
        }
    }
    AccountViews::FeverGaugeChanged();
}

// Needs a live session, which AddFever has checked.
void AccountManager::StartFever(float baseStones) {
    GameManager& session = *GameManager::Instance;
    {
        // The inner block ends this object's life as soon as the stones are added, so the rest of
        // the start does not run under it.
        const SaveTransaction::Outside fever("fever");
        AddGoods(GOODS_TYPE::PURIFIED_STONE, FeverStones(session, baseStones));
    }

    // From here on the gauge's full value is the fever's length, and the gauge runs down.
    const double length = session.GetUpgradeStatValue(UPGRADE_TYPE::PURIFIED_TIME, session.MaxFever);
    // The old MaxFever is the base of the length, so it is read above before being overwritten
    // here.
    session.MaxFever = TruncToInt(WithHeroBuffs(length, BUFF_STAT::FEVERTIME));
    session.isFever = true;
    Fever = static_cast<float>(session.MaxFever);

    // The speed must be saved before the next line replaces it, or the one from before the fever
    // would be lost.
    session.baseGameSpeedBeforeFever = session.m_gameSpeed;
    session.m_gameSpeed = FeverGameSpeed(StatList);
    AccountViews::FeverStarted(Fever);

    GuideProgress::Count(GUIDE_MISSION_TYPE::TRANSFORM, ToInt(GUIDEMISSION_TRANSFORM::TRANSFORM), 1);
    session.AddQuestCount(QUEST_TYPE::TRANSFORM, 1);
}

}  // namespace vorlane
