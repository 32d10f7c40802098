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
#include "game/foundation/records/CollectionCellData.h"
#include "game/foundation/tables/CollectionTables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Button.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr int kReceived = ToInt(COLLECTION_STATE::RECEIVED);

void Toast(const std::string& text) {
    if (UISystem::Instance) UISystem::Instance->SetMsg(text);
}

}  // namespace

std::string CollectionBulkActions::Txt(std::string_view key, std::string_view fallback) {
    if (!UiManager::Instance) return std::string(fallback);
    const std::string text = UiManager::GetText(key);
    return text.empty() || text == key ? std::string(fallback) : text;
}

Ref<Button> CollectionBulkActions::MakeButton(Ref<Node> parent, std::string_view label, Vec3 localPos, Click onClick) {
    if (!parent) return nullptr;
    const auto button = Theme::SecondButton(parent, "BulkActionBtn", Wording(std::string(label)),
                                            {localPos.x, localPos.y, BTN_W, BTN_H}, std::move(onClick));
    return button;
}

void CollectionBulkActions::AttachTitle(Ref<UICollectionTitle> ui) {
    if (!ui) return;
    Errors::Guard("[CollectionBulk] title button", [&] {
        const Ref<Node> parent = ui->bulkButtonRow ? ui->bulkButtonRow : ui->node;
        MakeButton(parent, Txt("UI_Collection_BulkUnlock_Title", "모두 해금"), TITLE_BTN_POS,
                   Click([ui] { UnlockAllTitles(ui); }));
    });
}

void CollectionBulkActions::UnlockAllTitles(Ref<UICollectionTitle> ui) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return;
    std::vector<int> targets;
    for (const Tables::Collection_title& row : Tables::Collection_title::data()) {
        if (IsTitleUnlockable(*account, row)) targets.push_back(row.key);
    }
    if (targets.empty()) {
        Toast(Txt("UI_Collection_BulkUnlock_None", "해금 가능한 칭호가 없습니다."));
        return;
    }

    const double before = CollectionBonus::Snapshot();
    NetworkManager::Instance()->UnLockCollectionTitle(targets, [ui, targets, before] {
        CollectionBonus::NotifyDataChanged();
        if (ui && ui->slotReuseGrid) {
            for (const auto& record : ui->slotReuseGrid->Records()) {
                const auto cell = std::dynamic_pointer_cast<CollectionTitleCellData>(record);
                if (cell && std::ranges::find(targets, cell->key) != targets.end()) cell->slotState = kReceived;
            }
            ui->RefreshCells();
            ui->ActiveCollectionTypeTabNotimg();
        }
        if (UIGuideMisstion::Instance) {
            UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::UNLOCK,
                                                               ToInt(GUIDEMISSION_COLLECTION_UNLOCK::TITLE),
                                                               static_cast<std::int64_t>(targets.size()));
        }
        Toast(Utility::FmtSafe(Txt("UI_Collection_BulkUnlock_Result", "일괄 해금 {0}건 완료"), targets.size()) +
              CollectionBonus::GainSuffix(before));
    });
}

}  // namespace vorlane
