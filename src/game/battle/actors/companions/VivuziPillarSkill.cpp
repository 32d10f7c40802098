/*
 * Chooses where a cast's pillars land and finds the foes they hit. Points places pillars on foes
 * first, then fills the count with random spots on the screen or with rings around the caster,
 * depending on the awakening. HitsAt asks Foes afresh, so it judges foes by where they stand at
 * that moment. Nothing is remembered between calls and the scatter is random, so a cast's points
 * have to be kept and handed to HitsAt rather than worked out again.
 */
#include "game/battle/actors/companions/VivuziPillarSkill.h"

#include <algorithm>

#include "base/Random.h"
#include "engine/render/Camera.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/DestroyObjectControl.h"
#include "game/battle/actors/MercSkillScale.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/CameraControl.h"
#include "game/battle/field/MonsterManager.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/social/arena/ArenaEnemyControl.h"

namespace vorlane {
namespace {

constexpr float kPillarsPerAwakening = 0.5f;
/// Foes that stand closer together than this many radii share a pillar.
constexpr float kSpacingInRadii = 0.6f;

/// Where on the screen a fully awakened cast scatters its spare pillars.
constexpr Vec2 kScatterLow{0.06f, 0.08f};
constexpr Vec2 kScatterHigh{0.94f, 0.88f};
constexpr int kAttemptsPerPoint = 4;

constexpr float kFirstRingGap = 0.5f;
constexpr float kRangeTolerance = 0.01f;

float SqrGroundDistance(Vec3 a, Vec3 b) {
    return (a - b).XZ().SqrLength();
}

bool IsNearAny(Vec3 position, const std::vector<Vec3>& points, float distance) {
    return std::ranges::any_of(points,
                               [&](Vec3 point) { return SqrGroundDistance(point, position) <= distance * distance; });
}

Vec3 GroundDirection(Vec3 forward) {
    constexpr float kTooSteep = 1e-6f;
    // A direction that points almost straight up or down has no usable ground part to normalize,
    // so a fixed forward takes its place.
    return forward.XZ().SqrLength() < kTooSteep ? Vec3::Forward : forward.Flat().Normalized();
}

std::vector<Vec3> ScatterOverScreen(Vec3 origin, float range, int wanted) {
    const Ref<Camera> camera = CameraControl::Instance ? CameraControl::Instance->MainCamera : Camera::Main();
    std::vector<Vec3> found;
    // The number of tries is limited to 4 per wanted point, so a view mostly out of range can't
    // stall the cast. The result may therefore be short or empty, and it is empty without a
    // camera.
    for (int attempt = 0; camera && attempt < kAttemptsPerPoint * wanted && std::ssize(found) < wanted; ++attempt) {
        const Ray ray = camera->ViewportRay(
            Vec2{Random::Range(kScatterLow.x, kScatterHigh.x), Random::Range(kScatterLow.y, kScatterHigh.y)});
        const std::optional<float> distance = ray.HitPlane(Vec3::Up, origin);
        // A ray that misses the ground plane or lands out of range uses up its try.
        if (distance && SqrGroundDistance(ray.At(*distance), origin) <= range * range) {
            found.push_back(ray.At(*distance));
        }
    }
    return found;
}

/// Ring by ring from the inside, each starting behind the caster.
std::vector<Vec3> RingsAround(Vec3 origin, Vec3 direction, float radius, float range) {
    const float step = std::max(2 * radius, 1.0f);
    std::vector<Vec3> found;
    // With a radius of 2.5 and a range of 8 the rings lie at 3 and 8, holding 4 and 11 points. The
    // tolerance keeps a last ring that rounding has pushed just past the range.
    for (float ring = std::min(radius + kFirstRingGap, range); ring <= range + kRangeTolerance; ring += step) {
        const int count = std::max(FloorToInt(ring * 2 * Math::kPi / step) + 1, 1);
        for (int i = 0; i < count; ++i) {
            const float degrees = count == 1 ? 0 : 360 * static_cast<float>(i) / static_cast<float>(count) - 180;
            found.push_back(origin + Quat::AngleAxis(degrees, Vec3::Up) * direction * ring);
        }
    }
    return found;
}

void AppendEvenly(std::vector<Vec3>& points, const std::vector<Vec3>& candidates, int wanted) {
    const std::size_t taken = std::min(static_cast<std::size_t>(wanted), candidates.size());
    // Picks are spread over the whole list rather than taken from its front: 8 out of 15 gives
    // indices 0, 1, 3, 5, 7, 9, 11 and 13. With no candidates the loop doesn't run, so nothing is
    // divided by zero.
    for (std::size_t i = 0; i < taken; ++i) points.push_back(candidates[i * candidates.size() / taken]);
}

}  // namespace

float VivuziPillarSkill::Radius(float awaken) {
    // Awakening 10 gives 2.5 * 1.5 = 3.75. Negative awakenings count as 0.
    return BASE_RADIUS * (1 + AWAKE_STEP * std::max(awaken, 0.0f));
}

int VivuziPillarSkill::Count(float awaken) {
    // Every second awakening adds a pillar: 5 gives 8 + 2 = 10.
    return BASE_COUNT + FloorToInt(std::max(awaken, 0.0f) * kPillarsPerAwakening);
}

int VivuziPillarSkill::TargetPriority(Ref<ObjectControl> actor) {
    if (!actor) return 0;
    if (actor->ObjectType == OBJ_TYPE::BOSS) return 2;
    return actor->ObjectType == OBJ_TYPE::ELITE ? 1 : 0;
}

VivuziPillarSkill::Actors VivuziPillarSkill::Foes(Ref<ObjectControl> owner) {
    Actors foes;
    const auto addIfReady = [&foes](Ref<ObjectControl> actor) {
        if (actor && actor->IsReadyBattle()) foes.push_back(actor);
    };
    const MonsterManager* spawner = MonsterManager::Instance.Get();

    if (BattleState::InArena()) {
        // In the arena there is a single foe, and which one depends on the owner's side.
        if (owner && owner->IsArenaSide()) {
            addIfReady(PlayerControl::Instance);
        } else {
            addIfReady(ArenaEnemyControl::Instance);
        }
    } else if (spawner && BattleState::Mode() == GAME_MODE::PIECE) {
        // In this mode the destroyable object is the only foe, and it isn't tested for battle
        // readiness.
        if (spawner->DestroyObjectControl) foes.push_back(spawner->DestroyObjectControl);
    } else if (spawner) {
        std::ranges::for_each(spawner->MonsterList, addIfReady);
    }
    return foes;
}

std::vector<Vec3> VivuziPillarSkill::Points(Ref<ObjectControl> owner, Vec3 forward) {
    const Tables::Skill* skill = Tables::Skill::Get(MercSkillScale::VIVUZI_PILLAR);
    if (!owner || !skill) return {};

    const float awaken = owner->SenderSkillAwake(MercSkillScale::VIVUZI_KEY);
    const float range = MercSkillScale::RangeF(owner, skill);
    const float radius = Radius(awaken);
    const Vec3 origin = owner->node->Position();
    const Vec3 direction = GroundDirection(forward);

    Actors foes = Foes(owner);
    std::ranges::stable_sort(foes, {}, [origin](Ref<ObjectControl> foe) {
        // The priority is negated so that bosses sort first, then elites, and the nearer foe comes
        // first within a rank.
        return std::pair(-TargetPriority(foe), SqrGroundDistance(foe->node->Position(), origin));
    });

    std::vector<Vec3> points;
    const int count = Count(awaken);
    for (const Ref<ObjectControl>& foe : foes) {
        const Vec3 at = foe->node->Position().WithY(origin.y);
        // At the base radius, a foe within 1.5 of a chosen point gets no pillar of its own, which
        // leaves pillars for foes further off.
        if (owner->GetTargetDistance(foe) > range || IsNearAny(at, points, kSpacingInRadii * radius)) continue;
        points.push_back(at);
        if (std::ssize(points) == count) return points;
    }

    const int missing = count - static_cast<int>(points.size());
    const bool coversScreen = awaken >= MercSkillScale::VIVUZI_FULL_AWAKEN;
    AppendEvenly(
        points,
        coversScreen ? ScatterOverScreen(origin, range, missing) : RingsAround(origin, direction, radius, range),
        missing);
    // Only a scatter that found nothing can end up here, as the rings yield at least one point.
    // The cast then still has one pillar in front of the caster.
    if (points.empty()) points.push_back(origin + direction * std::min(radius, range));
    return points;
}

VivuziPillarSkill::Actors VivuziPillarSkill::HitsAt(Ref<ObjectControl> owner, const std::vector<Vec3>& points,
                                                    float radius) {
    if (!owner) return {};
    Actors foes = Foes(owner);
    // Filtering the foes, rather than collecting per point, keeps a foe under two pillars from
    // being hit twice in one call.
    std::erase_if(foes, [&](Ref<ObjectControl> foe) { return !IsNearAny(foe->node->Position(), points, radius); });
    return foes;
}

}  // namespace vorlane
