#pragma once

namespace vorlane {

/// Claims nicknames on the server.
class NicknameService {
public:
    static void EnsureClaimedOnLogin();
};

}  // namespace vorlane
