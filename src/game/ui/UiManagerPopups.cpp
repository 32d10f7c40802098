// The popup manager: opening one at a time, closing, and the start-up sequence.
#include <algorithm>

#include "base/Format.h"
#include "engine/Errors.h"
#include "engine/Time.h"
#include "game/app/server/S2Guard.h"
#include "game/battle/actors/BattleState.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/ui/ContentGate.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/Windows.h"
#include "game/ui/hud/HudEntries.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/popups/UIItemSmallResultPopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "platform/Device.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

constexpr float kOpeningSeconds = 0.1f;
constexpr int kStartUpAttempts = 50;
constexpr float kStartUpRetrySeconds = 0.2f;

bool Refuse(std::string_view messageKey) {
    UISystem::Toast(messageKey);
    return false;
}

void PlayPopupSound() {
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_5);
}

}  // namespace

bool UiManager::IsOverlay(const Ref<UIPopup>& popup) {
    return Windows::IsOverlay(popup);
}

bool UiManager::OverlayPopupOpen() {
    return std::ranges::any_of(Windows::Overlays(), [](const Ref<UIPopup>& popup) { return popup->IsOpen(); });
}

std::vector<Ref<UIPopup>> UiManager::BattleCovers() {
    return Windows::BattleCovers();
}

bool UiManager::BattleCovered() {
    return Windows::BattleCoverOpen();
}

// The stage's result, which the battle behind a cover opens by itself, waits behind the cover: it counts down and
// moves on unseen there, or is found when the cover closes. The cover keeps the back key too.
void UiManager::KeepCoversOverBattle() {
    const Ref<UIPopup> result = Windows::BattleResult();
    if (!result || !result->IsOpen()) return;
    for (const Ref<UIPopup>& cover : BattleCovers()) {
        if (!cover || !cover->IsOpen()) continue;
        const auto coverAt = std::ranges::find(PopupList, cover);
        const auto resultAt = std::ranges::find(PopupList, result);
        if (coverAt > resultAt) continue;
        cover->node->MoveToLast();
        std::erase(PopupList, cover);
        PopupList.push_back(cover);
    }
}

void UiManager::OpenPopup(Ref<UIPopup> target) {
    if (S2Guard::BlockPopup(target) || !target) return;
    target->EnsureBuilt();
    target->node->GetOrAdd<PortraitStackLayout>();
    if (!CanOpenPopup(target)) return;

    DataTableLoader::EnsureInGamePriceLoaded();
    SetShown(BuffDescObj, false);
    PlayPopupSound();
    if (target->IsOpen()) return;
    if (!isReadyOpenPopup) {
        // What a claim pays is shown once the popup that is still fading in has opened, rather than lost.
        const bool isResult = target == UIItemResultPopup::Instance || target == UIItemSmallResultPopup::Instance;
        if (isResult && std::ranges::find(stackOpenPopups, target) == stackOpenPopups.end()) {
            stackOpenPopups.push_back(target);
        }
        return;
    }

    isReadyOpenPopup = false;
    creatingPopup = target->m_PopUpType;
    TweenAlpha::Begin(PopupObj, kOpeningSeconds, 1);
    Errors::Guard("[UiManager] OpenPopup 중 PopupOpen 예외(" + target->node->Name() + ")", [&] { ShowPopup(target); });
    Start(WaitOpenPopup());
}

void UiManager::ShowPopup(Ref<UIPopup> target) {
    // A popup lays itself out in its landscape design, which is then stacked before it is first drawn.
    const Ref<PortraitStackLayout> stack = target->node->Get<PortraitStackLayout>();
    if (stack->Enabled()) stack->PutBack();
    // The popup node stays active while closed, so its stack hears of no new opening: it opens at its top here.
    stack->ScrollTo(0);
    target->node->MoveToLast();
    // What the popup keeps fitted to the screen was fitted as it opens, as when it followed the screen while closed.
    target->OnOpenLateFrame();
    target->PopupOpen();
    PopupList.push_back(target);
    if (stack->Enabled()) stack->Refresh();

    if (PopupType != FULL_POPUP_TYPE::NONE) {
        if (!IsOverlay(target)) UIFullPopup::Instance->node->MoveToLast();
        UIFullPopup::Instance->Open();
    }

    if (target == Windows::BattleResult()) KeepCoversOverBattle();

    // A question stays in front of what opens while it waits for its answer, such as the result of the stage whose
    // clear asked it. It stays the top one too, which the back key answers.
    const Ref<UIChoicePopup> question = UIChoicePopup::Instance;
    if (question && question != target && question->IsOpen()) {
        question->node->MoveToLast();
        std::erase(PopupList, Ref<UIPopup>(question));
        PopupList.push_back(question);
    }
}

void UiManager::RunOpenPopups(void (UIPopup::*hook)(), std::string_view hookName) {
    // Most frames of a battle have none open, and the copy below is not worth making for them.
    if (PopupList.empty()) return;
    // As it was: a popup that opens meanwhile waits for the next frame, and one that closes is passed by.
    openPopupsWalked.assign(PopupList.begin(), PopupList.end());
    for (const Ref<UIPopup>& popup : openPopupsWalked) {
        if (!popup || !popup->IsActiveAndEnabled() || !popup->IsOpen()) continue;
        try {
            ((*popup).*hook)();
        } catch (...) {
            Errors::ReportCurrent(Concat(popup->ClassName(), "::", hookName));
        }
    }
    openPopupsWalked.clear();
}

Routine UiManager::WaitOpenPopup() {
    co_await EndOfFrame();
    // In real time: the notice that ends a session is queued while the game is frozen.
    co_await RealSeconds(kOpeningSeconds);

    creatingPopup = POPUP_TYPE::None;
    isReadyOpenPopup = true;
    // One that is refused or already open starts no opening, and must not hold up those behind it.
    while (isReadyOpenPopup && !stackOpenPopups.empty()) {
        const Ref<UIPopup> next = stackOpenPopups.front();
        stackOpenPopups.erase(stackOpenPopups.begin());
        OpenPopup(next);
    }
    isMissionSlotOpen = false;
}

void UiManager::OpenEntry(Ref<UIPopup> target) {
    if (!target || !ContentGate::CheckOrToast(HudEntries::LockOf(target))) return;
    OpenPopup(target);
}

void UiManager::OpenPopupStack(Ref<UIPopup> target) {
    if (isReadyOpenPopup) {
        OpenPopup(target);
    } else {
        stackOpenPopups.push_back(target);
    }
}

bool UiManager::CanOpenPopup(Ref<UIPopup> target) {
    const WindowTraits* traits = Windows::TraitsOf(target);
    if (!traits) return true;
    if (traits->ready) return traits->ready();
    if (traits->stagesOnly && BattleState::Mode() != GAME_MODE::NORMAL) return Refuse("UI_Cannot_Enter_Alert");
    if (traits->onlineOnly && !Device::IsOnline()) return Refuse("UI_Online_Only");
    return true;
}

bool UiManager::CanClosePopup(Ref<UIPopup> target) const {
    return target && target->IsOpen() && target->m_PopUpType != creatingPopup;
}

Ref<UIPopup> UiManager::TopPopup() const {
    return PopupList.empty() ? nullptr : PopupList.back();
}

void UiManager::TogglePopup(Ref<Node> target) {
    target->SetActive(!target->ActiveSelf());
}

void UiManager::ClosePopup(Ref<UIPopup> target) {
    if (!target) return;
    if (!target->IsOpen()) {
        target->PopupClose();
        return;
    }

    PlayPopupSound();
    if (PopupType != FULL_POPUP_TYPE::NONE && !IsOverlay(target)) UIFullPopup::Instance->Close();
    target->PopupClose();
    std::erase(PopupList, target);

    if (MenuClosesAfter(target)) SetShown(MenuObj, false);
    SetShown(GuideQuestInfoObj, false);
    if (GuideQuestInfoTweenPos) GuideQuestInfoTweenPos->onFinished.Clear();
}

bool UiManager::MenuClosesAfter(Ref<UIPopup> closed) const {
    if (PopupList.empty()) {
        const WindowTraits* traits = Windows::TraitsOf(closed);
        return !traits || !traits->keepsMenu;
    }
    if (PopupList.size() > 1) return false;

    const WindowTraits* left = Windows::TraitsOf(PopupList.front());
    return left && left->hidesMenuAlone && left->hidesMenuAlone();
}

void UiManager::CloseAllPopup() {
    for (const Ref<UIPopup>& popup : std::vector(PopupList)) {
        if (popup && popup->IsOpen() && popup->m_PopUpType != POPUP_TYPE::Summon && !popup->isAlwaysPop) {
            popup->ManagerClosePopup();
        }
    }
    SetShown(MenuObj, false);
}

void UiManager::BeginLoginPopups() {
    LoginPopupsDone = false;
    LoginPopupsSince = static_cast<float>(Time::RealSinceStart());
    if (UISystem::IsDontSeeNotice()) {
        StartInitOpenPopup();
    } else {
        UISystem::Instance->OpenSystemNotice();
    }
    SetShown(MenuObj, false);
}

void UiManager::StartInitOpenPopup() {
    Start(InitOpenPopup());
}

Routine UiManager::InitOpenPopup() {
    co_await Until([this] { return PopupList.empty(); });

    std::vector<Ref<UIPopup>> offers = InitOpenPopupList;
    const auto first = std::ranges::find_if(offers, [](const Ref<UIPopup>& popup) {
        const WindowTraits* traits = Windows::TraitsOf(popup);
        return traits && traits->offeredFirst;
    });
    if (first != offers.end()) std::rotate(offers.begin(), first, first + 1);

    for (const Ref<UIPopup>& popup : offers) {
        if (!popup || !popup->isInitOpenPopup) continue;
        const WindowTraits* traits = Windows::TraitsOf(popup);
        const auto offerLater = [popup] {
            if (popup && popup->isInitOpenPopup && !popup->IsOpen()) Instance->OpenPopupStack(popup);
        };
        if (traits && traits->holdsOffer && traits->holdsOffer(offerLater)) continue;
        co_await OfferAtStartUp(popup);
    }
    LoginPopupsDone = true;
}

Routine UiManager::OfferAtStartUp(Ref<UIPopup> popup) {
    const auto isDue = [popup] { return popup && popup->isInitOpenPopup && !popup->IsOpen(); };
    for (int attempt = 0; attempt < kStartUpAttempts && isDue(); ++attempt) {
        co_await Until([this] { return PopupList.empty() && isReadyOpenPopup; });
        // Another run of the sequence may have shown it, and the player dealt with it, in the meantime.
        if (!isDue()) break;

        OpenPopup(popup);
        if (!popup->IsOpen()) co_await Seconds(kStartUpRetrySeconds);
    }
    co_await While([popup] { return popup && popup->IsOpen() && popup->isInitOpenPopup; });
}

}  // namespace vorlane
