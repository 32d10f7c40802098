/*
 * Runs the hero's frame: buffs, regeneration, the mana covers and automatic casting. Allied
 * instant buffs are checked on a timer of their own, while other ready skills go into a queue of
 * slots that is tried from the front after a pause. Both routes end in UseSkill, which lets
 * BeginCast decide whether the cast happens and only then charges cooldown and mana. Cooldowns
 * live in UiManager's timer list, so the skill buttons and the casting rules read the same
 * numbers. The last part sizes and shows the ground indicator for the current skill.
 */
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Time.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/CircularSectorMeshRenderer.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/hud/CharacterInfoTag.h"
#include "game/battle/session/GameManager.h"
#include "game/content/hero/UISkill.h"
#include "game/content/missions/LockContentManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/LogFailure.h"
#include "game/social/arena/ArenaFlowRules.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

// The combat window closes after this long without a hit, or when the target is this far away.
constexpr float kBattleWindowSeconds = 3;
constexpr float kBattleWindowDistance = 10;
/// The pause before each cast from the queue.
constexpr float kQueueDelay = 0.5f;

constexpr float kRegenGaugeSeconds = 0.1f;
constexpr float kButtonPulseScale = 1.5f;
constexpr float kButtonPulseSeconds = 0.3f;

constexpr int kFullCircle = 360;
constexpr int kHalfCircle = 180;
constexpr int kQuarterCircle = 90;
constexpr float kBarIndicatorHeight = 0.5f;

// The first slot has no lock. The others are shifted by one, so slot 1 looks up "OpenSkillSlot_2".
bool IsSlotUnlocked(int slot) {
    static constexpr std::array<const char*, ObjectControl::kSkillSlots - 1> kLocks = {
        "OpenSkillSlot_2", "OpenSkillSlot_3", "OpenSkillSlot_4", "OpenSkillSlot_5", "OpenSkillSlot_6"};
    return slot == 0 || LockContentManager::Instance->isOpen(kLocks.at(slot - 1));
}

bool IsSkillPanelOpen() {
    return UISkill::Instance && UISkill::Instance->IsOpen();
}

// Returns a reference, so UseSkill can start a cooldown through the same call that others use to
// read it.
float& CooldownOf(int slot) {
    return UiManager::Instance->SkillTimerValue.at(slot);
}

SKILL_TYPE TypeOf(const Tables::Skill& skill) {
    return static_cast<SKILL_TYPE>(skill.SkillType);
}

/// Whether the auto-cast may use the skill on a target that far away.
bool Reaches(const Tables::Skill& skill, float distance) {
    const SKILL_TYPE type = TypeOf(skill);
    if (type == SKILL_TYPE::BUFF) return true;
    const bool isShot = type == SKILL_TYPE::SHOOT_Exp || type == SKILL_TYPE::SHOOT_Pier;
    // A shot may use whichever is longer. With radius 2 and range 8, it reaches a target at
    // distance 7, while a skill of another type with the same numbers does not.
    return distance <= static_cast<float>(isShot ? std::max(skill.SkillRadius, skill.SkillRange) : skill.SkillRadius);
}

/// The whole angle of the ground that a sector skill hits. Its width is the angle to either side of the caster's
/// facing, and up to a half turn it never reaches behind the caster.
int SectorDegrees(int width) {
    // A width of 60 gives 120 degrees, 90 and 120 both give 180, and 200 gives the full 360.
    return width > kHalfCircle ? kFullCircle : 2 * std::min(width, kQuarterCircle);
}

void PulseSkillButton(int slot) {
    const Ref<Sprite> icon = ValueAt(UiManager::Instance->SkillIcons, slot);
    if (!icon) return;
    const Ref<Node> button = icon->node->Parent();
    // The button jumps to its large size at once, and the tween brings it back to normal.
    button->SetLocalScale(kButtonPulseScale);
    TweenScale::Begin(button, kButtonPulseSeconds, Vec3::One);
}

}  // namespace

// Order matters here: buffs come first because they can kill, and regeneration and the mana covers
// run before the stun test, so a stunned hero still recovers. In the arena nothing is cast until
// the battle has started, and the combat window does not run there.
void PlayerControl::OnFrame() {
    if (m_isDead || UiManager::Instance->isEnd || !EnsureStatRow()) return;

    BuffCheck();
    // A debuff's tick may have been the last.
    if (m_isDead) return;
    Regenerate();
    ShowManaCovers();

    const bool isArena = GameManager::Instance->CurrentGameMode == GAME_MODE::ARENA;
    if (!isArena) RunCombatWindow();
    if (isStun || (isArena && !isBattleStart)) return;

    // Comes before the test for the idle state, so a buff can be renewed while the hero is busy
    // with something else.
    CastInstantBuffs();
    if (!m_TargetObject || m_ObjectState != OBJ_STATE::IDLE || !m_isAutoPlay || IsSkillPanelOpen()) return;
    EnqueueReadySkills();
    CastFromQueue();
}

bool PlayerControl::EnsureStatRow() {
    // The exchange sets the flag as it reads it, so a missing stat row leads to one more Init and
    // not to one in every frame.
    if (!Stat && !std::exchange(_initRetried, true))
        LogFailure("[PlayerControl] Init 재시도 실패: ", [this] { Init(); });
    return Stat != nullptr;
}

float PlayerControl::MaxMana() {
    return static_cast<float>(std::trunc(BuffedStat(STAT::MP, BUFF_STAT::MP_MAX)));
}

std::int64_t PlayerControl::MaxHealthPointForHeal() {
    return TruncToInt64(GetMaxHealthPoint());
}

void PlayerControl::Regenerate() {
    // Each top is a sum of the buffs, read every frame: the mana's is worked out here only where the health is full,
    // and otherwise at the tick, as nothing between changes it.
    const std::int64_t maxHealth = MaxHealthPointForHeal();
    std::optional<float> maxManaNow;
    if (HealthPoint >= maxHealth) {
        maxManaNow = MaxMana();
        // With both full there is nothing to add, and the time gathered towards the next tick is
        // left as it is.
        if (ManaPoint >= *maxManaNow) return;
    }
    const float gameSpeed = GameManager::Instance->GameSpeed();
    if (gameSpeed <= 0) return;

    // The speed is on both sides: a tick comes once a second, however fast the battle runs.
    GenTime += Time::Delta() * gameSpeed;
    if (GenTime < Time::Scale() * gameSpeed) return;
    GenTime = 0;

    const float maxMana = maxManaNow ? *maxManaNow : MaxMana();
    // Only mana below the top is changed. Mana that stands above it, for instance after the top
    // has dropped, is not cut here. Near the top the gain is clipped: 95 plus 10 with a top of 100
    // gives 100.
    if (ManaPoint < maxMana) {
        ManaPoint = std::min(ManaPoint + static_cast<float>(BuffedStat(STAT::MP_GEN, BUFF_STAT::MP_REGEN)), maxMana);
        UiManager::Instance->SetPlayerMpUI();
    }
    if (HealthPoint < maxHealth) {
        const std::int64_t regen = TruncToInt64(BuffedStat(STAT::HP_GEN, BUFF_STAT::HP_REGEN));
        // The addition saturates before the top is applied, so a huge regeneration cannot wrap
        // round to a negative health.
        HealthPoint = std::min(SaturatingAdd(HealthPoint, ArenaFlowRules::Flow(regen, this)), maxHealth);
        if (const Ref<CharacterInfoTag> gauge = tagControl.hpGaugeTag) {
            gauge->SetGaugeTween(static_cast<float>(HealthPoint) / static_cast<float>(maxHealth), kRegenGaugeSeconds);
        }
        UiManager::Instance->SetPlayerHpUI();
    }
}

// A slot that is cooling down shows only its cooldown cover, even when the mana is short as well.
// Empty slots are left untouched.
void PlayerControl::ShowManaCovers() {
    const UiManager& hud = *UiManager::Instance;
    for (int slot = 0; slot < kSkillSlots; ++slot) {
        if (!Skills[slot]) continue;
        const Ref<Sprite> cooldownCover = ValueAt(hud.m_SkillTimer, slot);
        const bool showsCooldown = cooldownCover && cooldownCover->node->ActiveSelf();
        SetShown(ValueAt(hud.SkillMp, slot), !CanAfford(*Skills[slot]) && !showsCooldown);
    }
}

// Closing the window also empties the queue, so skills lined up for one fight are not carried into
// the next. Without a target the distance is not considered, and time alone closes it.
void PlayerControl::RunCombatWindow() {
    if (!isBattleStart) return;
    BattleTime += Time::Delta();
    const bool isFarAway =
        m_TargetObject && Vec3::Distance(node->Position(), m_TargetObject->node->Position()) >= kBattleWindowDistance;
    if (BattleTime < kBattleWindowSeconds && !isFarAway) return;

    isBattleStart = false;
    BattleTime = 0;
    _skillQueue.clear();
    QueueChanged();
}

// A cost equal to the mana left can be paid, which takes it to exactly zero.
bool PlayerControl::CanAfford(const Tables::Skill& skill) const {
    return static_cast<float>(skill.UseMana) <= ManaPoint;
}

bool PlayerControl::IsSlotReady(int slot) const {
    // The slot is tested for a skill first because the mana test dereferences it.
    return Skills[slot] && CooldownOf(slot) <= 0 && CanAfford(*Skills[slot]) && IsSlotUnlocked(slot);
}

// Uses the health top stored by CastInstantBuffs instead of adding up the buffs for each slot, so
// the figure can lag by a check interval.
bool PlayerControl::IsUnneededHeal(const Tables::Skill* skill) const {
    return IsAllyHealSkill(skill) && !NeedHealSkill(skill, _healMaxHpCache);
}

void PlayerControl::CastInstantBuffs() {
    _instantBuffTimer += Time::Delta();
    if (_instantBuffTimer < INSTANT_BUFF_CHECK_SEC) return;
    _instantBuffTimer = 0;
    // Refreshed before the tests below, because the queue relies on it even when no instant buff
    // may be cast.
    _healMaxHpCache = MaxHealthPointForHeal();

    if (!m_isAutoPlay || !m_TargetObject || isSilence || IsSkillPanelOpen()) return;
    for (int slot = 0; slot < kSkillSlots; ++slot) {
        const Tables::Skill* skill = Skills[slot];
        if (!IsSlotReady(slot) || !IsInstantAllyBuffSkill(skill)) continue;
        // A buff is renewed shortly before it runs out, not each time its skill is ready.
        if (SkillBuffRemaining(skill) <= INSTANT_BUFF_REFRESH_SEC) UseSkill(slot);
    }
}

// A slot is in the queue at most once. Instant buffs stay out because CastInstantBuffs looks after
// them.
void PlayerControl::EnqueueReadySkills() {
    for (int slot = 0; slot < kSkillSlots; ++slot) {
        if (QueuePositionOf(slot) >= 0 || !IsSlotReady(slot)) continue;
        if (IsInstantAllyBuffSkill(Skills[slot]) || IsUnneededHeal(Skills[slot])) continue;
        _skillQueue.push_back(slot);
        QueueChanged();
    }
}

// Casts at most one skill per pause. With slots 2, 0, 4 queued and slot 2 out of reach, slot 2
// moves to the back, slot 0 is cast, and 4, 2 remain.
void PlayerControl::CastFromQueue() {
    if (_skillQueue.empty()) return;
    WaitTime += Time::Delta();
    if (WaitTime < kQueueDelay) return;
    WaitTime = 0;

    // The count is taken before the loop, so slots put back at the end are not tried twice in one
    // pass and the loop ends even if none can be cast.
    for (std::size_t rounds = _skillQueue.size(); rounds > 0; --rounds) {
        const int slot = _skillQueue.front();
        _skillQueue.erase(_skillQueue.begin());
        QueueChanged();
        const Tables::Skill* skill = Skills.at(slot);
        // These slots are dropped, not put back: EnqueueReadySkills adds them again once they are
        // ready and needed. Silence, distance or missing mana only send a slot to the back.
        if (!skill || CooldownOf(slot) > 0 || IsUnneededHeal(skill)) continue;

        if (!isSilence && Reaches(*skill, m_TargetDist) && CanAfford(*skill)) {
            UseSkill(slot);
            return;
        }
        _skillQueue.push_back(slot);
        QueueChanged();
    }
}

int PlayerControl::QueuePositionOf(int slotIndex) const {
    const auto found = std::ranges::find(_skillQueue, slotIndex);
    return found == _skillQueue.end() ? -1 : static_cast<int>(found - _skillQueue.begin());
}

// Cooldown and mana are charged only after BeginCast has accepted, so a refused cast costs
// nothing. BeginCast has also checked that the mana covers the cost.
void PlayerControl::UseSkill(int index) {
    const Tables::Skill* skill = Skills.at(index);
    if (!skill || !IsSlotUnlocked(index) || isSilence || !BeginCast(index, *skill)) return;

    CooldownOf(index) = GetSkillCoolTime(skill);
    PulseSkillButton(index);
    ManaPoint -= static_cast<float>(skill->UseMana);
    UiManager::Instance->SetPlayerMpUI();
}

// An instant buff is applied without a change of state, and the call that applies it stands last
// so that it runs only when the other conditions hold. Other skills need a calm state and then
// switch to the state of their slot.
bool PlayerControl::BeginCast(int slot, const Tables::Skill& skill) {
    const bool isReady = CanAfford(skill) && CooldownOf(slot) <= 0;
    if (IsInstantAllyBuffSkill(&skill)) return isReady && !isStun && !m_isDead && CastInstantAllyBuff(&skill);

    SetLocalRotation(OBJ_STATE::MAX);
    if (!isReady || !IsCalmState(m_ObjectState)) return false;
    ChangeState(SkillStateOf(slot), skill.key);
    return true;
}

float PlayerControl::GetSkillCoolTime(const Tables::Skill* skill) {
    if (!skill) return 0;
    const auto seconds = static_cast<float>(skill->CoolTime);

    // A buff on the cooldown raises the value by the share that it takes off the time.
    float reduction = 0;
    // Below one second no reduction is worked out, which also keeps a zero time out of the
    // division.
    if (skill->CoolTime >= 1) {
        reduction = (static_cast<float>(BuffValueCalculation(seconds, BUFF_STAT::COOLTIME, this)) - seconds) / seconds;
    }
    if (ZrBalanceConfig::CapRules()) reduction = std::min(reduction, ZrBalanceConfig::CDR_CAP);

    constexpr float kHundredths = 100;
    return std::max(std::floor((1 - reduction) * seconds * kHundredths) / kHundredths, 0.0f);
}

// Empties the queue and its timers and fills the mana. Cooldowns are not touched here.
void PlayerControl::ArenaResetSkillState() {
    WaitTime = 0;
    _skillQueue.clear();
    QueueChanged();
    BattleTime = 0;
    ManaPoint = MaxMana();
    if (UiManager::Instance) UiManager::Instance->SetPlayerMpUI();
}

// The index holds a skill's key, not a slot number, so it is looked up among the slotted skills.
const Tables::Skill* PlayerControl::CurrentIndicatorSkill() const {
    return SlottedSkill(currentSkillIndex);
}

const Tables::Skill* PlayerControl::SlottedSkill(int key) const {
    const auto found = std::ranges::find_if(Skills, [key](const auto* skill) { return skill && skill->key == key; });
    return found == Skills.end() ? nullptr : *found;
}

void PlayerControl::ShowSkillIndicatorByType() {
    const Tables::Skill* skill = CurrentIndicatorSkill();
    if (!skill) return;
    const SKILL_TYPE type = TypeOf(*skill);
    const bool isSector = type == SKILL_TYPE::ANGLE || type == SKILL_TYPE::SHOOT_Exp;
    const bool isBar = type == SKILL_TYPE::BAR || type == SKILL_TYPE::SHOOT_Pier;
    const auto range = static_cast<float>(skill->SkillRange);

    // A range or width below one leaves the indicator at the size it had before.
    if (isSector && range >= 1) SkillIndicator->radius = range;
    if (isSector && skill->SkillWidth >= 1) {
        SkillIndicator->degree = static_cast<float>(SectorDegrees(skill->SkillWidth));
    }
    if (isBar && range >= 1) {
        const auto width = static_cast<float>(std::max(skill->SkillWidth, 1));
        SkillIndicator2->SetLocalScale({width, kBarIndicatorHeight, range});
    }
    // The actor's root never turns: its model does.
    const Quat facing = listener ? listener->node->Rotation() : Quat::Identity;
    SkillIndicator->node->SetRotation(facing);
    SkillIndicator2->SetRotation(facing);
    // Both are set each time, so the shape of the previous skill disappears when the type changes.
    // A skill of neither kind hides both.
    SetShown(SkillIndicator, isSector);
    SetShown(SkillIndicator2, isBar);
}

void PlayerControl::OnSignal(std::string_view signal, int /*argument*/) {
    // Either signal leads to the same call, because the skill's type and not the signal picks the
    // shape.
    if (signal == "SkillIndicatorOn" || signal == "SkillIndicator2On") ShowSkillIndicatorByType();
}

}  // namespace vorlane
