/*
 * Offers another try after a failed craft and holds back the next craft while that offer is
 * pending. OfferFailedRetry and OfferPartialRetry choose between a free retry, a retry for an ad,
 * an ad-free offer and a plain message. The first two share a CraftRetry record whose `reopen`
 * action can show the choice again. The coroutines wait for a free screen before opening it, and
 * BlockForPendingRetry reads the same record to refuse, reopen or give up. Timing uses unscaled
 * time, so game speed does not affect it.
 */
#include "game/content/crafting/CraftRetryRules.h"

#include <exception>

#include "engine/Component.h"
#include "engine/Time.h"
#include "game/app/services/AdMobManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/shop/TimedOffers.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UISystem.h"

namespace vorlane {
namespace {

/// Runs an action whose failure must not end the offer: it is logged and otherwise ignored.
void Quietly(const char* what, const std::function<void()>& action) {
    // An empty action is skipped. Only exceptions derived from std::exception are swallowed here.
    if (!action) return;
    try {
        action();
    } catch (const std::exception& error) {
        Debug::LogWarning("[CraftRetry] {0}: {1}", what, error.what());
    }
}

std::string Text(std::string_view key) {
    return UiManager::GetText(key);
}

}  // namespace

std::shared_ptr<CraftRetry> CraftRetryRules::NewRetry(int count, const Tables::ProductionItem* recipe, bool jewel) {
    auto record = std::make_shared<CraftRetry>();
    record->count = count;
    record->item = recipe;
    record->jewel = jewel;
    record->createdAt = Time::Unscaled();
    return record;
}

void CraftRetryRules::ShowRetryAd(Action retry, Action skipped) {
    if (!retry) return;
    // With no ad service the retry is granted straight away, inside this call.
    if (!AdMobManager::Instance) return retry();
    // The ad service grants a few retries a day by itself when no ad can be had; past those, a player who could
    // not be shown an ad is not made to lose the retry for it.
    AdMobManager::Instance->ShowAd(retry, [retry, skipped = std::move(skipped)] {
        if (AdMobManager::Instance && AdMobManager::Instance->LastAdUnavailable) return retry();
        if (skipped) skipped();
    });
}

bool CraftRetryRules::ChoicePopupOpen() {
    return UiManager::Instance && UIChoicePopup::Instance && UIChoicePopup::Instance->IsOpen();
}

bool CraftRetryRules::Free(const Test& busy) {
    return UiManager::Instance && UiManager::Instance->isReadyOpenPopup && !ChoicePopupOpen() && !(busy && busy());
}

// Runs the action at most once, even if it fails. If the screen does not become free before the
// deadline, the action is dropped without notice.
Routine CraftRetryRules::CoRunWhenFree(Test busy, Action action, float maxWait) {
    const double deadline = Time::Unscaled() + maxWait;
    while (Time::Unscaled() <= deadline) {
        if (Free(busy)) {
            Quietly("run", action);
            co_return;
        }
        co_await NextFrame();
    }
}

// Keeps offering until a choice popup is seen, the record is settled or the time runs out. Running
// `open` is no proof that the popup appeared, so the popup itself is checked.
Routine CraftRetryRules::CoOfferWhenFree(Test stillOpen, Test busy, Action open, float maxWait) {
    if (!open) co_return;
    const double deadline = Time::Unscaled() + maxWait;
    while (Time::Unscaled() <= deadline) {
        // Checked again on every round, because the retry may be used or closed elsewhere while
        // this waits.
        if (stillOpen && !stillOpen()) co_return;
        if (!Free(busy)) {
            co_await NextFrame();
            continue;
        }
        Quietly("offer", open);
        if (ChoicePopupOpen()) co_return;
        // The popup may become open only a frame later, so it gets a second look before the pause
        // and another attempt.
        co_await NextFrame();
        if (ChoicePopupOpen()) co_return;
        co_await RealSeconds(REASK_SEC);
    }
}

// The result tells whether the popup was requested; on false, OfferBatchUpsell can show the plain
// text instead.
bool CraftRetryRules::OfferAdFreeForBatch(const std::string& text) {
    try {
        if (!UISystem::Instance || !UiManager::Instance || !TimedOffers::AdFreeHudActive()) return false;
        const std::string body = text + "\n" +
                                 UiText::Get("UiMsg_Craft_AdFreeBatchRetry",
                                             "광고 제거 패키지가 있으면 실패한 일괄 제작을 재도전할 수 있습니다.",
                                             "Get the Ad-Free Pack to retry failed batch crafts.");
        UISystem::Instance->OpenChoicePopup(
            Text("UI_Craft_FailTitle"), body,
            [] {
                if (GameManager::Instance) GameManager::Instance->Start(CoOpenAdFree());
            },
            nullptr, UiText::Get("UiMsg_Craft_GoAdFree", "광고 제거로 이동", "Go to Ad-Free"), Text("UI_CLOSE"));
        return true;
    } catch (const std::exception& error) {
        Debug::LogWarning("[CraftRetry] ad-free offer: {0}", error.what());
        return false;
    }
}

Routine CraftRetryRules::CoOpenAdFree() {
    co_await RealSeconds(0.15f);
    if (UiManager::Instance && UiManager::Instance->PopupType != FULL_POPUP_TYPE::NONE && UIFullPopup::Instance) {
        UIFullPopup::Instance->ClosePopup();
        const double until = Time::Unscaled() + 1;
        // Waits at most one second for the popup list to empty, then goes on to the offer
        // regardless, so a popup that stays cannot hang the routine.
        while (UiManager::Instance && !UiManager::Instance->PopupList.empty() && Time::Unscaled() < until) {
            co_await NextFrame();
        }
        co_await RealSeconds(0.15f);
    }
    TimedOffers::Open(&TimedOffers::AdFree());
}

CraftRetryRules::Action CraftRetryRules::ShowAndMark(std::shared_ptr<CraftRetry> record, Action open) {
    // The record keeps this action as its reopen, so the action holds the record weakly.
    return [weak = std::weak_ptr<CraftRetry>(record), open = std::move(open)] {
        if (open) open();
        // The stuck timer is cleared only if a choice popup is really open, so attempts that show
        // nothing keep counting towards RETRY_STUCK_SEC.
        if (const auto held = weak.lock(); held && ChoicePopupOpen()) held->stuckSince = -1;
    };
}

// Accepting hands the record to `retry` without marking it used; declining closes it, which lets
// BlockForPendingRetry release the next craft.
void CraftRetryRules::OpenFreeRetryChoice(std::shared_ptr<CraftRetry> record, const std::string& text,
                                          RetryAction retry) {
    if (!UISystem::Instance) return;
    UISystem::Instance->OpenChoicePopup(
        Text("UI_Craft_FailTitle"), text + "\n" + Text("UI_Craft_RetryAsk"),
        [record, retry] {
            if (retry) retry(record);
        },
        [record] { record->closed = true; }, Text("UI_Craft_RetryBtn"), Text("UI_CLOSE"));
}

void CraftRetryRules::OpenAdRetryChoice(Ref<Component> owner, std::shared_ptr<CraftRetry> record,
                                        const std::string& text, Test busy, RetryAction retry) {
    if (!UISystem::Instance) return;
    const auto watch = [owner, record, text, busy, retry] {
        // The ad is marked as running before ShowRetryAd, which may call back at once when there
        // is no ad service. Set afterwards, the flag would stay on after the retry had been
        // granted.
        record->adBusy = true;
        record->adSince = Time::Unscaled();
        ShowRetryAd(
            [record, retry] {
                record->adBusy = false;
                if (retry) retry(record);
            },
            [owner, record, text, busy, retry] {
                record->adBusy = false;
                if (!owner) return;
                // A skipped ad does not use up the retry: the choice is offered again, preferably
                // through the record's own `reopen`, which also looks after the stuck timer.
                Action open = record->reopen;
                if (!open)
                    open = [owner, record, text, busy, retry] { OpenAdRetryChoice(owner, record, text, busy, retry); };
                owner->Start(CoOfferWhenFree([record] { return record->Open(); }, busy, open, OFFER_WAIT_SEC));
            });
    };
    UISystem::Instance->OpenChoicePopup(
        Text("UI_Craft_FailTitle"), text + "\n" + Text("UI_Craft_RetryAdAsk"), watch,
        [record] { record->closed = true; }, Text("UI_Craft_RetryAdBtn"), Text("UI_CLOSE"));
}

Routine CraftRetryRules::AskFreeRetry(std::shared_ptr<CraftRetry> record, std::string text, Test busy,
                                      RetryAction retry) {
    // `reopen` is stored before the wait begins, so BlockForPendingRetry can already show the
    // choice if the player starts another craft meanwhile.
    record->reopen = ShowAndMark(record, [weak = std::weak_ptr<CraftRetry>(record), text, retry] {
        if (const auto held = weak.lock()) OpenFreeRetryChoice(held, text, retry);
    });
    co_await CoOfferWhenFree([record] { return record->Open(); }, busy, record->reopen, OFFER_WAIT_SEC);
}

Routine CraftRetryRules::AskAdRetry(Ref<Component> owner, std::shared_ptr<CraftRetry> record, std::string text,
                                    Test busy, RetryAction retry) {
    // The owner is carried along because a skipped ad starts a new offer coroutine on it.
    record->reopen = ShowAndMark(record, [owner, weak = std::weak_ptr<CraftRetry>(record), text, busy, retry] {
        if (const auto held = weak.lock()) OpenAdRetryChoice(owner, held, text, busy, retry);
    });
    co_await CoOfferWhenFree([record] { return record->Open(); }, busy, record->reopen, OFFER_WAIT_SEC);
}

Routine CraftRetryRules::OfferBatchUpsell(std::string text, Test busy, bool toastOtherwise) {
    co_await CoRunWhenFree(
        busy,
        [text, toastOtherwise] {
            // The plain message replaces the popup only where the caller asked for it. If the
            // screen stays occupied for OFFER_WAIT_SEC, neither is shown.
            if (!OfferAdFreeForBatch(text) && toastOtherwise && UISystem::Instance) UISystem::Instance->SetMsg(text);
        },
        OFFER_WAIT_SEC);
}

bool CraftRetryRules::OwnsAdFree() {
    return AccountManager::Instance() && AccountManager::Instance()->IsBuyDeleteAdv;
}

// Mirrors the branches of OfferFailedRetry that lead to a real retry. Without ad-free, a single
// craft qualifies when the ad service exists, while a batch of 10 does not, as it gets only the
// ad-free offer. Whether the record is already used is not looked at.
bool CraftRetryRules::HoldsNextCraft(const CraftRetry& record) {
    return OwnsAdFree() || (record.count <= 1 && AdMobManager::Instance);
}

Routine CraftRetryRules::OfferFailedRetry(Ref<Component> owner, std::shared_ptr<CraftRetry> record, std::string text,
                                          Test busy, RetryAction retry) {
    const auto toast = [&text] {
        if (UISystem::Instance) UISystem::Instance->SetMsg(text);
    };
    // The order matters: a used record gets no second retry even for ad-free owners, and owning
    // ad-free comes before the batch test, so owners can retry batches too.
    if (record->used) {
        toast();
    } else if (OwnsAdFree()) {
        co_await AskFreeRetry(record, text, busy, retry);
    } else if (record->count > 1) {
        co_await OfferBatchUpsell(text, busy, true);
    } else if (!AdMobManager::Instance) {
        toast();
    } else {
        co_await AskAdRetry(owner, record, text, busy, retry);
    }
}

Routine CraftRetryRules::OfferPartialRetry(std::shared_ptr<CraftRetry> record, std::string text, Test busy,
                                           RetryAction retry) {
    if (record->used) co_return;
    if (OwnsAdFree()) {
        co_await AskFreeRetry(record, text, busy, retry);
    } else {
        // No message is asked for here, so if the ad-free offer cannot be opened the player sees
        // nothing from this call.
        co_await OfferBatchUpsell(text, busy, false);
    }
}

// True means the next craft must wait. Once the retry is settled or given up, the caller's pointer
// is reset and false is returned. The checks go from ad to open popup to reopening to preparation,
// each with its own way out, so a lost callback or a popup that never shows cannot block crafting
// for good.
bool CraftRetryRules::BlockForPendingRetry(std::shared_ptr<CraftRetry>& pending) {
    const auto forget = [&pending] {
        pending.reset();
        return false;
    };
    const auto blocked = [] {
        UISystem::Toast("UiMsg_Craft_RetryFirst");
        return true;
    };
    if (!pending || pending->used || pending->closed) return forget();

    const double now = Time::Unscaled();
    if (pending->adBusy) {
        if (now - pending->adSince < RETRY_AD_SEC) return blocked();
        // The record is shared, and resetting `pending` drops only this one pointer. Marking it
        // closed first lets other holders, such as a waiting offer, see that it is over.
        pending->closed = true;
        return forget();
    }
    if (ChoicePopupOpen()) {
        pending->stuckSince = -1;
        return blocked();
    }
    if (pending->reopen) {
        if (UiManager::Instance && UiManager::Instance->isReadyOpenPopup) {
            Quietly("reopen", pending->reopen);
            if (ChoicePopupOpen()) {
                pending->stuckSince = -1;
                // No message is added here, as the reopened popup already shows the player what is
                // pending.
                return true;
            }
        }
        // A negative value means that no failed reopening is being timed. The first failure starts
        // the clock, and later calls compare against it; a popup that does open resets it.
        if (pending->stuckSince < 0) {
            pending->stuckSince = now;
            return blocked();
        }
        if (now - pending->stuckSince > RETRY_STUCK_SEC) {
            pending->closed = true;
            return forget();
        }
        return blocked();
    }
    // With no `reopen` yet, the offer is still being prepared. It gets RETRY_PREP_SEC from the
    // record's creation before the retry is abandoned.
    if (now - pending->createdAt > RETRY_PREP_SEC) {
        pending->closed = true;
        return forget();
    }
    return blocked();
}

}  // namespace vorlane
