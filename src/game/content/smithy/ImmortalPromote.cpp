/*
 * Trades copies of one stack and two currencies for the item that sits a fixed distance further in
 * the key range. Refusal holds all the conditions, and CanExecute and Execute both ask it, so a
 * preview and the real action follow the same rules. Execute adds the new item first; the callback
 * then removes the copies, takes the costs and renews the old stack before the caller hears of the
 * result.
 */
#include "game/content/smithy/ImmortalPromote.h"

#include <algorithm>

#include "game/actions/NetworkManager.h"
#include "game/content/smithy/ImmortalGate.h"
#include "game/content/smithy/ImmortalStats.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/stats/balance/EquipDupRule.h"

namespace vorlane {

namespace {

/// An immortal item's key lies this far above its mythic item's.
constexpr int kImmortalKeyOffset = 1001;
constexpr const char* kRoute = "promote";

/// The text key of the reason why the item cannot be promoted now; empty when it can.
std::string Refusal(const std::shared_ptr<InvenItem>& item) {
    // The first failing check decides the message: qualification, then copies, then costs.
    if (!ImmortalPromote::IsPromotable(item)) return "UI_ENHANCEMENT_UNPOSSESSION_MESSAGE";

    // An item that is not worn still keeps one copy, hence the max. With 5 copies consumed, an
    // unworn item needs 6 and one worn twice needs 7.
    const int kept = std::max(1, EquipDupRule::EquippedCount(item));
    if (item->Count < ImmortalPromote::MATERIAL_COUNT + kept) return "UI_MANUFACTURING_NOT_ENOUGH_MATERIAL";

    const Ref<AccountManager> account = AccountManager::Instance();
    if (account->Dia < ImmortalPromote::CostDia() || account->PurifiedStone < ImmortalPromote::CostStone()) {
        return "UI_NOT_ENOUGH_COST";
    }
    return {};
}

// Refusal asks for at least one copy more than is taken here, so the stack normally survives. If
// it does run out, every worn entry with its key is emptied, so that no item without copies stays
// equipped.
void ConsumeCopies(InvenItem& source) {
    source.Count -= ImmortalPromote::MATERIAL_COUNT;
    if (source.Count > 0) return;

    for (std::shared_ptr<InvenItem>& worn : AccountManager::Instance()->EquipList) {
        if (worn && worn->ItemKey == source.ItemKey) worn = nullptr;
    }
}

void PayCosts() {
    const Ref<AccountManager> account = AccountManager::Instance();
    if (ImmortalPromote::CostDia() > 0) account->AddGoods(GOODS_TYPE::DIA, -ImmortalPromote::CostDia());
    if (ImmortalPromote::CostStone() > 0) account->AddGoods(GOODS_TYPE::PURIFIED_STONE, -ImmortalPromote::CostStone());
    NetworkManager::Instance()->RenewalGoods(nullptr);
}

}  // namespace

std::int64_t ImmortalPromote::CostDia() {
    return ImmortalGate::PromoteDia;
}

std::int64_t ImmortalPromote::CostStone() {
    return ImmortalGate::PromoteStone;
}

// A row at the shifted key is not enough, since its grade must reach the immortal one as well. Key
// 5000 leads to 6001 if that row qualifies, else to 0.
int ImmortalPromote::TargetKey(int key) {
    const Tables::Item* target = Tables::Item::Get(key + kImmortalKeyOffset);
    return target && target->ItemGrade >= ItemProtect::IMMORTAL_GRADE ? key + kImmortalKeyOffset : 0;
}

bool ImmortalPromote::IsPromotable(const std::shared_ptr<InvenItem>& item) {
    if (!item || !ImmortalGate::Open()) return false;

    const Tables::Item* row = Tables::Item::Get(item->ItemKey);
    // The order matters: row can be null when the key has no table entry, so IsMythicS has to turn
    // that down before row->Job is read.
    return ItemProtect::IsMythicS(row) && ImmortalGate::JobOpen(row->Job) &&
           item->AwakenCount >= EquipAwaken::MAX_STEP && TargetKey(item->ItemKey) != 0;
}

bool ImmortalPromote::CanExecute(const std::shared_ptr<InvenItem>& item, std::string& msgKey) {
    msgKey = Refusal(item);
    return msgKey.empty();
}

void ImmortalPromote::Execute(std::shared_ptr<InvenItem> item, std::function<void(std::shared_ptr<InvenItem>)> onDone) {
    if (!onDone) onDone = [](const auto&) {};
    if (!Refusal(item).empty()) return onDone(nullptr);

    ImmortalStats::Add(ImmortalStats::EQUIP_CRAFT_TRY, 1, kRoute);
    // This and the transaction below must stay named locals. They last until Execute returns,
    // while an unnamed temporary would end on its own line.
    const auto route = ImmortalStats::Route(kRoute);
    // The new item, the copies it took and its price are saved together.
    const auto whole = SaveTransaction::Scope();
    // The callback holds the old stack by shared pointer, so it stays alive even if the inventory
    // lets go of it in the meantime.
    NetworkManager::Instance()->AddEquipItem(
        TargetKey(item->ItemKey), 1, [item, onDone](std::shared_ptr<InvenItem> got) {
            if (got) {
                AccountManager::EnsureEquipAbilities(got);
                ImmortalStats::Add(ImmortalStats::EQUIP_CRAFT_OK, 1, kRoute);
            }
            ConsumeCopies(*item);
            PayCosts();
            // Comes after ConsumeCopies so that the old stack is renewed with its reduced count.
            // The caller is told only once this has finished.
            NetworkManager::Instance()->RenewalEquipItem(item, [onDone, got](std::int64_t) { onDone(got); });
        });
}

int ImmortalPromote::HaveJewel() {
    const auto fossils = FindRecord(AccountManager::Instance()->MaterialList, &InvenMaterial::MaterialKey,
                                    EquipAwaken::AWAKEN_FOSSIL_KEY);
    return fossils ? fossils->Count : 0;
}

}  // namespace vorlane
