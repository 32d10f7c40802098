/*
 * Bounds an experience total by the top table row, and repairs a loaded total once, with a stored
 * preference marking the repair as done.
 */
#include "game/foundation/account/ExpCap.h"

#include <algorithm>
#include <limits>

#include "game/foundation/tables/UnitTables.h"
#include "platform/Preferences.h"

namespace vorlane {

std::uint64_t ExpCap::MaxExp() {
    const Tables::Exp* top = Tables::Exp::Get(static_cast<int>(Tables::Exp::data().size()));
    return top ? top->NeedExp : std::numeric_limits<std::uint64_t>::max();
}

std::uint64_t ExpCap::Clamp(std::uint64_t exp) {
    return std::min(exp, MaxExp());
}

std::uint64_t ExpCap::OnLoad(std::uint64_t exp) {
    if (Preferences::GetString(MIG_KEY) != "1") {
        // A total of 190'000'000'000 comes down to 187'997'906'162, while one above ABSURD falls
        // to OLD_CAP with nothing carried over.
        exp = exp > ABSURD ? OLD_CAP : std::min(exp, OLD_CAP + CARRY_MAX);
        Preferences::SetString(MIG_KEY, "1");
    }
    return Clamp(exp);
}

}  // namespace vorlane
