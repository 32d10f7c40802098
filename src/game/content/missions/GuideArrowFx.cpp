/*
 * Gives a shown guide arrow its pulse and, in the early guide, a looping tap effect, then passes
 * it on to be placed. Emphasize starts the alpha and scale tweens from a scale remembered for each
 * node, chooses the tip, switches the effect through SetTapFx and only then calls
 * GuideArrowRoom::Aim, which looks the effect up by name under the arrow. GuideTapFx draws the
 * ring and the finger from real time alone.
 */
#include "game/content/missions/GuideArrowFx.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/Resources.h"
#include "engine/Time.h"
#include "game/app/services/EarlyFunnelAnalytics.h"
#include "game/content/missions/GuideArrowRoom.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/stages/DungeonCells.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/foundation/util/Debug.h"
#include "game/ui/SetShown.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"
#include "widgets/Widget.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kRingSize = 72;
constexpr float kFingerSize = 56;
constexpr int kDepthWithoutWidget = 50;
constexpr float kRingStart = 0.25f;
constexpr float kPressEnd = 0.45f;
constexpr float kFingerShrink = 0.12f;

void BuildTapFx(Ref<Node> root) {
    const Ref<GuideTapFx> fx = root->Add<GuideTapFx>();
    fx->ring = Theme::Icon(root, "Ring", "ui_halo", {}, kRingSize).Tint(Color::Hex(0xffe9a0));
    fx->finger = Theme::Icon(root, "Finger", "ui_guide_finger", {14, -18}, kFingerSize);
}

/// The widgets of `root`, itself included, lifted over `base`.
void RaiseDepth(Ref<Node> root, int base) {
    // Adds to each widget's own depth, which keeps the finger and the ring in their order. A
    // second call would lift them twice, so SetTapFx does this only on spawning.
    for (const Ref<Widget>& widget : root->GetAllInChildren<Widget>()) widget->SetDepth(widget->Depth() + base);
}

}  // namespace

void GuideArrowFx::InstallTemplate() {
    static const bool kInstalled = [] {
        Resources::AddTemplate(FX_PATH, BuildTapFx);
        return true;
    }();
    static_cast<void>(kInstalled);
}

bool GuideArrowFx::EarlyGuide() {
    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
    // The limit is included: key 50 is still early, 51 is not.
    return guide && guide->targetQuestTb && !guide->isComplete && guide->targetQuestTb->key <= EARLY_GUIDE_MAX;
}

void GuideArrowFx::Emphasize(Ref<Node> arrow) {
    if (!arrow) return;
    try {
        const Ref<TweenAlpha> alpha = TweenAlpha::PingPong(arrow, DUR, 1, ALPHA_MIN);
        // The pulse goes on while game time is slowed or stopped.
        alpha->ignoresTimeScale = true;

        // try_emplace keeps the first scale seen for this node. An arrow emphasised again in
        // mid-pulse would otherwise take its swollen scale as the base and grow with each call.
        const auto [known, added] = _baseScale.try_emplace(arrow->InstanceId(), arrow->LocalScale());
        const Vec3 base = known->second;

        const Ref<Widget> widget = arrow->Get<Widget>();
        bool frame = widget && (widget->Width() >= FRAME_MIN || widget->Height() >= FRAME_MIN);
        Ref<Node> tapTarget;
        const Ref<Node> parent = arrow->Parent();
        const bool onDungeonCell = parent && parent->Get<DungeonSlot>();
        if (onDungeonCell) {
            frame = true;
            const Ref<Node> back = parent->Find("BtnBack");
            if (back && back->ActiveInHierarchy()) tapTarget = back;
        }
        // On a dungeon cell the factor 1 makes both ends of the scale tween equal, so only the
        // alpha pulses there.
        const float factor = onDungeonCell ? 1.0f : (frame ? FRAME_PULSE : PULSE);
        const Ref<TweenScale> scale = TweenScale::PingPong(arrow, DUR, base, base * factor);
        scale->ignoresTimeScale = true;

        // The tip is in the arrow's units, and later choices override earlier ones: the fixed
        // offset, then the centre of a frame, then an active BtnBack.
        Vec3 tip = TipOffset;
        if (frame && widget) {
            const Vec2 centre = widget->LocalBox().Center();
            tip = {centre.x, centre.y, 0};
        }
        if (tapTarget) {
            const Vec3 local = arrow->PointToLocal(tapTarget->Position());
            tip = {local.x, local.y, 0};
        }
        const bool early = EarlyGuide();
        SetTapFx(arrow, early, tip);
        const Ref<Node> fx = arrow->Find(FX_NAME);
        if (early && fx) EarlyFunnelAnalytics::OnHintShown(fx);
        if (fx && tapTarget) {
            fx->GetOrAdd<TapFollow>()->target = tapTarget;
        } else if (const Ref<TapFollow> follow = fx ? fx->Get<TapFollow>() : nullptr) {
            // The effect is reused, so a target left from an earlier call would keep pulling the
            // tap to the old button.
            follow->target = nullptr;
        }
        // A long title or a label beside the target may lie where the arrow and the tap were put.
        arrow->GetOrAdd<GuideArrowRoom>()->Aim(tip, tapTarget, base, base * factor);
    } catch (const std::exception& error) {
        Debug::LogException(error);
    }
}

void GuideArrowFx::SetTapFx(Ref<Node> arrow, bool on, Vec3 tip) {
    if (!arrow) return;
    Ref<Node> fx = arrow->Find(FX_NAME);
    if (!on) {
        SetShown(fx, false);
        return;
    }
    if (!fx) {
        InstallTemplate();
        fx = Resources::Spawn(FX_PATH, arrow);
        if (!fx) return;
        // Both the lookup above and GuideArrowRoom find the effect by this name; without it each
        // call would spawn another.
        fx->SetName(FX_NAME);
        const Ref<Widget> widget = arrow->Get<Widget>();
        RaiseDepth(fx, widget ? widget->Depth() + 1 : kDepthWithoutWidget);
    }
    fx->SetLocalPosition(tip);
    fx->SetActive(true);
}

void GuideTapFx::OnEnable() {
    // The resting place is taken once. An effect hidden in mid-press and shown again would
    // otherwise take the pressed place as its base.
    if (hasBase || !finger) return;
    fingerBase = finger->node->LocalPosition();
    hasBase = true;
}

void GuideTapFx::OnFrame() {
    // The phase of the loop, from 0 up to 1. With period 1.1 and time 2.75, the remainder 0.55
    // gives 0.5; the ring is then a third of the way out, at alpha 2/3. A period of 0.05 or less
    // holds the phase at 0 and avoids dividing by zero.
    const float a = period > 0.05f ? static_cast<float>(std::fmod(Time::RealSinceStart(), period)) / period : 0;
    if (ring) {
        const float b = std::clamp((a - kRingStart) / (1 - kRingStart), 0.0f, 1.0f);
        const float size = ringFrom + b * (ringTo - ringFrom);
        ring->node->SetLocalScale({size, size, 1});
        ring->SetAlpha(a < kRingStart ? 0 : 1 - b);
    }
    if (finger) {
        float press = 0;
        if (a < kRingStart) {
            // The 4 is 1 / kRingStart, so the press is full just as the ring appears; change the
            // two together.
            press = a * 4;
        } else if (a < kPressEnd) {
            press = 1 - (a - kRingStart) / (kPressEnd - kRingStart);
        }
        finger->node->SetLocalPosition(fingerBase + fingerPress * press);
        const float shrink = 1 - kFingerShrink * press;
        finger->node->SetLocalScale({shrink, shrink, 1});
    }
}

}  // namespace vorlane
