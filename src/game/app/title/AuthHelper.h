#pragma once

#include <string>

namespace vorlane {

/// Who is signed in to the cloud.
class AuthHelper {
public:
    /// The signed-in user's id, or empty.
    static std::string CurrentUserId();

    static void ClearEverSocialLinked();
};

}  // namespace vorlane
