// The arena opponent's hero: its life, its skills and the fall that wins the battle.

#include "game/social/arena/ArenaEnemyControl.h"
#include "game/foundation/util/UiText.h"

#include <algorithm>
#include <cmath>

#include "art/effects/Effects.h"
#include "art/figures/Figures.h"
#include "engine/Time.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/physics/Collider.h"
#include "game/battle/actors/ActorMarks.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/Navigation.h"
#include "game/battle/hud/CharacterInfoTag.h"
#include "game/battle/session/GameManager.h"
#include "game/content/hero/UISkill.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/Debug.h"
#include "game/social/arena/ArenaBattle.h"
#include "game/social/arena/ArenaEnemyCostume.h"
#include "game/social/arena/ArenaFlowRules.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

constexpr int kHeroRow = 1;
constexpr float kHeight = 3;
constexpr float kBodyRadius = 0.5f;
constexpr float kModelScale = 1.5f;
/// The opponent's side is the hero's mirrored.
constexpr Vec3 kPetSpot{1.6f, 0, -1.2f};
constexpr Vec3 kMercenarySpot{-1.8f, 0, -1.6f};
constexpr Vec3 kParkOffset{5, 0, 0};

constexpr float kGemAtkDownCap = 0.6f;
constexpr float kGemDefDownCap = 0.75f;
constexpr float kCdrRawMax = 100;
/// Above this reduction, with the balance's caps on, the cooldown keeps this share.
constexpr float kCoolRateCapped = 0.7f;
constexpr float kCappedCooldownShare = 0.3f;
constexpr float kRegenGaugeSeconds = 0.1f;
/// The mana from which a hero whose skills have all been cast may cast again.
constexpr float kManaReady = 100;

// Null when the account, the opponent or the profile is missing. The pointer does not own the
// profile: it lasts only as long as something else holds the opponent's record, so callers use it
// at once and do not store it.
const RankerInfo::extraDetailInfo* Profile() {
    const Ref<AccountManager> account = AccountManager::Existing();
    const std::shared_ptr<RankerInfo> enemy = account ? account->ArenaEnemy : nullptr;
    return enemy ? enemy->xprofile.get() : nullptr;
}

std::string BasicLookPath() {
    for (const art::Figures::Costume& costume : art::Figures::Costumes()) {
        if (costume.key == "0") return costume.path;
    }
    return art::Figures::kHero;
}

SKILL_TYPE TypeOf(const Tables::Skill& skill) {
    return static_cast<SKILL_TYPE>(skill.SkillType);
}

// A shot reaches as far as the larger of its range and radius, other skills only as far as their
// radius. With range 8 and radius 2, a shot reaches 8 and the rest 2.
float Reach(const Tables::Skill& skill) {
    const SKILL_TYPE type = TypeOf(skill);
    const bool isShot = type == SKILL_TYPE::SHOOT_Exp || type == SKILL_TYPE::SHOOT_Pier;
    return static_cast<float>(isShot ? std::max(skill.SkillRange, skill.SkillRadius) : skill.SkillRadius);
}

// Game speed as a multiple of the standard one; 1 when there is no GameManager.
float SpeedShare() {
    const float speed = GameManager::Instance ? GameManager::Instance->GameSpeed() : ObjectControl::kStandardGameSpeed;
    return speed / ObjectControl::kStandardGameSpeed;
}

}  // namespace

void ArenaEnemyControl::OnCreate() {
    // The first actor created keeps the shared instance; a later one does not replace it.
    if (!Instance) Instance = this;
    BuildParts();
    using enum TAG_TYPE;
    tagControl.InitTags(this, {HP_GAUGE, MP_GAUGE, LEVEL, NICKNAME});
}

void ArenaEnemyControl::BuildParts() {
    ObjectType = OBJ_TYPE::ARENA_ENEMY;
    // The capsule is centred at half its height, 1.5, so its bottom sits at the node's origin.
    node->Add<CapsuleCollider>(kBodyRadius, kHeight, Vec3::Up * (kHeight / 2));
    PetPosition = node->AddChild("PetPosition");
    PetPosition->SetLocalPosition(kPetSpot);
    MercenaryPosition = node->AddChild("MercenaryPosition");
    MercenaryPosition->SetLocalPosition(kMercenarySpot);
    ActorMarks::AddStatusMarks(*this, kHeight);

    // The default look; ArenaEnemyCostume puts another on over it.
    if (const Ref<AniEventListener> model = AniEventListener::SpawnModel(BasicLookPath(), node)) {
        model->node->SetLocalPose(Vec3::Zero, Quat::Identity, Vec3::One * kModelScale);
        model->EffectList = art::Effects::HeroList();
        BindModel(model);
    }
}

void ArenaEnemyControl::OnStart() {
    ObjectControl::OnStart();
    if (listener) listener->CreatePool();
}

// Routines, pooled effects and projectiles of the last battle are stopped before Init, so that
// none of them runs on into the fresh state. Init also shows the model, which is why hiding the
// node comes last.
void ArenaEnemyControl::InitForGameMode() {
    ZrBalanceConfig::ResetPool();
    m_TargetObject = nullptr;
    StopAllRoutines();
    if (listener) {
        listener->StopAllRoutines();
        listener->PushAll();
        listener->RemoveProjectile();
    }
    Init();
    if (tagControl.hpGaugeTag) tagControl.hpGaugeTag->InitTag();
    if (const Ref<Navigation> navigation = Navigation::Instance; navigation && navigation->start) {
        const Vec3 start = navigation->start->GroundPoint();
        // Replaces the spot that Init has just set: same start, height 0, moved 5 along x.
        node->SetLocalPosition(start.WithY(0) + kParkOffset);
    }
    node->SetActive(false);
}

// The order matters. The base row and the snapshot come first, because the maxima of health and
// mana are worked out from them; the skills are read later, and the costume goes on once the model
// is active.
void ArenaEnemyControl::Init() {
    Stat = Tables::Character::Get(kHeroRow);
    ObjectType = OBJ_TYPE::ARENA_ENEMY;
    _skillQueue.clear();
    _enemyCool.fill(0);

    const Ref<AccountManager> account = AccountManager::Existing();
    if (account && account->ArenaEnemy) {
        TakeSnapshot();
    } else {
        ForgetSnapshot();
    }

    ObjectControl::Init();
    if (!m_Animation && listener) m_Animation = listener->node->Get<ClipPlayer>();
    if (listener) listener->m_Object = this;
    ChangeState(OBJ_STATE::IDLE);
    m_isAutoPlay = true;
    SetMaxHpMp();
    isEnoughMana = true;
    dodge = Stat ? Stat->Dodge : 0;
    if (const Ref<Navigation> navigation = Navigation::Instance; navigation && navigation->start) {
        node->SetPosition(navigation->start->GroundPoint().WithY(0));
    }

    GetSkillInfo();
    if (listener) listener->node->SetActive(true);
    ArenaEnemyCostume::Apply(this);
}

// Copies the opponent's record into members, so that stats and skills no longer depend on it for
// these values. The account and its ArenaEnemy must exist, which Init checks before calling. A
// record without a profile is allowed and leaves neutral values.
void ArenaEnemyControl::TakeSnapshot() {
    const RankerInfo& enemy = *AccountManager::Instance()->ArenaEnemy;
    ObjName = enemy.xbase ? UiText::Nickname(enemy.xbase->NickName) : std::string();
    const RankerInfo::extraDetailInfo* profile = enemy.xprofile.get();
    if (profile) {
        EnemyStatList = profile->StatList;
        EnemyEquipList = profile->EqipList;
        _finalStat = profile->FinalStat;
        _baseStat = profile->BaseStat;
        // A negative ResT marks a snapshot without these values, and the neutral 0 and 1 are used.
        // Otherwise the share is held within 0 to 1 and no multiplier may fall below 1: a ResT of
        // 1.4 becomes 1, a ConvMulSnap of 0.8 becomes 1.
        SnapHasRes = profile->ResT >= 0;
        SnapResT = SnapHasRes ? std::clamp(profile->ResT, 0.0f, 1.0f) : 0;
        SnapResGAuto = SnapHasRes ? std::max(profile->ResGAuto, 1.0f) : 1;
        SnapResGSkill = SnapHasRes ? std::max(profile->ResGSkill, 1.0f) : 1;
        SnapConv = SnapHasRes ? std::max(profile->ConvMulSnap, 1.0f) : 1;
        SnapDodge = profile->DodgeFinal;
    } else {
        // What follows reads an absent profile as the forgetting does.
        ForgetSnapshot();
    }
    // Worked out after the branch above, which may have cleared the stats. It can only be true
    // with a profile, so the code below reads the profile on its strength alone.
    const bool hasFinal = _finalStat && !_finalStat->empty();

    GemAtkDownGrade = profile ? profile->GemAtkDownGrade : 0;
    GemDefDownGrade = profile ? profile->GemDefDownGrade : 0;
    const float atkRate = profile ? profile->GemAtkDownRate : -1;
    const float defRate = profile ? profile->GemDefDownRate : -1;
    // A negative rate means the snapshot carries none, and the grade supplies it. The cap applies
    // to either source: a stored 0.8 becomes 0.6. The raw values further down are kept uncapped.
    GemAtkDownRate =
        std::min(atkRate >= 0 ? atkRate : PlayerControl::RateFromGrade(true, GemAtkDownGrade), kGemAtkDownCap);
    GemDefDownRate =
        std::min(defRate >= 0 ? defRate : PlayerControl::RateFromGrade(false, GemDefDownGrade), kGemDefDownCap);
    GemAtkDownRawSnap = profile ? profile->GemAtkDownRaw : -1;
    GemDefDownRawSnap = profile ? profile->GemDefDownRaw : -1;

    // Cleared first, since the conversion may yield nothing and the last opponent's bonuses would
    // then stay.
    ExtraPermBuff.clear();
    if (hasFinal) {
        if (auto perm = RateToExtraPermBuff(profile->PermRate)) ExtraPermBuff = std::move(*perm);
    } else if (profile) {
        ExtraPermBuff = profile->PermBuff;
    }

    if (profile) {
        _skillLv = profile->SkillLv;
        _coolRate = std::clamp(profile->CoolRate, 0.0f, 1.0f);
        // Without a raw reduction, marked by a negative value, the clamped rate stands in for it.
        SnapCdrRaw = profile->CoolRateRaw >= 0 ? std::clamp(profile->CoolRateRaw, 0.0f, kCdrRawMax) : _coolRate;
    } else {
        _skillLv.reset();
        _coolRate = 0;
        SnapCdrRaw = 0;
    }
    ZrBalanceConfig::InvalidateArenaOc();
}

// Puts back neutral values: 1 for multipliers, and -1 where 0 would be a real value and "none"
// must be told apart from it.
void ArenaEnemyControl::ForgetSnapshot() {
    EnemyStatList.clear();
    EnemyEquipList.clear();
    _finalStat.reset();
    _baseStat.reset();
    SnapHasRes = false;
    SnapResT = 0;
    SnapResGAuto = SnapResGSkill = SnapConv = 1;
    SnapDodge = -1;
    _skillLv.reset();
    _coolRate = 0;
    SnapCdrRaw = 0;
    GemAtkDownRawSnap = GemDefDownRawSnap = -1;
    ExtraPermBuff.clear();
}

// With the instant buff timer at 0, the first check for such buffs comes a full interval after the
// start. Mana is set to the maximum that the current snapshot gives.
void ArenaEnemyControl::ArenaResetSkillState() {
    _enemyCool.fill(0);
    WaitTime = 0;
    UseSkillNum = 0;
    _skillQueue.clear();
    _instantBuffTimer = 0;
    isEnoughMana = true;
    ManaPoint = MaxMana();
}

// ---- Skills ----

void ArenaEnemyControl::GetSkillInfo() {
    // The one actor serves every battle: a snapshot with fewer skills must not keep the last opponent's.
    Skills.fill(nullptr);
    const RankerInfo::extraDetailInfo* profile = Profile();
    if (!profile) return;
    const std::vector<int>* first = profile->SkillSet.Find(0);
    // Preset 0 must exist and hold something for any skill to load, even when another preset is
    // chosen; it is also the one used when the chosen number is not found.
    if (!first || first->empty()) return;
    const std::vector<int>* chosen = profile->SkillSet.Find(profile->SkillSetNum);
    const std::vector<int>& preset = chosen ? *chosen : *first;

    for (std::size_t slot = 0; slot < std::min<std::size_t>(kSkillSlots, preset.size()); ++slot) {
        const int key = preset[slot];
        // A key of 0 leaves its slot empty without moving the others, so slot numbers still match
        // the preset, the cooldowns and the cast states.
        if (key == 0) continue;
        if (const Tables::Skill* skill = Tables::Skill::Get(key)) {
            Skills[slot] = skill;
        } else {
            Debug::LogError("Table Skill is Null Key : {0}", key);
        }
    }
}

float ArenaEnemyControl::GetSkillCoolTime(const Tables::Skill* skill) const {
    if (!skill) return 0;
    // The result is cut down to hundredths of a second. A rate of 0.375 on 5 seconds leaves 3.125,
    // which becomes 3.12. A rate of 0.9 on 20 seconds gives 6 with the caps on and 2 without them.
    const float share =
        _coolRate > kCoolRateCapped && ZrBalanceConfig::CapRules() ? kCappedCooldownShare : 1 - _coolRate;
    constexpr float kHundredths = 100;
    return std::max(std::floor(share * static_cast<float>(skill->CoolTime) * kHundredths) / kHundredths, 0.0f);
}

// Stored levels count from 1 and the result from 0, so level 5 gives 4, and nothing goes below 0.
// The snapshot's skill levels come first, then the mercenary or pet with that key; an unknown
// sender gives 0.
int ArenaEnemyControl::SenderSkillLevel(int senderKey) {
    if (_skillLv) {
        if (const std::vector<int>* levels = _skillLv->Find(senderKey); levels && !levels->empty()) {
            return std::max(levels->front() - 1, 0);
        }
    }
    const RankerInfo::extraDetailInfo* profile = Profile();
    if (!profile) return 0;
    if (profile->Mercenary && profile->Mercenary->MercenaryKey == senderKey) {
        return std::max(profile->Mercenary->Level - 1, 0);
    }
    if (profile->Pet && profile->Pet->PetKey == senderKey) return std::max(profile->Pet->Level - 1, 0);
    return 0;
}

float ArenaEnemyControl::SenderSkillAwake(int senderKey) {
    if (_skillLv) {
        // Awakening is the second entry. A list that holds only a level falls through to the
        // mercenary or pet.
        if (const std::vector<int>* levels = _skillLv->Find(senderKey); levels && levels->size() >= 2) {
            return static_cast<float>(std::max((*levels)[1], 0));
        }
    }
    const RankerInfo::extraDetailInfo* profile = Profile();
    if (!profile) return 0;
    if (profile->Mercenary && profile->Mercenary->MercenaryKey == senderKey) {
        return static_cast<float>(profile->Mercenary->AwakenCount);
    }
    if (profile->Pet && profile->Pet->PetKey == senderKey) return static_cast<float>(profile->Pet->AwakenCount);
    return 0;
}

bool ArenaEnemyControl::IsSkillPanelOpen() const {
    return UISkill::Instance && UISkill::Instance->IsOpen();
}

// ---- Every frame ----

void ArenaEnemyControl::OnFrame() {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account || !account->ArenaEnemy || m_isDead || !BattleState::InArena()) return;

    // Cooldowns run down before anything can be cast, so a skill whose wait ends in this frame can
    // be used in it.
    CountDownCooldowns();
    BuffCheck();
    // A debuff's tick may have been the last.
    if (m_isDead) return;

    const float maxMana = MaxMana();
    const std::int64_t maxHealth = MaxHealthPointForHeal();
    // The lower bound of 1 also keeps the division away from zero.
    if (maxMana >= 1 && tagControl.mpGaugeTag)
        tagControl.mpGaugeTag->SetGauge(std::clamp(ManaPoint / maxMana, 0.0f, 1.0f));
    if (HealthPoint < maxHealth || ManaPoint < maxMana) Regenerate(maxHealth, maxMana);

    // A stunned hero has already cooled down and regenerated above; it only loses its targeting
    // and its actions.
    if (isStun) {
        UpdateAnimation(m_ObjectState);
        return;
    }
    if (!m_isAutoPlay || !isBattleStart) return;
    // The queue runs before the target is refreshed, so it works with the target and distance
    // found in the previous frame. In the first frame after a reset there is no target, and
    // nothing is cast.
    TrySkillQueue();
    CheckTarget();
    Execute();
}

void ArenaEnemyControl::CountDownCooldowns() {
    // At twice the standard speed, a frame of 0.1 seconds takes 0.2 off each cooldown.
    const float elapsed = Time::Delta() * SpeedShare();
    for (float& cooldown : _enemyCool) {
        if (cooldown > 0) cooldown = std::max(cooldown - elapsed, 0.0f);
    }
}

void ArenaEnemyControl::Regenerate(std::int64_t maxHealth, float maxMana) {
    const float gameSpeed = GameManager::Instance ? GameManager::Instance->GameSpeed() : 0;
    GenTime += Time::Delta() * gameSpeed;
    // At a steady speed the factor stands on both sides and cancels out: a tick comes once the
    // summed frame times reach the time scale, about 50 frames of 0.02 at scale 1. What goes
    // beyond that is dropped.
    if (GenTime < Time::Scale() * gameSpeed) return;
    GenTime = 0;

    if (ManaPoint < maxMana) {
        ManaPoint += static_cast<float>(BuffValueCalculation(GetStat(STAT::MP_GEN), BUFF_STAT::MP_REGEN, this));
        if (ManaPoint > maxMana) {
            ManaPoint = maxMana;
            isEnoughMana = true;
        } else if (!isEnoughMana && UseSkillNum == 0 && ManaPoint >= kManaReady) {
            isEnoughMana = true;
        }
    }
    if (HealthPoint < maxHealth) {
        const std::int64_t heal = TruncToInt64(BuffValueCalculation(GetStat(STAT::HP_GEN), BUFF_STAT::HP_REGEN, this));
        // The addition stops at the 64-bit limit instead of wrapping round, and the minimum then
        // brings the health back to its maximum.
        HealthPoint = std::min(SaturatingAdd(HealthPoint, ArenaFlowRules::Flow(heal, this)), maxHealth);
        const double shownMax = GetMaxHealthPoint();
        if (tagControl.hpGaugeTag && shownMax > 0) {
            tagControl.hpGaugeTag->SetGaugeTween(static_cast<float>(static_cast<double>(HealthPoint) / shownMax),
                                                 kRegenGaugeSeconds);
        }
    }
}

// Losing the target when the hero is gone or has fallen is also what stops casting, since both
// ways of casting need one.
void ArenaEnemyControl::CheckTarget() {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!hero || hero->m_isDead) {
        m_TargetObject = nullptr;
        m_TargetDist = 0;
        return;
    }
    m_TargetObject = hero;
    m_TargetDist = Vec3::Distance(node->LocalPosition(), hero->node->LocalPosition());
}

// Instant buffs come first and do not wait for the idle state, so they can go off during another
// action. The result speaks only of the queue: an instant buff alone still returns false.
bool ArenaEnemyControl::TrySkillQueue() {
    CastInstantBuffs();
    if (!m_TargetObject || m_ObjectState != OBJ_STATE::IDLE || IsSkillPanelOpen()) return false;
    EnqueueReadySkills();
    if (_skillQueue.empty()) return false;
    // The wait grows only while something is queued and the hero is idle. A pass that casts
    // nothing also sets it back to 0, so the next try comes after another full delay.
    WaitTime += Time::Delta();
    if (WaitTime < kQueueDelay) return false;
    if (CastFromQueue()) return true;
    WaitTime = 0;
    return false;
}

void ArenaEnemyControl::CastInstantBuffs() {
    _instantBuffTimer += Time::Delta();
    if (_instantBuffTimer < INSTANT_BUFF_CHECK_SEC) return;
    _instantBuffTimer = 0;
    // Refreshed before the early return, so it stays current even under silence. The queue's heal
    // checks use this value, which may be one interval old, and need not work out the maximum for
    // each slot in every frame.
    _healMaxHpCache = MaxHealthPointForHeal();
    if (!m_TargetObject || isSilence || m_isDead || IsSkillPanelOpen()) return;

    for (int slot = 0; slot < kSkillSlots; ++slot) {
        const Tables::Skill* skill = Skills[slot];
        if (!skill || !IsInstantAllyBuffSkill(skill) || _enemyCool[slot] > 0) continue;
        // A buff that still has more than the refresh time left is not renewed. Mana is read
        // afresh for each slot: with 100 mana and two buffs costing 60, the second waits.
        if (ManaPoint < static_cast<float>(skill->UseMana) || SkillBuffRemaining(skill) > INSTANT_BUFF_REFRESH_SEC)
            continue;
        // Cooldown and mana are charged only after the buff has really been cast.
        if (!CastInstantAllyBuff(skill)) continue;
        _enemyCool[slot] = GetSkillCoolTime(skill);
        ManaPoint -= static_cast<float>(skill->UseMana);
    }
}

// A slot is queued at most once, and instant buffs are left to their own path. Queuing reserves no
// mana, so two skills may wait that cannot both be paid for; CastFromQueue tests the cost again.
void ArenaEnemyControl::EnqueueReadySkills() {
    for (int slot = 0; slot < kSkillSlots; ++slot) {
        const Tables::Skill* skill = Skills[slot];
        if (!skill || std::ranges::find(_skillQueue, slot) != _skillQueue.end()) continue;
        if (IsInstantAllyBuffSkill(skill)) continue;
        if (IsAllyHealSkill(skill) && !NeedHealSkill(skill, _healMaxHpCache)) continue;
        if (ManaPoint < static_cast<float>(skill->UseMana) || _enemyCool[slot] > 0) continue;
        _skillQueue.push_back(slot);
    }
}

// Makes at most one pass, bounded by the length at the start, because skills that cannot be cast
// go to the back and would otherwise circle forever. With slots 2, 0, 1 queued and 2 out of reach,
// 2 moves back, 0 is cast, and 1, 2 remain.
bool ArenaEnemyControl::CastFromQueue() {
    for (std::size_t rounds = _skillQueue.size(); rounds > 0 && !_skillQueue.empty(); --rounds) {
        const int slot = _skillQueue.front();
        const Tables::Skill* skill = slot >= 0 && slot < kSkillSlots ? Skills[slot] : nullptr;
        // Dropping the slot loses nothing: it is queued again once its cooldown is over.
        if (!skill || _enemyCool[slot] > 0) {
            _skillQueue.erase(_skillQueue.begin());
            continue;
        }
        // Buffs ignore the distance to the target; other skills need it within their reach.
        const bool castable = !isSilence && (TypeOf(*skill) == SKILL_TYPE::BUFF || m_TargetDist <= Reach(*skill)) &&
                              ManaPoint >= static_cast<float>(skill->UseMana);
        // The heal was wanted when it was queued, but health may have recovered during the wait.
        if (IsAllyHealSkill(skill) && !NeedHealSkill(skill, _healMaxHpCache)) {
            _skillQueue.erase(_skillQueue.begin());
            continue;
        }
        if (castable) {
            _skillQueue.erase(_skillQueue.begin());
            WaitTime = 0;
            SetLocalRotation(OBJ_STATE::MAX);
            ChangeState(SkillStateOf(slot), skill->key);
            _enemyCool[slot] = GetSkillCoolTime(skill);
            ManaPoint -= static_cast<float>(skill->UseMana);
            return true;
        }
        // Silence, distance or lack of mana may pass, so the slot keeps waiting, behind the
        // others.
        _skillQueue.erase(_skillQueue.begin());
        _skillQueue.push_back(slot);
    }
    return false;
}

// ---- Hits and the end ----

void ArenaEnemyControl::SetDamage(Ref<ObjectControl> attacker) {
    // The base class deals with the hit first, so the check below sees the health left after it.
    ObjectControl::SetDamage(attacker);
    CheckDead();
}

void ArenaEnemyControl::SetSkillDamage(Ref<ObjectControl> attacker, int skillNum) {
    ObjectControl::SetSkillDamage(attacker, skillNum);
    CheckDead();
}

// Health can also run out without a hit, from within the buff check of a frame; OnFrame therefore
// tests for death again after it.
void ArenaEnemyControl::OnDrainedByDebuff() {
    CheckDead();
}

void ArenaEnemyControl::CheckDead() {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    // Health is a whole number, so below 1 means none left. Nothing happens once the player's hero
    // has fallen, so a late hit cannot turn that loss into a win, and the death flag keeps the
    // battle from being ended twice.
    if (!hero || hero->m_isDead || HealthPoint >= 1 || m_isDead || !BattleState::InArena()) return;
    // Falling comes before the end is announced, so a further check made while the battle closes
    // finds the flag set and returns.
    Dead();
    ArenaBattle::End(true);
}

void ArenaEnemyControl::Dead() {
    // The model's routines are stopped before the change of state, so that what the last action
    // started does not run on into the fall.
    if (listener) listener->StopAllRoutines();
    if (tagControl.hpGaugeTag) tagControl.hpGaugeTag->node->SetActive(false);
    ChangeState(OBJ_STATE::DEAD);
    isBattleStart = false;
    m_isDead = true;
    if (const Ref<UiManager> hud = UiManager::Instance) {
        // Stops the battle clock and marks the battle as over on the HUD, if there is one.
        hud->timeStart = false;
        hud->isEnd = true;
    }
}

}  // namespace vorlane
