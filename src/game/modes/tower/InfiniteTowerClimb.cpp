// A climb's moving picture: the next floor's standins, the walks between floors, and the allies that follow the hero
// up the spiral.

#include <cmath>
#include <exception>

#include "base/Numbers.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/field/PoolManager.h"
#include "game/battle/hud/CharacterInfoTag.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/modes/tower/InfiniteTower.h"
#include "game/modes/tower/InfiniteTowerRun.h"
#include "game/modes/tower/InfiniteTowerSpawnTable.h"
#include "game/modes/tower/InfiniteTowerStage.h"
#include "game/modes/tower/TowerRemote.h"
#include "game/ui/UiManager.h"
#include "widgets/UiEffect.h"

namespace vorlane {
namespace {

using Stage = InfiniteTowerStage;

// Angles on the ring are in degrees; this converts them for arc lengths and trigonometry.
constexpr float kRad = 0.017453292F;
// The ring on which the hero walks between floors; a boss standin is put on it too.
constexpr float kHeroRadius = 10.5F;
constexpr float kEliteFactor = 1.3F;
constexpr float kRegroupDistance = 6;
constexpr float kStairFollowSpeed = 6;
// A height gap still larger than this after one step is jumped instead of followed.
constexpr float kStairJump = 3;
// How high the pet floats, as a share of the hero's model height.
constexpr float kPetFloat = 0.85F;
constexpr float kPetBob = 0.15F;
constexpr float kPetBobRate = 2.6F;
// Serves as a lower bound in StandinsStep: the walking speed that is divided by is never taken
// below it.
constexpr float kMaxStandinWalk = 1;

Ref<ClipPlayer> ClipsOf(const Ref<Node>& model) {
    if (!model) return nullptr;
    if (const Ref<ClipPlayer> own = model->Get<ClipPlayer>()) return own;
    return model->GetInChildren<ClipPlayer>();
}

void FadeTo(const Ref<Node>& model, std::string_view clip, float speed) {
    const Ref<ClipPlayer> clips = ClipsOf(model);
    if (!clips) return;
    // A model without the wanted clip falls back to "idle"; with neither, its animation is left as
    // it is.
    const std::string_view name = clips->HasClip(clip) ? clip : std::string_view("idle");
    if (!clips->HasClip(name)) return;
    clips->CrossFade(name);
    clips->SetSpeed(name, speed);
}

void Place(const Ref<ObjectControl>& actor, Vec3 point) {
    actor->node->SetPosition(point);
    // The body is moved along with the node, so the two do not disagree about where the actor
    // stands.
    if (actor->rigi) actor->rigi->SetPosition(point);
}

// Turns the model under the listener where there is one, leaving the actor's own node unrotated.
void Face(const Ref<ObjectControl>& actor, Vec3 direction) {
    const Ref<Node> model = actor->listener ? actor->listener->node : actor->node;
    model->SetRotation(Quat::Look(direction, Vec3::Up));
}

Ref<Node> ModelOf(const Ref<ObjectControl>& actor) {
    return actor && actor->listener ? actor->listener->node : nullptr;
}

}  // namespace

// ---- Standins ----

void InfiniteTowerRun::PlaceFor(int nf, int ns) {
    // Pairs are kept here: their standins still cover monsters of the current fight.
    ClearStandins(false);
    if (nf > InfiniteTower::MAX_FLOOR || !_stage) return;
    try {
        // The middle of the slot's quarter turn. Slot 5 covers 450 to 540 degrees, so its angles
        // are unwrapped near 495; the stair height depends on the total angle, not only on the
        // direction.
        const float near = 90.0F * static_cast<float>(ns) + 45;
        const Tables::StageSpawn* group = InfiniteTowerSpawnTable::GroupOf(nf);
        if (!InfiniteTower::IsBossFloor(nf)) {
            const int count = std::max(1, TowerRemote::MobCount());
            for (int index = 0; group && index < count; ++index) {
                // The last one is the elite and takes the group's last monster; a count of 1 gives
                // an elite alone.
                const bool elite = index == count - 1;
                const int kind = elite ? group->MonsterIndex.back() : NormalPick(*group);
                const Vec3 point =
                    IsStairFloor(nf) ? _stage->StairSpawnPoint(ns, index, count) : _stage->SpawnPoint(ns, index, count);
                const float a = Stage::UnwrapNear(Stage::AngleOf(point), near);
                AddStandin(kind, elite, false, a, a, Stage::RadiusOf(point));
            }
        } else {
            const float a = Stage::UnwrapNear(Stage::AngleOf(_stage->BossPoint(ns)), near);
            // The boss goes in first and its helpers after it; TakeStandin picks by this order.
            AddStandin(InfiniteTowerSpawnTable::BossOf(nf), false, true, a, a, kHeroRadius);
            const int adds = TowerRemote::BossAdds();
            for (int index = 0; group && index < adds; ++index) {
                const Vec3 point = _stage->SpawnPoint(ns, index, adds);
                const float b = Stage::UnwrapNear(Stage::AngleOf(point), near);
                AddStandin(NormalPick(*group), false, false, b, b, Stage::RadiusOf(point));
            }
        }
        // Marked only once the list is built, because TakeStandin and WalkInCo trust the list only
        // when this number matches the current floor.
        _standinFloor = nf;
        UpdateStandins();
    } catch (const std::exception&) {
        // A half-built row of standins is worse than none, so everything is given back, pairs
        // included.
        ClearStandins(true);
    }
}

// Borrows a bare model from the monster pool, with no MonsterControl behind it. A missing table
// row or model adds nothing, so the list can be shorter than asked for. The model stays inactive
// until a walk shows it.
void InfiniteTowerRun::AddStandin(int monIdx, bool elite, bool boss, float a0, float a1, float r) {
    const Tables::Monster* monster = Tables::Monster::Get(monIdx);
    if (!monster) return;
    const Ref<Node> model = PoolManager::Instance()->GetObj(monster->Prefabs, POOL_TYPE::MONSTER, 1);
    if (!model) return;

    const Ref<MonsterManager> monsters = MonsterManager::Instance;
    model->SetParent(monsters ? monsters->m_MonsterRoot : nullptr, Keep::Local);
    const float factor = boss ? (monsters ? monsters->scaleBoss : 2.0F) : (elite ? kEliteFactor : 1.0F);
    model->SetLocalScale(monster->Scale * factor * ENEMY_SCALE);
    model->SetActive(false);
    // The listener gets no owner, since no monster stands behind this model yet.
    if (const Ref<AniEventListener> listener = model->Get<AniEventListener>()) listener->m_Object = nullptr;
    FadeTo(model, "idle", 1);

    auto standin = std::make_shared<Standin>();
    standin->go = model;
    // The key is kept because ReleaseStandin needs it to return the model to the pool.
    standin->modelKey = monster->Prefabs;
    standin->monIdx = monIdx;
    standin->elite = elite;
    standin->boss = boss;
    standin->ang0 = a0;
    standin->ang1 = a1;
    standin->r = r;
    _standins.push_back(standin);
    StandinOutline(*standin, false);
    SetStandinAt(*standin, a0);
}

void InfiniteTowerRun::SetStandinAt(Standin& s, float ang) {
    if (!s.go || !_stage) return;
    Vec3 spot = Stage::Pos(ang, s.r);
    // The tower is lowered by the height already climbed, so a standin's height is taken relative
    // to `Shown`. It has to be set again whenever that changes.
    spot.y = Stage::StairHeightAt(ang) - _stage->Shown;
    s.go->SetLocalPosition(spot);
    // The hero climbs along the tangent, so the opposite direction makes the standin face him.
    s.go->SetRotation(Quat::Look(-Stage::Tangent(ang), Vec3::Up));
}

void InfiniteTowerRun::StandinOutline(Standin& s, bool show) {
    if (!s.go) return;
    const Ref<Outline> outline = s.go->GetOrAdd<Outline>();
    const bool wanted = show && (s.boss || s.elite);
    // Colour and width are written only when the outline turns on; only bosses and elites get one.
    if (wanted && !outline->Enabled()) {
        outline->color = s.boss ? Color::Red : Color::Blue;
        outline->width = 3;
    }
    if (outline->Enabled() != wanted) outline->SetEnabled(wanted);
}

void InfiniteTowerRun::UpdateStandins() {
    // During a walk StandinsStep owns the positions. Otherwise each untaken standin is put back at
    // its resting angle, which also corrects its height after the stage has moved.
    if (_phase != Phase::Climbing && !_standinsWalking) {
        const bool waitingBelow = _phase == Phase::Fighting && _standinFloor == _floor + 1;
        for (const StandinPtr& s : _standins) {
            if (s && !s->taken && s->go) SetStandinAt(*s, waitingBelow ? s->ang0 : s->ang1);
        }
    }
    // Runs backwards so that erasing a pair does not shift those still to be visited.
    for (std::size_t i = _pairs.size(); i-- > 0;) {
        auto& [monster, standin] = _pairs[i];
        // A standin covers its monster until the monster's own model is visible. A lost or dead
        // monster or the SWAP_MAX_SEC limit ends the cover as well, so no standin is left behind.
        const bool over =
            !monster || monster->m_isDead || Time::Now() - _swapAt > SWAP_MAX_SEC ||
            (monster->node->ActiveInHierarchy() && ModelOf(monster) && ModelOf(monster)->ActiveInHierarchy());
        if (over) {
            ReleaseStandin(*standin);
            _pairs.erase(_pairs.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Until then the standin follows the monster over the ground, at the height of the stairs
        // below it.
        if (standin->go && _stage) {
            const Vec3 at = monster->node->Position();
            const float total = Stage::UnwrapNear(Stage::AngleOf(at), 90.0F * static_cast<float>(_slot) + 45);
            standin->go->SetLocalPosition({at.x, Stage::StairHeightAt(total) - _stage->Shown, at.z});
        }
    }
    _swapping = !_pairs.empty();
}

float InfiniteTowerRun::EnemyGameSpeed() {
    const Ref<GameManager> session = GameManager::Instance;
    if (!session) return 2.9F;
    // In fever the speed from before it is used, so the standins do not rush along with the
    // boosted battle.
    const float speed = session->isFever ? session->baseGameSpeedBeforeFever : session->m_gameSpeed;
    return speed > 0 ? speed : 2.9F;
}

float InfiniteTowerRun::NormalWalkSpeed(int monIdx) {
    const Tables::Monster* monster = Tables::Monster::Get(monIdx);
    const float speed = monster && monster->MoveSpeed > 0 ? monster->MoveSpeed : 7.0F;
    // Scales the table speed by game speed and physics step. With speed 7, game speed 3 and a step
    // of 0.01 the result is 14; a step of 0.02 halves it to 7. Short steps count as 0.005, and the
    // result is at least 1.
    return std::max(1.0F, speed * (EnemyGameSpeed() / 1.5F) * (0.01F / std::max(0.005F, Time::FixedDelta())));
}

// How many degrees beyond its final place a standin starts so that it comes from outside the view.
// If that place is 20 degrees ahead of the camera, the shift is HIDE_FROM_CAM less 20, but at
// least HIDE_MIN_DEG.
float InfiniteTowerRun::HiddenShift(const Standin& s, float cam) {
    return std::max(HIDE_MIN_DEG, cam + HIDE_FROM_CAM - s.ang1);
}

// Switched on, it resets each standin and returns a duration long enough for the slowest; the
// caller must pass that value on to StandinsStep. Switched off, it puts all of them at their final
// place, visible and idle, even if their walk was cut short.
float InfiniteTowerRun::StandinsWalk(bool on, float dur) {
    if (!on) {
        for (const StandinPtr& s : _standins) {
            if (!s || s->taken || !s->go) continue;
            s->started = false;
            s->ang0 = s->ang1;
            s->go->SetActive(true);
            SetStandinAt(*s, s->ang1);
            StandinOutline(*s, true);
            FadeTo(s->go, "idle", 1);
        }
        _standinsWalking = false;
        return 0;
    }
    const float cam = _stage ? _stage->CamDeg() : 0;
    for (const StandinPtr& s : _standins) {
        if (!s || s->taken || !s->go) continue;
        s->started = false;
        s->arrived = false;
        s->t0 = 0;
        s->walkT = 0;
        s->ang0 = s->ang1;
        s->v = NormalWalkSpeed(s->monIdx);
        // Arc length over speed, plus a small margin. A radius of 10.5 and a shift of 60 degrees
        // make about 11 units, so at speed 7 the need is roughly 1.67 seconds.
        const float need = s->r * (HiddenShift(*s, cam) * kRad) / s->v + 0.1F;
        dur = std::max(dur, need);
    }
    // Keeps UpdateStandins from pulling the standins to their resting places during the walk-in,
    // when the phase is not Climbing.
    _standinsWalking = true;
    return std::max(0.5F, dur);
}

void InfiniteTowerRun::StandinsStep(float t, float total) {
    const float cam = _stage ? _stage->CamDeg() : 0;
    const float animSpeed = EnemyGameSpeed() / 1.5F;
    for (const StandinPtr& s : _standins) {
        if (!s || s->taken || !s->go) continue;
        if (!s->started) {
            // Worked out again until the standin starts, because the camera may have moved since
            // StandinsWalk measured it.
            const float shift = HiddenShift(*s, cam);
            const float walkT = s->r * shift * kRad / std::max(kMaxStandinWalk, s->v);
            // Counts back from the end so that near and far standins arrive together: with a total
            // of 4 seconds, a walk of 1.5 starts at 2.5.
            const float startAt = total - walkT;
            if (t < startAt) continue;
            s->started = true;
            s->arrived = false;
            s->ang0 = s->ang1 + shift;
            // After a long frame a standin has at most 0.1 seconds of its walk behind it, so it
            // does not appear far along the path. Due at 2.0 but first seen at 2.5, it counts from
            // 2.4.
            s->t0 = std::max(startAt, t - 0.1F);
            s->walkT = walkT;
            SetStandinAt(*s, s->ang0);
            StandinOutline(*s, false);
            s->go->SetActive(true);
            FadeTo(s->go, "move", animSpeed);
        }
        const float p = s->walkT <= 0 ? 1 : Clamp01((t - s->t0) / s->walkT);
        const float ang = s->ang0 + p * (s->ang1 - s->ang0);
        SetStandinAt(*s, ang);
        if (s->boss || s->elite) StandinOutline(*s, ang - cam <= OUTLINE_SHOW_DEG || p >= 1);
        // The flag lets the fade to idle start once instead of on every later frame.
        if (p >= 1 && !s->arrived) {
            s->arrived = true;
            FadeTo(s->go, "idle", animSpeed);
        }
    }
}

// Hands over the standin at index `j`, once, and only if the list was built for the current floor.
// Clearing the list then skips a taken one, so it must be released through its pair.
InfiniteTowerRun::StandinPtr InfiniteTowerRun::TakeStandin(int j) {
    if (j < 0 || _standinFloor != _floor || j >= static_cast<int>(_standins.size())) return nullptr;
    const StandinPtr& s = _standins[static_cast<std::size_t>(j)];
    if (!s || !s->go || s->taken) return nullptr;
    s->taken = true;
    return s;
}

void InfiniteTowerRun::ReleaseStandin(Standin& s) {
    // The reference is emptied first, so a second release does nothing, even after a failure
    // below.
    const Ref<Node> model = std::exchange(s.go, nullptr);
    if (!model) return;
    try {
        // The outline goes off before the model returns to the pool, where another user may pick
        // it up.
        if (const Ref<Outline> outline = model->Get<Outline>()) outline->SetEnabled(false);
        PoolManager::Instance()->PushObj(s.modelKey, POOL_TYPE::MONSTER, model);
    } catch (const std::exception&) {
        try {
            // A model that the pool did not accept is destroyed instead of being left in the
            // scene.
            model->Destroy();
        } catch (const std::exception&) {
        }
    }
}

void InfiniteTowerRun::ReleaseUntaken() {
    for (std::size_t i = _standins.size(); i-- > 0;) {
        if (_standins[i] && !_standins[i]->taken) ReleaseStandin(*_standins[i]);
    }
    // Taken standins lose only their place in this list; their pairs still hold them.
    _standins.clear();
}

// Without `includePairs`, standins that cover a monster in mid-swap stay until UpdateStandins ends
// them.
void InfiniteTowerRun::ClearStandins(bool includePairs) {
    for (const StandinPtr& s : _standins) {
        if (s && !s->taken) ReleaseStandin(*s);
    }
    _standins.clear();
    if (!includePairs) return;
    for (auto& [monster, standin] : _pairs) ReleaseStandin(*standin);
    _pairs.clear();
    _swapping = false;
}

// ---- Walks ----

Routine InfiniteTowerRun::WalkInCo() {
    // Brings the hero up the last 100 degrees to the slot's entry while the standins come to meet
    // him. The longer of the two walks sets the duration, and he waits at the start if the
    // standins need more time.
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!hero || !_stage) co_return;
    const bool party = InfiniteTower::PartyThisRun;
    if (party) {
        try {
            const Ref<AccountManager> account = AccountManager::Existing();
            if (account && account->Mercenary && MercenaryControl::Instance) {
                MercenaryControl::Instance->node->SetActive(true);
                MercenaryControl::Instance->tagControl.SetActiveTags(true);
            }
            if (account && account->Pet && PetControl::Instance) {
                const Ref<PetControl> pet = PetControl::Instance;
                if (pet->ani) pet->ani->node->SetActive(true);
                pet->node->SetActive(true);
                if (pet->petBuff) pet->petBuff->SetActive(true);
                pet->tagControl.SetActiveTags(true);
            }
        } catch (const std::exception&) {
        }
    }

    const float to = Stage::EntryDeg(_slot);
    const float from = to - 100;
    _stage->HoldCam = true;
    // Must come before StandinsWalk, which measures the hidden distance from the camera's angle.
    _stage->SnapCamera(to);
    // A negative time switches blending off, so the allies are placed directly on the trail behind
    // the hero.
    if (party) _allyBlendAt = -1;

    float dur = std::max(TowerRemote::MeetSec(), ENTRY_WALK_SEC);
    // Standins already placed for this floor are used again.
    if (_standinFloor != _floor || _standins.empty()) PlaceFor(_floor, _slot);
    try {
        dur = StandinsWalk(true, dur);
    } catch (const std::exception&) {
    }

    const float startAt = std::max(0.0F, dur - ENTRY_WALK_SEC);
    float t = 0;
    float a = from;
    bool walking = false;
    bool arrived = false;
    Place(hero, Stage::Pos(from, kHeroRadius));
    _stage->SetClimb(Stage::HeightAt(from));
    if (party) AlliesFollow(from, to);
    hero->ChangeAnimation(OBJ_STATE::IDLE);

    // Runs until both the hero and the standins are done. Death, a closed mode or a lost stage
    // ends it early, and the clean-up below still runs.
    while ((!arrived || t < dur) && PlayerControl::Instance && !hero->m_isDead && _stage && InfiniteTower::Active()) {
        t += Time::Delta();
        if (!walking) {
            if (party) AlliesFollow(from, to);
            if (t >= startAt) {
                walking = true;
                hero->ChangeAnimation(OBJ_STATE::MOVE);
                if (party) {
                    AlliesWalk(true);
                    // AlliesWalk has just started a blend; it is cancelled because the allies
                    // already stand on the trail.
                    _allyBlendAt = -1;
                }
            }
        } else if (!arrived) {
            arrived = WalkStep(hero, a, to, party, [](float at) { return Stage::Pos(at, kHeroRadius); });
        }
        StandinsStep(t, dur);
        co_await NextFrame();
    }

    StandinsWalk(false, 0);
    // Checked again because the stage can go away while the routine is suspended.
    if (_stage) {
        _stage->HoldCam = false;
        _stage->SetClimb(Stage::HeightOfSlot(_slot));
    }
    if (party) AlliesWalk(false);
    if (PlayerControl::Instance) hero->ChangeAnimation(OBJ_STATE::IDLE);
}

bool InfiniteTowerRun::WalkStep(const Ref<ObjectControl>& hero, float& a, float to, bool party,
                                const std::function<Vec3(float)>& at) {
    // Stops exactly at `to`, so the last step cannot overshoot, and the frame that reaches it
    // reports arrival.
    a = std::min(to, a + WALK_DEG_PER_SEC * Time::Delta());
    Place(hero, at(a));
    Face(hero, Stage::Tangent(a));
    // The hero gains no height himself: the stage takes up the climb and the tower moves past him.
    _stage->SetClimb(Stage::HeightAt(a));
    if (party) AlliesFollow(a, to);
    if (a < to) return false;
    hero->ChangeAnimation(OBJ_STATE::IDLE);
    if (party) AlliesWalk(false);
    return true;
}

Routine InfiniteTowerRun::ClimbCo(bool afterBoss) {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!hero || !_stage) {
        _climbCo = nullptr;
        co_return;
    }
    const float wait = afterBoss ? 1.6F : 0.5F;
    // The slot already names the next floor while the hero still stands in the quarter before it.
    // For slot 3 his angle is unwrapped near 220 and he walks to 280.
    const float near = 90.0F * static_cast<float>(_slot - 1) + 40;
    const float from0 = Stage::UnwrapNear(Stage::AngleOf(hero->node->Position()), near);
    const float to = 90.0F * static_cast<float>(_slot) + 10;
    const float walkSec = std::max(1.0F, to - from0) * kRad * kHeroRadius / WALK_V;
    // Covers the pause plus the hero's walk, or the standins' walk if that takes longer.
    const float total = StandinsWalk(true, std::max(TowerRemote::MeetSec(), wait + walkSec));
    // A longer total delays his start so that both sides meet at the end, but he never leaves
    // before the pause is over.
    const float startAt = std::max(wait, total - walkSec);

    if (UiManager::Instance) UiManager::Instance->isEnd = true;
    // Without a target or path left from the fight, nothing there calls him away from the climb.
    hero->m_TargetObject = nullptr;
    hero->path.clear();
    const Vec3 hold = hero->node->Position();
    const bool party = InfiniteTower::PartyThisRun;
    float t = 0;
    bool walking = false;
    bool arrived = false;
    float from = from0;
    float r0 = kHeroRadius;
    float span = 1;
    float a = from0;

    while (!arrived || t < total) {
        if (_phase != Phase::Climbing || !PlayerControl::Instance || hero->m_isDead || !_stage) {
            // Given up midway: with the flag down, UpdateStandins may place the standins again.
            _standinsWalking = false;
            co_return;
        }
        t += Time::Delta();
        if (!walking) {
            // Holds him on the spot until he sets off.
            Place(hero, hold);
            if (t >= startAt) {
                walking = true;
                if (hero->m_ObjectState == OBJ_STATE::WIN) hero->ChangeState(OBJ_STATE::IDLE);
                hero->ChangeAnimation(OBJ_STATE::MOVE);
                if (party) AlliesWalk(true);
                from = Stage::UnwrapNear(Stage::AngleOf(hero->node->Position()), near);
                r0 = Stage::RadiusOf(hero->node->Position());
                span = std::max(1.0F, to - from);
                a = from;
            }
        } else if (!arrived) {
            // From where the fight left him, he comes back to the ring's radius over the first 30 degrees.
            arrived = WalkStep(hero, a, to, party, [from, span, r0](float at) {
                // A walk shorter than 30 degrees uses its whole span, so the ring is still reached
                // by the end. Starting at radius 7.5 on a longer walk, he is at 9 after 15
                // degrees.
                const float f = Clamp01((at - from) / std::min(span, 30.0F));
                const float radius = r0 + (kHeroRadius - r0) * f;
                return Vec3{radius * std::cos(at * kRad), 0, radius * std::sin(at * kRad)};
            });
        }
        StandinsStep(t, total);
        co_await NextFrame();
    }

    // Cleared before BeginFloor, so the new floor does not find this finished routine still
    // registered.
    _climbCo = nullptr;
    if (party) AlliesWalk(false);
    StandinsWalk(false, 0);
    if (_phase != Phase::Climbing) co_return;
    hero->ChangeState(OBJ_STATE::IDLE);
    hero->ChangeAnimation(OBJ_STATE::IDLE);
    hero->tagControl.SetActiveTags(true);
    if (party) {
        for (const Ref<ObjectControl>& ally : Allies()) {
            if (ally && ally->node->ActiveInHierarchy()) ally->tagControl.SetActiveTags(true);
        }
    }
    BeginFloor();
}

// ---- Allies ----

/// The actors of the companions in the party; one that the account has not joined stays out, since its actor is an
/// empty shell whose tags would show no one.
std::array<Ref<ObjectControl>, 2> InfiniteTowerRun::Allies() const {
    const Ref<AccountManager> account = AccountManager::Existing();
    const bool mercenary = account && account->Mercenary;
    const bool pet = account && account->Pet;
    // Index 0 is the mercenary and 1 the pet, matching the per-ally arrays for lag, radius, start
    // point and lift. A missing one leaves an empty entry, so the indices never shift.
    return {mercenary ? Ref<ObjectControl>(MercenaryControl::Instance) : nullptr,
            pet ? Ref<ObjectControl>(PetControl::Instance) : nullptr};
}

void InfiniteTowerRun::HideAllies() {
    for (const Ref<ObjectControl>& ally : Allies()) {
        // Each ally has its own try block, so trouble with one does not keep the other visible.
        try {
            if (!ally || !ally->node->ActiveSelf()) continue;
            ally->tagControl.SetActiveTags(false);
            ally->node->SetActive(false);
        } catch (const std::exception&) {
        }
    }
}

void InfiniteTowerRun::AlliesWalk(bool on) {
    const std::array<Ref<ObjectControl>, 2> allies = Allies();
    if (on) {
        for (std::size_t i = 0; i < allies.size(); ++i) {
            // The present positions are the starting points from which AlliesFollow blends onto
            // the trail.
            if (allies[i]) _allyFrom[i] = allies[i]->node->Position();
        }
        _allyBlendAt = Time::Now();
    }
    for (const Ref<ObjectControl>& ally : allies) {
        try {
            if (!ally || !ally->node->ActiveInHierarchy()) continue;
            ally->m_TargetObject = nullptr;
            ally->path.clear();
            ally->ChangeState(on ? OBJ_STATE::MOVE : OBJ_STATE::IDLE);
            ally->ChangeAnimation(on ? OBJ_STATE::MOVE : OBJ_STATE::IDLE);
        } catch (const std::exception&) {
        }
    }
}

void InfiniteTowerRun::AlliesFollow(float a, float to) {
    const float h = Stage::HeightAt(a);
    const std::array<Ref<ObjectControl>, 2> allies = Allies();
    for (std::size_t i = 0; i < allies.size(); ++i) {
        const Ref<ObjectControl>& ally = allies[i];
        if (!ally || !ally->node->ActiveInHierarchy()) continue;
        const float lag = ALLY_LAG[i];
        // The gap shrinks near the end: with a lag of 10 degrees, an ally trails by 10 until 7
        // degrees remain, then closes to 3 when the hero arrives.
        const float c = Clamp01((to - a) / lag + 0.3F);
        const float deg = a - lag * c;
        Vec3 point = Stage::Pos(deg, kHeroRadius + ALLY_DR[i]);
        if (_allyBlendAt >= 0) {
            const float g = Clamp01(static_cast<float>((Time::Now() - _allyBlendAt) / ALLY_BLEND_SEC));
            // A smooth step that starts and ends gently: a quarter of the time covers about 16
            // percent of the way, half the time 50 percent.
            if (g < 1) point = _allyFrom[i] + (point - _allyFrom[i]) * (g * g * (3 - 2 * g));
        }
        Place(ally, point);
        Face(ally, Stage::Tangent(deg));
        // Only the height difference to the hero is kept, as the stage already carries his height.
        // ApplyAllyVisuals turns it into an offset of the model.
        _allyLift[i] = Stage::HeightAt(deg) - h;
    }
}

void InfiniteTowerRun::RegroupAllies(int regroupSlot) {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!hero) return;
    const Vec3 at = hero->node->Position();
    const std::array<Ref<ObjectControl>, 2> allies = Allies();
    for (std::size_t i = 0; i < allies.size(); ++i) {
        try {
            const Ref<ObjectControl>& ally = allies[i];
            if (!ally || !ally->node->ActiveInHierarchy()) continue;
            const Vec3 p = ally->node->Position();
            // Measured over the ground only; allies close enough keep their place and path.
            if (std::hypot(p.x - at.x, p.z - at.z) <= kRegroupDistance) continue;
            // Behind the hero by 8 degrees for the mercenary and 14 for the pet, but not before
            // the slot's start. In slot 2 with the hero at 185, the mercenary goes to 183 instead
            // of 177.
            const float angle =
                std::max(90.0F * static_cast<float>(regroupSlot) + 3, Stage::AngleOf(at) - (i == 0 ? 8.0F : 14.0F));
            Place(ally, Stage::Pos(angle, kHeroRadius + ALLY_DR[i]));
            ally->path.clear();
        } catch (const std::exception&) {
        }
    }
}

void InfiniteTowerRun::LiftAllies(float lo, float hi, float ph) {
    const std::array<Ref<ObjectControl>, 2> allies = Allies();
    for (std::size_t i = 0; i < allies.size(); ++i) {
        const Ref<ObjectControl>& ally = allies[i];
        if (!ally || !ally->node->ActiveInHierarchy() || !ModelOf(ally)) continue;
        // Held inside the slot's quarter, so an ally just past its edge gets the edge height and
        // not that of another turn.
        const float total = Clamp(Stage::UnwrapNear(Stage::AngleOf(ally->node->Position()), lo + 45), lo, hi);
        _allyLift[i] = Stage::StairHeightAt(total) - ph;
    }
}

void InfiniteTowerRun::FollowStairs() {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    const float lo = 90.0F * static_cast<float>(_slot);
    // Stops half a degree short of the next quarter.
    const float hi = lo + 89.5F;
    const auto heightUnder = [lo, hi](Vec3 p) {
        return Stage::StairHeightAt(Clamp(Stage::UnwrapNear(Stage::AngleOf(p), lo + 45), lo, hi));
    };
    const float target = heightUnder(hero->node->Position());
    // Follows the steps at a limited speed so the picture does not jerk: with a frame of 0.02
    // seconds the height changes by at most 0.12. A gap of 5 is jumped at once, a gap of 2 closes
    // in a third of a second.
    _climbShown = Math::MoveTowards(_climbShown, target, kStairFollowSpeed * Time::Delta());
    if (std::fabs(_climbShown - target) > kStairJump) _climbShown = target;
    _stage->SetClimb(_climbShown);
    if (InfiniteTower::PartyThisRun) LiftAllies(lo, hi, _climbShown);

    for (const Ref<MonsterControl>& monster : _spawned) {
        const Ref<Node> model = ModelOf(monster);
        if (!monster || !model || !monster->node->ActiveInHierarchy()) continue;
        // Actors move on flat ground and only their models are lifted. The offset is local, so it
        // is divided by the node's scale to come out right in the world.
        const float lift =
            (heightUnder(monster->node->Position()) - _climbShown) / std::max(0.01F, monster->node->WorldScale().y);
        const Vec3 local = model->LocalPosition();
        model->SetLocalPosition({local.x, lift, local.z});
        // The gauge follows the lifted model, since the actor's own node stays below it.
        if (monster->tagControl.hpGaugeTag) monster->tagControl.hpGaugeTag->targetForPosition = model;
    }
}

void InfiniteTowerRun::ResetAllyHeights() {
    _allyLift = {0, 0};
}

// Undoes what FollowStairs did to the models and gauges, then forgets the monsters, so a second
// call changes nothing on them.
void InfiniteTowerRun::ResetModelHeights() {
    ResetAllyHeights();
    for (const Ref<MonsterControl>& monster : _spawned) {
        const Ref<Node> model = ModelOf(monster);
        if (!monster || !model) continue;
        const Vec3 local = model->LocalPosition();
        model->SetLocalPosition({local.x, 0, local.z});
        model->SetLocalScale(1);
        if (monster->tagControl.hpGaugeTag) monster->tagControl.hpGaugeTag->targetForPosition = nullptr;
    }
    _spawned.clear();
}

float InfiniteTowerRun::ModelHeight(Ref<ObjectControl> actor) {
    const Ref<Node> model = ModelOf(actor);
    if (!model) return 0;
    // Starts without a box, because an empty one at the origin would stretch the result as far as
    // that point.
    std::optional<Bounds> all;
    for (const Ref<Renderer>& renderer : model->GetAllInChildren<Renderer>(Search::All)) {
        // Particle effects reach beyond the body and would make the model seem taller.
        if (!renderer->Enabled() || renderer->node->Get<ParticleRenderer>() == renderer) continue;
        const Bounds box = renderer->WorldBounds();
        if (all) {
            all->Include(box);
        } else {
            all = box;
        }
    }
    return all ? all->Size().y : 0;
}

void InfiniteTowerRun::CaptureAlly(Ref<Node> model) {
    // Only the first sight of a model counts: later its scale and height already carry the changes
    // of ApplyAllyVisuals.
    if (!model || _allyOrigScale.contains(model.Get())) return;
    _allyOrigScale[model.Get()] = {model, model->LocalScale()};
    _allyOrigPos[model.Get()] = model->LocalPosition();
}

void InfiniteTowerRun::SizeAllies() {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!hero || !hero->node->ActiveInHierarchy()) return;
    const float height = ModelHeight(hero);
    // The hero's model has no usable size yet. Returning before `_allySized` is set lets the first
    // sizing be tried again on the next call.
    if (height <= 0.1F) return;
    _mercT = ModelOf(MercenaryControl::Instance);
    CaptureAlly(_mercT);
    _mercMul = 1;
    _petFloat = kPetFloat * height;
    const Ref<Node> heroModel = ModelOf(hero);
    // Kept as the reference for later changes of the hero's scale, and held above zero because it
    // is divided by.
    _zrScale0 = heroModel ? std::max(0.01F, heroModel->LocalScale().y) : 1;
    _allySized = true;
}

void InfiniteTowerRun::ApplyAllyVisuals() {
    if (!InfiniteTower::PartyThisRun) return;
    // A mercenary with a different model needs a fresh measurement.
    if (!_allySized || ModelOf(MercenaryControl::Instance) != _mercT) SizeAllies();
    if (!_allySized) return;
    const Ref<Node> heroModel = ModelOf(PlayerControl::Instance);
    // If the hero's model doubles in scale, the pet floats twice as high.
    const float k = heroModel ? heroModel->LocalScale().y / _zrScale0 : 1;
    const std::array<Ref<ObjectControl>, 2> allies = Allies();
    for (std::size_t i = 0; i < allies.size(); ++i) {
        const Ref<ObjectControl>& ally = allies[i];
        const Ref<Node> model = ModelOf(ally);
        if (!ally || !model || !ally->node->ActiveInHierarchy()) continue;
        CaptureAlly(model);
        const Vec3 scale = _allyOrigScale[model.Get()].second;
        const Vec3 position = _allyOrigPos[model.Get()];
        // Starts from the captured scale, not the current one, so the factor does not build up
        // from call to call.
        if (i == 0) model->SetLocalScale(scale * _mercMul);
        // Only the pet floats, swaying 0.15 up and down about once every 2.4 seconds.
        const float extra =
            i == 1 ? k * _petFloat + std::sin(static_cast<float>(Time::Now()) * kPetBobRate) * kPetBob : 0;
        // World height becomes a local offset on top of the captured height: a lift of 0.5 under a
        // node scale of 2 adds 0.25.
        const float lift = (_allyLift[i] + extra) / std::max(0.01F, ally->node->WorldScale().y) + position.y;
        model->SetLocalPosition({model->LocalPosition().x, lift, model->LocalPosition().z});
    }
    // Each lift is used once. AlliesFollow or LiftAllies must write it again before the next call,
    // or the ally returns to its flat height.
    _allyLift = {0, 0};
}

void InfiniteTowerRun::RestoreAllyVisuals() {
    for (const auto& [key, entry] : _allyOrigScale) {
        const auto& [model, scale] = entry;
        if (!model) continue;
        model->SetLocalScale(scale);
        const Vec3 local = model->LocalPosition();
        // Only the height goes back, as x and z were never changed here.
        model->SetLocalPosition({local.x, _allyOrigPos[key].y, local.z});
    }
    // With the records gone, the next capture takes the restored values as the originals.
    _allyOrigScale.clear();
    _allyOrigPos.clear();
    _allySized = false;
}

}  // namespace vorlane
