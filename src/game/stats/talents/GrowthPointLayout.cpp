#include "game/stats/talents/GrowthNodeSlot.h"
#include "game/stats/talents/GrowthPointPanel.h"
#include "game/ui/UiParts.h"
#include "widgets/Panel.h"
#include "widgets/ScrollView.h"
#include "widgets/UiElement.h"

namespace vorlane {
namespace {

constexpr float kRowWidth = 632;
constexpr float kHeaderHeight = 72;

}  // namespace

void GrowthPointPanel::FitHeight(float height) {
    const float headerY = (height - kHeaderHeight) / 2;
    PointTxt->node->SetLocalPosition({PointTxt->node->LocalPosition().x, headerY + 14, 0});
    NextBandTxt->node->SetLocalPosition({NextBandTxt->node->LocalPosition().x, headerY - 14, 0});
    ResetBtn->node->SetLocalPosition({ResetBtn->node->LocalPosition().x, headerY, 0});

    const Ref<Node> area = ScrollView->node->Parent();
    const Vec2 listSize(UiElement::Of(area)->Size().x, height - kHeaderHeight);
    UiElement::Of(area)->SetSize(listSize);
    ScrollView->node->Get<Panel>()->SetClipRegion(Vec2::Zero, listSize);
    Table->node->SetLocalPosition({0, listSize.y / 2, 0});
    ScrollView->ResetPosition();
}

Ref<GrowthPointPanel> GrowthPointPanel::Make(Under parent, Place place) {
    const float headerY = (place.size.y - kHeaderHeight) / 2;
    const Vec2 listSize(place.size.x, place.size.y - kHeaderHeight);

    const auto page = Theme::Group(parent, "GrowthPanel", place.center).Hidden();
    const Ref<GrowthPointPanel> panel = page->node->Add<GrowthPointPanel>();
    panel->PointTxt = Theme::Body(page, "Points", "", {-68, headerY + 14, 480, 28}).Left().Tint(Theme::kTitle).Lines(1);
    panel->NextBandTxt = Theme::Caption(page, "PerLevel", "", {-68, headerY - 14, 480, 24}).Left();
    panel->ResetBtn = Theme::SecondButton(page, "Reset", "", {252, headerY, 120, 48}, CLICK_ON(panel, OnClickReset));

    panel->ScrollView = Theme::ScrollArea(page, "List", {{0, -kHeaderHeight / 2}, listSize});
    panel->Table = Theme::Group(panel->ScrollView, "Table", {0, listSize.y / 2}).Object()->Add<TableLayout>();
    panel->Table->pivot = Pivot::Top;
    return panel;
}

Ref<Node> GrowthPointPanel::MakeSectionRow(Under table, std::string name) {
    const auto row = Theme::Area(table, std::move(name), {0, 0, kRowWidth, 40});
    Theme::Image(row, "Band", "ui_band", {0, 0, kRowWidth, 40}).Tint(Theme::kGold.WithAlpha(0.22f));
    Theme::Body(row, "Title", "", {-152, 0, 296, 32}).Left().Tint(Theme::kTitle);
    Theme::Caption(row, "Sub", "", {152, 0, 296, 28}).Right();
    return row;
}

Ref<GrowthNodeSlot> GrowthNodeSlot::Make(Under table, std::string name) {
    constexpr Vec2 kSize{kRowWidth, 112};
    constexpr float kTextX = -22;
    constexpr float kTextWidth = 396;

    const auto card = Theme::Card(table, std::move(name), {{}, kSize});
    const Ref<GrowthNodeSlot> slot = card->node->Add<GrowthNodeSlot>();
    slot->Icon = Theme::Icon(card, "Icon", "", {-268, 0}, 72);
    slot->TitleTxt = Theme::Body(card, "Title", "", {kTextX, 38, kTextWidth, 28}).Left().Font(20).Lines(1);
    slot->EffectTxt = Theme::Body(card, "Effect", "", {kTextX, 4, kTextWidth, 44}).Left().Font(16).Lines(2);
    slot->CostTxt = Theme::Body(card, "Cost", "", {kTextX, -28, kTextWidth, 24}).Left().Font(18).Lines(1);
    slot->Gauge = Theme::Gauge(card, "Gauge", Theme::kBlue, {kTextX, -46, kTextWidth, 10});

    slot->UpBtn = Theme::MainButton(card, "Invest", "UI_GP_INVEST"_key, {248, 0, 112, 64}, CLICK_ON(slot, OnClickUp));
    slot->NewObj = Theme::RedDot(slot->UpBtn);
    // The sign covers no more than the button, so that a locked talent still tells what it would do.
    constexpr float kSignWidth = kSize.x / 2 - (kTextX + kTextWidth / 2) - 14;
    slot->LockTxt = UiParts::RowLock(card, kSize, slot->LockObj, kSignWidth);

    const Ref<GrowthNodeSlotFx> fx = card->node->Add<GrowthNodeSlotFx>();
    fx->_flash = Theme::Image(card, "GpLvUpFlash", "ui_round", {{}, kSize}).Hidden();
    fx->_plus = Theme::Body(card, "GpPlusTxt", "", {0, 0, 96, 24}).Font(16).Hidden();
    fx->_lvUp = Theme::Body(card, "GpLvUpTxt", "", {0, 0, 96, 28}).Font(20).Hidden();
    return slot;
}

}  // namespace vorlane
