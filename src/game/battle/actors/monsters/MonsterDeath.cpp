#include <cstdint>
#include <vector>

#include "engine/animation/ClipPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/actors/monsters/ClassAnswers.h"
#include "game/battle/actors/monsters/MonsterDissolveEffect.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/hud/UIBossTag.h"
#include "game/battle/hud/UiBossBuffTag.h"
#include "game/battle/session/ClearResultDelay.h"
#include "game/battle/session/GameManager.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/shop/UIPassTickey.h"
#include "game/content/stages/UIStageReward.h"
#include "game/content/stages/World7Stone.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/Tables.h"
#include "game/stats/talents/GrowthPointEffects.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

/// A stage whose key is a multiple of this ends a zone.
constexpr int kZoneLength = 5;
constexpr float kDeathSecondsWithoutClip = 1;
// In lengths of the death clip. The body goes back to the pool while it is half dissolved.
constexpr float kDissolveDelay = 0.4f;
constexpr float kDissolveDuration = 1.2f;

void RecordFirstMeeting(int monsterKey) {
    std::vector<int>& met = AccountManager::Instance()->currentStageMonsterList;
    if (std::ranges::find(met, monsterKey) != met.end()) return;
    met.push_back(monsterKey);
    NetworkManager::Instance()->CollectionSlotUpdate(ToInt(COLLECTION_DIFFERENT_TYPES::MONSTER), monsterKey);
}

void CountKillForMissions(OBJ_TYPE type) {
    GameManager::AddQuestCount(QUEST_TYPE::KILL_MONSTER, 1);
    if (UIGuideMisstion::Instance) {
        UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::KILL_MONSTER, 1, 1);
    }
    if (type == OBJ_TYPE::ELITE) GameManager::AddEleteKillCount(1);
    if (type == OBJ_TYPE::MONSTER) GameManager::AddKillCount(1);
}

void CountKillForSeasonPass(OBJ_TYPE type) {
    const PassTicketTab tab = type == OBJ_TYPE::ELITE ? PassTicketTab::EliteMonster : PassTicketTab::Monster;
    int& kills = AccountManager::Instance()->SeasonPassData.at(ToInt(tab));
    kills = SaturatingAdd(kills, 1);
    UIPassTickey::Instance->DataUpdate(tab);
}

void CountStageForGuide(int clearedStage) {
    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
    const Tables::GuideQuest* quest = guide ? guide->targetQuestTb : nullptr;
    if (!quest || quest->StageRestrictions > clearedStage) return;
    if (ValueAt(quest->GuideQuestType, 0) != ToInt(GUIDE_MISSION_TYPE::STAGE_CLEAR)) return;
    guide->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::STAGE_CLEAR, ValueAt(quest->GuideQuestType, 1), 1);
}

void OpenStageResult() {
    UiManager::Instance->OpenPopupStack(UIStageReward::Instance);
}

bool IsLastStage(int stageKey) {
    auto& stages = Tables::Stage::data();
    return !stages.empty() && stages.at(stages.size() - 1).key == stageKey;
}

}  // namespace

void MonsterControl::CheckDead(Ref<ObjectControl> attacker) {
    const bool isBoss = ObjectType == OBJ_TYPE::BOSS;
    if (isBoss && UiManager::Instance->bossTag) UiManager::Instance->bossTag->SetBossHP();
    if (m_isDead || HealthPoint >= 1) return;

    BuffList.clear();
    RecordFirstMeeting(m_MonsterIndex);
    if (isBoss && PlayerControl::Instance->m_isDead) {
        // The fight is lost already, and a late missile must not win it.
        HealthPoint = 1;
        return;
    }

    if (isBoss) {
        KillBoss(attacker);
    } else {
        KillMinion(attacker);
    }
    FinishKill(attacker);
}

void MonsterControl::KillBoss(Ref<ObjectControl> attacker) {
    GameManager& session = *GameManager::Instance;
    const UiManager& hud = *UiManager::Instance;
    m_isDead = true;
    bodyCollider->SetEnabled(false);

    GameManager::AddQuestCount(QUEST_TYPE::KILL_BOSS, 1);
    GameManager::AddQuestCount(QUEST_TYPE::STAGE_CLEAR, 1);
    if (session.CurrentGameMode == GAME_MODE::NORMAL && AccountManager::Instance()->GameStage % kZoneLength == 0) {
        NetworkManager::Instance()->SetZoneBoss(0);
    }
    if (hud.bossTag) {
        hud.bossTag->HideBossSpr();
        hud.bossTag->SetActive(false);
    }
    if (hud.bossBuffTag) hud.bossBuffTag->SetActive(false);
    World7Stone::OnBossKilled();

    // Taken now: the clear moves the account on to the next stage.
    const Tables::Stage* stage = BattleState::Stage();
    GetMonsterKillReward(attacker);
    if (session.CurrentGameMode == GAME_MODE::NORMAL || session.CurrentGameMode == GAME_MODE::TIME_ATTACK) {
        WinByBossKill();
    } else if (session.CurrentGameMode == GAME_MODE::SAFE_OBJECT) {
        session.StageStep = 0;
        MonsterManager::Instance->CheckStageStep();
    }
    if (stage) PayStonesOrSoul(*stage);

    PlayerControl::Instance->SetWinState();
    WaitCallDestoryMonster();
    ShowCoins();
    if (MonsterManager::Instance->Monsterboss == this) MonsterManager::Instance->Monsterboss = nullptr;
}

void MonsterControl::WinByBossKill() {
    GameManager& session = *GameManager::Instance;
    session.isWin = true;
    UiManager::Instance->isEnd = true;
    session.StageStep = MonsterManager::Instance->GenMonsterStep;
    UiManager::Instance->UpdateChallengeUI();

    if (session.CurrentGameMode == GAME_MODE::TIME_ATTACK) {
        ClearResultDelay::Open(this, GAME_MODE::TIME_ATTACK, OpenStageResult);
        return;
    }
    const int clearedStage = AccountManager::Instance()->GameStage;
    NetworkManager::Instance()->StageClear(clearedStage,
                                           Bind([this, clearedStage] { CompleteStageClear(clearedStage); }));
}

void MonsterControl::CompleteStageClear(int clearedStage) {
    ClearResultDelay::Open(this, GAME_MODE::NORMAL, OpenStageResult);
    UIPassTickey::Instance->DataUpdate(PassTicketTab::Stage);
    CountStageForGuide(clearedStage);
    UiManager::Instance->StageProgressTime = 0;
    UiManager::Instance->CheckStageProgressTime();
    if (IsLastStage(AccountManager::Instance()->GameStage)) UIStageReward::Instance->SetIsNextStage(false);
}

void MonsterControl::KillMinion(Ref<ObjectControl> attacker) {
    const GameManager& session = *GameManager::Instance;
    const Tables::Stage* stage = BattleState::Stage();
    CountKillForMissions(ObjectType);
    if (stage) PayStonesOrSoul(*stage);
    CountKillForSeasonPass(ObjectType);

    // What is still standing when the waves are over counts, but drops nothing.
    const bool isStraggler =
        session.CurrentGameMode == GAME_MODE::NORMAL && stage && session.StageStep >= stage->SpawnCount;
    if (!isStraggler) {
        GetMonsterKillReward(attacker);
        ShowCoins();
    }
    WaitCallDestoryMonster();
}

void MonsterControl::FinishKill(Ref<ObjectControl> attacker) {
    PlayDeathEffect();
    if (!attacker || !attacker->IsMonsterObjType()) GrowthPointEffects::OnAllyKill();
    ++AccountManager::Instance()->KillCount;
    UiManager::Instance->SetKillCountText();
    FallDead();
    MonsterManager::Instance->RemoveMonsterList(this);
}

void MonsterControl::ClickDead() {
    PlayDeathEffect();
    ShowCoins();
    WaitCallDestoryMonster();
    FallDead();
}

void MonsterControl::FallDead() {
    m_isAutoPlay = false;
    // A boss is marked dead before it is paid for, and the dead cannot change their state.
    m_isDead = false;
    ChangeState(OBJ_STATE::DEAD);
    m_isDead = true;
    bodyCollider->SetEnabled(false);
}

void MonsterControl::PlayDeathEffect() {
    const Ref<Node> effect = listener ? listener->EffectTemplate(EFFECT_OBJ::DEAD) : nullptr;
    if (effect && BattleState::EffectsOn()) ShowAttachedEffect(effect->Name(), false);
}

void MonsterControl::ShowCoins() {
    if (BattleState::EffectsOn()) SetShown(currentCoinEffect, true);
}

void MonsterControl::WaitCallDestoryMonster() {
    const bool playsClip = m_Animation && m_Animation->HasClip("dead") && CurGameSpeed() > 0;
    const float seconds =
        playsClip ? m_Animation->Length("dead") / (CurGameSpeed() / kClipSpeed) : kDeathSecondsWithoutClip;
    returnToPool.Stop();
    returnToPool = CallAfter(seconds, [this] { DestroyMonster(); });
    StartDeathDissolve(seconds);
}

namespace {

/// What a death does with a part of the monster, which its component's class alone decides.
enum class PartKind : std::uint8_t { None, Rigid, Skin, Effect };

PartKind KindOf(const Component& component) {
    // Shadows and props cannot dissolve. Particles are spared, or the coins would never be seen.
    if (!dynamic_cast<const Renderer*>(&component)) return PartKind::None;
    if (dynamic_cast<const SkinnedMeshRenderer*>(&component)) return PartKind::Skin;
    return dynamic_cast<const ParticleRenderer*>(&component) ? PartKind::Effect : PartKind::Rigid;
}

/// The kinds of the classes of components met on monsters: a death reads each renderer of the tree twice.
constinit ClassAnswers<PartKind, KindOf> partKinds;

struct Part {
    Ref<Renderer> renderer;
    PartKind kind;
};

/// Every renderer of the tree, inactive ones too, depth first: what `GetAllInChildren<Renderer>` finds.
void CollectParts(const Node& top, std::vector<Part>& parts) {
    for (Component* component : top.ComponentsInPlace()) {
        const PartKind kind = partKinds.Of(*component);
        if (kind != PartKind::None) parts.push_back({static_cast<Renderer*>(component), kind});
    }
    for (const Node* child : top.ChildrenInPlace()) CollectParts(*child, parts);
}

std::vector<Part> PartsOf(const Node& top) {
    std::vector<Part> parts;
    CollectParts(top, parts);
    return parts;
}

void ShowRigidParts(const std::vector<Part>& parts, bool visible) {
    for (const Part& part : parts) {
        if (part.kind == PartKind::Rigid) part.renderer->SetEnabled(visible);
    }
}

}  // namespace

void MonsterControl::StartDeathDissolve(float totalTime) {
    // The monster's tree is walked once at its death, for the rigid parts and the skins alike: most of a kill's reads
    // are that walk's, over every bone. A skin is one of its renderers that is still on the monster once the glow has
    // gone, as a walk after it would find.
    const std::vector<Part> parts = PartsOf(*node);
    ShowRigidParts(parts, false);
    SetShown(TreasureGoblinGlowEffect, false);
    std::vector<Ref<Renderer>> skins;
    for (const Part& part : parts) {
        if (part.kind == PartKind::Skin && part.renderer && part.renderer->node->IsWithin(node)) {
            skins.push_back(part.renderer);
        }
    }
    if (skins.empty()) return;
    node->GetOrAdd<MonsterDissolveEffect>()->StartDissolve(std::move(skins), kDissolveDelay * totalTime,
                                                           kDissolveDuration * totalTime);
}

void MonsterControl::SetRigidPartsVisible(bool visible) {
    ShowRigidParts(PartsOf(*node), visible);
}

}  // namespace vorlane
