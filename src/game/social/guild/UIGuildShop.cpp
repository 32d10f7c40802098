// The guild's shop: the configured items, bought with guild coins within their weekly limits, and sent by mail.
#include <algorithm>

#include "base/Format.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/Utility.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/UIGuild.h"
#include "game/ui/UiManager.h"
#include "widgets/Atlas.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"

namespace vorlane {
namespace {

struct ItemLook {
    std::string name, icon;
};

// The first table that holds the key wins, in the order goods, material, use item, ticket. A key
// found in none of them gives nullopt, and so does an exception during the lookup.
std::optional<ItemLook> LookOf(int key) {
    try {
        if (const auto* row = Tables::Goods::Get(key))
            return ItemLook{UiManager::GetText(row->GoodsName), row->GoodsIcon};
        if (const auto* row = Tables::Material::Get(key))
            return ItemLook{UiManager::GetText(row->MaterialName), row->MaterialIcon};
        if (const auto* row = Tables::UseItem::Get(key))
            return ItemLook{UiManager::GetText(row->UseItemName), row->UseItemIcon};
        if (const auto* row = Tables::Ticket::Get(key))
            return ItemLook{UiManager::GetText(row->TicketName), row->TicketIcon};
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

/// Where a shop row's weekly limit lies: its two lines reach down beside the needed contribution, whose short figure
/// ends well before them, so that both read at the theme's least size. Other pages' rows keep the one-line box.
constexpr Vec2 kShopLimitAt{-100, -12};
constexpr Vec2 kShopLimitSize{168, 48};

// Changes only this row's copy of the label; a row without "T3" is left as it is.
void FitLimitBox(const Ref<Node>& row) {
    const Ref<Label> limit = row->Find<Label>("T3");
    if (!limit) return;
    limit->node->SetLocalPosition(kShopLimitAt);
    UiElement::Of(limit->node)->SetSize(kShopLimitSize);
}

}  // namespace

// An unknown key is still shown, as its number: 123 becomes "#123".
std::string UIGuild::ItemName(int key) {
    const std::optional<ItemLook> look = LookOf(key);
    return look ? look->name : "#" + std::to_string(key);
}

// The icon is hidden when the item is unknown, names no icon, or names one the atlas lacks, so the
// row never shows the template's picture as if it were the item's.
void UIGuild::SetIcon(Row& row, int key) {
    const Ref<Sprite> icon = row.obj->Find<Sprite>("Icon");
    if (!icon) return;
    const std::optional<ItemLook> look = LookOf(key);
    const bool found = look && !look->icon.empty() && Atlas::FindSprite(look->icon);
    icon->node->SetActive(found);
    if (found) icon->SetSprite(look->icon);
}

// A limit below 1 means no limit and gives an empty text. With 5 a week and 3 bought the lines
// read "5/week" and "2 left"; with 5 or more bought the second line says sold out.
std::string UIGuild::ShopLimitText(int weekly, int bought) {
    if (weekly < 1) return {};
    const int left = std::max(0, weekly - bought);
    return Format(T("UI_Guild_Weekly", "주 {0}회", "{0}/week"), weekly) + "\n" +
           (left < 1 ? T("UI_Guild_ShopSoldOut", "이번 주 소진", "Sold out this week")
                     : Format(T("UI_Guild_ShopLeft", "남은 {0}회", "{0} left"), left));
}

// ClearRows comes first because it saves the scroll position and hides shopHead. Reposition comes
// last because it lays out and clamps against the finished rows.
void UIGuild::DrawShop() {
    ClearRows();
    Set(listHeadTxt, {});
    shopHead->SetActive(true);
    const GuildManager* gm = GM();
    Set(shopCoinTxt, Format(T("UI_Guild_CoinOf", "길드 코인: {0:N0}", "Guild coins: {0:N0}"), gm->Coin));
    Set(shopContribTxt,
        Format(T("UI_Guild_ContribOf", "이번 주 기여도: {0:N0}", "Contribution this week: {0:N0}"), gm->WeekContrib));
    const Ref<UIGuild> self(this);
    for (const GuildManager::ShopItem& item : gm->Shop) {
        Row& row = AddRow();
        SetRow(row, "T1", ItemName(item.key) + " x" + Utility::ToPowerString(item.qty));
        SetRow(row, "T2", Format("{0:N0}", item.price));
        RowIcon(row, "CoinIcon", true);
        // An item without an entry has not been bought this week and counts as 0.
        const auto bought = gm->ShopBought.find(item.id);
        SetRow(row, "T3", ShopLimitText(item.weekly, bought != gm->ShopBought.end() ? bought->second : 0));
        FitLimitBox(row.obj);
        // The text is written even when no contribution is needed, so that nothing from the
        // template shows through.
        SetRow(row, "T4",
               item.needContrib >= 1 ? Format(T("UI_Guild_NeedContrib2", "{0:N0} 이상", "{0:N0}+"), item.needContrib)
                                     : std::string());
        RowIcon(row, "ContribIcon", item.needContrib > 0);
        SetIcon(row, item.key);
        // The action holds its own copy of the id, independent of the list being walked here. The
        // button is shown whatever the limit or contribution; the result word of ShopBuy decides
        // what the player is told.
        RowBtn(row, 0, T("UI_Guild_Buy", "구매", "Buy"), true, [self, id = item.id] { self->BuyShopItem(id); });
    }
    emptyTxt->node->SetActive(gm->Shop.empty());
    Set(emptyTxt, gm->Shop.empty() ? T("UI_Guild_ShopSoon", "상점 준비 중입니다", "The shop is coming soon") : "");
    Reposition();
}

// _busy lets one purchase run at a time: further clicks are ignored until the answer clears it.
void UIGuild::BuyShopItem(const std::string& id) {
    if (_busy) return;
    _busy = true;
    const Ref<UIGuild> self(this);
    GM()->ShopBuy(id, [self](const std::string& word, int left) {
        self->_busy = false;
        if (word == "ok") {
            // A negative count means there is no remaining number to show, so the shorter message
            // is used.
            GuildManager::Toast(
                left < 0 ? T("UiMsg_Guild_041", "구매했습니다 — 우편함을 확인하세요", "Purchased — check your mailbox")
                         : Format(T("UiMsg_Guild_057", "구매했습니다 — 우편함을 확인하세요 · 이번 주 남은 {0}회",
                                    "Purchased — check your mailbox · {0} left this week"),
                                  left));
        } else {
            GuildManager::Toast(GuildManager::ResultText(word));
        }
        // Redrawn after a refusal as well as a success, but only while the shop is still the open
        // tab.
        if (IsShown() && GuildManager::InGuild() && self->_tab == TAB_SHOP) self->DrawShop();
    });
}

}  // namespace vorlane
