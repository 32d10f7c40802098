// Single monsters: putting one together, its entrance, and the boss's.

#include <algorithm>

#include "engine/animation/ClipPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/DestroyObjectControl.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/FxBudget.h"
#include "game/battle/field/FxPool.h"
#include "game/battle/field/LowSpecMode.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/field/Navigation.h"
#include "game/battle/field/PoolManager.h"
#include "game/battle/field/SafeObjectControl.h"
#include "game/battle/hud/BossStatusResist.h"
#include "game/battle/hud/CharacterInfoTag.h"
#include "game/battle/hud/UIBossTag.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/WaitCache.h"
#include "game/ui/UiManager.h"
#include "game/ui/sound/SoundManager.h"
#include "platform/Preferences.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

// Multiplied with the row's own Scale, so an elite whose row says 2 stands at 2.6.
constexpr float kEliteScale = 1.3F;
constexpr float kOutlineWidth = 3;
constexpr Color kGoblinOutline{1, 0.92156863F, 0.015686275F};
constexpr float kBodyRadius = 0.4F;
/// Slim, so that a boss's great scale does not keep everybody at arm's length.
constexpr float kBossBodyRadius = 0.1F;

constexpr float kBossIntroSeconds = 1.5F;
/// How far from the start a challenge boss stands.
constexpr float kChallengeBossDistance = 10;

/// How long the two entry effects are left to play out.
constexpr float kEntryEffectSeconds = 2;
constexpr float kImpactTimeToLive = 3;

bool IsGoblin(const Tables::Monster& row) {
    return row.MonsterType == ToInt(MONSTER_TYPE::TREASURE_GOBLIN);
}

bool ShowsEntryEffects() {
    return !FxBudget::IsIdle() && !LowSpecMode::UltraOn() && BattleState::EffectsOn();
}

bool HasStartPoint() {
    return Navigation::Instance && Navigation::Instance->start;
}

/// Empty when a row is missing.
std::string BossName(GAME_MODE mode) {
    // Stays 0 when the stage row or the dungeon floor is missing. The lookup below then decides,
    // and a missing monster row gives an empty name.
    int key = 0;
    if (mode == GAME_MODE::NORMAL) {
        if (const auto* stage = Tables::Stage::Get(AccountManager::Instance()->GameStage)) key = stage->BossIndex;
    } else if (const Tables::Dungeon* floor = GameManager::Instance->CurrentDungeonTb) {
        key = floor->BossIndex;
    }
    const Tables::Monster* boss = Tables::Monster::Get(key);
    return boss != nullptr ? UiManager::GetText(boss->Monster_Name) : "";
}

}  // namespace

// Builds one monster and leaves it hidden. An ordinary one waits in MonsterPoolList, while a boss
// is kept in Monsterboss until BossSpawn shows it. The member isElite is read here and in Dress,
// so it must have its value before the call. A missing row or model is logged and leaves the lists
// and the boss as they were.
void MonsterManager::CreateMonsterPool(int index, Vec3 genPos, bool isBoss) {
    const Tables::Monster* row = Tables::Monster::Get(index);
    if (row == nullptr) {
        Debug::LogError("{0} is not Exist in Monster Table", index);
        return;
    }
    const Ref<MonsterControl> monster = Assemble(*row);
    if (!monster) {
        Debug::LogError("{0} is null", index);
        return;
    }
    monster->m_MonsterIndex = index;
    Dress(monster, *row, isBoss);

    const Ref<GameManager> game = GameManager::Instance;
    const bool defence = game->CurrentGameMode == GAME_MODE::SAFE_OBJECT;
    Ref<ObjectControl> target = PlayerControl::Instance;
    OBJ_TYPE type = isElite ? OBJ_TYPE::ELITE : OBJ_TYPE::MONSTER;
    // The first match wins. In SAFE_OBJECT mode even a goblin goes for SafeObject and keeps the
    // MONSTER or ELITE type, and a boss row that is a goblin still aims at the player.
    if (defence) {
        target = SafeObject;
    } else if (IsGoblin(*row)) {
        type = OBJ_TYPE::TREASURE_GOBLIN;
    } else if (isBoss && game->CurrentGameMode != GAME_MODE::BOSS) {
        target = nullptr;
    }
    monster->SetMonster(target, genPos, type);
    monster->SetBodyRenderer(monster->bodyMeshRenderer);
    // GetObj hands out active nodes, so the monster has to be hidden again until its entrance
    // switches it on.
    monster->node->SetActive(false);

    if (!isBoss) {
        MonsterPoolList.push_back(monster);
        return;
    }
    // Both references must name the same monster: BossSpawn works from Monsterboss, while m_Boss
    // makes it known to the game manager.
    game->m_Boss = Monsterboss = monster;
    if (!defence && UiManager::Instance->bossTag) UiManager::Instance->bossTag->SetBossHP();
}

/// Takes a shell and the row's model from their pools and joins them. Empty when there is no such model.
Ref<MonsterControl> MonsterManager::Assemble(const Tables::Monster& row) {
    const Ref<GameManager> game = GameManager::Instance;
    const Ref<PoolManager> pool = PoolManager::Instance();
    const bool sparring = game->CurrentGameMode == GAME_MODE::PARTY_TRAINING;
    // The type picks the folder and the set-up when the pool is first made. In PARTY_TRAINING a
    // row with the model "A" loads "Model/Mercenary/A/A", otherwise "Model/Monster/A/A".
    const Ref<Node> model = pool->GetObj(row.Prefabs, sparring ? POOL_TYPE::MERCENARY : POOL_TYPE::MONSTER);
    // The model is fetched before the shell, so a missing one ends the call without a shell having
    // left its pool.
    if (!model) return nullptr;

    const Ref<Node> shell = pool->GetObj(PoolManager::MonsterController, POOL_TYPE::MONSTER);
    shell->SetParent(m_MonsterRoot);
    model->SetParent(shell, Keep::Local);
    // Puts the model exactly on the shell's origin, so that moving the shell places both.
    model->ResetLocalPose();

    const Ref<MonsterControl> monster = shell->Get<MonsterControl>();
    monster->BindModel(model->Get<AniEventListener>());
    monster->bodyMeshRenderer = model->GetInChildren<SkinnedMeshRenderer>();
    monster->rigi = shell->Get<Body>();
    if (monster->m_Animation) {
        monster->m_Animation->CrossFade("idle");
        // Takes the game speed as it is now; a later change of m_gameSpeed does not reach this
        // clip from here.
        monster->m_Animation->SetSpeed("idle", game->m_gameSpeed);
    }
    return monster;
}

/// Gives a boss, an elite or a goblin the marks of its kind, and takes them off any other monster.
void MonsterManager::Dress(Ref<MonsterControl> monster, const Tables::Monster& row, bool isBoss) const {
    std::optional<Color> outlineColor;
    float scale = row.Scale;
    // The default for every kind; only the boss and goblin branches replace it, so an elite keeps
    // the ordinary coins.
    monster->currentCoinEffect = monster->MonsterCoin;
    // The kinds exclude each other in this order: boss, elite, goblin. An elite boss gets the red
    // outline and scaleBoss, and is not enlarged by kEliteScale as well.
    if (isBoss) {
        outlineColor = Color::Red;
        scale *= scaleBoss;
        monster->currentCoinEffect = monster->BossCoin;
    } else if (isElite) {
        outlineColor = Color::Blue;
        scale *= kEliteScale;
    } else if (IsGoblin(row)) {
        outlineColor = kGoblinOutline;
        monster->currentCoinEffect = monster->TreasureGoblinCoinEffect;
    }

    // Models are reused, so this one may already carry an outline from an earlier life. It is
    // switched off for a plain monster instead of being removed, and all its values are written
    // anew each time.
    const Ref<Outline> outline = monster->listener->node->GetOrAdd<Outline>();
    outline->SetEnabled(outlineColor.has_value());
    outline->color = outlineColor.value_or(Color::White);
    outline->width = kOutlineWidth;

    const Ref<CapsuleCollider> capsule = monster->node->Get<CapsuleCollider>();
    // Written in both cases, because a shell that last served a boss would otherwise keep the slim
    // radius.
    capsule->SetRadius(isBoss ? kBossBodyRadius : kBodyRadius);
    capsule->SetEnabled(true);

    // The shell is scaled, not the model. A pooled instance keeps its last scale, so this has to
    // be set even for a row of ordinary size.
    monster->node->SetLocalScale(scale);
    // Follows the row alone: a goblin that is outlined as a boss or an elite glows too.
    if (monster->TreasureGoblinGlowEffect) monster->TreasureGoblinGlowEffect->SetActive(IsGoblin(row));
}

// Keeps the monster hidden while the descent plays, then shows it together with the impact. The
// caller must already have placed it and put it into MonsterList, otherwise it is never switched
// on here.
Routine MonsterManager::SpawnWithDescendEffect(Ref<MonsterControl> go) {
    if (!go) co_return;
    const Vec3 position = go->node->Position();
    // Asked once for the whole entrance, so a setting changed during the wait cannot show one
    // effect without the other.
    const bool showsEffects = ShowsEntryEffects();
    if (spawnDescendEffectObj && showsEffects) {
        // The clone outlives the descent by two seconds: with a descent of 0.5 it is destroyed
        // after 2.5.
        spawnDescendEffectObj->CloneAt(position, Quat::Identity)->DestroyAfter(spawnDescendTime + kEntryEffectSeconds);
    }

    co_await Seconds(spawnDescendTime);
    // During the wait the monster may have been destroyed or taken off the list, for instance when
    // the field was emptied. Showing it then would leave a monster that the list does not know.
    if (!go || std::ranges::find(MonsterList, go) == MonsterList.end()) co_return;

    if (spawnImpactEffectObj) {
        if (showsEffects) {
            const Ref<Node> impact = FxPool::Get(spawnImpactEffectObj, kImpactTimeToLive);
            impact->SetPosition(position);
            impact->SetRotation(Quat::Identity);
            // Runs beside this routine, so the monster appears at once and does not wait for the
            // effect to end. The return after 2 seconds comes before the 3 seconds requested as
            // time to live.
            Start(ReturnImpactFx(impact, kEntryEffectSeconds));
        }
        // Plays even when the effects are suppressed, as long as an impact effect is assigned.
        SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_77);
    }
    go->node->SetActive(true);
    if (go->tagControl.hpGaugeTag) BossStatusResistIcon::OnTagSet(go->tagControl.hpGaugeTag);
}

Routine MonsterManager::ReturnImpactFx(Ref<Node> fx, float sec) {
    co_await WaitCache::Get(sec);
    FxPool::Return(fx);
}

// Announces the boss that CreateMonsterPool prepared, then places and shows it. It ends without a
// word if the managers, the boss or the start point are missing. Only NORMAL mode waits for the
// announcement; the other modes carry on without a pause.
Routine MonsterManager::BossSpawn() {
    if (!GameManager::Instance || !UiManager::Instance || !Monsterboss || !HasStartPoint()) co_return;

    const GAME_MODE mode = GameManager::Instance->CurrentGameMode;
    // Monsters assembled from here on count as ordinary until the flag is set again. The boss
    // itself is already dressed.
    isElite = false;
    // The field must not count as cleared while the boss is announced.
    if (mode == GAME_MODE::NORMAL) AddBossToMonsterList();

    if (mode != GAME_MODE::SAFE_OBJECT) {
        const Ref<UiManager> ui = UiManager::Instance;
        // A challenge in BOSS mode skips this call but still gets the name on its tag.
        if (mode != GAME_MODE::BOSS) ui->StartBossMatch();
        if (ui->bossTag) ui->bossTag->SetBossName(BossName(mode));
        if (mode == GAME_MODE::NORMAL) co_await Seconds(kBossIntroSeconds);
    }
    // Asked again because the wait above can outlast the boss, the game manager or the map.
    if (!GameManager::Instance || !Monsterboss || !HasStartPoint()) co_return;

    const Ref<MonsterControl> boss = Monsterboss;
    const Vec3 start = Navigation::Instance->start->GroundPoint();
    if (GameManager::Instance->CurrentGameMode == GAME_MODE::BOSS) {
        // Stands 10 units to the left of the start point and is then turned to face it. The turn
        // goes to the listener's node, so the shell's own rotation is left alone.
        boss->SetBossMonster(start + Vec3::Left * kChallengeBossDistance);
        boss->listener->node->LookAt(start);
    } else {
        boss->SetBossMonster(start);
    }
    boss->node->SetActive(true);
    boss->ActivateBossObj();
}

void MonsterManager::StopCoroutineBossSpawn() {
    // The member is emptied before Stop runs, so it never refers to a routine that has already
    // been stopped.
    std::exchange(BossSpawnCoroutine, nullptr).Stop();
    if (Monsterboss) Monsterboss->StopGenEffectCoroutine();
    // A request only: allies go back to automatic play if the player's stored setting allows it.
    SetAutoPlay(true);
}

// Safe to repeat, since a boss already on the list is not added twice.
void MonsterManager::AddBossToMonsterList() {
    if (Monsterboss && std::ranges::find(MonsterList, Monsterboss) == MonsterList.end()) {
        MonsterList.push_back(Monsterboss);
    }
}

void MonsterManager::SetAutoPlay(bool isAutoPlay) {
    // Both the request and the stored setting must say yes, and a setting never saved counts as
    // yes. With "IsAuto" at 0, a call with true still switches automatic play off and sends the
    // allies to IDLE.
    const bool on = isAutoPlay && Preferences::GetInt("IsAuto", 1) != 0;
    const auto apply = [on](Ref<ObjectControl> ally) {
        if (!ally) return;
        ally->m_isAutoPlay = on;
        if (!on) ally->ChangeState(OBJ_STATE::IDLE);
    };
    apply(PlayerControl::Instance);
    if (AccountManager::Instance()->Mercenary) apply(MercenaryControl::Instance);
    if (AccountManager::Instance()->Pet) apply(PetControl::Instance);
}

// Wakes the living monsters around the source, the edge included: at radius 5, one exactly 5 away
// wakes. Local positions are compared, which works because Assemble hangs all shells under
// m_MonsterRoot. WakeByPack must not add to or remove from MonsterList, as that would break the
// loop.
void MonsterManager::WakeNearbyMonsters(Ref<MonsterControl> source, float radius) {
    if (!source) return;
    const Vec3 center = source->node->LocalPosition();
    for (const Ref<MonsterControl>& monster : MonsterList) {
        if (!monster || monster == source || monster->m_isDead) continue;
        if (Vec3::Distance(monster->node->LocalPosition(), center) <= radius) monster->WakeByPack();
    }
}

void MonsterManager::SetSafeObject() {
    // A broken crystal has switched its own node off, so the node is switched on before the
    // crystal is rebuilt. SafeObject must be assigned by then.
    SafeObject->node->SetActive(true);
    SafeObject->SetSafeObject();
}

void MonsterManager::SetDestroyObject() {
    DestroyObjectControl->node->SetActive(true);
    DestroyObjectControl->SetDestroyObject();
}

}  // namespace vorlane
