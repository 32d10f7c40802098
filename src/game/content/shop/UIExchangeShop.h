#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Event.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/content/shop/ExchangeShopConfig.h"

namespace vorlane {

class Button;
class Grid;
class ItemSlot;
class Label;
class ScrollView;
class Sprite;

/// One product cell of the exchange shop.
class ExchangeSlot : public Component {
public:
    using OnBuyAction = std::function<void(Ref<ExchangeSlot>)>;

    Ref<Label> TitleTxt;
    Ref<Label> ValueTxt;
    Ref<Label> BuyCountTxt;
    Ref<Label> CostTxt;
    Ref<Sprite> CostIcon;
    Ref<Button> BuyBtn;
    Ref<ItemSlot> ItemIcon;
    /// The cover shown when the product cannot be bought.
    Ref<Node> SoldOutObj;
    Ref<Label> SoldOutTxt;
    /// The product shown; the catalogue's own record, which a change of the catalogue replaces.
    std::shared_ptr<const ExchangeShopConfig::Product> Product;

    /// Shows a product, what the player bought of it in its period and how much of its currency is held.
    void SetView(std::shared_ptr<const ExchangeShopConfig::Product> p, int bought, std::int64_t have,
                 OnBuyAction onBuy);
    void OnClickBuy();
    /// Whether the key is a costume that the player owns.
    static bool IsOwnedCostume(int key);
    /// Whether the cell offers its product for sale now.
    bool IsBuyable() const { return buyable; }

private:
    OnBuyAction _onBuy;
    bool buyable = false;
};

/// The exchange shop: the market's exchange tab, which trades an event currency for items.
class UIExchangeShop : public Component {
public:
    /// Cells per line.
    static constexpr int LIST_ROWS = 3;
    /// The real seconds after which a catalogue that has not loaded counts as not served.
    static constexpr float LOADING_FALLBACK_SEC = 6;

    /// What the confirmation named: a purchase spends and grants exactly this or nothing.
    struct Asked {
        std::string id;
        int currency = 0;
        int price = 0;
        std::vector<ExchangeShopConfig::Item> items;
    };

    /// The name of anything but equipment, companions, relics and skills; else "#" and the key.
    static std::string ItemName(int key);
    /// Fills the market's exchange tab, whose panel has just been shown.
    static void OpenMarketTab(Ref<Node> panel);

    /// The amount held of a currency: a material above 999, else a goods key (gold and arena coins count 0).
    static std::int64_t CurrencyCount(int key);
    static std::string CurrencyName(int key);
    static std::string LimitName(const std::string& limit);
    /// Shows a currency's icon on a sprite.
    static void ApplyCurrencyIcon(Ref<Sprite> sprite, int key);

    void Refresh();
    void OnBuy(Ref<ExchangeSlot> cell);
    /// Checks every rule again against the current catalogue, then spends and grants.
    void DoBuy(const Asked& asked);
    /// Takes an amount of a currency; false when it is not held.
    bool Spend(int key, std::int64_t amount);

    Ref<Grid> grid;
    Ref<ScrollView> scroll;
    /// The cell that shows the first currency in use.
    Ref<ItemSlot> haveSlot;
    Ref<Label> haveTxt;
    Ref<Label> infoTxt;
    std::vector<Ref<ExchangeSlot>> _slots;
    int _builtCount = -1;
    bool _busy = false;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Twice a second: a balance that changed elsewhere (a drop, a grant) is shown, with the prices it affords.
    void OnFrame() override;
    void BuildLayout();
    Routine LoadingFallback();
    Ref<ExchangeSlot> MakeSlot(int index);
    static void Toast(const std::string& text);

    Ref<Node> infoPane;
    HandlerId changedId = 0;
    /// The currencies that the pane shows, and their amounts when it last drew them.
    std::vector<int> _shownCurrencies;
    std::vector<std::int64_t> _shownHeld;
    double _nextBalanceCheck = 0;
};

}  // namespace vorlane
