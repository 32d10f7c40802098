// The part of the growth boost's HUD that the timed offers' countdowns need: its remaining-time text.

#include <algorithm>

#include "base/Format.h"
#include "game/content/events/GrowthBoostHud.h"
#include "game/foundation/util/UiText.h"

namespace vorlane {

std::string GrowthBoostHud::RemainText(std::int64_t ms) {
    const std::int64_t seconds = std::max<std::int64_t>(ms, 0) / 1000;
    constexpr std::int64_t kDay = 86'400;
    if (seconds >= kDay) {
        return Format(UiText::Get("UiMsg_GB_DayHour", "{0}일 {1}시간", "{0}d {1}h"), seconds / kDay,
                      seconds % kDay / 3600);
    }
    return Format("{0:00}:{1:00}:{2:00}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace vorlane
