// How a run that its clock has ended is decided, reported and paid.
#include "base/Format.h"
#include "base/Numbers.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/field/SafeObjectControl.h"
#include "game/battle/session/ClearResultDelay.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/GrowthBoost.h"
#include "game/content/stages/UIBoss.h"
#include "game/content/stages/UIStageReward.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/Records.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/Tables.h"
#include "game/social/arena/ArenaBattle.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/social/arena/UIArenaResult.h"
#include "game/ui/UiManager.h"
#include "game/ui/hud/HudText.h"
#include "widgets/Label.h"
#include "widgets/Slider.h"

namespace vorlane {
namespace {

/// A multiplier up to this counts as none.
constexpr float kLeastExpMul = 1.0001f;
/// A dungeon board's score is the floor plus this much for each dungeon type.
constexpr int kScorePerDungeonType = 1000;

// The first key of each range by which a reward is queued.
constexpr int kFirstJewelKey = 100;
// QueueForResult reads these from the highest down, so they must stay in ascending order; each
// range ends just below the next one's first key.
constexpr int kFirstMaterialKey = 1000;
constexpr int kFirstEquipmentKey = 10000;
constexpr int kFirstPieceKey = 100000;
constexpr int kFirstUseItemKey = 600000;

// Measured against the maximum with buffs, so fighters of different size compare fairly. Both
// values become doubles before the division, which keeps the fraction: 450 of 900 gives 0.5.
double HealthShare(ObjectControl& fighter) {
    return static_cast<double>(fighter.HealthPoint) / static_cast<double>(fighter.BuffedMaxHealth());
}

/// Returns what the result popup shows.
int GrantExperience(int baseExp, float expMul) {
    // The product is rounded to a whole number, so 1.5 times 100 gives 150. A multiplier below 1
    // takes the other branch and does not reduce the base.
    const int exp = expMul > kLeastExpMul ? RoundToInt(static_cast<double>(expMul) * baseExp) : baseExp;
    if (exp < 1) return exp;
    // The boosted amount is both added to the account and returned, so the popup shows what was
    // really granted.
    const int boosted = GrowthBoost::Apply(GrowthBoost::Src::Dungeon, exp, 0);
    AccountManager::Instance()->AddExp(boosted);
    return boosted;
}

// The member pointer says which field holds the key, so one search serves materials and pieces
// alike. A key without a stack counts as 0.
template <class Stack>
int Owned(const RecordList<Stack>& stacks, int Stack::* keyField, int key) {
    const auto found = std::ranges::find_if(stacks, [&](const auto& stack) { return (*stack).*keyField == key; });
    return found == stacks.end() ? 0 : (*found)->Count;
}

/// Whether the material and the piece that a boss has just dropped now suffice for that boss's recipe.
bool CompletesBossRecipe(int dungeonKey, const OrderedMap<int, int>& items) {
    constexpr int kFirstBossRecipe = 300000;
    // The last three digits of the dungeon's key pick the recipe: 5012 leads to 300012. A boss
    // without a recipe completes none.
    const Tables::ProductionItem* recipe = Tables::ProductionItem::Get(kFirstBossRecipe + dungeonKey % 1000);
    if (!recipe) return false;

    const AccountManager& account = *AccountManager::Instance();
    bool hasMaterial = false;
    bool hasPiece = false;
    for (const auto& [key, count] : items) {
        // The position in MaterialKey also finds the amount in MaterialCount. A drop that the
        // recipe does not use gets the list's size as its index and is skipped, as is one for
        // which the recipe lists no amount.
        const auto index =
            static_cast<std::size_t>(std::ranges::find(recipe->MaterialKey, key) - recipe->MaterialKey.begin());
        if (index >= recipe->MaterialKey.size() || index >= recipe->MaterialCount.size()) continue;
        const int needed = recipe->MaterialCount[index];
        if (Tables::Material::Get(key))
            hasMaterial = Owned(account.MaterialList, &InvenMaterial::MaterialKey, key) >= needed;
        if (Tables::Piece::Get(key)) hasPiece = Owned(account.PieceList, &InvenPiece::PieceKey, key) >= needed;
    }
    // Both flags are set only from what has just dropped, so a material owned in plenty but not
    // among these items leaves the answer false.
    return hasMaterial && hasPiece;
}

}  // namespace

// The clock is stopped first, or the next frame would find the time up and fail the run again. The
// loss itself is brought about through the hero's death.
void UiManager::FailRun() {
    timeStart = false;
    PlayerControl::Instance->Dead();
}

// Marks the session as won and the run as over even when there is no reward to claim; only the
// claim below is left out then.
void UiManager::ReportDungeonClear() {
    GameManager& session = *GameManager::Instance;
    const Tables::Reward* reward = session.GetDungeonClear();
    session.isWin = true;
    isEnd = true;
    timeStart = false;
    if (!reward || !session.CurrentDungeonTb) return;

    const int type = session.CurrentDungeonTb->Type;
    const int floor = session.CurrentDungeonTb->Floor;
    // Type and floor are copied into the callback, so it does not read the session's current
    // dungeon when the answer comes. Floor 15 of type 2 is scored as 2015 on the board DUNGEON_2.
    const auto showReward = Bind([this, type, floor, reward](const OrderedMap<int, int>& items) {
        NetworkManager::Instance()->RenewalScore(Format("DUNGEON_{0}", type), floor + type * kScorePerDungeonType);
        SetDungeonReward(reward, items);
    });
    // The ticket is spent with the reward that showReward grants.
    const auto whole = SaveTransaction::Scope();
    // The call takes the dungeon type counted from 0, while the table's types and the score above
    // use it as it stands: type 2 is sent as 1.
    NetworkManager::Instance()->DungeonClear(type - 1, floor, reward->key, 1, showReward);
    // The experience is kept in the profile, which no grant saves by itself.
    LocalDataManager::Instance()->SaveCharacterProfile();
}

void UiManager::SetResultSafeObject() {
    const SafeObjectControl& ward = *MonsterManager::Instance->SafeObject;
    const std::int64_t maximum = std::max(ward.GetSafeObjectMaxHP(), 1);
    // ClearCount becomes the percentage of health left, rounded down, and is set before
    // ReportDungeonClear looks up the reward. 45 of 60 gives 75 and 1 of 300 gives 0, while a
    // destroyed object gives -1, which keeps it apart from a sliver of health. The maximum is at
    // least 1, so the division holds.
    ClearCount = ward.HealthPoint < 1 ? -1 : SaturatingCast<int>(SaturatingMul(ward.HealthPoint, 100) / maximum);
    SafeBar->SetActive(false);
    MonsterManager::Instance->DestroyAll();
    ReportDungeonClear();
}

void UiManager::SetReusltTraining(bool deadPlayer) {
    // The run can also end by the hero's death with time left, so the gauge is emptied here and
    // not left to the clock.
    ModeTimeSlider->SetValue(0);
    ModeTimeTxt->SetText(HudText::Filled("UI_Dungeon_Limit_Time", 0));
    // One count is enough to win, even if the hero has died; the full goal is not required. With
    // none, a dead hero only gets the failure popup, while a living one still has to be brought
    // down by FailRun.
    if (ClearCount >= 1) {
        PlayerControl::Instance->SetWinState();
        ReportDungeonClear();
    } else if (deadPlayer) {
        timeStart = false;
        UIStageReward::Instance->PopupOpenFailure();
    } else {
        FailRun();
    }
}

// As in training, one piece destroyed makes the run a clear when time runs out, whatever the goal
// on the label.
void UiManager::SetResultPiece() {
    if (ClearCount >= 1) {
        ReportDungeonClear();
    } else {
        FailRun();
    }
}

void UiManager::ClearBossChallenge() {
    // Set before the dungeon is looked up, so the run is over and its clock stopped even if
    // neither source below has a dungeon. The boss window's choice goes before the session's.
    isEnd = true;
    timeStart = false;
    const Tables::Dungeon* dungeon = UIBoss::Instance->CurrentDungeonTb;
    if (!dungeon) dungeon = GameManager::Instance->CurrentDungeonTb;
    if (!dungeon) return;

    NetworkManager::Instance()->BossChallengeClear(
        dungeon->key, 1, Bind([this, dungeon](const OrderedMap<int, int>& items) {
            // Without a valid first clear reward the whole follow-up is skipped, including
            // CompleteBossClear and the marker for the factory.
            if (dungeon->ClearReward.empty() || !Tables::Reward::Get(dungeon->ClearReward.front())) return;
            PlayerControl::CompleteBossClear(*dungeon, items);
            if (CompletesBossRecipe(dungeon->key, items) && IsContentOpen("OpenManufacturing"))
                FactoryNewObj->SetActive(true);
        }));
}

void UiManager::SetTimeOutArena() {
    PlayerControl& hero = *PlayerControl::Instance;
    ArenaEnemyControl& enemy = *ArenaEnemyControl::Instance;
    if (isEnd || hero.m_isDead || enemy.m_isDead) return;

    // A tie loses.
    const bool isWin = HealthShare(hero) > HealthShare(enemy);
    // The loser is put down before the battle is ended, so the field agrees with the result.
    // Shares decide, not points: 300 of 1000 loses to 200 of 500, as 0.3 is below 0.4.
    isWin ? enemy.Dead() : hero.Dead();
    ArenaBattle::End(isWin);
}

void UiManager::SetArenaResultUI(bool isWin, int score, int rank) {
    if (!UIArenaResult::Instance) return;
    // The popup is filled before it opens.
    UIArenaResult::Instance->SetResultUI(isWin, score, rank);
    OpenPopup(UIArenaResult::Instance);
}

void UiManager::SetDungeonReward(const Tables::Reward* reward, const OrderedMap<int, int>& items, bool isSweep,
                                 float expMul) {
    // The map is split into two lists in which the same position holds an item's key and its
    // count, the form the grant takes.
    std::vector<int> keys;
    std::vector<int> counts;
    for (const auto& [key, count] : items) {
        keys.push_back(key);
        counts.push_back(count);
    }
    int exp = 0;
    {
        // A clear's drops and its experience land together with what the clear itself recorded.
        const auto whole = SaveTransaction::Scope();
        GameManager::GetRewardNoSendServer(keys, counts);
        // A null reward counts as 0 experience, while the items are still granted. The amount is
        // declared outside the scope because the popup needs it afterwards.
        exp = GrantExperience(reward ? reward->Exp : 0, expMul);
    }

    // Queueing is for display and comes after the grant; the queues and the experience are filled
    // before either branch below can open the popup.
    for (const auto& [key, count] : items) QueueForResult(key, count);
    UIStageReward::Instance->SetRewardExp(exp);

    const Callback openResult = Bind([this] { OpenPopupStack(UIStageReward::Instance); });
    // The end of a time attack hands the popup to ClearResultDelay together with the boss; a
    // sweep, even one made in that mode, opens it directly.
    if (BattleState::Mode() == GAME_MODE::TIME_ATTACK && !isSweep) {
        ClearResultDelay::Open(MonsterManager::Instance->Monsterboss, GAME_MODE::TIME_ATTACK, openResult);
    } else {
        openResult();
    }
    if (PlayerControl::Instance) PlayerControl::Instance->SetWinState();
}

// The ranges are coarse: a ticket is queued as a material and a companion as a piece. Currencies are not listed.
void UiManager::QueueForResult(int key, int count) {
    // Tested from the highest range down, so the first match is the right one: 12000 passes the
    // first two tests and is queued as equipment. A key below 100 falls through and is not shown.
    if (key >= kFirstUseItemKey) {
        getUseItemQueue.push_back(std::make_shared<InvenUseItem>(InvenUseItem{key, count}));
    } else if (key >= kFirstPieceKey) {
        getPieceQueue.push_back(std::make_shared<InvenPiece>(InvenPiece{key, count}));
    } else if (key >= kFirstEquipmentKey) {
        // The pointer copied here shares the item already in the queue, so the key and count set
        // afterwards reach the queued entry.
        const auto item = getItemQueue.emplace_back(std::make_shared<InvenItem>());
        item->ItemKey = key;
        item->Count = count;
    } else if (key >= kFirstMaterialKey) {
        getMaterialQueue.push_back(std::make_shared<InvenMaterial>(InvenMaterial{key, count}));
    } else if (key >= kFirstJewelKey) {
        getJewelQueue.push_back(std::make_shared<InvenJewel>(InvenJewel{key, count}));
    }
}

}  // namespace vorlane
