/*
 * Decides when the player's hero may ignore obstacles, and switches the physics for it. Stalled
 * and NoProgressBypass measure movement from call to call, so both must be called regularly to
 * give an answer. Neither touches colliders: Apply does that, through Scan and Restore, from the
 * hover flag it is given. Stalled feeds back into UseHover by setting _fallbackUntil when the
 * winged hero is stuck. The state is static and holds one hero's data.
 */
#include "game/content/cosmetics/WingObstaclePass.h"

#include "engine/Errors.h"
#include "engine/Layer.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/content/cosmetics/WingAura.h"

namespace vorlane {
namespace {

bool Moving(const Ref<ObjectControl>& ctl) {
    return ctl->m_ObjectState == OBJ_STATE::MOVE;
}

}  // namespace

bool WingObstaclePass::IsPlayer(Ref<ObjectControl> ctl) {
    return ctl && ctl->ObjectType == OBJ_TYPE::PLAYER;
}

bool WingObstaclePass::UseHover(Ref<ObjectControl> ctl) {
    return UseHover(ctl, WingAura::ObstaclePass(ctl));
}

bool WingObstaclePass::UseHover(Ref<ObjectControl> ctl, bool winged) {
    return IsPlayer(ctl) && winged && Time::Now() >= _fallbackUntil;
}

bool WingObstaclePass::Stalled(Ref<ObjectControl> ctl) {
    if (!IsPlayer(ctl)) return false;
    if (!Moving(ctl)) {
        _stallSince = -1;
        return false;
    }
    const Vec3 p = ctl->node->LocalPosition();
    const double now = Time::Now();
    // Height is left out of the distance, so bobbing up and down on the spot still counts as
    // standing still.
    const float dx = p.x - _stallPos.x;
    const float dz = p.z - _stallPos.z;
    // The anchor moves only when the hero leaves its small circle, so slow creeping adds up.
    // Anchored at second 10 and still within 0.05 at second 11, the hero counts as stalled;
    // clearing _stallSince then makes the next moving call set a new anchor.
    if (_stallSince >= 0 && dx * dx + dz * dz <= STALL_DIST * STALL_DIST) {
        if (now - _stallSince < STALL_SEC) return false;
        _stallSince = -1;
        if (WingAura::ObstaclePass(ctl)) _fallbackUntil = now + HOVER_FALLBACK_SEC;
        return true;
    }
    _stallPos = Vec3(p.x, 0, p.z);
    _stallSince = now;
    return false;
}

bool WingObstaclePass::NoProgressBypass(Ref<ObjectControl> ctl, Ref<ObjectControl> target, float dist) {
    if (!IsPlayer(ctl)) return false;
    const double now = Time::Now();
    const bool watching = Moving(ctl) && target;
    // Stopping, losing the target or switching to another ends a running bypass at once.
    if (!watching || target != _progTarget) _bypassUntil = 0;
    if (now < _bypassUntil) return true;
    if (!watching) {
        _bestDist = -1;
        return false;
    }
    // Only a real gain restarts the clock. With a best distance of 10, a distance of 9.6 is no
    // gain, and six seconds of that open a bypass of three; 9.4 becomes the new best.
    if (target == _progTarget && _bestDist >= 0 && dist >= _bestDist - NOPROG_GAIN) {
        if (now - _bestSince < NOPROG_SEC) return false;
        _bestDist = -1;
        _bypassUntil = now + BYPASS_SEC;
        return true;
    }
    _progTarget = target;
    _bestDist = dist;
    _bestSince = now;
    return false;
}

void WingObstaclePass::Apply(Ref<ObjectControl> ctl, bool hover) {
    if (!IsPlayer(ctl)) return;
    if (!hover) {
        if (_on) Restore();
        return;
    }
    if (_on && Time::Now() < _nextScan) return;
    Scan(ctl);
}

void WingObstaclePass::Scan(Ref<ObjectControl> ctl) {
    _nextScan = Time::Now() + RESCAN_SEC;
    // The old pairs must be unblocked before _player is overwritten, since the two lists are the
    // only record of them.
    Restore();
    try {
        _player = ctl->node->GetAllInChildren<Collider>(Search::All);
        for (const Ref<Collider>& obstacle : Physics::Colliders(MaskOf(Layer::Obstacle))) {
            if (obstacle && !obstacle->IsTrigger() && obstacle->node->Layer() == Layer::Obstacle) {
                _obstacles.push_back(obstacle);
            }
        }
        for (const Ref<Collider>& own : _player) {
            if (!own || own->IsTrigger()) continue;
            for (const Ref<Collider>& obstacle : _obstacles) Physics::IgnoreCollision(own, obstacle);
        }
        _on = true;
    } catch (...) {
        // Passing stays off; the path step still heads straight for the target.
        _on = false;
    }
}

void WingObstaclePass::Restore() {
    for (const Ref<Collider>& own : _player) {
        if (!own) continue;
        for (const Ref<Collider>& obstacle : _obstacles) {
            if (obstacle) Physics::IgnoreCollision(own, obstacle, false);
        }
    }
    _player.clear();
    _obstacles.clear();
    _on = false;
}

}  // namespace vorlane
