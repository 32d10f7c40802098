// Fuses spare copies of equipment, five at a time, into items of the next grade.

#include <algorithm>
#include <numeric>

#include "base/Random.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/save/SaveJson.h"
#include "game/foundation/tables/Define.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/Debug.h"
#include "game/stats/balance/EquipDupRule.h"

namespace vorlane {

namespace {

using Candidates = std::vector<const Tables::Item*>;

constexpr int kCopiesPerCombine = 5;
constexpr int kQualities = 6;
constexpr int kGrades = 9;
constexpr int kPercent = 100;
constexpr int kPerMille = 1000;

// The numbers are the job groups that callers of CombiningEquipItem pass as jobType.
enum class JobGroup { Hero = 0, Mercenaries = 1, Pets = 2 };

/// The weights of the outcomes 1 to `count`.
std::vector<int> Weights(std::string_view nameFormat, int count) {
    std::vector<int> weights;
    for (int outcome = 1; outcome <= count; ++outcome) {
        weights.push_back(Tables::Define::Int(Format(nameFormat, outcome), 0));
    }
    return weights;
}

std::vector<int> QualityWeights() {
    return Weights("Combine_Quality_Grade_{0}", kQualities);
}

/// An outcome from 1; also 1 when the roll lies beyond all the weights.
int PickWeighted(const std::vector<int>& weights, int total) {
    // Each weight is taken off the roll until it drops below zero. With weights 50, 30 and 20, a
    // roll of 60 becomes 10 and then -20, which gives outcome 2.
    int roll = Random::Range(0, total);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        roll -= weights[i];
        if (roll < 0) return static_cast<int>(i) + 1;
    }
    return 1;
}

/// Incomplete weights would turn every result into the lowest quality, so nothing is spent then.
bool QualityWeightsComplete(std::string_view errorEnding) {
    const std::vector<int> weights = QualityWeights();
    const int sum = std::accumulate(weights.begin(), weights.end(), 0);
    if (sum < kPercent) Debug::LogError("[합성] 품질 확률표 이상(합계 {0}/100) — {1}", sum, errorEnding);
    // A sum above 100 passes as well, but the roll still spans only 100, so weight beyond the
    // first 100 points is never reached.
    return sum >= kPercent;
}

// Mercenary jobs are tested as a range, which relies on their codes lying between MER_BOW and
// MER_ALL. An unknown group matches no job, so nothing is combined for it.
bool IsInJobGroup(int job, int group) {
    switch (static_cast<JobGroup>(group)) {
        case JobGroup::Hero: return job == ToInt(ITEM_JOB::CHAR);
        case JobGroup::Mercenaries: return job >= ToInt(ITEM_JOB::MER_BOW) && job <= ToInt(ITEM_JOB::MER_ALL);
        case JobGroup::Pets: return job == ToInt(ITEM_JOB::PET);
    }
    return false;
}

Candidates OutputsOfGrade(const Tables::Item& input, int grade) {
    Candidates rows;
    for (const Tables::Item& row : Tables::Item::data()) {
        const bool fits = row.ItemType == input.ItemType && row.Job == input.Job && row.ItemGrade == grade;
        if (fits && !ItemProtect::IsCombineOutputBlocked(&row)) rows.push_back(&row);
    }
    return rows;
}

/// At the top grade, combining draws a new quality instead.
Candidates OutputsOf(const Tables::Item& input) {
    // A grade 4 item yields grade 5 rows if there are any that are not blocked, otherwise grade 4
    // rows again. If its quality is already 6, the empty list is returned instead, and
    // CombineOneStack then leaves the stack alone.
    Candidates next = OutputsOfGrade(input, input.ItemGrade + 1);
    if (!next.empty() || input.Quality_Grade >= kQualities) return next;
    return OutputsOfGrade(input, input.ItemGrade);
}

// The first candidate of the drawn quality wins; if none has it, every candidate is equally
// likely. The list must not be empty, or `at` throws.
int PickOutputKey(const Candidates& candidates, const std::vector<int>& qualityWeights) {
    const auto match =
        std::ranges::find(candidates, PickWeighted(qualityWeights, kPercent), &Tables::Item::Quality_Grade);
    if (match != candidates.end()) return (*match)->key;
    return candidates.at(Random::Range(0, static_cast<int>(candidates.size())))->key;
}

void AddToInventory(int itemKey, int count) {
    RecordList<InvenItem>& items = AccountManager::Instance()->ItemList;
    std::shared_ptr<InvenItem> stack = FindRecord(items, &InvenItem::ItemKey, itemKey);
    if (!stack) {
        stack = AppendRecord(items, &InvenItem::ItemKey, itemKey);
        AccountManager::EnsureEquipAbilities(stack);
    }
    // The addition saturates, so a huge stack stops at the limit instead of wrapping round to a
    // negative count, which SaveCombinedItems would erase.
    stack->Count = SaturatingAdd(stack->Count, count);
}

}  // namespace

void LocalDataManager::CombiningEquipItem(int itemType, int jobType, const CombineCallback& success) {
    CombineResults results;
    if (QualityWeightsComplete("합성 중단(재료 미소모). Define 테이블 로드 확인 필요")) {
        // The list is copied because CombineOneStack may append to the account's own list during
        // the loop. The copied pointers still lead to the live records, so a later stack that has
        // just received items can be combined further in the same run, while newly appended stacks
        // wait for the next one. Results list what was produced, even if part of it was used up
        // again.
        const RecordList<InvenItem> stacks = AccountManager::Instance()->ItemList;
        for (const auto& stack : stacks) {
            const Tables::Item* row = Tables::Item::Get(stack->ItemKey);
            if (row && row->ItemType == itemType && IsInJobGroup(row->Job, jobType)) CombineOneStack(stack, results);
        }
        SaveCombinedItems();
    }
    // The callback runs even when the weights were rejected, with empty results, so the caller
    // gets an answer either way.
    if (success) success(results);
}

void LocalDataManager::CombiningEquipItemSingle(int itemKey, const CombineCallback& success) {
    CombineResults results;
    if (QualityWeightsComplete("단일 합성 중단(재료 미소모)")) {
        // A key that is not held gives a null stack, which CombineOneStack ignores.
        CombineOneStack(FindRecord(AccountManager::Instance()->ItemList, &InvenItem::ItemKey, itemKey), results);
        SaveCombinedItems();
    }
    if (success) success(results);
}

void LocalDataManager::CombineOneStack(const std::shared_ptr<InvenItem>& item, CombineResults& results) {
    const Tables::Item* row = item ? Tables::Item::Get(item->ItemKey) : nullptr;
    if (!row || ItemProtect::IsCombineBlocked(row)) return;
    // Reserved copies are set aside before dividing. Of 12 copies with 1 reserved, 11 / 5 allows 2
    // combines, which spend 10 and leave 2.
    const int combines = (item->Count - EquipDupRule::ReservedCount(item)) / kCopiesPerCombine;
    if (combines < 1) return;
    const Candidates candidates = OutputsOf(*row);
    if (candidates.empty()) return;

    const std::vector<int> weights = QualityWeights();
    OrderedMap<int, int> produced;
    // Draws are gathered per output key, so each key is added to the inventory and the results
    // once with its total. Materials are deducted only after the draws have succeeded.
    for (int i = 0; i < combines; ++i) ++produced[PickOutputKey(candidates, weights)];

    item->Count -= combines * kCopiesPerCombine;
    for (const auto& [key, count] : produced) {
        AddToInventory(key, count);
        FindOrAppendRecord(results, &InvenItem::ItemKey, key)->Count += count;
    }
}

void LocalDataManager::SaveCombinedItems() {
    RecordList<InvenItem>& items = AccountManager::Instance()->ItemList;
    // Emptied stacks are dropped here rather than while combining, and this covers every record
    // with a count below 1, not just those combined now.
    std::erase_if(items, [](const auto& item) { return item->Count < 1; });
    SaveJson(ItemListPath(), items);
}

// Unlike the combining methods, this does not check the weights first, so a roll beyond an
// incomplete table gives quality 1.
int LocalDataManager::PickCombineQuality() {
    return PickWeighted(QualityWeights(), kPercent);
}

int LocalDataManager::PickCombineGrade() {
    // Grade weights are parts of 1000, where quality weights are parts of 100.
    return PickWeighted(Weights("Combine_Item_Grade_{0}", kGrades), kPerMille);
}

// Gives 0 when no row has this type and job. Rows blocked as combine outputs count too.
int LocalDataManager::MaxItemGrade(int itemType, int job) {
    int highest = 0;
    for (const Tables::Item& row : Tables::Item::data()) {
        if (row.ItemType == itemType && row.Job == job) highest = std::max(highest, row.ItemGrade);
    }
    return highest;
}

}  // namespace vorlane
