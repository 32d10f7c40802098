#pragma once

namespace vorlane {

/// The request for a review in the store.
class StoreReview {
public:
    /// Whether the player has been asked.
    static bool IsAlreadyReview();
    static void SetIsAlreadyReview(bool asked);
    static void Open();
    static void OpenStorePage();
};

}  // namespace vorlane
