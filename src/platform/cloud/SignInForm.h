#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/cloud/CloudAuth.h"

namespace vorlane {

/// Stands in for an outside provider's own sign-in screen: it asks the player for a name and a password.
class SignInForm {
public:
    /// Takes nothing when the player backs out.
    using Answer = std::function<void(std::optional<CloudCredential> credential)>;
    /// Shows the form and calls `answer` once. The form must say that the account is one of this game's, so that
    /// nobody types the provider's real password into it.
    using Presenter = std::function<void(const std::string& providerId, Answer answer)>;

    /// Until one is set, every form counts as backed out of.
    static void SetPresenter(Presenter presenter);

    static void Ask(const std::string& providerId, Answer answer);
};

}  // namespace vorlane
