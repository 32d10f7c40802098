/*
 * Draws one cell of the growth tree and animates its progress. SetView derives the rank from the
 * points invested, writes the texts and button state, and passes the result to
 * GrowthNodeSlotFx::Apply. Apply compares it with what the cell showed before: a gain on the same
 * visible node plays the gauge animation, and anything else jumps straight to the final state. A
 * click goes to the handler given to SetView, which is expected to redraw the cell through SetView
 * again.
 */
#include "game/stats/talents/GrowthNodeSlot.h"

#include <numbers>

#include "engine/Time.h"
#include "game/content/smithy/ImmortalIcons.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/balance/ResonanceStats.h"
#include "game/ui/SetShown.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Button.h"
#include "widgets/Slider.h"

namespace vorlane {
namespace {

using Defs = GrowthPointDefs;

constexpr Color kPlain{1, 1, 1};
constexpr Color kOutOfPoints{1, 0.45f, 0.45f};
constexpr Color GLOW{1, 0.97f, 0.7f};
constexpr Color FLASH{1, 0.85f, 0.35f};
constexpr Color kPlusColor{0.75f, 1, 0.55f};
constexpr Color kLevelUpColor{1, 0.86f, 0.3f};
constexpr float kFlashAlpha = 0.6f;
constexpr float kPunchSeconds = 0.28f;
constexpr float kIconPunch = 1.28f;
constexpr float kTitlePunch = 1.12f;
constexpr float kFloatRise = 22;
constexpr float kFloatFadesFrom = 0.55f;

/// Calls `draw` once a frame with the share of `seconds` that has passed, the last time with 1.
Routine Over(float seconds, std::function<void(float)> draw) {
    for (float t = 0; t < 1;) {
        t = Clamp01(t + Time::UnscaledDelta() / seconds);
        draw(t);
        co_await NextFrame();
    }
}

Routine Punch(Ref<Node> target, float peak) {
    // Half a sine wave: the scale leaves 1, reaches peak at the midpoint and returns.
    co_await Over(kPunchSeconds,
                  [=](float t) { target->SetLocalScale(1 + (peak - 1) * std::sin(std::numbers::pi_v<float> * t)); });
    // The sine of a rounded pi is not exactly 0, so the scale is set outright.
    target->SetLocalScale(1);
}

Routine FloatText(Ref<Label> label, std::string text, Vec3 start, Color color) {
    label->SetText(text);
    label->SetColor(color);
    SetShown(label, true);
    co_await Over(GrowthNodeSlotFx::FLOAT_SEC, [=](float t) {
        label->node->SetLocalPosition(start + Vec3::Up * (kFloatRise * t));
        // Stays opaque until 0.55 of the time has passed, then fades evenly: at 0.775 it is half
        // transparent.
        label->SetAlpha(1 - InverseLerp(kFloatFadesFrom, 1, t));
    });
    SetShown(label, false);
}

}  // namespace

// ---- GrowthNodeSlot ----

std::string GrowthNodeSlot::FormatPct(float v) {
    // Drops the decimals of a value within 0.001 of a whole number: 12.0004 gives 12, while 12.5
    // keeps its decimal.
    const int whole = RoundToInt(v);
    return std::abs(v - static_cast<float>(whole)) < 0.001f ? ToText(whole) : ToText(v, "#,0.#");
}

// Cuts the number out of an effect text together with the sign and unit that touch it. "Attack
// +{0}% up" with 15 gives "+15%". Without a placeholder the bare value is returned.
std::string GrowthNodeSlot::ValueToken(std::string_view effFmt, const std::string& value) {
    constexpr std::string_view kHole = "{0}";
    const std::size_t hole = effFmt.find(kHole);
    if (hole == std::string_view::npos) return value;

    std::string_view before = effFmt.substr(0, hole);
    const std::string_view after = effFmt.substr(hole + kHole.size());
    std::string token = value;
    // Some languages put the percent sign in front. It is taken off the prefix so that a sign
    // before it is still found: "+%{0}" with 15 gives "+%15".
    if (before.ends_with('%')) {
        token.insert(0, "%");
        before.remove_suffix(1);
    }
    for (const std::string_view sign : {"+", "-", "−"}) {
        if (before.ends_with(sign)) token.insert(0, sign);
    }
    // The minutes as each language writes them; the English ones stand apart from the number.
    for (const std::string_view unit : {"%", "분", "分钟", "分鐘", "分", " min"}) {
        // The first match returns, so the two-character Chinese units must be tried before the
        // single character they begin with.
        if (after.starts_with(unit)) return token.append(unit);
    }
    return token;
}

std::string GrowthNodeSlot::EffectText(int rank) const {
    const std::string format =
        ResonanceStats::NodeEffText(talent->id).value_or(Defs::Text(talent->effKey(), talent->effKo));
    const auto valueAt = [this](int at) { return FormatPct(talent->effPerRank * static_cast<float>(at)); };

    const std::string now = Utility::FmtSafe(format, valueAt(rank));
    // At the top rank there is no next value to announce.
    if (rank >= talent->maxRank) return now;
    const std::string next =
        Utility::FmtSafe(Defs::Text("UI_GP_NEXT_VALUE", "다음 Lv {0}"), ValueToken(format, valueAt(rank + 1)));
    return Format("{0}\n[c][9FE870]▶ {1}[-][/c]", now, next);
}

void GrowthNodeSlot::SetView(const Defs::Node& shown, std::int64_t invested, const std::string& lockText,
                             std::int64_t availablePoints, int level, UpHandler onUp) {
    // Keeps a pointer to the node definition, which must therefore outlive the cell's use of it.
    talent = &shown;
    _onUp = std::move(onUp);

    std::int64_t intoRank = 0;
    int nextCost = 0;
    const int rank = Defs::RankFromInvested(shown, invested, intoRank, nextCost);
    const bool isMax = rank >= shown.maxRank;
    // The character's level can cap the rank below maxRank. With a maximum of 20 and a present cap
    // of 10, rank 10 is neither max nor below the cap, and the progress text then names the level
    // that lifts the cap.
    const bool belowCap = rank < Defs::EffectiveMaxRank(shown, level);
    const bool isOpen = lockText.empty() && belowCap;
    const bool canUp = isOpen && availablePoints >= 1;

    ImmortalIcons::Apply(Icon, shown.icon);
    TitleTxt->SetText(
        Format("{0}  [c][FFD27A]Lv.{1} / {2}[-][/c]", Defs::Text(shown.nameKey(), shown.nameKo), rank, shown.maxRank));
    EffectTxt->SetText(EffectText(rank));

    std::string progress = Defs::Text("UI_GP_MAX", "최대");
    if (belowCap) {
        progress = Utility::FmtSafe(Defs::Text("UI_GP_NEXT_LV", "다음 Lv까지 {0} / {1}"), ToText(intoRank, "#,0"),
                                    ToText(nextCost, "#,0"));
    } else if (!isMax) {
        progress = Utility::FmtSafe(Defs::Text("UI_GP_CAP_LEVEL", "캐릭터 Lv {0}부터 추가 성장"),
                                    ToText(shown.capUntilLevel, "#,0"));
    }
    CostTxt->SetText(progress + "  ·  " +
                     Utility::FmtSafe(Defs::Text("UI_GP_INVESTED", "투자 {0}"), ToText(invested, "#,0")));
    // Tinted only when missing points are the sole obstacle, not when the node is locked or
    // capped.
    CostTxt->SetColor(isOpen && !canUp ? kOutOfPoints : kPlain);

    // 30 points into a rank that costs 120 fill a quarter; at the top rank the gauge is full
    // whatever the next cost holds.
    const float fill = isMax ? 1 : InverseLerp(0, static_cast<float>(nextCost), static_cast<float>(intoRank));
    node->Get<GrowthNodeSlotFx>()->Apply(shown.id, rank, fill, invested);

    SetShown(NewObj, canUp);
    SetShown(LockObj, !lockText.empty());
    LockTxt->SetText(lockText);
    UpBtn->SetGreyed(!canUp);
}

void GrowthNodeSlot::OnClickUp() {
    if (!talent) return;
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    // A copy, since the handler redraws this cell and so replaces itself.
    if (const UpHandler handler = _onUp) handler(this);
}

// ---- GrowthNodeSlotFx ----

void GrowthNodeSlotFx::Apply(std::string_view nodeId, int rank, float fill, std::int64_t invested) {
    // These exchanges store the new state while comparing it with the old, so they must run on
    // each call, including those that end without animation.
    const bool sameNode = std::exchange(_nodeId, nodeId) == nodeId;
    const bool levelled = std::exchange(_rank, rank) < rank;
    const std::int64_t gain = invested - std::exchange(_invested, invested);
    _fill = fill;
    // Taken once, before any animation tints the gauge; taken later, it could catch a glow colour
    // and make that the resting one.
    if (!_gaugeBase) _gaugeBase = Slot().Gauge->fill->GetColor();

    if (sameNode && gain >= 1 && node->ActiveInHierarchy()) {
        // Starts from the value the gauge shows now, so a gain during a running animation
        // continues from there without a jump.
        Restart(_co, Animate(Slot().Gauge->Value(), levelled, gain));
    } else {
        Settle();
    }
}

Routine GrowthNodeSlotFx::Animate(float from, bool levelled, std::int64_t delta) {
    const Ref<Node> gauge = Slot().Gauge->node;
    const Vec3 gaugeEnd = gauge->LocalPosition() + Vec3(UiElement::Of(gauge)->Width() / 2 - 6, 12, 0);
    // Runs beside the filling in a slot of its own, so a further gain restarts the label instead
    // of adding a second one.
    Restart(plusFloat, FloatText(_plus, Format("+{0:#,0}", delta), gaugeEnd, kPlusColor));

    if (levelled) {
        // On a new rank the gauge first runs full and then starts again from empty: 0.8 to 0.25 is
        // drawn as 0.8 to 1, the burst, and 0 to 0.25. Gaining several ranks at once still plays
        // one burst.
        co_await Fill(from, 1, FILL_TO_FULL_SEC);
        Burst();
    }
    co_await Fill(levelled ? 0 : from, _fill, FILL_SEC);
}

Routine GrowthNodeSlotFx::Fill(float from, float to, float seconds) {
    return Over(seconds, [gauge = Slot().Gauge, base = *_gaugeBase, from, to](float t) {
        // Eases out: at half the time the gauge has covered three quarters of the way.
        gauge->SetValue(Lerp(from, to, 1 - (1 - t) * (1 - t)));
        gauge->fill->SetColor(Color::Lerp(GLOW, base, t));
    });
}

void GrowthNodeSlotFx::Burst() {
    const Ref<Node> title = Slot().TitleTxt->node;
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_13);
    Start(Flash());
    Start(Punch(Slot().Icon->node, kIconPunch));
    Start(Punch(title, kTitlePunch));
    Restart(lvUpFloat, FloatText(_lvUp, "Lv UP!", title->LocalPosition() + Vec3(250, 4, 0), kLevelUpColor));
}

Routine GrowthNodeSlotFx::Flash() {
    SetShown(_flash, true);
    co_await Over(FLASH_SEC, [flash = _flash](float t) { flash->SetColor(FLASH.WithAlpha(kFlashAlpha * (1 - t))); });
    SetShown(_flash, false);
}

void GrowthNodeSlotFx::Settle() {
    // No base colour means that Apply has not run yet, so there is no state to restore.
    if (!_gaugeBase) return;
    // Must come before the final values are written, or a running routine would overwrite them on
    // its next frame. Stopped routines also skip their own clean-up, which is why scales and
    // labels are reset here.
    StopAllRoutines();
    GrowthNodeSlot& slot = Slot();
    slot.Gauge->SetValue(_fill);
    slot.Gauge->fill->SetColor(*_gaugeBase);
    slot.Icon->node->SetLocalScale(1);
    slot.TitleTxt->node->SetLocalScale(1);
    SetShown(_flash, false);
    SetShown(_plus, false);
    SetShown(_lvUp, false);
}

}  // namespace vorlane
