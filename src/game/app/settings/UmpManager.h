#pragma once

#include <functional>
#include <string>
#include "engine/Component.h"

namespace vorlane {

/// Settles the player's consent to ads at each start, beside the title and holding nothing up, and then has the ads
/// service initialised.
class UmpManager : public Component {
public:
    static inline Ref<UmpManager> Instance;

    /// Finds out whether consent applies, and asks for it if it is missing.
    /// @param callback gets whether ads may be requested; true after any error.
    void ShowPrivacyOptions(std::function<void(bool)> callback);
    /// Opens the form again, for the player to change his answer.
    void Show(std::function<void()> callback = {});

    bool isEU = false;  ///< Consent applies to this player.

private:
    void OnCreate() override;
    void OnStart() override;

    void OnConsentInfoUpdated(const std::string& error);
    Routine ShowATTAfterUMP();
    static Routine InitAdMob();

    std::function<void(bool)> mCallback;
    bool mLoad = false;  ///< A form is being loaded or shown.
};

}  // namespace vorlane
