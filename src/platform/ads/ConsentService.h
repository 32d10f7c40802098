#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/Enum.h"

namespace vorlane {

VORLANE_ENUM(ConsentStatus, Unknown, NotRequired, Required, Obtained);

/// Asks for and remembers the player's consent to personalised ads. Every answer comes on a later
/// frame. The stand-in ads track nobody, so consent is not required unless the script says so.
class ConsentService {
public:
    /// The error is empty on success.
    using Callback = std::function<void(const std::string& error)>;
    /// Shows the form, and calls `answer` with the player's choice. With none, the form fails to load.
    using Presenter = std::function<void(std::function<void(bool accepted)> answer)>;

    /// Decides the outcomes, for tests and scripted runs.
    struct Script {
        bool consentApplies = false;
        bool failUpdates = false;
        bool failForms = false;
    };
    static Script& Scripted();
    static void SetPresenter(Presenter presenter);

    /// Finds out the status, which is Unknown until an update has succeeded.
    static void Update(Callback done);
    static ConsentStatus Status();
    /// The question is settled, either way.
    static bool CanRequestAds();
    /// The player's last answer, which outlasts the run and every wipe of the saves.
    static std::optional<bool> Choice();

    static void LoadForm(Callback loaded);
    static void ShowForm(Callback dismissed);
    static void LoadAndShowFormIfRequired(Callback dismissed);
};

}  // namespace vorlane
