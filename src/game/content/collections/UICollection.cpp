#include "game/content/collections/UICollection.h"

#include <algorithm>

#include "base/Enum.h"
#include "base/RunState.h"
#include "engine/Time.h"
#include "game/content/collections/CollectionBonusHeader.h"
#include "game/content/collections/CollectionBulkActions.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/CollectionTables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/sound/SoundManager.h"

namespace vorlane {
namespace {

using Pages = OrderedMap<int, RecordList<CollectionData>>;

constexpr int kClear = ToInt(COLLECTION_STATE::CLEAR);
constexpr int kReceived = ToInt(COLLECTION_STATE::RECEIVED);
constexpr int kStatusSubKinds = 7;
constexpr int kKnowledgeStatus = 1;
constexpr int kMemoryStatus = 2;
constexpr int kMemory = 1;
constexpr int kTruth = 2;

struct MainBadge {
    float lastTime = -999;
    bool lastValue = false;
    bool written = false;
};

MainBadge& Badge() {
    static MainBadge badge;
    [[maybe_unused]] static const bool kept = RunState::Keep(badge);
    return badge;
}

bool AnyInState(const RecordList<CollectionData>& entries, int state) {
    return std::ranges::any_of(entries, [state](const auto& entry) { return entry && entry->slotSate == state; });
}

int CountInState(const RecordList<CollectionData>* entries, int state) {
    if (!entries) return 0;
    return static_cast<int>(
        std::ranges::count_if(*entries, [state](const auto& entry) { return entry && entry->slotSate == state; }));
}

bool IsKnown(const AccountManager& account, int thingKey) {
    return std::ranges::any_of(account.collectionKnowledgeDic, [thingKey](const auto& page) {
        return std::ranges::any_of(page.second, [thingKey](const auto& entry) {
            return entry && std::ranges::find(entry->listKey, thingKey) != entry->listKey.end();
        });
    });
}

}  // namespace

// ---- The tab bar ----

template <class Target>
void UICollection::OpenCollection() {
    const Ref<UiManager> manager = UiManager::Instance;
    if (!manager || !manager->isReadyOpenPopup || !Target::Instance) return;
    if (const Ref<SoundManager> sound = SoundManager::Existing()) sound->PlayEffect(SOUND_EFFECT::NO_34);
    manager->CloseAllPopup();
    manager->OpenPopup(Target::Instance);
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->TabClickArrow(Target::Instance, 2, 1);
}

void UICollection::OnClickKnowledgeTab() {
    OpenCollection<UICollection_Knewledge>();
}

void UICollection::OnClickEnhanceTab() {
    OpenCollection<UICollection_Enhance>();
}

void UICollection::OnMemoryTab() {
    OpenCollection<UICollection_Memory>();
}

void UICollection::OnClickTruthTab() {
    OpenCollection<UICollection_Enhance>();
}

void UICollection::OnClickTitleTab() {
    OpenCollection<UICollectionTitle>();
}

void UICollection::OnClickRetantionOptionTab() {
    OpenCollection<UICollectionRetentionEffect>();
}

void UICollection::OnClickCollectionStatus() {
    OpenCollection<UICollectionStatus>();
}

// ---- What waits ----

bool UICollection::HasKnowledgeClaimable() {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return false;
    return std::ranges::any_of(account->collectionKnowledgeDic,
                               [](const auto& page) { return AnyInState(page.second, kClear); });
}

bool UICollection::HasTitleClaimable() {
    // Titles are written unlocked or not at all, so what waits is a goal reached by a title still locked.
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return false;
    return std::ranges::any_of(Tables::Collection_title::data(), [&](const Tables::Collection_title& row) {
        return CollectionBulkActions::IsTitleUnlockable(*account, row);
    });
}

bool UICollection::StatusClassClaimable(int cls, const Pages* ownDic, const std::vector<int>* statusList) {
    if (!ownDic || Tables::Collector::data().empty()) return false;
    for (int sub = 1; sub <= kStatusSubKinds; ++sub) {
        const auto firstOpen = statusList && static_cast<int>(statusList->size()) >= sub ? (*statusList)[sub - 1] : 0;
        const int count = CountInState(ownDic->Find(sub), kReceived);
        int rung = 0;
        for (const Tables::Collector& row : Tables::Collector::data()) {
            if (row.CollectorClassification != cls || row.CollectorClassification_W != sub) continue;
            if (rung++ >= firstOpen && row.CollectorGoal <= count) return true;
        }
    }
    return false;
}

bool UICollection::HasStatusClaimable() {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return false;
    return StatusClassClaimable(kKnowledgeStatus, &account->collectionKnowledgeDic,
                                &account->knowledgeCollectionStatus) ||
           StatusClassClaimable(kMemoryStatus, &account->collectionMemoryDic, &account->memoryCollectionStatus);
}

bool UICollection::CombinationClaimable(int sortation, const Pages* ownDic) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account || !ownDic) return false;
    for (const Tables::Collection_Combination& row : Tables::Collection_Combination::data()) {
        if (row.Collection_Sortation != sortation || row.Display != 1 || row.Collection_Unlock_Item.empty()) continue;
        const auto* owned = ownDic->Find(row.Collection_Classification);
        if (owned && FindRecord(*owned, &CollectionData::tbKey, row.key)) continue;
        if (std::ranges::all_of(row.Collection_Unlock_Item, [&](int key) { return IsKnown(*account, key); })) {
            return true;
        }
    }
    return false;
}

bool UICollection::HasMemoryClaimable() {
    const Ref<AccountManager> account = AccountManager::Existing();
    return MemoryTruthContentOpen && account && CombinationClaimable(kMemory, &account->collectionMemoryDic);
}

bool UICollection::HasTruthClaimable() {
    const Ref<AccountManager> account = AccountManager::Existing();
    return MemoryTruthContentOpen && account && CombinationClaimable(kTruth, &account->collectionTruthDic);
}

bool UICollection::HasEnhanceAvailable(int classification) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return false;
    for (const Tables::Collection_Enhance& row : Tables::Collection_Enhance::data()) {
        if (row.Display != 1 || row.Collection_Unlock_Enhance_Item.empty()) continue;
        if (classification != 0 && row.Collection_Enhance_Classification != classification) continue;
        const auto* page = account->collectionEnhanceDic.Find(row.Collection_Enhance_Classification);
        const auto record = page ? FindRecord(*page, &CollectionEnhanceData::CollectionKey, row.key) : nullptr;
        if (CollectionBulkActions::CanAdvance(*account, row, record.get())) return true;
    }
    return false;
}

bool UICollection::HasAnyCollectionClaimable() {
    return HasKnowledgeClaimable() || HasMemoryClaimable() || HasTruthClaimable() || HasTitleClaimable() ||
           HasStatusClaimable() || HasEnhanceAvailable(0);
}

// ---- Badges ----

void UICollection::ActiveCollectionTypeTabNotimg() {
    const bool knowledge = HasKnowledgeClaimable();
    const bool memory = HasMemoryClaimable();
    const bool truth = HasTruthClaimable();
    const bool title = HasTitleClaimable();
    const bool status = HasStatusClaimable();
    const bool enhance = HasEnhanceAvailable(0);

    for (const Ref<Node>& badge : notiImage) {
        if (!badge) continue;
        const Ref<Node> tab = badge->Parent();
        const Ref<Node> bar = tab ? tab->Parent() : nullptr;
        const std::string name = tab ? tab->Name() : std::string();
        const auto has = [&name](std::string_view part) { return name.find(part) != std::string::npos; };
        bool shown = false;
        if (bar && bar->Name().find("Bottom") != std::string::npos) {
            shown = status;
        } else if (has("Status")) {
            shown = status;
        } else if (has("Knowledge")) {
            shown = knowledge;
        } else if (has("Truth")) {
            shown = truth;
        } else if (has("Title")) {
            shown = title;
        } else if (has("Enhance")) {
            shown = enhance;
        } else if (has("Memory")) {
            shown = memory;
        }
        badge->SetActive(shown);
    }
    RefreshMainCollectionNoti(true);
}

bool UICollection::CloseBonusBreakdown() {
    const Ref<CollectionBonusHeader> header = node->GetInChildren<CollectionBonusHeader>(Search::All);
    if (!header || !header->breakdownRoot || !header->breakdownRoot->ActiveSelf()) return false;
    header->CloseBreakdown();
    return true;
}

void UICollection::CheckCollectionNotiImage() {
    RefreshMainCollectionNoti(true);
}

void UICollection::RefreshMainCollectionNoti(bool force) {
    const Ref<UiManager> manager = UiManager::Instance;
    if (!manager || !manager->CollectionNewObj) return;

    MainBadge& badge = Badge();
    const auto now = static_cast<float>(Time::Unscaled());
    if (!force && badge.written && now - badge.lastTime < MAIN_NOTI_MIN_INTERVAL) return;
    badge.lastTime = now;
    const bool value = HasAnyCollectionClaimable();
    if (badge.written && value == badge.lastValue) return;
    badge.written = true;
    badge.lastValue = value;
    manager->CollectionNewObj->SetActive(value);
}

}  // namespace vorlane
