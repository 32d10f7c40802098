#include "game/content/inventory/BoxOpening.h"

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

void List(int key, std::int64_t amount) {
    UIItemResultPopup::Instance->AddItem(key, amount);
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

/// The best quality whose threshold the draw is under, and that the row holds.
const Tables::Item* DrawEquipment(const Tables::Drops& drops) {
    const auto draw = static_cast<float>(Random::Range(0, 100));
    for (int quality = kBestQuality; quality >= 1; --quality) {
        const Tables::Define* threshold = Tables::Define::Get(Concat("Summons_Quality_Grade_", quality));
        if (!threshold || threshold->value <= draw) continue;
        if (const Tables::Item* row = PickEquipment(KeysOfQuality(drops, quality))) return row;
    }
    const std::vector<int> plainest = KeysOfQuality(drops, 1);
    return PickEquipment(plainest.empty() ? drops.DropsItemIndex : plainest);
}

/// Grants materials or jewels, and lists those that the account takes: the ones whose grade is open.
template <class Row, class Add>
void GrantGraded(const BoxOpening::Amounts& amounts, int Row::* grade, Add add) {
    std::vector<int> counts;
    for (const auto& [key, amount] : amounts) counts.push_back(SaturatingCast<int>(amount));
    std::invoke(add, *NetworkManager::Instance(), amounts.Keys(), counts, "", nullptr);

    for (const auto& [key, amount] : amounts) {
        if (GradeGate::IsOpen(Row::Get(key)->*grade)) List(key, amount);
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
    // A reward list carries 32-bit counts, so a larger amount takes several entries.
    std::vector<int> keys;
    std::vector<int> portions;
    for (const auto& [key, amount] : amounts) {
        for (std::int64_t left = amount; left > 0; left -= portions.back()) {
            keys.push_back(key);
            portions.push_back(SaturatingCast<int>(left));
        }
    }
    GameManager::GetReward(keys, portions, method);
    // The grant drops jewels of a grade that is not open yet; the player is shown only what he received.
    for (const auto& [key, amount] : amounts) {
        const Tables::Jewel* jewel = Tables::Jewel::Get(key);
        if (!jewel || GradeGate::IsOpen(jewel->JewelGrade)) List(key, amount);
    }
}

BoxOpening::Amounts BoxOpening::OpenRandom(const Tables::UseItem& box, int n) {
    BoxOpening opening(box);
    for (int i = 0; i < n; ++i) {
        for (const int dropKey : box.UseItemDrop) opening.Roll(dropKey);
    }
    if (!opening.kept.empty()) opening.GrantKept();
    return std::move(opening.drawn);
}

void BoxOpening::Roll(int dropKey) {
    const Tables::Drops* drops = Tables::Drops::Get(dropKey);
    if (!drops) return Debug::LogError("{0} is not exist in Drops table", dropKey);

    const std::size_t length = drops->DropsItemIndex.size();
    if (length != drops->DropsItemCount.size()) {
        Debug::LogError("DropItemIndex Count : {0}, DropItemCount : {1}", length, drops->DropsItemCount.size());
        return Debug::LogError("DropItemIndex and DropItemCount Not Equial Key : {0}", dropKey);
    }
    if (length == 0) return;

    const int position = Random::Range(0, static_cast<int>(length));
    const int key = drops->DropsItemIndex[position];
    drawn[key] += Resolve(*drops, key, drops->DropsItemCount[position]);
}

std::int64_t BoxOpening::Resolve(const Tables::Drops& drops, int key, int amount) {
    switch (static_cast<REFERENCE_TABLE>(box.UseItmeValue)) {
        case REFERENCE_TABLE::ITEM: return RollEquipment(drops);
        case REFERENCE_TABLE::JEWEL:
            if (!Tables::Jewel::Get(key)) return 0;
            if (drops.DropsType == kRatedDrops) return RollJewelsByRate(drops);
            return drops.DropsType == kUniformDrops ? Keep(key, amount) : 0;
        case REFERENCE_TABLE::MATERIAL: return Tables::Material::Get(key) ? Keep(key, amount) : 0;
        case REFERENCE_TABLE::SKILL: return Tables::Skill::Get(key) ? Keep(key, amount) : 0;
        case REFERENCE_TABLE::PARTY: return Tables::Party::Get(key) ? Keep(key, amount) : amount;
        case REFERENCE_TABLE::GOODS: return Tables::Goods::Get(key) ? Keep(key, amount) : amount;
        case REFERENCE_TABLE::PIECE: return Tables::Piece::Get(key) ? Keep(key, amount) : 0;
        case REFERENCE_TABLE::TICKET: return Tables::Ticket::Get(key) ? Keep(key, amount) : 0;
    }
    return 0;
}

std::int64_t BoxOpening::RollEquipment(const Tables::Drops& drops) {
    const Tables::Item* row = DrawEquipment(drops);
    if (!row) return 0;
    const auto position = std::ranges::find(drops.DropsItemIndex, row->key) - drops.DropsItemIndex.begin();
    return Keep(row->key, drops.DropsItemCount.at(position));
}

std::int64_t BoxOpening::RollJewelsByRate(const Tables::Drops& drops) {
    const std::size_t length = std::min(drops.DropsItemIndex.size(), drops.DropsItemRate.size());
    std::int64_t yielded = 0;
    for (int roll = 0; roll < drops.DropsItemMaxCount; ++roll) {
        const float draw = Random::Value();
        for (std::size_t i = 0; i < length; ++i) {
            if (draw > drops.DropsItemRate[i] || !Tables::Jewel::Get(drops.DropsItemIndex[i])) continue;
            yielded += Keep(drops.DropsItemIndex[i], drops.DropsItemCount[i]);
            break;
        }
    }
    return yielded;
}

std::int64_t BoxOpening::Keep(int key, int amount) {
    kept[key] += amount;
    return amount;
}

void BoxOpening::GrantKept() const {
    AccountManager& account = *AccountManager::Instance();
    const auto grantEach = [this](auto grant) {
        for (const auto& [key, amount] : kept) {
            grant(key, SaturatingCast<int>(amount));
            List(key, amount);
        }
    };

    switch (static_cast<REFERENCE_TABLE>(box.UseItmeValue)) {
        case REFERENCE_TABLE::MATERIAL:
            return GrantGraded(kept, &Tables::Material::MaterialGrade, &NetworkManager::AddMaterial);
        case REFERENCE_TABLE::JEWEL: return GrantGraded(kept, &Tables::Jewel::JewelGrade, &NetworkManager::AddJewel);
        case REFERENCE_TABLE::SKILL:
            return grantEach([&](int key, int amount) { account.AddSkill(Tables::Skill::Get(key), amount, true); });
        case REFERENCE_TABLE::ITEM:
            return grantEach(
                [](int key, int amount) { UIInventory::Instance->AddItem(Tables::Item::Get(key), amount); });
        case REFERENCE_TABLE::PIECE:
            return grantEach([&](int key, int amount) { account.AddPiece(Tables::Piece::Get(key), amount, true); });
        case REFERENCE_TABLE::TICKET:
            return grantEach([&](int key, int amount) { account.AddTicket(Tables::Ticket::Get(key), amount); });
        case REFERENCE_TABLE::PARTY: return GrantCompanions();
        case REFERENCE_TABLE::GOODS:
            for (const auto& [key, amount] : kept) {
                List(key, amount);
                account.AddGoods(key, amount);
            }
            return NetworkManager::Instance()->RenewalGoods();
    }
}

void BoxOpening::GrantCompanions() const {
    AccountManager& account = *AccountManager::Instance();
    RecordList<MercenaryInfo> mercenaries;
    RecordList<PetInfo> pets;
    for (const auto& [key, amount] : kept) {
        if (Tables::Party::Get(key)->Job >= ToInt(PARTY_JOB::PET)) continue;
        List(key, amount);
        account.AddMercenary(key, SaturatingCast<int>(amount), false);
        mercenaries.push_back(account.GetMerInfo(key));
    }
    if (!mercenaries.empty()) account.SaveMercenaryInfo(mercenaries);

    for (const auto& [key, amount] : kept) {
        if (Tables::Party::Get(key)->Job != ToInt(PARTY_JOB::PET)) continue;
        List(key, amount);
        account.AddPet(key, SaturatingCast<int>(amount), false);
        pets.push_back(account.GetPetInfo(key));
    }
    if (!pets.empty()) account.SavePetInfo(pets);
}

}  // namespace vorlane
