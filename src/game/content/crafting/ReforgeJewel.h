#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane {

class Json;
struct InvenJewel;

namespace Tables {
struct Jewel;
}

/// The remote switch and window of the jewel reforge, read from "config/reforge". Closed until a value arrives.
class ReforgeGate {
public:
    static constexpr float RETRY_SEC = 10;

    static bool Open();
    static int NeedCountOverride();
    static bool GemMerge();
    static std::int64_t EndMs();
    static void EnsureSubscribed();
    /// Takes a value of the node; a bad one sets every field to its default.
    static void Apply(const Json& node);
};

/// Turns owned jewels of one kind into another kind of their family and grade. Nothing is rolled.
class ReforgeJewel {
public:
    static constexpr int POOL_NONE = 0;
    static constexpr int POOL_JEWEL = 1;
    static constexpr int POOL_GEM_ALLY = 2;
    static constexpr int POOL_GEM_ENEMY = 3;
    static constexpr int POOL_RUNE = 4;
    static constexpr int POOLS[] = {POOL_JEWEL, POOL_RUNE, POOL_GEM_ALLY, POOL_GEM_ENEMY};
    static constexpr int STONE_KEY = 2503;

    /// Melt `count` x NeedCount jewels of `materialKey` into `count` results.
    struct BatchItem {
        int materialKey = 0;
        int count = 0;
    };
    using Plan = std::vector<BatchItem>;
    using Completion = std::function<void(bool ok, const std::string& failKey)>;

    static int NeedCount();
    static int StoneCount(int grade);
    static int PoolOf(int jewelKey);
    static std::vector<const Tables::Jewel*> ResultList(int pool, int grade);
    static bool IsReforgeable(int pool, int grade);
    static std::vector<std::shared_ptr<InvenJewel>> MaterialCandidates(int pool, int grade);
    static std::int64_t OwnedTotal(int pool, int grade);
    static int OwnedCount(int jewelKey);
    static int OwnedStone();
    static int MaxCount(int materialKey, int grade);
    static int DefaultMaterialKey(int resultKey);

    /// The text key of the reason why not; none when it may go ahead.
    static std::optional<std::string> CheckBlock(int resultKey, int materialKey, int count);
    static std::optional<std::string> CheckBatchBlock(int resultKey, const Plan* plan);

    static Plan BatchPlan(int resultKey, const std::set<int>* excluded);
    static int BatchResultTotal(const Plan& plan);
    static int BatchMaterialTotal(const Plan& plan);
    static int BatchStoneNeed(int resultKey, const Plan& plan);

    static void Execute(int resultKey, int materialKey, int count, const Completion& done);
    static void ExecuteBatch(int resultKey, const Plan& plan, const Completion& done);
};

}  // namespace vorlane
