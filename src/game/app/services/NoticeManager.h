#pragma once

#include <string>

namespace vorlane {

/// Fetches the operators' notice, and shows it.
class NoticeManager {
public:
    static void FetchAndShow(bool force);
    static std::string CurrentLinkUrl();
};

}  // namespace vorlane
