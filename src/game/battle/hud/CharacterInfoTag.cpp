/*
 * Binds a pooled tag to an actor, makes it a gauge or a line of text, and keeps it above the
 * actor's head. `SetTag` stores the actor and type first, since the height and the sprite follow
 * from them; `SetPosition` then adds that height to the actor's projected feet. `InitTag` undoes
 * the binding on both sides, and an empty `target` marks the tag as free. `isOn` keeps the
 * show-tags setting as last read, for the methods that show text or gauge parts.
 */
#include "game/battle/hud/CharacterInfoTag.h"

#include "base/Format.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/app/settings/UISetting.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/battle/hud/BossStatusResist.h"
#include "game/content/cosmetics/MountCostume.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/InGameUtil.h"
#include "platform/Preferences.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"
#include "widgets/UiEffect.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

/// From an actor's feet on the screen to its lowest tag.
constexpr float kHeadHeight = 80;
/// The heroes grow in a fever.
constexpr float kFeverLift = 30;
/// Where a free tag waits, so that it does not flash up on its last actor before it is placed on the next.
constexpr Vec3 kParkingPlace{0, 1000, 0};

bool IsGauge(TAG_TYPE type) {
    return type == TAG_TYPE::HP_GAUGE || type == TAG_TYPE::MP_GAUGE || type == TAG_TYPE::COOLTIME_SKILL;
}

// Heights above `kHeadHeight`. A player with a title has its lines at 28, 35, 55, 72 and 89;
// without one the level comes down to 70.
float HeroTagHeight(TAG_TYPE type, bool isPlayer) {
    switch (type) {
        case TAG_TYPE::HP_GAUGE: return 35;
        case TAG_TYPE::MP_GAUGE: return 28;
        case TAG_TYPE::NICKNAME: return 55;
        case TAG_TYPE::TITLE: return isPlayer ? 72 : 0;
        case TAG_TYPE::LEVEL: return isPlayer && AccountManager::Instance()->currentEquipedTitle > 0 ? 89 : 70;
        default: return 0;
    }
}

float OtherTagHeight(OBJ_TYPE actor, TAG_TYPE type) {
    struct Height {
        OBJ_TYPE actor;
        TAG_TYPE type;
        float units;
    };
    constexpr Height kHeights[] = {
        {OBJ_TYPE::BOSS, TAG_TYPE::HP_GAUGE, 30},      {OBJ_TYPE::BOSS, TAG_TYPE::COOLTIME_SKILL, 20},
        {OBJ_TYPE::PET, TAG_TYPE::LEVEL, 15},          {OBJ_TYPE::MERCENARY, TAG_TYPE::LEVEL, 35},
        {OBJ_TYPE::MERCENARY, TAG_TYPE::NICKNAME, 20},
    };
    for (const Height& height : kHeights) {
        if (height.actor == actor && height.type == type) return height.units;
    }
    return 0;
}

std::string_view GaugeSpriteFor(const ObjectControl& actor, TAG_TYPE type) {
    if (actor.IsHeroKind() && type == TAG_TYPE::MP_GAUGE) return "hp_gauge_005";
    if (actor.IsHeroKind() && type == TAG_TYPE::HP_GAUGE) return "hp_gauge_007";
    if (actor.ObjectType == OBJ_TYPE::SAFEOBJECT) return "hp_gauge_007";
    return type == TAG_TYPE::COOLTIME_SKILL ? "hp_gauge_018" : "hp_gauge_002";
}

/// In world units: how much higher than usual the actor's head is, because it rides or is a large monster.
float LiftOf(Ref<ObjectControl> actor) {
    if (!actor->IsMonsterOrGoblin() || !actor->bodyRenderer) return MountCostume::TagLift(actor);
    constexpr float kUsualHeight = 2;
    // Any higher, and a giant's numbers would leave the screen.
    constexpr float kMostLift = 2;
    // A body whose top is at 3.5 gives 1.5; one at 5 would give 3 and is held to 2.
    return Clamp(actor->bodyRenderer->WorldBounds().Max().y - kUsualHeight, 0, kMostLift);
}

}  // namespace

bool CharacterInfoTag::AreTagsShown() {
    return Preferences::GetInt(kShowTagsKey, 1) == 1;
}

void CharacterInfoTag::InitTag() {
    SetActiveChildsForText(true);
    SetGauge(1);
    gaugeSpr->SetAlpha(1);
    for (const Ref<Node>& spot : numberSpots) spot->SetLocalPosition(Vec3::Zero);
    for (const Ref<Label>& label : DamageTextList) {
        // Cancelled first, or a running tween would overwrite the zero scale.
        TweenScale::Cancel(label->node);
        label->node->SetLocalScale(0);
        label->SetText("");
        label->node->SetActive(false);
    }
    awaitedNumbers.clear();
    node->SetPosition(kParkingPlace);
    UiElement::Of(node)->SetAlpha(1);
    HideEffects();

    // Needs the old `target`, so it comes before that is emptied. The actor's field is cleared
    // only while it names this tag, so that another tag serving the same type is not dropped.
    if (target && target->tagControl.TagOf(tagType) == this) target->tagControl.TagOf(tagType) = nullptr;
    target = nullptr;
    targetForPosition = nullptr;
    node->SetActive(false);
}

void CharacterInfoTag::HideEffects() {
    for (BuffEffect& effect : buffEffectDic) {
        effect.icon->SetActive(false);
        // A leftover key would let a buff of the next actor match this entry.
        effect.buffKey = 0;
    }
    InGameUtil::SetActive(false, criAnims);
}

void CharacterInfoTag::SetTag(Ref<ObjectControl> actor, TAG_TYPE type) {
    target = actor;
    tagType = type;
    SetPosY();
    SetgaugeObj();
    node->SetActive(true);
    BossStatusResistIcon::OnTagSet(this);
}

void CharacterInfoTag::SetPosY() {
    if (!target->IsHeroKind()) {
        posY = OtherTagHeight(target->ObjectType, tagType);
        damageParentObj->SetLocalPosition(Vec3::Zero);
        return;
    }
    const bool isPlayer = target->ObjectType == OBJ_TYPE::PLAYER;
    posY = HeroTagHeight(tagType, isPlayer);
    if (BattleState::InFever()) posY += kFeverLift;

    // A hero's numbers start above its level, the highest of its lines, which they would otherwise cover.
    const float levelLine = HeroTagHeight(TAG_TYPE::LEVEL, isPlayer) - HeroTagHeight(TAG_TYPE::HP_GAUGE, isPlayer);
    // Counted from the health gauge's own height, as its tag carries the numbers: for a player
    // with a title 89 - 35 + 25 = 79, without one 60.
    damageParentObj->SetLocalPosition({0, levelLine + posYPlayerDamage, 0});
}

void CharacterInfoTag::SetgaugeObj() {
    gaugeSpr->SetSprite(GaugeSpriteFor(*target, tagType));
}

// Out of sight the tag turns transparent but stays active, because the manager places only active
// tags and would not bring it back.
void CharacterInfoTag::SetPosition(const Camera& camera) {
    if (!target) {
        // Its actor was destroyed without giving it back.
        InitTag();
        return;
    }
    const Ref<Node> anchor = targetForPosition ? targetForPosition : target->node;
    // The lift is in world units, so it goes in before the projection; the head height and `posY`
    // are in the widgets' units and are added after it.
    const Vec3 viewport = camera.WorldToViewport(anchor->Position() + Vec3::Up * LiftOf(target));
    const Vec3 feet = node->Parent()->PointToLocal(UiScreen::FromViewport({viewport.x, viewport.y}));
    // Feet at y = 100.4 put a hero's health gauge at 100 + 80 + 35 = 215, or at 245 in a fever.
    node->SetLocalPosition({RoundHalfEven(feet.x), RoundHalfEven(feet.y) + kHeadHeight + posY, 0});
    // Its actor's feet just past the screen's side, the tag would still be drawn there, cut at the edge and under the
    // HUD's pieces, which only actors in sight move aside from. It leaves the screen with its actor.
    UiElement::Of(node)->SetAlpha(InSight(camera, anchor->Position()) ? 1 : 0);
}

bool CharacterInfoTag::InSight(const Camera& camera, Vec3 feet) {
    const Vec3 seen = camera.WorldToViewport(feet);
    // A point behind the camera can still have x and y between 0 and 1, so its depth is checked
    // too.
    return seen.z >= 0 && seen.x >= 0 && seen.x <= 1 && seen.y >= 0 && seen.y <= 1;
}

void CharacterInfoTag::SetActiveTag() {
    gaugeSpr->SetColor(Color::White);
    isOn = AreTagsShown();
    // A free tag only takes note of the setting and stays hidden until it is bound.
    if (target) {
        InGameUtil::SetActive(isOn && IsGauge(tagType), tagObjs);
        infoText->node->SetActive(isOn && !IsGauge(tagType));
        // Switching off leaves the node active, for the numbers and the buff effects.
        if (isOn) node->SetActive(true);
    }
    BossStatusResistIcon::OnTagSet(this);
}

void CharacterInfoTag::SetActiveChildsForText(bool active) {
    infoText->SetText("");
    infoText->node->SetActive(false);
    InGameUtil::SetActive(active && isOn, tagObjs);
}

void CharacterInfoTag::SetTagText(const std::string& text) {
    SetActiveChildsForText(false);
    std::string shown = tagType == TAG_TYPE::LEVEL ? Format(STR_INFO_LEVEL, text) : text;
    // Wrapped after the level format, so that the colour covers the whole of "Lv.12".
    if (target && target->ObjectType == OBJ_TYPE::ARENA_ENEMY) shown = Format("[FF4040]{0}[-]", shown);

    infoText->SetText(shown);
    infoText->node->SetActive(isOn);
    node->SetActive(isOn);
}

void CharacterInfoTag::SetGaugeTween(float value, float duration) {
    TweenFill::Begin(gaugeObj, duration < 0 ? fillSpeed : duration, value);
}

void CharacterInfoTag::SetGauge(float value) {
    // A tween still running, perhaps from the tag's last actor, would overwrite the value.
    TweenFill::Cancel(gaugeObj);
    gaugeSpr->SetFillAmount(value);
}

void CharacterInfoTag::SetActiveBuffIcon(bool show, std::string_view effectName, int buffKey) {
    // The setting refuses only new effects; hiding goes on, so that one shown before the switch
    // can still be removed.
    if (show && !UISetting::canPlayEffect) return;

    for (BuffEffect& effect : buffEffectDic) {
        // Key 0 means no buff, and must not match every idle entry.
        const bool showsThisBuff = effect.buffKey != 0 && effect.buffKey == buffKey;
        if (!showsThisBuff && effect.icon->Name() != effectName) continue;

        if (!show) {
            effect.buffKey = 0;
        } else if (effect.buffKey == 0) {
            // The first buff keeps the entry: if 9 arrives under the same name while 7 is shown,
            // the key stays 7, and hiding by that name still clears it.
            effect.buffKey = buffKey;
        }
        effect.icon->SetActive(show);
    }
    LayOutBuffIcons();
}

void CharacterInfoTag::OnLateFrame() {
    // Catches effects that were switched without a layout, as `HideEffects` does. Before the first
    // layout there is nothing to compare with.
    if (_buffLayoutCount >= 0 && _buffLayoutCount != CountBuffIcons()) LayOutBuffIcons();
}

int CharacterInfoTag::CountBuffIcons() const {
    const auto isShown = [](const BuffEffect& effect) { return effect.icon->ActiveSelf(); };
    return static_cast<int>(std::ranges::count_if(buffEffectDic, isShown));
}

void CharacterInfoTag::LayOutBuffIcons() {
    _buffLayoutCount = CountBuffIcons();
    // Centres the row on the tag: two effects stand at -35 and 35, three at -70, 0 and 70. Hidden
    // ones take up no place.
    float x = static_cast<float>(1 - _buffLayoutCount) * BUFF_ICON_SPACING / 2;
    for (const BuffEffect& effect : buffEffectDic) {
        if (!effect.icon->ActiveSelf()) continue;
        effect.icon->SetLocalPosition({x, effect.icon->LocalPosition().y, 0});
        x += BUFF_ICON_SPACING;
    }
}

}  // namespace vorlane
