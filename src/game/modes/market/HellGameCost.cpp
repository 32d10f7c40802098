/*
 * Answers what a market game's play costs, whether the account can afford it, and takes the
 * payment. OnChanged replaces the cost map from the remote document, sets Ready and raises
 * Changed; the price queries read that map through Get, which falls back to a default Cost, so
 * they work before the document arrives. Held and Pay work on the live account, and ApplyLabels
 * joins price and balance on the buttons.
 */
#include "game/modes/market/HellGameCost.h"

#include <limits>

#include "arcade/ShopTuning.h"
#include "arcade/Tolerant.h"
#include "base/Format.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "engine/Node.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/stats/tuning/RemoteDocument.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr const char* kGames[] = {HellGameCost::ROULETTE, HellGameCost::DICE, HellGameCost::BINGO};
constexpr int kFivePlays = 5;

// Hands out the account's own stack, not a copy, so Pay can lower its count directly. Null without
// an account or without a stack of that key.
std::shared_ptr<InvenMaterial> MaterialStack(int key) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return nullptr;
    for (const auto& stack : account->MaterialList) {
        if (stack && stack->MaterialKey == key) return stack;
    }
    return nullptr;
}

}  // namespace

Event<>& HellGameCost::Changed() {
    static Event<> changed;
    // A static is initialised once, so the clearing of listeners is registered on the first call
    // only.
    [[maybe_unused]] static const bool kept = RunState::OnNewRun([] { changed.Clear(); });
    return changed;
}

void HellGameCost::Boot() {
    // A second follow would run OnChanged twice for one value.
    if (_ref) return;
    _ref = &RemoteDocument::Follow(FB_PATH, OnChanged, {.retrySeconds = RETRY_SEC});
}

void HellGameCost::RequestSync() {
    if (!_ref) {
        Boot();
        return;
    }
    RemoteDocument::ReadOnce(FB_PATH, OnChanged);
}

int HellGameCost::ClampCost(std::int64_t value) {
    return HellMarketClampCost(value);
}

bool HellGameCost::IsKnownCurrency(std::int64_t key) {
    return HellMarketKnownCurrency(key, [](int material) { return Tables::Material::Get(material) != nullptr; });
}

void HellGameCost::OnChanged(const Json& value) {
    _costs = ReadHellMarketCost(value, [](int material) { return Tables::Material::Get(material) != nullptr; }).costs;
    // Set before the event, so that listeners already see Ready. An absent document also counts as
    // an answer.
    Ready = true;
    Changed().Raise();
}

HellGameCost::Cost HellGameCost::Get(std::string_view game) {
    const auto found = _costs.find(game);
    return found == _costs.end() ? Cost{} : found->second;
}

int HellGameCost::Currency(std::string_view game) {
    return Get(game).currency;
}

int HellGameCost::CostOf(std::string_view game, int count) {
    const Cost cost = Get(game);
    // The five-play price is a price of its own, not a multiple: a count of 4 gives cost1 and a
    // count of 10 gives cost5, neither scaled by the count.
    return count < kFivePlays ? cost.cost1 : cost.cost5;
}

std::int64_t HellGameCost::Held(std::string_view game) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return 0;
    const int currency = Currency(game);
    switch (currency) {
        case 1: return SaturatingCast<std::int64_t>(account->Gold);
        case 2: return account->Dia;
        case 3: return account->PurifiedStone;
        case 4: return account->DungeonCoin;
        case 6: return account->MemoryPiece;
        case 7: return account->FlashbackOrb;
        default: break;
    }
    // Keys without a case above are looked up among the materials, and no stack means none held.
    const auto stack = MaterialStack(currency);
    return stack ? stack->Count : 0;
}

bool HellGameCost::CanPay(std::string_view game, std::int64_t amount) {
    return amount >= 0 && Held(game) >= amount;
}

bool HellGameCost::Pay(std::string_view game, std::int64_t amount) {
    // Comes before CanPay, which refuses negative amounts; a free play therefore succeeds even
    // without an account.
    if (amount <= 0) return true;
    if (!CanPay(game, amount)) return false;
    const int currency = Currency(game);
    if (IsGoods(currency)) {
        AccountManager::Instance()->AddGoods(currency, -amount);
        return true;
    }
    const auto stack = MaterialStack(currency);
    // Past this check the amount lies between 1 and the stack's count, so the subtraction can
    // reach zero but not go below it.
    if (!stack || stack->Count < amount) return false;
    // An emptied stack stays in the list, as every other spending of materials leaves it.
    stack->Count -= static_cast<int>(amount);
    if (const Ref<LocalDataManager> store = LocalDataManager::Existing()) store->SaveMaterials();
    return true;
}

std::string HellGameCost::CurrencyName(std::string_view game) {
    // The name is a text lookup through the UI manager, so without one there is only an empty
    // name.
    if (!UiManager::Instance) return {};
    const int currency = Currency(game);
    std::string key;
    if (IsGoods(currency)) {
        if (const Tables::Goods* row = Tables::Goods::Get(currency)) key = row->GoodsName;
    } else if (const Tables::Material* row = Tables::Material::Get(currency)) {
        key = row->MaterialName;
    }
    return key.empty() ? std::string() : UiManager::GetText(key);
}

void HellGameCost::ApplyLabels(Ref<Node> root, std::string_view game) {
    if (!root) return;
    // Prices in the default currency show no name, as in "x1,000"; any other currency has its name
    // put in front.
    const std::string prefix = Currency(game) == DEFAULT_CURRENCY ? std::string() : CurrencyName(game) + " ";
    const std::int64_t held = Held(game);
    for (const Ref<Label>& label : root->GetAllInChildren<Label>()) {
        // Only a "Label" under a "CoinIcon" under one of the two open buttons is a price. These
        // node names tie the code to the layout: renaming one leaves its old text standing without
        // an error.
        if (label->node->Name() != "Label") continue;
        const Ref<Node> icon = label->node->Parent();
        if (!icon || icon->Name() != "CoinIcon") continue;
        const Ref<Node> button = icon->Parent();
        if (!button) continue;
        int count = 0;
        if (button->Name() == "OneOpenBtn") count = 1;
        if (button->Name() == "FiveOpenBtn") count = kFivePlays;
        if (count == 0) continue;
        const int cost = CostOf(game, count);
        // Holding exactly the price is enough: 1,000 held against 1,000 is not short.
        const bool short_ = held < cost;
        // Dark on the gold button's face: the theme's light red read there at under 3:1.
        const std::string shortMark = Concat("[", Theme::kShortOnGold.ToHex(), "]");
        // The colour mark and its closing "[-]" are written together or not at all, so the colour
        // cannot run on.
        label->SetText(Format("{0}{1}x{2:N0}{3}", short_ ? shortMark : "", prefix, cost, short_ ? "[-]" : ""));
    }
}

std::string HellGameCost::Describe() {
    std::string line;
    for (const char* game : kGames) {
        const Cost cost = Get(game);
        // With a price of 1,000 and 5,000 an entry ends in ":1000/5000", and a space parts it from
        // the next.
        line += Format("{0}={1}:{2}/{3} ", game, cost.currency, cost.cost1, cost.cost5);
    }
    return line;
}

}  // namespace vorlane
