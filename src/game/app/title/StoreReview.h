#pragma once

namespace vorlane {

/// Asks for a rating in the store.
class StoreReview {
public:
    /// Whether the player has been asked.
    static bool IsAlreadyReview();
    static void SetIsAlreadyReview(bool asked);

    /// The player has agreed to give one. A desktop has no rating dialog, so this opens the store's page.
    static void Open();
    static void OpenStorePage();
};

}  // namespace vorlane
