#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/RunState.h"
#include "engine/Component.h"
#include "game/battle/hud/TagEnums.h"
#include "game/foundation/records/Enums.h"

namespace vorlane {

class Camera;
class Label;
class ObjectControl;
class OffObjTimer;
class Sprite;
class StatusResistMark;
class UiEffect;
struct Color;

/// One pooled widget that follows an actor on the screen, as a gauge or a line of text.
/// The tag that serves as the health gauge also floats the actor's numbers and shows its buff effects.
class CharacterInfoTag : public Component {
public:
    static constexpr bool kWorksForTheEye = true;
    using TAG_TYPE = vorlane::TAG_TYPE;
    using HIT_TYPE = vorlane::HIT_TYPE;
    using SKILLPROPERTILS = vorlane::SKILLPROPERTILS;

    /// A picture that marks a buff, named after the `fxName` of the buffs that it stands for.
    struct BuffEffect {
        Ref<Node> icon;
        int buffKey = 0;  ///< The buff that it shows now, or 0.
    };

    static constexpr float BUFF_ICON_SPACING = 70;
    static constexpr const char* STR_INFO_LEVEL = "Lv.{0}";
    /// The preference that holds 1 while the player wants to see tags.
    static constexpr const char* kShowTagsKey = "HPGaugeOrNickNameIndex";

    static bool AreTagsShown();
    /// Makes a free, hidden tag (CharacterInfoTagLayout.cpp).
    static Ref<CharacterInfoTag> Make(Ref<Node> parent);

    // ---- Binding and looks (CharacterInfoTag.cpp) ----

    Ref<ObjectControl> target;  ///< Empty while the tag is free.
    TAG_TYPE tagType = TAG_TYPE::HP_GAUGE;
    float posY = 0;  ///< The tag's height above the others of its actor.
    bool isOn = true;

    Ref<Node> gaugeObj;
    Ref<Sprite> gaugeSpr;
    Ref<Label> infoText;
    std::vector<Ref<Node>> tagObjs;  ///< The gauge and its backing: what a text tag hides.
    std::vector<BuffEffect> buffEffectDic;
    Ref<StatusResistMark> resistMark;

    /// Wipes the tag and returns it to the pool.
    void InitTag();
    void SetTag(Ref<ObjectControl> actor, TAG_TYPE type);
    /// Turns the tag into a line of text. A LEVEL tag takes the bare number.
    void SetTagText(const std::string& text);
    /// @param duration -1 for the usual quick move.
    void SetGaugeTween(float value, float duration = -1);
    void SetGauge(float value);
    /// Shows or hides the effect of that name, or the one that shows that buff.
    void SetActiveBuffIcon(bool show, std::string_view effectName, int buffKey);
    /// Applies the player's show-tags setting.
    void SetActiveTag();
    /// Works out `posY` for the present actor, type and fever, and the height at which the numbers start.
    void SetPosY();
    /// Moves a bound tag over its actor, as `camera` sees it, and hides it while its actor's feet are out of sight.
    void SetPosition(const Camera& camera);
    /// Whether `camera` shows that point on the screen.
    static bool InSight(const Camera& camera, Vec3 feet);

    // ---- Floating numbers (FloatingNumbers.cpp). Only a bound HP_GAUGE tag shows them. ----

    Ref<Node> damageParentObj;
    /// A ring: each number takes the next label, cutting short whatever that still shows.
    std::vector<Ref<Label>> DamageTextList;
    std::vector<Ref<UiEffect>> criAnims;        ///< Parallel to the labels.
    std::vector<Ref<OffObjTimer>> criOffTimer;  ///< Likewise.
    /// Likewise: what each label and its burst stand in, at the place where they start. The tags' manager moves a spot
    /// aside where its number would lie over another one shown at the same time.
    std::vector<Ref<Node>> numberSpots;
    /// Likewise: the order in which the numbers were shown, across all tags, so that an earlier one keeps its place.
    std::vector<std::uint64_t> numberSerials;
    int damageTextListIndex = 0;
    /// How many numbers all tags have shown.
    static inline std::uint64_t numbersShown = 0;
    static inline const bool kRunKept = RunState::Keep(numbersShown);

    /// What a hit, dodge, miss or heal writes on its label, from which its text is built.
    struct HitWords {
        double amount = 0;
        bool isCritical = false;
        HIT_TYPE hitType = HIT_TYPE::HIT;
        SKILLPROPERTILS element = SKILLPROPERTILS::ATTACK;
        bool byCompanion = false;
    };
    /// Floats a hit, dodge, miss or heal, and moves the gauge to the actor's health.
    /// @param elementBonus below 0 when the element was resisted.
    void SetDamage(double amount, CRITICAL_TYPE criType, HIT_TYPE hitType,
                   SKILLPROPERTILS element = SKILLPROPERTILS::ATTACK, int elementBonus = 0,
                   Ref<ObjectControl> hitter = nullptr);
    void SetResonanceDamage(double amount, CRITICAL_TYPE criType);
    void SetDotDamage(double amount, ITEM_OPTION kind);
    void SetBuffText(const std::string& text, SKILLPROPERTILS element);
    static std::string DmgStr(double amount);
    /// Gives the labels the texts and sizes of the numbers, and the places and fades of their rises, that waited for a
    /// look.
    void ShowAwaitedNumbers();

    /// When set, the tag stands over this instead of its actor.
    Ref<Node> targetForPosition;

private:
    /// How far above a hero's level line its numbers start.
    static constexpr float posYPlayerDamage = 25;
    static constexpr int sizeFont = 22;
    static constexpr float fillSpeed = 0.05F;

    void OnLateFrame() override;

    void SetgaugeObj();
    void SetActiveChildsForText(bool active);
    void HideEffects();
    int CountBuffIcons() const;
    void LayOutBuffIcons();

    bool CanFloat() const;
    /// The ring's current label, made plain. Empty when the player has switched the numbers off.
    Ref<Label> PrepareLabel();
    void AdvanceLabel();
    void SetArenaHP() const;
    void ShowCritical(Label& label, CRITICAL_TYPE criType, HIT_TYPE hitType, Ref<ObjectControl> hitter);
    Color PlainColor(HIT_TYPE hitType, SKILLPROPERTILS element, int elementBonus, Ref<ObjectControl> hitter) const;
    void ShowPlain(Label& label, HIT_TYPE hitType, SKILLPROPERTILS element);
    void PlayCriAnim(CRITICAL_TYPE criType);
    void HideCriAnim();
    void BeginTweenLabel(const std::string& text, float extraDelay);
    /// The ring's current label takes this text or font size; where no picture is made, it waits for a look, as laying
    /// out the text of each hit is work that only the eye reads. Its place, colour, tweens and life go on meanwhile.
    void SetNumberText(Label& label, std::string text);
    void SetNumberFont(Label& label, int size);
    /// As `SetNumberText` with the hit's text; where no picture is made the words wait, and the text is built at the
    /// look that shows them, as a hit's number is written in the player's language.
    void SetHitText(Label& label, const HitWords& words);

    /// What the ring's labels are still to take; parallel to them. A label waits for a text or a hit's words, not both.
    struct AwaitedNumber {
        std::optional<std::string> text;
        std::optional<HitWords> hit;
        std::optional<int> fontSize;
    };
    std::vector<AwaitedNumber> awaitedNumbers;

    /// The visible buff effects at the last layout; -1 before the first.
    int _buffLayoutCount = -1;
};

}  // namespace vorlane
