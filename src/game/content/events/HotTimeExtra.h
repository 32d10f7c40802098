#pragma once

#include <string>

namespace vorlane {

class DateTime;

/// Hot times that an operator adds to the daily ones.
class HotTimeExtra {
public:
    static std::string TitleKeyNow();
    static bool IsActive(const DateTime& now);
};

}  // namespace vorlane
