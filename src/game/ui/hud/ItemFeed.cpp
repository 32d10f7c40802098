// The rows that announce what the hero has just gained.
#include <algorithm>
#include <deque>
#include <utility>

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
#include "game/ui/Windows.h"
#include "game/ui/cells/GetItemSlot.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

// Turns gains of goods, items, materials, jewels, pieces and boxes into short-lived rows in the
// HUD's feed. The SetAdd methods check the gain and hand AddFeedRow a text and a function that
// fills the cell. AddFeedRow shows the row at once, or keeps it in awaitedRows while the HUD is
// unseen, until ShowAwaited shows what still has time left. Gold is summed first, so that many
// small gains make one row; CollectGold must run with the frames for that sum to come out.
constexpr int kGoldKey = static_cast<int>(GOODS_TYPE::GOLD);
constexpr float kGoldCollectSeconds = 1;

std::string Counted(const std::string& nameKey, std::int64_t count) {
    return Format("{0} x{1}", UiManager::GetText(nameKey), count);
}

// Does nothing unless the monster manager, the hero and the hero's listener are all there, as the
// listener's node is what the sack's drop is given.
void DropSackAtHero() {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!MonsterManager::Instance || !hero || !hero->listener) return;
    MonsterManager::Instance->SetRandomDropBox(hero->listener->node);
}

}  // namespace

// The clock runs only while gold waits. With 30 gained at first and 20 gained 0.4 seconds later,
// one row of 50 comes just after the first second.
void UiManager::CollectGold() {
    if (!isAddGold) return;
    AddGoldCheckTime += Time::Delta();
    // A count of 0 adds nothing to the sum and only asks for it to be shown. The time is past the
    // limit here, so the call gets through the time check in SetAddGoodsUI, which resets the clock
    // and the flag.
    if (AddGoldCheckTime > kGoldCollectSeconds) SetAddGoodsUI(Tables::Goods::Get(kGoldKey), 0);
}

void UiManager::SetAddGoodsUI(const Tables::Goods* goods, std::int64_t count) {
    if (!goods) return;

    const bool isGold = goods->key == kGoldKey;
    if (isGold) {
        // Spending is no gain, and must not eat into the sum.
        if (count < 0) return;
        // Saturating, so that a huge sum stays at its limit and does not wrap to a negative one,
        // which would show no row.
        AddGoldAmount = SaturatingAdd(AddGoldAmount, count);
        isAddGold = true;
        if (AddGoldCheckTime < kGoldCollectSeconds) return;

        isAddGold = false;
        AddGoldCheckTime = 0;
        // Takes the whole sum and empties it in one step, so that no gold is announced twice.
        count = std::exchange(AddGoldAmount, 0);
    }
    // Comes after the gold's part, which must let a count of 0 through.
    if (count < 1) return;

    // The sack falls in the field with the row, whether or not anything sees the row.
    if (isGold && !BattleState::IsWon() && GetItemUIGrid() && GetItemSlotTemplate) DropSackAtHero();
    AddFeedRow(Format("{0} x{1:#,0}", GetText(goods->GoodsName), count),
               [goods](ItemSlot& cell) { cell.SetGoodsInfo(goods); });
}

// The function holds the shared pointer, so the item lives on while its row waits unseen.
void UiManager::SetAddItemUI(const std::shared_ptr<InvenItem>& item) {
    const Tables::Item* row = item ? Tables::Item::Get(item->ItemKey) : nullptr;
    if (row) AddFeedRow(GetText(row->ItemName), [item](ItemSlot& cell) { cell.SetItemInfo(item); });
}

void UiManager::SetAddMaterialUI(const Tables::Material* material, int count) {
    if (!material || count < 1) return;
    AddFeedRow(Counted(material->MaterialName, count), [material](ItemSlot& cell) { cell.SetMaterialInfo(material); });
}

void UiManager::SetAddJewelUI(const Tables::Jewel* jewel, int count) {
    if (!jewel || count < 1) return;
    AddFeedRow(Counted(jewel->JewelName, count), [jewel](ItemSlot& cell) { cell.SetJewelInfo(jewel); });
}

void UiManager::SetAddPieceUI(const Tables::Piece* piece, int count) {
    if (!piece || count < 1) return;
    AddFeedRow(Counted(piece->PieceName, count), [piece](ItemSlot& cell) { cell.SetPieceInfo(piece); });
}

// Keeps only the key for the cell, where the other table rows are held by pointer.
void UiManager::SetAddItemBoxUI(const Tables::UseItem* useitem, int count) {
    if (!useitem || count < 1) return;
    AddFeedRow(Counted(useitem->UseItemName, count), [key = useitem->key](ItemSlot& cell) { cell.SetSlotInfo(key); });
}

// After a win no row is added, but the grid is still laid out again. Before one, a missing grid or
// template drops the row outright, without queueing it.
void UiManager::AddFeedRow(std::string text, std::function<void(ItemSlot&)> fill) {
    if (!BattleState::IsWon()) {
        if (!GetItemUIGrid() || !GetItemSlotTemplate) return;
        if (HudUnseen()) {
            // Of rows that nobody sees, only as many as the feed holds would still stand when it is seen.
            awaitedRows.push_back({Time::Now(), std::move(text), std::move(fill)});
            while (std::ssize(awaitedRows) > GET_ITEM_SLOT_MAX) awaitedRows.pop_front();
            return;
        }
        // A row shown at once gets the full life; only rows that waited get less.
        ShowFeedRow(text, fill, GetItemSlot::kLifeSeconds);
    }
    if (const Ref<Grid> grid = GetItemUIGrid()) grid->Reposition();
}

// Leaves the layout to its callers, so that several rows added together need a single Reposition.
void UiManager::ShowFeedRow(const std::string& text, const std::function<void(ItemSlot&)>& fill, float lifeSeconds) {
    const Ref<GetItemSlot> row = AcquireGetItemSlot();
    if (!row) return;
    row->lifeSeconds = lifeSeconds;
    fill(*row->TargetItemSlot);
    row->TargetItemNameTxt->SetText(text);
    ++feedRowsShown;
}

// Each waiting value is taken out as it is read, so a second call does not show it again. The
// check for empty rows comes after the others, which may wait without any row.
void UiManager::ShowAwaited() {
    ShowAwaitedCurrencies();
    if (const auto share = std::exchange(feverAwaited, std::nullopt)) ShowFeverShare(*share);
    if (std::exchange(upgradeMarksAwaited, false)) Windows::Call(WindowCall::ItemsFedIn);
    if (awaitedRows.empty()) return;
    const std::deque<AwaitedRow> rows = std::exchange(awaitedRows, {});
    const auto cap = static_cast<std::size_t>(std::clamp(feedRowCap, 1, GET_ITEM_SLOT_MAX));
    const double now = Time::Now();
    // Starts at the newest rows that fit: with 5 waiting and a cap of 3, at index 2. The
    // comparison comes first because the sizes are unsigned and the subtraction would wrap with
    // fewer rows than the cap.
    for (std::size_t i = rows.size() > cap ? rows.size() - cap : 0; i < rows.size(); ++i) {
        // Those that would have gone meanwhile stay away; the others live out what is left of their time.
        const double left = GetItemSlot::kLifeSeconds - (now - rows[i].at);
        if (left > 0) ShowFeedRow(rows[i].text, rows[i].fill, static_cast<float>(left));
    }
    if (const Ref<Grid> grid = GetItemUIGrid()) grid->Reposition();
}

Ref<GetItemSlot> UiManager::AcquireGetItemSlot() {
    if (!GetItemUIGrid() || !GetItemSlotTemplate) return nullptr;
    const Ref<Node> feed = GetItemGrid->node;
    // At least 1, so that there is room for the new row. With a cap of 3 and 3 rows standing, the
    // first child goes and the clone becomes the third.
    const int cap = std::clamp(feedRowCap, 1, GET_ITEM_SLOT_MAX);
    while (feed->ChildCount() >= cap) feed->Child(0)->Destroy();

    const Ref<GetItemSlot> row = CloneOf(GetItemSlotTemplate, feed);
    row->node->SetActive(true);
    return row;
}

// Empties only these queues: rows in awaitedRows and the gold being summed stay.
void UiManager::ClearQueuesInven() {
    getItemQueue.clear();
    getMaterialQueue.clear();
    getJewelQueue.clear();
    getPieceQueue.clear();
    getUseItemQueue.clear();
}

}  // namespace vorlane
