// What passes over the field: announcements, the loading cover, and the banners above the popups.
#include "game/content/stages/UISleep.h"
#include "game/ui/InGameUi.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiParts.h"
#include "game/ui/hud/GuideBannerTop.h"
#include "game/ui/hud/HudLayout.h"
#include "game/ui/hud/HudTitleLines.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Color kBandShade = Theme::kShade.WithAlpha(0.82f);

/// A dark strip between two gold lines, which stop a little short of its ends.
Piece<Sprite> Band(Under parent, std::string name, Place place) {
    constexpr float kLineShare = 0.9f;
    return UiParts::Band(parent, std::move(name), place, kBandShade, place.size.x * kLineShare);
}

/// A banner that waits for its slide to be set and played.
Piece<Sprite> GuideBanner(Under panel, std::string name, Ref<Tween>& slide) {
    const auto banner = Theme::Image(panel, std::move(name), "hud_title", {0, 0, kGuideBannerWidth, 44}).Hidden();
    slide = banner->node->Add<TweenPosition>();
    slide->Stop();
    return banner;
}

}  // namespace

void HudLayout::BuildAnnouncements() {
    const auto snow = Theme::LoopingEffect(hud, "Snow", "hud_snow", {0, 0, 1600, 1600}).Hidden();
    hud->SnowEffObj = snow;

    // The banners fade in and out by themselves; the hide switch fades the page that holds them.
    const auto banners = Theme::Page(hud, "Announcements");
    hud->OffUIList.push_back(banners);

    const auto stageName = Band(banners, "StageName", {0, -110, 640, 64}).Alpha(0);
    hud->StageNameObj = stageName;
    hud->StageNameText = Theme::Heading(stageName, "Label", "", {0, 0, 520, 52}).Font(32).Lines(1);

    // Above the middle of the screen until the hero is seen; from then on it follows the hero (UiManager keeps it
    // there).
    constexpr float kLevelUpHeight = 158;
    hud->levelUpHomeY = kLevelUpHeight;
    constexpr Vec2 kBadgeSize{88, 36};
    hud->effAni = Theme::Effect(banners, "LevelUp", "hud_level_up", {0, kLevelUpHeight - 8, 320, 320}).Hidden();
    const auto title =
        UiParts::Shout(hud->effAni, "Title", "HUD_LEVEL_UP"_key, {0, 8, 400, 40}, 32, Color::Hex(0x6b3a00));
    // The badge follows the words, whose width is the language's.
    const float badgeX = title->PrintedSize().x / 2 + 8 + kBadgeSize.x / 2;
    hud->LevelUpTxtObj =
        Theme::Image(banners, "NewLevel", "hud_badge", {badgeX, kLevelUpHeight, kBadgeSize.x, kBadgeSize.y}).Hidden();
    hud->LevelValueTxt = Theme::Heading(hud->LevelUpTxtObj, "Level", "", {0, 0, 76, 36}).Font(26).Lines(1);

    hud->FeverNotiAnim = Theme::Effect(banners, "FeverNotice", "hud_fever", {0, 96, 480, 480}).Hidden();
    UiParts::Shout(hud->FeverNotiAnim, "Title", "HUD_FEVER"_key, {0, 0, 480, 88}, 60, Color::Hex(0xb3260c));
    hud->FeverNotiAnim->onFinished.Set([notice = hud->FeverNotiAnim] { SetShown(notice, false); });

    // It flashes up and fades.
    hud->SkillUseBG = Band(banners, "SkillUse", {0, -168, 440, 40}).Alpha(0);
    hud->SkillUseTxt = Theme::Body(hud->SkillUseBG, "Label", "", {0, 0, 360, 32}).Lines(1);
    const Ref<TweenAlpha> fade = TweenAlpha::Begin(hud->SkillUseBG->node, 1.5f, 0);
    fade->from = 1;
    fade->ease = Ease::In;
    fade->Stop();
    hud->SkillUseTween = fade;
}

void HudLayout::BuildCovers() {
    const auto covers = Theme::Page(hud, "Covers");
    covers->SetSortingOrder(kCoverOrder);
    const auto lock = Theme::Area(covers, "LoadingLock", {0, 0, 0, 0}).Cover().Hidden();
    lock->AnchorTo(nullptr);
    hud->LoadingLock = lock;

    hud->LoadingPanel = Theme::Page(covers, "Loading").Alpha(0);
    Theme::Solid(hud->LoadingPanel, "Shade", Theme::kShade, {0, 0, 0, 0})->AnchorTo(nullptr);
    const auto crest = Theme::Area(hud->LoadingPanel, "Crest", {0, 0, 240, 240});
    Theme::LoopingEffect(crest, "Glow", "glow", {0, 0, 240, 240}).Tint(Color::Hex(0x6a78c8));
    Theme::Icon(crest, "Emblem", "hud_loading", {}, 112);
}

void HudLayout::BuildTopLayer() {
    const Ref<Node> layer = InGameUi::TopLayer;
    const auto power = Band(layer, "TeamPower", {0, -176, HudTitleLines::TEAM_BG_MIN_WIDTH, 52}).Alpha(0);
    hud->TeamPowerObj = power;
    hud->teamPowerHome = power->node->LocalPosition();
    hud->TeamPowerTxt = Theme::Heading(power, "Label", "", {0, 0, 480, 44}).Font(26);

    hud->GuideMissionInfoPanel = Theme::Page(layer, "GuideBanners");
    hud->GuideQuestInfoObj = GuideBanner(hud->GuideMissionInfoPanel, "Progress", hud->GuideQuestInfoTweenPos);
    hud->GuideQuestInfoTxt = Theme::Body(hud->GuideQuestInfoObj, "Label", "", {0, 0, 448, 36}).Font(20).Lines(1);
    hud->GuideQuestCompleteObj =
        GuideBanner(hud->GuideMissionInfoPanel, "Complete", hud->GuideQuestCompleteObjTweenPos);
    Theme::Heading(hud->GuideQuestCompleteObj, "Label", "HUD_GUIDE_COMPLETE"_key, {0, 0, 448, 36}).Font(22).Lines(1);

    hud->SleepPanel = Theme::Page(layer, "Sleep").Alpha(0);
    hud->sleepMode = UISleep::Make(hud->SleepPanel->node, CLICK_ON(hud, OnClickSleepModeOff));

    hud->TouchEff = Theme::Effect(InGameUi::SystemLayer, "Touch", "hud_touch", {0, 0, 96, 96});
}

}  // namespace vorlane
