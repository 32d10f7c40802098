// The currencies, the hero's gauges and level, and the team's power and rank.
#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "base/Format.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "base/TimeSpan.h"
#include "engine/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/CameraControl.h"
#include "game/battle/hud/CharacterInfoTag.h"
#include "game/battle/hud/UIBossTag.h"
#include "game/battle/hud/UIDpsMeter.h"
#include "game/battle/hud/UiBossBuffTag.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/ClawbackDebt.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/Records.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/GuideProgress.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiParts.h"
#include "game/ui/Windows.h"
#include "game/ui/cells/TicketTooltip.h"
#include "game/ui/hud/BannerRoom.h"
#include "game/ui/hud/HudText.h"
#include "game/ui/hud/HudTitleBand.h"
#include "game/ui/hud/HudTitleLines.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/sound/SoundManager.h"
#include "platform/telemetry/Analytics.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Slider.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"
#include "widgets/UiEffect.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// The rank and team power's line waits, as the currency amounts do, while nothing sees the HUD.
bool rankPowerAwaited = false;
const bool kRankPowerKept = RunState::Keep(rankPowerAwaited);

constexpr SOUND_EFFECT kLevelUpSound = SOUND_EFFECT::NO_22;
constexpr double kRankRefreshSeconds = 600;

/// How large the gold's amount pops. A long amount, which already fills its room, pops only as far as the room reaches
/// and not over the coins' icon at its left.
float GoldPopScale(const Label& amount) {
    constexpr float kPop = 1.5f;
    constexpr float kGap = 4;
    const Ref<Node> icon = amount.node->Parent()->Find("Icon");
    const float printed = amount.PrintedSize().x;
    if (!icon || printed <= 0) return kPop;
    // It grows from its right edge, towards the icon.
    const float right = amount.node->LocalPosition().x + amount.LocalBox().Max().x;
    const float room = right - UiElement::Of(icon)->BoxIn(amount.node->Parent()).Max().x - kGap;
    return Clamp(room / printed, 1, kPop);
}

// The frame over a full-screen popup shows the amounts only while such a popup is open, and takes them afresh as it
// opens: a change of the goods in battle fits them anew only then.
void RefreshFrameGoods() {
    const Ref<UiManager> hud = UiManager::Instance;
    if (UIFullPopup::Instance && hud && hud->PopupType != FULL_POPUP_TYPE::NONE) UIFullPopup::Instance->SetGoodsInfo();
}

std::int64_t BuffedMaximum(PlayerControl& hero, STAT stat, BUFF_STAT buffStat) {
    return TruncToInt64(hero.BuffValueCalculation(hero.GetStat(stat), buffStat, PlayerControl::Instance));
}

void ShowShare(Sprite& gauge, Ref<CharacterInfoTag> overhead, double current, std::int64_t maximum) {
    const float share = maximum > 0 ? static_cast<float>(current / static_cast<double>(maximum)) : 0;
    gauge.SetFillAmount(share);
    if (overhead) overhead->SetGaugeTween(share);
}

std::string PowerChange(std::int64_t power, std::int64_t before) {
    if (power > before) return Format(" [00FF00]+{0}▲[-]", Utility::PowerText(power - before));
    if (power < before) return Format(" [FF0000]-{0}▼[-]", Utility::PowerText(before - power));
    return " -";
}

/// Actors also fight under a manager that has no HUD.
bool HasStatusBars(const UiManager& hud) {
    return static_cast<bool>(hud.HpGuage);
}

void ShowRankPower(UiManager& hud) {
    rankPowerAwaited = false;
    const std::string line =
        Format("[FFF5DE][{0}][-]{1}", HudText::Filled("UI_Player_Ranking", hud.Rank + 1),
               HudText::Filled("UI_TEAM_POWER", Utility::PowerText(PlayerControl::LastTeamPower())));
    hud.PlayerRankPowerTxt->SetText(HudTitleLines::WithNick(hud.PlayerRankPowerTxt, line));
    HudTitleBand::Fit(hud.PlayerRankPowerTxt);
}

enum class Pill { None, Gold, Diamonds, Stones };

/// The gold's, the diamonds' and the stones' pills, one row: each amount reads the same in all three. A pill that is
/// gone is left out, but for the one whose amount `changed`: showing that fails as it always did.
void ShowCurrencies(const UiManager& hud, Pill changed) {
    const AccountManager& account = *AccountManager::Instance();
    std::vector<UiParts::CurrencyAmount> row;
    const auto add = [&](Pill pill, const Ref<Label>& label, std::string whole, auto balance) {
        if (label || pill == changed) row.emplace_back(label, std::move(whole), balance);
    };
    add(Pill::Gold, hud.m_tGold, ToText(account.Gold, "#,0"), account.Gold);
    add(Pill::Diamonds, hud.m_tDia, ClawbackDebt::Display("g2", account.Dia), account.Dia);
    add(Pill::Stones, hud.m_tPuri, ClawbackDebt::Display("g3", account.PurifiedStone), account.PurifiedStone);
    UiParts::ShowCurrencies(row);
}

/// Amounts of health read as the character's page and the mana beside them write numbers; only where the bar cannot
/// hold them at the theme's least size do they take the short form of big numbers.
void ShowHealthAmounts(Label& amounts, std::int64_t health, std::int64_t most) {
    UiParts::FitOrShorten(amounts, Format("{0:#,0}/{1:#,0}", health, most),
                          Format("{0}/{1}", Utility::ToPowerString(health), Utility::ToPowerString(most)),
                          Theme::kLeastFont);
}

void ShowExperience(UiManager& hud) {
    const AccountManager& account = *AccountManager::Instance();
    const int level = account.GetPlayerLevel();
    const Tables::Exp* current = Tables::Exp::Get(level);
    const Tables::Exp* next = Tables::Exp::Get(level + 1);
    if (current && next) {
        const auto gained = static_cast<double>(account.Exp - current->NeedExp);
        hud.ExpGause->SetFillAmount(static_cast<float>(gained / static_cast<double>(next->NeedExp - current->NeedExp)));
        hud.ExpTxt->SetText(Concat("EXP (", Utility::PercentText(hud.ExpGause->FillAmount() * 100, "#,0.00"), ")"));
    } else if (!next && std::cmp_greater_equal(level, Tables::Exp::data().size())) {
        hud.ExpGause->SetFillAmount(1);
        hud.ExpTxt->SetText("MAX LEVEL");
    }
    hud.SetPlayerLevelTxt();
}

}  // namespace

bool UiManager::HudUnseen() {
    return !FrameLoop::PicturesMade() || BattleState::IsAsleep();
}

// The amounts are fitted to their pills, which takes their texts' shaping: after each kill where nothing sees them,
// they are fitted once seen, without the gold's pop that is long over by then.
void UiManager::ShowAwaitedCurrencies() {
    if (std::exchange(rankPowerAwaited, false) && HasStatusBars(*this)) ShowRankPower(*this);
    if (const auto health = std::exchange(healthAwaited, std::nullopt); health && HpGaugeTxt) {
        ShowHealthAmounts(*HpGaugeTxt, health->health, health->most);
    }
    if (const auto line = std::exchange(challengeAwaited, std::nullopt); line && ChallengeTxt) ShowChallengeLine(*line);
    if (bossTag) bossTag->ShowAwaited();
    if (!std::exchange(currenciesAwaited, false)) return;
    FitCurrencyAmounts();
    RefreshFrameGoods();
    if (ExpGause && ExpTxt && PlayerLevelTxt && MercenaryLevelTxt && PetLevelTxt) ShowExperience(*this);
}

void UiManager::SetGoldInfoText() {
    if (HudUnseen()) {
        currenciesAwaited = true;
        return;
    }
    ShowCurrencies(*this, Pill::Gold);
    m_tGold->node->SetLocalScale(GoldPopScale(*m_tGold));
    TweenScale::Begin(m_tGold->node, 0.2f, Vec3::One);
    RefreshFrameGoods();
}

void UiManager::SetDiaInfoText() {
    if (HudUnseen()) {
        currenciesAwaited = true;
        return;
    }
    ShowCurrencies(*this, Pill::Diamonds);
    RefreshFrameGoods();
}

void UiManager::SetPuriInfoText() {
    TicketTooltip::Attach(m_tPuri, static_cast<int>(GOODS_TYPE::PURIFIED_STONE));
    if (HudUnseen()) {
        currenciesAwaited = true;
        return;
    }
    ShowCurrencies(*this, Pill::Stones);
    RefreshFrameGoods();
}

void UiManager::FitCurrencyAmounts() {
    if (!AccountManager::Existing() || !m_tGold) return;
    ShowCurrencies(*this, Pill::None);
}

void UiManager::SetDungeonCoinText() {
    RefreshFrameGoods();
}

void UiManager::SetMemoryStoneText() {
    RefreshFrameGoods();
}

void UiManager::SetKnowledgeStoneText() {
    RefreshFrameGoods();
}

void UiManager::SetMileageText() {
    RefreshFrameGoods();
}

void UiManager::SetPlayerHpUI() {
    if (!PlayerControl::Instance || !HasStatusBars(*this)) return;
    PlayerControl& hero = *PlayerControl::Instance;
    const std::int64_t maximum = BuffedMaximum(hero, STAT::HP, BUFF_STAT::HP_MAX);
    hero.HealthPoint = std::min(hero.HealthPoint, maximum);

    ShowShare(*HpGuage, hero.tagControl.hpGaugeTag, static_cast<double>(hero.HealthPoint), maximum);
    // The amounts are fitted to the bar, which takes their text's shaping: where nothing sees them they wait for a
    // look, which writes them as they stood at the last change.
    if (HudUnseen()) {
        healthAwaited = HealthAmounts{.health = hero.HealthPoint, .most = maximum};
        return;
    }
    healthAwaited.reset();
    ShowHealthAmounts(*HpGaugeTxt, hero.HealthPoint, maximum);
}

void UiManager::SetPlayerMpUI() {
    if (!PlayerControl::Instance || !HasStatusBars(*this)) return;
    PlayerControl& hero = *PlayerControl::Instance;
    const std::int64_t maximum = BuffedMaximum(hero, STAT::MP, BUFF_STAT::MP_MAX);
    hero.ManaPoint = std::min(hero.ManaPoint, static_cast<float>(maximum));

    ShowShare(*MpGuage, hero.tagControl.mpGaugeTag, hero.ManaPoint, maximum);
    MpGaugeTxt->SetText(Format("{0:#,0}/{1:#,0}", hero.ManaPoint, maximum));
}

void UiManager::SetPlayerExpUI() {
    const AccountManager& account = *AccountManager::Instance();
    const int level = account.GetPlayerLevel();
    if (level != account.Level) ReachLevel(level);
    // The bar and the levels only show, and each kill changes them: where nothing sees them they wait, with the
    // currency amounts.
    if (HudUnseen()) {
        currenciesAwaited = true;
        return;
    }
    ShowExperience(*this);
}

void UiManager::ReachLevel(int level) {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    // Before the level is stored: the level-up counts the levels gained from the old one.
    if (GameManager::Instance && hero) SetLevelUp();
    Analytics::LogEvent("Level_Up", Json::Object({{"LevelUpNo", level}}));

    AccountManager& account = *AccountManager::Instance();
    account.Level = level;
    // After it: the hero's power grows with the level.
    if (GameManager::Instance && hero) GameManager::Instance->CalculateTeamPower();
    if (hero && hero->tagControl.levelTag) hero->tagControl.levelTag->SetTagText(ToText(level));
    constexpr auto kLevelTrack = static_cast<std::size_t>(PassTicketTab::Level);
    if (kLevelTrack < account.SeasonPassData.size()) account.SeasonPassData[kLevelTrack] = level;
    Windows::Call(WindowCall::LevelShown);
}

void UiManager::SetPlayerLevelTxt() {
    const AccountManager& account = *AccountManager::Instance();
    PlayerLevelTxt->SetText(HudText::Level(account.GetPlayerLevel()));
    MercenaryLevelTxt->SetText(HudText::Level(account.Mercenary ? account.Mercenary->Level : 0));
    PetLevelTxt->SetText(HudText::Level(account.Pet ? account.Pet->Level : 0));
}

void UiManager::RefreshUI() {
    if (!HasStatusBars(*this)) return;
    SetPlayerMpUI();
    SetPlayerHpUI();
    SetPlayerExpUI();
    Windows::Call(WindowCall::StatusBarsRedrawn);
}

void UiManager::SetLevelUp() {
    PlayerControl& hero = *PlayerControl::Instance;
    // A hero at full health is healed by nothing, and floats no "0".
    const std::int64_t healed = BuffedMaximum(hero, STAT::HP, BUFF_STAT::HP_MAX) - hero.HealthPoint;
    if (const Ref<CharacterInfoTag> bar = hero.tagControl.hpGaugeTag; bar && healed > 0) {
        bar->SetDamage(static_cast<double>(healed), CRITICAL_TYPE::NONE, HIT_TYPE::HEAL);
    }
    hero.SetMaxHpMp();
    hero.SetLevelUpEffect();

    Windows::Call(WindowCall::LevelUp);
    // A level comes with a kill, whose frame often flushes again for an upload or a stage clear.
    const LocalDataManager::FlushAtFrameEnd withTheFrame;
    NetworkManager::Instance()->RenewalGoods([] { Windows::Call(WindowCall::LevelGoodsRenewed); });
    // The power board's entry carries the level that the title's board and the rankings show: a level that leaves the
    // power as it was would otherwise show there only at the next change of power.
    NetworkManager::Instance()->RenewalScore("POWER", hero.BeforeTeamPower());
}

void UiManager::LevelUp() {
    // A show still running would hide the new one's badge and banner on its own clock.
    if (levelUpShow.IsRunning()) {
        levelUpShow.Stop();
        LevelUpTxtObj->SetActive(false);
    }
    levelUpShow = Start(SetLevelUpObj());

    const AccountManager& account = *AccountManager::Instance();
    const int gained = account.GetPlayerLevel() - account.Level;
    GameManager::AddQuestCount(QUEST_TYPE::CHAR_LEVEL_UP, gained);
    GuideProgress::Count(GUIDE_MISSION_TYPE::ACHIEVE, 1, gained);
}

Routine UiManager::SetLevelUpObj() {
    SoundManager::Instance()->PlayEffect(kLevelUpSound);
    SetSkeletonAnimation(effAni, "all_short", false);
    // Placed at once: while it was hidden nothing kept it clear. Where the eye's work waits, the look that comes
    // places it, as it places the other banners.
    if (FrameLoop::EyeWorkRuns()) KeepLevelUpClearOfBossBars();
    co_await Seconds(1.2f);

    LevelUpTxtObj->SetActive(true);
    LevelValueTxt->SetText(ToText(AccountManager::Instance()->GetPlayerLevel()));
    co_await Seconds(1.5f);

    LevelValueTxt->SetText("");
    LevelUpTxtObj->SetActive(false);
    co_await Seconds(1.3f);

    effAni->Stop();
    SetShown(effAni, false);
}

namespace {

/// Between the show and what it keeps clear of.
constexpr float kLevelUpGap = 8;
/// Half the height of the words and of the badge.
constexpr float kLevelUpHalfHeight = 20;
/// How high the numbers above a gauge rise, in the tag's units.
constexpr float kNumbersRise = 70;

/// What the show must not lie on, besides the hero: a boss's bars (its health bar with its name, the farmed challenge's
/// timer in the bar's place, its buffs, the challenge boss's break bar) and the stage's displays; and, where it can,
/// the damage meter, the field's name rising in and the feed's rows, which it may cover when nothing else is left.
void LevelUpObstacles(const UiManager& hud, std::vector<Rect>& bars, std::vector<Rect>& lesser) {
    const auto add = [&](const Ref<Node>& piece) {
        if (piece && piece->ActiveInHierarchy()) bars.push_back(WidgetBounds(piece, nullptr));
    };
    if (const Ref<UIBossTag> bar = hud.bossTag) {
        if (bar->rootObj && bar->rootObj->ActiveInHierarchy()) add(bar->rootObj->Find("Bar"));
        if (bar->farmTimerLabel) add(bar->farmTimerLabel->node);
    }
    if (hud.bossBuffTag) add(hud.bossBuffTag->node);
    if (hud.BreakBarSlider) add(hud.BreakBarSlider->node);
    // Nor on the stage's title and progress above them, nor on the field's name while it rises in at a start.
    if (hud.m_tStage) add(hud.m_tStage->node);
    add(hud.StageProgressObj);
    if (const Ref<UiElement> name = hud.StageNameText; name && name->IsVisible()) lesser.push_back(name->WorldBox());
    // Upright the feed stands beside the hero, where the show would pass below its figure.
    if (const Ref<Grid> feed = hud.GetItemUIGrid()) {
        for (const Ref<Node>& row : feed->Cells()) lesser.push_back(WidgetBounds(row, nullptr));
    }
    // And not on the power's banner, which a purchase made just before the level brings up with it.
    if (const Ref<UiElement> power = hud.TeamPowerObj ? UiElement::Of(hud.TeamPowerObj) : nullptr;
        power && power->IsVisible()) {
        bars.push_back(power->WorldBox());
    }
    // Nor under the guide's banners, which lie in their own lane over the field and are drawn over it: a quest that
    // counts kills completes with the kill that brings the level, and a boss's bars then send the show below the hero,
    // where the banner that says so passes.
    for (const Ref<Node>& banner : {hud.GuideQuestInfoObj, hud.GuideQuestCompleteObj}) {
        const Ref<UiElement> element = banner ? UiElement::Of(banner) : nullptr;
        if (element && element->IsVisible()) bars.push_back(element->WorldBox());
    }
    // Nor under the chat's strip, which is drawn over it: upright the strip lies just below the hero's feet.
    if (hud.node) add(hud.node->Find("Chat/ChatBgClose"));
    if (const Ref<UIDpsMeter> dps = UIDpsMeter::Instance; dps && dps->node->ActiveInHierarchy()) {
        if (const Ref<Node> panel = dps->node->Find("Panel"); panel && panel->ActiveInHierarchy()) {
            lesser.push_back(WidgetBounds(panel, nullptr));
        }
    }
}

/// On the screen, the top of what the hero's tags show with the rise of its numbers, and the bottom of its figure.
struct HeroSpan {
    float top = 0;
    float feet = 0;
    float x = 0;
    /// The figure's sides and the height of its middle.
    float left = 0;
    float right = 0;
    float middle = 0;
};

std::optional<HeroSpan> HeroOnScreen() {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!hero || !hero->node->ActiveInHierarchy()) return std::nullopt;
    const Ref<Camera> camera = CameraControl::Instance ? CameraControl::Instance->MainCamera : nullptr;
    if (!camera) return std::nullopt;
    const Vec3 viewport = camera->WorldToViewport(hero->node->Position());
    if (viewport.z < 0) return std::nullopt;
    const Vec2 feet = UiScreen::FromViewport({viewport.x, viewport.y});
    HeroSpan span{feet.y, feet.y, feet.x, feet.x, feet.x, feet.y};
    // The figure's box reaches below the spot of its feet, towards the camera; the upright field shows it larger.
    if (hero->bodyRenderer) {
        if (const std::optional<Rect> figure = CameraControl::BoxOnScreen(hero->bodyRenderer->WorldBounds())) {
            span.feet = std::min(span.feet, figure->Min().y);
            span.top = std::max(span.top, figure->Max().y);
            span.left = figure->Min().x;
            span.right = figure->Max().x;
            span.middle = figure->Center().y;
        }
    }
    const CharacterInfoTagControl& tags = hero->tagControl;
    for (const Ref<CharacterInfoTag>& tag : {tags.hpGaugeTag, tags.nicknameTag, tags.levelTag, tags.titleTag}) {
        if (!tag || !tag->node->ActiveInHierarchy()) continue;
        const Ref<UiElement> seen = UiElement::Of(tag->node);
        if (seen) span.top = std::max(span.top, seen->WorldBox().Max().y);
        if (tag->infoText->IsVisible() && !tag->infoText->Text().empty()) {
            span.top = std::max(span.top, tag->infoText->WorldBox().Max().y);
        }
    }
    if (const Ref<CharacterInfoTag> gauge = tags.hpGaugeTag; gauge && gauge->node->ActiveInHierarchy()) {
        const Ref<Node> numbers = gauge->damageParentObj;
        span.top = std::max(span.top, numbers->Position().y + kNumbersRise * numbers->WorldScale().y);
    }
    return span;
}

/// Where no spot above, below or beside the hero is clear of all it keeps off, as upright where a hero standing high
/// has the shortcuts' captions above it and a boss's bars and entrance beside and below it, the nearest room that is,
/// within `heights` of the show's own height of the hero's tags and figure: the spot of its line, in the HUD's units.
/// `boxAt` gives the show's box on the screen for a spot.
template <class BoxAt>
std::optional<Vec2> RoomNearTheHero(const HeroSpan& hero, std::span<const Rect> bars, std::span<const Rect> lesser,
                                    Vec2 home, const BoxAt& boxAt, float heights) {
    const Rect homeBox = boxAt(home.x, home.y);
    const Rect figure = Rect::FromCorners({hero.left, hero.feet}, {hero.right, hero.top});
    std::vector<Rect> obstacles(bars.begin(), bars.end());
    obstacles.insert(obstacles.end(), lesser.begin(), lesser.end());
    obstacles.push_back(figure);
    const float reach = homeBox.height * heights;
    const Rect screen = UiScreen::Box();
    const float margin = kLevelUpGap * homeBox.height / (2 * kLevelUpHalfHeight);
    const Rect around =
        Rect::FromCorners({figure.Min().x - homeBox.width - reach, figure.Min().y - homeBox.height - reach},
                          {figure.Max().x + homeBox.width + reach, figure.Max().y + homeBox.height + reach})
            .Intersection(
                {screen.x + margin, screen.y + margin, screen.width - 2 * margin, screen.height - 2 * margin});
    constexpr float kStep = 4;
    const std::optional<Rect> room =
        BannerRoom::Find(obstacles, around, homeBox.Center(), homeBox.Size(), homeBox.width, margin, kStep);
    if (!room) return std::nullopt;
    const float apart = std::max({room->Min().x - figure.Max().x, figure.Min().x - room->Max().x,
                                  room->Min().y - figure.Max().y, figure.Min().y - room->Max().y});
    if (apart > reach) return std::nullopt;
    // The box moves as its spot does.
    const float scaleX = homeBox.width > 0 ? (boxAt(home.x + 1, home.y).x - homeBox.x) : 1;
    const float scaleY = boxAt(home.x, home.y + 1).y - homeBox.y;
    if (scaleX <= 0 || scaleY <= 0) return std::nullopt;
    return Vec2{home.x + (room->x - homeBox.x) / scaleX, home.y + (room->y - homeBox.y) / scaleY};
}

}  // namespace

// The show passes just above the hero, over its name and level and over the numbers that rise from it. Where a boss's
// bars, the damage meter or the field's name take that room, it passes below the figure instead, never over its body;
// the words lie 8 above the middle of the effect, level with the badge.
void UiManager::KeepLevelUpClearOfBossBars() {
    // Nobody sees where a hidden show stands; it is placed again as it comes out.
    if (!effAni || !LevelUpTxtObj || !effAni->node->ActiveSelf()) return;
    const Ref<Label> words = effAni->node->Find<Label>("Title");
    const Ref<UiElement> badge = UiElement::Of(LevelUpTxtObj);
    if (!words || !badge) return;
    const std::optional<HeroSpan> hero = HeroOnScreen();
    constexpr float kWordsAboveEffect = 8;
    if (!hero) {
        for (const auto& [piece, y] :
             {std::pair{effAni->node, levelUpHomeY - kWordsAboveEffect}, {LevelUpTxtObj, levelUpHomeY}}) {
            Vec3 place = piece->LocalPosition();
            if (place.y == y) continue;
            place.y = y;
            piece->SetLocalPosition(place);
        }
        return;
    }

    std::vector<Rect> bars;
    std::vector<Rect> lesser;
    LevelUpObstacles(*this, bars, lesser);
    // And first, where it can, the HUD's other words and buttons, which are drawn over it: upright the hero may stand
    // high under the shortcuts' captions and the ad buffs' icons.
    std::vector<Rect> all = lesser;
    const std::vector<Rect> read = BannerRoom::Obstacles(*this);
    all.insert(all.end(), read.begin(), read.end());
    // A boss's entrance passes over the field in a moment, as it does over the show: where the HUD leaves no room
    // near the hero but under its words, the show takes that rather than lie under the HUD's other words.
    std::vector<Rect> allButTheEntrance = all;
    if (const Ref<UIBossTag> boss = bossTag; boss && boss->notiEnterBossAnim) {
        const Ref<Node> entrance = boss->notiEnterBossAnim->node;
        for (const Ref<Label>& words : entrance->GetAllInChildren<Label>(Search::ActiveOnly)) {
            const Rect passing = UiElement::Of(words->node)->WorldBox();
            std::erase(allButTheEntrance, passing);
        }
    }

    // All in the HUD's units, whose origin is the middle of the screen.
    const auto local = [this](Vec2 point) {
        const Vec3 at = node->PointToLocal({point.x, point.y, 0});
        return Vec2{at.x, at.y};
    };
    const Vec2 screenLow = local(UiScreen::FromViewport({0, 0}));
    const Vec2 screenHigh = local(UiScreen::FromViewport({1, 1}));
    const Vec2 heroTop = local({hero->x, hero->top});
    const Vec2 heroFeet = local({hero->x, hero->feet});
    const Vec2 figureLow = local({hero->left, hero->middle});
    const Vec2 figureHigh = local({hero->right, hero->middle});

    // The words and the badge stand side by side, their pair centred on the hero, as far as the screen allows.
    const Vec2 scale = {node->WorldScale().x, node->WorldScale().y};
    const float wordsWidth = words->PrintedSize().x * words->node->WorldScale().x / scale.x;
    const float badgeWidth = badge->WorldBox().width / scale.x;
    const float badgeOffset = wordsWidth / 2 + kLevelUpGap + badgeWidth / 2;
    const float left = -wordsWidth / 2;
    const float right = badgeOffset + badgeWidth / 2;
    const float pairMiddle = (left + right) / 2;
    const float leftmost = screenLow.x + kLevelUpGap - left;
    const float rightmost = screenHigh.x - kLevelUpGap - right;
    const float centred = Clamp(heroTop.x - pairMiddle, leftmost, rightmost);

    const auto boxAt = [&](float x, float line) {
        const Vec3 low = node->PointToWorld({x + left, line - kLevelUpHalfHeight, 0});
        const Vec3 high = node->PointToWorld({x + right, line + kLevelUpHalfHeight, 0});
        return Rect::FromCorners({low.x, low.y}, {high.x, high.y});
    };
    const float highest = screenHigh.y - kLevelUpGap - kLevelUpHalfHeight;
    const float lowest = screenLow.y + kLevelUpGap + kLevelUpHalfHeight;
    const float above = heroTop.y + kLevelUpGap + kLevelUpHalfHeight;
    const float below = heroFeet.y - kLevelUpGap - kLevelUpHalfHeight;
    // Beside the figure, level with its middle, where the upright screen leaves no room above or below it: on its
    // right first, where the words come next to it and the badge after them.
    const float besideRight = figureHigh.x + kLevelUpGap - left;
    const float besideLeft = figureLow.x - kLevelUpGap - right;
    const Vec2 spots[] = {{centred, above}, {centred, below}, {besideRight, figureLow.y}, {besideLeft, figureLow.y}};
    const auto clearOf = [&](Vec2 spot, std::span<const Rect> others) {
        if (spot.y > highest || spot.y < lowest || spot.x < leftmost || spot.x > rightmost) return false;
        const Rect box = boxAt(spot.x, spot.y);
        const auto overlaps = [&](const Rect& piece) { return box.Overlaps(piece); };
        return !std::ranges::any_of(bars, overlaps) && !std::ranges::any_of(others, overlaps);
    };
    Vec2 spot{centred, Clamp(above, lowest, highest)};
    const auto firstClearOf = [&](std::span<const Rect> others) {
        return std::ranges::find_if(spots, [&](Vec2 each) { return clearOf(each, others); });
    };
    if (const auto found = firstClearOf(all); found != std::end(spots)) {
        spot = *found;
    } else if (const std::optional<Vec2> near = RoomNearTheHero(*hero, bars, all, {centred, spot.y}, boxAt, 0.75F)) {
        spot = *near;
    } else if (const auto clearButOfTheEntrance = firstClearOf(allButTheEntrance);
               allButTheEntrance.size() < all.size() && clearButOfTheEntrance != std::end(spots)) {
        spot = *clearButOfTheEntrance;
    } else if (const std::optional<Vec2> nearUnder =
                   allButTheEntrance.size() < all.size()
                       ? RoomNearTheHero(*hero, bars, allButTheEntrance, {centred, spot.y}, boxAt, 0.75F)
                       : std::nullopt) {
        spot = *nearUnder;
    } else if (const auto clearOfLesser = firstClearOf(lesser); clearOfLesser != std::end(spots)) {
        spot = *clearOfLesser;
    } else if (const auto clearOfBars = firstClearOf({}); clearOfBars != std::end(spots)) {
        spot = *clearOfBars;
    }

    const std::pair<Ref<Node>, Vec2> places[] = {{effAni->node, {spot.x, spot.y - kWordsAboveEffect}},
                                                 {LevelUpTxtObj, {spot.x + badgeOffset, spot.y}}};
    for (const auto& [piece, at] : places) {
        Vec3 place = piece->LocalPosition();
        if (place.x == at.x && place.y == at.y) continue;
        place.x = at.x;
        place.y = at.y;
        piece->SetLocalPosition(place);
    }
}

int UiManager::GetPlayerLevel(std::uint64_t exp) {
    return AccountManager::LevelFromExpLinear(exp);
}

void UiManager::TeamPowerUIRenewal(std::int64_t before) {
    Restart(teamPowerBanner, SetTeamPowerUI(before));
}

Routine UiManager::SetTeamPowerUI(std::int64_t before) {
    if (GameManager::Instance) GameManager::Instance->CalculateTeamPower();
    Windows::Call(WindowCall::TeamPowerChanged);

    const std::int64_t power = PlayerControl::LastTeamPower();
    TeamPowerTxt->SetText(HudText::Filled("UI_TEAM_POWER", Utility::PowerText(power)) + PowerChange(power, before));
    HudTitleLines::FitTeamPower(TeamPowerTxt, TeamPowerObj);
    SetPlayerRankPower();

    // The banner lies over the menus but not over a result or a message that waits for an answer: it waits for
    // that to close, so that it neither covers its buttons nor passes unseen.
    co_await Until([] { return !OverlayPopupOpen(); });
    UiElement::Of(TeamPowerObj)->SetAlpha(0);
    TweenAlpha::Begin(TeamPowerObj, 0.5f, 1);
    co_await Seconds(2);

    TweenAlpha::Begin(TeamPowerObj, 1, 0);
    co_await Seconds(1);
}

void UiManager::SetPlayerRankPower() {
    if (!HasStatusBars(*this)) return;
    // Fitting the title's band to the line takes its shaping, and nothing but the eye reads either.
    if (HudUnseen()) {
        rankPowerAwaited = true;
        return;
    }
    ShowRankPower(*this);
}

Routine UiManager::RankingTimer() {
    const auto showRank = Bind([this](const std::shared_ptr<RankerInfo>& ranker) {
        if (!ranker || ranker->pid.empty()) return;
        Rank = ranker->rank;
        Score = ranker->score;
        SetPlayerRankPower();
    });
    while (true) {
        UpdateRate = TimeSpan::FromSeconds(kRankRefreshSeconds);
        UpdateTime = AccountManager::Instance()->ServerTime() + UpdateRate;
        while (UpdateRate > TimeSpan()) {
            co_await Seconds(1);
            UpdateRate = UpdateTime - AccountManager::Instance()->ServerTime();
        }
        NetworkManager::Instance()->GetRanker("world", "POWER", AccountManager::Instance()->UserID, showRank);
    }
}

}  // namespace vorlane
