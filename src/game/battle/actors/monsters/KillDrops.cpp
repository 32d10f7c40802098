/*
 * Rolls the items of a kill and sends each to its kind of inventory. Roll passes every hit to Add,
 * which tallies it for the hunting log and routes it by key. Stackable kinds are shown at once but
 * only collected, until Grant hands them over in one call per kind; equipment goes into the
 * inventory during the roll. Grant does not empty the stacks, so it belongs once, after the last
 * Roll.
 */
#include "game/battle/actors/monsters/KillDrops.h"

#include "base/Random.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/field/MonsterManager.h"
#include "game/content/events/CoinBoost.h"
#include "game/content/events/CoinBoxChance.h"
#include "game/content/inventory/UIInventory.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/SaveDeferral.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Debug.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

// The key ranges by which a drop is routed. Whatever lies outside them is equipment.
constexpr int kFirstJewel = 101;
constexpr int kLastJewel = 998;
constexpr int kFirstMaterial = 1000;
constexpr int kLastMaterial = 9999;
constexpr int kFirstPiece = 400000;
constexpr int kFirstUseItem = 600000;

template <class Stack>
std::shared_ptr<Stack> ShownStack(int key, int count) {
    return std::make_shared<Stack>(Stack{key, count});
}

}  // namespace

void TallyHunted(int key, std::int64_t amount) {
    int& total = AccountManager::Instance()->monsterKillGoodsDic[key];
    // The sum is made in 64 bits and then clamped: 2,000,000,000 plus 500,000,000 is stored as
    // 2,147,483,647 instead of wrapping.
    total = SaturatingCast<int>(SaturatingAdd(amount, total));
}

// Keeps both lists the same length, since Grant passes them on as pairs. A key that drops twice
// gets two entries; they are not merged.
void KillDrops::Stacks::Add(int key, int count) {
    keys.push_back(key);
    counts.push_back(count);
}

void KillDrops::Roll(const Tables::Drops& group) {
    const std::vector<int>& keys = group.DropsItemIndex;
    const std::vector<int> counts = CoinBoost::BoxCounts(keys, group.DropsItemCount);
    if (keys.size() != counts.size()) {
        Debug::LogError("DropItemIndex Count : {0}, DropItemCount : {1}", keys.size(), counts.size());
        Debug::LogError("DropItemIndex and DropItemCount Not Equial Key : {0}", group.key);
    }
    // Each entry has a roll of its own, so a group can yield several items or none. When the lists
    // differ in length only the shared part is rolled: with three keys and two counts, the third
    // key is left out.
    for (std::size_t i = 0; i < std::min(keys.size(), counts.size()); ++i) {
        const float chance = CoinBoxChance::Rate(keys[i], ValueAt(group.DropsItemRate, i));
        if (Random::Range(0.0f, 100.0f) <= chance) Add(keys[i], counts[i]);
    }
}

void KillDrops::Add(int key, int count) {
    TallyHunted(key, count);
    // The order matters, because the first two tests have no upper bound: 600005 would pass as a
    // piece if pieces were tested first. Key 1500 is a material, while 999 and 10000 fall between
    // the ranges and become equipment.
    if (key >= kFirstUseItem) {
        AddUseItem(key, count);
    } else if (key >= kFirstPiece) {
        AddPiece(key, count);
    } else if (key >= kFirstMaterial && key <= kLastMaterial) {
        AddMaterial(key, count);
    } else if (key >= kFirstJewel && key <= kLastJewel) {
        AddJewel(key, count);
    } else {
        AddEquipment(key, count);
    }
}

void KillDrops::AddUseItem(int key, int count) {
    // Collected before the table is asked, so a key without a row still reaches Grant and only its
    // display is skipped. Pieces, materials and jewels follow the same order.
    useItems.Add(key, count);
    if (!Tables::UseItem::Get(key)) return;
    if (isBoss) {
        UiManager::Instance->getUseItemQueue.push_back(ShownStack<InvenUseItem>(key, count));
    } else {
        MonsterManager::Instance->CreateDropObj(key, monster, count);
    }
}

void KillDrops::AddPiece(int key, int count) {
    pieces.Add(key, count);
    const Tables::Piece* row = Tables::Piece::Get(key);
    if (!row) return;
    if (isBoss) {
        UiManager::Instance->getPieceQueue.push_back(ShownStack<InvenPiece>(key, count));
    } else {
        UiManager::Instance->SetAddPieceUI(row, count);
    }
}

void KillDrops::AddMaterial(int key, int count) {
    materials.Add(key, count);
    const Tables::Material* row = Tables::Material::Get(key);
    if (!row) return;
    if (isBoss) {
        UiManager::Instance->getMaterialQueue.push_back(ShownStack<InvenMaterial>(key, count));
    } else {
        UiManager::Instance->SetAddMaterialUI(row, count);
    }
}

void KillDrops::AddJewel(int key, int count) {
    jewels.Add(key, count);
    const Tables::Jewel* row = Tables::Jewel::Get(key);
    if (!row) return;
    if (isBoss) {
        UiManager::Instance->getJewelQueue.push_back(ShownStack<InvenJewel>(key, count));
    } else {
        UiManager::Instance->SetAddJewelUI(row, count);
    }
}

// Unlike the stackable kinds, a key without a row is not granted at all, as the inventory takes
// the row itself. The item is queued for display whatever kind of monster dropped it.
void KillDrops::AddEquipment(int key, int count) {
    const Tables::Item* row = Tables::Item::Get(key);
    if (!row) {
        Debug::LogError("itemKey : {0} Table Null", key);
        return;
    }
    {
        // The drops of a frame's kills are one write of the equipment, at the frame's end.
        const auto withTheFrame = SaveDeferral::UntilFrameEnd();
        UIInventory::Instance->AddItem(row, count);
    }
    const auto shown = std::make_shared<InvenItem>();
    shown->ItemKey = key;
    UiManager::Instance->getItemQueue.push_back(shown);
}

void KillDrops::Grant() const {
    NetworkManager& network = *NetworkManager::Instance();
    if (!materials.keys.empty()) network.AddMaterial(materials.keys, materials.counts);
    if (!jewels.keys.empty()) network.AddJewel(jewels.keys, jewels.counts);
    if (!pieces.keys.empty()) network.AddPiece(pieces.keys, pieces.counts);
    if (!useItems.keys.empty()) network.AddUseItem(useItems.keys, useItems.counts);
}

}  // namespace vorlane
