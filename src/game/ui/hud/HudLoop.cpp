// The HUD's start, and the order of its work in each frame.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Errors.h"
#include "engine/FrameLoop.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/PipBridge.h"
#include "game/app/title/TitleManager.h"
#include "game/battle/hud/UIBossTag.h"
#include "game/battle/session/GameManager.h"
#include "game/content/stages/UIStageReward.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/LoadPerf.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/hud/BannerRoom.h"
#include "game/ui/hud/GuideBannerTop.h"
#include "game/ui/hud/HudHooks.h"
#include "game/ui/hud/HudTitleLines.h"
#include "platform/Preferences.h"
#include "widgets/Panel.h"
#include "widgets/Pivot.h"
#include "widgets/Toggle.h"
#include "widgets/Tween.h"
#include "widgets/UiEffect.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

constexpr const char* kPlayTimeKey = "PLAY_TIME";
constexpr float kGoodsSaveSeconds = 10;
constexpr float kInstantFade = 0.01f;
constexpr float kTopBannerMargin = 0;
constexpr float kUnderGuideGap = 4;  ///< Between a guide's banner and the power's under it.
/// Over a popup the banner shrinks to the strip above a window's title, its text kept at the smallest type size.
constexpr float kOverPopupScale = 0.62f;
/// Upright over the battle the power banner keeps this far from what it must not cover, in the UI's units.
constexpr float kRoomGap = 8;
/// The steps in which it looks for room up and down from its home.
constexpr float kRoomStep = 4;
/// How often it looks whether its room is still clear, as the feed, the boss's bars or a guide's banner come.
constexpr double kRoomLookSeconds = 0.25;

/// Gives the power's band that width, with its gold lines a little shorter, as it was laid out.
void SetTeamPowerWidth(const Ref<Node>& banner, float width) {
    const Ref<UiElement> band = UiElement::Of(banner);
    if (!band || band->Size().x == width) return;
    band->SetWidth(width);
    constexpr float kLineShare = 0.9f;
    const float line = kLineShare * std::min(width, HudTitleLines::TEAM_BG_MIN_WIDTH);
    for (const Ref<Node>& piece : banner->Children()) {
        if (piece->Name() != "Divider") continue;
        if (const Ref<UiElement> divider = UiElement::Of(piece)) divider->SetWidth(line);
    }
}

}  // namespace

void UiManager::OnCreate() {
    playTime = Preferences::GetInt(kPlayTimeKey);
    FrameLoop::Sight().Add(Ref<UiManager>(this), [this] {
        ShowAwaited();
        if (!FrameLoop::EyeWorkWaits() || !GameManager::Instance) return;
        PlaceBanners();
    });
}

void UiManager::OnStart() {
    // Without a battle behind it, this is only the popup manager.
    if (!GameManager::Instance) return;

    LoadPerf::Step("UiManager.Start 진입");
    Errors::Guard("coupon entry", [this] { InitCouponMenuButton(); });
    Errors::Guard("shop badge", [this] { InitShopNotiBadge(); });
    HudHooks::Run(HudHooks::Moment::Start);
    ResetDisplays();
    Start(RankingTimer());

    BeginLoginPopups();
    HudHooks::Run(HudHooks::Moment::Greeting);
    ShowOfflineDataWarningIfNeeded();
    UpdateChallengeUI();
    InitTreasureGoblinTimer();

    if (AccountManager::Instance()->isFinishGuideMission) SetShown(GuideMissionInfoPanel, false);
    HudHooks::Run(HudHooks::Moment::GuideShown);
    guideCompleteWaits = false;
    guideInfoWaits = false;
    KeepSleepAcrossRebuild();
}

// What is hidden at the start, the layout has built hidden.
void UiManager::ResetDisplays() {
    SetShown(FeverCheatObj, TitleManager::isTest);
    TweenAlpha::Begin(StageNameObj, kInstantFade, 0);
    TweenAlpha::Begin(TeamPowerObj, kInstantFade, 0);
    SetKillCountText();
    SpinAutoSwitch(Preferences::GetInt(kAutoPlayKey, 1) == 1);
    SetSkillTimerText();
    SetColleagueUI();
    SetFeverSlider();
    DrawAutoNextButton(UIStageReward::Instance->IsNextStage());

    const auto preset = static_cast<std::size_t>(AccountManager::Instance()->SkillSetNum);
    if (preset < skillPresetToggles.size()) skillPresetToggles[preset]->SetValueQuietly(true);
}

void UiManager::OnFrame() {
    RunOpenPopups(&UIPopup::OnOpenFrame, "OnOpenFrame");
    const bool awaits = currenciesAwaited || upgradeMarksAwaited || healthAwaited || challengeAwaited || feverAwaited ||
                        (bossTag && bossTag->Awaits()) || !awaitedRows.empty();
    if (awaits && !HudUnseen()) ShowAwaited();
    KeepBattleBannersUnderCovers();
    KeepCompletedBannerBehindPopups();
    KeepProgressBannerOffTheResult();
    if (!GameManager::Instance) return;

    UpdateOfflineIndicator();
    ADUpdate();
    ModeUpdate();
    CheckTreasureGoblin();
    CheckStageProgressTime();
    CollectGold();
    RunCooldowns();
    DrainFever();
    SaveGoodsPeriodically();
    TickSecond();
    ScrollNotice();
    CheckUserState();
    // Where no picture is made, or this frame's is not drawn, the banners take their places when something looks;
    // under the sleep screen, which covers them, when it wakes.
    if (!FrameLoop::EyeWorkRuns() || IsSleepMode) return;
    PlaceBanners();
}

void UiManager::PlaceBanners() {
    KeepTeamPowerUnderOverlays();
    KeepGuideBannersInLane();
    KeepLevelUpClearOfBossBars();
}

void UiManager::OnLateFrame() {
    RunOpenPopups(&UIPopup::OnOpenLateFrame, "OnOpenLateFrame");
}

// A result or a message that opens while the banner shows hides it until it closes. Over any other popup the banner
// moves up to the top edge, where popups keep no buttons but the corners' ones, and shrinks into the strip above the
// windows' titles, below the guide's banners when one of those is out; over the battle it stays in its own place at
// its full size, but upright, where it keeps to the nearest room that covers nothing the player reads or taps.
void UiManager::KeepTeamPowerUnderOverlays() {
    if (!TeamPowerObj) return;
    const bool shown = !OverlayPopupOpen() && !BattleCovered();
    if (TeamPowerObj->ActiveSelf() != shown) SetShown(TeamPowerObj, shown);

    Vec3 place = teamPowerHome;
    float scale = 1;
    float width = HudTitleLines::TeamPowerWidth(TeamPowerTxt);
    const Ref<UiElement> band = UiElement::Of(TeamPowerObj);
    if (TopPopup() && band && GuideMissionInfoPanel) {
        teamPowerRoom = {};
        const float top = PointOf(GuideMissionInfoPanel->LocalBox(), Pivot::Top).y - kTopBannerMargin;
        scale = kOverPopupScale;
        const float half = band->LocalBox().height * scale / 2;
        float middle = top - half;
        // Under a guide's banner that is out across the strip; one that came down under a window's title leaves the
        // strip to the power's.
        for (const Ref<Node>& guide : {GuideQuestInfoObj, GuideQuestCompleteObj}) {
            const Ref<UiElement> shown = guide && guide->ActiveSelf() ? UiElement::Of(guide) : nullptr;
            if (!shown) continue;
            const float guideTop = GuideBannerTop(*this).y;
            const float guideFoot = guideTop - shown->LocalBox().height;
            if (guideFoot < middle + half && guideTop > middle - half) middle = guideFoot - kUnderGuideGap - half;
        }
        place = {0, middle, 0};
    } else if (band && shown && UiScreen::IsPortrait()) {
        KeepTeamPowerInRoom(place, scale, width);
    } else {
        teamPowerRoom = {};
    }
    if (TeamPowerObj->LocalPosition() != place) TeamPowerObj->SetLocalPosition(place);
    if (TeamPowerObj->LocalScale() != Vec3::One * scale) TeamPowerObj->SetLocalScale(scale);
    SetTeamPowerWidth(TeamPowerObj, width);
}

void UiManager::KeepTeamPowerInRoom(Vec3& place, float& scale, float& width) {
    const Ref<UiElement> band = UiElement::Of(TeamPowerObj);
    const Ref<Node> layer = TeamPowerObj->Parent();
    // Looked for while it shows, and again at its next showing.
    if (!layer || band->Alpha() <= UiElement::kInvisibleAlpha) {
        teamPowerRoom = {};
        return;
    }
    TeamPowerRoom& room = teamPowerRoom;
    const Vec2 screen = UiScreen::Size();
    const double now = Time::Unscaled();
    // A change of power while it shows changes its words.
    const float words = std::min(width, HudTitleLines::TeamPowerWordsWidth(TeamPowerTxt));
    const bool same = room.screen == screen && room.words == words;
    const bool kept = room.found && same;
    const auto keep = [&] {
        place = room.at;
        scale = room.scale;
        width = room.width;
    };
    if (same && now - room.lookedAt < kRoomLookSeconds) {
        if (kept) keep();
        return;
    }
    room.lookedAt = now;

    const float unit = layer->WorldScale().y;
    const Vec3 origin = layer->Position();
    const float height = band->Size().y;
    const auto inWorld = [&](Vec3 at, float across, float along) {
        return Rect::FromCenter({origin.x + at.x * unit, origin.y + at.y * unit}, Vec2(across, along) * unit);
    };
    std::vector<Rect> obstacles = BannerRoom::Obstacles(*this);
    // And the guide's banners that are out, where they come to rest.
    for (const Ref<Node>& guide : {GuideQuestInfoObj, GuideQuestCompleteObj}) {
        const Ref<UiElement> shownGuide = guide && guide->ActiveSelf() ? UiElement::Of(guide) : nullptr;
        const Ref<TweenPosition> slide = shownGuide ? guide->Get<TweenPosition>() : nullptr;
        const Ref<Node> panel = guide ? guide->Parent() : nullptr;
        if (!slide || !panel) continue;
        const float panelUnit = panel->WorldScale().y;
        const Vec3 panelOrigin = panel->Position();
        obstacles.push_back(
            Rect::FromCenter({panelOrigin.x + slide->to.x * panelUnit, panelOrigin.y + slide->to.y * panelUnit},
                             shownGuide->Size() * panelUnit));
    }
    if (kept &&
        BannerRoom::Clear(obstacles, inWorld(room.at, room.width * room.scale, height * room.scale), kRoomGap * unit)) {
        return keep();
    }

    const Rect bounds = UiScreen::Box();
    const Rect inside{bounds.x + kRoomGap * unit, bounds.y + kRoomGap * unit, bounds.width - 2 * kRoomGap * unit,
                      bounds.height - 2 * kRoomGap * unit};
    const Vec2 home = inWorld(teamPowerHome, 0, 0).Center();
    // As narrow as its words where its whole band finds no room; shrunk as over a popup where even that finds none.
    for (const float size : {1.0f, kOverPopupScale}) {
        const std::optional<Rect> found = BannerRoom::Find(obstacles, inside, home, Vec2(width, height) * size * unit,
                                                           words * size * unit, kRoomGap * unit, kRoomStep * unit);
        if (!found) continue;
        const Vec2 middle = (found->Center() - Vec2(origin.x, origin.y)) / unit;
        room = {.at = {middle.x, middle.y, 0},
                .scale = size,
                .width = found->width / (size * unit),
                .words = words,
                .screen = screen,
                .lookedAt = now,
                .found = true};
        return keep();
    }
    // Nowhere: at its home, looked for again soon.
    room = {.words = words, .screen = screen, .lookedAt = now, .found = false};
}

// The guide's banners lie over every popup, but not over a screen that takes the view from the battle: they keep back
// while one is open, and a mission completed meanwhile is announced once it closes.
void UiManager::KeepBattleBannersUnderCovers() {
    const bool covered = BattleCovered();
    if (covered) KeepCoversOverBattle();
    if (covered == std::exchange(battleCovered, covered) || !GuideMissionInfoPanel) return;
    // By its alpha: whether the banners are shown at all is the guide's business.
    GuideMissionInfoPanel->SetAlpha(covered ? 0 : 1);
    if (!covered && GuideQuestCompleteObj && GuideQuestCompleteObj->ActiveInHierarchy()) {
        SlideBannerIn(GuideQuestCompleteObjTweenPos, &UiManager::CloseGuideMissionCompleteObj, guideCompleteClosing);
    }
}

void UiManager::SaveGoodsPeriodically() {
    renewalGoodsTime += Time::Delta();
    if (renewalGoodsTime < kGoodsSaveSeconds || !NetworkManager::Instance()->canUseNetwork) return;
    renewalGoodsTime = 0;
    NetworkManager::Instance()->RenewalGoods();
}

void UiManager::TickSecond() {
    adJustTrackTimer += Time::Delta();
    if (adJustTrackTimer < 1) return;
    adJustTrackTimer = 0;

    Preferences::SetInt(kPlayTimeKey, ++playTime);
    HotTimeChecker();
    HudHooks::Run(HudHooks::Moment::Second);
    if (!PipBridge::InPip()) CountAccessTime();
    RefreshEventNoti();
}

void UiManager::CountAccessTime() {
    constexpr int kSecondsPerMinute = 60;
    if (++_accessTimeSec < kSecondsPerMinute) return;
    _accessTimeSec = 0;

    ++AccountManager::Instance()->accessTime;
    HudHooks::Run(HudHooks::Moment::MinuteOfPlay);
}

}  // namespace vorlane
