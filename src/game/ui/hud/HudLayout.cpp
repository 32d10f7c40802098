#include "game/ui/hud/HudLayout.h"

#include "game/app/services/RollingNoticeIcon.h"
#include "game/battle/field/CameraViewMode.h"
#include "game/battle/hud/DpsMeterHudBtn.h"
#include "game/battle/hud/UIBossTag.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/shop/TimedOfferPopup.h"
#include "game/foundation/tables/HudTables.h"
#include "game/modes/automation/AiModeHudButton.h"
#include "game/social/arena/UITopRanking.h"
#include "game/ui/ContentGate.h"
#include "game/ui/UiParts.h"
#include "game/ui/Windows.h"
#include "game/ui/hud/AdBuffEntry.h"
#include "game/ui/hud/HudEntries.h"
#include "game/ui/hud/HudShapes.h"
#include "game/ui/hud/HudTitleBand.h"
#include "game/ui/hud/HudTitleLines.h"
#include "game/ui/hud/ShortcutRows.h"
#include "game/ui/layout/Lanes.h"
#include "widgets/ScreenFit.h"
#include "widgets/Tween.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Color kHealth = Color::Hex(0xf0524f);
constexpr Color kMana = Color::Hex(0x4aa3ff);
/// The guide's arrow on the menu's button, which has the goods' row close above it.
constexpr float kMenuArrowScale = 0.7f;

/// A tall window has no room for the profile beside the currencies, so it goes one row down.

Ref<Label> AddCurrency(Ref<Node> block, std::string name, std::string_view sprite, float right, float width) {
    const auto pill = Theme::Image(block, std::move(name), "hud_pill", {right - width / 2, -26, width, 32});
    Theme::Icon(pill, "Icon", sprite, {14 - width / 2, 0}, 40);
    return Theme::Body(pill, "Amount", "0", {12, 0, width - 48, 28}).Font(20).Lines(1).Right();
}

/// An empty socket, the picture and the level, in that order.
Ref<Label> FillCompanionIcon(Piece<Button> icon, std::string_view emptySprite) {
    const auto socket = Theme::Image(icon, "Socket", "hud_socket", {0, 0, 48, 48});
    Theme::Icon(socket, "Mark", emptySprite, {}, 28).Tint(Theme::kMuted.WithAlpha(0.45f));
    Theme::Icon(icon, "Picture", "", {}, 46).Hidden();
    return Theme::Body(icon, "Level", "", {0, -21, 56, 22}).Font(16).Lines(1).Hidden();
}

/// A red dot on an entry that its lock covers would lead nowhere: it stays out of sight while the lock shows, whatever
/// its feature says of it, and shows again once the lock has gone.
class DotUnderLock : public Component {
public:
    Ref<Node> lock;

private:
    void OnLateFrame() override {
        // The node's element is looked up once: components join at the end of a node's list, so the first element
        // stays the one found until it leaves.
        if (!dot) dot = UiElement::Of(node);
        const bool shut = lock && lock->ActiveSelf();
        if (dot && dot->Enabled() == shut) dot->SetEnabled(!shut);
    }

    Ref<UiElement> dot;
};

Ref<Node> AddArrowAnchor(Under target) {
    return target.node->AddChild("GuideAnchor");
}

/// The badges that the UiManager keeps of the entries, by the entries' keys.
constexpr std::pair<std::string_view, Ref<Node> UiManager::*> kBadges[] = {
    {"dock/Character", &UiManager::CharNewObj},        {"dock/Colleague", &UiManager::ColleagueNewObj},
    {"dock/Skill", &UiManager::SkillNewObj},           {"dock/Upgrade", &UiManager::GrowthNewObj},
    {"dock/Equipment", &UiManager::InvenNewObj},       {"dock/Summon", &UiManager::SummonNewObj},
    {"shortcuts/Event", &UiManager::EventNewObj},      {"shortcuts/Mission", &UiManager::MissionNewObj},
    {"menu/Dungeon", &UiManager::DungeonNewObj},       {"menu/Dispatch", &UiManager::DispatchNewObj},
    {"menu/PassTicket", &UiManager::PassTicketNewObj}, {"menu/Collection", &UiManager::CollectionNewObj},
    {"menu/Arena", &UiManager::ArenaNewObj},           {"menu/Ranking", &UiManager::RankingNewObj},
    {"menu/Enhancement", &UiManager::GrowUpNewObj},    {"menu/Factory", &UiManager::FactoryNewObj},
    {"menu/Attendance", &UiManager::AttendanceNewObj}, {"menu/Mail", &UiManager::MailNewObj},
};

}  // namespace

void HudLayout::BuildAll() {
    hud->guideMissionArrowPos.resize(static_cast<std::size_t>(HudSpot::PROFILEIMG) + 1);
    hud->guideMissionArrowMenuPos.resize(static_cast<std::size_t>(MenuSpot::HELP));
    BuildAnnouncements();

    hud->LeftUpObj = Block("LeftUp", Lane::Profile);
    BuildProfile(hud->LeftUpObj);
    BuildCompanions(hud->LeftUpObj);
    BuildAdBuffs(hud->LeftUpObj);
    BuildTimedOffers(hud->LeftUpObj);

    const Ref<Node> centerUp = Block("CenterUp", Lane::StageBand);
    BuildStage(centerUp);
    BuildDungeonDisplays(centerUp);
    BuildBossDisplays(centerUp);

    hud->RightUpObj = Block("RightUp", Pivot::TopRight);
    BuildCurrencies(hud->RightUpObj);
    BuildShortcuts(hud->RightUpObj);
    BuildNotice(hud->RightUpObj);
    BuildMenu(hud->RightUpObj);
    BuildTools();
    BuildArena();

    BuildDock();
    hud->RightDownObj = Block("RightDown", Pivot::BottomRight);
    BuildSkills(hud->RightDownObj);
    BuildBattleButtons(hud->RightDownObj);
    BuildFever();
    const Ref<Node> leftDown = Block("LeftDown", Lane::Feed);
    BuildFeed(leftDown);
    BuildBuffs(leftDown);
    BuildExperience();
    BuildTestButtons();

    BuildCovers();
    BuildTopLayer();
    hud->OffUIList.insert(hud->OffUIList.end(),
                          {hud->LeftUpObj, centerUp, hud->RightUpObj, hud->CenterDown, hud->RightDownObj, leftDown});
}

Ref<Node> HudLayout::Block(std::string name, Pivot side) const {
    const Ref<Node> block = Theme::Page(hud, std::move(name));
    block->Add<ScreenAnchor>(side, Vec2::Zero);
    return block;
}

Ref<Node> HudLayout::Block(std::string name, Lane lane) const {
    const Ref<Node> block = Block(std::move(name), Lanes::Of(lane).edge);
    block->Add<LaneAnchor>(lane);
    return block;
}

Piece<Button> HudLayout::RoundButton(Under parent, std::string name, std::string_view sprite, const Wording& caption,
                                     Pair2 position, float size, Click onClick) {
    const auto button = Theme::IconButton(parent, std::move(name), sprite, position, size, std::move(onClick), caption);
    button->icon->SetSize(Vec2(size, size) * 0.72f);
    Theme::Image(button, "Disc", "hud_disc", {0, 0, size, size}).Object()->MoveToFirst();
    return button;
}

void HudLayout::MarkSpot(HudSpot spot, Under target) const {
    hud->guideMissionArrowPos.at(static_cast<std::size_t>(spot)) = AddArrowAnchor(target);
}

void HudLayout::MarkSpot(MenuSpot spot, Under target) const {
    hud->guideMissionArrowMenuPos.at(static_cast<std::size_t>(spot) - 1) = AddArrowAnchor(target);
}

void HudLayout::KeepDotUnderLock(Ref<Node> entry, Ref<Node> dot) {
    const Ref<Node> lock = entry && dot ? entry->Find("Lock") : nullptr;
    if (lock) dot->Add<DotUnderLock>()->lock = lock;
}

void HudLayout::BindBadge(const Tables::HudEntry& row, Ref<Node> dot) const {
    for (const auto& [key, badge] : kBadges) {
        if (key == row.key) (*hud).*badge = dot;
    }
}

void HudLayout::Pop(Ref<Node> counter) {
    counter->SetLocalScale(1.3f);
    TweenScale::Begin(counter, 0.15f, Vec3::One);
}

void HudLayout::BuildProfile(Ref<Node> block) {
    constexpr float kBarsX = HudTitleBand::IN_CARD_AT.x;
    constexpr float kBarsWidth = HudTitleBand::IN_CARD_SIZE.x;
    const auto card = Theme::Image(block, "Profile", "hud_panel", {{204, -60}, HudTitleBand::CARD_SIZE});

    const auto portrait = Theme::Image(card, "PortraitBack", "hud_portrait", {-144, 0, 92, 92});
    Theme::Clickable(portrait, Opens(UICharInfo::Instance));
    Theme::Image(card, "MainCharImg", "cha_skin_a_rank001", {-144, 0, 82, 82});
    const auto badge = Theme::Image(card, "LevelBadge", "hud_badge", {-144, -38, 76, 24});
    hud->PlayerLevelTxt = Theme::Heading(badge, "Level", "", {0, 0, 70, 24}).Font(18).Lines(1);
    MarkSpot(HudSpot::PROFILEIMG, portrait);
    MarkSpot(HudSpot::LEVEL, badge);

    // Below the card, for a title too long to be read beside the portrait; see HudTitleBand.
    Theme::Image(card, "TitleBack", "hud_panel", {0, 0, HudTitleBand::CARD_SIZE.x, HudTitleBand::BAND_HEIGHT}).Hidden();
    const auto title =
        Theme::Area(card, "Title", {HudTitleBand::IN_CARD_AT, {kBarsWidth, HudTitleLines::TITLE_HEIGHT}});
    // The rank line opens the first places of each board.
    Theme::Clickable(title, Opens(UITopRanking::Instance));
    hud->PlayerRankPowerTxt = Theme::Body(title, "RankPower", "", {Vec2::Zero, title->Size()}).Font(18).Left();
    hud->PlayerRankPowerTxt->SetLineSpacing(-5);

    const auto health = Theme::Gauge(card, "Hp", kHealth, {kBarsX, -8, kBarsWidth, 24}).Font(16);
    hud->HpGuage = health->fill->node->Get<Sprite>();
    hud->HpGaugeTxt = health->label;
    const auto mana = Theme::Gauge(card, "Mp", kMana, {kBarsX, -33, kBarsWidth, 22}).Font(16);
    hud->MpGuage = mana->fill->node->Get<Sprite>();
    hud->MpGaugeTxt = mana->label;
}

void HudLayout::BuildCompanions(Ref<Node> block) {
    const auto mercenary =
        Theme::Clickable(Theme::Area(block, "Mercenary", {32, -142, 48, 48}), Opens(UICharInfo::Instance));
    mercenary->onClick.Add(CLICK_ON(UICharInfo::Instance, OnClickBaseMer));
    hud->MercenaryUIObj = mercenary;
    hud->MercenaryLevelTxt = FillCompanionIcon(mercenary, "hud_no_mercenary");

    const auto pet = Theme::Clickable(Theme::Area(block, "Pet", {88, -142, 48, 48}), Opens(UICharInfo::Instance));
    pet->onClick.Add(CLICK_ON(UICharInfo::Instance, OnClickBasePet));
    hud->PetUIObj = pet;
    hud->PetLevelTxt = FillCompanionIcon(pet, "hud_no_pet");
}

void HudLayout::BuildAdBuffs(Ref<Node> block) {
    struct Offer {
        const char* sprite;
        Ref<Label>& countdown;
        Ref<Node>& effect;
    };
    const Offer offers[] = {
        {"hud_ad_attack", hud->atkTime, hud->AdBuff1Effect},
        {"hud_ad_move", hud->moveTime, hud->AdBuff2Effect},
        {"hud_ad_gold", hud->moneyTime, hud->AdBuff3Effect},
        {"hud_ad_stone", hud->puristoneTime, hud->AdBuff4Effect},
    };
    constexpr float kStep = 52;
    constexpr float kIcon = 44;

    const auto row = Theme::Area(block, "AdBuffs", {228, -140, 4 * kStep - 8, kIcon});
    float x = -1.5f * kStep;
    int index = 0;
    for (const Offer& offer : offers) {
        // The icon is dull, and the effect shows it in full colour.
        const auto icon = Theme::Icon(row, offer.sprite, offer.sprite, {x, 0}, kIcon).Tint(Color::Hex(0x8088a0));
        icon->node->Add<AdBuffEntry>()->index = index;
        Theme::Clickable(icon, CLICK_ON(hud, OnClickAdBuffIcon, index++));
        Theme::Icon(icon, "AdMark", "ui_ad", {12, -12}, 20);
        offer.effect = Theme::Icon(icon, "Effect", offer.sprite, {}, kIcon).Hidden();
        Theme::LoopingEffect(offer.effect, "Sparkle", "sparkle", {0, 0, kIcon + 8, kIcon + 8});
        offer.countdown = Theme::Body(icon, "Time", "", {0, -23, kStep, 22}).Font(16).Lines(1).Hidden();
        x += kStep;
    }
    hud->AdvBuffNewObj = Theme::RedDot(row);
    MarkSpot(HudSpot::ADV_BUFF, row);
}

void HudLayout::BuildTimedOffers(Ref<Node> block) {
    constexpr Vec2 kCell{TimedOfferHud::CELL_W, 80};
    constexpr float kIcon = 56;
    constexpr float kCaption = 24;
    constexpr int kPerColumn = 2;
    const auto column = Theme::Cells(block, "TimedOffers", {12, -176}, kCell, kPerColumn);
    column->pivot = Pivot::TopLeft;
    column->columnFirst = true;
    // On a wide screen the chat's strip lies where the column's first cells would, from 172 to 234 units down: there
    // the icons stand in one row under it, above the feed of gains.
    constexpr float kUnderChat = 236;
    column.Object()->Add<LandscapeRow>(Vec2{0, 176 - kUnderChat});
    column.Object()->Add<CaptionSpacing>(kCell, kCaption);
    const Ref<TimedOfferHud> offers = column.Object()->Add<TimedOfferHud>();
    offers->grid = column;

    // The ad-free pack's icon is the one that the others are copied from.
    const auto icon = Theme::Area(column, "Offer_adfree", {0, 0, kCell.x, kCell.y});
    Theme::Clickable(icon);
    Theme::Icon(icon, "Picture", "offer_adfree", {0, 10}, kIcon);
    const auto time = Theme::Caption(icon, "Time", "", {0, -30, TimedOfferHud::LABEL_W, kCaption}).Font(16).Lines(1);
    icon.Object()->SetActive(false);
    offers->offerIds.push_back(TimedOffers::AdFree().id);
    offers->icons.push_back(icon);
    offers->labels.push_back(time);
    offers->Wire();
}

void HudLayout::BuildCurrencies(Ref<Node> block) {
    hud->m_tGold = AddCurrency(block, "Gold", "goods_gold", -288, 160);
    hud->m_tDia = AddCurrency(block, "Dia", "goods_diamond", -148, 128);
    hud->m_tPuri = AddCurrency(block, "Puri", "goods_stone", -8, 128);
    // Late in the game diamonds and stones run into the billions, which a narrow pill shows too small. Upright the row
    // has room to its left, as the profile is one row down: the two grow as wide as the gold's and more.
    constexpr float kUprightWidening = 40;
    const Ref<PortraitWiden> stones =
        hud->m_tPuri->node->Parent()->Add<PortraitWiden>(kUprightWidening, -kUprightWidening / 2);
    const Ref<PortraitWiden> diamonds =
        hud->m_tDia->node->Parent()->Add<PortraitWiden>(kUprightWidening, -kUprightWidening * 3 / 2);
    hud->m_tGold->node->Parent()->Add<PortraitWiden>(0, -kUprightWidening * 2);
    // A long amount takes a shorter form in a narrower pill, and its whole form again in a wider one.
    stones->widthChanged.Add(hud, [hud = hud] { hud->FitCurrencyAmounts(); });
    diamonds->widthChanged.Add(hud, [hud = hud] { hud->FitCurrencyAmounts(); });
}

namespace {

/// A shortcut's dot keeps below its button's top edge, rather than over it as elsewhere: on a second line, one over
/// the edge would lie on the caption of the button above.
Ref<Node> KeepDotInsideTop(const Piece<Sprite>& dot) {
    constexpr float kInset = 4;
    dot->SetAnchorOffset(Side::Top, -kInset);
    return dot->node;
}

}  // namespace

void HudLayout::BuildShortcuts(Ref<Node> block) {
    constexpr float kSize = 60;
    const auto row = Theme::Group(block, "Shortcuts", {-4, -82});
    const Ref<ShortcutRows> rows = row.Object()->Add<ShortcutRows>();
    constexpr float kCell = 76;
    rows->cellSize = {kCell, 72};
    // Upright the line is short: four buttons keep to it where a word or two is wider than its icon (the Russian
    // shop's and events').
    rows->uprightCellWidth = 72;
    rows->pivot = Pivot::Right;
    // Lying, the stage's title and its counters stand left of the row; upright, the profile does.
    rows->beside = {hud->LeftUpObj ? hud->LeftUpObj->Find("Profile") : nullptr,
                    hud->m_tStage ? hud->m_tStage->node->Parent() : nullptr, hud->WaveObj, hud->StageProgressObj};
    hud->MenuGridObj = row.Object();
    // A word too long for its cell at its font size (the French events', the Russian shop's) keeps that size: its box
    // grows, up to two cells, and the row gives its cell a wider step (`ShortcutRows::Steps`).
    constexpr float kCaptionReach = 2 * kCell;
    const auto add = [&](std::string name, std::string_view sprite, const Wording& caption, Click onClick) {
        const auto button = RoundButton(row, std::move(name), sprite, caption, {}, kSize, std::move(onClick));
        button->label->node->Add<CaptionReach>(UiElement::Of(button->label->node)->Size().x, kCaptionReach);
        return button;
    };

    // The buttons that come and go with events stand before the ones always there, so that where the line has no
    // room for all, they are the ones that go to the line below and the others keep their places.
    for (const Tables::HudEntry* entry : HudEntries::Of("shortcuts")) {
        const Ref<UIPopup> window = Windows::Find(entry->Window);
        const auto button =
            add(entry->Node, entry->Sprite, Wording::Key(entry->Text), window ? Opens(window) : Click{});
        if (entry->Hidden) button.Object()->SetActive(false);
        if (const auto spot = ParseEnum<HudSpot>(entry->Spot)) MarkSpot(*spot, button);
        const Ref<Node> dot = window ? Ref<Node>(KeepDotInsideTop(Theme::RedDot(button))) : nullptr;
        BindBadge(*entry, dot);
        if (entry->Node == "PayShop") hud->ShopNotiButtonObj = button;
        ContentGate::LayLock(button, entry->Lock);
        KeepDotUnderLock(button, dot);
        HudEntries::Finished(*entry, button);
    }
    // The open menu's catcher of taps beside it covers the whole screen; the button stays above it, so that the tap
    // that closes the menu is the button's own.
    const auto lift = Theme::Page(row, "MenuLift");
    lift->SetSortingOrder(kMenuOrder + 1);
    const auto menu =
        RoundButton(lift, "MenuBtn", "hud_menu", "HUD_MENU"_key, {}, kSize, CLICK_ON(hud, OnClickMenuPop));
    hud->MainMenuNewObj = KeepDotInsideTop(Theme::RedDot(menu));
    // The goods' row lies close over the button: the arrow that leads to it points from within its top half, and
    // smaller, so that it bobs clear of the stones' amount above.
    hud->menuArrowObj = UiParts::GuideArrow(menu, "MenuArrow");
    hud->menuArrowObj->SetLocalPosition(Vec2::Zero);
    hud->menuArrowObj->SetLocalScale(kMenuArrowScale);
    hud->guideMissionArrowObj = UiParts::GuideArrow(menu);

    // The guide's mission and the rolling notice hang under the row, and go down with the lines that it wraps onto.
    const auto under = Theme::Group(block, "UnderShortcuts");
    rows->below = {under.Object()};
    // Lying, the boss's bars hang beside the second line; upright the profile and the ad buffs come beside it, and the
    // stage's title, its wave and its counters beside the third.
    const auto leftUp = [&](const char* name) { return hud->LeftUpObj ? hud->LeftUpObj->Find(name) : nullptr; };
    rows->besideLower = {leftUp("Profile"), leftUp("AdBuffs"), hud->m_tStage ? hud->m_tStage->node->Parent() : nullptr,
                         hud->WaveObj, hud->StageProgressObj};
    if (hud->bossTag) rows->besideLower.push_back(hud->bossTag->node->Find("Root/Bar"));
    underShortcuts = under.Object();
    const auto missionCorner = Theme::Group(under, "Missions", {-200, -224});
    MarkSpot(HudSpot::GUIDE_MISSION, missionCorner);
    MarkSpot(HudSpot::NORMAR_MISSION, missionCorner);

    const Ref<Node> corner = Block("Exit", Pivot::TopRight);
    hud->ExitObj =
        RoundButton(corner, "ExitBtn", "hud_exit", "HUD_EXIT"_key, {-42, -82}, kSize, CLICK_ON(hud, OpenExitPop))
            .Hidden();
    hud->OffUIList.push_back(corner);
}

void HudLayout::BuildNotice(Ref<Node> block) {
    constexpr Vec2 kWindow{250, 28};
    const auto notice = Theme::Group(underShortcuts ? underShortcuts : block, "RollingNotice", {-208, -152}).Hidden();
    hud->RollingNoticeObj = notice;
    const auto bar = Theme::Image(notice, "RollingNoticeBG", "hud_pill", {-12, 0, kWindow.x + 44, 32});
    const auto icon = Theme::Icon(bar, "Icon", "hud_notice", {-kWindow.x / 2 - 8, 0}, 32);
    Theme::Clickable(icon, CLICK_ON(icon->node->Add<RollingNoticeIcon>(), OnClick));

    const auto window = Theme::Page(notice, "Window");
    window->SetClipRegion(Vec2::Zero, kWindow);
    hud->RollingNoticeTxt =
        Theme::Body(window, "Text", "", {Vec2::Zero, kWindow}).Font(18).Left().Fit(Overflow::GrowFreely);

    const auto offline = Theme::Image(block, "Offline", "hud_pill", {-208, -192, 184, 32}).Hidden();
    offline->node->Add<ScreenAnchor>(Lanes::Of(Lane::Offline).edge, Vec2::Zero);
    offline->node->Add<LaneAnchor>(Lane::Offline);
    Theme::Icon(offline, "Icon", "hud_offline", {-76, 0}, 32);
    Theme::Body(offline, "Label", "HUD_NOT_SAVED"_key, {12, 0, 144, 28}).Font(16).Lines(1).Tint(Theme::kBad);
    hud->OfflineIndicatorObj = offline;
}

void HudLayout::BuildTools() {
    constexpr float kSize = 44;
    constexpr float kX = -36;
    const Ref<Node> block = Block("Tools", Lane::Tools);
    // Not among the parts that it hides.
    RoundButton(block, "HideBtn", "hud_hide", "", {kX, -156}, kSize, CLICK_ON(hud, OnClickAllUIOff));

    const Ref<Node> views = Theme::Group(block, "Views");
    const Ref<DpsMeterHudBtn> meter = DpsMeterHudBtn::Make(views, {kX, -272}, kSize);
    for (const Ref<Node>& tool : {CameraViewMode::Create(views, {kX, -208}, kSize)->node, meter->node}) {
        tool->GetInChildren<Sprite>()->SetSize(Vec2(kSize, kSize) * 0.72f);
        Theme::Image(tool, "Disc", "hud_disc", {0, 0, kSize, kSize}).Object()->MoveToFirst();
    }
    hud->OffUIList.push_back(views);

    // Automated play, below the tools in a block of its own, which the hide button leaves, so that the mode can always
    // be stopped; upright, where the tools come down to the bottom row's buttons, it stands beside the meter.
    // Its label and red dot are its own, since it writes them as the mode changes.
    constexpr float kAiSize = 48;
    const Ref<Node> aiBlock = Block("AiMode", Lane::AiMode);
    const auto ai = RoundButton(aiBlock, "AiModeBtn", "hud_ai", "", {kX - 2, -332}, kAiSize);
    // Right-aligned with the button's own edge, so that the longer caption of the mode on grows away from the screen's
    // edge and, upright, from the meter's caption beside it. It hangs below the button's disc, clear of its foot in
    // every script, the tall glyphs of Japanese and German too.
    constexpr float kAiCaptionY = -37;
    Theme::Caption(ai, AiModeHudButton::TEXT_NAME, "", {-8, kAiCaptionY, 64, 22}).Right().Font(16).Lines(1);
    // Upright the meter stands beside it, their discs' centres on one line: its caption comes down to this one's.
    const Ref<Node> meterCaption = meter->node->Find("Label");
    meterCaption->Add<PortraitShift>(Vec2{0, kAiCaptionY - meterCaption->LocalPosition().y});
    Theme::RedDot(ai, AiModeHudButton::DOT_NAME);
    ai->node->Add<AiModeHudButton>();
}

}  // namespace vorlane
