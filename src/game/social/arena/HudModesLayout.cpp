// The top centre of the HUD: the stage's title and progress, and what each other mode shows in their place.
#include "game/battle/hud/UIBossTag.h"
#include "game/battle/hud/UiBossBuffTag.h"
#include "game/social/arena/ArenaBuffBar.h"
#include "game/social/arena/ArenaTopHud.h"
#include "game/ui/UiManager.h"
#include "game/ui/hud/HudLayout.h"
#include "game/ui/hud/HudShapes.h"
#include "game/ui/layout/Lanes.h"
#include "widgets/ScreenFit.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// kFriend colours both the defended object's gauge and the player's arena bar, and kTime the
// countdown gauges, so a change to either shows in more than one place.
constexpr Color kProgress = Color::Hex(0xe8952e);
constexpr Color kTime = Color::Hex(0x3f95e8);
constexpr Color kFriend = Color::Hex(0x5fd068);
constexpr Color kBreak = Color::Hex(0xffd24a);

// The rows under the title.
constexpr float kWidth = 336;
// Both are centres, not top edges: a gauge 28 high covers -58 to -86 in the first row and -90 to
// -118 in the second. That leaves 4 between the rows and 6 below the title's plate, which ends at
// -52.
constexpr float kFirstRowY = -72;
constexpr float kSecondRowY = -104;

// The icon is centred on the bar's left end and is larger than the bar is high, so half of its 36
// hangs outside the given width. As a child of the gauge it hides together with it.
Piece<ProgressBar> IconGauge(Under parent, std::string name, std::string_view sprite, Color color, float y) {
    const auto gauge = Theme::Gauge(parent, std::move(name), color, {0, y, kWidth, 28});
    Theme::Icon(gauge, "Icon", sprite, {-kWidth / 2, 0}, 36);
    return gauge;
}

// Only the value label is returned, since the title is fixed once built. The title covers -132 to
// -44 and the value -44 to 132, so they meet without overlapping; widening one means narrowing the
// other.
Ref<Label> AddGoalRow(Under plate, std::string name, const Wording& title, float y) {
    const auto row = Theme::Group(plate, std::move(name), {0, y});
    Theme::Caption(row, "Title", title, {-88, 0, 88, 28}).Lines(1).Left();
    return Theme::Body(row, "Value", "", {44, 0, 176, 28}).Font(20).Lines(1).Right();
}

/// @param side -1 for the player's, on the left; 1 for the opponent's.
UiManager::PortraitGrid AddPortraits(Under bar, std::string name, int side) {
    // Entry i of slots, images and levels belongs to the same companion, so the three lists must
    // grow together. Picture and level are children of the slot, which starts hidden and hides
    // them with it.
    constexpr int kCompanions = 2;
    UiManager::PortraitGrid portraits;
    portraits.grid = Theme::Cells(bar, std::move(name), {side * 156, -108}, {56, 56});
    for (int index = 0; index < kCompanions; ++index) {
        const auto slot = Theme::Image(portraits.grid, "Slot", "hud_socket", {0, 0, 48, 48}).Hidden();
        portraits.slots.push_back(slot);
        portraits.images.push_back(Theme::Icon(slot, "Picture", "", {}, 46));
        portraits.levels.push_back(Theme::Body(slot, "Level", "", {0, -21, 56, 22}).Font(16).Lines(1));
    }
    return portraits;
}

// With a width of 224 centred at 164 from the middle, a bar runs from 52 to 276 on its side, just
// clear of the clock's half width of 48. The opposite fill directions make the two bars mirror
// each other.
Ref<Sprite> AddArenaHealth(Under bar, std::string name, int side) {
    const auto gauge =
        Theme::Gauge(bar, std::move(name), side < 0 ? kFriend : Theme::kFoeHealth, {side * 164, -60, 224, 28});
    gauge->fill->fillDirection = side < 0 ? FillDirection::RightToLeft : FillDirection::LeftToRight;
    return gauge->fill->node->Get<Sprite>();
}

// Finds the gauge again from its fill, and so relies on the fill being a direct child of the node
// that holds the ProgressBar.
Ref<Label> GaugeLabel(Ref<Sprite> fill) {
    return fill->node->Parent()->Get<ProgressBar>()->label;
}

// The title is made first because the value's line moves the name away; in the other order the
// title's name would be built from a moved-from string.
Ref<Label> AddBannerRow(Under card, std::string name, const Wording& title, float y) {
    Theme::Caption(card, name + "Title", title, {-72, y, 104, 28}).Lines(1).Left();
    return Theme::Body(card, std::move(name), "", {52, y, 144, 28}).Lines(1).Right();
}

}  // namespace

void HudLayout::BuildStage(Ref<Node> block) {
    const auto title = Theme::Group(block, "StageTitle", {0, -30});
    hud->m_tStage = Theme::Heading(title, "Stage", "", {0, 0, kWidth - 24, 36}).Font(22).Lines(1);
    // Under the label, so that it goes when the label does.
    Theme::Image(hud->m_tStage, "Plate", "hud_title", {0, 0, kWidth, 44}).Depth(-1);

    hud->StageProgressObj = Theme::Group(block, "StageProgress");
    // One gauge serves two members: its fill becomes StageProgress and its own label ChallengeTxt.
    const auto waves = Theme::Gauge(hud->StageProgressObj, "Waves", kProgress, {0, kFirstRowY, kWidth, 28}).Font(18);
    hud->StageProgress = waves->fill->node->Get<Sprite>();
    hud->ChallengeTxt = waves->label;
    hud->ChallengeTxt->outlineWidth = 2.2f;
    Theme::Icon(waves, "Boss", "hud_boss", {kWidth / 2 - 2, -4}, 36);

    // Three pills share the second row within the width of 336: kills from -168 to -80, the auto
    // button from -72 to 80 and the clock from 88 to 168. The gaps are 8, so a wider pill needs
    // its neighbours moved.
    const auto kills = Theme::Image(hud->StageProgressObj, "Kills", "hud_pill", {-124, kSecondRowY, 88, 28});
    Theme::Icon(kills, "Icon", "hud_kills", {-28, 0}, 24);
    hud->KillCountTxt = Theme::Body(kills, "Count", "", {10, 0, 52, 24}).Font(18).Lines(1);

    const auto autoNext = Theme::Image(hud->StageProgressObj, "AutoStage", "hud_pill", {4, kSecondRowY, 152, 28});
    Theme::Clickable(autoNext, CLICK_ON(hud, OnClickAutoStageButton));
    hud->BtnCollider = TouchArea::Of(autoNext);
    // The touch box is larger than the 152 by 28 pill, adding 8 above and below but only 4 at each
    // end, half of the gap to the next pill.
    hud->BtnCollider->box = Rect::FromCenter(Vec2::Zero, {160, 44});
    hud->AutoStageAnim = Theme::Effect(autoNext, "Off", "hud_repeat", {-58, 0, 24, 24});
    // Both effects sit on the same spot and the row starts in its off state; showing one has to go
    // with hiding the other.
    hud->AutoStageOnAnim = Theme::Effect(autoNext, "On", "hud_advance", {-58, 0, 24, 24}).Hidden();
    hud->AutoNextStageText = Theme::Body(autoNext, "Label", "", {12, 0, 112, 24}).Font(18).Lines(1);
    MarkSpot(HudSpot::AUTO_STAGE, autoNext);

    const auto clock =
        Theme::Image(hud->StageProgressObj, "StageTime", "hud_pill", {128, kSecondRowY, 80, 28}).Hidden();
    hud->StageProgressTimeObj = clock;
    hud->StageProgressTimeTxt = Theme::Body(clock, "Time", "00:00", {0, 0, 68, 24}).Font(18).Lines(1);

    // Hung on the block and not on StageProgressObj, so the button's visibility does not depend on
    // that of the progress rows.
    hud->BossObj = RoundButton(block, "BossBtn", "hud_boss", "HUD_BOSS"_key, {224, kFirstRowY}, 56).Hidden();
}

// These displays reuse the stage's rows and overlap one another, so each is built hidden and
// UiManager::ResetUI shows those of the current mode.
void HudLayout::BuildDungeonDisplays(Ref<Node> block) {
    // Its box takes in the title, which thus keeps its room when a tall window places this block by its top.
    hud->WaveObj = Theme::Area(block, "TimeAttack", {0, -56, kWidth, 96}).Hidden();
    // Placed from the centre of the area: -56 and -22 put the plate at -78, covering -58 to -98,
    // so its top lines up with that of the first row in the other modes.
    const auto wave = Theme::Image(hud->WaveObj, "Plate", "hud_pill", {0, -22, kWidth, 40});
    Theme::Icon(wave, "Icon", "hud_clock", {-144, 0}, 32);
    hud->WaveTime = Theme::Heading(wave, "Time", "", {-76, 0, 96, 36}).Lines(1).Left();
    hud->monsterLabel = Theme::Body(wave, "Waves", "", {64, 0, 176, 32}).Font(20).Lines(1).Right();

    hud->SafeBar = Theme::Group(block, "Defence").Hidden();
    hud->CurrentTime = IconGauge(hud->SafeBar, "Time", "hud_clock", kTime, kFirstRowY);
    hud->timeLabel = hud->CurrentTime->label;
    hud->SafeHP = IconGauge(hud->SafeBar, "Health", "hud_ward", kFriend, kSecondRowY);
    hud->safeHpPercentTxt = hud->SafeHP->label;

    // Kept out of a mode's own group because training and the boss challenge both use it; the
    // count below it is for training alone.
    hud->ModeTimeSlider = IconGauge(block, "ModeTime", "hud_clock", kTime, kFirstRowY).Hidden();
    hud->ModeTimeTxt = hud->ModeTimeSlider->label;
    hud->DungeonPartyCountTxt =
        Theme::Heading(block, "TrainingCount", "", {0, kSecondRowY, kWidth - 80, 28}).Font(20).Lines(1).Hidden();
    // Under the label, so that it goes when the label does; without it the count floats over the fight.
    Theme::Image(hud->DungeonPartyCountTxt, "Plate", "hud_pill", {0, 0, kWidth - 48, 28}).Depth(-1);

    hud->DestroyModeObj = Theme::Group(block, "Pieces").Hidden();
    hud->DestoryModeTime = IconGauge(hud->DestroyModeObj, "Time", "hud_clock", kTime, kFirstRowY);
    hud->DestoryModeSlider = IconGauge(hud->DestroyModeObj, "Health", "hud_crystal", Theme::kFoeHealth, kSecondRowY);
    hud->DestroyModeCurrentDestroyTxt = hud->DestoryModeSlider->label;
}

void HudLayout::BuildBossDisplays(Ref<Node> block) {
    hud->bossTag = UIBossTag::Make(hud->node);
    hud->bossBuffTag = UiBossBuffTag::Make(hud->node);
    hud->OffUIList.insert(hud->OffUIList.end(), {hud->bossTag->node, hud->bossBuffTag->node});
    // They pin themselves to the top of the screen: move them clear of the rows above, in either orientation.
    for (const auto& [bar, drop] : {std::pair{hud->bossTag->node, 28.0f}, {hud->bossBuffTag->node, 40.0f}}) {
        // The drop is subtracted from the offset already there, so a second pass over the same
        // tags would lower them again.
        for (const Ref<ScreenAnchor>& anchor : bar->GetAllInChildren<ScreenAnchor>()) {
            anchor->offset.y -= drop;
            anchor->node->Add<LaneAnchor>(Lane::BossBars);
        }
    }
    // Named, since a bare bar over the boss tells nothing of what wears it down.
    hud->BreakBarSlider = Theme::Gauge(block, "BreakBar", kBreak, {0, -191, 400, 20}).Font(16).Hidden();
    hud->BreakBarSlider->label->SetTextKey("HUD_BOSS_BREAK");

    // The mode switches the plate while OffUIList holds the corner around it, so hiding the corner
    // leaves the plate's own state as the mode set it.
    const Ref<Node> corner = Block("BossGoal", Lane::BossGoal);
    const auto plate = Theme::Image(corner, "Plate", "hud_panel", {152, -224, 288, 72}).Hidden();
    hud->BossChallengeGoalObj = plate;
    hud->BossChallengeGoalValueTxt = AddGoalRow(plate, "Goal", "HUD_BOSS_GOAL"_key, 16);
    hud->BossChallengeCurrentValueTxt = AddGoalRow(plate, "Current", "HUD_BOSS_DAMAGE"_key, -16);
    hud->OffUIList.push_back(corner);
}

// The gauges must exist before ArenaTopHud::Build, which works on their fills and labels. The bar
// is switched off at once and comes on when ResetUI is given the arena mode.
void HudLayout::BuildArena() {
    const Ref<Node> bar = hud->ArenaBarObj = Block("Arena", Pivot::Top);
    bar->SetActive(false);
    hud->MyHpBarImg = AddArenaHealth(bar, "MyHp", -1);
    hud->EnemyHpBarImg = AddArenaHealth(bar, "EnemyHp", 1);
    hud->ArenaMyNicknameTxt = Theme::Body(bar, "MyName", "", {-164, -28, 224, 28}).Lines(1).Literal();
    hud->ArenaEnemyNicknameTxt = Theme::Body(bar, "EnemyName", "", {164, -28, 224, 28}).Lines(1).Literal();
    const auto clock = Theme::Image(bar, "Clock", "hud_title", {0, -52, 96, 48});
    hud->ArenaTimeTxt = Theme::Heading(clock, "Time", "", {0, 0, 84, 40}).Lines(1);
    hud->MyPortraitGrid = AddPortraits(bar, "MyPortraits", -1);
    hud->EnemyPortraitGrid = AddPortraits(bar, "EnemyPortraits", 1);
    // The countdown's parent is the HUD's node and not the bar, so it is not placed or hidden with
    // the bar.
    ArenaTopHud::Build(bar, hud->MyHpBarImg, hud->EnemyHpBarImg, GaugeLabel(hud->MyHpBarImg),
                       GaugeLabel(hud->EnemyHpBarImg), hud->node);
    ArenaBuffBar::Build(bar);
    BuildArenaBanner();
}

// The cards are 288 wide and centred at 204 either side, so their inner edges lie at 60, just
// outside the 112 wide text between them. Move both cards by the same amount to keep the banner
// even.
void HudLayout::BuildArenaBanner() {
    const auto banner = Theme::Group(hud, "ArenaBanner", {0, 24}).Hidden();
    hud->ArenaBattleInfoBG = banner;
    Theme::Heading(banner, "Versus", "VS", {0, 0, 112, 72}).Font(56)->italic = true;

    const auto mine = Theme::Frame(banner, "Mine", {-204, 0, 288, 184});
    hud->MyArenaBattleInfoNicknameTxt = Theme::Heading(mine, "Name", "", {0, 56, 256, 36}).Lines(1).Literal();
    // The rows are 34 apart and 28 high, which leaves 6 between them; the other card repeats these
    // heights so that the figures can be compared across.
    hud->MyArenaBattleInfoRankTxt = AddBannerRow(mine, "Rank", "HUD_RANK"_key, 12);
    hud->MyArenaBattleInfoPowerTxt = AddBannerRow(mine, "Power", "HUD_POWER"_key, -22);
    hud->MyArenaBattleInfoPvpPointTxt = AddBannerRow(mine, "Points", "HUD_POINTS"_key, -56);

    const auto theirs = Theme::Frame(banner, "Theirs", {204, 0, 288, 184});
    hud->EnemyArenaBattleInfoNicknameTxt = Theme::Heading(theirs, "Name", "", {0, 56, 256, 36}).Lines(1).Literal();
    hud->EnemyArenaBattleInfoRankTxt = AddBannerRow(theirs, "Rank", "HUD_RANK"_key, 12);
    hud->EnemyArenaBattleInfoPowerTxt = AddBannerRow(theirs, "Power", "HUD_POWER"_key, -22);
    hud->EnemyArenaBattleInfoPvpPointTxt = AddBannerRow(theirs, "Points", "HUD_POINTS"_key, -56);
}

}  // namespace vorlane
