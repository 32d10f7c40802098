// The numbers and words that rise from an actor's health gauge.

#include "base/Random.h"
#include "base/Strings.h"
#include "engine/FrameLoop.h"
#include "game/app/settings/UISetting.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/DestroyObjectControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/SafeObjectControl.h"
#include "game/battle/hud/CharacterInfoTag.h"
#include "game/battle/hud/OffObjTimer.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"
#include "widgets/UiEffect.h"

namespace vorlane {
namespace {

constexpr int kCriticalFont = 40;
constexpr float kCriticalScale = 3;
constexpr float kCriticalSettleSeconds = 0.1F;
constexpr float kResonanceScale = 1.4F;
/// Numbers that appear together start to move up to this much apart.
constexpr float kMostJitter = 0.3F;
// Added to both the rise and the fade, so a buff's name stands at its starting place for 1.5 s
// longer.
constexpr float kBuffNameDelay = 1.5F;

constexpr Color kCriticalYellow{1, 0.92156863F, 0.015686275F};
constexpr Color kHurtOrange{1, 0.5F, 0};
constexpr Color kBrownOutline = Color::Hex(0x46382a);
constexpr const char* kCompanionColor = "[14d0d0]";

/// A straight move of a label, in its parent's space.
struct Drift {
    Vec2 from;
    Vec2 to;
    float seconds;
    float delay;
};

constexpr Drift kRise{{0, 20}, {0, 50}, 0.3F, 0.1F};
constexpr Drift kDodgeAside{{0, 20}, {35, 25}, 0.3F, 0};
constexpr Drift kMissAside{{0, 20}, {-35, 25}, 0.3F, 0};
constexpr Drift kCriticalRise{{0, 10}, {0, 25}, 0.9F, 0.3F};
// Resonance rises to the right of the hit's own number, which starts at x = 0, and further out
// still when it is critical.
constexpr Drift kResonanceRise{{45, 30}, {55, 65}, 0.35F, 0.1F};
constexpr Drift kCriticalResonanceRise{{70, 60}, {85, 95}, 0.35F, 0.1F};

// Where no picture is made, a label's rise and fade are the eye's alone: nothing but the placing of the numbers at a
// look reads them, which sets what they left to it first (`ShowAwaitedNumbers`), and the ring's next number on the
// label sets it before it begins again. A drawn run moves them at every frame.
void Move(Label& label, const Drift& drift, float extraDelay = 0) {
    // Begin is given only the end of the way, so the start has to be set on the node first.
    label.node->SetLocalPosition(drift.from);
    TweenPosition::Begin(label.node, drift.seconds, drift.to, drift.delay + extraDelay)->forTheEye =
        !FrameLoop::PicturesMade();
}

void FadeOut(Label& label, float delay = 0.5F, float seconds = 0.2F) {
    // A fade of the ring's last round on this label may still be under way, with its value left to a look.
    if (const Ref<TweenAlpha> fading = label.node->Get<TweenAlpha>()) fading->ShowAwaited();
    // Has to come after the old fade is settled, whose value would otherwise overwrite the full
    // alpha.
    label.SetAlpha(1);
    TweenAlpha::Begin(label.node, seconds, 0, delay)->forTheEye = !FrameLoop::PicturesMade();
}

float Jitter() {
    return Random::Range(0.0F, kMostJitter);
}

/// The markup that starts an element's colour; nothing for a normal attack.
std::string ColorOf(SKILLPROPERTILS element) {
    switch (element) {
        case SKILLPROPERTILS::NONE: return "[C7C3BF]";
        case SKILLPROPERTILS::FIRE: return "[E54F2C]";
        case SKILLPROPERTILS::WATER: return "[3357D7]";
        case SKILLPROPERTILS::EARTH: return "[FFC13D]";
        case SKILLPROPERTILS::WIND: return "[11A017]";
        case SKILLPROPERTILS::LIGHT: return "[FFFFFF]";
        case SKILLPROPERTILS::DARK: return "[383040]";
        default: return {};
    }
}

// The order of the cases decides: a heal is a bare number whoever made it, a dodge or a miss is a
// word, and a critical or a normal attack shows the number without a prefix. What is left is a
// plain skill hit: with FIRE it starts "[E54F2C]SKILL ", or "[14d0d0]SKILL " when a companion
// struck. A critical skill hit therefore shows neither "SKILL" nor its element's colour.
std::string HitText(const CharacterInfoTag::HitWords& words) {
    const auto [amount, isCritical, hitType, element, byCompanion] = words;
    const std::string number = CharacterInfoTag::DmgStr(amount);
    if (hitType == HIT_TYPE::HEAL) return number;

    const std::string color = byCompanion ? kCompanionColor : "";
    if (hitType == HIT_TYPE::DODGE) return color + UiManager::GetText("UI_HP_GAUGE_DODGE");
    if (hitType == HIT_TYPE::MISS) return color + UiManager::GetText("UI_HP_GAUGE_MISS");
    if (isCritical || element == SKILLPROPERTILS::ATTACK) return color + number;
    return (byCompanion ? color : ColorOf(element)) + "SKILL " + number;
}

std::string DotName(ITEM_OPTION kind) {
    switch (kind) {
        case ITEM_OPTION::BURNS: return UiManager::GetText("Skill_DOT_Damage_Type_1");
        case ITEM_OPTION::POISON: return UiManager::GetText("Skill_DOT_Damage_Type_2");
        case ITEM_OPTION::BLEEDING: return UiManager::GetText("Skill_DOT_Damage_Type_3");
        default: return {};
    }
}

bool IsCompanion(Ref<ObjectControl> actor) {
    return actor && actor->IsColleagueType();
}

double MaxHealthOf(ObjectControl& actor) {
    // ObjectType alone decides the casts, so it has to agree with the actor's real class. Only the
    // player's maximum goes through BuffedStat.
    switch (actor.ObjectType) {
        case OBJ_TYPE::PLAYER: return actor.BuffedStat(STAT::HP, BUFF_STAT::HP_MAX);
        case OBJ_TYPE::SAFEOBJECT: return static_cast<SafeObjectControl&>(actor).maxHP;
        case OBJ_TYPE::DESTROYOBJ: return static_cast<double>(static_cast<DestroyObjectControl&>(actor).maxHP);
        default: return actor.StatOf(STAT::HP);
    }
}

float HealthShare(ObjectControl& actor) {
    const double full = MaxHealthOf(actor);
    // The division is done in doubles, since integers would give 0 for any wounded actor: 750 of
    // 1000 is 0.75. A maximum of 0 gives an empty gauge, not a division by zero.
    return full > 0 ? static_cast<float>(static_cast<double>(actor.HealthPoint) / full) : 0;
}

void ShowHealth(Ref<Sprite> bar, Ref<ObjectControl> actor) {
    if (bar && actor) bar->SetFillAmount(HealthShare(*actor));
}

}  // namespace

std::string CharacterInfoTag::DmgStr(double amount) {
    return amount > 0 ? Utility::ToPowerString(amount) : "0";
}

void CharacterInfoTag::SetDamage(double amount, CRITICAL_TYPE criType, HIT_TYPE hitType, SKILLPROPERTILS element,
                                 int elementBonus, Ref<ObjectControl> hitter) {
    // Runs ahead of CanFloat, so the arena's bars follow the health even when this tag cannot show
    // a number.
    SetArenaHP();
    if (!CanFloat()) return;
    // The gauge moves even for a player who has switched the numbers off.
    SetGaugeTween(HealthShare(*target));
    const Ref<Label> label = PrepareLabel();
    // Null means that the player has switched the numbers off; the ring then does not advance.
    if (!label) return;

    const bool isCritical = criType != CRITICAL_TYPE::NONE;
    SetHitText(*label, {amount, isCritical, hitType, element, IsCompanion(hitter)});
    if (isCritical) {
        ShowCritical(*label, criType, hitType, hitter);
    } else {
        // The element's bonus matters only here, as a critical takes its colour in ShowCritical.
        label->SetColor(PlainColor(hitType, element, elementBonus, hitter));
        ShowPlain(*label, hitType, element);
    }
    FadeOut(*label);
    // Comes last, because the font, text and burst helpers above find their slot through the
    // current index.
    AdvanceLabel();
}

void CharacterInfoTag::ShowCritical(Label& label, CRITICAL_TYPE criType, HIT_TYPE hitType, Ref<ObjectControl> hitter) {
    if (hitType == HIT_TYPE::HEAL) {
        // A critical heal on anyone else keeps the white that PrepareLabel has set.
        if (target->ObjectType == OBJ_TYPE::PLAYER) label.SetColor(Color::Green);
    } else {
        // A burst needs a known hitter that is no monster. Without a hitter the number still turns
        // yellow below, as a null actor is no companion.
        if (hitter && !hitter->IsMonsterObjType()) PlayCriAnim(criType);
        // A companion's number stays white here because HitText has already given it a colour by
        // markup.
        if (!IsCompanion(hitter)) label.SetColor(kCriticalYellow);
    }

    label.bold = true;
    label.italic = true;
    SetNumberFont(label, kCriticalFont);
    // The number appears at three times its size and shrinks to normal within 0.1 s. PrepareLabel
    // cancels this tween when the label is used again.
    label.node->SetLocalScale(kCriticalScale);
    TweenScale::Begin(label.node, kCriticalSettleSeconds, Vec3::One);
    Move(label, kCriticalRise, Jitter());
}

Color CharacterInfoTag::PlainColor(HIT_TYPE hitType, SKILLPROPERTILS element, int elementBonus,
                                   Ref<ObjectControl> hitter) const {
    const OBJ_TYPE kind = target->ObjectType;
    // On the player only heal or harm matters; the element and its bonus are ignored.
    if (kind == OBJ_TYPE::PLAYER) return hitType == HIT_TYPE::HEAL ? Color::Green : kHurtOrange;

    // A normal attack on a monster is never shown as resisted, unless a companion made it.
    const bool isMonster =
        kind != OBJ_TYPE::SAFEOBJECT && kind != OBJ_TYPE::DESTROYOBJ && kind != OBJ_TYPE::ARENA_ENEMY;
    // With a bonus below 0, the hero's normal attack on a monster stays white, while a companion's
    // turns grey, as does a skill hit.
    const bool staysWhite = isMonster && element == SKILLPROPERTILS::ATTACK && !IsCompanion(hitter);
    return elementBonus < 0 && !staysWhite ? Color::Gray : Color::White;
}

void CharacterInfoTag::ShowPlain(Label& label, HIT_TYPE hitType, SKILLPROPERTILS element) {
    // The ring may return to this slot while the burst of its last critical is still up.
    HideCriAnim();
    if (element == SKILLPROPERTILS::NONE || element == SKILLPROPERTILS::EARTH || element == SKILLPROPERTILS::LIGHT) {
        label.outlineColor = kBrownOutline;
    }
    switch (hitType) {
        case HIT_TYPE::HIT: Move(label, kRise, Jitter()); break;
        case HIT_TYPE::DODGE: Move(label, kDodgeAside); break;
        case HIT_TYPE::MISS: Move(label, kMissAside); break;
        // Other kinds, heals among them, stay at the start of the rise and only fade.
        default: label.node->SetLocalPosition(kRise.from); break;
    }
}

void CharacterInfoTag::SetResonanceDamage(double amount, CRITICAL_TYPE criType) {
    // CanFloat has to be asked first, since PrepareLabel indexes a list that may be empty.
    const Ref<Label> label = CanFloat() ? PrepareLabel() : nullptr;
    if (!label) return;
    HideCriAnim();

    const bool isCritical = criType != CRITICAL_TYPE::NONE;
    label->bold = true;
    label->italic = isCritical;
    SetNumberText(*label,
                  Format("[B48CFF]{0} {1}", UiText::Get("UI_HP_GAUGE_RESONANCE", "공명", "Resonance"), DmgStr(amount)));
    label->node->SetLocalScale(isCritical ? kCriticalScale : kResonanceScale);

    // It follows the hit that caused it.
    const float lag = Random::Range(0.0F, 0.15F) + 0.12F;
    Move(*label, isCritical ? kCriticalResonanceRise : kResonanceRise, lag);
    // The fade shares the lag of the rise. With a lag of 0.2 s the number moves from 0.3 s to 0.65
    // s and fades from 0.8 s to 1.05 s.
    FadeOut(*label, lag + 0.6F, 0.25F);
    AdvanceLabel();
}

void CharacterInfoTag::SetDotDamage(double amount, ITEM_OPTION kind) {
    SetArenaHP();
    if (CanFloat()) BeginTweenLabel(Format("{0} {1}", DotName(kind), DmgStr(amount)), 0);
}

void CharacterInfoTag::SetBuffText(const std::string& text, SKILLPROPERTILS element) {
    if (CanFloat()) BeginTweenLabel(ColorOf(element) + text, kBuffNameDelay);
}

void CharacterInfoTag::BeginTweenLabel(const std::string& text, float extraDelay) {
    const Ref<Label> label = PrepareLabel();
    if (!label) return;

    SetNumberText(*label, text);
    // The extra delay goes to the rise and the fade alike; given to the rise alone, the text would
    // fade before it moved.
    Move(*label, kRise, Jitter() + extraDelay);
    FadeOut(*label, 0.5F + extraDelay);
    AdvanceLabel();
}

// The callers rely on this: they dereference the target, PrepareLabel reads the list, and
// AdvanceLabel divides by its size.
bool CharacterInfoTag::CanFloat() const {
    return tagType == TAG_TYPE::HP_GAUGE && target && !DamageTextList.empty() && UiManager::Instance &&
           !UiManager::Instance->isEnd;
}

Ref<Label> CharacterInfoTag::PrepareLabel() {
    // Brings the index back into range in case the list has become shorter since the last number.
    if (damageTextListIndex < 0 || damageTextListIndex >= std::ssize(DamageTextList)) damageTextListIndex = 0;
    const Ref<Label> label = DamageTextList.at(damageTextListIndex);

    const bool isWanted = UISetting::IsDamageTxt;
    label->node->SetActive(isWanted);
    if (!isWanted) {
        // Drops what still waits for this label, or the next look would write an old number into
        // it.
        if (damageTextListIndex < std::ssize(awaitedNumbers)) awaitedNumbers[damageTextListIndex] = {};
        return nullptr;
    }

    // The tweens are cancelled before the pose is reset, or they would go on moving the label from
    // its new start. The alpha is left to FadeOut.
    TweenPosition::Cancel(label->node);
    TweenScale::Cancel(label->node);
    label->node->ResetLocalPose();
    numberSpots.at(damageTextListIndex)->SetLocalPosition(Vec3::Zero);
    label->SetColor(Color::White);
    SetNumberFont(*label, sizeFont);
    label->bold = false;
    label->italic = false;
    return label;
}

// Writes the text to the label at once when pictures are made; otherwise it only keeps it for
// ShowAwaitedNumbers. An entry holds either a text or a hit, so setting one clears the other; with
// both set, the hit would be written over the text.
void CharacterInfoTag::SetNumberText(Label& label, std::string text) {
    if (FrameLoop::PicturesMade()) {
        // The list of awaited numbers gets its size only on the undrawn path, so it can be shorter
        // than the ring here.
        if (damageTextListIndex < std::ssize(awaitedNumbers)) {
            awaitedNumbers[damageTextListIndex].text.reset();
            awaitedNumbers[damageTextListIndex].hit.reset();
        }
        label.SetText(text);
        return;
    }
    awaitedNumbers.resize(DamageTextList.size());
    AwaitedNumber& awaited = awaitedNumbers.at(damageTextListIndex);
    awaited.text = std::move(text);
    awaited.hit.reset();
}

// Undrawn, it keeps the hit's values instead of the finished text. Numbers that the ring replaces
// before anyone looks are then never formatted.
void CharacterInfoTag::SetHitText(Label& label, const HitWords& words) {
    if (FrameLoop::PicturesMade()) return SetNumberText(label, HitText(words));
    awaitedNumbers.resize(DamageTextList.size());
    AwaitedNumber& awaited = awaitedNumbers.at(damageTextListIndex);
    awaited.hit = words;
    awaited.text.reset();
}

void CharacterInfoTag::SetNumberFont(Label& label, int size) {
    if (FrameLoop::PicturesMade()) {
        if (damageTextListIndex < std::ssize(awaitedNumbers)) awaitedNumbers[damageTextListIndex].fontSize.reset();
        label.SetFontSize(size);
        return;
    }
    awaitedNumbers.resize(DamageTextList.size());
    // Only the last size counts: for a critical, PrepareLabel asks for sizeFont and ShowCritical
    // then for 40, and the label is given just the 40.
    awaitedNumbers.at(damageTextListIndex).fontSize = size;
}

// Brings the labels up to date for a look at an undrawn run: first the places and alphas that the
// tweens have reached, then the sizes and texts. Each value is taken out as it is used, so a
// second look does not lay out the same text again.
void CharacterInfoTag::ShowAwaitedNumbers() {
    for (const Ref<Label>& label : DamageTextList) {
        if (const Ref<TweenPosition> rise = label->node->Get<TweenPosition>()) rise->ShowAwaited();
        if (const Ref<TweenAlpha> fade = label->node->Get<TweenAlpha>()) fade->ShowAwaited();
    }
    // Checks both sizes, since the awaited list may be empty or may differ in length from the
    // labels.
    for (std::size_t i = 0; i < awaitedNumbers.size() && i < DamageTextList.size(); ++i) {
        AwaitedNumber& awaited = awaitedNumbers[i];
        Label& label = *DamageTextList[i];
        // The size first, so that the text is laid out once, as it was set last.
        if (awaited.fontSize) label.SetFontSize(*std::exchange(awaited.fontSize, std::nullopt));
        if (awaited.text) label.SetText(*std::exchange(awaited.text, std::nullopt));
        if (awaited.hit) label.SetText(HitText(*std::exchange(awaited.hit, std::nullopt)));
    }
}

void CharacterInfoTag::AdvanceLabel() {
    // The serials grow with each number shown, so the label with the highest one is the latest.
    numberSerials.at(damageTextListIndex) = ++numbersShown;
    // With five labels, index 4 is followed by 0, and the oldest number is the next to be
    // replaced.
    damageTextListIndex = (damageTextListIndex + 1) % static_cast<int>(DamageTextList.size());
}

void CharacterInfoTag::SetArenaHP() const {
    const bool isArena = BattleState::InArena();
    if (tagType != TAG_TYPE::HP_GAUGE || !isArena) return;
    // Both bars are refreshed, whichever fighter this tag belongs to.
    ShowHealth(UiManager::Instance->MyHpBarImg, PlayerControl::Instance);
    ShowHealth(UiManager::Instance->EnemyHpBarImg, ArenaEnemyControl::Instance);
}

void CharacterInfoTag::PlayCriAnim(CRITICAL_TYPE criType) {
    constexpr const char* kClip = "animation";
    constexpr float kLingerSeconds = 0.1F;

    const Ref<UiEffect> burst = criAnims.at(damageTextListIndex);
    // The skin's name is the critical type's text in lower case, so the two sets of names have to
    // match.
    burst->SetSkin(ToLower(ToText(criType)));
    UiManager::SetSkeletonAnimation(burst, kClip, false);
    // The timer shows the burst at once and hides it 0.1 s after the clip ends: a clip of 0.8 s
    // stays up for 0.9 s. The last argument keeps the battle's speed out of it.
    criOffTimer.at(damageTextListIndex)->Init(burst->Duration(kClip) + kLingerSeconds, 0, false);
}

void CharacterInfoTag::HideCriAnim() {
    criAnims.at(damageTextListIndex)->node->SetActive(false);
}

}  // namespace vorlane
