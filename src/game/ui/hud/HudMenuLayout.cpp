// The menu that drops open under its button. To offer a hidden entry, move its line to AddOpenEntries.
#include <algorithm>

#include "base/Format.h"
#include "base/Numbers.h"
#include "game/app/AppSettings.h"
#include "game/app/services/NoticeHudButton.h"
#include "game/app/settings/UISetting.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/content/crafting/UIRelicEnhancement.h"
#include "game/content/events/UIAttendance.h"
#include "game/content/missions/LockBtn.h"
#include "game/content/missions/UIMail.h"
#include "game/content/shop/UIAllGoodsInfo.h"
#include "game/content/shop/UIPassTickey.h"
#include "game/content/shop/UIPayShop.h"
#include "game/content/smithy/UIEnchant.h"
#include "game/content/smithy/UIEnhancement.h"
#include "game/content/smithy/UIJewel.h"
#include "game/content/stages/UIBoss.h"
#include "game/content/stages/UIDispatch.h"
#include "game/content/stages/UIDungeon.h"
#include "game/content/stages/UIQuicklyBattleReward.h"
#include "game/content/stages/UIRestReward.h"
#include "game/modes/market/UIShop.h"
#include "game/social/arena/UIArena.h"
#include "game/social/arena/UIRanking.h"
#include "game/social/guild/GuildMenuEntry.h"
#include "game/ui/SetShown.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UiManager.h"
#include "game/ui/hud/HudLayout.h"
#include "game/ui/layout/UIOrientationAdapter.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// The fewest columns; a short screen takes more, so that every entry is within it.
constexpr int kColumns = 5;
constexpr Vec2 kCell{112, 104};
constexpr float kPadding = 16;
constexpr float kMenuTop = 128;
constexpr float kMenuMargin = 8;
constexpr int kMenuDepth = 400;

Piece<Button> Entry(Ref<Node> grid, std::string_view name, std::string_view sprite, const Wording& caption,
                    Click onClick = {}) {
    const Piece<Button> entry = Theme::Clickable(
        Theme::Card(grid, Format("sub_menu({0})", name), {Vec2::Zero, kCell - Vec2(8, 8)}), std::move(onClick));
    entry->icon = Theme::Icon(entry, "Icon", sprite, {0, 13}, 56);
    entry->label = Theme::Body(entry, "Label", caption, {0, -31, kCell.x - 14, 24}).Font(16).Lines(1);
    return entry;
}

}  // namespace

void HudLayout::BuildMenu(Ref<Node> block) {
    const auto page = Theme::Page(block, "Panel-MenuGroup");
    page->SetSortingOrder(kMenuOrder);

    const Vec2 size(kColumns * kCell.x + 2 * kPadding, kCell.y);
    const auto menu =
        Theme::Frame(page, "MenuGroup", {Vec2(-kMenuMargin, -kMenuTop) - size / 2, size}).Align(Pivot::TopRight);
    hud->MenuObj = menu.Depth(kMenuDepth).Cover().Hidden();
    // A turn of the screen while the menu is open fits it again to the new shape.
    UIOrientationAdapter::OnOrientationChanged().Add(hud, [menu = Ref<Node>(hud->MenuObj)] {
        if (menu && menu->ActiveSelf()) FitMenu(menu);
    });

    const auto grid = Theme::Cells(menu, "Grid", {kPadding - size.x, -kPadding}, kCell, kColumns);
    grid->pivot = Pivot::TopLeft;
    AddOpenEntries(grid);
    AddHiddenEntries(grid);
    AddSystemEntries(grid);
}

int HudLayout::MenuColumns(int entries, Vec2 screen) {
    // The menu hangs from under its button, kMenuTop below the screen's top, and keeps a margin from the other edges.
    const float height = screen.y - kMenuTop - kMenuMargin - 2 * kPadding;
    const float width = screen.x - 2 * kMenuMargin - 2 * kPadding;
    const int rows = std::max(1, FloorToInt(height / kCell.y));
    const int widest = std::max(kColumns, FloorToInt(width / kCell.x));
    return std::clamp((std::max(entries, 1) + rows - 1) / rows, kColumns, widest);
}

void HudLayout::FitMenu(Ref<Node> menu) {
    const Ref<Grid> grid = menu->GetInChildren<Grid>();
    const int entries = static_cast<int>(grid->Cells().size());
    const int columns = MenuColumns(entries, UiScreen::Size());
    const float width = static_cast<float>(columns) * kCell.x + 2 * kPadding;
    grid->perLine = columns;
    grid->node->SetLocalPosition(Vec2(kPadding - width, -kPadding));
    grid->Reposition();
    const int rows = (entries + columns - 1) / columns;
    UiElement::Of(menu)->SetSize(width, static_cast<float>(rows) * kCell.y + 2 * kPadding);
}

void HudLayout::AddOpenEntries(Ref<Node> grid) {
    const auto add = [&](MenuSpot spot, std::string_view name, std::string_view sprite, const Wording& caption,
                         Ref<UIPopup> popup, std::string_view lock = {}) -> Ref<Node> {
        const auto entry = Entry(grid, name, sprite, caption, Opens(popup));
        MarkSpot(spot, entry);
        const Ref<Node> dot = Theme::RedDot(entry);
        if (!lock.empty()) LockBtn::Make(entry, std::string(lock));
        return dot;
    };
    hud->DungeonNewObj = add(MenuSpot::DUNGEON, "Dungeon", "hud_dungeon", "Ui_Dungeon_List"_key, UIDungeon::Instance,
                             "OpenDungeon_Main");
    add(MenuSpot::BOSS, "Boss", "hud_boss", "HUD_BOSS"_key, UIBoss::Instance, "OpenChallengeBoss");
    hud->DispatchNewObj = add(MenuSpot::DISPATCH, "Dispatch", "hud_dispatch", "HUD_DISPATCH"_key, UIDispatch::Instance,
                              "OpenDiscovery_1");
    add(MenuSpot::FASTBATTLE, "FastBattle", "hud_fast", "HUD_FAST_BATTLE"_key, UIQuicklyBattleReward::Instance);
    add(MenuSpot::RESTREWARD, "RestReward", "hud_rest", "HUD_REST"_key, UIRestReward::Instance);
    add(MenuSpot::MARKET, "Shop", "hud_shop", "UI_SHOP"_key, UIPayShop::Instance);
    hud->PassTicketNewObj =
        add(MenuSpot::PASSTICKET, "PassTicket", "hud_pass", "HUD_PASS"_key, UIPassTickey::Instance, "OpenPassTicket");
    hud->CollectionNewObj = add(MenuSpot::COLLECTION, "Collection", "hud_collection", "UI_Collection_TITLE"_key,
                                UICollection_Knewledge::Instance);
    add(MenuSpot::HELP, "Help", "hud_goods", "UI_Goods_List_Title"_key, UIAllGoodsInfo::Instance);
    hud->ArenaNewObj =
        add(MenuSpot::ARENA, "Arena", "hud_arena", "UI_Arena_Reward_Information1"_key, UIArena::Instance, "OpenArena");
    hud->RankingNewObj =
        add(MenuSpot::RANKING, "Ranking", "hud_ranking", "HUD_RANKING"_key, UIRanking::Instance, "OpenRanking");
}

void HudLayout::AddHiddenEntries(Ref<Node> grid) {
    // A lock opened with the guide does not offer an entry that is hidden: it only lies over one that is offered.
    const auto locks = std::to_array<std::pair<std::string_view, std::string_view>>({
        {"Enhancement", "OpenEqReinforce"},
        {"Enchant", "OpenEqEnchant"},
        {"Jewel", "OpenEqSocket"},
        {"Factory", "OpenManufacturing"},
        {"Relic", "OpenHallows"},
        {"Collection", "OpenCollection"},
        {"Arena", "OpenArena"},
        {"Ranking", "OpenRanking"},
        {"PassTicket", "OpenPassTicket"},
    });
    const auto add = [&](MenuSpot spot, std::string_view name, std::string_view sprite, const Wording& caption,
                         Ref<UIPopup> popup = nullptr) -> Ref<Node> {
        const auto entry = Entry(grid, name, sprite, caption, Opens(popup)).Hidden();
        if (spot != MenuSpot::NONE) MarkSpot(spot, entry);
        const Ref<Node> dot = Theme::RedDot(entry);
        const auto lock = std::ranges::find(locks, name, &std::pair<std::string_view, std::string_view>::first);
        if (lock != locks.end()) LockBtn::Make(entry, std::string(lock->second));
        return dot;
    };
    const auto enhancement =
        Entry(grid, "Enhancement", "hud_smithy", "HUD_ENHANCE"_key, Opens(UIEnhancement::Instance));
    MarkSpot(MenuSpot::ENHANCEMENT, enhancement);
    hud->GrowUpNewObj = Theme::RedDot(enhancement);
    const auto enchant = Entry(grid, "Enchant", "hud_enchant", "UI_ENCHANT_TITLE"_key, Opens(UIEnchant::Instance));
    MarkSpot(MenuSpot::ENCHANT, enchant);
    Theme::RedDot(enchant);
    const auto jewel = Entry(grid, "Jewel", "hud_jewel", "UI_JEWEL_TITLE"_key, Opens(UIJewel::Instance));
    MarkSpot(MenuSpot::JEWEL, jewel);
    Theme::RedDot(jewel);
    const auto factory =
        Entry(grid, "Factory", "hud_craft", "UI_MANUFACTURING_TITLE"_key, Opens(UIManufacturingJewel::Instance));
    MarkSpot(MenuSpot::FACTORY, factory);
    hud->FactoryNewObj = Theme::RedDot(factory);
    const auto relic = Entry(grid, "Relic", "hud_relic", "UI_Hallows_TITLE"_key, Opens(UIRelicEnhancement::Instance));
    MarkSpot(MenuSpot::RELIC, relic);
    Theme::RedDot(relic);
    // Shown once the guild's tuning opens guilds to this player.
    const auto guild = Entry(grid, "Guild", "hud_guild", "HUD_GUILD"_key).Hidden();
    Theme::RedDot(guild, "Noti");
    guild->onClick.Set(CLICK_ON(GuildMenuEntry::Make(guild), OnClick));
    add(MenuSpot::NONE, "WorldBoss", "hud_rift", "HUD_RIFT"_key);
    add(MenuSpot::SPECIAL_OFFER, "SpecialOffer", "hud_event", "HUD_OFFERS"_key, UIPayShop::Instance);
    const auto market = Entry(grid, "HellShop", "hud_market", "UI_HellMarket_Title"_key, Opens(UIShop::Instance));
    MarkSpot(MenuSpot::HELLSHOP, market);
    Theme::RedDot(market);
    LockBtn::Make(market, "Open_HellMarket");
    hud->AttendanceNewObj =
        Theme::RedDot(Entry(grid, "Attendance", "hud_attendance", "HUD_ATTENDANCE"_key, Opens(UIAttendance::Instance)));
    hud->MailNewObj = add(MenuSpot::MAIL, "Mail", "hud_mail", "HUD_MAIL"_key, UIMail::Instance);
    hud->CouponButtonObj = Entry(grid, "coupon", "hud_coupon", "UI_COUPON"_key);
}

void HudLayout::AddSystemEntries(Ref<Node> grid) {
    const auto notices = Entry(grid, "Notice", "hud_notice", "HUD_NOTICES"_key);
    Theme::RedDot(notices);
    notices->onClick.Set(CLICK_ON(notices->node->Add<NoticeHudButton>(), OnClick));
    MarkSpot(MenuSpot::NOTIFICATION, notices);

    const auto save = Entry(grid, "Save", "hud_save", "HUD_SAVE"_key, CLICK_ON(hud, OnClickSaveGame));
    hud->SaveGameButtonObj = save;
    hud->SaveGameLabel = save->label;

    MarkSpot(MenuSpot::SETTING, Entry(grid, "Setting", "hud_settings", "HUD_SETTINGS"_key, Opens(UISetting::Instance)));
    const auto review = Entry(grid, "Review", "hud_review", "HUD_REVIEW"_key, CLICK_ON(hud, OnClickStoreReview));
    SetShown(review, !AppSettings::Current().storeHost.empty());
    const auto community =
        Entry(grid, "Community", "hud_community", "HUD_COMMUNITY"_key, CLICK_ON(hud, OnClickDiscord));
    SetShown(community, !UiManager::DISCORD_URL().empty());
}

void HudLayout::BuildTestButtons() {
    const std::pair<const char*, Click> grants[] = {
        {"Fever", CLICK_ON(hud, OnClickFever)},
        {"Level", CLICK_ON(hud, OnClickLevelUp)},
        {"Gold", CLICK_ON(hud, OnClickGold)},
        {"Gold+", CLICK_ON(hud, OnClickGoldMany)},
        {"Dia", CLICK_ON(hud, OnClickDia)},
        {"Stone", CLICK_ON(hud, OnClickPuri)},
        {"Memory", CLICK_ON(hud, OnClickMemoryPiece)},
        {"Orb", CLICK_ON(hud, OnClickFlashbackOrb)},
        {"Coin", CLICK_ON(hud, OnClickDungeonCoinUp)},
    };
    const auto grid = Theme::Cells(Block("Test", Pivot::Right), "TestButtons", {-208, 0}, {88, 40}, 3).Hidden();
    for (const auto& [caption, onClick] : grants) {
        Theme::PlainButton(grid, caption, caption, {0, 0, 84, 36}, onClick).Font(16);
    }
    hud->FeverCheatObj = grid;
}

}  // namespace vorlane
