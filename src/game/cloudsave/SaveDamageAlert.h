#pragma once

namespace vorlane {

/// Tells the player that the save on this device lost files, and lets him take the cloud save or play on.
class SaveDamageAlert {
public:
    /// Opens the choice in battle, once a run, while the damage stands.
    static void RaiseIfNeeded();
    /// Whether a cloud save can be reached to restore from: online and signed in. Otherwise the player is only told.
    static bool CanRestore();
    /// The choice's buttons.
    static void RestoreFromServer();
    static void PlayOn();
};

}  // namespace vorlane
