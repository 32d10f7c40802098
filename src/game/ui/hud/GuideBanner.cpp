// Where the guide's arrow stands, and the banners that show its mission over the popups.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "base/Format.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/HudTables.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UiManager.h"
#include "game/ui/Windows.h"
#include "game/ui/hud/BannerRoom.h"
#include "game/ui/hud/GuideBannerTop.h"
#include "game/ui/layout/Lanes.h"
#include "game/ui/layout/PortraitHudLayout.h"
#include "game/ui/popups/UIFullPopup.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/Slider.h"
#include "widgets/Tween.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {
namespace {

using HudSpot = GUIDE_MISSION_ARROWPOS_INGAME;
using MenuSpot = GUIDE_MISSION_ARROWPOS_MAINMANUGRID;

constexpr float kBannerHeight = kGuideBannerHeight;
constexpr float kBannerWidth = kGuideBannerWidth;
/// How much narrower than its banner the label is.
constexpr float kLabelInset = 32;
/// The least room between the banner and a window under it.
constexpr float kBannerGap = 4;
/// Upright over the battle, where the room under the chat is taken, how far the banner keeps from what it must not
/// cover, and the steps in which it looks for room.
constexpr float kRoomGap = 8;
constexpr float kRoomStep = 4;
constexpr float kBannerSeconds = 3;

/// The window of the entry at that spot of its place, if it opens one.
template <class Spot>
Ref<UIPopup> EntryBehind(std::string_view place, Spot spot) {
    for (const Tables::HudEntry& row : Tables::HudEntry::data()) {
        if (row.Place == place && ParseEnum<Spot>(row.Spot) == spot) return Windows::Find(row.Window);
    }
    return nullptr;
}

Ref<UIPopup> PopupBehind(HudSpot spot) {
    for (const std::string_view place : {"dock", "shortcuts"}) {
        if (const Ref<UIPopup> window = EntryBehind(place, spot)) return window;
    }
    return Windows::BehindSpot(spot);
}

Ref<UIPopup> PopupBehind(MenuSpot spot) {
    return EntryBehind("menu", spot);
}

void MoveUnderAnchor(Ref<Node> arrow, const std::vector<Ref<Node>>& anchors, int index) {
    if (index < 0 || index >= std::ssize(anchors)) return;
    if (const Ref<Node> anchor = anchors[static_cast<std::size_t>(index)]) arrow->SetParent(anchor);
}

/// How far below the top of `panel` the banner may lie without hiding the goods: under the bar of a full-screen popup,
/// and under the HUD's own goods, whichever of them show at the top of the screen.
float BannerDrop(const Ref<Node>& panel, std::initializer_list<Ref<Node>> tops) {
    const Ref<UiElement> area = panel ? UiElement::Of(panel) : nullptr;
    if (!area) return 0;
    const Rect box = area->WorldBox();
    const float top = box.y + box.height;
    float lowest = top;
    for (const Ref<Node>& node : tops) {
        // The HUD's goods count while a popup hides them for a moment: the banner outlasts that.
        const Ref<UiElement> element = node ? UiElement::Of(node) : nullptr;
        if (!element) continue;
        const Rect placed = element->WorldBox();
        // Only what lies along the top of the screen.
        if (placed.y + placed.height >= top - box.height / 4) lowest = std::min(lowest, placed.y);
    }
    const float scale = panel->WorldScale().y;
    return scale > 0 ? (top - lowest) / scale : 0;
}

/// The stage's result, which opens by itself over whatever is open and closes in a few seconds.
bool ResultOpen() {
    const Ref<UIPopup> result = Windows::BattleResult();
    return result && result->IsOpen();
}

void SlideOut(Tween& slide) {
    slide.onFinished.Clear();
    slide.PlayReverse();
    // Nothing clips the banners' lane, so a banner back where its slide began would still show there: it is hidden.
    slide.Then(Click([banner = slide.node] {
        if (banner) banner->SetActive(false);
    }));
}

}  // namespace

void UiManager::SetArrowTransform(HudSpot parentIndex) {
    menuArrowObj->SetActive(false);
    MoveUnderAnchor(guideMissionArrowObj, guideMissionArrowPos, static_cast<int>(parentIndex));
    if (const Ref<UIPopup> popup = PopupBehind(parentIndex)) guideMissionOpenPopUp = popup;
}

void UiManager::SetArrowTransform(MenuSpot parentIndex) {
    MoveUnderAnchor(guideMissionArrowObj, guideMissionArrowMenuPos, static_cast<int>(parentIndex) - 1);
    if (const Ref<UIPopup> popup = PopupBehind(parentIndex)) guideMissionOpenPopUp = popup;
}

void UiManager::SetGuideQuestInfo() {
    GuideQuestInfoObj->SetActive(false);
    if (AccountManager::Instance()->isFinishGuideMission) {
        GuideQuestCompleteObj->SetActive(false);
        guideCompleteWaits = false;
        return;
    }
    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
    if (!guide || !guide->targetQuestInfo || !guide->targetQuestTb) return;

    guideInfoWaits = false;
    if (!guide->isComplete && !PopupList.empty()) {
        if (ResultOpen()) {
            // Under the result's title it would lie over the gold and experience won.
            guideInfoWaits = true;
        } else {
            GuideQuestInfoObj->SetActive(true);
            SlideBannerIn(GuideQuestInfoTweenPos, &UiManager::CloseGuideMissionObj, guideInfoClosing);
        }
    }
    const std::vector<int>& goals = guide->targetQuestTb->GuideQuestValue;
    UpdateGuideMissionTxt(guide->targetQuestInfo->count, goals.empty() ? 0 : goals.front());
}

void UiManager::UpdateGuideMissionTxt(std::int64_t curvalue, int goalValue) {
    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
    const std::string title = guide && guide->MissionTitleTxt ? guide->MissionTitleTxt->Text() : "";
    GuideQuestInfoTxt->SetText(Format("[dfbea0]{0}[-]([fff5ec]{1}/{2}[-])", title, curvalue, goalValue));

    const bool isComplete = curvalue >= goalValue;
    // Over a popup the banner would lie on the top of its window, on its tabs, goods or title: it waits for the last
    // popup to close, and for the field's name, which comes in through its lane upright.
    guideCompleteWaits = isComplete && CompletedBannerWaits();
    GuideQuestCompleteObj->SetActive(isComplete && !guideCompleteWaits);
    if (!isComplete) return;
    GuideQuestInfoObj->SetActive(false);
    if (!guideCompleteWaits) {
        SlideBannerIn(GuideQuestCompleteObjTweenPos, &UiManager::CloseGuideMissionCompleteObj, guideCompleteClosing);
    }
}

bool UiManager::CompletedBannerWaits() const {
    if (TopPopup()) return true;
    if (!StageNameObj || !StageNameObj->ActiveInHierarchy()) return false;
    const Ref<UiElement> name = UiElement::Of(StageNameObj);
    const Ref<TweenPosition> rise = StageNameObj->Get<TweenPosition>();
    return (rise && rise->IsPlaying()) || (name && name->Alpha() > UiElement::kInvisibleAlpha);
}

bool UiManager::HoldBanner(const Ref<Node>& banner, RoutineHandle& closing, bool& waits,
                           bool (*holds)(const UiManager&)) {
    if (!banner) return false;
    // A banner neither out nor waiting stays so whatever would hold it back, which is asked only of one that is.
    if (!waits && !banner->ActiveSelf()) return false;
    if (holds(*this)) {
        if (banner->ActiveSelf()) {
            closing.Stop();
            banner->SetActive(false);
            waits = true;
        }
        return false;
    }
    return std::exchange(waits, false);
}

void UiManager::KeepCompletedBannerBehindPopups() {
    // One that was out when a popup opened, or the field's name began to come in, leaves, and comes back once they
    // have gone.
    const auto waits = [](const UiManager& hud) { return hud.CompletedBannerWaits(); };
    if (!HoldBanner(GuideQuestCompleteObj, guideCompleteClosing, guideCompleteWaits, waits)) return;
    GuideQuestInfoObj->SetActive(false);
    GuideQuestCompleteObj->SetActive(true);
    SlideBannerIn(GuideQuestCompleteObjTweenPos, &UiManager::CloseGuideMissionCompleteObj, guideCompleteClosing);
}

void UiManager::KeepProgressBannerOffTheResult() {
    // One that was out over a window when the result opened on top goes, and comes back once the result has.
    const auto resultOpen = [](const UiManager&) { return ResultOpen(); };
    if (!HoldBanner(GuideQuestInfoObj, guideInfoClosing, guideInfoWaits, resultOpen)) return;
    // Over the bare battle the guide's slot tells the quest; the banner is for the windows still open.
    if (!PopupList.empty()) SetGuideQuestInfo();
}

namespace {

/// The title bar of the top popup's window, when it has one and shows it.
Ref<Node> TopWindowTitleBar(const UiManager& hud) {
    const Ref<UIPopup> popup = hud.TopPopup();
    if (!popup) return nullptr;
    const Ref<WindowFrame> window = popup->node->GetInChildren<WindowFrame>(Search::ActiveOnly);
    return window && window->label ? window->label->node->Parent() : nullptr;
}

}  // namespace

static GuideBannerPlace RoomFrom(const UiManager& hud, GuideBannerPlace preferred, float leastWidth, bool twoLines);

/// Upright over the bare battle, the field's lane, where it lies clear of the feed of gains at its most rows and of the
/// chat's row; else the band between the two, or just above the feed where the lane lay above its foot. Where the feed
/// stands on the chat, as it does on a squarer screen, the banner lies under the chat, left of the rift's and the
/// sleep's buttons and right of the buffs' icons, as wide as the room there; and where that room is too low or too
/// narrow, in the nearest room over the field that covers nothing the player reads or taps.
static GuideBannerPlace KeepOffTheChat(const UiManager& hud, Vec2 top, float leastWidth, bool twoLines) {
    const Rect strip = PortraitHudLayout::ChatStrip();
    const Ref<Grid> feed = hud.GetItemUIGrid();
    const Ref<Node> panel = hud.GuideMissionInfoPanel->node;
    const Ref<UiElement> area = UiElement::Of(panel);
    const float scale = panel->WorldScale().y;
    if (strip.height <= 1 || !feed || !area || scale <= 0) return {top};
    const Rect box = hud.GuideMissionInfoPanel->LocalBox();
    const Rect world = area->WorldBox();
    const auto local = [&](Rect r) {
        return Rect{box.Min().x + (r.x - world.x) / scale, box.Min().y + (r.y - world.y) / scale, r.width / scale,
                    r.height / scale};
    };
    const Rect chat = local(strip);
    const Ref<Node> buffBar = hud.BuffSlotTrans;
    const Rect shownBuffs = buffBar && buffBar->ActiveInHierarchy() ? local(WidgetBounds(buffBar, nullptr)) : Rect{};
    const bool buffsShown = shownBuffs.width > 1;
    const Rect row = buffsShown ? chat.Union(shownBuffs) : chat;
    // The feed's rows stand on its corner, as many as it shows at most.
    const float feedFoot = local(Rect{feed->node->Position().x, feed->node->Position().y, 0, 0}).y;
    const float feedHead =
        feedFoot + feed->cellSize.y * feed->node->WorldScale().y / scale *
                       static_cast<float>(std::clamp(hud.feedRowCap, 1, UiManager::GET_ITEM_SLOT_MAX));

    const auto clear = [&](float at) {
        const float foot = at - kBannerHeight - kBannerGap;
        const float head = at + kBannerGap;
        const auto apart = [&](float low, float high) { return head <= low || foot >= high; };
        return apart(row.Min().y, row.Max().y) && apart(feedFoot, feedHead);
    };
    const auto between = [&]() -> GuideBannerPlace {
        if (clear(top.y)) return {top};
        const float lowest = row.Max().y + kBannerGap + kBannerHeight;
        const float highest = feedFoot - kBannerGap;
        if (lowest <= highest) return {{top.x, std::clamp(top.y, lowest, highest)}};
        if (top.y - kBannerHeight > feedFoot) return {{top.x, feedHead + kBannerGap + kBannerHeight}};

        const float under = chat.Min().y - kBannerGap;
        const Vec2 aside = PointOf(box, Lanes::Of(Lane::GuideCompleteLow).edge) + Lanes::Offset(Lane::GuideCompleteLow);
        const float right = aside.x + kBannerWidth / 2;
        float left = box.Min().x + kBannerGap;
        const bool buffsBeside = buffsShown && shownBuffs.Min().y < under && shownBuffs.Max().y > under - kBannerHeight;
        if (buffsBeside) left = std::max(left, shownBuffs.Max().x + kBannerGap);
        const float width = std::clamp(right - left, std::min(leastWidth, kBannerWidth), kBannerWidth);
        return {{right - width / 2, under}, width};
    };
    // Without the rift's button the chat stands right on the skill pages' tabs and the sleep's row, and where the
    // buffs' icons leave too little room beside them the banner would lie on them: it takes the nearest room that
    // covers none of what the player reads or taps, beside the feed's rows over the field as a rule.
    return RoomFrom(hud, between(), leastWidth, twoLines);
}

/// `preferred` where it covers nothing that the player reads or taps (`BannerRoom::Obstacles`), else the nearest room
/// that covers none of it, at the banner's whole width or narrower, or for a quest's title in two lines.
static GuideBannerPlace RoomFrom(const UiManager& hud, GuideBannerPlace preferred, float leastWidth, bool twoLines) {
    const Ref<Node> panel = hud.GuideMissionInfoPanel->node;
    const Ref<UiElement> area = UiElement::Of(panel);
    const float scale = panel->WorldScale().y;
    if (!area || scale <= 0) return preferred;
    const Rect box = hud.GuideMissionInfoPanel->LocalBox();
    const Rect world = area->WorldBox();
    const auto local = [&](Rect r) {
        return Rect{box.Min().x + (r.x - world.x) / scale, box.Min().y + (r.y - world.y) / scale, r.width / scale,
                    r.height / scale};
    };
    const auto inWorld = [&](Vec2 at, float across) {
        return Rect{world.x + (at.x - across / 2 - box.Min().x) * scale,
                    world.y + (at.y - kBannerHeight - box.Min().y) * scale, across * scale, kBannerHeight * scale};
    };
    const std::vector<Rect> obstacles = BannerRoom::Obstacles(hud);
    constexpr float kTouchingGap = 2;
    const Rect preferredBox = inWorld(preferred.top, preferred.width);
    if (BannerRoom::Clear(obstacles, preferredBox, kTouchingGap * scale)) return preferred;
    const Rect inside{world.x + kRoomGap * scale, world.y + kRoomGap * scale, world.width - 2 * kRoomGap * scale,
                      world.height - 2 * kRoomGap * scale};
    std::optional<Rect> room =
        BannerRoom::Find(obstacles, inside, preferredBox.Center(), Vec2(kBannerWidth, kBannerHeight) * scale,
                         std::min(leastWidth, kBannerWidth) * scale, kRoomGap * scale, kRoomStep * scale);
    // A quest's title reads whole on two lines of a narrower banner, as beside the buffs' icons under the chat.
    if (!room && twoLines) {
        room = BannerRoom::Find(obstacles, inside, preferredBox.Center(),
                                Vec2(kBannerWidth, kProgressBannerTwoLineHeight) * scale,
                                kProgressBannerLeastWidth * scale, kRoomGap * scale, kRoomStep * scale);
    }
    if (!room) return preferred;
    const Rect placed = local(*room);
    const float height = placed.height > kBannerHeight + 1 ? kProgressBannerTwoLineHeight : kBannerHeight;
    return {{placed.Center().x, placed.Max().y}, placed.width, height};
}

GuideBannerPlace GuideBannerPlaceOf(const UiManager& hud, float leastWidth, bool twoLines) {
    const Rect box = hud.GuideMissionInfoPanel->LocalBox();
    // Over the bare battle the top of the screen is the profile's, the shortcuts' and the stage's, all read at a
    // glance: the banner lies over the open field instead.
    if (!hud.TopPopup()) {
        const Vec2 field = PointOf(box, Lanes::Of(Lane::GuideComplete).edge) + Lanes::Offset(Lane::GuideComplete);
        // Lying the field's lane is clear of the HUD, but for the open menu, which may reach over it.
        return UiScreen::IsPortrait() ? KeepOffTheChat(hud, field, leastWidth, twoLines)
                                      : RoomFrom(hud, GuideBannerPlace{field}, leastWidth, twoLines);
    }
    return {GuideBannerTop(hud)};
}

Vec2 GuideBannerTop(const UiManager& hud) {
    if (!hud.TopPopup()) return GuideBannerPlaceOf(hud).top;
    const Rect box = hud.GuideMissionInfoPanel->LocalBox();
    Vec2 top = PointOf(box, Pivot::Top);
    const Ref<UIFullPopup> full = UIFullPopup::Instance;
    const bool fullOpen = full && full->TopMenu && full->TopMenu->ActiveInHierarchy();
    const auto sideOf = [](const Ref<Label>& amount) { return amount ? amount->node->Parent() : nullptr; };
    // A mode's clock under the title, as a raid's or a boss fight's, counts only while it shows.
    const auto clock = [](const Ref<ProgressBar>& bar) {
        return bar && bar->node->ActiveInHierarchy() ? bar->node : nullptr;
    };
    const Ref<Node> panel = hud.GuideMissionInfoPanel->node;
    const Ref<Node> frameBar = fullOpen ? full->TopMenu->Find("Bar") : nullptr;
    const Ref<Node> frameGoods = fullOpen && full->GoodsObjGrid ? full->GoodsObjGrid->node : nullptr;
    float drop = BannerDrop(panel, {frameBar, frameGoods, sideOf(hud.m_tGold), sideOf(hud.m_tDia), sideOf(hud.m_tPuri),
                                    clock(hud.ModeTimeSlider), clock(hud.CurrentTime), clock(hud.DestoryModeTime)});
    // A window that reaches up to the top keeps its title and close button in view: the banner comes down under them,
    // over the window's first row. One that leaves the banner room above it, as most do upright, keeps it there.
    if (const Ref<Node> titleBar = TopWindowTitleBar(hud)) {
        const Ref<UiElement> area = UiElement::Of(panel), bar = UiElement::Of(titleBar);
        const float scale = panel->WorldScale().y;
        const float roomAbove =
            area && bar && scale > 0 ? (area->WorldBox().Max().y - bar->WorldBox().Max().y) / scale - drop : 0;
        if (roomAbove < kBannerHeight + kBannerGap) drop = std::max(drop, BannerDrop(panel, {titleBar}));
    }
    top.y -= drop;
    return top;
}

void FitGuideBannerWidth(const Ref<Node>& banner, float width, float height) {
    const Ref<UiElement> face = UiElement::Of(banner);
    if (!face || face->Size() == Vec2(width, height)) return;
    face->SetSize(width, height);
    // The label keeps the room that it was laid out with above and below its line, whatever its lines.
    constexpr float kLabelRoom = 8;
    if (const Ref<Label> label = banner->Find<Label>("Label")) {
        label->SetSize(width - kLabelInset, height - kLabelRoom);
        label->SetMaxLines(height > kBannerHeight ? 2 : 1);
    }
}

namespace {

/// "Mission complete!" may narrow; the progress banner's quests take its whole width, or two lines.
float LeastWidthOf(const UiManager& hud, const Ref<Tween>& slide) {
    return slide == hud.GuideQuestCompleteObjTweenPos ? kCompletedBannerLeastWidth : kGuideBannerWidth;
}

bool TwoLinesFor(const UiManager& hud, const Ref<Tween>& slide) {
    return slide == hud.GuideQuestInfoTweenPos;
}

}  // namespace

void UiManager::SlideBannerIn(Ref<Tween> slide, void (UiManager::*close)(), RoutineHandle& closing) {
    const GuideBannerPlace place = GuideBannerPlaceOf(*this, LeastWidthOf(*this, slide), TwoLinesFor(*this, slide));
    const Vec2 top = place.top;
    FitGuideBannerWidth(slide->node, place.width, place.height);
    TweenPosition& path = *slide->node->Get<TweenPosition>();
    path.from = {top.x, top.y + place.height / 2, 0};
    path.to = {top.x, top.y - place.height / 2, 0};
    path.duration = 0.1f;
    path.delay = 0.3f;

    closing.Stop();
    slide->onFinished.Set(Bind([this, close, &closing] { closing = CallAfter(kBannerSeconds, Bind(close)); }));
    slide->Restart();
}

void UiManager::KeepGuideBannersInLane() {
    if (!GuideMissionInfoPanel) return;
    for (const Ref<Tween>& slide : {GuideQuestInfoTweenPos, GuideQuestCompleteObjTweenPos}) {
        if (!slide || slide->IsPlaying() || !slide->node->ActiveSelf()) continue;
        // A banner at rest follows its lane when the screen turns or the bars along the top change.
        const GuideBannerPlace place = GuideBannerPlaceOf(*this, LeastWidthOf(*this, slide), TwoLinesFor(*this, slide));
        const Vec2 top = place.top;
        FitGuideBannerWidth(slide->node, place.width, place.height);
        TweenPosition& path = *slide->node->Get<TweenPosition>();
        path.from = {top.x, top.y + place.height / 2, 0};
        path.to = {top.x, top.y - place.height / 2, 0};
        if (slide->node->LocalPosition() != path.to) slide->node->SetLocalPosition(path.to);
    }
}

void UiManager::CloseGuideMissionObj() {
    SlideOut(*GuideQuestInfoTweenPos);
}

void UiManager::CloseGuideMissionCompleteObj() {
    SlideOut(*GuideQuestCompleteObjTweenPos);
}

}  // namespace vorlane
