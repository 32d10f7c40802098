#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/OrderedMap.h"
#include "base/RunState.h"

namespace vorlane {

/// Counts what the player spends while an operator's usage event is counting, per event and per thing spent.
///
/// Counts gather in memory and reach their preference through Flush, which the whole-account save runs first.
class UsageCounter {
public:
    static constexpr const char* PREF_KEY = "Local_UsageEvt";

    static constexpr const char* REASON_CRAFT = "제작";
    static constexpr const char* REASON_ENCHANT = "마법부여";
    static constexpr const char* REASON_SKILL = "스킬";
    static constexpr const char* REASON_COLLEAGUE = "동료";
    static constexpr const char* REASON_ENHANCE = "강화";
    static constexpr const char* REASON_SKILLRESET = "스킬초기화";

    /// The counters of one account: amount spent per counter key, per event id.
    struct Data {
        std::string u;
        OrderedMap<std::string, OrderedMap<std::string, std::int64_t>> e;
    };

    /// While above 0 nothing is counted: raised around removals that are not the player's spending.
    static inline int Suppress = 0;
    static inline const bool kKept = RunState::Keep(Suppress);

    /// Raises `Suppress` for its life, also when the removal inside throws.
    struct Suppressed {
        Suppressed() { ++Suppress; }
        ~Suppressed() { --Suppress; }
        Suppressed(const Suppressed&) = delete;
        Suppressed& operator=(const Suppressed&) = delete;
    };

    static void SpendGoods(int goodsKey, std::int64_t amount);
    static void SpendKey(const std::string& prefix, int key, std::int64_t amount);
    static void SpendMaterial(int key, std::int64_t amount, const std::string& reason);
    static void SpendJewel(int key, std::int64_t amount, const std::string& reason);
    /// Counts under a counter key, in every window that counts now.
    static void Spend(const std::string& counterKey, std::int64_t amount);

    static bool MaterialCounts(const std::string& reason);
    static bool JewelCounts(const std::string& reason);
    /// Some counting window counts now.
    static bool Active();

    /// The event's amount over the given counter keys.
    static std::int64_t Get(const std::string& eventId, std::span<const std::string> keys);
    /// "g", "m", "j" or "t" and a decimal key, 2 to 8 characters.
    static bool ValidKey(const std::string& text);
    /// 1 to 40 ASCII letters, digits, "_" and "-".
    static bool ValidId(const std::string& text);

    static const Data& Load(const std::string& uid);
    static void Flush();
    static void Invalidate();
};

}  // namespace vorlane
