// The state machine of an actor, the clips that go with it, and status effects.

#include <algorithm>

#include "engine/Time.h"
#include "engine/animation/ClipPlayer.h"
#include "game/battle/actors/ActorHud.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/BuffRows.h"
#include "game/battle/actors/CostumeControl.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/cosmetics/HorseMount.h"
#include "game/content/cosmetics/WingAura.h"
#include "game/stats/power/MercSkillHitLearn.h"

namespace vorlane {
namespace {

constexpr std::string_view kIdleClip = "idle";
constexpr std::string_view kMoveClip = "move";
constexpr std::string_view kAttackClip = "atk";
// Only for actors that are not of a hero kind; a hero's clip is named by the skill's row.
constexpr std::string_view kSkillClip = "skill01";
constexpr std::string_view kWinClip = "win";
constexpr std::string_view kDeadClip = "dead";

/// The pause between attacks, in clip time at the authored speed.
constexpr float kIdlePause = 0.5f;
// A divisor, so a larger value plays the clip more slowly. The clip's speed and its timer must
// both use it.
constexpr float kWinClipSpeed = 3;
/// A last pose freezes after this many lengths of its clip.
constexpr float kFreezeAfterLengths = 1.5f;

/// State timers run in fixed steps and clips in frames, so in a long frame a timer can reach the end of a clip that
/// has not yet sent its hit.
bool HasEventsAhead(const ClipPlayer& player, std::string_view name) {
    const ClipState* state = player.State(name);
    // In these cases no event can still come. Answering true would hold the actor in its state for
    // a clip that is not running.
    if (!state || state->clip->events.empty() || state->speed <= 0 || !player.IsPlaying(name)) return false;
    // A clip at time 0 counts as having its events ahead, since an event placed at 0 would fail
    // the comparison. The last entry is taken for the latest event.
    return state->time == 0 || state->time < state->clip->events.back().time;
}

void CountDown(bool& flag, float& secondsLeft, float elapsed) {
    if (!flag) return;
    secondsLeft -= elapsed;
    if (secondsLeft > 0) return;
    // Set to exactly 0, not left below it, because `Silence` and `Blind` compare a new duration
    // with what is left here.
    secondsLeft = 0;
    flag = false;
}

}  // namespace

void ObjectControl::ChangeState(OBJ_STATE state, int index) {
    stepMoveSpeed.reset();
    if (state != m_ObjectState) {
        // A dead actor only gets the idle clip and keeps its state. The change to `DEAD` must
        // therefore come before `m_isDead` is set, or the death clip would not start.
        if (m_isDead) {
            ChangeAnimation(OBJ_STATE::IDLE, index);
            return;
        }
        // The waiting costume is put on before the clip starts, so that the clip begins after the
        // change.
        CheckCostume(state);
        ChangeAnimation(state, index);
        // While stunned, only death replaces the state, matching the clips that `ChangeAnimation`
        // lets through.
        if (!isStun || state == OBJ_STATE::DEAD) m_ObjectState = state;
    }
    // Also reached when the actor is idle already: `AutoMove` asks for idle in each step within
    // reach, which keeps the actor facing its target without restarting the clip.
    if (state == OBJ_STATE::IDLE) SetLocalRotation(OBJ_STATE::MAX);
}

void ObjectControl::CheckCostume(OBJ_STATE state) {
    // Skills, stun, win and death all lie above `ATTACK`, so the costume's name keeps waiting
    // through them.
    if (waitCostumeName.empty() || state > OBJ_STATE::ATTACK) return;
    if (!costumeControl || !costumeControl->canChangeCostume) return;
    // The name is emptied before the call, so a state change made during it would find nothing
    // waiting.
    costumeControl->ChangeCostume(std::exchange(waitCostumeName, {}), state);
}

void ObjectControl::ChangeAnimation(OBJ_STATE state, int index) {
    stepMoveSpeed.reset();
    if (!m_Animation) return;
    if (isStun && state != OBJ_STATE::STUN && state != OBJ_STATE::DEAD) return;

    // Reset only after the stun test above: the stun is measured by this same timer, and a refused
    // change would otherwise prolong it.
    m_AnimTimer = 0;
    const float gameSpeed = CurGameSpeed();
    if (state < OBJ_STATE::WIN) SetLocalRotation(state);

    switch (state) {
        case OBJ_STATE::IDLE:
            FadeToClip(kIdleClip, gameSpeed / kClipSpeed);
            // `Execute` lowers this by the frame time multiplied by the game speed, so at a steady
            // game speed the pause lasts `kIdlePause / kClipSpeed` seconds. `AutoAttack` waits
            // until it is 0.
            m_IdleTimer = gameSpeed * kIdlePause / kClipSpeed;
            break;
        case OBJ_STATE::MOVE: PlayMoveClip(); break;
        case OBJ_STATE::ATTACK:
            // Stopping everything makes the attack start at its beginning without a fade, so its
            // events are sent anew for each blow.
            m_Animation->StopAll();
            m_Animation->Play(kAttackClip);
            m_Animation->SetSpeed(kAttackClip, gameSpeed * AttackSpeed());
            break;
        case OBJ_STATE::WIN: FadeToClip(kWinClip, gameSpeed / kWinClipSpeed); break;
        case OBJ_STATE::DEAD:
            // Once the state is `DEAD`, `RunStunTimer` no longer runs and could not hide the
            // marker.
            ShowStunMarker(false);
            FadeToClip(kDeadClip, gameSpeed / kClipSpeed);
            break;
        case OBJ_STATE::STUN:
            ShowStunMarker(true);
            FadeToClip(kIdleClip, gameSpeed / kClipSpeed);
            break;
        case OBJ_STATE::MAX: break;
        default:
            // An actor of no hero kind has one skill clip, played for `SKILL1` alone; `MAX` tells
            // the call to play none. Heroes look up their clip by slot and ignore this argument.
            SetSkillAnimation(SkillSlotOf(state), state == OBJ_STATE::SKILL1 ? state : OBJ_STATE::MAX);
            currentSkillIndex = index;
            break;
    }
}

void ObjectControl::FadeToClip(std::string_view clip, float speed) {
    m_Animation->CrossFade(clip);
    m_Animation->SetSpeed(clip, speed);
}

void ObjectControl::PlayMoveClip() {
    // A hovering or riding actor does not walk itself, so it holds the idle clip, without the
    // walking pace.
    if (WingAura::HoverMove(this) || HorseMount::Riding(this)) {
        FadeToClip(kIdleClip, MoveGameSpeed() / kClipSpeed);
    } else if (IsMonsterObjType() || IsAlly()) {
        FadeToClip(kMoveClip, MoveGameSpeed() / kClipSpeed * MovePace());
    } else {
        m_Animation->CrossFade(kMoveClip);
    }
}

/// The walking speed over the one that the clip was made for. Companions are measured against the hero.
float ObjectControl::MovePace() {
    float base = 0;
    if (const Tables::Monster* monster = MonsterRow(); monster && IsMonsterOrGoblin()) {
        base = monster->MoveSpeed;
    } else if (IsHeroKind() || (IsColleagueType() && PlayerControl::Instance)) {
        const Tables::Character* hero = IsHeroKind() ? CharacterRow() : PlayerControl::Instance->CharacterRow();
        if (hero) base = hero->MoveSpeed;
    }
    // Covers a missing row as well as a speed of 0 and avoids dividing by it. Otherwise, a base of
    // 4 and a present speed of 6 give a pace of 1.5.
    if (base == 0) return 1;
    return MoveSpeed() / base;
}

/// The same for a step's animation, which leaves a monster's speed to its move.
float ObjectControl::MovePaceOfStep() {
    const Tables::Monster* monster = IsMonsterOrGoblin() ? MonsterRow() : nullptr;
    if (!monster) return MovePace();
    const float base = monster->MoveSpeed;
    if (base == 0) return 1;
    // `Move` takes this value later in the same step instead of working the speed out again.
    // `Execute` and every change of state or clip clear it, so that it cannot outlive its step.
    stepMoveSpeed = MoveSpeed();
    return *stepMoveSpeed / base;
}

void ObjectControl::SetSkillAnimation(int index, OBJ_STATE state) {
    // Any state but `MAX` makes the actor turn to its target at once, so `SKILL1` serves for every
    // slot.
    SetLocalRotation(OBJ_STATE::SKILL1);

    std::string_view clip;
    if (!IsHeroKind()) {
        if (state == OBJ_STATE::SKILL1) clip = kSkillClip;
    } else if (const Tables::Skill* skill = Skills.at(index)) {
        if (ObjectType == OBJ_TYPE::PLAYER) MercSkillHitLearn::OnZrCast(skill->key, m_TargetObject);
        clip = NameAt(skill->SkillAnimation);
    }
    if (clip.empty() || !m_Animation) return;

    // Skills share clips, and each cast needs the events from the start.
    m_Animation->Stop(clip);
    FadeToClip(clip, CurGameSpeed() / kClipSpeed);
}

bool ObjectControl::IsNullAnimation(std::string_view name) const {
    return !m_Animation || !m_Animation->HasClip(name);
}

float ObjectControl::GetSkillClipLength(const Tables::Skill* skill) const {
    // A missing skill or clip gives -1, which callers must tell apart from a real length.
    if (!skill) return -1;
    const std::string_view clip = NameAt(skill->SkillAnimation);
    return IsNullAnimation(clip) ? -1 : m_Animation->Length(clip);
}

float ObjectControl::StatusEffectRate() const {
    // Effects run with the game: at twice the standard speed, a stun of 4 lasts 2 seconds.
    return CurGameSpeed() / kStandardGameSpeed;
}

void ObjectControl::UpdateAnimation(OBJ_STATE state) {
    const float delta = Time::Delta();
    RunStatusTimers(delta);
    if (!m_Animation) return;

    // For attack, win, death and skills, the timer grows by the factor that `ChangeAnimation` gave
    // the clip as its speed. If the two differed, the timer would no longer tell where the clip
    // ends.
    const float gameDelta = delta * CurGameSpeed();
    switch (state) {
        case OBJ_STATE::IDLE: m_AnimTimer += gameDelta / kClipSpeed; break;
        case OBJ_STATE::MOVE: m_AnimTimer += gameDelta / kClipSpeed * MovePaceOfStep(); break;
        case OBJ_STATE::ATTACK:
            m_AnimTimer += gameDelta * AttackSpeed();
            EndStateAfterClip(kAttackClip);
            break;
        case OBJ_STATE::WIN:
            m_AnimTimer += gameDelta / kWinClipSpeed;
            FreezeAfterClip(kWinClip);
            break;
        case OBJ_STATE::DEAD:
            m_AnimTimer += gameDelta / kClipSpeed;
            FreezeAfterClip(kDeadClip);
            break;
        case OBJ_STATE::STUN: RunStunTimer(delta); break;
        case OBJ_STATE::MAX: break;
        default:
            m_AnimTimer += gameDelta / kClipSpeed;
            RunSkillTimer(state);
            break;
    }
}

void ObjectControl::RunStatusTimers(float delta) {
    if (!isSilence && !isBlind) return;
    const float elapsed = delta * StatusEffectRate();
    CountDown(isSilence, m_silenceTimer, elapsed);
    CountDown(isBlind, m_blindTimer, elapsed);
}

void ObjectControl::RunSkillTimer(OBJ_STATE state) {
    if (ObjectType == OBJ_TYPE::PLAYER) {
        SkillTimerCheck(SkillSlotOf(state));
    } else if (ObjectType == OBJ_TYPE::ARENA_ENEMY) {
        SkillTimerCheckArenaEnemy(SkillSlotOf(state));
    } else if (state == OBJ_STATE::SKILL1) {
        EndStateAfterClip(kSkillClip);
    }
}

// Ends the cast with its clip and, in that same step, gives the button its normal size back. The
// arena opponent's version leaves the HUD alone.
void ObjectControl::SkillTimerCheck(int slot) {
    if (slot < 0 || slot >= kSkillSlots) return;
    if (!Skills[slot]) {
        ActorHud::ShowSkillLocked(slot);
    } else if (EndStateAfterClip(NameAt(Skills[slot]->SkillAnimation))) {
        ActorHud::ResetSkillIcon(slot);
    }
}

void ObjectControl::SkillTimerCheckArenaEnemy(int slot) {
    if (slot < 0 || slot >= kSkillSlots || !Skills[slot]) return;
    EndStateAfterClip(NameAt(Skills[slot]->SkillAnimation));
}

bool ObjectControl::EndStateAfterClip(std::string_view clip) {
    const ClipState* state = m_Animation ? m_Animation->State(clip) : nullptr;
    // The timer alone is not enough: with a clip of length 1, a timer at 1.05 still waits while
    // the clip stands at 0.4 and its last event is at 0.6.
    if (!state || m_AnimTimer <= state->Length() || HasEventsAhead(*m_Animation, clip)) return false;
    ChangeState(OBJ_STATE::IDLE);
    return true;
}

void ObjectControl::FreezeAfterClip(std::string_view clip) {
    ClipState* state = m_Animation->State(clip);
    // A clip of length 2 is held from 3 on, so the pose stays as it is.
    if (state && m_AnimTimer >= kFreezeAfterLengths * state->Length()) state->speed = 0;
}

void ObjectControl::RunStunTimer(float delta) {
    m_AnimTimer += delta * StatusEffectRate();

    // The break bar refills just before a challenge boss wakes.
    const float refillRate = CurGameSpeed() / kClipSpeed;
    // The rate serves twice: as the stretch before the end, in timer units, and as the bar's
    // growth per second. `MoveBreakBar` stops at full.
    if (IsChallengeBoss() && m_stunTimer - m_AnimTimer <= refillRate) ActorHud::MoveBreakBar(delta * refillRate);

    if (m_AnimTimer <= m_stunTimer) return;
    // Cleared before the change to idle, which `ChangeState` would refuse while the flag is up.
    isStun = false;
    ShowStunMarker(false);
    ChangeState(OBJ_STATE::IDLE);
}

bool ObjectControl::IsChallengeBoss() const {
    return ObjectType == OBJ_TYPE::BOSS && BattleState::Mode() == GAME_MODE::BOSS;
}

void ObjectControl::ShowStunMarker(bool show) {
    if (StunObject) StunObject->SetActive(show);
}

void ObjectControl::Stun(float time, bool keepLonger) {
    if (m_isDead) return;
    if (keepLonger && isStun && m_ObjectState == OBJ_STATE::STUN) {
        // The timer keeps running, so the time already served is added back. With 1 of 3 served, a
        // new stun of 1.5 changes nothing, and one of 4 moves the end to 5.
        m_stunTimer = m_AnimTimer + std::max(m_stunTimer - m_AnimTimer, time);
        return;
    }
    m_stunTimer = time;
    // Before the flag, which would block the change.
    ChangeState(OBJ_STATE::STUN);
    isStun = true;
}

void ObjectControl::Silence(float time) {
    if (m_isDead) return;
    isSilence = true;
    // Durations do not add up, the longer one wins: 2 left and a new 3 give 3.
    m_silenceTimer = std::max(m_silenceTimer, time);
}

void ObjectControl::Blind(float time) {
    if (m_isDead) return;
    isBlind = true;
    m_blindTimer = std::max(m_blindTimer, time);
}

void ObjectControl::ClearStatusEffects() {
    // The state itself is not changed here. An actor still in `STUN` wakes at its next
    // `RunStunTimer`, for which a limit of 0 has passed.
    isStun = isSilence = isBlind = isWall = false;
    m_stunTimer = m_silenceTimer = m_blindTimer = 0;
    ShowStunMarker(false);
    m_TargetDist = kUnmeasured;
    path.clear();
}

}  // namespace vorlane
