// The expedition popup's two cells: the area and the companion.

#include "base/Format.h"
#include "game/content/stages/dispatch/DispatchPartySlot.h"
#include "game/content/stages/dispatch/DispatchSlot.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// The height of the landscape's centre. The shine, reward, figure and level plate are placed
// relative to it and move along when it changes; the name and grade lines below have fixed heights
// and do not.
constexpr float kPictureY = 50;
// Shared by the idle, progress and complete strips, which lie on the same spot so that one can
// replace another without shifting the card.
constexpr Place kStatusStrip{0, -87, 228, 34};

/// A coloured strip with a word on it, across a companion's card.
Ref<Node> Ribbon(Under card, std::string name, const Wording& text, Color color) {
    const auto ribbon = Theme::Image(card, std::move(name), "ui_pill", {0, -4, 108, 28}).Tint(color);
    // The word is a child of the strip, so hiding the returned node hides both.
    Theme::Body(ribbon, "Label", text, {0, 0, 100, 26}).Font(16).Lines(1);
    return ribbon;
}

}  // namespace

Ref<DispatchSlot> DispatchSlot::Make(Under parent, int kind, int grade) {
    const auto card = Theme::Card(parent, Format("Area{0}_{1}", kind, grade), {Vec2::Zero, kSize});
    const Ref<DispatchSlot> slot = card->node->Add<DispatchSlot>();
    // Kind and grade have to be set before the layout is built, which takes the landscape from
    // both and the figure's pace from the grade. `RandSpine` comes last, when the figure's icon
    // exists.
    slot->DispatchType = kind;
    slot->DungeonType = grade;
    slot->BuildLayout();
    slot->BuildStatus();
    slot->RandSpine();
    return slot;
}

void DispatchSlot::BuildLayout() {
    Theme::Clickable(this, CLICK(OnClickSlot));
    Theme::Image(this, "Landscape", DispatchRules::Landscape(DispatchType, DungeonType), {0, kPictureY, 228, 108});
    ResultObj = Theme::LoopingEffect(this, "Shine", "rays", {-76, kPictureY - 22, 104, 104}).Hidden();
    Icon = Theme::Icon(this, "Reward", "", {-82, kPictureY - 24}, 52);

    figure = Theme::Icon(this, "Figure", "", {72, kPictureY - 6}, 96);
    // Each at a pace of its own, so that they do not bob in step.
    const float bobSeconds = 0.6f + 0.04f * static_cast<float>(DungeonType);
    // Grade 5 gets 0.6 + 0.2 = 0.8 seconds where grade 1 gets 0.64. The figure travels 5 units,
    // from 44 to 49.
    TweenPosition::PingPong(figure->node, bobSeconds, {72, kPictureY - 6}, {72, kPictureY - 1})->ease = Ease::InOut;

    const auto level = Theme::Plate(this, "LevelBack", {-78, kPictureY + 36, 64, 28});
    LevelTxt = Theme::Body(level, "Level", "", {0, 0, 60, 26}).Font(18);
    NameTxt = Theme::Body(this, "Name", "", {0, -22, 228, 30}).Lines(1).Tint(Theme::kTitle);
    GradeText = Theme::Body(this, "Grade", "", {-36, -52, 152, 24}).Font(16).Lines(1).Left();
    PartyLevelText = Theme::Caption(this, "PartyLevel", "", {76, -52, 72, 24}).Font(16).Lines(1).Right();
}

void DispatchSlot::BuildStatus() {
    // Measured from the centre of a strip, as the captions are its children. It leaves 8 free at
    // each side and 3 above and below: 212 by 28 within 228 by 34.
    const Place caption{Vec2::Zero, kStatusStrip.size - Vec2(16, 6)};
    // The one strip that is not hidden at the start, so a new card reads as idle until its state
    // is set.
    idleObj = Theme::Inset(this, "Idle", kStatusStrip);
    Theme::Caption(idleObj, "Label", "Ui_Discover_Idle"_key, caption);

    ProgressObj = Theme::Image(this, "Progress", "ui_btn_blue", kStatusStrip).Hidden();
    Theme::Icon(ProgressObj, "Clock", "dis_clock", {-68, 1}, 24);
    TimeTxt = Theme::Body(ProgressObj, "Time", "", {8, 1, 120, 28}).Font(20);

    CompleteObj = Theme::Image(this, "Complete", "ui_btn_gold", kStatusStrip).Hidden();
    Theme::Body(CompleteObj, "Label", "Ui_Discover_Claim"_key, caption).Font(20);
}

// Makes an empty place: a plus sign, with the companion's card built over it but hidden.
Ref<DispatchPartySlot> DispatchPartySlot::Make(Under parent, std::string name) {
    const auto place = Theme::Inset(parent, std::move(name), {Vec2::Zero, kSize});
    Theme::Icon(place, "Plus", "ui_plus", {}, 36).Tint(Theme::kMuted);
    const Ref<DispatchPartySlot> slot = place->node->Add<DispatchPartySlot>();
    slot->BuildCard();
    return slot;
}

Ref<DispatchPartySlot> DispatchPartySlot::MakeCandidate(Under parent, std::string name) {
    // Comes first because `BuildMarks` hangs its marks on the card that `Make` builds. Places made
    // by `Make` alone have no such marks and are not made clickable here.
    const Ref<DispatchPartySlot> slot = Make(parent, std::move(name));
    slot->BuildMarks();
    Theme::Clickable(slot, CLICK_ON(slot, OnClickSlot));
    return slot;
}

void DispatchPartySlot::BuildCard() {
    // Every part of the companion below is a child of this image, so showing or hiding it switches
    // the place between filled and empty in one step.
    Grade = Theme::Image(this, "Card", "cha_a_bg001", {Vec2::Zero, kSize}).Hidden();
    // The name may take two lines: at the smallest type size a long one does not fit the card's width.
    ColleagueImg = Theme::Icon(Grade, "Portrait", "", {0, 26}, 88);
    // Reaches from -73 to -13, which takes in the line with level and star at -24 and the two
    // lines of the name, whose box ends at -73 as well.
    Theme::Plate(Grade, "Foot", {0, -43, 118, 60});
    Level = Theme::Body(Grade, "Level", "", {-20, -24, 64, 22}).Font(16).Lines(1).Left();
    Theme::Icon(Grade, "Star", "icon_star_001", {22, -24}, 16);
    AwakeCount = Theme::Body(Grade, "Awake", "", {43, -24, 24, 22}).Font(16).Lines(1).Left();
    Name = Theme::Body(Grade, "Name", "", {0, -54, 118, 38}).Font(16).Lines(2);
    Name->SetLineSpacing(-2);
    Job = Theme::Icon(Grade, "Job", "", {-42, 56}, 28);
    ImmortalFrame = Theme::Image(Grade, "ImmortalFrame", "ui_round_edge", {Vec2::Zero, kSize}).Tint(Theme::kBad);
}

// Nothing here is hidden, so once the card is shown, each mark that does not apply has to be
// switched off.
void DispatchPartySlot::BuildMarks() {
    LockObj = Theme::Image(Grade, "Lock", "ui_round", {Vec2::Zero, kSize}).Tint(Theme::kNavy.WithAlpha(0.62f));
    Theme::Icon(LockObj, "Padlock", "ui_lock", {40, 54}, 28);
    JoinedObj = Ribbon(Grade, "Joined", "Ui_Discover_Joined"_key, Color::Hex(0xb8433c));
    DisPatchObj = Ribbon(Grade, "Away", "Ui_Discover_Away"_key, Color::Hex(0x2f74c4));
    // Six larger than the card each way, so the frame stands out by 3 on every side.
    Select = Theme::Image(Grade, "Select", "item_select", {Vec2::Zero, kSize + Vec2(6, 6)});
    Theme::Icon(Select, "Check", "ui_check", {40, 54}, 32);
}

}  // namespace vorlane
