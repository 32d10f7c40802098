/*
 * Prepares the hero for battle and drives it on each fixed step. OnStart gathers the account's
 * bonuses and then calls Init, which fills health and mana, places the hero and loads the skills;
 * InitForGameMode clears the running battle and calls Init again. A step that is not lost to a
 * stun picks the target first, then handles the dash, the attack button and Execute, so the later
 * stages work with the target and distance of the same step. Init and the attack button use
 * UiManager::Instance directly, so the HUD must exist before them.
 */
#include "game/battle/actors/PlayerControl.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/EarlyFunnelAnalytics.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/CircularSectorMeshRenderer.h"
#include "game/battle/actors/CostumeControl.h"
#include "game/battle/actors/DestroyObjectControl.h"
#include "game/battle/actors/EquipBuffRebuilder.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/field/Navigation.h"
#include "game/battle/session/GameManager.h"
#include "game/content/cosmetics/Appearance.h"
#include "game/content/stages/World7Curse.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/LoadPerf.h"
#include "game/foundation/util/LogFailure.h"
#include "game/foundation/util/UiText.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/stats/talents/SkillDmgPassive.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

constexpr int kHeroRow = 1;
/// A monster displaces an earlier one as the target only when it is this much nearer, so that the hero does not
/// swing between two.
constexpr float kRetargetMargin = 0.1f;
constexpr float kLevelUpEffectSeconds = 2;

/// Gives back the ticket of a boss run that the app did not live to finish.
void RefundPendingBossRun() {
    constexpr const char* kPendingKey = "BossRunPending";
    if (Preferences::GetInt(kPendingKey) != 1) return;
    // The mark is cleared and flushed before the ticket is added. If the app dies between the two,
    // the refund is lost, whereas the other order could pay it twice.
    Preferences::SetInt(kPendingKey, 0);
    Preferences::Flush();

    const RecordList<TicketData>* tickets = AccountManager::Instance()->TicketDic.Find(ToInt(TICKET_TYPE::BOSS));
    if (!tickets || tickets->empty()) return;
    ++tickets->front()->TicketCount;
    LocalDataManager::Instance()->SaveTickets();

    constexpr const char* kMessageKey = "UI_BOSS_TICKET_REFUND";
    const std::string message = UiManager::GetText(kMessageKey);
    // Comparing the text with its own key keeps a bare key off the screen. The ticket is saved by
    // then, so a skipped message costs the player nothing.
    if (UISystem::Instance && !message.empty() && message != kMessageKey) UISystem::Instance->SetMsg(message);
}

// The key field is passed as a member pointer because the record types name it differently:
// `tbKey` in CollectionData, `CollectionKey` in CollectionEnhanceData.
template <class Entry>
void AddCollectionBonuses(COLLECTION_TYPE kind, const RecordList<Entry>& entries, int Entry::* keyField) {
    std::vector<int> keys;
    for (const std::shared_ptr<Entry>& entry : entries) keys.push_back((*entry).*keyField);
    AccountManager::Instance()->CalculateCollectionRetentionOption(kind, keys, false);
}

template <class Entry>
void AddCollectionBonuses(COLLECTION_TYPE kind, const OrderedMap<int, RecordList<Entry>>& pages,
                          int Entry::* keyField) {
    for (const auto& [subType, entries] : pages) AddCollectionBonuses(kind, entries, keyField);
}

/// Fills the hero's `RetentionBuffList` from everything that the account holds.
void AddRetentionBonuses() {
    AccountManager& account = *AccountManager::Instance();
    AddCollectionBonuses(COLLECTION_TYPE::KNOWLEDGE, account.collectionKnowledgeDic, &CollectionData::tbKey);
    AddCollectionBonuses(COLLECTION_TYPE::ENHANCEMENT, account.collectionEnhanceDic,
                         &CollectionEnhanceData::CollectionKey);
    AddCollectionBonuses(COLLECTION_TYPE::TITLE, account.collectionTitleList, &CollectionData::tbKey);
    AddCollectionBonuses(COLLECTION_TYPE::MEMORY, account.collectionMemoryDic, &CollectionData::tbKey);
    AddCollectionBonuses(COLLECTION_TYPE::TRUTH, account.collectionTruthDic, &CollectionData::tbKey);

    using enum RETENTIONOPTION_TYPE;
    for (const RETENTIONOPTION_TYPE kind : {ITEM, COLLEAGUE, SKILL, RELIC, COSTUME}) {
        account.CalculateRetentionConstantOption(kind, false);
    }
}

void MoveToMapStart(Node& hero) {
    const Ref<Navigation> navigation = Navigation::Instance;
    if (navigation && navigation->start) hero.SetPosition(navigation->start->GroundPoint());
}

// Compares local positions, so the result is a true distance only while both nodes' parents share
// one transform.
float DistanceBetween(const ObjectControl& one, const ObjectControl& other) {
    return Vec3::Distance(one.node->LocalPosition(), other.node->LocalPosition());
}

}  // namespace

void PlayerControl::OnCreate() {
    if (!Instance) Instance = this;
    using enum TAG_TYPE;
    tagControl.InitTags(this, {HP_GAUGE, MP_GAUGE, LEVEL, NICKNAME, TITLE});
    if (AccountManager::Existing() && costumeControl) {
        costumeControl->ChangeCostume(ToText(Appearance::Costume()), OBJ_STATE::IDLE);
    }
}

void PlayerControl::OnStart() {
    LoadPerf::Step("PlayerControl.Start 진입");
    ObjectControl::OnStart();

    // A broken record may cost the player a bonus, but never the battle.
    LogFailure("[PlayerControl] Start 사전 계산 실패(Init 은 계속): ", [this] { PrepareBonuses(); });
    LogFailure("[PlayerControl] 장착버프 재구성 실패(진행 계속): ", [] {
        LoadPerf::Step("컬렉션/영구버프 옵션 계산");
        EquipBuffRebuilder::RebuildAll(false);
    });
    Init();

    // Mercenary and pet are optional and add their power only when present. The sums saturate, so
    // a huge party stays at the limit instead of wrapping to a negative number.
    std::int64_t partyPower = GetPower();
    if (MercenaryControl::Instance) partyPower = SaturatingAdd(partyPower, MercenaryControl::Instance->GetPower());
    if (PetControl::Instance) partyPower = SaturatingAdd(partyPower, PetControl::Instance->GetPower());
    NetworkManager::Instance()->SaveLog("로그인", "로그인", "", Format("전투력 : {0}", partyPower));
    GameManager::Instance->loginTime = Clock::Now();
}

// TryAutoAcquireByPieces comes before AddRetentionBonuses, so that whatever it adds to the account
// is already there when the bonuses are counted. The refund has a guard of its own, because a
// failure there would otherwise skip the bonuses as well.
void PlayerControl::PrepareBonuses() {
    if (listener) listener->CreatePool();
    AccountManager::Instance()->TryAutoAcquireByPieces();
    LogFailure("[BossEnter] 재실행 환급 실패: ", RefundPendingBossRun);
    AddRetentionBonuses();
}

void PlayerControl::Init() {
    UiManager& hud = *UiManager::Instance;
    Stat = Tables::Character::Get(kHeroRow);
    hud.SetPlayerExpUI();

    ObjectType = OBJ_TYPE::PLAYER;
    ObjectControl::Init();
    ObjName = UiText::Nickname(AccountManager::Instance()->NickName);
    SetShown(SkillIndicator, false);
    SetShown(SkillIndicator2, false);
    ChangeState(OBJ_STATE::IDLE);
    // With no stored choice the default of 1 applies, so a new player starts with auto play on.
    m_isAutoPlay = Preferences::GetInt("IsAuto", 1) != 0;
    SetMaxHpMp();
    dodge = Stat ? Stat->Dodge : 0;

    // The exchange returns the old flag and sets it in one go: the first Init reads false and
    // announces the spawn, and any later one, as after a change of mode, reads true and does not.
    const bool isFirstSpawn = !std::exchange(isLogin, true);
    if (isFirstSpawn) AnnounceFirstSpawn();
    MoveToMapStart(*node);

    hud.SkillTimerValue.fill(0);
    GetSkillInfo();
    // Again, since the skills count towards it.
    if (isFirstSpawn) GameManager::Instance->CalculateTeamPower();
    hud.SetSkillTimerText();
    hud.SetPlayerRankPower();
}

void PlayerControl::AnnounceFirstSpawn() {
    GameManager::Instance->CalculateTeamPower();
    LoadPerf::End("인게임 첫 스폰(전투력 계산 완료)");
    EarlyFunnelAnalytics::OnIngameReady();
    // On the session, because the field's set-up hides the hero before the wait is over.
    GameManager::Instance->Start(SubmitInitialScores());
}

// Target, routines and projectiles are cleared before Init, so that nothing Init starts is stopped
// again. The hero is left inactive, and the caller has to activate the node when the new mode is
// ready.
void PlayerControl::InitForGameMode() {
    m_TargetObject = nullptr;
    StopAllRoutines();
    if (listener) {
        listener->StopAllRoutines();
        listener->PushAll();
        listener->RemoveProjectile();
    }
    Init();
    node->SetActive(false);
}

void PlayerControl::SetMaxHpMp() {
    HealthPoint = MaxHealthPointForHeal();
    ManaPoint = MaxMana();
    UiManager::Instance->SetPlayerHpUI();
    UiManager::Instance->SetPlayerMpUI();
}

void PlayerControl::GetSkillInfo() {
    const AccountManager& account = *AccountManager::Instance();
    const std::vector<int> preset = account.joinDictionary.ValueOr(account.SkillSetNum);
    // Only slots present in both lists are touched. Key 0 empties its slot; any other key that has
    // no row or belongs to a passive is logged and leaves the slot as it was.
    for (std::size_t slot = 0; slot < std::min(preset.size(), Skills.size()); ++slot) {
        const int key = preset[slot];
        const Tables::Skill* skill = Tables::Skill::Get(key);
        if (skill && !SkillDmgPassive::IsPassive(key)) {
            Skills[slot] = skill;
        } else if (key == 0) {
            Skills[slot] = nullptr;
        } else {
            Debug::LogError("Table Skill is Null Key : {0}", key);
        }
    }
    UiManager::Instance->SetSkillInfo();
}

void PlayerControl::OnFixedStep() {
    // A stunned hero is only animated. As RunDash is not reached, a dash and its cooldown stand
    // still as well and go on after the stun.
    if (isStun) {
        UpdateAnimation(m_ObjectState);
        return;
    }
    CheckTarget();
    RunDash();
    AnswerAttackButton();
    Execute();
}

/// A press waits until the hero stands ready before its target, and then spares it the pause between two blows.
void PlayerControl::AnswerAttackButton() {
    OBJ_STATE& request = UiManager::Instance->ClickButton;
    if (request != OBJ_STATE::ATTACK) return;
    // In manual play with a target, a press made during a move or a blow stays in ClickButton
    // until a step finds the hero idle. Without a target, or in auto play, it is dropped at once,
    // so that it cannot fire later.
    if (m_TargetObject && !m_isAutoPlay) {
        if (m_ObjectState != OBJ_STATE::IDLE) return;
        m_IdleTimer = 0;
    }
    request = OBJ_STATE::IDLE;
}

void PlayerControl::CheckTarget() {
    const GameManager& session = *GameManager::Instance;
    if (session.CurrentGameMode == GAME_MODE::ARENA) {
        const Ref<ObjectControl> opponent = ArenaEnemyControl::Instance;
        const bool isStanding = opponent && !opponent->m_isDead;
        m_TargetObject = isStanding ? opponent : nullptr;
        m_TargetDist = isStanding ? DistanceBetween(*this, *opponent) : 0;
    } else if (session.CurrentGameMode == GAME_MODE::PIECE) {
        // Until the mode is playing, the previous target and distance stay. From then on the
        // object must exist, since its position is read straight away.
        if (session.loadState != GameManager::LoadState::PLAYING_MODE) return;
        m_TargetObject = MonsterManager::Instance->DestroyObjectControl;
        m_TargetDist = DistanceBetween(*this, *m_TargetObject);
        SetLocalRotation(OBJ_STATE::MAX);
    } else {
        TargetNearestMonster();
    }
}

void PlayerControl::TargetNearestMonster() {
    m_TargetDist = kUnmeasured;
    m_TargetObject = nullptr;
    const Ref<MonsterManager> spawner = MonsterManager::Instance;
    // Leaving here keeps the hero without a target but does not touch its state, unlike a search
    // that finds no monster ready.
    if (!spawner || spawner->MonsterList.empty() || BattleState::IsOver()) return;

    for (const Ref<MonsterControl>& monster : spawner->MonsterList) {
        if (!monster || !monster->IsReadyBattle()) continue;
        const float distance = DistanceBetween(*this, *monster);
        // With a target at 5.00, a monster at 4.95 gains only 0.05 and is passed over, while one
        // at 4.85 gains 0.15 and takes its place. The choice thus depends on list order, and the
        // target may be slightly farther than the nearest monster.
        if (m_TargetDist - distance >= kRetargetMargin) {
            m_TargetDist = distance;
            m_TargetObject = monster;
        }
    }
    // The curse is asked only once there is a target, and before the hero turns, so that the hero
    // faces the final choice.
    if (m_TargetObject) m_TargetObject = World7Curse::PreferTarget(this, m_TargetObject, m_TargetDist, m_TargetDist);

    if (m_TargetObject) {
        SetLocalRotation(OBJ_STATE::MAX);
    } else {
        ChangeState(OBJ_STATE::IDLE);
    }
}

// Times are scaled by the game speed, so a dash lasts as long in game time at any speed. The
// cooldown begins when the dash ends, so two dashes start at least DASH_DURATION plus
// DASH_COOLDOWN apart.
void PlayerControl::RunDash() {
    const GameManager& session = *GameManager::Instance;
    const float delta = Time::Delta() * session.GameSpeed();
    dashCooldown = std::max(dashCooldown - delta, 0.0f);

    // A dash under way runs out its time even if the target is lost or the state changes; the
    // conditions further down only govern its start.
    if (dashTimer > 0) {
        dashTimer -= delta;
        if (dashTimer > 0) return;
        m_DashMultiplier = 1;
        dashTimer = 0;
        dashCooldown = DASH_COOLDOWN;
        return;
    }

    const bool isChasing = m_TargetObject && !m_isDead && m_ObjectState == OBJ_STATE::MOVE;
    if (!isChasing || dashCooldown > 0 || session.CurrentGameMode != GAME_MODE::NORMAL) return;
    const float distance = GetTargetDistance(m_TargetObject);
    if (distance < DASH_MIN_DIST || distance > DASH_RANGE) return;
    m_DashMultiplier = DASH_SPEED_MULT;
    dashTimer = DASH_DURATION;
}

void PlayerControl::SetLevelUpEffect() {
    // A clone is shown so that the original stays ready for the next level, and two quick
    // level-ups can overlap.
    if (LevelUpEff) LevelUpEff->Clone(node)->DestroyAfter(kLevelUpEffectSeconds);
    UiManager::Instance->LevelUp();
}

void PlayerControl::SetFeverEffect() {
    SetShown(FeverEff, true);
}

void PlayerControl::ChangeCostume() {
    if (costumeControl) costumeControl->ChangeCostume(ToText(Appearance::Costume()));
}

}  // namespace vorlane
