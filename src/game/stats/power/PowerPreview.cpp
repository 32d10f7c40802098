/*
 * Builds the short coloured texts from two sources: the team power under a waiting balance and the
 * expected damage a second. The suffix prefers the waiting balance's power. Without one it shows
 * the damage alone if the power model is official, and otherwise falls back on the present power.
 */
#include "game/stats/power/PowerPreview.h"

#include <limits>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/balance/TimedValue.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/stats/power/PowerV2.h"

namespace vorlane {
namespace {

constexpr double kCacheSeconds = 2;
constinit TimedValue<std::int64_t> _pend(kCacheSeconds);
/// The balance revision and the shown power that `_pend` belongs to.
constinit std::pair<int, std::int64_t> _pendFor;
const bool kKept = RunState::Keep(_pend, _pendFor);

std::string DpsSuffix() {
    const std::string dps = PowerPreview::ExpectedDpsText();
    if (dps.empty()) return {};
    return "  [9BE59B]" + Format(UiText::Get("UI_HUD_ExpectedDps", "예상 초당 피해 {0}", "Est. DPS {0}"), dps) + "[-]";
}

}  // namespace

std::int64_t PowerPreview::Value() {
    const std::int64_t power = PowerV2::TeamPower();
    return power > 0 ? power : PlayerControl::LastTeamPower();
}

std::int64_t PowerPreview::PendingValue() {
    // The cached figure belongs to one balance revision and one shown power. The exchange stores
    // the new pair and returns the old one, so a change in either drops the figure at once instead
    // of after two seconds.
    const std::pair key(ZrBalanceConfig::MapRev(), PlayerControl::LastTeamPower());
    if (std::exchange(_pendFor, key) != key) _pend.Invalidate();
    return _pend.Get([] { return PowerV2::TeamPowerPreview(ZrBalanceConfig::PendingNext2()); });
}

std::string PowerPreview::Suffix() {
    std::int64_t power = PendingValue();
    if (power <= 0 && PowerV2::Official()) return DpsSuffix();
    if (power <= 0) power = Value();
    if (power <= 0) return {};

    const std::string phrase = UiText::Get("UI_HUD_PowerPreview", "변경 예정 전투력 {0}", "Upcoming Power {0}");
    return "  [8FD3FF]" + Format(phrase, Utility::PowerText(power)) + "[-]" + DpsSuffix();
}

std::string PowerPreview::ExpectedDpsText() {
    const double dps = ShowExpectedDps ? PowerV2::ExpectedDps() : 0;
    if (dps <= 0) return {};
    // Rates from kNearLongMax upward are shown as the largest 64-bit integer and skip the
    // conversion.
    return Utility::ToPowerString(dps >= ObjectControl::kNearLongMax ? std::numeric_limits<std::int64_t>::max()
                                                                     : TruncToInt64(dps));
}

}  // namespace vorlane
