/*
 * Works out what the market games give by laying an optional remote document over the reward
 * table, and hands the rewards out. OnChanged swaps the whole tree, and the queries walk it
 * through Path on each call, so a new document takes effect at once. Roulette, dice and bingo
 * share Resolve, which turns one node and one table row into parallel lists of keys and
 * quantities. The box methods choose costumes by what the account owns. Gold given as minutes of
 * income depends on a rate that is measured once and kept until the next snapshot.
 */
#include "game/modes/market/HellMarketRewards.h"

#include <algorithm>
#include <limits>

#include "arcade/MarketRewardsTuning.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "game/battle/session/GameManager.h"
#include "game/content/shop/ExchangeShopConfig.h"
#include "game/content/stages/RestHuntBonus.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/tuning/RemoteDocument.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
// Below 2^53, so a double still holds every whole number up to here exactly and the conversion to
// 64 bits cannot overflow.
constexpr double kGoldCap = 9'000'000'000'000'000.0;
constexpr double kGoldMulMax = MarketRewardsTree::kGoldMulMax;
constexpr int kGold = 1;
constexpr int kDiamonds = 2;
constexpr int kLastGoodsKey = MarketRewardsTree::kLastGoodsKey;
constexpr int kBoxSlots = MarketRewardsTree::kBoxSlots;
constexpr std::string_view kRoulettePrefix = "Roulette_Reward_";

// Keeps both lists equally long: keys of two items with the single quantity 10 become 10 and 1,
// and surplus quantities are dropped. A null row gives empty lists.
HellMarketRewards::Rewards TableLists(const Tables::Reward* tb) {
    HellMarketRewards::Rewards lists;
    if (!tb) return lists;
    for (std::size_t i = 0; i < tb->ItemKey.size(); ++i) {
        lists.keys.push_back(tb->ItemKey[i]);
        lists.qtys.push_back(i < tb->ItemQty.size() ? tb->ItemQty[i] : 1);
    }
    return lists;
}

HellMarketRewards::Rewards32 Narrow(const HellMarketRewards::Rewards& wide) {
    return {wide.keys, HellMarketRewards::ToInt(wide.qtys)};
}

std::string Numbered(std::string_view pattern, int n) {
    return Format(pattern, n);
}

}  // namespace

Event<>& HellMarketRewards::Changed() {
    static Event<> changed;
    // Registered once, on the first call; the event itself lives as long as the program.
    [[maybe_unused]] static const bool kept = RunState::OnNewRun([] { changed.Clear(); });
    return changed;
}

void HellMarketRewards::Boot() {
    // Repeated calls are harmless: only the first one follows the document.
    if (_ref) return;
    _ref = &RemoteDocument::Follow(FB_PATH, OnChanged, {.retrySeconds = RETRY_SEC});
}

void HellMarketRewards::RequestSync() {
    if (!_ref) {
        Boot();
        return;
    }
    RemoteDocument::ReadOnce(FB_PATH, OnChanged);
}

void HellMarketRewards::OnChanged(const Json& value) {
    // The whole tree is replaced at once, so that every answer comes from one version of the document.
    if (value.IsObject()) {
        _root = value;
    } else {
        // Anything but a map, null included, drops the earlier tree, so that the table rows and
        // legacy values apply again.
        _root.reset();
    }
    // Ready means that an answer has come, not that a document exists. It is set before the
    // listeners run.
    Ready = true;
    Changed().Raise();
}

const Json* HellMarketRewards::Child(const Json* node, std::string_view name) {
    return MarketRewardsTree::Child(node, name);
}

// The pointer leads into _root and is good only until the next OnChanged, so use it at once and do
// not store it.
const Json* HellMarketRewards::Path(std::initializer_list<std::string_view> names) {
    const Json* node = _root ? &*_root : nullptr;
    for (const std::string_view name : names) {
        node = Child(node, name);
        if (!node) return nullptr;
    }
    return node;
}

bool HellMarketRewards::TryLong(const Json* node, std::string_view field, std::int64_t& value) {
    return MarketRewardsTree::TryLong(node, field, value);
}

bool HellMarketRewards::TryDouble(const Json* node, std::string_view field, double& value) {
    return MarketRewardsTree::TryDouble(node, field, value);
}

// Negative values become 0 and 3,000,000,000 becomes 2,147,483,647, so the cast cannot wrap.
int HellMarketRewards::ClampInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, kIntMax));
}

std::vector<int> HellMarketRewards::ToInt(const std::vector<std::int64_t>& values) {
    std::vector<int> narrow;
    narrow.reserve(values.size());
    for (const std::int64_t value : values) narrow.push_back(ClampInt(value));
    return narrow;
}

// Fixes the income, so that a reward shown and the same reward granted later agree as long as no
// new snapshot, document or table row comes between.
void HellMarketRewards::SnapshotGoldRate() {
    _goldRate = RestHuntBonus::GoldPerMin();
}

double HellMarketRewards::GoldRate() {
    // The initial -1 means not measured. A measured 0 is kept and not measured again here.
    if (_goldRate < 0) SnapshotGoldRate();
    return _goldRate;
}

double HellMarketRewards::GoldMul() {
    double mul = 0;
    // A missing, zero or negative multiplier counts as 1, so a wrong entry cannot wipe out the
    // gold.
    if (TryDouble(Path({}), "goldMul", mul) && mul > 0) return std::min(mul, kGoldMulMax);
    return 1;
}

// Gives either one reward built from the node or the unchanged table row. Gold by income comes
// first: a goldMin of 30 at 1,000 a minute with a multiplier of 2 gives 60,000 gold. Otherwise
// item and qty apply, each filled in from the row when it is missing.
HellMarketRewards::Rewards HellMarketRewards::Resolve(const Json* node, const Tables::Reward* tb) {
    Rewards table = TableLists(tb);
    if (!node) return table;

    std::int64_t item = 0;
    std::int64_t qty = 0;
    bool hasItem = TryLong(node, "item", item);
    const bool hasQty = TryLong(node, "qty", qty);

    double goldMin = 0;
    // An item other than gold switches goldMin off, and the node's plain item and qty then count.
    if (TryDouble(node, "goldMin", goldMin) && goldMin > 0 && (!hasItem || item == kGold)) {
        const double rate = GoldRate();
        if (rate > 0) {
            const double gold = std::min(kGoldCap, goldMin * rate * GoldMul());
            const std::int64_t whole = TruncToInt64(gold);
            // Less than one whole coin is no reward, so the plain values below take over.
            if (whole >= 1) return {{kGold}, {whole}};
        }
        // No income measured yet: plain gold, as much as the node or the row says.
        if (!hasItem) {
            hasItem = true;
            item = kGold;
        }
    } else if (!hasItem && !hasQty) {
        // A node that holds only other fields, such as "rate" or "laps", leaves the row's reward
        // alone.
        return table;
    }

    // With qty alone the row's first item is kept and its further items are dropped: a row of two
    // items with qty 3 becomes three of the first.
    const int first = table.keys.empty() ? 0 : table.keys.front();
    const int key = hasItem ? ClampInt(item) : first;
    std::int64_t quantity = 1;
    if (hasQty) {
        quantity = std::max<std::int64_t>(0, qty);
    } else if (key == first) {
        // The row's quantity belongs to the row's first item. A different item without qty
        // therefore counts as 1 instead of taking over a number meant for something else.
        quantity = table.qtys.empty() ? 1 : table.qtys.front();
    }
    // Only goods are held in 64 bits; anything else stays within what a cell can count.
    if (key < 1 || quantity < 1 || (key > kLastGoodsKey && quantity > kIntMax) ||
        !ExchangeShopConfig::IsGrantableKey(key)) {
        // A bad node is refused as a whole. Three billion of a key above the goods gives the row
        // back, while the same amount of a grantable goods key stands.
        return table;
    }
    return {{key}, {quantity}};
}

HellMarketRewards::Rewards32 HellMarketRewards::Resolve32(const Json* node, const Tables::Reward* tb) {
    return Narrow(Resolve(node, tb));
}

// "Roulette_Reward_7" gives 7; another prefix or a tail that is no number gives 0.
int HellMarketRewards::RouletteIndex(std::string_view rewardTbKey) {
    if (!rewardTbKey.starts_with(kRoulettePrefix)) return 0;
    return ParseInt(rewardTbKey.substr(kRoulettePrefix.size())).value_or(0);
}

HellMarketRewards::Rewards HellMarketRewards::RouletteSlotL(std::string_view rewardTbKey) {
    const std::string n = std::to_string(RouletteIndex(rewardTbKey));
    return Resolve(Path({"roulette", "slots", n}), Tables::Reward::Get(rewardTbKey));
}

HellMarketRewards::Rewards32 HellMarketRewards::RouletteSlot(std::string_view rewardTbKey) {
    // For callers that count in int: the same reward, with quantities above the int32 range cut to
    // its end.
    return Narrow(RouletteSlotL(rewardTbKey));
}

int HellMarketRewards::RouletteRate(std::string_view rewardTbKey) {
    std::int64_t rate = 0;
    const std::string n = std::to_string(RouletteIndex(rewardTbKey));
    // A rate of 0 in the document is valid and is not replaced by the table's.
    if (TryLong(Path({"roulette", "slots", n}), "rate", rate)) return ClampInt(rate);
    const Tables::Reward* row = Tables::Reward::Get(rewardTbKey);
    if (!row || row->ItemRate.empty()) return 1;
    // Only the first rate of the row counts, without its fraction: 12.7 becomes 12.
    return std::max(0, TruncToInt(row->ItemRate.front()));
}

// A whole number from 1 to kBoxSlots in the document names the box slot for all keys. Otherwise
// the slot is the box whose first reward, after any override, is the legacy target.
bool HellMarketRewards::IsBoxSlot(std::string_view rewardTbKey, int legacyTargetKey) {
    const Json* slot = Child(Path({"roulette", "box"}), "slot");
    // Only a JSON integer counts here; a number written as text leads to the legacy comparison.
    if (slot && slot->IsInteger()) {
        const std::int64_t n = slot->AsInt64();
        if (n >= 1 && n <= kBoxSlots) return n == RouletteIndex(rewardTbKey);
    }
    const Rewards32 rewards = RouletteSlot(rewardTbKey);
    return !rewards.keys.empty() && rewards.keys.front() == legacyTargetKey;
}

int HellMarketRewards::BoxNeed(int legacy) {
    std::int64_t need = 0;
    // A need of 0 or less would make the box free of any condition, so the legacy count is used
    // instead.
    if (TryLong(Path({"roulette", "box"}), "need", need) && need > 0) return ClampInt(need);
    return legacy;
}

// Accepts the sequence as a list, as a map with numbered keys or as text such as "[810316,
// 810314]", and brings all three to the same list of texts before checking them. A result is never
// empty, which BoxReward relies on when it takes the last element.
std::optional<std::vector<int>> HellMarketRewards::BoxSeq() {
    const Json* seq = Path({"roulette", "box", "seq"});
    if (!seq) return std::nullopt;

    std::vector<std::string> texts;
    if (seq->IsArray()) {
        for (const Json& item : seq->Items()) texts.push_back(item.ToText());
    } else if (seq->IsObject()) {
        std::vector<const JsonMember*> members;
        for (const JsonMember& member : seq->Members()) members.push_back(&member);
        // Numbered keys are compared as numbers, so "10" comes after "2"; as text it would come
        // before it.
        std::ranges::stable_sort(members, [](const JsonMember* a, const JsonMember* b) {
            const auto x = ParseInt64(a->key);
            const auto y = ParseInt64(b->key);
            if (x && y) return *x < *y;
            return a->key < b->key;
        });
        for (const JsonMember* member : members) texts.push_back(member->value.ToText());
    } else {
        // The brackets are optional, and each is removed on its own before the split at the
        // commas.
        std::string text = Trim(seq->ToText());
        if (text.starts_with('[')) text.erase(0, 1);
        if (text.ends_with(']')) text.pop_back();
        texts = Split(text, ',');
    }

    std::vector<int> keys;
    for (const std::string& text : texts) {
        std::string_view part = TrimView(text);
        while (!part.empty() && (part.front() == '"' || part.front() == ' ')) part.remove_prefix(1);
        while (!part.empty() && (part.back() == '"' || part.back() == ' ')) part.remove_suffix(1);
        const std::optional<int> key = ParseInt(part);
        // Unreadable entries and keys that are no costume are left out one by one; the rest of the
        // sequence stays valid.
        if (!key || *key < 1 || !Tables::CostumeItem::Get(*key)) continue;
        // Only the first of several equal keys stays, so the order is that of first appearance.
        if (std::ranges::find(keys, *key) != keys.end()) continue;
        keys.push_back(*key);
    }
    if (keys.empty()) return std::nullopt;
    return keys;
}

// Being listed is not enough: the entry must also be marked as obtained. Without an account
// nothing is owned.
bool HellMarketRewards::OwnsCostume(int key) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return false;
    return std::ranges::any_of(account->CostumeList, [key](const auto& c) { return c && c->key == key && c->isGet; });
}

// Gives the first costume of the sequence that is not owned, so gaps are filled in order. The -1
// stands both for no sequence and for a complete one; a caller that must tell them apart asks
// BoxSeq too.
int HellMarketRewards::BoxSeqNext() {
    const auto seq = BoxSeq();
    if (!seq) return -1;
    for (const int key : *seq) {
        if (!OwnsCostume(key)) return key;
    }
    return -1;
}

void HellMarketRewards::BoxSeqShow(int legacyDupDia, int& item, int& qty) {
    const int next = BoxSeqNext();
    if (next >= 1) {
        item = next;
        qty = 1;
        return;
    }
    // Reached when the sequence is complete and also when there is none.
    BoxDup(legacyDupDia, item, qty);
}

// The diamonds are written to the outputs first, so a refused override leaves a full legacy reward
// behind.
void HellMarketRewards::BoxDup(int legacyDupDia, int& item, int& qty) {
    item = kDiamonds;
    qty = legacyDupDia;
    const Json* box = Path({"roulette", "box"});
    std::int64_t value = 0;
    const int key = TryLong(box, "dupItem", value) ? ClampInt(value) : kDiamonds;
    int count = 1;
    if (TryLong(box, "dupQty", value)) {
        count = ClampInt(value);
    } else if (key == kDiamonds) {
        // The legacy amount is meant for diamonds only. Another dupItem without dupQty counts as
        // 1, so that a large diamond amount is not given in a different item.
        count = legacyDupDia;
    }
    if (key > 0 && count > 0 && ExchangeShopConfig::IsGrantableKey(key)) {
        item = key;
        qty = count;
    }
}

void HellMarketRewards::BoxReward(int legacyCostumeKey, int& item, int& qty) {
    if (const auto seq = BoxSeq()) {
        const int next = BoxSeqNext();
        // Once every costume is owned, the last of the sequence is given out again as the result;
        // this method does not switch to the duplicate reward.
        item = next >= 1 ? next : seq->back();
        qty = 1;
        return;
    }
    const Json* box = Path({"roulette", "box"});
    std::int64_t value = 0;
    const int key = TryLong(box, "item", value) ? ClampInt(value) : legacyCostumeKey;
    const int count = TryLong(box, "qty", value) ? ClampInt(value) : 1;
    // Item and quantity are refused together: a valid item with a qty of 0 still gives the legacy
    // costume once.
    if (key < 1 || count < 1 || !ExchangeShopConfig::IsGrantableKey(key)) {
        item = legacyCostumeKey;
        qty = 1;
        return;
    }
    item = key;
    qty = count;
}

HellMarketRewards::Rewards HellMarketRewards::DiceCell(int index0) {
    // Cells are counted from 0 in the game and from 1 in the document and the table, so index 0
    // reads cell "1" and "DiceGame_Reward_1".
    const int n = index0 + 1;
    return Resolve(Path({"dice", "cells", std::to_string(n)}), Tables::Reward::Get(Numbered("DiceGame_Reward_{0}", n)));
}

int HellMarketRewards::DiceGoalLaps(int legacy) {
    std::int64_t laps = 0;
    // The laps share their node with the goal's reward, but a bad lap count does not affect what
    // DiceGoal resolves.
    if (TryLong(Path({"dice", "goal"}), "laps", laps) && laps > 0) return ClampInt(laps);
    return legacy;
}

HellMarketRewards::Rewards HellMarketRewards::DiceGoal(std::string_view tableKey) {
    return Resolve(Path({"dice", "goal"}), Tables::Reward::Get(tableKey));
}

HellMarketRewards::Rewards32 HellMarketRewards::BingoLine(int line, int n) {
    const char* kind = line == 0 ? "w" : line == 1 ? "h" : "d";
    const char* row = line == 0   ? "Bingo_Width_Reward_{0}"
                      : line == 1 ? "Bingo_Height_Reward_{0}"
                                  : "Bingo_Diagonal_Reward_{0}";
    return Resolve32(Path({"bingo", "lines", std::string(kind) + std::to_string(n)}),
                     Tables::Reward::Get(Numbered(row, n)));
}

int HellMarketRewards::BingoGoalLines(int n, int legacy) {
    std::int64_t lines = 0;
    // Zero lines would count as reached from the start, so only a positive number replaces the
    // legacy one.
    if (TryLong(Path({"bingo", "goals", std::to_string(n)}), "lines", lines) && lines > 0) return ClampInt(lines);
    return legacy;
}

HellMarketRewards::Rewards32 HellMarketRewards::BingoGoal(int n) {
    return Resolve32(Path({"bingo", "goals", std::to_string(n)}),
                     Tables::Reward::Get(Numbered("Bingo_Goal_Reward_{0}", n)));
}

std::string HellMarketRewards::QtyText(std::int64_t qty) {
    // 99,999,999 is still written out in full; 100,000,000 is the first to be shortened.
    if (qty >= UNIT_TEXT_FROM) return "x " + Utility::ToPowerString(qty);
    return Format("x {0:#,0}", qty);
}

// The same notation as QtyText without the "x ", so the two must change together.
std::string HellMarketRewards::QtyNum(std::int64_t qty) {
    if (qty >= UNIT_TEXT_FROM) return Utility::ToPowerString(qty);
    return Format("{0:#,0}", qty);
}

void HellMarketRewards::ShowOn(Ref<ItemSlot> slot, int key, std::int64_t qty) {
    if (!slot) return;
    slot->SetSlotInfo(key, ClampInt(qty));
    // Comes after SetSlotInfo, which receives only the clamped count: 3,000,000,000 would reach it
    // as 2,147,483,647. The label is switched on as well, so that the text shows even if it was
    // hidden.
    if (qty >= UNIT_TEXT_FROM && slot->CountTxt) {
        slot->CountTxt->node->SetActive(true);
        slot->CountTxt->SetText(QtyText(qty));
    }
}

void HellMarketRewards::Grant(const std::vector<int>& keys, const std::vector<std::int64_t>& qtys) {
    std::vector<int> batchKeys;
    std::vector<int> batchCounts;
    // Lists of unequal length are read up to the shorter one, so a key without a quantity grants
    // nothing.
    const std::size_t count = std::min(keys.size(), qtys.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (keys[i] <= 0 || qtys[i] <= 0) continue;
        // The batch carries int counts. Three billion gold goes to the account in full this way,
        // while the same amount of a material would be cut to 2,147,483,647.
        if (qtys[i] > kIntMax && keys[i] <= kLastGoodsKey) {
            AccountManager::Instance()->AddGoods(keys[i], qtys[i]);
            continue;
        }
        batchKeys.push_back(keys[i]);
        batchCounts.push_back(ClampInt(qtys[i]));
    }
    // Everything that fits is granted in one call, and no call is made when nothing is left.
    if (!batchKeys.empty()) GameManager::GetRewardNoSendServer(batchKeys, batchCounts, true);
}

}  // namespace vorlane
