#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/RunState.h"

namespace vorlane {

class Json;
struct SkillInfo;

/// The operators' setting of how much a skill reset refunds.
class SkillResetRemote {
public:
    static constexpr const char* FB_PATH = "config/skillReset";
    static constexpr double DEFAULT_RATE = 1;

    static constinit inline double Rate = DEFAULT_RATE;
    static inline const bool kKept = RunState::Keep(Rate);

    static void Boot();
    static void Apply(const Json& node);
};

/// Sets skills back to level 1 for a reset material, and refunds skill books.
class SkillReset {
public:
    using SkillPtr = std::shared_ptr<SkillInfo>;

    static constexpr int ITEM_KEY = 2507;
    static constexpr int BOOK_KEY = 2030;
    static constexpr int COST_ONE = 1;
    static constexpr int COST_ALL = 5;

    static double REFUND_RATE() { return SkillResetRemote::Rate; }
    /// The reset materials held.
    static std::int64_t Have();

    static bool Resettable(const SkillPtr& info);
    static std::vector<SkillPtr> ResettableAll();
    static std::int64_t BooksUsed(const SkillPtr& info);
    static std::int64_t BooksUsedAll(const std::vector<SkillPtr>& list);
    static std::int64_t RefundOf(const SkillPtr& info);
    static std::int64_t RefundAll(const std::vector<SkillPtr>& list);

    // A refusal changes nothing, and words its reason in `msg`.
    static bool ResetOne(const SkillPtr& info, std::int64_t& refund, std::string& msg);
    static bool ResetAll(int& count, std::int64_t& refund, std::string& msg);

    static std::string NeedMsg(int need);
    /// Texts write the refund as 80 percent; this puts in the rate that is in force.
    static std::string PctText(std::string_view s);
    static std::string PctText(std::string_view key, std::string_view ko, std::string_view en);
};

}  // namespace vorlane
