#include "game/content/inventory/BoxOpening.h"

#include <limits>

#include "base/Format.h"
#include "base/Random.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/inventory/UIInventory.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Debug.h"
#include "game/ui/popups/UIItemResultPopup.h"

namespace vorlane {
namespace {

constexpr int kUniformDrops = 0;
constexpr int kRatedDrops = 1;
constexpr int kBestQuality = 6;
constexpr int kQualityDraws = 100;
/// Up to this many rolls of one kind are drawn one by one; more are shared out among the outcomes by their chances.
constexpr std::int64_t kRollsDrawnOneByOne = 64;

/// The most that any stack of the bag holds; goods keep larger balances.
constexpr std::int64_t kStackMost = std::numeric_limits<int>::max();

/// Shows in the reward popup what the grants between `before` and now added of each listed amount. A stack stops at
/// the most it holds, so of an amount that went past that only the part that fitted is shown, and nothing when the
/// stack was already full. An amount that fell short for another reason, as a debt that it paid, shows whole.
void ShowAdded(const BoxOpening::Amounts& listed, const UIInventory::Snapshot& before) {
    const UIInventory::Snapshot after = UIInventory::InvenSnapshot();
    for (const auto& [key, amount] : listed) {
        std::int64_t shown = amount;
        const std::string tracked = UIInventory::RewardSnapKey(key);
        if (!tracked.empty() && !Tables::Goods::Get(key) && after.ValueOr(tracked) >= kStackMost) {
            shown = std::clamp<std::int64_t>(after.ValueOr(tracked) - before.ValueOr(tracked), 0, amount);
        }
        if (shown > 0) UIItemResultPopup::Instance->AddItem(key, shown);
    }
}

/// The last digit of an equipment key is its quality.
std::vector<int> KeysOfQuality(const Tables::Drops& drops, int quality) {
    std::vector<int> keys;
    std::ranges::copy_if(drops.DropsItemIndex, std::back_inserter(keys), [=](int key) { return key % 10 == quality; });
    return keys;
}

const Tables::Item* PickEquipment(const std::vector<int>& keys) {
    return keys.empty() ? nullptr : Tables::Item::Get(keys[Random::Range(0, static_cast<int>(keys.size()))]);
}

const Tables::Define* QualityThreshold(int quality) {
    return Tables::Define::Get(Concat("Summons_Quality_Grade_", quality));
}

/// Whether a quality is drawn: a missing threshold never is.
bool Reaches(const Tables::Define* threshold, int draw) {
    return threshold && threshold->value > static_cast<float>(draw);
}

/// The keys that the last resort picks from: the plainest quality, or every key when the row has none of it.
std::vector<int> FallbackKeys(const Tables::Drops& drops) {
    std::vector<int> plainest = KeysOfQuality(drops, 1);
    return plainest.empty() ? drops.DropsItemIndex : plainest;
}

/// The best quality whose threshold the draw is under, and that the row holds.
const Tables::Item* DrawEquipment(const Tables::Drops& drops) {
    const int draw = Random::Range(0, kQualityDraws);
    for (int quality = kBestQuality; quality >= 1; --quality) {
        if (!Reaches(QualityThreshold(quality), draw)) continue;
        if (const Tables::Item* row = PickEquipment(KeysOfQuality(drops, quality))) return row;
    }
    return PickEquipment(FallbackKeys(drops));
}

/// Spreads the chance `reach` evenly over the keys, keeping the share of those with an item row. Gives the share of
/// those without one, which falls through.
double Spread(const std::vector<int>& keys, double reach, OrderedMap<int, double>& chances) {
    if (keys.empty()) return reach;
    const double each = reach / static_cast<double>(keys.size());
    double missed = 0;
    for (const int key : keys) {
        if (Tables::Item::Get(key)) {
            chances[key] += each;
        } else {
            missed += each;
        }
    }
    return missed;
}

std::int64_t AmountOf(const Tables::Drops& drops, int key) {
    const auto position = std::ranges::find(drops.DropsItemIndex, key) - drops.DropsItemIndex.begin();
    return drops.DropsItemCount.at(position);
}

/// Grants materials or jewels, and lists those that the account takes: the ones whose grade is open.
template <class Row, class Add>
void GrantGraded(const BoxOpening::Amounts& amounts, int Row::* grade, Add add, BoxOpening::Amounts& listed) {
    std::vector<int> counts;
    for (const auto& [key, amount] : amounts) counts.push_back(SaturatingCast<int>(amount));
    std::invoke(add, *NetworkManager::Instance(), amounts.Keys(), counts, "", nullptr);

    for (const auto& [key, amount] : amounts) {
        if (GradeGate::IsOpen(Row::Get(key)->*grade)) listed[key] = amount;
    }
}

}  // namespace

// A box gives no material or jewel of a grade that is not open yet, as a random box drops them.
bool BoxOpening::BagTakes(int key) {
    if (const Tables::Material* material = Tables::Material::Get(key))
        return GradeGate::IsOpen(material->MaterialGrade);
    if (const Tables::Jewel* jewel = Tables::Jewel::Get(key)) return GradeGate::IsOpen(jewel->JewelGrade);
    return true;
}

BoxOpening::Amounts BoxOpening::FixedContents(const Tables::UseItem& box, int n) {
    Amounts totals;
    for (const int dropKey : box.UseItemDrop) {
        const Tables::Drops* drops = Tables::Drops::Get(dropKey);
        if (!drops) continue;
        for (std::size_t i = 0; i < std::min(drops->DropsItemIndex.size(), drops->DropsItemCount.size()); ++i) {
            if (!BagTakes(drops->DropsItemIndex[i])) continue;
            std::int64_t& total = totals[drops->DropsItemIndex[i]];
            total = SaturatingAdd(total, std::int64_t{drops->DropsItemCount[i]} * n);
        }
    }
    return totals;
}

void BoxOpening::OpenFixed(const Tables::UseItem& box, int n) {
    GrantAndList(FixedContents(box, n), "");
}

void BoxOpening::GrantAndList(const Amounts& amounts, const std::string& method) {
    // A reward list carries 32-bit counts, so a larger amount of goods takes several entries. Any other stack holds
    // no more than one entry's most, which fills it.
    std::vector<int> keys;
    std::vector<int> portions;
    for (const auto& [key, amount] : amounts) {
        const bool unbounded = Tables::Goods::Get(key) != nullptr;
        for (std::int64_t left = amount; left > 0; left -= portions.back()) {
            keys.push_back(key);
            portions.push_back(SaturatingCast<int>(left));
            if (!unbounded) break;
        }
    }
    const UIInventory::Snapshot before = UIInventory::InvenSnapshot();
    GameManager::GetReward(keys, portions, method);
    // The grant drops jewels of a grade that is not open yet; the player is shown only what he received.
    Amounts listed;
    for (const auto& [key, amount] : amounts) {
        const Tables::Jewel* jewel = Tables::Jewel::Get(key);
        if (!jewel || GradeGate::IsOpen(jewel->JewelGrade)) listed[key] = amount;
    }
    ShowAdded(listed, before);
}

BoxOpening::Amounts BoxOpening::OpenRandom(const Tables::UseItem& box, int n) {
    BoxOpening opening(box);
    if (n <= kRollsDrawnOneByOne) {
        for (int i = 0; i < n; ++i) {
            for (const int dropKey : box.UseItemDrop) opening.Roll(dropKey);
        }
    } else {
        // The rows roll apart from each other, so each may draw for all the boxes at once.
        for (const int dropKey : box.UseItemDrop) opening.RollAll(dropKey, n);
    }
    if (!opening.kept.empty()) {
        const UIInventory::Snapshot before = UIInventory::InvenSnapshot();
        Amounts listed;
        opening.GrantKept(listed);
        ShowAdded(listed, before);
    }
    return std::move(opening.drawn);
}

const Tables::Drops* BoxOpening::UsableDrops(int dropKey) {
    const Tables::Drops* drops = Tables::Drops::Get(dropKey);
    if (!drops) {
        Debug::LogError("{0} is not exist in Drops table", dropKey);
        return nullptr;
    }
    const std::size_t length = drops->DropsItemIndex.size();
    if (length != drops->DropsItemCount.size()) {
        Debug::LogError("DropItemIndex Count : {0}, DropItemCount : {1}", length, drops->DropsItemCount.size());
        Debug::LogError("DropItemIndex and DropItemCount Not Equial Key : {0}", dropKey);
        return nullptr;
    }
    return length == 0 ? nullptr : drops;
}

void BoxOpening::Roll(int dropKey) {
    const Tables::Drops* drops = UsableDrops(dropKey);
    if (!drops) return;

    const int position = Random::Range(0, static_cast<int>(drops->DropsItemIndex.size()));
    const int key = drops->DropsItemIndex[position];
    drawn[key] = SaturatingAdd(drawn[key], Resolve(*drops, key, drops->DropsItemCount[position], 1));
}

void BoxOpening::RollAll(int dropKey, int boxes) {
    const Tables::Drops* drops = UsableDrops(dropKey);
    if (!drops) return;

    const std::size_t length = drops->DropsItemIndex.size();
    const std::vector<std::int64_t> landed = Random::Multinomial(boxes, std::vector<double>(length, 1.0));
    for (std::size_t position = 0; position < length; ++position) {
        if (landed[position] == 0) continue;
        const int key = drops->DropsItemIndex[position];
        const std::int64_t yielded = Resolve(*drops, key, drops->DropsItemCount[position], landed[position]);
        drawn[key] = SaturatingAdd(drawn[key], yielded);
    }
}

std::int64_t BoxOpening::Resolve(const Tables::Drops& drops, int key, int amount, std::int64_t rolls) {
    const std::int64_t total = amount * rolls;
    switch (static_cast<REFERENCE_TABLE>(box.UseItmeValue)) {
        case REFERENCE_TABLE::ITEM: return RollEquipment(drops, rolls);
        case REFERENCE_TABLE::JEWEL:
            if (!Tables::Jewel::Get(key)) return 0;
            if (drops.DropsType == kRatedDrops)
                return RollJewelsByRate(drops, rolls * std::max(drops.DropsItemMaxCount, 0));
            return drops.DropsType == kUniformDrops ? Keep(key, total) : 0;
        case REFERENCE_TABLE::MATERIAL: return Tables::Material::Get(key) ? Keep(key, total) : 0;
        case REFERENCE_TABLE::SKILL: return Tables::Skill::Get(key) ? Keep(key, total) : 0;
        case REFERENCE_TABLE::PARTY: return Tables::Party::Get(key) ? Keep(key, total) : total;
        case REFERENCE_TABLE::GOODS: return Tables::Goods::Get(key) ? Keep(key, total) : total;
        case REFERENCE_TABLE::PIECE: return Tables::Piece::Get(key) ? Keep(key, total) : 0;
        case REFERENCE_TABLE::TICKET: return Tables::Ticket::Get(key) ? Keep(key, total) : 0;
    }
    return 0;
}

std::int64_t BoxOpening::RollEquipment(const Tables::Drops& drops, std::int64_t rolls) {
    if (rolls > kRollsDrawnOneByOne) return KeepShares(drops, EquipmentOdds(drops), rolls);

    std::int64_t yielded = 0;
    for (std::int64_t roll = 0; roll < rolls; ++roll) {
        if (const Tables::Item* row = DrawEquipment(drops)) yielded += Keep(row->key, AmountOf(drops, row->key));
    }
    return yielded;
}

// The chances of DrawEquipment, summed over its hundred draws of the quality.
const BoxOpening::Odds& BoxOpening::EquipmentOdds(const Tables::Drops& drops) {
    const auto cached = equipmentOdds.find(&drops);
    if (cached != equipmentOdds.end()) return cached->second;

    std::array<const Tables::Define*, kBestQuality + 1> thresholds{};
    std::array<std::vector<int>, kBestQuality + 1> keysOfQuality;
    for (int quality = 1; quality <= kBestQuality; ++quality) {
        thresholds.at(quality) = QualityThreshold(quality);
        keysOfQuality.at(quality) = KeysOfQuality(drops, quality);
    }
    const std::vector<int> fallback = FallbackKeys(drops);

    OrderedMap<int, double> chances;
    for (int draw = 0; draw < kQualityDraws; ++draw) {
        double reach = 1.0 / kQualityDraws;
        for (int quality = kBestQuality; quality >= 1 && reach > 0; --quality) {
            if (Reaches(thresholds.at(quality), draw)) reach = Spread(keysOfQuality.at(quality), reach, chances);
        }
        Spread(fallback, reach, chances);
    }

    // A key gives the amount at its first place in the row.
    Odds& odds = equipmentOdds[&drops];
    double given = 0;
    for (const auto& [key, chance] : chances) {
        odds.positions.push_back(std::ranges::find(drops.DropsItemIndex, key) - drops.DropsItemIndex.begin());
        odds.chances.push_back(chance);
        given += chance;
    }
    odds.chances.push_back(std::max(0.0, 1 - given));
    return odds;
}

std::int64_t BoxOpening::RollJewelsByRate(const Tables::Drops& drops, std::int64_t rolls) {
    const std::size_t length = std::min(drops.DropsItemIndex.size(), drops.DropsItemRate.size());
    if (rolls > kRollsDrawnOneByOne) {
        // A roll takes the first jewel whose rate is at least the draw: each gets the span above those before it.
        Odds odds;
        double covered = 0;
        for (std::size_t i = 0; i < length; ++i) {
            if (!Tables::Jewel::Get(drops.DropsItemIndex[i])) continue;
            const double rate = std::clamp<double>(drops.DropsItemRate[i], 0, 1);
            odds.positions.push_back(i);
            odds.chances.push_back(std::max(0.0, rate - covered));
            covered = std::max(covered, rate);
        }
        odds.chances.push_back(1 - covered);
        return KeepShares(drops, odds, rolls);
    }

    std::int64_t yielded = 0;
    for (std::int64_t roll = 0; roll < rolls; ++roll) {
        const float draw = Random::Value();
        for (std::size_t i = 0; i < length; ++i) {
            if (draw > drops.DropsItemRate[i] || !Tables::Jewel::Get(drops.DropsItemIndex[i])) continue;
            yielded += Keep(drops.DropsItemIndex[i], drops.DropsItemCount[i]);
            break;
        }
    }
    return yielded;
}

std::int64_t BoxOpening::KeepShares(const Tables::Drops& drops, const Odds& odds, std::int64_t rolls) {
    const std::vector<std::int64_t> shares = Random::Multinomial(rolls, odds.chances);
    std::int64_t yielded = 0;
    for (std::size_t i = 0; i < odds.positions.size(); ++i) {
        if (shares[i] == 0) continue;
        const std::size_t position = odds.positions[i];
        yielded =
            SaturatingAdd(yielded, Keep(drops.DropsItemIndex[position], drops.DropsItemCount[position] * shares[i]));
    }
    return yielded;
}

std::int64_t BoxOpening::Keep(int key, std::int64_t amount) {
    kept[key] = SaturatingAdd(kept[key], amount);
    return amount;
}

void BoxOpening::GrantKept(Amounts& listed) const {
    AccountManager& account = *AccountManager::Instance();
    const auto grantEach = [&](auto grant) {
        for (const auto& [key, amount] : kept) {
            grant(key, SaturatingCast<int>(amount));
            listed[key] = amount;
        }
    };

    switch (static_cast<REFERENCE_TABLE>(box.UseItmeValue)) {
        case REFERENCE_TABLE::MATERIAL:
            return GrantGraded(kept, &Tables::Material::MaterialGrade, &NetworkManager::AddMaterial, listed);
        case REFERENCE_TABLE::JEWEL:
            return GrantGraded(kept, &Tables::Jewel::JewelGrade, &NetworkManager::AddJewel, listed);
        case REFERENCE_TABLE::SKILL:
            return grantEach([&](int key, int amount) { account.AddSkill(Tables::Skill::Get(key), amount, true); });
        case REFERENCE_TABLE::ITEM:
            return grantEach(
                [](int key, int amount) { UIInventory::Instance->AddItem(Tables::Item::Get(key), amount); });
        case REFERENCE_TABLE::PIECE:
            return grantEach([&](int key, int amount) { account.AddPiece(Tables::Piece::Get(key), amount, true); });
        case REFERENCE_TABLE::TICKET:
            return grantEach([&](int key, int amount) { account.AddTicket(Tables::Ticket::Get(key), amount); });
        case REFERENCE_TABLE::PARTY: return GrantCompanions(listed);
        case REFERENCE_TABLE::GOODS:
            for (const auto& [key, amount] : kept) {
                listed[key] = amount;
                account.AddGoods(key, amount);
            }
            return NetworkManager::Instance()->RenewalGoods();
    }
}

void BoxOpening::GrantCompanions(Amounts& listed) const {
    AccountManager& account = *AccountManager::Instance();
    RecordList<MercenaryInfo> mercenaries;
    RecordList<PetInfo> pets;
    for (const auto& [key, amount] : kept) {
        if (Tables::Party::Get(key)->Job >= ToInt(PARTY_JOB::PET)) continue;
        listed[key] = amount;
        account.AddMercenary(key, SaturatingCast<int>(amount), false);
        mercenaries.push_back(account.GetMerInfo(key));
    }
    if (!mercenaries.empty()) account.SaveMercenaryInfo(mercenaries);

    for (const auto& [key, amount] : kept) {
        if (Tables::Party::Get(key)->Job != ToInt(PARTY_JOB::PET)) continue;
        listed[key] = amount;
        account.AddPet(key, SaturatingCast<int>(amount), false);
        pets.push_back(account.GetPetInfo(key));
    }
    if (!pets.empty()) account.SavePetInfo(pets);
}

}  // namespace vorlane
