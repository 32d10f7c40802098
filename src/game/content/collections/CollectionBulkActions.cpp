// The buttons that unlock or enhance a whole tab at once.

#include "game/content/collections/CollectionBulkActions.h"

#include <vector>

#include "base/Enum.h"
#include "base/Format.h"
#include "engine/Errors.h"
#include "game/actions/NetworkManager.h"
#include "game/content/collections/CollectionBonus.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CollectionCellData.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/CollectionTables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Button.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// Adds bulk buttons to the title popup and the enhancement popup and carries out what they do. A
// press goes from the button to a popup method, which passes itself to the static method of the
// same name here. That method takes a bonus snapshot, picks the rows that pass the shared tests,
// sends them to NetworkManager and changes the account or the cells in the callback. It ends with
// a bonus notification and a toast whose suffix is worked out from the snapshot, so the snapshot
// must come before the first change. Titles go out as one list, while enhancement sets go one
// request at a time inside a save transaction.
constexpr int kReceived = ToInt(COLLECTION_STATE::RECEIVED);

// Drops the text silently when there is no UISystem to show it.
void Toast(const std::string& text) {
    if (UISystem::Instance) UISystem::Instance->SetMsg(text);
}

}  // namespace

// The fallback also serves when the lookup hands back the key itself, so a raw key does not reach
// the screen.
std::string CollectionBulkActions::Txt(std::string_view key, std::string_view fallback) {
    if (!UiManager::Instance) return std::string(fallback);
    const std::string text = UiManager::GetText(key);
    return text.empty() || text == key ? std::string(fallback) : text;
}

// Only x and y of the position are used; the size comes from BTN_W and BTN_H.
Ref<Button> CollectionBulkActions::MakeButton(Ref<Node> parent, std::string_view label, Vec3 localPos, Click onClick) {
    if (!parent) return nullptr;
    const auto button = Theme::SecondButton(parent, "BulkActionBtn", Wording(std::string(label)),
                                            {localPos.x, localPos.y, BTN_W, BTN_H}, std::move(onClick));
    return button;
}

void CollectionBulkActions::AttachTitle(Ref<UICollectionTitle> ui) {
    if (!ui) return;
    Errors::Guard("[CollectionBulk] title button", [&] {
        // The row takes the button when the layout built one; otherwise the popup's own node does,
        // with the same local position.
        const Ref<Node> parent = ui->bulkButtonRow ? ui->bulkButtonRow : ui->node;
        MakeButton(parent, Txt("UI_Collection_BulkUnlock_Title", "모두 해금"), TITLE_BTN_POS,
                   CLICK_ON(ui, UnlockAllTitles));
    });
}

void UICollectionTitle::UnlockAllTitles() {
    CollectionBulkActions::UnlockAllTitles(this);
}

void CollectionBulkActions::UnlockAllTitles(Ref<UICollectionTitle> ui) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return;
    // The keys are fixed before the request, and the callback marks and counts this same list
    // rather than testing the titles again.
    std::vector<int> targets;
    for (const Tables::Collection_title& row : Tables::Collection_title::data()) {
        if (IsTitleUnlockable(*account, row)) targets.push_back(row.key);
    }
    // An empty list ends here, so no request is sent and no guide mission is counted.
    if (targets.empty()) {
        Toast(Txt("UI_Collection_BulkUnlock_None", "해금 가능한 칭호가 없습니다."));
        return;
    }

    const double before = CollectionBonus::Snapshot();
    NetworkManager::Instance()->UnLockCollectionTitle(targets, [ui, targets, before] {
        // This stands outside the popup test below, so the bonus, the guide mission and the toast
        // follow even when there is no popup or grid to redraw.
        CollectionBonus::NotifyDataChanged();
        if (ui && ui->slotReuseGrid) {
            for (const auto& record : ui->slotReuseGrid->Records()) {
                const auto cell = std::dynamic_pointer_cast<CollectionTitleCellData>(record);
                // The cells hold their own copy of the state, so it must be set before
                // RefreshCells. Records of another cell type fail the cast and are passed over.
                if (cell && std::ranges::find(targets, cell->key) != targets.end()) cell->slotState = kReceived;
            }
            ui->RefreshCells();
            ui->ActiveCollectionTypeTabNotimg();
        }
        if (UIGuideMisstion::Instance) {
            // The mission advances by the number of titles, not by one per press: 7 targets add 7.
            UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::UNLOCK,
                                                               ToInt(GUIDEMISSION_COLLECTION_UNLOCK::TITLE),
                                                               static_cast<std::int64_t>(targets.size()));
        }
        Toast(Utility::FmtSafe(Txt("UI_Collection_BulkUnlock_Result", "일괄 해금 {0}건 완료"), targets.size()) +
              CollectionBonus::GainSuffix(before));
    });
}

// ---- The enhancement collection ----

namespace {

/// The displayed sets of a tab, in ascending key.
std::vector<const Tables::Collection_Enhance*> SetsOf(int classification) {
    std::vector<const Tables::Collection_Enhance*> rows;
    for (const Tables::Collection_Enhance& row : Tables::Collection_Enhance::data()) {
        if (row.Collection_Enhance_Classification == classification && row.Display == 1) rows.push_back(&row);
    }
    std::ranges::stable_sort(rows, {}, &Tables::Collection_Enhance::key);
    return rows;
}

// Null both when the classification has no page and when the page has no such key; callers read
// either as a set not yet unlocked.
std::shared_ptr<CollectionEnhanceData> RecordOf(AccountManager& account, int classification, int key) {
    const auto* page = account.collectionEnhanceDic.Find(classification);
    return page ? FindRecord(*page, &CollectionEnhanceData::CollectionKey, key) : nullptr;
}

/// After a press that changed something: the wallet is kept, the tab shows the new states and the badges follow.
void AfterChanges(const Ref<UICollection_Enhance>& ui) {
    // The callers' transaction scope is still open here, so this falls inside it with the
    // payments.
    NetworkManager::Instance()->RenewalGoods();
    if (!ui) return;
    // The popup method wants a tab index, not a classification: TabOf turns 3 into 2, and 6 into
    // 4.
    ui->SetEnhanceTypeTabObj(CollectionBulkActions::TabOf(ui->collection_SubType));
    ui->ActiveCollectionTypeTabNotimg();
}

}  // namespace

void CollectionBulkActions::AttachEnhance(Ref<UICollection_Enhance> ui) {
    if (!ui) return;
    Errors::Guard("[CollectionBulk] enhancement buttons", [&] {
        const Ref<Node> parent = ui->bulkButtonRow ? ui->bulkButtonRow : ui->node;
        MakeButton(parent, Txt("UI_Collection_BulkUnlock", "모두 해금"), ENHANCE_BTN_POS,
                   CLICK_ON(ui, UnlockAllEnhance));
        MakeButton(parent, Txt("UI_Collection_BulkEnhance", "모두 강화"), ENHANCE_ALL_BTN_POS,
                   CLICK_ON(ui, EnhanceAllInTab));
    });
}

void UICollection_Enhance::UnlockAllEnhance() {
    CollectionBulkActions::UnlockAllEnhance(this);
}

void UICollection_Enhance::EnhanceAllInTab() {
    CollectionBulkActions::EnhanceAllInTab(this);
}

void CollectionBulkActions::UnlockAllEnhance(Ref<UICollection_Enhance> ui) {
    const Ref<AccountManager> accountRef = AccountManager::Existing();
    if (!accountRef) return;
    AccountManager& account = *accountRef;
    const int cls = ui ? ui->collection_SubType : SUBTAB_CLS[0];
    const double before = CollectionBonus::Snapshot();
    // One press is one action: its payments and its records land together, or a kill could keep one without the other.
    const auto whole = SaveTransaction::Scope();
    int unlocked = 0;
    for (const Tables::Collection_Enhance* row : SetsOf(cls)) {
        // A set without members is left out before the members are tested, so it cannot be
        // unlocked here.
        if (row->Collection_Unlock_Enhance_Item.empty()) continue;
        const auto record = RecordOf(account, cls, row->key);
        // A missing record counts as locked, just like one whose state is 0.
        if (record && record->slotState > 0) continue;
        if (!AllUnlockItemsReady(account, *row)) continue;
        const std::int64_t cost = row->Collection_Enhance_Unlock_Goods_Count;
        // The goods that are paid are the ones to test, or a short balance would be floored to nothing for free.
        if (!HasGoods(account, row->Collection_Enhance_Goods, cost)) continue;
        const int key = row->key;
        const int goods = row->Collection_Enhance_Goods;
        // The next set's balance test counts on this payment having been made, so the loop needs
        // the callback to have run by then. Key, goods and cost are captured by value because they
        // belong to this pass.
        NetworkManager::Instance()->CollectionEnhance(key, cls, [&account, key, cls, goods, cost] {
            account.AddGoods(goods, -cost);
            account.SyncCollectionEnhanceData(key, cls, 1, 0, false);
        });
        ++unlocked;
    }
    // With nothing unlocked the redraw is skipped, but the notification and a toast with a count
    // of 0 still follow.
    if (unlocked > 0) AfterChanges(ui);
    CollectionBonus::NotifyDataChanged();
    Toast(Utility::FmtSafe(Txt("UI_Collection_BulkUnlock_Result", "일괄 해금 {0}건 완료"), unlocked) +
          CollectionBonus::GainSuffix(before));
}

void CollectionBulkActions::EnhanceAllInTab(Ref<UICollection_Enhance> ui) {
    const Ref<AccountManager> accountRef = AccountManager::Existing();
    if (!accountRef) return;
    AccountManager& account = *accountRef;
    const int cls = ui ? ui->collection_SubType : SUBTAB_CLS[0];
    const double before = CollectionBonus::Snapshot();
    const std::vector<const Tables::Collection_Enhance*> rows = SetsOf(cls);
    // Must stay a named local: it holds the transaction open until the method returns, over every
    // pass and AfterChanges.
    const auto whole = SaveTransaction::Scope();
    int done = 0;
    bool rose = true;
    // Passes spread the goods over the sets instead of draining them on the first. With 100 goods
    // and two ready sets costing 40 a step, the first pass raises both and leaves 20; the second
    // raises none, so rose stays false and the loop ends with done at 2.
    while (rose && done < MAX_ENHANCEMENTS) {
        rose = false;
        for (const Tables::Collection_Enhance* row : rows) {
            if (row->Collection_Unlock_Enhance_Item.empty()) continue;
            // Looked up again on every pass, since the callback of the pass before may have
            // changed the level and the max flag.
            const auto record = RecordOf(account, cls, row->key);
            // Unlike the bulk unlock, a missing or locked record is skipped: enhancing does not
            // unlock a set on the way.
            if (!record || record->slotState < 1 || record->maxEnhance) continue;
            const int n = record->enhanceCount;
            if (IsMaxEnhanced(*row, n) || !CanEnhanceAtLevel(account, *row, n)) continue;
            const std::int64_t cost = PriceAt(*row, n);
            if (!HasGoods(account, row->Collection_Enhance_Goods, cost)) continue;
            const int key = row->key;
            const int goods = row->Collection_Enhance_Goods;
            // Tested at n + 1, the level being stored, so the step that reaches the top also sets
            // the flag that keeps later passes off this set.
            const bool atMax = IsMaxEnhanced(*row, n + 1);
            NetworkManager::Instance()->CollectionEnhance(key, cls, [&account, key, cls, goods, cost, n, atMax] {
                account.AddGoods(goods, -cost);
                account.SyncCollectionEnhanceData(key, cls, 1, n + 1, atMax);
            });
            rose = true;
            // The break leaves only the inner loop; the same limit in the while condition then
            // stops the outer one, although rose is true.
            if (++done >= MAX_ENHANCEMENTS) break;
        }
    }
    if (done > 0) AfterChanges(ui);
    CollectionBonus::NotifyDataChanged();
    Toast(Utility::FmtSafe(Txt("UI_Collection_BulkEnhance_Result", "{0}회 강화 완료"), done) +
          CollectionBonus::GainSuffix(before));
}

void CollectionBulkActions::RefreshEnhanceTabNotis(Ref<UICollection_Enhance> ui) {
    if (!ui) return;
    Errors::Guard("[CollectionBulk] tab badges", [&] {
        // Bounded by both lists, because index t must name a mark and a classification alike; the
        // last tab, index 4, stands for classification 6.
        for (std::size_t t = 0; t < ui->topTabObjList.size() && t < std::size(SUBTAB_CLS); ++t) {
            // The list holds the tabs' marks, so the badge is looked for under the mark's parent.
            const Ref<Node> tab = ui->topTabObjList[t] ? ui->topTabObjList[t]->Parent() : nullptr;
            if (!tab) continue;
            Ref<Node> badge = tab->Find("NewObj");
            // The second name is tried only when the first is absent; a tab with neither is left
            // as it is.
            if (!badge) badge = tab->Find("SubTabNotiDot");
            if (!badge) continue;
            badge->SetActive(UICollection::HasEnhanceAvailable(SUBTAB_CLS[t]));
        }
    });
}

}  // namespace vorlane
