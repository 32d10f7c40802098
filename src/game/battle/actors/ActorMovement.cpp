// The common step of an actor: approaching its target, and the distances that decide it.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/Time.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/battle/field/Navigation.h"
#include "game/battle/field/SnowFootprint.h"
#include "game/content/cosmetics/HorseMount.h"
#include "game/content/cosmetics/WingAura.h"
#include "game/content/cosmetics/WingObstaclePass.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

constexpr float kNoTargetDistance = 99;
constexpr float kBodyRadiusShare = 0.3f;
/// Units walked in a step for each point of speed.
constexpr float kStepScale = 0.01f;

/// An obstacle does not matter to a target this near.
constexpr float kPointBlank = 1.5f;
constexpr float kWaypointSlack = 0.1f;

// A far target is approached through a walkable point a little way ahead, which keeps path searches short.
constexpr float kFirstProbe = 5;
constexpr float kProbeSpacing = 0.5f;
constexpr int kFurtherProbes = 40;
constexpr float kLeastProbeGain = 1;

constexpr float kGroundTurnDegrees = 45;
constexpr float kGroundMargin = 1;
constexpr float kEdgeSlide = 0.1f;

/// Holds a position inside the ground: a rectangle about the origin, turned by 45 degrees.
Vec3 KeptOnGround(Vec3 position, Vec3 direction, Vec2 groundSize) {
    static const Quat toWorld = Quat::Euler(0, kGroundTurnDegrees, 0);
    const Quat toGround = toWorld.Inverse();
    const Vec2 half = groundSize / 2 - Vec2::One * kGroundMargin;

    Vec3 onGround = toGround * position;
    if (onGround.x >= half.x || onGround.x < -half.x) {
        onGround.x = onGround.x >= half.x ? half.x : -half.x;
        position.x = (toWorld * onGround).x;
        position.z -= kEdgeSlide * direction.z;
        onGround = toGround * position;
    }
    if (onGround.z >= half.y || onGround.z < -half.y) {
        onGround.z = onGround.z >= half.y ? half.y : -half.y;
        position.z = (toWorld * onGround).z;
        position.x -= kEdgeSlide * direction.x;
    }
    return position;
}

/// The actor of a model that stands at its origin, where the model's place along the ground is the actor's, to the
/// bit: the model's matrix's last column adds only zeros to the actor's. None where a zero or a number that is not
/// finite could make the two differ, even by a zero's sign.
Ref<Node> ActorAtModel(const Node& model) {
    if (model.LocalPosition() != Vec3::Zero) return nullptr;
    const Ref<Node> actor = model.Parent();
    if (!actor) return nullptr;
    const Mat4& world = actor->WorldMatrix();
    // Whether any of the first three rows holds an infinity or a number that is not one, as all exponent bits set
    // tell, read in one pass with no branch for each.
    constexpr std::uint32_t kExponent = 0x7f800000;
    std::uint32_t unfinite = 0;
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t exponent = std::bit_cast<std::uint32_t>(world.m[i]) & kExponent;
        unfinite |= i % 4 != 3 && exponent == kExponent ? 1 : 0;
    }
    if (unfinite != 0) return nullptr;
    if (world.At(0, 3) == 0 || world.At(2, 3) == 0) return nullptr;
    return actor;
}

/// A model's last turn, by the model's place in a small table: the way and the actor's rotation it was worked out
/// from, and the rotation it gave. The same way from the same actor's rotation gives the same rotation again.
struct Turn {
    const Node* model = nullptr;
    std::array<std::uint32_t, 3> way{};
    std::array<std::uint32_t, 4> actorRotation{};
    Quat rotation;
};

std::array<Turn, 64> lastTurns;

/// Turns the model about the upright axis to face `point`. The model's own placement, which a turn makes stale
/// again, is left to be worked out when something reads it; a model that already holds the rotation that the same
/// way and actor gave last is left as it is, as turning it again would leave it.
void TurnTowards(Node& model, Vec3 point) {
    const Ref<Node> actor = ActorAtModel(model);
    if (!actor) {
        model.LookAt(point.WithY(model.Position().y));
        return;
    }
    // As `LookAt` does from the model's own place, which differs from this at most in a zero's sign along y, where
    // the way has none.
    const Vec3 place = actor->WorldMatrix().Translation();
    const Vec3 way = (point.WithY(place.y) - place).Normalized();
    if (way == Vec3::Zero) return;

    // As `SetRotation` does under an actor that is no holder.
    const Quat actorRotation = actor->Rotation();
    Turn& last = lastTurns[(std::bit_cast<std::uintptr_t>(&model) >> 4) % lastTurns.size()];
    const auto wayBits = std::bit_cast<std::array<std::uint32_t, 3>>(way);
    const auto actorBits = std::bit_cast<std::array<std::uint32_t, 4>>(actorRotation);
    if (last.model == &model && last.way == wayBits && last.actorRotation == actorBits &&
        model.LocalRotation() == last.rotation) {
        return;
    }
    const Quat rotation = (actorRotation.Inverse() * Quat::Look(way, Vec3::Up)).Normalized();
    model.SetLocalRotation(rotation);
    last = {&model, wayBits, actorBits, rotation};
}

}  // namespace

void ObjectControl::Execute() {
    if (!m_Animation) return;
    stepMoveSpeed.reset();
    UpdateAnimation(m_ObjectState);
    if (!GameManager::Instance || !UiManager::Instance || m_isDead || BattleState::IsOver()) return;

    if (!isStun) {
        if (m_ObjectState == OBJ_STATE::IDLE) {
            m_IdleTimer = std::max(0.0f, m_IdleTimer - Time::Delta() * CurGameSpeed());
        }
        if (!m_Animation->IsPlaying()) ChangeState(OBJ_STATE::IDLE);
    }
    if (!m_TargetObject) {
        path.clear();
        return;
    }

    m_TargetDist = GetTargetDistance(m_TargetObject);
    m_TargetPos = m_TargetObject->node->LocalPosition();
    m_DirVector = m_TargetPos - node->LocalPosition();
    if (IsTargetInReach()) {
        ApproachWithinReach();
    } else {
        Path(m_TargetDist);
    }

    AutoMove();
    if (!isWall) AutoAttack();
    if (m_ObjectState == OBJ_STATE::MOVE) Move(m_DirVector);
}

/// The target is near enough to attack, unless an obstacle stands in between.
void ObjectControl::ApproachWithinReach() {
    const Vec3 from = node->LocalPosition();
    const bool blocked = m_TargetDist > 0 && Physics::RayCast(from, m_DirVector, m_TargetDist, MaskOf(Layer::Obstacle));

    if (blocked) {
        const bool walled = m_TargetDist > kPointBlank;
        if (walled && !isWall) path.clear();
        isWall = walled;
        Path(m_TargetDist);
    } else if (m_TargetDist < static_cast<float>(AttackRange) / 2) {
        isWall = false;
    } else {
        Path(m_TargetDist);
        if (path.size() <= 1) isWall = false;
    }
}

void ObjectControl::AutoMove() {
    if (m_ObjectState == OBJ_STATE::ATTACK || IsSkillState(m_ObjectState)) return;

    if (!m_TargetObject || (!isWall && IsTargetInReach())) {
        if (!BattleState::IsWon() && !isStun) ChangeState(OBJ_STATE::IDLE);
    } else if (m_ObjectState != OBJ_STATE::MOVE) {
        ChangeState(OBJ_STATE::MOVE);
    }
}

void ObjectControl::AutoAttack() {
    if (!m_TargetObject || m_ObjectState != OBJ_STATE::IDLE || m_IdleTimer > 0) return;
    if (!IsTargetInReach() || ObjectType == OBJ_TYPE::TREASURE_GOBLIN) return;
    path.clear();
    ChangeState(OBJ_STATE::ATTACK);
}

void ObjectControl::Path(float distance) {
    if (!m_TargetObject) return;
    m_TargetUpdatePos = m_TargetPos;

    const auto range = static_cast<float>(AttackRange);
    if (Vec3::Distance(m_TargetPos, TargetOrigin) > std::max(distance - range, range)) path.clear();
    if (path.empty()) TargetOrigin = m_TargetPos;

    // The piece dungeon's scrolling map has no grid.
    if (BattleState::Mode() != GAME_MODE::PIECE) {
        // Only the player's hero passes over obstacles, and for any other actor the passage's answers are all false.
        bool flies = false;
        if (WingObstaclePass::IsPlayer(this)) {
            const bool stalled = WingObstaclePass::Stalled(this);
            const bool bypass = WingObstaclePass::NoProgressBypass(this, m_TargetObject, distance);
            // Asked once: passing through obstacles changes nothing about the wings.
            const bool winged = !bypass && WingAura::ObstaclePass(this);
            WingObstaclePass::Apply(this, bypass || winged);
            flies = bypass || WingObstaclePass::UseHover(this, winged);
            if (flies || stalled) path.clear();
        }
        if (!flies && Navigation::Instance) FollowWaypoints(distance);
    }
    m_DirVector = m_TargetPos - node->LocalPosition();
}

void ObjectControl::FollowWaypoints(float distance) {
    const Vec3 position = node->LocalPosition();
    const auto nextWaypoint = [this] { return Vec3(path.back().x, m_TargetPos.y, path.back().y); };
    const auto hasReached = [&](Vec3 point) { return Vec3::Distance(position, point) <= frameDis + kWaypointSlack; };

    // On the way to a waypoint the probe's answer would not be used.
    if (path.empty() || hasReached(nextWaypoint())) {
        if (distance > kFirstProbe) m_TargetPos = ProbeAhead();
        if (path.empty()) {
            for (const GridNode& cell : Navigation::Instance->FindPath(position.XZ(), m_TargetPos.XZ())) {
                path.push_back(cell.Position);
            }
        }
        if (path.empty()) return;
    }

    const Vec3 waypoint = nextWaypoint();
    if (hasReached(waypoint)) {
        path.pop_back();
    } else {
        m_TargetPos = waypoint;
    }
}

/// The first walkable point towards the target that is worth walking to.
Vec3 ObjectControl::ProbeAhead() const {
    Navigation& grid = *Navigation::Instance;
    const Vec3 position = node->LocalPosition();
    const Vec3 direction = m_DirVector.Normalized();
    const float toOrigin = Vec3::Distance(position, TargetOrigin);

    for (int probe = 0; probe <= kFurtherProbes; ++probe) {
        const float ahead = kFirstProbe + kProbeSpacing * static_cast<float>(probe);
        const Vec3 walkable = grid.NearNodePos(position + direction * ahead);
        const float gain = Vec3::Distance(position, walkable);
        if (probe > 0 && gain > toOrigin) break;
        if (gain >= kLeastProbeGain) return walkable;
    }
    return grid.NearNodePos(TargetOrigin);
}

void ObjectControl::Move(Vec3 direction) {
    const Vec3 heading = direction.Normalized();
    const bool isOpponent = ObjectType == OBJ_TYPE::ARENA_ENEMY;
    const float dash = isOpponent ? 1 : m_DashMultiplier;
    const float gameSpeed = dash != 1 ? CurGameSpeed() : MoveGameSpeed();
    const float speed = stepMoveSpeed ? *stepMoveSpeed : MoveSpeed();
    stepMoveSpeed.reset();
    m_MoveVector = heading * (gameSpeed / kClipSpeed * speed * dash);

    const Vec3 step = m_MoveVector * kStepScale;
    frameDis = step.Length();
    Vec3 position = node->LocalPosition() + step;
    // The scrolling map has no grid, and so no edge.
    if (IsHeroKind() && Navigation::Instance && !Navigation::Instance->isManualMap) {
        position = KeptOnGround(position, heading, Navigation::Instance->m_GroundSize);
    }
    if (rigi) {
        rigi->SetPosition(position.Flat());
    } else {
        node->SetLocalPosition(position.Flat());
    }

    SetLocalRotation(OBJ_STATE::MAX);
    if (!m_isDead && ObjectType != OBJ_TYPE::PET && !WingAura::HoverMove(this)) {
        SnowFootprint::OnUnitMoved(node, direction, HorseMount::Riding(this));
    }
}

void ObjectControl::SetLocalRotation(OBJ_STATE changedState) {
    if (!m_TargetObject || m_isDead || isStun || !listener || BattleState::IsWon()) return;

    if (changedState == OBJ_STATE::MAX) {
        if (m_ObjectState == OBJ_STATE::MOVE) {
            TurnTowards(*listener->node, m_TargetPos);
            return;
        }
        // A blow keeps its direction; only companions track their target through one.
        if (m_ObjectState != OBJ_STATE::IDLE && !IsColleagueType()) return;
    }
    TurnTowards(*listener->node, m_TargetObject->node->Position());
}

float ObjectControl::GetTargetDistance(Ref<ObjectControl> target) {
    return GetTargetDistance(node->LocalPosition(), target);
}

float ObjectControl::GetTargetDistance(Vec3 point, Ref<ObjectControl> target) {
    if (!target) return kNoTargetDistance;
    const float distance = Vec3::Distance(point, target->node->LocalPosition());
    if (!target->bodyRenderer && !BattleState::InArena()) return distance;
    return distance - target->GetDistanceBodyRenderer() - GetDistanceBodyRenderer();
}

float ObjectControl::GetTargetDistanceToUp(Vec3 point, Ref<ObjectControl> target) {
    if (!target) return kNoTargetDistance;
    const float distance = Vec3::Distance(point, target->node->Position() + Vec3::Up);
    if (!target->bodyRenderer) return distance;
    return distance - target->GetDistanceBodyRenderer() - GetDistanceBodyRenderer();
}

float ObjectControl::GetDistanceBodyRenderer() {
    if (distanceRenderer == 0) SetDistanceBodyRenderer();
    return distanceRenderer;
}

void ObjectControl::SetDistanceBodyRenderer() {
    distanceRenderer = bodyRenderer ? kBodyRadiusShare * bodyRenderer->WorldBounds().extents.XZ().Length() : 0;
}

void ObjectControl::SetBodyRenderer(Ref<SkinnedMeshRenderer> renderer) {
    if (!renderer) return;
    bodyRenderer = renderer;
    SetDistanceBodyRenderer();
}

void ObjectControl::SetBodyRenderer() {
    SetBodyRenderer(bodyRenderer);
}

void ObjectControl::ChangeSize(float size) {
    if (!listener) return;
    listener->node->SetLocalScale(size);
    tagControl.RefreshTagPos();
    SetDistanceBodyRenderer();
}

}  // namespace vorlane
