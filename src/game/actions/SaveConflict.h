#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vorlane {

struct AccountSummary;

/// What the player is told when the cloud save and this device's disagree, and which choices need a second look.
/// The recommendations are 1 for the cloud, -1 for the device and 0 for neither.
struct SaveConflict {
    static constexpr int kCloud = 1;
    static constexpr int kDevice = -1;

    /// One of the two saves.
    struct Side {
        std::shared_ptr<const AccountSummary> summary;  ///< May be missing.
        std::string savedAt;
        std::int64_t saveCount = 0;  ///< Negative when unknown.
        std::string lastPurchase;
        int ownPurchases = 0;  ///< Purchases that the other side lacks.
    };

    Side cloud;
    Side local;
    bool hasUnsyncedLocal = false;
    std::string lossAmount;  ///< What the device would lose; empty when nothing can be measured.
    /// The goods and claimed server mails that only this device holds; empty when there are none.
    std::string lostGrants;

    /// The conflict that the cloud-save manager holds now.
    static SaveConflict Pending();

    /// By progress alone.
    int ProgRecommend() const;
    /// With the purchases taken into account. This is the one that is shown.
    int Recommend() const;
    bool LocalHasLoss() const;
    bool CloudNeedsConfirming() const;
    bool DeviceNeedsConfirming() const;

    std::string Header() const;
    std::string CloudColumn() const;
    std::string DeviceColumn() const;
    std::string Footer() const;

    /// The question that is asked before the other side is thrown away, and the caption of its "yes".
    struct Confirmation {
        std::string text;
        std::string proceedButton;
    };
    Confirmation ConfirmCloud() const;
    Confirmation ConfirmDevice() const;

    /// The chapter and zone of a save's best stage, or "?".
    static std::string StageText(const AccountSummary* summary);

private:
    std::string Column(const Side& side, const std::string& label, bool recommended, bool showSaveCount) const;
};

}  // namespace vorlane
