#pragma once

#include <string>

namespace vorlane {

/// The values that an install-attribution service may ask for, as text.
class AdjustManager {
public:
    /// Counts one more view first.
    static std::string GetAdViewCount();
    static std::string GetAccountLevel();
    static std::string GetSummmonCount();
    /// "world-chapter-zone".
    static std::string GetBestStage();
    static std::string GetPlayTime();
    static std::string GetPlayDay();
    static std::string GetPayAmount();
};

}  // namespace vorlane
