/*
 * Builds the talk overlay's nodes and keeps them placed for a lying or an upright screen.
 * BuildLayout makes the pieces, ties taps to OnTap and Finish, and ends with Arrange, which reads
 * the places from one of two Shape constants. After that, each late frame arranges again if the
 * screen has turned, then raises the talk if the guide's arrow points into it. Portrait and frame
 * hang from one foot group, so a single anchor offset moves them together. Arrange uses the pieces
 * unchecked, so BuildLayout has to run first.
 */
#include "game/content/missions/GuideNpcTalk.h"
#include "game/content/missions/NpcBreathTexture.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/ScreenFit.h"
#include "widgets/Tween.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// The guide character stands in for the shopkeeper of the town: her full figure, as the companions' screens show it.
constexpr const char* kPortraitSprite = "npc_guide_stand";
constexpr Vec2 kPortraitSize{320, 320};
// Where her mouth and chest are in that picture.
constexpr Vec2 kMouthAt{0.5f, 0.655f};
constexpr Vec2 kChestAt{0.5f, 0.5f};

/// The pieces' places, from the foot of the screen, lying and upright.
struct Shape {
    Place frame;
    Pair2 portrait;
    Place text;
};

// Both frames start 20 above the foot of the screen: 112 - 184 / 2 lying, 132 - 224 / 2 upright.
constexpr Shape kLying{.frame = {96, 112, 880, 184}, .portrait = {-448, 176}, .text = {96, 100, 832, 128}};
constexpr Shape kUpright{.frame = {0, 132, 680, 224}, .portrait = {-196, 392}, .text = {0, 118, 632, 168}};

/// Half the guide arrow's height, and the room left between it and the talk.
constexpr float kArrowHalf = 40;
constexpr float kArrowGap = 16;

}  // namespace

void GuideNpcTalk::BuildLayout() {
    const auto panel = Theme::Page(node, "Talk");
    RootPanel = panel;
    TapArea = Theme::Dim(panel, CLICK(OnTap))->node;
    TapArea->Get<Sprite>()->SetColor(Theme::kShade.WithAlpha(0.35f));

    const auto foot = Theme::Group(panel, "Foot");
    footAnchor = foot->node->Add<ScreenAnchor>(Pivot::Bottom, Vec2::Zero);

    const Ref<Node> portrait = foot->node->AddChild("Portrait");
    Body = portrait->Add<NpcBreathTexture>();
    Body->SetSize(kPortraitSize);
    Body->SetSprite(kPortraitSprite);
    Body->ChestCenter = kChestAt;
    Body->ChestRadius = {0.16f, 0.07f};
    Body->UpperFrom = 0.5f;
    Body->UpperFull = 0.62f;
    Body->FixedBelow = 0.38f;
    Body->ChestRise = 0.014f;

    Mouth = portrait->Add<NpcTalkMouth>();
    Mouth->Body = Body;
    Mouth->Patch = Theme::Image(portrait, "Mouth", "npc_mouth_1", {0, 0, 20, 10});
    Mouth->Frames = {"", "npc_mouth_1", "npc_mouth_2"};
    Mouth->CenterUV = kMouthAt;
    Mouth->SourcePx = {288, 288};
    Mouth->PatchPx = {18, 9};
    SetShown(Mouth->Patch->node, false);

    const auto frame = Theme::Frame(foot, "Frame", kLying.frame);
    // The frame would swallow a tap on the line or its arrow, which are where a player taps to go on.
    Theme::Clickable(frame, CLICK(OnTap));
    const auto plate = Theme::Plate(frame, "NamePlate", {-340, 92, 192, 40});
    NameLabel = Theme::Heading(plate, "Name", "", {0, 0, 176, 36}).Literal();
    TextLabel = Theme::Paragraph(frame, "Line", "", {0, -12, 832, 128}).Align(Pivot::TopLeft);
    SkipBtn = Theme::PlainButton(frame, "Skip", "", {364, 92, 128, 40}, CLICK(Finish));
    SkipLabel = SkipBtn->label;
    NextHint = Theme::Icon(frame, "Next", "ui_arrow", {404, -64}, 28).Turned(-90)->node;
    TweenPosition::PingPong(NextHint, 0.5f, {404, -60, 0}, {404, -70, 0});
    // Needed even on a lying screen: arrangedUpright starts false, so OnLateFrame would see no
    // change there and leave the portrait unplaced.
    Arrange();
}

void GuideNpcTalk::OnLateFrame() {
    if (UiScreen::IsPortrait() != arrangedUpright) Arrange();
    KeepArrowInSight();
}

void GuideNpcTalk::KeepArrowInSight() {
    if (!footAnchor) return;
    // Stays 0 when the arrow is hidden or the screen is lying, which brings a raised talk back
    // down.
    float lift = 0;
    const Ref<Node> arrow = UiManager::Instance ? UiManager::Instance->guideMissionArrowObj : nullptr;
    if (arrangedUpright && arrow && arrow->ActiveInHierarchy()) {
        const float arrowTop = arrow->Position().y + UiScreen::Size().y / 2 + kArrowHalf;
        // Measured from the resting place, not the raised one, so the lift does not feed back into
        // itself. On a screen 1280 high, an arrow at y -560 has its top at -560 + 640 + 40 = 120,
        // between 20 and 260, so the lift is 120 + 16 - 20 = 116 and the frame starts 16 above the
        // arrow.
        const float frameBottom = kUpright.frame.center.y - kUpright.frame.size.y / 2;
        if (arrowTop > frameBottom && arrowTop < kUpright.frame.center.y + kUpright.frame.size.y / 2 + kArrowGap)
            lift = arrowTop + kArrowGap - frameBottom;
    }
    if (footAnchor->offset.y != lift) footAnchor->offset = {0, lift};
}

void GuideNpcTalk::Arrange() {
    arrangedUpright = UiScreen::IsPortrait();
    const Shape& shape = arrangedUpright ? kUpright : kLying;
    const Ref<Node> frame = TextLabel->node->Parent();
    UiElement::Of(frame)->SetSize(Vec2(shape.frame.size));
    frame->SetLocalPosition(Vec2(shape.frame.center));
    Body->node->SetLocalPosition(Vec2(shape.portrait));
    const Vec2 half = Vec2(shape.frame.size) / 2;
    // The text is a child of the frame, so the frame's centre is taken off, and its pivot is the
    // top left, hence the half sizes. Lying, this gives (0, -12) + (-416, 64) = (-416, 52).
    TextLabel->node->SetLocalPosition(Vec2(shape.text.center) - Vec2(shape.frame.center) +
                                      Vec2(-shape.text.size.x / 2, shape.text.size.y / 2));
    UiElement::Of(TextLabel->node)->SetSize(Vec2(shape.text.size));
    SkipBtn->node->SetLocalPosition({half.x - 80, half.y - 20});
    NameLabel->node->Parent()->SetLocalPosition({-half.x + 120, half.y - 4});
}

}  // namespace vorlane
