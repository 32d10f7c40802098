#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"

namespace vorlane {

class Component;

namespace Tables {
struct ProductionItem;
}

/// One offer to roll failed crafts again for free. The jewel and the relic panels keep theirs alike.
struct CraftRetry {
    int count = 0;  ///< Crafts to roll again.
    const Tables::ProductionItem* item = nullptr;
    bool jewel = false;  ///< The product is a jewel, rune or gem rather than a material.
    bool used = false;
    bool closed = false;
    bool adBusy = false;
    double adSince = 0;            ///< Real seconds.
    std::function<void()> reopen;  ///< Asks the question again; empty until the offer is armed.
    double createdAt = 0;
    double stuckSince = -1;  ///< Since when the question has failed to show again; -1 while not stuck.

    bool Open() const { return !used && !closed && !adBusy; }
};

/// What the crafting panels share of their retry offers.
class CraftRetryRules {
public:
    using Action = std::function<void()>;
    using Test = std::function<bool()>;
    using RetryAction = std::function<void(std::shared_ptr<CraftRetry>)>;

    static constexpr float RETRY_PREP_SEC = 8;
    static constexpr float RETRY_STUCK_SEC = 10;
    static constexpr float RETRY_AD_SEC = 120;
    /// The longest that a question waits for a moment to be asked.
    static constexpr float OFFER_WAIT_SEC = 600;
    /// Between two attempts to ask a question that another popup pushed away.
    static constexpr float REASK_SEC = 0.3f;

    static std::shared_ptr<CraftRetry> NewRetry(int count, const Tables::ProductionItem* recipe, bool jewel);

    /// Shows a rewarded ad, and retries when it rewards; without the ad service, retries at once.
    static void ShowRetryAd(Action retry, Action skipped);
    static bool ChoicePopupOpen();
    /// The player can be asked now: no popup is opening, no question is open and nothing is being crafted.
    static bool Free(const Test& busy);

    static Routine CoRunWhenFree(Test busy, Action action, float maxWait);
    static Routine CoOfferWhenFree(Test stillOpen, Test busy, Action open, float maxWait);

    /// Asks the player to get the ad-free pack; false when it did not ask.
    static bool OfferAdFreeForBatch(const std::string& text);
    static Routine CoOpenAdFree();

    /// Gives an action that runs `open`, and marks the record as not stuck once a question shows.
    static Action ShowAndMark(std::shared_ptr<CraftRetry> record, Action open);

    /// Arms the record with the free-retry question and asks it as soon as the player is free.
    static Routine AskFreeRetry(std::shared_ptr<CraftRetry> record, std::string text, Test busy, RetryAction retry);
    /// Arms the record with the question of a retry for an ad, and asks it as soon as the player is free.
    static Routine AskAdRetry(Ref<Component> owner, std::shared_ptr<CraftRetry> record, std::string text, Test busy,
                              RetryAction retry);
    /// The batch without the pack: the ad-free question once the player is free, else `fallback` as a toast.
    static Routine OfferBatchUpsell(std::string text, Test busy, bool toastOtherwise);

    /// Whether the player has the ad-free pack, whose retries are free.
    static bool OwnsAdFree();
    /// Whether a failed craft's offer holds back the next craft: one that the player will be asked.
    static bool HoldsNextCraft(const CraftRetry& record);
    /// The offer after a failed craft, once armed: a toast of `text` where it was taken meanwhile; else a free retry
    /// with the ad-free pack, the pack offered for a batch, a retry for an ad where ads can be shown, or the toast.
    static Routine OfferFailedRetry(Ref<Component> owner, std::shared_ptr<CraftRetry> record, std::string text,
                                    Test busy, RetryAction retry);
    /// The offer after a batch of which some failed: a free retry with the ad-free pack, else the pack itself.
    static Routine OfferPartialRetry(std::shared_ptr<CraftRetry> record, std::string text, Test busy,
                                     RetryAction retry);

    /// Whether a pending offer holds back the next craft; forgets it once it does no longer.
    static bool BlockForPendingRetry(std::shared_ptr<CraftRetry>& pending);

private:
    static void OpenFreeRetryChoice(std::shared_ptr<CraftRetry> record, const std::string& text, RetryAction retry);
    static void OpenAdRetryChoice(Ref<Component> owner, std::shared_ptr<CraftRetry> record, const std::string& text,
                                  Test busy, RetryAction retry);
};

}  // namespace vorlane
