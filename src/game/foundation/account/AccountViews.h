#pragma once

#include <cstdint>

#include "game/foundation/records/Enums.h"

namespace vorlane {

struct TicketData;

/// What the player sees and hears when the account changes. Every call skips the views that do not exist, so the
/// account's rules run without a screen.
class AccountViews {
public:
    static void PlayGainSound(GOODS_TYPE goods);
    /// Redraws a balance wherever it is shown. Gold, diamonds and stones also float `change` over the HUD.
    static void GoodsChanged(GOODS_TYPE goods, std::int64_t change, std::uint64_t balance);
    static void GoodsSaved();
    /// Materials, jewels or other things held were granted: the windows that weigh a price against them look again.
    static void HoldingsChanged();
    static void TicketChanged(const TicketData& ticket);
    static void ExpChanged();
    static void NicknameChanged();

    static void FeverGaugeChanged();
    static void FeverStarted(float seconds);

    /// Lets the rest popup open by itself if its minutes are worth it, or redraws it when it is open.
    static void OfferRest();
    static void DateRolledOver();

    static void MatchCameraToAd();
    static void CloseHoldToRepeatPanel();
};

}  // namespace vorlane
