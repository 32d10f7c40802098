/*
 * Builds the sleep screen's widgets on the panel it is given and fills in the members that
 * UISleep's other methods write to. Make lays a cover that takes the tap, then adds the hidden
 * flash, the clock, the card of gains, the version and the battery. Most texts start blank and are
 * written once the screen runs. The order of the flash effects and the two grids of gains are
 * relied on later by PlayHighGradeEffect and ShowEventGains.
 */
#include "game/content/stages/UISleep.h"

#include "game/content/stages/SleepWeather.h"
#include "widgets/DrawOrder.h"
#include "widgets/Grid.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kWidth = 640;
/// One line of the gains' grid, and the top of its first line in the card.
constexpr Vec2 kGainSize{280, 50};
// Three lines of 50 run from 29 down to -121, and the card ends at -136. A fourth line in a column
// would leave the card.
constexpr float kGainsTop = 29;
/// The colours of the flashes, from grade 4 up.
constexpr std::array<std::uint32_t, 7> kFlashColors = {0xb770fe, 0xffd94a, 0xff8a3c, 0xfff6d0,
                                                       0xff6cf0, 0xff9333, 0xff5560};

}  // namespace

Ref<UISleep> UISleep::Make(Ref<Node> panel, Click onTap) {
    const Ref<UISleep> screen = panel->Add<UISleep>();
    const auto night = Theme::Solid(panel, "Night", Theme::kShade, {0, 0, 0, 0});
    night->AnchorTo(nullptr, -8);
    MarkOpaqueCover(night);
    // Hands over the counter that LookChanged raises. A change that does not raise it may go
    // undrawn while the screen sleeps.
    TellLooks(panel, [] { return looks; });
    TouchArea::Of(night)->onClick.Set(std::move(onTap));

    screen->getHighGradeEffectImg = Theme::Image(panel, "Flash", "", {0, -64, 960, 720}).Hidden();
    // One hidden effect for each colour, in order of grade, as PlayHighGradeEffect picks them by
    // index. A colour added at the end raises the highest grade with a flash of its own, which
    // then needs its lock_s_bg picture too.
    for (const std::uint32_t color : kFlashColors) {
        screen->flashEffects.push_back(
            Theme::LoopingEffect(screen->getHighGradeEffectImg, "Sparkles", "sparkle", {0, 0, 720, 400})
                .Tint(Color::Hex(color))
                .Hidden());
    }
    screen->BuildClock(panel);
    screen->BuildGains(panel);

    // Clear of the banner at the screen's foot.
    Theme::Caption(panel, "Hint", "UI_Sleep_Wake"_key, {0, -256, kWidth, 28}).Font(20);
    screen->versionTxt = Theme::Caption(panel, "Version", "", {-496, 328, 240, 24}).Left().Font(16).Pin(Pivot::TopLeft);
    screen->battery = Theme::Gauge(panel, "Battery", Theme::kGood, {560, 328, 104, 28}).Pin(Pivot::TopRight);
    return screen;
}

void UISleep::BuildClock(Ref<Node> parent) {
    SleepWeather::Create(parent, {0, 232});
    clockTxt = Theme::Heading(parent, "Clock", "", {0, 168, kWidth + 40, 72}).Font(48).Lines(1).Tint(Color::White);
    Theme::Divider(parent, {0, 120}, kWidth);
    // The caption is set right and ends at x = -8, while the time is set left and starts at x = 8,
    // so the two meet around the middle however long either is.
    Theme::Caption(parent, "AsleepFor", "UI_Sleep_Time"_key, {-108, 88, 200, 32}).Right().Font(22);
    sleepTimeTxt = Theme::Heading(parent, "SleepTime", "", {108, 88, 200, 36}).Left();
}

void UISleep::BuildGains(Ref<Node> parent) {
    const auto card =
        Theme::Image(parent, "Gains", "ui_round", {0, -88, kWidth, 272}).Tint(Theme::kNavy.WithAlpha(0.85f));
    currentStage = Theme::Body(card, "Stage", "", {-64, 100, 464, 32}).Left().Lines(1).Tint(Theme::kTitle);
    level = Theme::Amount(card, "Level", "sleep_level", "", {236, 100, 120, 32}).Right();
    Theme::Divider(card, {0, 72}, kWidth - 48);
    Theme::Caption(card, "Title", "UI_Sleep_Gains"_key, {0, 48, kWidth - 48, 24});

    const auto line = [](Ref<Node> column, std::string name, std::string_view icon) {
        // The line is 10 lower than its cell, which leaves that much space between neighbours.
        return Theme::Amount(column, std::move(name), icon, "", {0, 0, kGainSize.x, kGainSize.y - 10}).Left();
    };
    // Each column stacks its gains from the top, so that an event's gain that is not running leaves no gap.
    const auto column = [card](std::string name, float x) {
        const auto stack = Theme::Group(card, std::move(name), {x, kGainsTop}).Object()->Add<Grid>();
        // With the pivot at the top, lines that hide or return move only what is below them, and
        // the first stays at kGainsTop.
        stack->pivot = Pivot::Top;
        stack->perLine = 1;
        stack->cellSize = kGainSize;
        return stack;
    };
    const Ref<Grid> goods = column("Goods", -140);
    gold = line(goods->node, "Gold", "goods_gold");
    stones = line(goods->node, "Stones", "goods_stone");
    diamonds = line(goods->node, "Diamonds", "goods_diamond");
    // These three lines stay shown, so one layout is enough. The column beside them is laid out
    // again at each tally by ShowEventGains.
    goods->Reposition();
    gainsAside = column("Aside", 164);
    boxes = line(gainsAside->node, "Boxes", "sleep_box");
    // The events' lines start hidden and without an icon; ShowEventGains supplies the icon and
    // shows each while its event is displayed.
    shells = line(gainsAside->node, "ShellGainUI", "").Hidden();
    fragments = line(gainsAside->node, "FragGainUI", "").Hidden();
    gainsAside->Reposition();
}

}  // namespace vorlane
