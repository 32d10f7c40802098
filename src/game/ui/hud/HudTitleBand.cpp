/*
 * Chooses between the title's place in the profile card and a band below it, then lays out the
 * label, its area and the band for that choice. The nodes are found by name from the label
 * upwards: its area, the card, and the block that holds the card. Whether the band is active
 * doubles as the record of the current state, so nothing else should switch it.
 */
#include "game/ui/hud/HudTitleBand.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "widgets/Label.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

constexpr float kScreenEdge = 8;
constexpr std::array kRowsBelowCard = {"Mercenary", "Pet", "AdBuffs", "TimedOffers"};
constexpr std::array kBars = {"Hp", "Mp"};

/// The width of the label's longest line at its own font size.
float WidestLine(const Label& label) {
    // Stays 0 for an empty text, which therefore keeps its place in the card.
    float widest = 0;
    std::string_view rest = label.Text();
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        widest = std::max(widest, label.Measure(rest.substr(0, end)).x);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return widest;
}

// A bar or row that is not there is skipped.
void MoveBy(const Ref<Node>& node, float dy) {
    if (node) node->SetLocalPosition(node->LocalPosition() + Vec3(0, dy, 0));
}

}  // namespace

bool HudTitleBand::OnBand(Ref<Label> title) {
    if (!title || !title->node->Parent()) return false;
    const Ref<Node> band = title->node->Parent()->Parent()->Find("TitleBack");
    return band && band->ActiveSelf();
}

void HudTitleBand::Fit(Ref<Label> title) {
    if (!title) return;
    const Ref<Node> area = title->node->Parent();
    const Ref<Node> card = area ? area->Parent() : nullptr;
    const Ref<Node> block = card ? card->Parent() : nullptr;
    const Ref<Node> band = card ? card->Find("TitleBack") : nullptr;
    if (!block || !band) return;

    const float widest = WidestLine(*title);
    // The width the text would have if shrunk to size 16. At font size 24, a line of 360 gives 240
    // and stays in the card's 272, while one of 480 gives 320 and goes to the band.
    const float readable = widest * SMALLEST_TEXT / static_cast<float>(std::max(title->FontSize(), 1));
    const bool toBand = readable > IN_CARD_SIZE.x;
    const float room = UiScreen::Size().x - 2 * kScreenEdge - 2 * BAND_PAD;
    const Vec2 size = toBand ? Vec2(std::min(std::ceil(widest) + 2, room), IN_CARD_SIZE.y) : IN_CARD_SIZE;

    const float cardLeft = -CARD_SIZE.x / 2;
    // Places the band's middle at -52 - 4 - 23 = -79 from the card's.
    const float bandY = -CARD_SIZE.y / 2 - BAND_GAP - BAND_HEIGHT / 2;
    area->SetLocalPosition(toBand ? Vec3(cardLeft + BAND_PAD + size.x / 2, bandY, 0) : Vec3(IN_CARD_AT, 0));
    UiElement::Of(area)->SetSize(size);
    // The text starts at the label's left edge, where its node is.
    title->SetSize(size);
    title->node->SetLocalPosition({-size.x / 2, 0, 0});
    band->SetLocalPosition({cardLeft + BAND_PAD + size.x / 2, bandY, 0});
    UiElement::Of(band)->SetSize(size.x + 2 * BAND_PAD, BAND_HEIGHT);

    // The neighbours move by differences, so they must move only on a change of state; otherwise
    // each new text would push them further.
    if (toBand == band->ActiveSelf()) return;
    band->SetActive(toBand);
    const float sign = toBand ? 1 : -1;
    for (const char* bar : kBars) MoveBy(card->Find(bar), sign * BARS_LIFT);
    for (const char* row : kRowsBelowCard) MoveBy(block->Find(row), -sign * (BAND_HEIGHT + BAND_GAP));
}

}  // namespace vorlane
