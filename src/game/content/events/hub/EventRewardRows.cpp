/*
 * Builds the hidden card templates and the list frame that reward pages of the event hub are put
 * together from, and turns raw amounts and times into what their rows show. The builders leave the
 * texts empty for the page to fill later. BuildList returns its widgets in a ListParts, so a page
 * can keep them without searching for them. FillBar gets its width from FillWidth and suits the
 * bar and fill pair laid out in the header template.
 */
#include "game/content/events/EventRewardRows.h"

#include <algorithm>

#include "base/DateTime.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/UiParts.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Atlas.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Theme.h"

namespace vorlane::EventRewardRows {
namespace {

constexpr float kBarHeight = 12;
constexpr float kButtonWidth = 168;
constexpr std::int64_t kMsPerMinute = 60'000;
constexpr std::int64_t kMinutesPerHour = 60;
constexpr std::int64_t kHoursPerDay = 24;

}  // namespace

Ref<Node> BuildHeaderTemplate(Ref<Node> parent, float width) {
    const auto header = Theme::Card(parent, "HeaderTemplate", {0, 0, width, kHeaderHeight - 8});
    const float inner = width - 48;
    Theme::Heading(header, "Title", "", {0, 32, inner, 30}).Left().Lines(1);
    Theme::Body(header, "Period", "", {0, 6, inner, 24}).Left().Lines(1).Tint(Theme::kTitle);
    Theme::Body(header, "Progress", "", {0, -18, inner, 24}).Left().Lines(1);
    Theme::Solid(header, "BarBg", kBarColor, {0, -40, inner, kBarHeight});
    // The fill starts at the bar's left edge with no width. Its left pivot holds that edge in
    // place, so FillBar's SetWidth makes it grow to the right.
    const auto fill = Theme::Solid(header, "BarFill", kFillColor, {-inner / 2, -40, 0, kBarHeight});
    fill->SetPivot(Pivot::Left);
    header->node->SetActive(false);
    return header;
}

Ref<Node> BuildTierTemplate(Ref<Node> parent, float width) {
    const auto row = Theme::Card(parent, "TierTemplate", {0, 0, width, kRowHeight - 8});
    const float left = -width / 2 + 24;
    Theme::Body(row, "KrwTxt", "", {left + 110, 0, 220, 60}).Left().Lines(2);
    const auto icons = Theme::Cells(row, "IconGrid", {-4, 0}, {84, 84});
    icons->node->SetLocalPosition(Vec2{-4, 0});
    // The button ends 24 units short of the card's right edge. For a width of 700 its centre is
    // 350 - 24 - 84 = 242 and it spans 158 to 326; the 44-wide check mark at 130 ends at 152, just
    // left of it.
    const Place button{width / 2 - 24 - kButtonWidth / 2, 0, kButtonWidth, 56};
    Theme::MainButton(row, "ClaimBtn", "", button);
    Theme::Icon(row, "DoneMark", "ui_check", {width / 2 - 24 - kButtonWidth - 28, 0}, 44).Hidden();
    row->node->SetActive(false);
    return row;
}

ListParts BuildList(Ref<Node> page) {
    ListParts parts;
    parts.headerHost = Theme::Group(page, "HeaderHost", {0, 160});
    Theme::Inset(page, "ListBack", {0, -32, kPageWidth + 8, 284});
    parts.list = Theme::List(page, "Rows", {0, -32, kPageWidth, 276}, {kPageWidth, kRowHeight});
    parts.scroll = parts.list->node->GetInParents<ScrollView>();
    parts.empty = UiParts::EmptyNote(page, "EmptyTxt", "", {0, -32, kPageWidth - 40, 40});
    parts.note = Theme::Body(page, "NoteTxt", "", {0, -194, kPageWidth, 40}).Lines(2).Tint(Theme::kMuted);
    return parts;
}

float FillWidth(float barWidth, double ratio, bool highlight) {
    const double clamped = std::clamp(ratio, 0.0, 1.0);
    float width = std::max(0.f, static_cast<float>(RoundHalfEven(clamped * barWidth)));
    // A highlighted bar shows at least kLeastFill even at ratio 0. Without the highlight, ratio 0
    // gives width 0 and FillBar hides the fill.
    if (highlight && width <= kLeastFill - 1) width = kLeastFill;
    return width;
}

void FillBar(const Ref<Sprite>& bar, const Ref<Sprite>& fill, double ratio, bool highlight, Color fillColor) {
    if (!bar || !fill) return;
    if (Atlas::FindSprite(kGaugeSprite) && fill->SpriteName() != kGaugeSprite) fill->SetSprite(kGaugeSprite);
    fill->SetColor(fillColor);
    bar->SetColor(kBarColor);
    const float width = FillWidth(bar->Width(), ratio, highlight);
    fill->SetWidth(width);
    fill->node->SetActive(width > 0);
}

std::string N(std::int64_t value) {
    return Format("{0:#,0}", value);
}

std::string LocalDate(std::int64_t ms, std::string_view pattern) {
    // Zero or a negative time means no date and gives an empty string, not a day around 1970.
    if (ms < 1) return {};
    return DateTime::FromUnixMs(ms).ToLocalTime().ToString(pattern);
}

std::string TimeLeft(std::int64_t ms) {
    // Time already past counts as 0, and parts of a minute are dropped. 93,780,000 ms is 1563
    // minutes or 26 hours, shown as 1 day 2 hours; 5,400,000 ms stays under a day and shows as 1
    // hour 30 minutes.
    const std::int64_t minutes = std::max<std::int64_t>(0, ms) / kMsPerMinute;
    const std::int64_t hours = minutes / kMinutesPerHour;
    if (hours >= kHoursPerDay) {
        return Format(UiText::Get("UI_SPEND_LEFT_D", "남은 기간 {0}일 {1}시간", "{0}d {1}h left"), hours / kHoursPerDay,
                      hours % kHoursPerDay);
    }
    return Format(UiText::Get("UI_SPEND_LEFT_H", "남은 기간 {0}시간 {1}분", "{0}h {1}m left"), hours,
                  minutes % kMinutesPerHour);
}

void Toast(const std::string& message) {
    if (!message.empty() && UISystem::Instance) UISystem::Instance->SetMsg(message);
}

}  // namespace vorlane::EventRewardRows
