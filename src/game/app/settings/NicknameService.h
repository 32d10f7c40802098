#pragma once

#include <functional>
#include <string>

namespace vorlane {

/// Claims nicknames in the cloud.
class NicknameService {
public:
    static void ClaimAndApply(const std::string& name, const std::function<void()>& success,
                              const std::function<void()>& failed, bool markChanged);
};

}  // namespace vorlane
