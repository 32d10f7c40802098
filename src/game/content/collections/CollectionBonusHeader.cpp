/*
 * Shows the collection bonus as a gauge inside a popup, with a breakdown panel that opens on a
 * click. Ensure is the way in: it finds or builds the header, wires its clicks and fills it. While
 * enabled, the header listens to CollectionBonus::Changed and reads the figures anew on each
 * raise; disabling it ends the listening and closes the breakdown. The widgets are tested before
 * use, so a header that lacks some of them still works with the rest.
 */
#include "game/content/collections/CollectionBonusHeader.h"

#include <algorithm>

#include "base/Format.h"
#include "engine/Errors.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/Slider.h"
#include "widgets/Sprite.h"
#include "widgets/TouchArea.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Color kGoldText{1, 0.85f, 0.45f, 1};
constexpr Color kRowText{0.86f, 0.78f, 0.6f, 1};
constexpr Color kHintText{0.7f, 0.65f, 0.55f, 1};
constexpr int BD_PANEL_DEPTH = 3600;
constexpr float kBreakdownY = 257;
constexpr float kLargestIcon = 44;

// Gives 3 of 12 as 0.25 and 15 of 12 as a full 1. Nothing to reach gives 0 instead of a division
// by zero.
float Share(double have, double all) {
    return all > 0 ? static_cast<float>(std::clamp(have / all, 0.0, 1.0)) : 0.f;
}

}  // namespace

std::string CollectionBonusHeader::Title() {
    return UiText::Get("UI_CollectionBonus_Title", "컬렉션 보너스", "Collection Bonus") + " (" +
           CollectionBonus::EffName() + ")";
}

// Reads like "+7.5% / 10%", the present percent before the highest one.
std::string CollectionBonusHeader::ValueText(double current, double most) {
    return "+" + Utility::PercentText(CollectionBonus::PctText(current)) + " / " +
           Utility::PercentText(CollectionBonus::PctText(most));
}

void CollectionBonusHeader::Ensure(Ref<Node> popup) {
    if (!popup) return;
    Errors::Guard("[CollectionBonus] gauge", [&] {
        // A popup that already has a header keeps it, so repeated calls do not stack gauges.
        Ref<CollectionBonusHeader> header = popup->GetInChildren<CollectionBonusHeader>(Search::All);
        if (!header) header = BuildUnder(popup);
        if (!header) return;
        header->Wire();
        header->Refresh();
    });
}

// Lays out the widgets with empty texts, which Refresh and FillBreakdown write later. The names
// "Dim" and "Window" must stay as they are, because Wire finds those nodes by name.
Ref<CollectionBonusHeader> CollectionBonusHeader::BuildUnder(Ref<Node> parent) {
    const auto gauge = Theme::Group(parent, OBJ_NAME, {GAUGE_X, GAUGE_Y});
    const Ref<CollectionBonusHeader> header = gauge->node->Add<CollectionBonusHeader>();

    // Boxes are given by centre and size. The title's centre at -308 less half of its 300 width
    // puts its right edge at -158, just before the bar, which begins at -145; the value starts at
    // 158 on the other side.
    header->titleLabel = Theme::Body(gauge, "Title", "", {-158 - 150, 0, 300, 32}).Right().Font(20).Tint(kGoldText);
    header->bar = Theme::Gauge(gauge, "Bar", kGoldText, {0, 0, 290, 14});
    header->valueLabel = Theme::Body(gauge, "Value", "", {158 + 110, 0, 220, 32}).Left().Font(20).Tint(kGoldText);
    header->hitArea = Theme::Area(gauge, "Hit", {-30, 0, 760, 40});
    Theme::Clickable(header->hitArea);

    const auto breakdown = Theme::Page(gauge, "Breakdown", {0, kBreakdownY});
    breakdown->SetDepth(BD_PANEL_DEPTH);
    header->breakdownRoot = breakdown;
    Theme::Dim(breakdown, {}, "Dim");
    const auto window = Theme::Image(breakdown, "Window", "popup_bg004", {0, 0, BD_W, BD_H});
    Theme::Clickable(window);
    header->bdTitle = Theme::Heading(breakdown, "BdTitle", "", {0, 170, BD_W - 48, 40}).Font(26).Tint(kGoldText);
    for (int r = 0; r < ROWS; ++r) {
        // Rows go down in steps of 50: the first lies at 110, the fifth at -90, above the total
        // bar at -120.
        const float y = 110 - 50.f * static_cast<float>(r);
        header->bdIcon[r] = Theme::Icon(breakdown, SP_ICON[r], SP_ICON[r], {-268, y}, kLargestIcon - 4);
        header->bdName[r] =
            Theme::Body(breakdown, Format("Name{0}", r), "", {-236 + 56, y, 112, 32}).Left().Font(22).Tint(kRowText);
        header->bdCount[r] =
            Theme::Body(breakdown, Format("Count{0}", r), "", {-120 + 75, y, 150, 32}).Left().Font(20).Tint(kRowText);
        header->bdBar[r] = Theme::Gauge(breakdown, Format("Bar{0}", r), kGoldText, {100, y, 140, 10});
        header->bdPct[r] =
            Theme::Body(breakdown, Format("Pct{0}", r), "", {285 - 55, y, 110, 32}).Right().Font(22).Tint(kGoldText);
    }
    header->bdTotalLabel = Theme::Body(breakdown, "TotalLabel", "", {0, -152, 520, 32}).Font(24).Tint(kGoldText);
    header->bdTotalBar = Theme::Gauge(breakdown, "TotalBar", kGoldText, {0, -120, 520, 16});
    header->bdCloseHint = Theme::Caption(breakdown, "CloseHint", "", {0, -194, 400, 24}).Tint(kHintText);
    // Starts closed, so Refresh leaves the rows unfilled until the first click.
    breakdown->node->SetActive(false);
    return header;
}

void CollectionBonusHeader::Arrange(bool upright, Vec2 position) {
    node->SetLocalPosition({position.x, position.y, 0});
    // Upright the title, which ends where the bar ends, goes above the bar; wide it goes before it.
    if (titleLabel) titleLabel->node->SetLocalPosition(upright ? Vec3(145, 28, 0) : Vec3(-158, 0, 0));
    // The breakdown hangs under the gauge and would move along with it. Taking the gauge's
    // position off again keeps it in place: at (100, 200) it gets (-100, -259), which is (0, -59)
    // as seen from the parent.
    if (breakdownRoot) breakdownRoot->SetLocalPosition({-position.x, -position.y - 59, 0});
}

// Kept apart from BuildUnder so that a header that was already in the popup gets its handlers too.
void CollectionBonusHeader::Wire() {
    if (const Ref<TouchArea> hit = hitArea ? TouchArea::Of(hitArea) : nullptr) hit->onClick.Set(CLICK(OnClick));
    if (!breakdownRoot) return;
    const Ref<Node> dim = breakdownRoot->Find("Dim");
    // The dim and the window both close the breakdown. Without a dim, the root takes its place.
    const Ref<Node> closer = dim ? dim : breakdownRoot;
    if (const Ref<TouchArea> area = TouchArea::Of(closer)) area->onClick.Set(CLICK(CloseBreakdown));
    if (const Ref<Node> window = breakdownRoot->Find("Window")) {
        if (const Ref<TouchArea> area = TouchArea::Of(window)) area->onClick.Set(CLICK(CloseBreakdown));
    }
}

void CollectionBonusHeader::OnEnable() {
    // The flag pairs each Add with one Remove, so a second enable cannot register the handler
    // twice and refresh twice per change.
    if (!std::exchange(listening, true)) {
        changedHandler = CollectionBonus::Changed().Add(Ref<CollectionBonusHeader>(this), [this] { Refresh(); });
    }
    Refresh();
}

void CollectionBonusHeader::OnDisable() {
    if (std::exchange(listening, false)) CollectionBonus::Changed().Remove(changedHandler);
    CloseBreakdown();
}

void CollectionBonusHeader::Refresh() {
    const bool on = CollectionBonus::On();
    for (const Ref<Node>& child : node->Children()) {
        // The breakdown is left out because only a click may open it; switching it on with the
        // others would open it at every refresh.
        if (child != breakdownRoot) child->SetActive(on);
    }
    if (!on) {
        CloseBreakdown();
        return;
    }
    // Shows the progress of this moment rather than a cached count. It must not be
    // NotifyDataChanged, which raises Changed and would lead straight back here.
    CollectionBonus::Invalidate();
    const CollectionBonus::Parts parts = CollectionBonus::GetParts();
    const double most = CollectionBonus::MaxPct();
    if (titleLabel) titleLabel->SetText(Title());
    if (valueLabel) valueLabel->SetText(ValueText(parts.Total(), most));
    if (bar) bar->SetValue(Share(parts.Total(), most));
    if (breakdownRoot && breakdownRoot->ActiveSelf()) FillBreakdown(parts);
}

void CollectionBonusHeader::OnClick() {
    if (!CollectionBonus::On()) return;
    // Without a panel of its own, the same breakdown appears as text in the general information
    // popup.
    if (!breakdownRoot) {
        if (const Ref<UISystem> system = UISystem::Instance) {
            system->OpenInformationPopup(UiText::Get("UI_CollectionBonus_Title", "컬렉션 보너스", "Collection Bonus"),
                                         CollectionBonus::BreakdownText());
        }
        return;
    }
    if (const Ref<SoundManager> sound = SoundManager::Existing()) sound->PlayEffect(SOUND_EFFECT::NO_34);
    breakdownRoot->SetActive(true);
    CollectionBonus::Invalidate();
    FillBreakdown(CollectionBonus::GetParts());
}

void CollectionBonusHeader::CloseBreakdown() {
    SetShown(breakdownRoot, false);
}

void CollectionBonusHeader::FillBreakdown(const CollectionBonus::Parts& parts) {
    const CollectionBonus::FullCounts& full = CollectionBonus::Full();
    if (bdTitle) bdTitle->SetText(Title());
    // These arrays and the tables of names and icons share one row order: knowledge, research,
    // titles, memories, truths. A change in one needs the same change in the others.
    const std::array<std::int32_t, ROWS> have = {parts.know, parts.enhLv, parts.title, parts.mem, parts.truth};
    const std::array<std::int32_t, ROWS> all = {full.know, full.enhLv, full.title, full.mem, full.truth};
    const std::array<double, ROWS> pct = {parts.pKnow, parts.pEnh, parts.pTitle, parts.pMem, parts.pTruth};
    for (int r = 0; r < ROWS; ++r) {
        if (bdName[r]) bdName[r]->SetText(UiText::Get(NAME_KEY[r], NAME_KO[r], NAME_EN[r]));
        // The full counts cover displayed rows only, while the progress counts any received row,
        // so it can run past them: 15 of 12 is shown as "12 / 12". With nothing displayed, the
        // count stands as it is and the bar stays empty.
        const std::int32_t shown = all[r] >= 1 ? std::min(have[r], all[r]) : have[r];
        if (bdCount[r]) bdCount[r]->SetText(Format("{0:#,0} / {1:#,0}", shown, all[r]));
        if (bdBar[r]) bdBar[r]->SetValue(all[r] >= 1 ? Share(have[r], all[r]) : 0.f);
        if (bdPct[r]) bdPct[r]->SetText("+" + Utility::PercentText(CollectionBonus::PctText(pct[r])));
    }
    const double most = CollectionBonus::MaxPct();
    // Measured against the cap when there is one, so this bar can be full while the rows above it
    // are not.
    if (bdTotalBar) bdTotalBar->SetValue(Share(parts.Total(), most));
    if (bdTotalLabel) bdTotalLabel->SetText(ValueText(parts.Total(), most));
    if (bdCloseHint) bdCloseHint->SetText(UiText::Get("UI_CLOSE", "닫기", "Close"));
}

}  // namespace vorlane
