/*
 * Fills the exchange tab with cells for the products that ExchangeShopConfig supplies, and sells
 * them for goods or materials the account holds. Refresh is the one redraw path: enabling the tab,
 * a config change, a changed balance and a finished purchase lead to it, and it hands each cell
 * its product through SetView. A click travels from the cell's OnClickBuy to OnBuy, which checks
 * and asks, and then to DoBuy, which checks again and spends, counts and grants inside one save
 * transaction. The balances recorded by the last Refresh tell OnFrame when to redraw, and _busy
 * keeps a second purchase from starting inside the first.
 */
#include "game/content/shop/UIExchangeShop.h"
#include "game/foundation/save/SaveTransaction.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/cosmetics/WingCostume.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/stages/World7Stone.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Atlas.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"

namespace vorlane {
namespace {

/// The tables share one key space, so at most one of them has the key.
std::string_view NameKeyOf(int key) {
    if (const auto* row = Tables::Goods::Get(key)) return row->GoodsName;
    if (const auto* row = Tables::Jewel::Get(key)) return row->JewelName;
    if (const auto* row = Tables::Material::Get(key)) return row->MaterialName;
    if (const auto* row = Tables::Ticket::Get(key)) return row->TicketName;
    if (const auto* row = Tables::Piece::Get(key)) return row->PieceName;
    if (const auto* row = Tables::UseItem::Get(key)) return row->UseItemName;
    if (const auto* row = Tables::CostumeItem::Get(key)) return row->ItemName;
    return {};
}

// Both the size forced on the icon and the width SetView reckons with when it centres icon and
// price, so the two stay in step.
constexpr float kCostIconSize = 40;
constexpr double kBalanceCheckSeconds = 0.5;
constexpr float kCostGap = 6;

std::string T(std::string_view key, std::string_view korean, std::string_view english) {
    return UiText::Get(key, korean, english);
}

/// A word that stands beside another, with its space: a text table keeps no space at a text's ends.
std::string Spaced(std::string word, bool before) {
    // An empty word stays empty, so a missing text adds no stray space. "Have" with before false
    // becomes "Have ", while a word that already has its space is returned unchanged.
    if (word.empty()) return word;
    if (before && word.front() != ' ') return " " + word;
    if (!before && word.back() != ' ') return word + " ";
    return word;
}

}  // namespace

std::string UIExchangeShop::ItemName(int key) {
    const std::string_view nameKey = NameKeyOf(key);
    const std::string name = nameKey.empty() ? "" : UiManager::GetText(nameKey);
    // A key with no row, or whose text is empty, still gets a visible name: key 123 would read
    // "#123".
    return name.empty() ? "#" + std::to_string(key) : name;
}

void UIExchangeShop::OpenMarketTab(Ref<Node> panel) {
    if (!panel) return;
    Ref<UIExchangeShop> shop = panel->Get<UIExchangeShop>();
    // Made with the tab's first showing, it fills itself as it is enabled, and again whenever it is shown.
    if (!shop) shop = panel->Add<UIExchangeShop>();
    // For a shop that already exists this is what brings it up to date; Refresh does nothing while
    // the panel is inactive in the hierarchy.
    shop->Refresh();
}

// Keys above 999 are looked up among the materials, smaller ones are fields of the account. A
// missing account, a material not held and a key without a case all count as 0, so a product
// priced in such a currency shows as unaffordable instead of failing.
std::int64_t UIExchangeShop::CurrencyCount(int key) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return 0;
    if (key > 999) {
        const auto material = FindRecord(account->MaterialList, &InvenMaterial::MaterialKey, key);
        return material ? std::max(material->Count, 0) : 0;
    }
    switch (key) {
        case 2: return account->Dia;
        case 3: return account->PurifiedStone;
        case 4: return account->DungeonCoin;
        case 6: return account->MemoryPiece;
        case 7: return account->FlashbackOrb;
        case 8: return account->Mileage;
        default: return 0;
    }
}

std::string UIExchangeShop::CurrencyName(int key) {
    std::string_view nameKey;
    if (key > 999) {
        if (const auto* row = Tables::Material::Get(key)) nameKey = row->MaterialName;
    } else if (const auto* row = Tables::Goods::Get(key)) {
        nameKey = row->GoodsName;
    }
    const std::string name = nameKey.empty() ? "" : UiManager::GetText(nameKey);
    return name.empty() ? "#" + std::to_string(key) : name;
}

std::string UIExchangeShop::LimitName(const std::string& limit) {
    if (limit == "daily") return T("UiMsg_Exchange_092", "일일", "Daily");
    if (limit == "weekly") return T("UiMsg_Exchange_093", "주간", "Weekly");
    if (limit == "monthly") return T("UiMsg_Exchange_094", "월간", "Monthly");
    // Any other limit word, an empty one included, is named as a running total.
    return T("UiMsg_Exchange_095", "누적", "Total");
}

void UIExchangeShop::ApplyCurrencyIcon(Ref<Sprite> sprite, int key) {
    if (!sprite) return;
    std::string icon;
    if (key > 999) {
        if (const auto* row = Tables::Material::Get(key)) icon = row->MaterialIcon;
    } else if (const auto* row = Tables::Goods::Get(key)) {
        icon = row->GoodsIcon;
    }
    // Sprites are found by name alone; an unknown one leaves the icon as it was.
    if (!icon.empty() && Atlas::FindSprite(icon)) sprite->SetSprite(icon);
    // The size is set even when no sprite was found, because the centring in SetView counts on
    // this width.
    UiElement::Of(sprite->node)->SetSize({kCostIconSize, kCostIconSize});
}

void UIExchangeShop::Toast(const std::string& text) {
    if (UISystem::Instance) UISystem::Instance->SetMsg(text);
}

void UIExchangeShop::OnCreate() {
    BuildLayout();
}

void UIExchangeShop::OnEnable() {
    ExchangeShopConfig::EnsureSubscribed();
    // An id of 0 means not subscribed. The test keeps a repeated enable from adding a second
    // handler, which would redraw the tab twice for one change.
    if (changedId == 0) {
        changedId = ExchangeShopConfig::Changed().Add(Ref<UIExchangeShop>(this), [this] { Refresh(); });
    }
    if (grid) grid->Reposition();
    Refresh();
    // A wait left from an earlier showing is dropped first, so the fallback time counts from this
    // showing.
    StopRoutine("ExchangeLoading");
    Start("ExchangeLoading", LoadingFallback());
}

// Replaces only the message when the config is still not loaded after the wait. The subscription
// stays, so a config that arrives later still redraws the tab through Refresh.
Routine UIExchangeShop::LoadingFallback() {
    co_await RealSeconds(LOADING_FALLBACK_SEC);
    if (!ExchangeShopConfig::Loaded && infoTxt) {
        infoTxt->SetText(T("UiMsg_Exchange_078", "서비스 준비 중입니다", "Coming soon"));
    }
}

void UIExchangeShop::OnDisable() {
    if (changedId != 0) ExchangeShopConfig::Changed().Remove(changedId);
    changedId = 0;
    StopRoutine("ExchangeLoading");
}

void UIExchangeShop::Refresh() {
    // Nothing is drawn while hidden; OnEnable calls Refresh again, so a change missed here is
    // picked up at the next showing.
    if (!node->ActiveInHierarchy()) return;

    // Works on a local list, so the filtering below leaves the config's own list whole. With the
    // shop disabled the list stays empty and the existing cells are hidden further down.
    ExchangeShopConfig::ProductList source;
    if (ExchangeShopConfig::Enabled) source = ExchangeShopConfig::Products;
    source = World7Stone::FilterShop(std::move(source));
    ExchangeShopConfig::ProductList shown;
    for (const auto& product : source) {
        if (product && !ExchangeShopConfig::IsGradeLocked(product.get())) shown.push_back(product);
    }

    // The distinct currencies of the products on sale now, in order of first appearance: products
    // priced in 8, 8 and 1500 give {8, 1500}. The first one gets the icon slot, and all are listed
    // in the balance text.
    std::vector<int> currencies;
    for (const auto& product : shown) {
        const int currency = ExchangeShopConfig::CurrencyOf(*product);
        if (product->IsActiveNow() && std::ranges::find(currencies, currency) == currencies.end()) {
            currencies.push_back(currency);
        }
    }
    // Keeps the list non-empty, which the front() calls below require, when no product is on sale.
    if (currencies.empty()) currencies.push_back(ExchangeShopConfig::Currency);
    // Currencies and balances are kept as parallel lists, index for index, for the comparison in
    // OnFrame.
    _shownCurrencies = currencies;
    _shownHeld.clear();
    for (const int currency : currencies) _shownHeld.push_back(CurrencyCount(currency));

    // The slot takes an int, so the balance is capped at the largest one: 3,000,000,000 becomes
    // 2,147,483,647. The slot is also given at least 1, while the text beside it prints the real
    // 0.
    const std::int64_t firstHave = std::min<std::int64_t>(CurrencyCount(currencies.front()), 2147483647);
    if (haveSlot) haveSlot->SetSlotInfo(currencies.front(), static_cast<int>(std::max<std::int64_t>(firstHave, 1)));
    if (haveTxt) {
        std::string text = Spaced(T("UiMsg_Exchange_079", "보유 ", "Have "), false) + CurrencyName(currencies.front()) +
                           Format("  [FFD27A]{0:#,0}[-]", firstHave);
        for (std::size_t i = 1; i < currencies.size(); ++i) {
            text += "   " + CurrencyName(currencies[i]) + Format("  [FFD27A]{0:#,0}[-]", CurrencyCount(currencies[i]));
        }
        haveTxt->SetText(text);
    }

    if (infoTxt) {
        // The order matters: an unloaded config also leaves the list without products, and must
        // read as loading, not as an empty shop.
        if (!ExchangeShopConfig::Loaded) {
            infoTxt->SetText(T("UiMsg_Exchange_080", "불러오는 중…", "Loading…"));
        } else if (!ExchangeShopConfig::Enabled) {
            infoTxt->SetText(T("UiMsg_Exchange_078", "서비스 준비 중입니다", "Coming soon"));
        } else if (!shown.empty()) {
            infoTxt->SetText("");
        } else {
            infoTxt->SetText(T("UiMsg_Exchange_081", "교환 가능한 상품이 없습니다", "No items available"));
        }
    }

    // Cells are reused and their number only grows. The break ends the loop when no cell can be
    // made; without it the size would never reach the target.
    while (_slots.size() < shown.size()) {
        const Ref<ExchangeSlot> cell = MakeSlot(static_cast<int>(_slots.size()));
        if (!cell) break;
        _slots.push_back(cell);
    }
    const Ref<UIExchangeShop> self(this);
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (i < shown.size()) {
            const auto& product = shown[i];
            _slots[i]->SetView(product, ExchangeShopSave::Count(product->id, product->limit),
                               CurrencyCount(ExchangeShopConfig::CurrencyOf(*product)), [self](Ref<ExchangeSlot> cell) {
                                   if (self) self->OnBuy(cell);
                               });
        } else {
            // Cells beyond the product list are given no product, which hides them and makes them
            // unbuyable. This must come before Reposition, so that the grid is laid out with the
            // final set of cells.
            _slots[i]->SetView(nullptr, 0, 0, {});
        }
    }
    if (grid) grid->Reposition();
    _builtCount = static_cast<int>(shown.size());
}

// Balances also change outside this tab, and the config's signal does not report that, so they are
// polled twice a second.
void UIExchangeShop::OnFrame() {
    if (Time::Unscaled() < _nextBalanceCheck) return;
    _nextBalanceCheck = Time::Unscaled() + kBalanceCheckSeconds;
    for (std::size_t i = 0; i < _shownCurrencies.size() && i < _shownHeld.size(); ++i) {
        // One difference is enough, as Refresh rereads every balance. Returning at once also
        // matters because Refresh replaces the two lists this loop walks.
        if (CurrencyCount(_shownCurrencies[i]) != _shownHeld[i]) return Refresh();
    }
}

// Gives the player a quick reason for a refusal before the question is asked. These checks do not
// settle the purchase, since the config or the balance may change while the dialog is open; DoBuy
// repeats them.
void UIExchangeShop::OnBuy(Ref<ExchangeSlot> cell) {
    if (!cell || !cell->Product || _busy) return;
    const ExchangeShopConfig::Product& p = *cell->Product;
    const int currency = ExchangeShopConfig::CurrencyOf(p);
    if (!ExchangeShopConfig::Enabled) return Toast(T("UiMsg_Exchange_078", "서비스 준비 중입니다", "Coming soon"));
    if (p.locked) return Toast(T("UiMsg_Exchange_082", "교환 준비중입니다", "Coming soon"));
    if (!p.IsActiveNow()) return Toast(T("UiMsg_Exchange_083", "판매 기간이 아닙니다", "Not available now"));
    // A max below 1 means no limit, so the saved count is consulted only from 1 upwards.
    if (p.max >= 1 && ExchangeShopSave::Count(p.id, p.limit) >= p.max) {
        return Toast(T("UiMsg_Exchange_084", "교환 한도에 도달했습니다", "Limit reached"));
    }
    if (CurrencyCount(currency) < p.price) {
        return Toast(
            Format(T("UiMsg_Exchange_085", "{0}이(가) 부족합니다", "{0} is not enough"), CurrencyName(currency)));
    }

    // Copies the terms by value. A Refresh during the dialog may put another product into the
    // cell, and DoBuy must compare against what the player was shown.
    Asked asked{p.id, currency, p.price, p.items};
    const std::string name = p.name && !p.name->empty() ? *p.name : ItemName(p.items.front().key);
    const std::string more = p.items.size() >= 2 ? Spaced(T("UiMsg_Exchange_126", " 외", " +more"), true) : "";
    // Arguments are numbered because the two languages order them differently: the Korean names
    // the currency before the price, the English the price before the currency. With several items
    // only the first is named, followed by the "more" word.
    const std::string question =
        Format(T("UiMsg_Exchange_125", "{0} {1:#,0}개로 [{2} x{3:#,0}]{4}을(를) 교환하시겠습니까?",
                 "Exchange {1:#,0} {0} for [{2} x{3:#,0}]{4}?"),
               CurrencyName(currency), p.price, name, p.items.front().count, more);
    if (!UISystem::Instance) return DoBuy(asked);
    const Ref<UIExchangeShop> self(this);
    UISystem::Instance->OpenChoicePopup(T("UiMsg_Exchange_086", "교환소", "Exchange"), question,
                                        [self, asked = std::move(asked)] {
                                            if (self) self->DoBuy(asked);
                                        });
}

void UIExchangeShop::DoBuy(const Asked& asked) {
    if (_busy || asked.id.empty()) return;
    _busy = true;
    // Every early return after _busy is set goes through here; one that skipped it would leave the
    // flag up and block all later purchases from this tab.
    const auto refuse = [this](const std::string& text) {
        Toast(text);
        _busy = false;
    };
    try {
        // Looked up afresh by id, so a product removed or edited since the question is noticed.
        const std::shared_ptr<ExchangeShopConfig::Product> p = ExchangeShopConfig::Find(asked.id);
        if (!p || !ExchangeShopConfig::Enabled) {
            return refuse(T("UiMsg_Exchange_087", "상품이 변경되었습니다. 다시 확인해 주세요.",
                            "The item has changed. Please check again."));
        }
        // The purchase spends the currency and grants the items that the confirmation named, or nothing.
        if (ExchangeShopConfig::CurrencyOf(*p) != asked.currency || p->price != asked.price ||
            p->items != asked.items) {
            return refuse(T("UiMsg_Exchange_088", "상품 정보가 바뀌어 교환을 취소했습니다.",
                            "Item changed — exchange cancelled."));
        }
        if (p->locked || ExchangeShopConfig::IsGradeLocked(p.get())) {
            return refuse(T("UiMsg_Exchange_082", "교환 준비중입니다", "Coming soon"));
        }
        if (!p->IsActiveNow()) return refuse(T("UiMsg_Exchange_083", "판매 기간이 아닙니다", "Not available now"));
        if (p->max >= 1 && ExchangeShopSave::Count(p->id, p->limit) >= p->max) {
            return refuse(T("UiMsg_Exchange_084", "교환 한도에 도달했습니다", "Limit reached"));
        }
        const std::string tryLater = T("UiMsg_Exchange_090", "잠시 후 다시 시도해 주세요", "Please try again shortly");
        // All items are checked before anything is spent, so one ungrantable item in a bundle
        // refuses the whole purchase at no cost.
        for (const ExchangeShopConfig::Item& item : p->items) {
            if (!ExchangeShopConfig::IsGrantableKey(item.key)) {
                return refuse(T("UiMsg_Exchange_089", "지급할 수 없는 상품입니다(설정 오류)",
                                "This item cannot be granted (config error)"));
            }
            if (ExchangeShopConfig::NeedsInventory(item.key) && !UIInventory::Instance) return refuse(tryLater);
        }
        // Without the battle's manager nothing could be granted: refuse before anything is spent.
        if (!GameManager::Instance) return refuse(tryLater);
        // The price, the count of the limit and what it buys land together: a kill keeps all of them or none.
        const auto whole = SaveTransaction::Scope();
        if (!Spend(asked.currency, asked.price)) {
            return refuse(Format(T("UiMsg_Exchange_085", "{0}이(가) 부족합니다", "{0} is not enough"),
                                 CurrencyName(asked.currency)));
        }
        ExchangeShopSave::Add(p->id, p->limit, 1);
        // Parallel lists: the count at each index belongs to the key at the same index.
        std::vector<int> keys;
        std::vector<int> counts;
        for (const ExchangeShopConfig::Item& item : asked.items) {
            keys.push_back(item.key);
            counts.push_back(item.count);
        }
        GameManager::GetReward(keys, counts, "교환소");
        Toast(T("UiMsg_Exchange_091", "교환 완료", "Exchanged"));
    } catch (const std::exception& error) {
        Log::Error("[ExchangeShop] 교환 실패: {0}", error.what());
    }
    // Reached after a success and after a caught exception. The redraw then shows the balances and
    // limit counts as they now stand.
    _busy = false;
    Refresh();
    if (UIFullPopup::Instance) UIFullPopup::Instance->SetGoodsInfo();
}

// False means nothing was taken. A negative amount is refused because subtracting it would add
// currency, and a price of 0 succeeds without touching or saving anything.
bool UIExchangeShop::Spend(int key, std::int64_t amount) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account || amount < 0) return false;
    if (amount == 0) return true;
    if (CurrencyCount(key) < amount) return false;
    if (key > 999) {
        const auto material = FindRecord(account->MaterialList, &InvenMaterial::MaterialKey, key);
        if (!material) return false;
        // The cast cannot overflow: the amount was found to be no more than the held count, which
        // is itself an int.
        material->Count -= static_cast<int>(amount);
        LocalDataManager::Instance()->SaveMaterials();
        return true;
    }
    account->AddGoods(key, -amount);
    NetworkManager::Instance()->RenewalGoods();
    return true;
}

// ---- A cell ----

bool ExchangeSlot::IsOwnedCostume(int key) {
    // Keys that are not costumes stop at the table lookup. An exception counts as not owned, so
    // that drawing the cell carries on.
    try {
        return Tables::CostumeItem::Get(key) && WingCostume::Owned(key);
    } catch (const std::exception&) {
        return false;
    }
}

void ExchangeSlot::SetView(std::shared_ptr<const ExchangeShopConfig::Product> p, int bought, std::int64_t have,
                           OnBuyAction onBuy) {
    Product = std::move(p);
    _onBuy = std::move(onBuy);
    // A product without items hides the cell too, as everything below, and the question in OnBuy,
    // reads the first item.
    if (!Product || Product->items.empty()) {
        node->SetActive(false);
        buyable = false;
        return;
    }
    node->SetActive(true);
    const ExchangeShopConfig::Product& product = *Product;
    const ExchangeShopConfig::Item first = product.items.front();
    const int currency = ExchangeShopConfig::CurrencyOf(product);

    if (TitleTxt) {
        TitleTxt->SetText(product.name && !product.name->empty() ? *product.name : UIExchangeShop::ItemName(first.key));
    }
    if (ValueTxt) {
        // The number after the plus sign is how many further items there are: three items, the
        // first with a count of 5, read "x5 +2".
        ValueTxt->SetText(product.items.size() > 1
                              ? Format("[8CD0FF]x{0:#,0}[-] +{1}", first.count, product.items.size() - 1)
                              : Format("[8CD0FF]x{0:#,0}[-]", first.count));
    }
    if (ItemIcon) {
        ItemIcon->node->SetActive(true);
        ItemIcon->SetSlotInfo(first.key, first.count, {});
        // The count is written under the title.
        if (ItemIcon->CountTxt) ItemIcon->CountTxt->node->SetActive(false);
    }
    if (CostTxt) {
        CostTxt->SetText(have < product.price ? Format("[FF6060]{0:#,0}[-]", product.price)
                                              : Format("{0:#,0}", product.price));
    }
    UIExchangeShop::ApplyCurrencyIcon(CostIcon, currency);
    if (CostTxt && CostIcon) {
        // The icon, a gap and the price are centred as one group.
        const float w = CostTxt->PrintedSize().x;
        const float c = -(w + kCostIconSize + kCostGap) / 2;
        const Vec3 at = CostTxt->node->LocalPosition();
        CostTxt->node->SetLocalPosition({c + kCostIconSize + kCostGap + w / 2, at.y, at.z});
        CostIcon->node->SetLocalPosition({c + kCostIconSize / 2, at.y, 0});
    }
    if (BuyCountTxt) {
        BuyCountTxt->SetText(
            product.max < 1 ? T("UiMsg_Exchange_127", "무제한", "Unlimited")
                            : Format("{0} {1}/{2}", UIExchangeShop::LimitName(product.limit), bought, product.max));
    }

    const bool active = product.IsActiveNow();
    const bool full = product.max > 0 && bought >= product.max;
    // Ownership blocks only a product that is a single costume; a bundle containing an owned
    // costume stays buyable.
    const bool owned = active && !full && !product.locked && product.items.size() == 1 && IsOwnedCostume(first.key);
    buyable = active && !product.locked && !owned && !full;

    if (SoldOutObj) SoldOutObj->SetActive(!buyable);
    if (SoldOutTxt) {
        // Locked is tested first, as it holds whatever the sale period. In the plain active case a
        // blocked cell can only have reached its limit, because locked and owned were handled
        // above.
        if (product.locked) {
            SoldOutTxt->SetText(T("UiMsg_Exchange_128", "교환 준비중", "Coming soon"));
        } else if (active && owned) {
            SoldOutTxt->SetText(T("UiMsg_Exchange_Owned", "보유중", "Owned"));
        } else if (active) {
            SoldOutTxt->SetText(T("UiMsg_Exchange_091", "교환 완료", "Exchanged"));
        } else {
            SoldOutTxt->SetText(T("UiMsg_Exchange_083", "판매 기간이 아닙니다", "Not available now"));
        }
    }
    if (BuyBtn) BuyBtn->SetInteractable(buyable);
}

void ExchangeSlot::OnClickBuy() {
    if (!Product) return;
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    if (_onBuy) _onBuy(Ref<ExchangeSlot>(this));
}

}  // namespace vorlane
