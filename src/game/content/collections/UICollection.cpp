/*
 * Opens the collection panels from the tab bar and decides which red dots show that something
 * waits to be claimed. The Has... tests search the account against the tables, which is costly, so
 * CurrentWaits keeps their answers beside a print of the inputs and runs them again only when the
 * print or the ability to pay has changed. The tab badges and the main badge both draw on those
 * kept answers. A new input to one of the tests must therefore also go into PrintWaitInputs or
 * PricesHeld, or the dots will go stale.
 */
#include "game/content/collections/UICollection.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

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
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/sound/SoundManager.h"

namespace vorlane {
namespace {

using Pages = OrderedMap<int, RecordList<CollectionData>>;

constexpr int kClear = ToInt(COLLECTION_STATE::CLEAR);
constexpr int kReceived = ToInt(COLLECTION_STATE::RECEIVED);
constexpr int kStatusSubKinds = 7;
// These two numbers are matched with the classification in the Collector table, while kMemory and
// kTruth are matched with the sortation in the combination table. Memory is thus 2 in one and 1 in
// the other, and the constants must not be swapped.
constexpr int kKnowledgeStatus = 1;
constexpr int kMemoryStatus = 2;
constexpr int kMemory = 1;
constexpr int kTruth = 2;

struct MainBadge {
    float lastTime = -999;
    // Means nothing until written is true. Before that the badge object may be in either state.
    bool lastValue = false;
    bool written = false;
};

MainBadge& Badge() {
    static MainBadge badge;
    // The static initialiser makes the registration happen once, on the first call.
    [[maybe_unused]] static const bool kept = RunState::Keep(badge);
    return badge;
}

bool AnyInState(const RecordList<CollectionData>& entries, int state) {
    return std::ranges::any_of(entries, [state](const auto& entry) { return entry && entry->slotSate == state; });
}

int CountInState(const RecordList<CollectionData>* entries, int state) {
    // A page the account does not have yet counts as 0.
    if (!entries) return 0;
    return static_cast<int>(
        std::ranges::count_if(*entries, [state](const auto& entry) { return entry && entry->slotSate == state; }));
}

/// Everything of the account and the tables that the tests of what waits read, written out in order: two equal prints
/// give equal answers. Building one costs a pass over these lists, where the tests search them for each row.
void PrintWaitInputs(const AccountManager& account, std::vector<std::int64_t>& print) {
    // Clearing keeps the buffer, so the frequent prints seldom need to allocate.
    print.clear();
    // Pushes the values from left to right, each widened to 64 bits, so that keys, flags and
    // addresses fit one list.
    const auto put = [&print](auto... values) { (print.push_back(static_cast<std::int64_t>(values)), ...); };
    // Tables read again are installed as new rows, which these addresses tell apart.
    const auto table = [&put](auto& rows) {
        // The first row's address is taken only if there is one, as begin() of an empty table must
        // not be dereferenced.
        put(reinterpret_cast<std::intptr_t>(&rows), rows.size(),
            rows.empty() ? 0 : reinterpret_cast<std::intptr_t>(&*rows.begin()));
    };
    table(Tables::Collection_Enhance::data());
    table(Tables::Collection_Combination::data());
    table(Tables::Collection_title::data());
    table(Tables::Collector::data());
    table(Tables::Exp::data());
    table(Tables::Item::data());
    // The balances count only through the prices they are held against, which `PricesHeld` follows, the experience
    // only through the level and a stack only through being there.
    put(reinterpret_cast<std::intptr_t>(&account), UICollection::MemoryTruthContentOpen, account.GetPlayerLevel(),
        account.BestStage());

    // The marks keep the boundaries in the print. Without an end mark, a record moving from the
    // end of one list to the start of the next could leave the same numbers in the same order.
    constexpr std::int64_t kNone = -1;
    constexpr std::int64_t kEnd = -2;
    const auto each = [&](const auto& list, const auto& fields) {
        for (const auto& record : list) {
            if (record) {
                fields(*record);
            } else {
                put(kNone);
            }
        }
        put(kEnd);
    };
    // Going from 5 copies to 4 leaves the print as it was, while going from 1 to 0 changes it.
    each(account.ItemList, [&](const InvenItem& item) { put(item.ItemKey, item.Count >= 1, item.EnhanceCount); });
    each(account.MercenaryList, [&](const MercenaryInfo& mer) { put(mer.MercenaryKey, mer.isGet, mer.Level); });
    each(account.PetList, [&](const PetInfo& pet) { put(pet.PetKey, pet.isGet, pet.Level); });
    each(account.SkillInfoList, [&](const SkillInfo& skill) { put(skill.key, skill.isGet, skill.level); });
    each(account.RelicList, [&](const InvenRelic& relic) { put(relic.RelicKey, relic.EnhancementCount); });
    each(account.CostumeList, [&](const InvenCostume& costume) { put(costume.key, costume.isGet); });

    const auto entry = [&](const CollectionData& data) {
        // The length goes before the keys, so the end of one entry's keys cannot be read as the
        // start of the next entry.
        put(data.tbKey, data.slotSate, data.listKey.size());
        for (const int key : data.listKey) put(key);
    };
    for (const auto* pages :
         {&account.collectionKnowledgeDic, &account.collectionMemoryDic, &account.collectionTruthDic}) {
        for (const auto& [page, entries] : *pages) {
            put(page);
            each(entries, entry);
        }
        put(kEnd);
    }
    // The count and the maximum flag are printed with the state, since each step changes what the
    // next one asks for.
    for (const auto& [page, entries] : account.collectionEnhanceDic) {
        put(page);
        each(entries, [&](const CollectionEnhanceData& data) {
            put(data.CollectionKey, data.slotState, data.enhanceCount, data.maxEnhance);
        });
    }
    put(kEnd);
    each(account.collectionTitleList, entry);
    for (const auto* taken : {&account.knowledgeCollectionStatus, &account.memoryCollectionStatus}) {
        // The size comes first here too, as these lists grow with the claims and have no end mark.
        put(taken->size());
        for (const int rung : *taken) put(rung);
    }
}

/// The goods and prices that the enhancements' test holds the balances against, for the records printed with them.
std::vector<std::pair<int, std::int64_t>> PricesHeld(const AccountManager& account) {
    std::vector<std::pair<int, std::int64_t>> prices;
    for (const Tables::Collection_Enhance& row : Tables::Collection_Enhance::data()) {
        // The filter must stay the same as in HasEnhanceAvailable, or a price that its test looks
        // at would not be followed.
        if (row.Display != 1 || row.Collection_Unlock_Enhance_Item.empty()) continue;
        const auto* page = account.collectionEnhanceDic.Find(row.Collection_Enhance_Classification);
        const auto record = page ? FindRecord(*page, &CollectionEnhanceData::CollectionKey, row.key) : nullptr;
        // The price is the one at the present count, and an entry without a record is priced at
        // count 0. Any advance changes the printed count, which has CurrentWaits collect the
        // prices again.
        prices.emplace_back(row.Collection_Enhance_Goods,
                            CollectionBulkActions::PriceAt(row, record ? record->enhanceCount : 0));
    }
    // Sorting has to come first, because unique only drops equal neighbours. The pairs (7, 100),
    // (7, 250), (7, 100) end up as two, so a price that many rows share is checked once.
    std::ranges::sort(prices);
    const auto [first, last] = std::ranges::unique(prices);
    prices.erase(first, last);
    return prices;
}

/// Whether each price can be paid now.
void PrintAffordable(const AccountManager& account, const std::vector<std::pair<int, std::int64_t>>& prices,
                     std::vector<bool>& print) {
    print.clear();
    // The answers stand in the order of the prices, so two prints compare only if made from the
    // same price list. With a price of 100, a balance falling from 150 to 120 changes nothing,
    // while a fall to 90 flips the answer.
    for (const auto& [goods, price] : prices) print.push_back(CollectionBulkActions::HasGoods(account, goods, price));
}

/// What waits in each kind of collection, kept with the print of what it was worked out from.
struct Waits {
    // ActiveCollectionTypeTabNotimg unpacks these by position, so a change of order here must be
    // made there too.
    bool knowledge = false;
    bool memory = false;
    bool truth = false;
    bool title = false;
    bool status = false;
    bool enhance = false;

    bool Any() const { return knowledge || memory || truth || title || status || enhance; }
};

struct KeptWaits {
    Waits waits;
    // The inputs that the kept answers were worked out from; scratch takes the fresh print to
    // compare with it.
    std::vector<std::int64_t> print;
    std::vector<std::int64_t> scratch;
    // Belongs to print and is collected again only when print is replaced.
    std::vector<std::pair<int, std::int64_t>> prices;
    std::vector<bool> affordable;
    std::vector<bool> affordableNow;
    // False until the first answers are worked out, and again whenever there is no account, so
    // that an empty or old print is never taken for a match.
    bool known = false;
};

KeptWaits& Kept() {
    static KeptWaits kept;
    // Everything kept is dropped at the start of a new run, so no answer carries over from the one
    // before.
    [[maybe_unused]] static const bool forgotten = RunState::OnNewRun([] { kept = KeptWaits(); });
    return kept;
}

bool IsKnown(const AccountManager& account, int thingKey) {
    // A thing is known once its key is in the member list of some knowledge entry, whatever that
    // entry's state or page.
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
    // A panel that has no instance is passed over before the sound plays and before the open
    // popups are closed, so the tap then changes nothing.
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
    // The search goes over the table and not the account's list, since a locked title may have no
    // record to find.
    return std::ranges::any_of(Tables::Collection_title::data(), [&](const Tables::Collection_title& row) {
        return CollectionBulkActions::IsTitleUnlockable(*account, row);
    });
}

bool UICollection::StatusClassClaimable(int cls, const Pages* ownDic, const std::vector<int>* statusList) {
    if (!ownDic || Tables::Collector::data().empty()) return false;
    for (int sub = 1; sub <= kStatusSubKinds; ++sub) {
        // The list holds how many rungs are claimed, with kind 1 at index 0. A list too short for
        // the kind means that none are.
        const auto firstOpen = statusList && static_cast<int>(statusList->size()) >= sub ? (*statusList)[sub - 1] : 0;
        const int count = CountInState(ownDic->Find(sub), kReceived);
        int rung = 0;
        for (const Tables::Collector& row : Tables::Collector::data()) {
            if (row.CollectorClassification != cls || row.CollectorClassification_W != sub) continue;
            // Rungs are numbered by their order in the table, so the count must go up for each
            // matching row and has to stay in the first test. With 2 claimed, 12 received and
            // goals of 5, 10 and 15, rungs 0 and 1 are skipped and 15 is not reached; at 15
            // received the answer turns true.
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
        // Rows without members are left out here, because all_of is true for an empty list and
        // would report them as ready.
        if (row.Collection_Sortation != sortation || row.Display != 1 || row.Collection_Unlock_Item.empty()) continue;
        const auto* owned = ownDic->Find(row.Collection_Classification);
        // Any record at all rules the row out, whatever its state, so what waits is a set not yet
        // recorded whose members are all known.
        if (owned && FindRecord(*owned, &CollectionData::tbKey, row.key)) continue;
        if (std::ranges::all_of(row.Collection_Unlock_Item, [&](int key) { return IsKnown(*account, key); })) {
            return true;
        }
    }
    return false;
}

bool UICollection::HasMemoryClaimable() {
    const Ref<AccountManager> account = AccountManager::Existing();
    // While the content is closed nothing waits, however many members are known. The flag is part
    // of the print, so opening it brings fresh answers.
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
        // Classification 0 stands for all pages, as CurrentWaits uses it.
        if (classification != 0 && row.Collection_Enhance_Classification != classification) continue;
        const auto* page = account->collectionEnhanceDic.Find(row.Collection_Enhance_Classification);
        const auto record = page ? FindRecord(*page, &CollectionEnhanceData::CollectionKey, row.key) : nullptr;
        // An entry never enhanced has no record and is passed as null, so it can count as
        // available too.
        if (CollectionBulkActions::CanAdvance(*account, row, record.get())) return true;
    }
    return false;
}

namespace {

/// The answers of the tests, worked out again only when something they read has changed: the badges ask far more
/// often than the account changes, and each test searches the account's lists for every row of its table.
const Waits& CurrentWaits() {
    KeptWaits& kept = Kept();
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) {
        // The answers belong to an account, so the next one that appears starts from a full
        // calculation.
        kept.known = false;
        static const Waits kNothing;
        return kNothing;
    }
    PrintWaitInputs(*account, kept.scratch);
    // The balances are looked at only when the print matches, because the kept prices are valid
    // only for the kept print.
    if (kept.known && kept.scratch == kept.print) {
        PrintAffordable(*account, kept.prices, kept.affordableNow);
        if (kept.affordableNow == kept.affordable) return kept.waits;
    } else {
        // The swap makes the fresh print the kept one and leaves the old buffer for the next call,
        // without copying.
        std::swap(kept.print, kept.scratch);
        kept.prices = PricesHeld(*account);
    }
    // Reached both after a new print and when only the ability to pay has changed. It is recorded
    // beside the answers it goes with, or the next call would work them out again.
    PrintAffordable(*account, kept.prices, kept.affordable);
    kept.waits = Waits{.knowledge = UICollection::HasKnowledgeClaimable(),
                       .memory = UICollection::HasMemoryClaimable(),
                       .truth = UICollection::HasTruthClaimable(),
                       .title = UICollection::HasTitleClaimable(),
                       .status = UICollection::HasStatusClaimable(),
                       .enhance = UICollection::HasEnhanceAvailable(0)};
    kept.known = true;
    return kept.waits;
}

}  // namespace

bool UICollection::HasAnyCollectionClaimable() {
    return CurrentWaits().Any();
}

// ---- Badges ----

void UICollection::ActiveCollectionTypeTabNotimg() {
    const auto [knowledge, memory, truth, title, status, enhance] = CurrentWaits();

    // A badge is told apart by the name of the tab it sits on, so renaming a tab in the layout can
    // turn its dot off. The first match wins: the bottom bar goes before all names, and Status
    // before the kinds, so a name with both Status and Knowledge shows the status answer.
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
        // A badge that matches none of the names is hidden.
        badge->SetActive(shown);
    }
    RefreshMainCollectionNoti(true);
}

bool UICollection::CloseBonusBreakdown() {
    const Ref<CollectionBonusHeader> header = node->GetInChildren<CollectionBonusHeader>(Search::All);
    // False tells the caller that there was no open breakdown, so nothing was closed.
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
    // The first write is never held back, and force skips only the wait. A forced call still
    // leaves the object alone if the answer is the same.
    if (!force && badge.written && now - badge.lastTime < MAIN_NOTI_MIN_INTERVAL) return;
    // The time is noted before the answer is compared, so an unchanged answer also starts the wait
    // again.
    badge.lastTime = now;
    const bool value = HasAnyCollectionClaimable();
    // The written flag is needed because lastValue starts as false: a first answer of false must
    // still reach the object, which may be showing.
    if (badge.written && value == badge.lastValue) return;
    badge.written = true;
    badge.lastValue = value;
    manager->CollectionNewObj->SetActive(value);
}

}  // namespace vorlane
