/*
 * Shows on the ground where a running skill will hit, for the hero with its own two indicators and
 * for the mercenary with tinted copies of them. OnFrame watches both actors' states and acts only
 * on a change: a mark goes up when a skill begins and comes down when it is over, though not
 * before MIN_SHOW_SEC has passed. The copies are made on first need and kept across scenes, and
 * Tint draws its materials from a shared cache. Apart from that, OnDrag turns the hero's
 * indicators after the pointer.
 */
#include "game/battle/field/SkillRangeIndicatorRuntime.h"

#include <algorithm>
#include <map>

#include "base/Format.h"
#include "base/RunState.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "game/battle/actors/CircularSectorMeshRenderer.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/tables/Tables.h"

namespace vorlane {
namespace {

/// Above the ground, so that it does not flicker in it.
constexpr float kLift = 0.06F;
constexpr float kNegligible = 0.0001F;

bool IsUpAndAlive(Ref<ObjectControl> actor) {
    return actor && !actor->m_isDead && actor->node->ActiveInHierarchy();
}

/// A free-standing copy of one of the hero's indicators, in the mercenary's colour.
Ref<Node> CopyForMercenary(Ref<Node> indicator, std::string name) {
    const Ref<Node> copy = indicator->Clone();
    copy->SetName(std::move(name));
    copy->SetLocalScale(1);
    copy->KeepAcrossScenes();
    SkillRangeIndicatorRuntime::Tint(copy, SkillRangeIndicatorRuntime::MERC_TINT);
    return copy;
}

float ScaleToFit(float wanted, float size) {
    // A mesh with no extent on this axis keeps scale 1 rather than dividing by nearly nothing.
    return size > kNegligible ? wanted / size : 1;
}

}  // namespace

void SkillRangeIndicatorRuntime::Ensure() {
    if (!_inst && GameManager::Instance) _inst = GameManager::Instance->node->GetOrAdd<SkillRangeIndicatorRuntime>();
}

void SkillRangeIndicatorRuntime::OnFrame() {
    try {
        UpdatePlayer();
        UpdateMercenary();
    } catch (const std::exception&) {
        // Reported once, rather than in every frame.
        SetEnabled(false);
        throw;
    }
}

void SkillRangeIndicatorRuntime::OnDestroy() {
    // The copies outlive scenes, so no scene change would clear them away with this component.
    Destroy(_mcCircle);
    Destroy(_mcBar);
}

void SkillRangeIndicatorRuntime::UpdatePlayer() {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!hero || !hero->SkillIndicator || !hero->SkillIndicator2) return;

    const OBJ_STATE state = hero->m_ObjectState;
    if (IsUpAndAlive(hero) && IsSkillState(state)) {
        // A change from one skill state to another goes on below and sets the indicators again.
        if (_pcShown && _pcLastState == state) return;
        if (!std::exchange(_pcTinted, true)) {
            Tint(hero->SkillIndicator->node, ZR_TINT);
            Tint(hero->SkillIndicator2, ZR_TINT);
        }
        hero->SkillIndicatorOn();
        _pcShown = true;
        _pcLastState = state;
        // A skill shown at 10.0 and over at 10.2 keeps its mark until 10.5; one of two seconds
        // loses it in the first frame after it ends.
        _pcHideAt = Time::Now() + MIN_SHOW_SEC;
    } else if (_pcShown && Time::Now() >= _pcHideAt) {
        hero->SkillIndicator->node->SetActive(false);
        hero->SkillIndicator2->SetActive(false);
        _pcShown = false;
    }
}

void SkillRangeIndicatorRuntime::UpdateMercenary() {
    const Ref<ObjectControl> mercenary = MercenaryControl::Instance;
    if (IsUpAndAlive(mercenary) && mercenary->m_ObjectState == OBJ_STATE::SKILL1 && mercenary->Skills[0] != nullptr) {
        // Set even if ShowMercenary draws nothing for this kind of skill, so that it is not tried
        // again in every frame.
        if (std::exchange(_mcShown, true)) return;
        ShowMercenary(mercenary, *mercenary->Skills[0]);
        _mcHideAt = Time::Now() + MIN_SHOW_SEC;
    } else if (_mcShown && Time::Now() >= _mcHideAt) {
        HideMercenary();
        _mcShown = false;
    }
}

void SkillRangeIndicatorRuntime::ShowMercenary(Ref<ObjectControl> mercenary, const Tables::Skill& skill) {
    if (skill.SkillRadius <= 0) return;

    const Ref<Node> caster = mercenary->node;
    // Without a target, the point lies the skill's range ahead; at least 1, so that there is a
    // direction to point in.
    const Vec3 aim = mercenary->m_TargetObject
                         ? mercenary->m_TargetObject->node->Position()
                         : caster->Position() + caster->Forward() * static_cast<float>(std::max(skill.SkillRange, 1));
    const auto type = static_cast<SKILL_TYPE>(skill.SkillType);
    if (type == SKILL_TYPE::SHOOT_Pier && EnsureBar()) {
        ShowBar(caster, aim, skill);
    } else if (type == SKILL_TYPE::SHOOT_Exp && EnsureCircle()) {
        _mcCircleR->degree = 360;
        _mcCircleR->radius = static_cast<float>(skill.SkillRadius);
        _mcCircle->SetLocalPose(aim.WithY(caster->Position().y + kLift), Quat::Identity, Vec3::One);
        _mcCircle->SetActive(true);
    }
}

/// From the caster through the aim point, and on by the skill's width.
void SkillRangeIndicatorRuntime::ShowBar(Ref<Node> caster, Vec3 aim, const Tables::Skill& skill) {
    Vec3 way = (aim - caster->Position()).Flat();
    // With the target on the caster's own spot there is no direction, so the caster's facing is
    // used.
    if (way.SqrLength() < kNegligible) way = caster->Forward().Flat();
    const Vec3 direction = way.Normalized();

    const Bounds box = _mcBarMf && _mcBarMf->mesh ? _mcBarMf->mesh->LocalBounds() : Bounds::FromSize({}, Vec3::One);
    // A target 6 away and a width of 3 make a bar of 9. On a mesh 10 long and 10 wide that is a z
    // scale of 0.9, and a radius of 1, so 2 across, gives 0.2 for x.
    const float length = way.Length() + static_cast<float>(std::max(skill.SkillWidth, 0));
    const Vec3 scale{ScaleToFit(2 * static_cast<float>(skill.SkillRadius), box.Size().x), 0.5F,
                     ScaleToFit(length, box.Size().z)};

    // Puts the mesh's near edge at the caster wherever its origin lies. In the same example, with
    // the mesh centred, Min().z is -5 and the node moves 4.5 forward.
    const Vec3 position = caster->Position() - direction * box.Min().z * scale.z + Vec3::Up * kLift;
    _mcBar->SetLocalPose(position, Quat::Look(direction), scale);
    _mcBar->SetActive(true);
}

void SkillRangeIndicatorRuntime::HideMercenary() {
    if (_mcCircle) _mcCircle->SetActive(false);
    if (_mcBar) _mcBar->SetActive(false);
}

bool SkillRangeIndicatorRuntime::EnsureCircle() {
    if (_mcCircle) return true;
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!hero || !hero->SkillIndicator) return false;

    const Ref<Node> copy = CopyForMercenary(hero->SkillIndicator->node, "MercSkillRangeCircle");
    // A circle is drawn only by a sector's renderer: a copy without one could never be sized.
    const Ref<CircularSectorMeshRenderer> sector = copy->Get<CircularSectorMeshRenderer>();
    if (!sector) {
        copy->Destroy();
        return false;
    }
    _mcCircle = copy;
    _mcCircleR = sector;
    return true;
}

bool SkillRangeIndicatorRuntime::EnsureBar() {
    if (_mcBar) return true;
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!hero || !hero->SkillIndicator2) return false;

    _mcBar = CopyForMercenary(hero->SkillIndicator2, "MercSkillRangeBar");
    _mcBarMf = _mcBar->Get<MeshRenderer>();
    return true;
}

void SkillRangeIndicatorRuntime::Tint(Ref<Node> indicator, Color color) {
    if (!indicator) return;

    const Shader* unlit = Shader::Find("Shaders/SkillRangeUnlit");
    // ZR_TINT gives 255_153_51. Alpha is left out of the key, being FILL_ALPHA for each tint.
    const std::string suffix =
        Concat(TruncToInt(color.r * 255), '_', TruncToInt(color.g * 255), '_', TruncToInt(color.b * 255));
    const Color fill = color.WithAlpha(FILL_ALPHA);
    for (const Ref<Renderer>& renderer : indicator->GetAllInChildren<Renderer>()) {
        if (unlit != nullptr) {
            renderer->SetSharedMaterial(CachedMat("unlit_" + suffix, unlit, nullptr, fill, Color::Black));
        } else if (const MaterialPtr own = renderer->SharedMaterial()) {
            // Each source material needs a copy of its own, so its address joins the colour in the
            // key.
            const std::string key = Concat("fb_", reinterpret_cast<std::uintptr_t>(own.get()), '_', suffix);
            renderer->SetSharedMaterial(CachedMat(key, nullptr, own, fill, color.WithAlpha(1)));
        }
    }
}

MaterialPtr SkillRangeIndicatorRuntime::CachedMat(const std::string& key, const Shader* shader,
                                                  const MaterialPtr& source, Color fill, Color emission) {
    static std::map<std::string, MaterialPtr> materials;
    [[maybe_unused]] static const bool kept = RunState::Keep(materials);
    // A reference into the map: a new key holds an empty pointer, which the assignments below
    // fill. A key already filled returns its material and ignores the other arguments, so whatever
    // changes the look must be part of the key.
    MaterialPtr& material = materials[key];
    if (material) return material;

    if (shader != nullptr) {
        material = std::make_shared<Material>(*shader);
        material->renderQueue = RenderQueues::kTransparent;
    } else {
        // Without a shader there has to be a source; Tint passes over renderers that have none.
        material = std::make_shared<Material>(*source);
        material->values.emission = emission;
    }
    material->name = "SkillRangeIndicator_" + key;
    material->values.color = fill;
    return material;
}

void SkillIndicator::OnDrag() {
    constexpr float kTurnRate = 5;
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!hero || !hero->SkillIndicator || !hero->SkillIndicator2) return;

    const Vec2 drag = Input::PointerDelta();
    const Quat wanted = Quat::Look({drag.x, 0, drag.y});
    for (const Ref<Node>& indicator : {hero->SkillIndicator->node, hero->SkillIndicator2}) {
        // Each call goes a share of the way: a frame of 0.02 seconds gives 0.1, a tenth of the
        // remaining turn.
        indicator->SetRotation(Quat::Lerp(indicator->Rotation(), wanted, Time::Delta() * kTurnRate));
    }
}

}  // namespace vorlane
