#pragma once

#include <array>
#include <string_view>

namespace vorlane {

/// In English, as dates in protocols and logs have them.
inline constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};

}  // namespace vorlane
