#pragma once

#include <cstdint>
#include <string_view>

#include "base/OrderedMap.h"
#include "game/foundation/records/GuideEnums.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/records/ScreenEnums.h"

/// Small things that the hero's growth screens have in common.
namespace vorlane::Growth {

/// A button that acts when it is pressed and, once it has been held for a while, on every fixed step.
struct HeldButton {
    static constexpr float kRepeatAfterSeconds = 1;

    /// Call once in each fixed step. Tells whether the action is due again.
    bool Step();
    bool IsRepeating() const { return seconds > kRepeatAfterSeconds; }
    void Release() { *this = {}; }

    bool pressed = false;
    float seconds = 0;
};

/// The amounts before and after a run of spends, by goods or item key, for `GameManager::UseItemSaveLog`.
using SpendLog = OrderedMap<int, LogInfo>;

/// Call before taking `amount`. @param held only counts for the key's first spend.
void RecordSpend(SpendLog& log, int key, std::uint64_t held, std::uint64_t amount);

/// The balance of gold, diamonds or purified stones; 0 for any other goods, in which nothing here is priced.
std::uint64_t Balance(int goodsKey);
bool CanPay(int goodsKey, std::int64_t price);
/// Empty for an unknown key.
std::string_view GoodsIcon(int goodsKey);

/// Advances the guide's quest, while there is a guide.
void CountGuideMission(GUIDE_MISSION_TYPE type, int subType, std::int64_t count = 1);
void Play(SOUND_EFFECT effect);

}  // namespace vorlane::Growth
