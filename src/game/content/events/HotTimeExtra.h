#pragma once

namespace vorlane {

/// Hot times that an operator adds to the daily ones.
class HotTimeExtra {
public:
    static std::string TitleKeyNow();
};

}  // namespace vorlane
