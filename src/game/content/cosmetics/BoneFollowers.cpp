// Pieces of a model kept on other pieces after the animation has moved the bones: a pet's mouth and what it breathes,
// a second pair of wings, a weapon in a hand.

#include "game/content/cosmetics/BoneFollowers.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Errors.h"
#include "engine/Time.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/ObjectControl.h"

namespace vorlane {
namespace {

constexpr float kPivotToMouth = 0.5F;
constexpr float kLevelEnough = 0.000001F;
constexpr float kFlapStill = 0.001F;
constexpr float kTipLag = 0.9F;  ///< Radians the tips trail the roots by.
constexpr float kTurn = 2 * Math::kPi;
/// In the head bone's space, towards the snout, for a head without a jaw bone.
constexpr Vec3 kFrontOfHead{0, 0, 0.25F};

Ref<Node> BoneOf(const Node& model, std::string_view name) {
    return model.FindDeep(name);
}

}  // namespace

// ---- The mouth ----

void PetBreathMouth::Equip(Ref<AniEventListener> model) {
    Errors::Guard("PetBreathMouth::Equip", [&] {
        if (!model || model->node->Get<PetBreathMouth>()) return;
        const Ref<PetBreathMouth> mouth = model->node->Add<PetBreathMouth>();
        mouth->Head = BoneOf(*model->node, "Head");
        if (!mouth->Head) return;
        const Ref<Node> jaw = BoneOf(*model->node, "Jaw");
        mouth->HeadLocalOffset = jaw ? mouth->Head->PointToLocal(jaw->Position()) : kFrontOfHead;
    });
}

Vec3 PetBreathMouth::MouthPosition() const {
    if (Head) return Head->PointToWorld(HeadLocalOffset);
    return node->Position() + Vec3::Up * kPivotToMouth;
}

Vec3 PetBreathMouth::BreathForward() const {
    const Vec3 level = node->Forward().Flat();
    return level.SqrLength() <= kLevelEnough ? Vec3::Forward : level.Normalized();
}

bool PetBreathMouth::TryGetOrigin(Vec3& worldPos) const {
    worldPos = MouthPosition();
    return static_cast<bool>(Head);
}

// ---- What rides the mouth ----

void FxFollowMouth::Ride(const ObjectControl& actor, Ref<Node> effect) {
    const Ref<AniEventListener> model = actor.listener;
    if (!effect || !model || effect->Get<FxFollowMouth>()) return;
    const Ref<Node> breath = model->EffectTemplate(EFFECT_OBJ::ATTACK);
    if (!breath || breath->Name() != effect->Name() || !model->node->Get<PetBreathMouth>()) return;
    effect->Add<FxFollowMouth>();
}

void FxFollowMouth::OnEnable() {
    _looked = false;
    _mouth = nullptr;
    Follow();
}

void FxFollowMouth::Follow() {
    if (!_looked) {
        _looked = true;
        const Ref<ObjectControl> actor = node->GetInParents<ObjectControl>();
        const Ref<AniEventListener> model = actor ? actor->listener : nullptr;
        _mouth = model ? model->node->Get<PetBreathMouth>() : nullptr;
    }
    if (!_mouth) return;
    node->SetPosition(_mouth->MouthPosition());
    node->SetRotation(Quat::Look(_mouth->BreathForward(), Vec3::Up));
}

// ---- The second pair of wings ----

void PetWingFollow::Equip(Ref<AniEventListener> model) {
    Errors::Guard("PetWingFollow::Equip", [&] {
        if (!model || model->node->Get<PetWingFollow>()) return;
        std::vector<Ref<Node>> from, to;
        for (std::size_t i = 0; i < std::size(FOLLOWER_BONES); ++i) {
            from.push_back(BoneOf(*model->node, SOURCE_BONES[i]));
            to.push_back(BoneOf(*model->node, FOLLOWER_BONES[i]));
            if (!from.back() || !to.back()) return;
        }
        const Ref<PetWingFollow> wings = model->node->Add<PetWingFollow>();
        wings->src = std::move(from);
        wings->dst = std::move(to);
    });
}

void PetWingFollow::OnDisable() {
    _posInit = false;
    _moveW = 0;
}

void PetWingFollow::OnLateFrame() {
    if (src.empty() || dst.empty()) return;
    const std::size_t n = std::min(src.size(), dst.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (src[i] && dst[i]) dst[i]->SetLocalRotation(src[i]->LocalRotation());
    }

    const float dt = std::min(Time::Delta(), MAX_STEP);
    const Ref<Node> carrier = node->Parent() ? node->Parent() : node;
    const Vec3 sample = carrier->Position();
    if (!_posInit) {
        _posInit = true;
        _lastPos = sample;
        return;
    }
    float speed = dt > 0 ? Vec2::Distance(sample.XZ(), _lastPos.XZ()) / dt : 0;
    _lastPos = sample;
    if (speed > JUMP_SPEED) speed = 0;

    const bool moving = speed > MOVING_SPEED;
    const float step = dt * (moving ? FADE_IN : FADE_OUT);
    _moveW = std::clamp(_moveW + std::clamp((moving ? 1.0F : 0.0F) - _moveW, -step, step), 0.0F, 1.0F);

    if (n > 3 && _moveW > kFlapStill) {
        // Wrapped, so that a pet that walks for days keeps the precision of its flap.
        _phase = std::fmod(_phase + dt * FlapFreq * kTurn, kTurn);
        Flap();
    }
}

void PetWingFollow::Flap() {
    const Vec3 axis = node->Forward();
    const float a = FlapSign * std::sin(_phase) * FlapAngle * _moveW;
    const float t = FlapSign * std::sin(_phase - kTipLag) * FlapTipAngle * _moveW;
    // Roots first: a tip turns on top of its world rotation, which its root's turn has already moved.
    const std::pair<std::size_t, float> turns[] = {{0, a}, {2, -a}, {1, t}, {3, -t}};
    for (const auto& [index, degrees] : turns) {
        if (const Ref<Node>& bone = dst[index]) bone->SetRotation(Quat::AngleAxis(degrees, axis) * bone->Rotation());
    }
}

// ---- A weapon in a hand ----

void WeaponGripFollow::OnLateFrame() {
    if (!hand || weight <= 0) return;
    const Vec3 target = hand->PointToWorld(gripInHand);
    if (weight >= 1) {
        node->SetPosition(target);
        return;
    }
    const Vec3 base = node->Parent() ? node->Parent()->Position() : node->Position();
    node->SetPosition(base + (target - base) * weight);
}

}  // namespace vorlane
