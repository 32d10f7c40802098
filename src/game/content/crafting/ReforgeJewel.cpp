/*
 * Turns jewels of one kind into another of the same grade and pool, at a cost in material jewels
 * and stones. ReforgeGate holds the remote settings that open the feature and adjust its cost, and
 * the rest reads them through it. Menus take their lists, limits and plans from the query methods.
 * Execute and ExecuteBatch run the matching check again before they spend anything, then grant the
 * result and report through the completion, which receives a reason key on refusal.
 */
#include "game/content/crafting/ReforgeJewel.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "arcade/TuningShapes.h"
#include "base/Format.h"
#include "base/Json.h"
#include "base/RunState.h"
#include "game/actions/NetworkManager.h"
#include "game/content/inventory/UIInventory.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/Define.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/Debug.h"
#include "game/stats/tuning/RemoteDocument.h"

namespace vorlane {
namespace {

using GateState = ReforgeTuning;

GateState gate;
bool subscribed = false;
const bool kKept = RunState::Keep(gate, subscribed);

constexpr const char* kNotEnough = "UI_MANUFACTURING_NOT_ENOUGH_MATERIAL";
constexpr std::int64_t kMostBatch = 1'000'000;

AccountManager* Account() {
    return AccountManager::Instance().Get();
}

/// Spends jewels through the bag when it is there, which also tells the crafting dots.
void SpendJewel(int key, int amount, const std::string& reason) {
    const Tables::Jewel* row = Tables::Jewel::Get(key);
    if (UIInventory::Instance && row) {
        UIInventory::Instance->UseJewel(row, reason, amount);
    } else {
        NetworkManager::Instance()->UseJewel(key, amount, {}, reason);
    }
}

// A grade that costs no stones sends no request at all.
void SpendStones(int stones) {
    if (stones > 0) NetworkManager::Instance()->UseMaterial({ReforgeJewel::STONE_KEY}, {stones});
}

int GradeOf(int jewelKey) {
    const Tables::Jewel* row = Tables::Jewel::Get(jewelKey);
    return row ? row->JewelGrade : 0;
}

}  // namespace

// ---- The gate ----

void ReforgeGate::EnsureSubscribed() {
    // The first question asked of the gate subscribes it. The flag is set before Follow, so a call
    // made during it would not subscribe twice.
    if (subscribed) return;
    subscribed = true;
    RemoteDocument::Follow("config/reforge", Apply, {.retrySeconds = RETRY_SEC});
}

void ReforgeGate::Apply(const Json& node) {
    gate = ReadReforge(node);
}

bool ReforgeGate::Open() {
    EnsureSubscribed();
    if (!gate._enabled) return false;
    const std::int64_t now = ServerClock::UtcNowMs();
    // A start or end below 1 leaves that side unbounded. The end itself is already closed: with an
    // end of 5000 the gate is open at 4999 and shut at 5000.
    return (gate._startMs < 1 || now >= gate._startMs) && (gate._endMs < 1 || now < gate._endMs);
}

int ReforgeGate::NeedCountOverride() {
    EnsureSubscribed();
    return gate._needCount;
}

bool ReforgeGate::GemMerge() {
    EnsureSubscribed();
    return gate._gemMerge;
}

// Reads the stored value without subscribing, so it follows the document only once
// EnsureSubscribed has run. A value below 1 means no end.
std::int64_t ReforgeGate::EndMs() {
    return gate._endMs;
}

// ---- Families and costs ----

int ReforgeJewel::NeedCount() {
    // A positive remote count wins over the table. The result is at least 1 in either case, which
    // lets MaxCount and BatchPlan divide by it.
    if (const int remote = ReforgeGate::NeedCountOverride(); remote > 0) return remote;
    const int table = Tables::Define::Int("Jewel_Reforge_Need_Count", 1);
    return table < 2 ? 1 : table;
}

// The cost of one result. Grades below 1, which include the 0 of an unknown jewel, cost nothing,
// and grades above 9 cost the same as grade 9.
int ReforgeJewel::StoneCount(int grade) {
    if (grade < 1) return 0;
    if (grade <= 3) return Tables::Define::Int("Jewel_Reforge_Stone_1_3", 3);
    if (grade <= 5) return Tables::Define::Int("Jewel_Reforge_Stone_4_5", 4);
    if (grade <= 7) return Tables::Define::Int("Jewel_Reforge_Stone_6_7", 5);
    if (grade == 8) return Tables::Define::Int("Jewel_Reforge_Stone_8", 8);
    return Tables::Define::Int("Jewel_Reforge_Stone_9", 10);
}

// The pool comes from the jewel's type and the last two digits of its key. A type 3 key ending in
// 36 is in the enemy pool, or in the ally pool while GemMerge is on. The answer can therefore
// change with a remote update and should not be cached.
int ReforgeJewel::PoolOf(int jewelKey) {
    const Tables::Jewel* row = Tables::Jewel::Get(jewelKey);
    if (!row) return POOL_NONE;
    const int digits = jewelKey % 100;
    switch (row->JewelType) {
        case 1: return digits >= 1 && digits <= 9 ? POOL_JEWEL : POOL_NONE;
        case 2: return digits >= 20 && digits <= 22 ? POOL_RUNE : POOL_NONE;
        case 3:
            if (digits >= 33 && digits <= 35) return POOL_GEM_ALLY;
            if (digits == 36 || digits == 37) return ReforgeGate::GemMerge() ? POOL_GEM_ALLY : POOL_GEM_ENEMY;
            return POOL_NONE;
        default: return POOL_NONE;
    }
}

std::vector<const Tables::Jewel*> ReforgeJewel::ResultList(int pool, int grade) {
    std::vector<const Tables::Jewel*> results;
    if (pool == POOL_NONE || grade < 1 || !GradeGate::IsOpen(grade)) return results;
    for (const Tables::Jewel& row : Tables::Jewel::data()) {
        if (row.JewelGrade == grade && PoolOf(row.key) == pool) results.push_back(&row);
    }
    // A reforge needs a material that differs from its result, so a pool with a single jewel in
    // this grade offers nothing.
    if (results.size() <= 1) return {};
    std::ranges::stable_sort(results, {}, &Tables::Jewel::key);
    return results;
}

bool ReforgeJewel::IsReforgeable(int pool, int grade) {
    return ResultList(pool, grade).size() > 1;
}

// The list shares the account's own stack records and keeps their order. Without an account it is
// empty.
std::vector<std::shared_ptr<InvenJewel>> ReforgeJewel::MaterialCandidates(int pool, int grade) {
    std::vector<std::shared_ptr<InvenJewel>> candidates;
    const AccountManager* account = Account();
    if (!account) return candidates;
    for (const std::shared_ptr<InvenJewel>& stack : account->JewelList) {
        if (stack && stack->Count > 0 && GradeOf(stack->JewelKey) == grade && PoolOf(stack->JewelKey) == pool) {
            candidates.push_back(stack);
        }
    }
    return candidates;
}

// Summed in 64 bits, since several int counts together can exceed an int.
std::int64_t ReforgeJewel::OwnedTotal(int pool, int grade) {
    std::int64_t total = 0;
    for (const auto& stack : MaterialCandidates(pool, grade)) total += stack->Count;
    return total;
}

int ReforgeJewel::OwnedCount(int jewelKey) {
    const AccountManager* account = Account();
    const auto stack = account ? FindRecord(account->JewelList, &InvenJewel::JewelKey, jewelKey) : nullptr;
    return stack ? stack->Count : 0;
}

int ReforgeJewel::OwnedStone() {
    const AccountManager* account = Account();
    const auto stack = account ? FindRecord(account->MaterialList, &InvenMaterial::MaterialKey, STONE_KEY) : nullptr;
    return stack ? stack->Count : 0;
}

// The scarcer supply decides. With 17 jewels at 3 each and 22 stones at 5 each, the jewels allow 5
// and the stones 4, so the answer is 4. If the grade costs no stones, only the jewels limit it.
int ReforgeJewel::MaxCount(int materialKey, int grade) {
    if (!Tables::Jewel::Get(materialKey) || GradeOf(materialKey) != grade) return 0;
    const int byMaterial = OwnedCount(materialKey) / NeedCount();
    const int stones = StoneCount(grade);
    const int byStones = stones >= 1 ? OwnedStone() / stones : byMaterial;
    return std::max(std::min(byMaterial, byStones), 0);
}

// Picks the largest stack of another kind. The strict comparison keeps the first of equal stacks,
// and 0 means that there is none.
int ReforgeJewel::DefaultMaterialKey(int resultKey) {
    int best = 0;
    int bestCount = 0;
    for (const auto& stack : MaterialCandidates(PoolOf(resultKey), GradeOf(resultKey))) {
        if (stack->JewelKey != resultKey && stack->Count > bestCount) {
            best = stack->JewelKey;
            bestCount = stack->Count;
        }
    }
    return best;
}

// ---- Checks ----

std::optional<std::string> ReforgeJewel::CheckBlock(int resultKey, int materialKey, int count) {
    // Unknown keys are refused first, because the grade and pool comparisons further down rely on
    // existing rows.
    if (count < 1 || !Tables::Jewel::Get(resultKey) || !Tables::Jewel::Get(materialKey)) return kNotEnough;
    if (!ReforgeGate::Open()) return "UI_Reforge_Closed";
    const int grade = GradeOf(resultKey);
    if (!GradeGate::IsOpen(grade)) return "UI_Reforge_LockedGrade";
    const int pool = PoolOf(resultKey);
    if (GradeOf(materialKey) != grade || PoolOf(materialKey) != pool) return kNotEnough;
    if (materialKey == resultKey) return "UI_Reforge_SameKind";
    // The products are taken in 64 bits, so a huge count cannot wrap around and pass as
    // affordable.
    if (!IsReforgeable(pool, grade) || OwnedCount(materialKey) < std::int64_t{count} * NeedCount() ||
        OwnedStone() < std::int64_t{count} * StoneCount(grade)) {
        return kNotEnough;
    }
    return std::nullopt;
}

// Proposes using up every other kind in the family, largest stack first. With a need of 3, stacks
// of 10, 7 and 2 give counts of 3 and 2, and the last is left out. Stones are not considered here,
// so CheckBatchBlock can still refuse the plan.
ReforgeJewel::Plan ReforgeJewel::BatchPlan(int resultKey, const std::set<int>* excluded) {
    Plan plan;
    if (!Tables::Jewel::Get(resultKey)) return plan;
    auto candidates = MaterialCandidates(PoolOf(resultKey), GradeOf(resultKey));
    std::ranges::stable_sort(candidates, std::greater<>(), &InvenJewel::Count);
    std::set<int> taken;
    const int need = NeedCount();
    for (const auto& stack : candidates) {
        const int key = stack->JewelKey;
        // The insert comes last, so only keys that pass the other tests are marked as taken. A
        // second stack of the same key is skipped.
        if (key == resultKey || (excluded && excluded->contains(key)) || !taken.insert(key).second) continue;
        if (const int count = stack->Count / need; count > 0) plan.push_back({key, count});
    }
    return plan;
}

// Added up in 64 bits and held to the largest int, so an oversized plan shows a huge total rather
// than a negative one.
int ReforgeJewel::BatchResultTotal(const Plan& plan) {
    std::int64_t total = 0;
    for (const BatchItem& row : plan) total += row.count;
    return static_cast<int>(std::min<std::int64_t>(total, std::numeric_limits<int>::max()));
}

int ReforgeJewel::BatchMaterialTotal(const Plan& plan) {
    return static_cast<int>(
        std::min<std::int64_t>(std::int64_t{BatchResultTotal(plan)} * NeedCount(), std::numeric_limits<int>::max()));
}

// Stones are charged on results, not on jewels spent: 5 results at 8 stones each need 40, whatever
// NeedCount is.
int ReforgeJewel::BatchStoneNeed(int resultKey, const Plan& plan) {
    if (!Tables::Jewel::Get(resultKey)) return 0;
    return static_cast<int>(std::min<std::int64_t>(
        std::int64_t{BatchResultTotal(plan)} * StoneCount(GradeOf(resultKey)), std::numeric_limits<int>::max()));
}

// A null or empty plan has its own message. The plan may have been made earlier, so its rows are
// tested against the present gate, grades and pools.
std::optional<std::string> ReforgeJewel::CheckBatchBlock(int resultKey, const Plan* plan) {
    if (!plan || plan->empty()) return "UI_Reforge_BatchNone";
    if (!Tables::Jewel::Get(resultKey)) return kNotEnough;
    if (!ReforgeGate::Open()) return "UI_Reforge_Closed";
    const int grade = GradeOf(resultKey);
    if (!GradeGate::IsOpen(grade)) return "UI_Reforge_LockedGrade";
    const int pool = PoolOf(resultKey);
    if (!IsReforgeable(pool, grade)) return kNotEnough;

    const int need = NeedCount();
    std::int64_t total = 0;
    for (const BatchItem& row : *plan) {
        if (!Tables::Jewel::Get(row.materialKey) || row.count < 1 || GradeOf(row.materialKey) != grade ||
            PoolOf(row.materialKey) != pool) {
            return kNotEnough;
        }
        if (row.materialKey == resultKey) return "UI_Reforge_SameKind";
        if (OwnedCount(row.materialKey) < std::int64_t{need} * row.count) return kNotEnough;
        total += row.count;
    }
    constexpr std::int64_t kMostInt = std::numeric_limits<int>::max();
    // Bounds the batch to a million results and keeps the jewel and stone totals within an int, so
    // the int arithmetic in ExecuteBatch holds. At a need of 3000, a million results would take
    // 3,000,000,000 jewels and are refused.
    if (total < 1 || total > kMostBatch || total * need > kMostInt || total * StoneCount(grade) > kMostInt) {
        return kNotEnough;
    }
    if (OwnedStone() < total * StoneCount(grade)) return kNotEnough;
    return std::nullopt;
}

// ---- Execution ----

void ReforgeJewel::Execute(int resultKey, int materialKey, int count, const Completion& done) {
    if (const auto reason = CheckBlock(resultKey, materialKey, count)) {
        if (done) done(false, *reason);
        return;
    }
    // These int products fit, because CheckBlock has just found that the owned int counts cover
    // them.
    const int spent = count * NeedCount();
    const int stones = StoneCount(GradeOf(resultKey)) * count;
    SpendJewel(materialKey, spent, "재련");
    SpendStones(stones);
    // The log entry and the success report wait for AddJewel's callback. It captures by copy,
    // including the completion, so it does not depend on this call's arguments still existing.
    NetworkManager::Instance()->AddJewel({resultKey}, {count}, "재련", [=] {
        NetworkManager::Instance()->SaveLog(
            "재련", "재련 성공", "",
            Format("[결과 : {0} x{1} / 재료 : {2} x{3} / 재련석 x{4}]", resultKey, count, materialKey, spent, stones));
        if (done) done(true, {});
    });
}

void ReforgeJewel::ExecuteBatch(int resultKey, const Plan& plan, const Completion& done) {
    if (const auto reason = CheckBatchBlock(resultKey, &plan)) {
        if (done) done(false, *reason);
        return;
    }
    // Both totals are fixed before the first jewel is spent, and the grant, the stone payment and
    // the log share them.
    const int total = BatchResultTotal(plan);
    const int stones = BatchStoneNeed(resultKey, plan);
    std::string progress;
    try {
        const int need = NeedCount();
        for (std::size_t i = 0; i < plan.size(); ++i) {
            const int spent = need * plan[i].count;
            SpendJewel(plan[i].materialKey, spent, "일괄재련");
            // Appended after each spend, so the error log names only rows whose spending call
            // returned. With a need of 3, rows of key 101 twice and key 102 once read
            // "101x6,102x3".
            progress += Concat(plan[i].materialKey, "x", spent, i + 1 < plan.size() ? "," : "");
        }
        SpendStones(stones);
        NetworkManager::Instance()->AddJewel({resultKey}, {total}, "일괄재련", [=] {
            NetworkManager::Instance()->SaveLog(
                "재련", "일괄 재련 성공", "",
                Format("[결과 : {0} x{1} / 재료 : {2} / 재련석 x{3}]", resultKey, total, progress, stones));
            if (done) done(true, {});
        });
    } catch (const std::exception& error) {
        Debug::LogError("{0}", Concat("[일괄 재련] 실행 중 예외(진행분: ", progress, "): ", error.what()));
        if (done) done(false, "UI_Reforge_BatchError");
    }
}

}  // namespace vorlane
