/*
 * Flies pooled icons along a curve from the fight to the boss button, which then pulses while a
 * "+count" label rises above it. Play finds or adds the component and calls Begin, which starts
 * one staggered Fly routine per icon; arriving icons start Pulse, and the last one RisePlus. The
 * routines share the target, panel and base scale that FindTarget sets, so it has to succeed
 * before anything else runs.
 */
#include "game/modes/rift/CrystalShardFlyFx.h"

#include <cmath>
#include <numbers>

#include "base/Random.h"
#include "base/Strings.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/CameraControl.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kLift = 1.2f;
constexpr float kEdge = 0.02f;
constexpr float kPulseSec = 0.2f;
constexpr float kPlusSec = 0.9f;

}  // namespace

// True means that the button was found, not that an icon took off: the pool may be fully busy.
bool CrystalShardFlyFx::Play(int count) {
    if (count <= 0 || !UiManager::Instance) return false;
    Ref<CrystalShardFlyFx> fx = UiManager::Instance->node->Get<CrystalShardFlyFx>();
    if (!fx) fx = UiManager::Instance->node->Add<CrystalShardFlyFx>();
    Instance = fx;
    if (!fx->IsActiveAndEnabled()) return false;
    return fx->Begin(count);
}

Ref<Node> CrystalShardFlyFx::FindTarget() {
    // The cached button is reused only while it is active in the hierarchy; otherwise the corner's
    // direct children are searched again.
    if (_target && _target->ActiveInHierarchy()) return _target;
    _target = nullptr;
    Ref<Node> corner = UiManager::Instance ? UiManager::Instance->node->Find(RIGHTDOWN_PATH) : nullptr;
    if (!corner && UiManager::Instance) corner = UiManager::Instance->RightDownObj;
    if (!corner) return nullptr;
    for (const Ref<Node>& child : corner->Children()) {
        if (child->ActiveInHierarchy() && TrimView(child->Name()) == CrystalManager::BOSS_BTN_NAME) {
            _target = child;
            break;
        }
    }
    if (!_target) return nullptr;
    // During a pulse the button is enlarged, and recording that scale would leave it too big
    // afterwards.
    if (!_pulsing) _baseScale = _target->LocalScale();
    _panel = _target->Parent();
    return _target;
}

Vec3 CrystalShardFlyFx::InPanel(Ref<Node> of) const {
    Vec3 local = _panel->PointToLocal(of->Position());
    local.z = 0;
    return local;
}

// Starts at the hero's living, active target, else at the hero, and at the screen centre if that
// point can't be used.
Vec3 CrystalShardFlyFx::StartPoint() const {
    Vec2 viewport{0.5f, 0.5f};
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    const Ref<Camera> camera = CameraControl::Instance ? CameraControl::Instance->MainCamera : nullptr;
    if (hero && camera) {
        Ref<Node> focus = hero->node;
        if (const Ref<ObjectControl> target = hero->m_TargetObject;
            target && !target->m_isDead && target->node->ActiveInHierarchy()) {
            focus = target->node;
        }
        const Vec3 seen = camera->WorldToViewport(focus->Position() + Vec3(0, kLift, 0));
        // A z of 0 or less lies behind the camera, where x and y mean nothing. The 2% margin also
        // rejects points at the rim, such as x = 0.99.
        if (seen.z > 0 && seen.x > kEdge && seen.x < 1 - kEdge && seen.y > kEdge && seen.y < 1 - kEdge) {
            viewport = {seen.x, seen.y};
        }
    }
    const Vec2 onScreen = UiScreen::FromViewport(viewport);
    Vec3 local = _panel->PointToLocal({onScreen.x, onScreen.y, 0});
    local.z = 0;
    return local;
}

// The icon comes back marked busy and stays so until Fly releases it or OnDisable resets the pool.
Ref<Sprite> CrystalShardFlyFx::TakeIcon() {
    for (Icon& icon : _icons) {
        if (icon.sprite && !icon.busy) {
            icon.busy = true;
            return icon.sprite;
        }
    }
    if (static_cast<int>(_icons.size()) >= MAX_ICONS) return nullptr;
    const auto* material = Tables::Material::Get(CrystalManager::MATERIAL_KEY);
    const Ref<Sprite> sprite =
        Theme::Icon(_panel, "ShardFlyIcon", material != nullptr ? material->MaterialIcon : "", {}, ICON_SIZE)
            .Depth(DEPTH)
            .Hidden();
    _icons.push_back({sprite, true});
    return sprite;
}

bool CrystalShardFlyFx::Begin(int count) {
    if (!FindTarget() || !_panel) return false;
    const Vec3 start = StartPoint();
    // Limits the icons, not the number shown: the label still gets the full count.
    const int k = std::min(count, MAX_ICONS);
    for (int i = 0; i < k; ++i) {
        const Ref<Sprite> icon = TakeIcon();
        if (!icon) break;
        Start(Fly(icon, static_cast<float>(i) * STAGGER_SEC, i == k - 1, count, start));
    }
    return true;
}

Routine CrystalShardFlyFx::Fly(Ref<Sprite> icon, float delay, bool last, int count, Vec3 startPoint) {
    const auto release = [this, icon] {
        for (Icon& slot : _icons) {
            if (slot.sprite == icon) slot.busy = false;
        }
    };
    if (delay > 0) co_await RealSeconds(delay);
    // The icon or the button may have gone during the wait, so both are checked again after each
    // suspension. Leaving without release would keep the slot busy.
    if (!icon || !_target) {
        release();
        co_return;
    }
    Vec3 to = InPanel(_target);
    const Vec3 start = startPoint + Vec3(Random::Range(-26.0f, 26.0f), Random::Range(-18.0f, 18.0f), 0);
    // The control point sits 30% of the way along and 110 to 190 units higher, which bends the
    // path into an arc.
    const Vec3 control =
        start + (to - start) * 0.3f + Vec3(Random::Range(-90.0f, 90.0f), Random::Range(110.0f, 190.0f), 0);
    const float spin = Random::Range(-260.0f, 260.0f);
    icon->node->SetActive(true);
    icon->SetAlpha(1);
    icon->node->SetLocalPosition(start);
    icon->node->SetLocalEulerAngles(Vec3::Zero);
    icon->node->SetLocalScale(1.2f);
    float t = 0;
    while (t < 1 && icon && _target) {
        co_await NextFrame();
        if (!icon || !_target) break;
        t += Time::UnscaledDelta() / FLY_SEC;
        // Squaring makes the flight start slowly and speed up: at half the time, u is only 0.25.
        const float u = std::pow(std::clamp(t, 0.0f, 1.0f), 2.0f);
        to = InPanel(_target);
        // A quadratic Bezier curve whose weights sum to 1, at u = 0.5 being 0.25, 0.5 and 0.25.
        // Its end is read anew each frame, so the icon still lands on a button that moves.
        icon->node->SetLocalPosition(start * ((1 - u) * (1 - u)) + control * (2 * u * (1 - u)) + to * (u * u));
        icon->node->SetLocalScale(1.2f - 0.7f * u);
        icon->node->SetLocalEulerAngles({0, 0, u * spin});
    }
    if (icon) icon->node->SetActive(false);
    release();
    if (!_target || !_target->ActiveInHierarchy()) co_return;
    // Icons that land during a pulse don't start another, as two routines would fight over the
    // scale.
    if (!_pulsing) _pulseRoutine = Start(Pulse());
    if (last) Restart(_plusRoutine, RisePlus(count));
}

Routine CrystalShardFlyFx::Pulse() {
    _pulsing = true;
    float t = 0;
    while (t < 1 && _target) {
        t += Time::UnscaledDelta() / kPulseSec;
        // Half a sine wave: the scale peaks at 1.2 times the base midway and returns to the base
        // at the end.
        _target->SetLocalScale(_baseScale *
                               (1 + 0.2f * std::sin(std::numbers::pi_v<float> * std::clamp(t, 0.0f, 1.0f))));
        co_await NextFrame();
    }
    if (_target) _target->SetLocalScale(_baseScale);
    _pulsing = false;
}

Routine CrystalShardFlyFx::RisePlus(int count) {
    if (!_plus) {
        _plus = Theme::Body(_panel, "ShardFlyPlus", "", {0, 0, 120, 32})
                    .Font(24)
                    .Tint(Color(0.55f, 0.9f, 1.0f, 1))
                    .Depth(DEPTH + 1)
                    .Hidden();
    }
    if (!_plus || !_target) co_return;
    _plus->SetText("+" + std::to_string(count));
    const Vec3 base = InPanel(_target) + Vec3(0, 34, 0);
    _plus->node->SetActive(true);
    float t = 0;
    while (t < 1 && _plus) {
        t += Time::UnscaledDelta() / kPlusSec;
        const float c = std::clamp(t, 0.0f, 1.0f);
        _plus->node->SetLocalPosition(base + Vec3(0, 36 * c, 0));
        // Opaque for the first 60% of the rise, then fading evenly: at c = 0.8 the alpha is 0.5.
        _plus->SetAlpha(c < 0.6f ? 1 : 1 - (c - 0.6f) / 0.4f);
        co_await NextFrame();
    }
    if (_plus) _plus->node->SetActive(false);
}

// Restores what the routines would otherwise tidy up at their own end. If _pulsing stayed true, no
// later pulse would start and FindTarget would stop recording the base scale.
void CrystalShardFlyFx::OnDisable() {
    for (Icon& icon : _icons) {
        if (icon.sprite) icon.sprite->node->SetActive(false);
        icon.busy = false;
    }
    if (_plus) _plus->node->SetActive(false);
    if (_pulsing && _target) _target->SetLocalScale(_baseScale);
    _pulsing = false;
    _plusRoutine = nullptr;
    _pulseRoutine = nullptr;
}

void CrystalShardFlyFx::OnDestroy() {
    // Cleared only if it still points here, so that another instance's registration survives.
    if (Instance == this) Instance = nullptr;
}

}  // namespace vorlane
