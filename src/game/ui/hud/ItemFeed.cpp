// The rows that announce what the hero has just gained.
#include <algorithm>

#include "base/Format.h"
#include "base/Numbers.h"
#include "engine/Time.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/MonsterManager.h"
#include "game/foundation/records/Records.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/GetItemSlot.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

constexpr int kGoldKey = static_cast<int>(GOODS_TYPE::GOLD);
constexpr float kGoldCollectSeconds = 1;

std::string Counted(const std::string& nameKey, std::int64_t count) {
    return Format("{0} x{1}", UiManager::GetText(nameKey), count);
}

void DropSackAtHero() {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!MonsterManager::Instance || !hero || !hero->listener) return;
    MonsterManager::Instance->SetRandomDropBox(hero->listener->node);
}

}  // namespace

void UiManager::CollectGold() {
    if (!isAddGold) return;
    AddGoldCheckTime += Time::Delta();
    if (AddGoldCheckTime > kGoldCollectSeconds) SetAddGoodsUI(Tables::Goods::Get(kGoldKey), 0);
}

void UiManager::SetAddGoodsUI(const Tables::Goods* goods, std::int64_t count) {
    if (!goods) return;

    const bool isGold = goods->key == kGoldKey;
    if (isGold) {
        // Spending is no gain, and must not eat into the sum.
        if (count < 0) return;
        AddGoldAmount = SaturatingAdd(AddGoldAmount, count);
        isAddGold = true;
        if (AddGoldCheckTime < kGoldCollectSeconds) return;

        isAddGold = false;
        AddGoldCheckTime = 0;
        count = std::exchange(AddGoldAmount, 0);
    }
    if (count < 1) return;

    AddFeedRow(Format("{0} x{1:#,0}", GetText(goods->GoodsName), count), [&](ItemSlot& cell) {
        cell.SetGoodsInfo(goods);
        if (isGold) DropSackAtHero();
    });
}

void UiManager::SetAddItemUI(const std::shared_ptr<InvenItem>& item) {
    const Tables::Item* row = item ? Tables::Item::Get(item->ItemKey) : nullptr;
    if (row) AddFeedRow(GetText(row->ItemName), [&](ItemSlot& cell) { cell.SetItemInfo(item); });
}

void UiManager::SetAddMaterialUI(const Tables::Material* material, int count) {
    if (!material || count < 1) return;
    AddFeedRow(Counted(material->MaterialName, count), [&](ItemSlot& cell) { cell.SetMaterialInfo(material); });
}

void UiManager::SetAddJewelUI(const Tables::Jewel* jewel, int count) {
    if (!jewel || count < 1) return;
    AddFeedRow(Counted(jewel->JewelName, count), [&](ItemSlot& cell) { cell.SetJewelInfo(jewel); });
}

void UiManager::SetAddPieceUI(const Tables::Piece* piece, int count) {
    if (!piece || count < 1) return;
    AddFeedRow(Counted(piece->PieceName, count), [&](ItemSlot& cell) { cell.SetPieceInfo(piece); });
}

void UiManager::SetAddItemBoxUI(const Tables::UseItem* useitem, int count) {
    if (!useitem || count < 1) return;
    AddFeedRow(Counted(useitem->UseItemName, count), [&](ItemSlot& cell) { cell.SetSlotInfo(useitem->key); });
}

void UiManager::AddFeedRow(const std::string& text, const std::function<void(ItemSlot&)>& fill) {
    if (!BattleState::IsWon()) {
        const Ref<GetItemSlot> row = AcquireGetItemSlot();
        if (!row) return;
        fill(*row->TargetItemSlot);
        row->TargetItemNameTxt->SetText(text);
        ++feedRowsShown;
    }
    if (const Ref<Grid> grid = GetItemUIGrid()) grid->Reposition();
}

Ref<GetItemSlot> UiManager::AcquireGetItemSlot() {
    if (!GetItemUIGrid() || !GetItemSlotTemplate) return nullptr;
    const Ref<Node> feed = GetItemGrid->node;
    const int cap = std::clamp(feedRowCap, 1, GET_ITEM_SLOT_MAX);
    while (feed->ChildCount() >= cap) feed->Child(0)->Destroy();

    const Ref<GetItemSlot> row = CloneOf(GetItemSlotTemplate, feed);
    row->node->SetActive(true);
    return row;
}

void UiManager::ClearQueuesInven() {
    getItemQueue.clear();
    getMaterialQueue.clear();
    getJewelQueue.clear();
    getPieceQueue.clear();
    getUseItemQueue.clear();
}

}  // namespace vorlane
