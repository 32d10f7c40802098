#include "base/Format.h"
#include "base/ScopeGuard.h"
#include "game/content/hero/SkillGradeText.h"
#include "game/content/hero/UISummonRenewal.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "game/ui/layout/UIOrientationAdapter.h"
#include "widgets/Tween.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {
namespace {

constexpr float kMiddleY = -36;  ///< Of the room under the top bar.
constexpr float kHeight = 616;
constexpr int kRewardCells = 5;
constexpr int kBandTabs = 5;
constexpr int kGradeRows = 7;
constexpr float kCardPitch = 92;
constexpr float kResultButtonsY = -304;
/// The stop or summon-again button stands right of the centre, and the close button as far left of it.
constexpr float kSecondButtonX = 98;

std::vector<Wording> TypeCaptions() {
    std::vector<Wording> captions;
    for (int type = 1; type <= UISummonRenewal::kTypeCount; ++type) {
        captions.push_back(Wording::Key(Concat("UI_SUMMON_TYPE_", type)));
    }
    return captions;
}

/// An overlay that hides the popup altogether.
Piece<Panel> NightSky(Under parent, std::string name, Click onTap) {
    const Piece<Panel> overlay = Theme::Overlay(parent, std::move(name), std::move(onTap));
    const Ref<Sprite> sky = overlay->node->Find<Sprite>("Dim");
    sky->SetColor(Color::Hex(0x0a0b1c));
    sky->SetOpacity(1);
    return overlay;
}

}  // namespace

void UISummonRenewal::BuildLayout() {
    UiParts::FullScreenBackdrop(this);
    BuildTypeView();
    BuildLevelView();
    BuildRatesView();
    BuildResultView();
    BuildCeremony();
}

void UISummonRenewal::BuildTypeView() {
    const auto view = Theme::Group(this, "Types", {-282, kMiddleY});
    sideTabs = Theme::SideTabs(view, "Tabs", TypeCaptions(), {-250, 0, 184, kHeight}, CLICK(OnClickSummonType));
    for (int type = 0; type < kTypeCount; ++type) {
        sideTabOnObjs.push_back(sideTabs->Mark(type));
        NotiImage.push_back(sideTabs->Dot(type));
        GuideMissionArrowList.push_back(UiParts::GuideArrow(sideTabs->Tab(type)));
    }

    const auto banner = Theme::Frame(view, "Banner", {96, 0, 492, kHeight});
    bg = Theme::Image(banner, "Landscape", "", {0, 0, 480, kHeight - 12});
    summonCardDecoEffect = Theme::Effect(banner, "Aura", "summon_aura", {0, 64, 440, 440});
    summonTypeImg = Theme::Icon(banner, "Emblem", "", {0, 64}, 272);
    TweenPosition::PingPong(summonTypeImg->node, 1.6f, {0, 56, 0}, {0, 72, 0})->ease = Ease::InOut;
    Theme::Image(banner, "Ribbon", "ui_band", {0, -200, 480, 120}).Tint(Theme::kNavy.WithAlpha(0.85f));
    summonTypeText = Theme::Heading(banner, "Type", "", {0, -200, 432, 104}).Font(44);
    summonTypeText->SetLetterSpacing(3);
}

void UISummonRenewal::BuiltPoses::Place(const Ref<Node>& node, Vec2 at, Vec2 size) {
    Keep(node)->SetLocalPosition({at.x, at.y, 0});
    if (size != Vec2()) UiElement::Of(node)->SetSize(size);
}

void UISummonRenewal::BuiltPoses::PlaceTab(const Ref<Node>& tab, Vec2 at, Vec2 size) {
    Place(tab, at, size);
    Place(tab->Find("On"), {}, size);
    Place(tab->Find("Label"), {}, size - Vec2(16, 8));
}

Ref<Node> UISummonRenewal::BuiltPoses::Keep(const Ref<Node>& node) {
    if (std::ranges::find(poses, node, &Pose::node) == poses.end()) {
        const Ref<UiElement> box = UiElement::Of(node);
        poses.push_back({node, node->LocalPosition(), box ? box->Size() : Vec2()});
    }
    return node;
}

void UISummonRenewal::BuiltPoses::Restore() {
    for (const Pose& pose : poses) {
        pose.node->SetLocalPosition(pose.position);
        if (pose.size != Vec2()) UiElement::Of(pose.node)->SetSize(pose.size);
    }
}

void UISummonRenewal::ArrangeTypes() {
    // From this height up, an upright screen has room for the rows above the banner at nine tenths of full size or
    // more, where a column beside it would leave bands of some 120 units empty above and below.
    constexpr float kRowsFrom = 1450;
    constexpr int kTypesInRow = 4;
    constexpr float kGap = 8;
    constexpr Vec2 kTab{165, 64};
    constexpr float kBannerX = 96;
    // Below it, the column and the banner give up height, so that the level's panel under them keeps its full size.
    constexpr float kShortest = 360;
    // A tab shorter than this has no room for its caption's two lines at full size ("Mercenary Gear"). Where one
    // column's tabs would be, the tabs stand two abreast in half as many rows, and the column and the banner give up
    // more height still, down to where the banner's title reads at full size once the stack has fitted the screen:
    // on a screen as squat as 3:4 the level's panel then keeps its buttons on it.
    constexpr float kLeastTab = 50;
    constexpr float kShortestTwoAbreast = 256;
    constexpr float kUprightWidth = PortraitStackLayout::PORTRAIT_W * PortraitStackLayout::WIDTH_MARGIN;

    const bool upright = UIOrientationAdapter::IsPortrait();
    const float screen = UiScreen::Size().y;
    const bool rows = upright && screen >= kRowsFrom;
    const float room = PortraitStackLayout::USABLE_HEIGHT_SHARE * screen - PortraitStackLayout::FRAME_BAR -
                       PortraitStackLayout::COLUMN_GAP - kHeight;
    float shortHeight = upright && !rows && room < kHeight ? std::floor(std::max(room, kShortest)) : 0;
    const auto tabIn = [&](float column, int perColumn) {
        return (column + kGap) / static_cast<float>(perColumn) - kGap;
    };
    const int count = sideTabs->Count();
    const bool twoAbreast = shortHeight > 0 && tabIn(shortHeight, count) < kLeastTab;
    if (twoAbreast) shortHeight = std::floor(std::max(room, kShortestTwoAbreast));
    if (rows == typesInRows && shortHeight == typesShortHeight) return;
    typesInRows = rows;
    typesShortHeight = shortHeight;
    const ScopeGuard refit([this] {
        for (const Ref<UiElement>& element : sideTabs->node->GetAllInChildren<UiElement>()) element->UpdateAnchors();
        const Ref<PortraitStackLayout> stack = node->Get<PortraitStackLayout>();
        if (stack && stack->Enabled() && IsOpen()) stack->Refresh();
    });

    const Ref<Node> banner = node->Find("Types/Banner");
    typesPoses.Restore();
    banner->SetLocalScale({1, 1, 1});
    if (!rows && shortHeight == 0) return;

    const auto place = [&](const Ref<Node>& part, Vec2 at, Vec2 size) { typesPoses.Place(part, at, size); };
    const auto placeTab = [&](int type, Vec2 at, Vec2 size) {
        typesPoses.PlaceTab(sideTabs->Tab(type)->node, at, size);
    };

    if (!rows) {
        // The tabs share the shorter column, or two of them, and the banner keeps its shape at the column's height.
        const float scale = shortHeight / kHeight;
        const float bannerWidth = UiElement::Of(banner)->Width() * scale;
        const Vec2 designed = UiElement::Of(sideTabs->node)->Size();
        const int across = twoAbreast ? 2 : 1;
        const int down = (count + across - 1) / across;
        const float pitch = (shortHeight + kGap) / static_cast<float>(down);
        // Two abreast, the tabs share what the banner leaves of an upright screen's width, for the longer words.
        const float tabWidth = twoAbreast ? std::floor((kUprightWidth - bannerWidth) / 2 - 2 * kGap) : designed.x;
        const float width = static_cast<float>(across) * (tabWidth + kGap) - kGap;
        const Vec2 at = sideTabs->node->LocalPosition().XY();
        const float left = at.x - designed.x / 2;
        place(sideTabs->node, {left + width / 2, at.y}, {width, shortHeight});
        for (int type = 0; type < count; ++type) {
            const int side = type % across;
            const int row = type / across;
            placeTab(type,
                     {(static_cast<float>(side) - static_cast<float>(across - 1) / 2) * (tabWidth + kGap),
                      (static_cast<float>(down - 1) / 2 - static_cast<float>(row)) * pitch},
                     {tabWidth, pitch - kGap});
        }
        place(banner, {left + width + kGap + bannerWidth / 2, 0}, UiElement::Of(banner)->Size());
        banner->SetLocalScale({scale, scale, 1});
        return;
    }

    const Vec2 rowsSize(kTypesInRow * (kTab.x + kGap) - kGap, 2 * kTab.y + kGap);
    place(sideTabs->node, {kBannerX, kHeight / 2 + kGap + rowsSize.y / 2}, rowsSize);
    for (int type = 0; type < count; ++type) {
        const int column = type % kTypesInRow;
        const int row = type / kTypesInRow;
        placeTab(type,
                 {(static_cast<float>(column) - (kTypesInRow - 1) / 2.0f) * (kTab.x + kGap),
                  (0.5f - static_cast<float>(row)) * (kTab.y + kGap)},
                 kTab);
    }
}

void UISummonRenewal::BuildLevelView() {
    constexpr float kOptionsY = -176;
    const auto view = Theme::Frame(this, "Level", {350, kMiddleY, 548, kHeight});

    const auto badge = Theme::Icon(view, "Badge", "summon_level_badge", {-204, 236}, 92);
    summonLevel = Theme::Heading(badge, "Number", "", {0, 2, 64, 48}).Font(36);
    SummonLevelTxt = Theme::Heading(view, "Title", "", {52, 260, 396, 40}).Left().Lines(1);
    SummonSlider = Theme::Gauge(view, "Progress", Theme::kBlue, {52, 216, 396, 32});
    Theme::Caption(view, "Hint", "UI_SUMMON_LEVEL_HINT"_key, {-72, 148, 356, 56}).Left();
    Theme::SecondButton(view, "Rates", "UI_SUMMON_RATES"_key, {184, 148, 132, 48}, CLICK(OpenPercentage));

    Theme::Divider(view, {0, 100}, 500);
    Theme::Body(view, "RewardsTitle", "UI_SUMMON_Level_Rewards"_key, {0, 68, 500, 32}).Tint(Theme::kTitle);
    Theme::Inset(view, "RewardsBack", {0, -40, 516, 160});
    const auto rewards = Theme::Cells(view, "Rewards", {0, -24}, {100, 120});
    for (int cell = 0; cell < kRewardCells; ++cell) BuildRewardCell(rewards);

    // The box has flipped itself by the time it calls.
    AutoSummonCheck =
        Theme::Checkbox(view, "Auto", "UI_SUMMON_AUTO"_key, {-136, kOptionsY, 232, 44}, CLICK(OnClickAutoSummon));
    // A switch as the automatic pulls' is, whose caption says its state too: it reaches from a step beside the
    // automatic pulls' box to the edge, so that a caption such as the Japanese, the French or the Indonesian one
    // takes a single line.
    skipEffectCheck =
        Theme::Checkbox(view, "SkipEffectToggle", "", {120, kOptionsY, 264, 44}, CLICK(OnClickToggleSkipEffect));
    skipEffectTxt = skipEffectCheck->label;

    SummonBtnObjsRoot = Theme::Cells(view, "Pulls", {0, -252}, {172, 80}).Object();
    const std::array pulls = {CLICK(OnClickOneSummon), CLICK(OnClickTenSummon), CLICK(OnClickThirtySummon)};
    for (std::size_t i = 0; i < pulls.size(); ++i) {
        pullButtons.push_back(Theme::CostButton(SummonBtnObjsRoot, Concat("Pull", kPullSizes[i]), " ", "goods_diamond",
                                                {0, 0, 164, 80}, pulls[i]));
        pullButtons.back()->label->SetFontSize(Theme::kBodyFont);
        GuideMission2ndArrowList.push_back(UiParts::GuideArrow(pullButtons.back()));
    }
}

void UISummonRenewal::BuildRewardCell(Ref<Node> row) {
    constexpr float kSize = 88;
    const auto frame = Theme::Group(row, Concat("Reward", row->ChildCount() + 1));
    const Ref<ItemSlot> cell = ItemSlot::Create(frame, "Item", {}, kSize);
    RewardItemList.push_back(cell);
    SummonRewardLevelText.push_back(Theme::Body(frame, "Level", "", {0, -64, kSize, 28}).Font(20));

    // While it shows, it takes the tap that would otherwise describe the item.
    const auto claim = Theme::Area(frame, "Claim", {0, 0, kSize, kSize});
    Theme::LoopingEffect(claim, "Sparkle", "cell_border", {0, 0, kSize, kSize}).Tint(Theme::kTitle);
    SetShown(Ref<Sprite>(Theme::RedDot(claim)), true);
    TouchArea::Of(claim)->onClick.Set(CLICK(OnClickRewardItem, cell));
    RewardNewObjList.push_back(claim);

    RewardBlackObjList.push_back(Theme::Image(frame, "Shade", "ui_round", {0, 0, kSize, kSize}).Tint({0, 0, 0, 0.45f}));
    RewardLockObjList.push_back(Theme::Icon(frame, "Lock", "ui_lock", {-28, 28}, 26));
    PossibleGetRewardTxt.push_back(
        Theme::Caption(frame, "Ready", "UI_SUMMON_REWARD_READY"_key, {0, 0, kSize, 28}).Tint(Theme::kGood));
}

void UISummonRenewal::BuildCeremony() {
    ceremony = NightSky(this, "Ceremony", CLICK(OnClickSkip)).Object();
    ceremonyFx = Theme::Effect(ceremony, "Circle", "summon_circle", {0, 0, 680, 680});
    ceremonyEmblem = Theme::Icon(ceremony, "Emblem", "", {}, 200);
    Theme::Caption(ceremony, "Hint", "UI_SUMMON_TAP_TO_SKIP"_key, {0, -328, 400, 28});

    const auto flash = Theme::Solid(ceremony, "Flash", {1, 1, 1}, {0, 0, 0, 0});
    flash->AnchorTo(nullptr);
    SummonResultWhiteObj = flash.Object();
}

void UISummonRenewal::BuildResultView() {
    SummonResultObj = NightSky(this, "Result", CLICK(StopAutoSummon)).Object();
    Theme::LoopingEffect(SummonResultObj, "Rays", "summon_aura", {0, 0, 1100, 1100}).Alpha(0.35f);
    SummonResultBG = Theme::Frame(SummonResultObj, "Back", {0, -16, 0, 0});
    SummonReusltTxtObj = Theme::Heading(SummonResultObj, "Title", "UI_SUMMON_RESULT"_key, {0, 0, 560, 44}).Font(32);

    SummonResultGrid = Theme::Cells(SummonResultObj, "Cards", {0, -16}, {kCardPitch, kCardPitch});
    for (int i = 1; i <= kPullSizes.back(); ++i) {
        const auto frame = Theme::Group(SummonResultGrid, Concat("Card", i)).Hidden();
        SummonResultItemList.push_back(ItemSlot::Create(frame, "Item", {}, kCardPitch - 8));
    }
    celebration = Theme::Effect(SummonResultObj, "Celebration", "burst", {0, 0, 900, 900});

    TenSummonCloseBtn = Theme::SecondButton(SummonResultObj, "Close", "UI_CLOSE"_key, {0, kResultButtonsY, 156, 56},
                                            CLICK(OnClickCloseSummonResult));
    StopAutoSummonBtn = Theme::DangerButton(SummonResultObj, "Stop", "UI_SUMMON_AUTO_STOP"_key,
                                            {kSecondButtonX, kResultButtonsY, 156, 56}, CLICK(StopAutoSummon));
    TenAgainSummonBtn = Theme::CostButton(SummonResultObj, "Again", " ", "goods_diamond",
                                          {kSecondButtonX, kResultButtonsY, 164, 64}, CLICK(OnClickMoreSummon))
                            .Hidden();
    itemInfoLayer = Theme::Page(SummonResultObj, "Panel-ItemInfo").Depth(1).Object();
}

/// The fewer the cards, the larger they are.
void UISummonRenewal::LayOutResultView() {
    struct Spread {
        int columns;
        int rows;
        float scale;
    };
    constexpr std::array<Spread, kPullSizes.size()> kSpreads = {{{1, 1, 2}, {5, 2, 1.35f}, {6, 5, 1}}};
    constexpr float kPadding = 32;

    const Spread spread = kSpreads.at(std::ranges::find(kPullSizes, selectSummonCount) - kPullSizes.begin());
    const Vec2 cells(static_cast<float>(spread.columns), static_cast<float>(spread.rows));
    const Vec2 size = cells * (kCardPitch * spread.scale) + Vec2(kPadding, kPadding);
    SummonResultGrid->perLine = spread.columns;
    SummonResultGrid->node->SetLocalScale(spread.scale);
    SummonResultBG->SetSize(size);
    SummonReusltTxtObj->SetLocalPosition({0, SummonResultBG->node->LocalPosition().y + size.y / 2 + 30, 0});

    // Once a reveal is over, the same pull is offered again beside the close button, priced as it would be paid now.
    const bool offersAgain = !isAutoSummon && !rollOwed && gachaTb && TenAgainSummonBtn->IsInteractable();
    if (offersAgain) ShowPrice(*TenAgainSummonBtn, selectSummonCount, TicketsCover(selectSummonCount));
    SetShown(TenAgainSummonBtn, offersAgain);
    SetShown(StopAutoSummonBtn, isAutoSummon);
    TenSummonCloseBtn->node->SetLocalPosition({isAutoSummon || offersAgain ? -kSecondButtonX : 0, kResultButtonsY, 0});
}

void UISummonRenewal::BuildRatesView() {
    constexpr float kTableX = 96;
    constexpr float kTableWidth = 912;
    constexpr float kTableTop = 156;
    constexpr float kColumnWidth = 76;

    PercentageInfoPanel = Theme::Overlay(this, "RatesView", CLICK(ClosePercentagePopUp)).Alpha(0);
    const auto window = Theme::Window(Theme::Group(PercentageInfoPanel, "Centre", {0, kMiddleY}), "Window", "",
                                      {1152, kHeight}, CLICK(ClosePercentagePopUp));
    titleTxt = window->label;
    rateTypeTabs = Theme::SideTabs(window, "Types", TypeCaptions(), {-464, -32, 176, 504}, CLICK(PercentageLeftTab));

    std::vector<Wording> bands;
    for (int band = 0; band < kBandTabs; ++band) {
        bands.emplace_back(Format("Lv.{0}-{1}", band * kLevelsInBand + 1, (band + 1) * kLevelsInBand));
    }
    bandTabs = Theme::TopTabs(window, "Bands", bands, {kTableX, 196, kTableWidth, 48}, CLICK(PercentageTopTab));
    Theme::Inset(window, "TableBack", {kTableX, -30, kTableWidth, 388});

    // Under the columns, which are made first since the rows go by their lines.
    const auto rows = Theme::Group(window, "Grades", {kTableX, 0});
    for (int column = 0; column < kLevelsInBand; ++column) {
        const float x = -180 + kColumnWidth * static_cast<float>(column);
        const Ref<Label> label = Theme::Body(window, "Level", "", {x, kTableTop - 220, kColumnWidth, 440})
                                     .Align(Pivot::Top)
                                     .Font(16)
                                     .Fit(Overflow::GrowFreely);
        label->SetLineSpacing(27);
        LvLabels.push_back(label);
    }
    const float lineHeight = LvLabels.front()->Measure("A").y;
    const float pitch = LvLabels.front()->Measure("A\nA").y - lineHeight;
    for (int grade = 1; grade <= kGradeRows; ++grade) {
        const float y = kTableTop - lineHeight / 2 - pitch * static_cast<float>(grade);
        const auto row = Theme::Solid(rows, Concat("Grade", grade), {1, 1, 1, grade % 2 == 1 ? 0.05f : 0},
                                      {0, y, kTableWidth - 8, pitch});
        Theme::Caption(row, "Name", Wording::Key(Concat("UI_GRADE_TITLE_", grade)), {-380, 0, 120, 28})
            .Left()
            .Tint(SkillGradeText::ColorOf(grade));
        ChildsObjects.push_back(row);
    }
    Theme::SecondButton(window, "Page", "UI_SUMMON_RATES_PAGE"_key, {464, -260, 176, 48}, CLICK(OnClickViewChanceUrl));

    // The second block of an upright table has the grades' names again.
    const auto lower = Theme::Group(window, "LowerGrades", {kTableX, 0});
    for (int grade = 1; grade <= kGradeRows; ++grade) {
        const auto row = Theme::Solid(lower, Concat("Grade", grade), {1, 1, 1, grade % 2 == 1 ? 0.05f : 0},
                                      {0, 0, kTableWidth - 8, pitch});
        Theme::Caption(row, "Name", Wording::Key(Concat("UI_GRADE_TITLE_", grade)), {-380, 0, 120, 28})
            .Left()
            .Tint(SkillGradeText::ColorOf(grade));
        lowerGradeRows.push_back(row);
    }
    SetShown(lower, false);
    ratesLineSpacing = LvLabels.front()->LineSpacing();
    UIOrientationAdapter::OnOrientationChanged().Add(Ref(this), [this] { ArrangeRates(); });
    // Made on a screen that already stands, the window stands before the popup is first stacked.
    ArrangeRates();
}

void UISummonRenewal::ArrangeRates() {
    constexpr float kWindowWidth = 680;
    constexpr float kInner = 648;
    constexpr float kTabHeight = 48;
    // As tall as the main view's rows of types, so that "Mercenary Gear" wraps there as it does beside the banner,
    // instead of shrinking below its neighbours.
    constexpr float kTypeHeight = 64;
    constexpr float kGap = 8;
    constexpr int kTypesInRow = 4;
    constexpr int kLevelsInBlock = kLevelsInBand / 2;
    constexpr float kNameWidth = 148;
    constexpr float kLineSpacing = 14;

    const bool upright = UIOrientationAdapter::IsPortrait();
    if (upright == ratesUpright) return;
    ratesUpright = upright;
    // The popup's stack fits the window on its own, and has to measure it anew, with its title bar as wide as it is.
    const ScopeGuard refit([this] {
        for (const Ref<UiElement>& element : PercentageInfoPanel->node->GetAllInChildren<UiElement>()) {
            element->UpdateAnchors();
        }
        const Ref<PortraitStackLayout> stack = node->Get<PortraitStackLayout>();
        if (stack && stack->Enabled()) stack->Refresh();
    });

    const Ref<Node> window = titleTxt->node->Parent()->Parent();
    const Ref<Node> lower = window->Find("LowerGrades");
    const auto place = [&](const Ref<Node>& node, Vec2 at, Vec2 size = {}) { ratesPoses.Place(node, at, size); };
    const auto placeTab = [&](const Ref<TabStrip>& strip, int index, Vec2 at, Vec2 size) {
        ratesPoses.PlaceTab(strip->Tab(index)->node, at, size);
    };

    if (!upright) {
        ratesPoses.Restore();
        for (const Ref<Label>& column : LvLabels) column->SetLineSpacing(ratesLineSpacing);
        SetShown(lower, false);
        return;
    }

    // The table's lines come closer, and the window is as tall as what it holds.
    for (const Ref<Label>& column : LvLabels) column->SetLineSpacing(kLineSpacing);
    const float lineHeight = LvLabels.front()->Measure("A").y;
    const float pitch = LvLabels.front()->Measure("A\nA").y - lineHeight;
    const float blockHeight = lineHeight + pitch * static_cast<float>(kGradeRows) + 16;
    const Vec2 kWindow(kWindowWidth, Theme::kTitleBarHeight + 16 + 2 * kTypeHeight + kTabHeight + kGap + 8 + 16 +
                                         2 * blockHeight + 16 + kTabHeight + Theme::kMargin);

    // The window, and what lies on its title bar.
    place(window, {});
    const Ref<Node> bar = window->Find("TitleBar");
    for (const char* part : {"Sheen", "Divider", "Title"}) ratesPoses.Keep(bar->Find(part));
    Theme::ResizeWindow(window, kWindow);

    // The types in two rows, and the bands below them.
    float y = kWindow.y / 2 - Theme::kTitleBarHeight - 16 - kTypeHeight / 2;
    place(rateTypeTabs->node, {0, y - (kTypeHeight + kGap) / 2}, {kInner, 2 * kTypeHeight + kGap});
    const float typeWidth = (kInner + kGap) / kTypesInRow - kGap;
    for (int type = 0; type < rateTypeTabs->Count(); ++type) {
        const int column = type % kTypesInRow;
        const int row = type / kTypesInRow;
        placeTab(rateTypeTabs, type,
                 {(typeWidth - kInner) / 2 + static_cast<float>(column) * (typeWidth + kGap),
                  (kTypeHeight + kGap) / 2 - static_cast<float>(row) * (kTypeHeight + kGap)},
                 {typeWidth, kTypeHeight});
    }
    y -= kTypeHeight + 2 * kGap + (kTypeHeight + kTabHeight) / 2 + 8;
    place(bandTabs->node, {0, y}, {kInner, kTabHeight});
    const float bandWidth = (kInner + kGap) / static_cast<float>(bandTabs->Count()) - kGap;
    for (int band = 0; band < bandTabs->Count(); ++band) {
        placeTab(bandTabs, band, {(bandWidth - kInner) / 2 + static_cast<float>(band) * (bandWidth + kGap), 0},
                 {bandWidth, kTabHeight});
    }
    y -= kTabHeight / 2 + 16;

    // Two blocks of five levels, each under its own names of the grades.
    const float tableTop = y;
    place(window->Find("TableBack"), {0, tableTop - blockHeight}, {kInner, 2 * blockHeight});
    const float levelWidth = (kInner - 16 - kNameWidth) / kLevelsInBlock;
    const float firstLevelX = -kInner / 2 + 8 + kNameWidth + levelWidth / 2;
    const std::array blocks = {window->Find("Grades"), lower};
    for (int block = 0; block < 2; ++block) {
        const float top = tableTop - 8 - static_cast<float>(block) * blockHeight;
        place(blocks.at(block), {});
        const std::vector<Ref<Node>>& rows = block == 0 ? ChildsObjects : lowerGradeRows;
        for (int grade = 1; grade <= std::ssize(rows); ++grade) {
            const Ref<Node> row = rows.at(grade - 1);
            place(row, {0, top - lineHeight / 2 - pitch * static_cast<float>(grade)}, {kInner - 8, pitch});
            place(row->Find("Name"), {-kInner / 2 + 16, 0});
            if (block == 1) SetShown(row, ChildsObjects.at(grade - 1)->ActiveSelf());
        }
        for (int level = 0; level < kLevelsInBlock; ++level) {
            const Ref<Label> column = LvLabels.at(block * kLevelsInBlock + level);
            place(column->node, {firstLevelX + static_cast<float>(level) * levelWidth, top});
        }
    }
    SetShown(lower, true);
    y = tableTop - 2 * blockHeight - 16 - kTabHeight / 2;
    place(window->Find("Page"), {kInner / 2 - 88, y});
}

}  // namespace vorlane
