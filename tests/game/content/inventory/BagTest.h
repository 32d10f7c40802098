/*
 * Drives the bag through its own click handlers and reads back keys, counts and toasts, so that a
 * test can be written in item keys. The constructor empties the account before the battle starts
 * and stops the game speed once the set-up is done. From there Give adds items, OpenBag picks a
 * side, Select or Toggle acts on an entry, and Listed reads the grid that is showing. The helpers
 * work on one shared bag and account, so a call sees what earlier ones left.
 */
#pragma once

#include <gmock/gmock.h>

#include "game/battle/session/GameManager.h"
#include "game/content/inventory/UIInventory.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/popups/UISystem.h"
#include "support/BattleTest.h"
#include "widgets/RecyclingGrid.h"

namespace vorlane {

/// The battle scene, frozen so that nothing drops, with an archer and a pet in the party and an empty bag.
class BagTest : public BareBattleTest {
protected:
    static constexpr int kArcher = 101001;
    static constexpr int kPet = 201001;
    // The plainest item of each kind. Adding 100 gives the next grade, and adding 1 the next quality.
    static constexpr int kSword = 10001;
    static constexpr int kArmor = 20001;
    static constexpr int kBow = 30001;
    static constexpr int kStaff = 32001;
    static constexpr int kSignet = 36001;
    static constexpr int kMedal = 38001;
    static constexpr int kAnklet = 90001;
    static constexpr int kCollar = 92001;
    // Eight grades and five qualities above kSword: 10001 + 8 * 100 + 5.
    static constexpr int kMythicSword = 10806;

    BagTest() {
        JoinCompanion(kArcher);
        JoinCompanion(kPet);
        Account().ItemList.clear();
        // Filling with nullptr empties the slots but keeps their number, so an index into the list
        // stays valid.
        std::ranges::fill(Account().EquipList, nullptr);
        Store().SaveAll();
        EnterBattle();
        FinishSetUp();
        Session().SetGameSpeed(0);
        Ui().CloseAllPopup();
    }

    static UIInventory& Bag() { return *UIInventory::Instance; }
    static void Give(int key, int count = 1) {
        AsSetup([&] { GameManager::GetReward({key}, {count}, ""); });
    }
    static int Copies(int key) { return UIInventory::GetItem(key) ? UIInventory::GetItem(key)->Count : 0; }
    static std::string LastToast() { return UISystem::Instance->MsgTxt->PlainText(); }

    static void OpenBag(bool equipment) {
        equipment ? Bag().OnClickEquipInven() : Bag().OnClickEtcInven();
        Open(UIInventory::Instance);
    }

    static void Select(int keyOrUid) { Bag().ItemClickAct(Tables::Item::Get(keyOrUid), std::to_string(keyOrUid)); }
    // OnClickEquiped takes no key, so the entry has to be selected first.
    static void Toggle(int key) {
        Select(key);
        Bag().OnClickEquiped();
    }

    /// The keys in the list that is shown, without its empty cells.
    static std::vector<int> Listed() {
        const RecyclingGrid& grid = Bag().EquipTopToggleObj->ActiveSelf() ? *Bag().EquipInvenGrid : *Bag().EtcInvenGrid;
        std::vector<int> keys;
        for (int i = 0; i < grid.Count(); ++i) {
            // A cell with none of these six set adds no key, which is how the empty ones drop out.
            // The keys keep the grid's order.
            const auto cell = grid.RecordAt<InvenCellData>(i);
            if (cell->item) keys.push_back(cell->item->ItemKey);
            if (cell->costume) keys.push_back(cell->costume->key);
            if (cell->material) keys.push_back(cell->material->MaterialKey);
            if (cell->piece) keys.push_back(cell->piece->PieceKey);
            if (cell->jewel) keys.push_back(cell->jewel->JewelKey);
            if (cell->useItem) keys.push_back(cell->useItem->UseItemKey);
        }
        return keys;
    }
};

}  // namespace vorlane
