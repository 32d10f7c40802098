#include "game/ui/layout/PortraitHudLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/FrameLoop.h"
#include "engine/Time.h"
#include "game/battle/hud/UIBossTag.h"
#include "game/battle/hud/UiBossBuffTag.h"
#include "game/social/guild/ChatManager.h"
#include "game/ui/UiManager.h"
#include "game/ui/hud/HudTitleBand.h"
#include "game/ui/layout/Lanes.h"
#include "game/ui/layout/UIOrientationAdapter.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/ScreenFit.h"
#include "widgets/Slider.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

constexpr float kChatStep = 16;

constexpr float kSecondsBetweenPlacings = 0.5f;
constexpr float kGap = 8;

/// Where the upright table of lanes lines up a block: from the lane's edge of the screen.
Vec2 Upright(Lane lane) {
    return Lanes::Find(lane, true).value_or(LanePlace{lane}).offset;
}

/// How high the notice's top may be so that it stays clear of the profile card and of the title's band below it, in the
/// root's space: just below the lowest of the two that shares some width with the notice, and anywhere otherwise. The
/// bar measures the notice; its scrolling text runs on outside the bar under a clip.
/// The foot of the parts of the profile's block that lie above the stage's displays, less a margin; `none` where none
/// does. A part beside them, as the timed offers' column at the screen's left edge, does not push them down over the
/// field, where the hero stands.
float BelowProfileOver(const Ref<Node>& profileBlock, const std::vector<Ref<Node>>& displays, float none) {
    if (!profileBlock) return none;
    std::optional<Rect> span;
    for (const Ref<Node>& display : displays) {
        if (!display || !display->ActiveInHierarchy()) continue;
        const Rect bounds = WidgetBounds(display, nullptr);
        if (bounds.width > 1) span = span ? span->Union(bounds) : bounds;
    }
    if (!span) return WidgetBounds(profileBlock, nullptr).Min().y - kGap;
    float foot = none;
    for (const Ref<Node>& part : profileBlock->Children()) {
        if (!part->ActiveInHierarchy()) continue;
        const Rect bounds = WidgetBounds(part, nullptr);
        if (bounds.width <= 1 || bounds.height <= 1) continue;
        if (bounds.Max().x + kGap <= span->Min().x || span->Max().x + kGap <= bounds.Min().x) continue;
        foot = std::min(foot, bounds.Min().y - kGap);
    }
    return foot;
}

float BelowCardBeside(const Ref<Node>& profileBlock, const Ref<Node>& notice) {
    float top = std::numeric_limits<float>::max();
    const Ref<Node> card = profileBlock ? profileBlock->Find("Profile") : nullptr;
    const Ref<Node> bar = notice ? notice->Find("RollingNoticeBG") : nullptr;
    if (!card || !card->ActiveInHierarchy() || !bar || !bar->ActiveInHierarchy()) return top;

    const Rect barBounds = WidgetBounds(bar, nullptr);
    for (const Ref<Node>& part : {card, card->Find("TitleBack")}) {
        if (!part || !part->ActiveInHierarchy()) continue;
        const Rect box = part->Get<Widget>()->WorldBox();
        if (box.Min().x < barBounds.Max().x + kGap && barBounds.Min().x < box.Max().x + kGap) {
            top = std::min(top, box.Min().y - kGap);
        }
    }
    return top;
}

/// The highest top of the rolling notice that keeps it under the shortcuts, where the two share some width: the row
/// wraps onto a second line when the notice's side has no room for all its buttons.
float BelowShortcuts(const Ref<Node>& shortcuts, const Ref<Node>& notice) {
    float top = std::numeric_limits<float>::max();
    const Ref<Node> bar = notice ? notice->Find("RollingNoticeBG") : nullptr;
    if (!shortcuts || !shortcuts->ActiveInHierarchy() || !bar || !bar->ActiveInHierarchy()) return top;
    const Rect barBounds = WidgetBounds(bar, nullptr);
    const Rect row = WidgetBounds(shortcuts, nullptr);
    if (row.Min().x < barBounds.Max().x + kGap && barBounds.Min().x < row.Max().x + kGap) top = row.Min().y - kGap;
    return top;
}

/// How far the guide's mission in the top right corner must go down from where it was laid out so that it lies below
/// the rolling notice, which upright stands beside the profile and reaches over to the mission's side; none while the
/// notice is hidden. `drop` is how far it is lowered now.
float MissionsDropBelowNotice(const Ref<Node>& missions, const Ref<Node>& notice, float drop) {
    const Ref<Node> bar = notice ? notice->Find("RollingNoticeBG") : nullptr;
    if (!missions || !missions->ActiveInHierarchy() || !bar || !bar->ActiveInHierarchy()) return 0;
    const Rect barBounds = WidgetBounds(bar, nullptr);
    const Rect box = WidgetBounds(missions, nullptr);
    if (box.width <= 1 || box.Min().x >= barBounds.Max().x + kGap || barBounds.Min().x >= box.Max().x + kGap) return 0;
    return std::max(0.0f, box.Max().y + drop - (barBounds.Min().y - kGap));
}

/// How far the boss's bars must go down from where their anchors put them so that they lie below the title's band
/// when the two share some width; 0 while the title is in its card. `drop` is how far they are lowered now.
float BossDropBelowTitleBand(const UiManager& hud, float drop) {
    const Ref<Node> band = hud.LeftUpObj ? hud.LeftUpObj->Find("Profile/TitleBack") : nullptr;
    const Ref<Node> bar = hud.bossTag ? hud.bossTag->node->Find("Root/Bar") : nullptr;
    if (!band || !band->ActiveInHierarchy() || !bar) return 0;

    // Measured whether or not a boss is on the field, so that the bars are in place when one comes.
    const Rect bandBox = band->Get<Widget>()->WorldBox();
    const Rect bars = WidgetBounds(bar, nullptr, Search::All);
    if (bars.Min().x >= bandBox.Max().x + kGap || bandBox.Min().x >= bars.Max().x + kGap) return 0;
    return std::max(0.0f, bars.Max().y + drop - (bandBox.Min().y - kGap));
}

/// How far the boss's bars must go down from where their anchors put them so that they lie below the timed offers'
/// column, whose countdowns hang under its lowest icons, where the two share some width; no further than keeps the
/// boss's buffs a gap above the feed's rows, where the bars would go aside. `drop` is how far they are lowered now.
float BossDropBelowOffers(const UiManager& hud, float drop) {
    const Ref<Node> offers = hud.LeftUpObj ? hud.LeftUpObj->Find("TimedOffers") : nullptr;
    const Ref<Node> bar = hud.bossTag ? hud.bossTag->node->Find("Root/Bar") : nullptr;
    if (!offers || !offers->ActiveInHierarchy() || !bar) return 0;

    // Measured whether or not a boss is on the field, so that the bars are in place when one comes.
    const Rect column = WidgetBounds(offers, nullptr);
    if (column.width <= 1) return 0;
    const Rect bars = WidgetBounds(bar, nullptr, Search::All);
    if (bars.Min().x >= column.Max().x + kGap || column.Min().x >= bars.Max().x + kGap) return 0;
    float need = std::max(0.0f, bars.Max().y + drop - (column.Min().y - kGap));

    const Ref<Grid> feed = hud.GetItemUIGrid();
    if (feed && hud.bossBuffTag) {
        const float rowsTop =
            feed->node->Position().y + feed->cellSize.y * feed->node->WorldScale().y * UiManager::GET_ITEM_SLOT_MAX;
        const float buffsFoot = hud.bossBuffTag->node->Get<Widget>()->WorldBox().Min().y + drop;
        need = std::min(need, std::max(0.0f, buffsFoot - (rowsTop + kGap)));
    }
    return need;
}

/// How far the boss challenge's goal panel must go down from where its anchor puts it so that it lies below whatever
/// of the profile block and the stage's displays shares its width, as the title's band and the rows under it make the
/// profile block taller. `drop` is how far it is lowered now.
float GoalDropBelowBlocks(const UiManager& hud, float drop) {
    const Ref<Node> plate = hud.BossChallengeGoalObj;
    if (!plate || !plate->ActiveInHierarchy()) return drop;

    std::vector<Rect> above;
    const auto add = [&](const Ref<Node>& block) {
        if (block && block->ActiveInHierarchy()) above.push_back(WidgetBounds(block, nullptr));
    };
    add(hud.LeftUpObj);
    if (hud.m_tStage) add(hud.m_tStage->node->Parent());
    for (const Ref<Node>& display : {hud.WaveObj, hud.StageProgressObj, hud.SafeBar, hud.DestroyModeObj,
                                     hud.ModeTimeSlider ? hud.ModeTimeSlider->node : nullptr,
                                     hud.DungeonPartyCountTxt ? hud.DungeonPartyCountTxt->node : nullptr}) {
        add(display);
    }
    std::ranges::sort(above, std::ranges::greater(), [](const Rect& box) { return box.Max().y; });

    const Rect goal = WidgetBounds(plate, nullptr);
    const float designedTop = goal.Max().y + drop;
    float top = designedTop;
    for (const Rect& box : above) {
        const bool sharesWidth = box.Min().x < goal.Max().x + kGap && goal.Min().x < box.Max().x + kGap;
        const bool meets = box.Min().y < top + kGap && top - goal.height < box.Max().y + kGap;
        if (sharesWidth && meets) top = box.Min().y - kGap;
    }
    return designedTop - top;
}

/// How far the feed of gains must go up from where it was laid out so that its rows, as many as it shows at most, lie
/// above the field's name all the way that the name rises, where the two share some width. It stays where it was laid
/// out when the name passes above it. `lift` is how far it is raised now.
float FeedLiftAboveStageName(const UiManager& hud, float lift) {
    const Ref<Grid> feed = hud.GetItemUIGrid();
    if (!feed || !hud.StageNameObj) return 0;

    // The grid stands on its bottom left corner, and the rows grow up from there.
    const Vec3 scale = feed->node->WorldScale();
    const Vec3 corner = feed->node->Position();
    const Vec2 size{feed->cellSize.x * scale.x, feed->cellSize.y * scale.y * UiManager::GET_ITEM_SLOT_MAX};
    const Rect rows{corner.x, corner.y - lift, size.x, size.y};
    const Rect name = hud.StageNamePath();
    const bool sharesWidth = rows.Min().x < name.Max().x + kGap && name.Min().x < rows.Max().x + kGap;
    const bool meets = rows.Min().y < name.Max().y + kGap && name.Min().y < rows.Max().y + kGap;
    if (!sharesWidth || !meets) return 0;
    return name.Max().y + kGap - rows.Min().y;
}

/// How far the feed of gains must go up from where it was laid out so that its rows, as many as it shows at most, stay
/// above the collapsed chat where the two share some width, as they do upright. `lift` is how far it is raised now.
float FeedLiftAboveChat(const UiManager& hud, float lift) {
    const Ref<Grid> feed = hud.GetItemUIGrid();
    const Ref<Node> strip = ChatManager::Instance ? ChatManager::Instance->ChatBgCloseObj : nullptr;
    if (!feed || !strip) return 0;
    // Measured shown or not, so that the feed stays put while the chat's panel is open.
    const Rect chat = WidgetBounds(strip, nullptr, Search::All);
    if (chat.width <= 1) return 0;

    const Vec3 scale = feed->node->WorldScale();
    const Vec3 corner = feed->node->Position();
    const Rect rows{corner.x, corner.y - lift, feed->cellSize.x * scale.x,
                    feed->cellSize.y * scale.y * UiManager::GET_ITEM_SLOT_MAX};
    const bool sharesWidth = rows.Min().x < chat.Max().x + kGap && chat.Min().x < rows.Max().x + kGap;
    const bool meets = rows.Min().y < chat.Max().y + kGap && chat.Min().y < rows.Max().y + kGap;
    if (!sharesWidth || !meets) return 0;
    return chat.Max().y + kGap - rows.Min().y;
}

/// How far the collapsed chat must go down, lying, to stay under the companions and the ad buffs: as far as they go
/// when the title takes a band of its own under the profile card. The row of offers under the chat goes with them.
float ChatDropBelowTitleBand(const UiManager& hud) {
    const Ref<Node> band = hud.LeftUpObj ? hud.LeftUpObj->Find("Profile/TitleBack") : nullptr;
    return band && band->ActiveInHierarchy() ? HudTitleBand::BAND_HEIGHT + HudTitleBand::BAND_GAP : 0;
}

/// How many rows the feed of gains can keep, lying, under the row of offers above it, which the title's band and a
/// two-line offer such as the coin boost's can bring down to the feed's rows: all of them while there is room.
int FeedRowsUnderOffers(const UiManager& hud) {
    const Ref<Grid> feed = hud.GetItemUIGrid();
    const Ref<Node> offers = hud.LeftUpObj ? hud.LeftUpObj->Find("TimedOffers") : nullptr;
    if (!feed || !offers || !offers->ActiveInHierarchy()) return UiManager::GET_ITEM_SLOT_MAX;
    const Rect row = WidgetBounds(offers, nullptr);
    if (row.width <= 1) return UiManager::GET_ITEM_SLOT_MAX;

    // Closer than the other blocks: the row's two-line offers come down to just above a full feed.
    constexpr float kOffersGap = 4;
    const Vec3 scale = feed->node->WorldScale();
    const Vec3 corner = feed->node->Position();
    const float rowHeight = feed->cellSize.y * scale.y;
    const float width = feed->cellSize.x * scale.x;
    const bool sharesWidth = corner.x < row.Max().x + kOffersGap && row.Min().x < corner.x + width + kOffersGap;
    if (!sharesWidth || rowHeight <= 0) return UiManager::GET_ITEM_SLOT_MAX;
    const int fit = static_cast<int>(std::floor((row.Min().y - kOffersGap - corner.y) / rowHeight));
    return std::clamp(fit, 1, UiManager::GET_ITEM_SLOT_MAX);
}

/// How many rows the feed of gains can keep upright under what stands above it and shares its width: the parts of the
/// profile's block, as the columns of offers under the ad buffs, and the stage's displays, as the kill count and the
/// stage's switch. Where a squarer screen stands the feed on the chat, high up, five rows would reach over them.
int FeedRowsUnderTheBlocksAbove(const UiManager& hud) {
    const Ref<Grid> feed = hud.GetItemUIGrid();
    if (!feed) return UiManager::GET_ITEM_SLOT_MAX;
    const Vec3 scale = feed->node->WorldScale();
    const Vec3 corner = feed->node->Position();
    const float rowHeight = feed->cellSize.y * scale.y;
    const float right = corner.x + feed->cellSize.x * scale.x;
    if (rowHeight <= 0) return UiManager::GET_ITEM_SLOT_MAX;

    float ceiling = std::numeric_limits<float>::max();
    const auto under = [&](const Ref<Node>& part) {
        if (!part || !part->ActiveInHierarchy()) return;
        const Rect bounds = WidgetBounds(part, nullptr);
        if (bounds.width <= 1 || bounds.height <= 1) return;
        if (bounds.Max().x + kGap <= corner.x || right + kGap <= bounds.Min().x) return;
        // What reaches down to the feed's foot stands beside it, not above.
        if (bounds.Min().y <= corner.y) return;
        ceiling = std::min(ceiling, bounds.Min().y - kGap);
    };
    for (const Ref<Node>& block : {hud.LeftUpObj, hud.node->Find("CenterUp")}) {
        if (!block || !block->ActiveInHierarchy()) continue;
        for (const Ref<Node>& part : block->Children()) under(part);
    }
    if (ceiling == std::numeric_limits<float>::max()) return UiManager::GET_ITEM_SLOT_MAX;
    const int fit = static_cast<int>(std::floor((ceiling - corner.y) / rowHeight));
    return std::clamp(fit, 1, UiManager::GET_ITEM_SLOT_MAX);
}

/// How far the column of view switches (hide, camera, meter) must go up from where its anchor puts it so that it ends
/// above the bottom right buttons, on a screen too short for both at their designed places; no further than just
/// under the shortcuts or the boss's health bar above it. `lift` is how far it is raised now.
float ToolsLiftAboveButtons(const UiManager& hud, float lift) {
    // Closer than the other blocks: at 4:5 the column fits between the boss's bar and the buttons only so.
    constexpr float kToolsGap = 4;
    const Ref<Node> tools = hud.node->Find("Tools");
    if (!tools || !tools->ActiveInHierarchy() || !hud.RightDownObj || !hud.RightDownObj->ActiveInHierarchy()) return 0;

    const Rect column = WidgetBounds(tools, nullptr);
    const Rect buttons = WidgetBounds(hud.RightDownObj, nullptr);
    if (column.width <= 1 || buttons.Min().x >= column.Max().x + kToolsGap ||
        column.Min().x >= buttons.Max().x + kToolsGap) {
        return 0;
    }
    const float designedBottom = column.Min().y - lift;
    const float need = std::max(0.0f, buttons.Max().y + kToolsGap - designedBottom);
    // The boss's health bar counts, shown or not, where it has gone aside to the column's width.
    float ceiling = std::numeric_limits<float>::max();
    const Ref<Node> shortcuts = hud.RightUpObj ? hud.RightUpObj->Find("Shortcuts") : nullptr;
    if (shortcuts && shortcuts->ActiveInHierarchy()) ceiling = WidgetBounds(shortcuts, nullptr).Min().y - kToolsGap;
    if (const Ref<Node> bar = hud.bossTag ? hud.bossTag->node->Find("Root/Bar") : nullptr) {
        const Rect bars = WidgetBounds(bar, nullptr, Search::All);
        if (bars.Min().x < column.Max().x + kToolsGap && column.Min().x < bars.Max().x + kToolsGap &&
            bars.Min().y > column.Min().y) {
            ceiling = std::min(ceiling, bars.Min().y - kToolsGap);
        }
    }
    const float room = ceiling - (column.Max().y - lift);
    return std::clamp(need, 0.0f, std::max(0.0f, room));
}

/// Where the boss's bars go on an upright screen so that they keep clear of what stands beside them. Beside the feed
/// of gains, where the screen is too short for them to hang above its rows, as at 4:5 or 3:4: right of the rows, the
/// health bar made as much smaller as the room there needs. And left of the missions' column under the shortcuts,
/// whose lowest cards reach down beside them: moved over as far as that needs, and made smaller only where the
/// screen's left edge leaves too little room. `now` is where they are put now.
PortraitHudLayout::BossAside BossBarsAside(const UiManager& hud, PortraitHudLayout::BossAside now) {
    const Ref<Grid> feed = hud.GetItemUIGrid();
    const Ref<Node> bar = hud.bossTag ? hud.bossTag->node->Find("Root/Bar") : nullptr;
    if (!feed || !bar || !hud.bossBuffTag) return {};

    // Measured whether or not a boss is on the field, so that the bars are in place when one comes.
    const Rect bars = WidgetBounds(bar, nullptr, Search::All);
    const Rect buffs = hud.bossBuffTag->node->Get<Widget>()->WorldBox();
    const float pivot = bar->Position().x;
    const float left = (bars.Min().x - pivot) / now.scale;
    const float right = (bars.Max().x - pivot) / now.scale;
    const float designed = pivot - now.shift;

    float leftmost = -UiScreen::Size().x / 2 + kGap;
    float rightmost = UiScreen::Size().x / 2 - kGap;
    const Ref<Node> missions = hud.RightUpObj ? hud.RightUpObj->Find("UnderShortcuts/Missions") : nullptr;
    if (missions && missions->ActiveInHierarchy()) {
        const Rect column = WidgetBounds(missions, nullptr);
        if (column.width > 1 && column.Min().y < bars.Max().y + kGap && bars.Min().y < column.Max().y + kGap)
            rightmost = std::min(rightmost, column.Min().x - kGap);
    }

    const Vec3 scale = feed->node->WorldScale();
    const Vec3 corner = feed->node->Position();
    const Rect rows{corner.x, corner.y, feed->cellSize.x * scale.x,
                    feed->cellSize.y * scale.y * UiManager::GET_ITEM_SLOT_MAX};
    const bool sharesWidth = rows.Min().x < designed + right + kGap && designed + left < rows.Max().x + kGap;
    const bool meets = rows.Min().y < bars.Max().y + kGap && buffs.Min().y < rows.Max().y + kGap;
    if (sharesWidth && meets) {
        const float from = rows.Max().x + kGap;
        const float fit = std::min(1.0f, (rightmost - from) / std::max(1.0f, right - left));
        return {.shift = from - fit * left - designed, .scale = fit};
    }

    if (designed + right <= rightmost && designed + left >= leftmost) return {};
    const float fit = std::min(1.0f, (rightmost - leftmost) / std::max(1.0f, right - left));
    // As near the middle as the room allows.
    const float at =
        std::clamp(designed, leftmost - fit * left, std::max(leftmost - fit * left, rightmost - fit * right));
    return {.shift = at - designed, .scale = fit};
}

}  // namespace

void PortraitHudLayout::OnCreate() {
    UIOrientationAdapter::OnOrientationChanged().Add(Ref(this), Bind(&PortraitHudLayout::OnOrientationChanged));
}

void PortraitHudLayout::OnOrientationChanged() {
    if (!IsActiveAndEnabled()) return;
    if (!UIOrientationAdapter::IsPortrait()) PutBack();
    _next = 0;
    // The first placing measures the blocks where the old screen had them; they are placed again until all are settled.
    _settled = Time::Unscaled() + kSecondsBetweenPlacings;
}

void PortraitHudLayout::PlaceAfterCover() {
    for (const Ref<UiRoot>& root : UiRoot::All()) {
        const Ref<PortraitHudLayout> layout = root->node->Get<PortraitHudLayout>();
        if (!layout || !layout->IsActiveAndEnabled()) continue;
        if (!UIOrientationAdapter::IsPortrait()) {
            layout->PlaceLandscape();
            continue;
        }
        // What changed under the cover, a turn of the screen too, is placed as after a turn: at once, and again at
        // each frame until the blocks have settled.
        layout->_next = Time::Unscaled() + kSecondsBetweenPlacings;
        layout->_settled = layout->_next;
        layout->PlaceBlocks();
    }
}

void PortraitHudLayout::PlaceLandscape() {
    PutBack();
    // Every frame: it costs a lookup while the title is in its card, and the bars never show in the wrong place.
    if (UiManager::Instance) {
        LowerBossBars(BossDropBelowTitleBand(*UiManager::Instance, _bossDrop));
        LowerChallengeGoal(GoalDropBelowBlocks(*UiManager::Instance, _goalDrop));
        RaiseFeed(FeedLiftAboveStageName(*UiManager::Instance, _feedLift));
        LowerChat(ChatDropBelowTitleBand(*UiManager::Instance));
        CapFeed(FeedRowsUnderOffers(*UiManager::Instance));
    }
    RaiseTools(0);
    LowerMissions(0);
    SetBossBarsAside({});
}

void PortraitHudLayout::OnFrame() {
    // Under the sleep screen nothing sees the HUD; its waking places it (`PlaceAfterCover`).
    if (UiManager::Instance && UiManager::Instance->IsSleepMode) return;
    if (!UIOrientationAdapter::IsPortrait()) {
        PlaceLandscape();
    } else if (!FrameLoop::PicturesMade() || Time::Unscaled() >= _next || Time::Unscaled() < _settled) {
        // Where no picture is made, this runs only when something looks, which finds the blocks placed.
        _next = Time::Unscaled() + kSecondsBetweenPlacings;
        PlaceBlocks();
    }
}

void PortraitHudLayout::PlaceBlocks() {
    const Vec2 half = UiScreen::Size() / 2;

    const Ref<UiManager> hud = UiManager::Instance;
    if (!hud) return;
    const Vec2 skillBar = Upright(Lane::SkillBar);
    Place(hud->RightDownObj, {.right = half.x + skillBar.x, .bottom = skillBar.y - half.y});
    // The notice sits beside the profile card, and below it when the card reaches over to the notice's side, as it
    // does when its title needs a band of its own.
    const Ref<Node> shortcuts = hud->RightUpObj ? hud->RightUpObj->Find("Shortcuts") : nullptr;
    const float noticeLane = half.y + Upright(Lane::RollingNotice).y;
    const float noticeTop = std::min({noticeLane, BelowCardBeside(hud->LeftUpObj, hud->RollingNoticeObj),
                                      BelowShortcuts(shortcuts, hud->RollingNoticeObj)});
    Place(hud->RollingNoticeObj, {.top = noticeTop});
    const Ref<Node> missions = hud->RightUpObj ? hud->RightUpObj->Find("UnderShortcuts/Missions") : nullptr;
    LowerMissions(MissionsDropBelowNotice(missions, hud->RollingNoticeObj, _missionsDrop));
    // The stage's displays stay below the profile and the notice.
    const Ref<Node> title = hud->m_tStage ? hud->m_tStage->node->Parent() : nullptr;
    const float belowProfile = BelowProfileOver(hud->LeftUpObj, {title, hud->WaveObj, hud->StageProgressObj}, half.y);
    const float titleLane = half.y + Upright(Lane::StageTitle).y;
    const float lower = std::max({0.0f, titleLane - belowProfile, noticeLane - noticeTop});
    if (title) Place(title, {.top = titleLane - lower});
    Place(hud->WaveObj, {.top = titleLane - lower});
    Place(hud->StageProgressObj, {.top = half.y + Upright(Lane::StageProgress).y - lower});
    // The modes' gauges and counters keep their rows under the title, shown or not, so that none comes up over it.
    if (title) {
        for (const Ref<Node>& display :
             {hud->SafeBar, hud->ModeTimeSlider ? hud->ModeTimeSlider->node : nullptr,
              hud->DungeonPartyCountTxt ? hud->DungeonPartyCountTxt->node : nullptr, hud->DestroyModeObj,
              hud->BreakBarSlider ? hud->BreakBarSlider->node : nullptr, hud->BossObj}) {
            Follow(display, title);
        }
    }
    // The boss's bars hang below the stage's displays: they go down with them.
    LowerBossBars(std::max({lower, BossDropBelowTitleBand(*hud, _bossDrop), BossDropBelowOffers(*hud, _bossDrop)}));
    LowerChallengeGoal(GoalDropBelowBlocks(*hud, _goalDrop));
    RaiseFeed(std::max(FeedLiftAboveStageName(*hud, _feedLift), FeedLiftAboveChat(*hud, _feedLift)));
    SetBossBarsAside(BossBarsAside(*hud, _bossAside));
    CapFeed(FeedRowsUnderTheBlocksAbove(*hud));
    RaiseTools(ToolsLiftAboveButtons(*hud, _toolsLift));
    PlaceChat();
}

Rect PortraitHudLayout::ChatStrip() {
    const Ref<Node> strip = ChatManager::Instance ? ChatManager::Instance->ChatBgCloseObj : nullptr;
    return strip ? WidgetBounds(strip, nullptr, Search::All) : Rect{};
}

// The chat stands on the skills' block, right of the hot times' icons.
void PortraitHudLayout::PlaceChat() {
    const Ref<UiManager> hud = UiManager::Instance;
    if (!ChatManager::Instance || !hud || !hud->RightDownObj) return;
    const Rect skills = WidgetBounds(hud->RightDownObj, nullptr);
    if (skills.height <= 1) return;
    const Vec2 half = UiScreen::Size() / 2;
    // In steps, so that the skills' small bounces do not shake the chat, nor what is placed around it.
    const float bottom = std::round((skills.Max().y + 8) / kChatStep) * kChatStep;
    Place(ChatManager::Instance->node, {.left = Upright(Lane::Chat).x - half.x, .bottom = bottom});
}

void PortraitHudLayout::SetBossBarsAside(BossAside aside) {
    const Ref<UiManager> hud = UiManager::Instance;
    const float change = aside.shift - _bossAside.shift;
    if (!hud || (change == 0 && aside.scale == _bossAside.scale)) return;
    // The health bar and the farm's clock grow smaller about the middle of their tops; the buffs keep their size, as
    // their icons' texts are at the least size already, and start where the bar does.
    for (const Ref<Node>& bars :
         {hud->bossTag ? hud->bossTag->node : nullptr, hud->bossBuffTag ? hud->bossBuffTag->node : nullptr}) {
        if (!bars) continue;
        const bool scaled = bars == (hud->bossTag ? hud->bossTag->node : nullptr);
        for (const Ref<ScreenAnchor>& anchor : bars->GetAllInChildren<ScreenAnchor>()) {
            anchor->offset.x += change;
            if (scaled) anchor->node->SetLocalScale(aside.scale);
            anchor->Apply();
        }
    }
    _bossAside = aside;
}

void PortraitHudLayout::RaiseTools(float by) {
    // Lying, it is asked at every frame to stay down: the column is only looked for when it has to move.
    const float change = by - _toolsLift;
    if (change == 0) return;
    const Ref<UiManager> hud = UiManager::Instance;
    const Ref<Node> tools = hud ? hud->node->Find("Tools") : nullptr;
    const Ref<ScreenAnchor> anchor = tools ? tools->Get<ScreenAnchor>() : nullptr;
    if (!anchor) return;
    anchor->offset.y += change;
    anchor->Apply();
    _toolsLift = by;
}

void PortraitHudLayout::LowerChat(float by) {
    const float change = by - _chatDrop;
    if (change == 0 || !ChatManager::Instance) return;
    const Ref<ScreenAnchor> anchor = ChatManager::Instance->node->Get<ScreenAnchor>();
    if (!anchor) return;
    anchor->offset.y -= change;
    anchor->Apply();
    _chatDrop = by;
}

void PortraitHudLayout::CapFeed(int rows) {
    const Ref<UiManager> hud = UiManager::Instance;
    if (!hud || hud->feedRowCap == rows) return;
    hud->feedRowCap = rows;
    const Ref<Grid> feed = hud->GetItemUIGrid();
    if (!feed) return;
    // The rows beyond go at once, the oldest first, as a new row would push them out.
    bool trimmed = false;
    while (feed->node->ChildCount() > rows) {
        feed->node->Child(0)->Destroy();
        trimmed = true;
    }
    if (trimmed) feed->Reposition();
}

void PortraitHudLayout::RaiseFeed(float by) {
    const Ref<UiManager> hud = UiManager::Instance;
    const Ref<Grid> feed = hud ? hud->GetItemUIGrid() : nullptr;
    const float change = by - _feedLift;
    if (!feed || change == 0) return;
    const float scale = feed->node->Parent()->WorldScale().y;
    feed->node->SetLocalPosition(feed->node->LocalPosition() + Vec3(0, change / (scale == 0 ? 1 : scale), 0));
    _feedLift = by;
}

void PortraitHudLayout::LowerMissions(float by) {
    const float change = by - _missionsDrop;
    const Ref<UiManager> hud = UiManager::Instance;
    const Ref<Node> missions = hud && hud->RightUpObj ? hud->RightUpObj->Find("UnderShortcuts/Missions") : nullptr;
    if (!missions || change == 0) return;
    const Ref<Node> parent = missions->Parent();
    const float scale = parent ? parent->WorldScale().y : 1;
    missions->SetLocalPosition(missions->LocalPosition() - Vec3(0, change / (scale == 0 ? 1 : scale), 0));
    _missionsDrop = by;
}

void PortraitHudLayout::LowerBossBars(float by) {
    const Ref<UiManager> hud = UiManager::Instance;
    const float change = by - _bossDrop;
    if (change == 0) return;
    for (const Ref<Node>& bars : {hud && hud->bossTag ? hud->bossTag->node : nullptr,
                                  hud && hud->bossBuffTag ? hud->bossBuffTag->node : nullptr}) {
        if (!bars) continue;
        for (const Ref<ScreenAnchor>& anchor : bars->GetAllInChildren<ScreenAnchor>()) anchor->offset.y -= change;
    }
    _bossDrop = by;
}

void PortraitHudLayout::LowerChallengeGoal(float by) {
    const Ref<UiManager> hud = UiManager::Instance;
    const Ref<Node> corner = hud && hud->BossChallengeGoalObj ? hud->BossChallengeGoalObj->Parent() : nullptr;
    const Ref<ScreenAnchor> anchor = corner ? corner->Get<ScreenAnchor>() : nullptr;
    const float change = by - _goalDrop;
    if (!anchor || change == 0) return;
    anchor->offset.y -= change;
    anchor->Apply();
    _goalDrop = by;
}

void PortraitHudLayout::Place(Ref<Node> block, const Edges& edges) {
    if (!block || !block->ActiveInHierarchy()) return;
    Remember(block);

    const Rect bounds = WidgetBounds(block, nullptr);
    if (bounds.width <= 1 && bounds.height <= 1) return;

    Vec3 shift;
    if (edges.left) {
        shift.x = *edges.left - bounds.Min().x;
    } else if (edges.right) {
        shift.x = *edges.right - bounds.Max().x;
    }
    if (edges.bottom) {
        shift.y = *edges.bottom - bounds.Min().y;
    } else if (edges.top) {
        shift.y = *edges.top - bounds.Max().y;
    }
    block->Move(shift);
}

void PortraitHudLayout::Follow(Ref<Node> block, Ref<Node> leader) {
    const auto led = std::ranges::find(_saved, leader, &MovedBlock::t);
    if (!block || led == _saved.end()) return;
    // Taken before Remember, which may move what `led` points at.
    const auto leaderShift = leader->LocalPosition() - led->pos;
    Remember(block);
    const auto moved = std::ranges::find(_saved, block, &MovedBlock::t);
    block->SetLocalPosition(moved->pos + leaderShift);
}

void PortraitHudLayout::Remember(Ref<Node> block) {
    if (std::ranges::find(_saved, block, &MovedBlock::t) != _saved.end()) return;

    MovedBlock moved{block, block->LocalPosition(), {}};
    for (const Ref<ScreenAnchor>& anchor : block->GetAllInChildren<ScreenAnchor>()) {
        if (!anchor->Enabled()) continue;
        anchor->SetEnabled(false);
        moved.disabledAnchors.push_back(anchor);
    }
    _saved.push_back(std::move(moved));
}

void PortraitHudLayout::PutBack() {
    for (const MovedBlock& moved : std::exchange(_saved, {})) {
        if (moved.t) moved.t->SetLocalPosition(moved.pos);
        for (const Ref<Component>& anchor : moved.disabledAnchors) {
            if (anchor) anchor->SetEnabled(true);
        }
    }
}

}  // namespace vorlane
