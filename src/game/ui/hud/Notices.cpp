// The scrolling notice, the notice of a kick, the menu's links and coupons, and the buttons of test mode.
#include "base/Format.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/app/AppSettings.h"
#include "game/app/services/NoticeManager.h"
#include "game/app/title/StoreReview.h"
#include "game/app/title/TitleManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/shop/CouponService.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/UiString.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/market/UIShop.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/popups/UISystemPopup.h"
#include "platform/Application.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/TouchArea.h"

namespace vorlane {
namespace {

/// Half the width of the window through which the notice scrolls.
constexpr float kNoticeEdge = 125;
// In units a second: the window, 250 wide, is crossed in 5 seconds.
constexpr float kNoticeSpeed = 50;
// The value of KickOrBlock that picks the texts for a blocked account; any greater one picks those
// for a kick.
constexpr int kBlockedSignal = 1;
constexpr const char* kCouponEntry = "sub_menu(coupon)";

// Outside test mode nothing is granted, so the buttons below may call this without a check of
// their own.
void GrantForTest(GOODS_TYPE goods, std::int64_t amount) {
    if (TitleManager::isTest) AccountManager::Instance()->AddGoods(goods, amount);
}

}  // namespace

// An empty message leaves the present notice as it is. Any other starts again from the right edge,
// even if the player had closed the last one; ScrollNotice writes its text to the label.
void UiManager::SetNotice(const std::string& msg) {
    if (msg.empty()) return;
    RollingStr = msg;
    RollingNoticeObj->SetActive(true);
    SetupNoticeToggle();
    OpenNoticeBanner();
}

// Writes the label directly and leaves RollingStr alone, so the text stays until ScrollNotice sees
// RollingStr change. The scroll goes on from where it stands.
void UiManager::SetRollingNotice(const std::string& notice) {
    RollingNoticeTxt->SetText(notice);
    IsRolling = true;
}

// Binds the click once. The flag is set only when the background is found, so a failed search is
// tried again with the next notice.
void UiManager::SetupNoticeToggle() {
    if (_noticeToggleReady || !RollingNoticeObj) return;
    // Searches from the parent where there is one, so that a background standing beside the
    // notice's object is found too.
    const Ref<Node> around = RollingNoticeObj->Parent() ? RollingNoticeObj->Parent() : RollingNoticeObj;
    const Ref<Node> target = around->FindDeep("RollingNoticeBG");
    if (!target) return;
    TouchArea::Of(target)->onClick.Set(CLICK(ToggleNotice));
    _noticeToggleReady = true;
}

void UiManager::OpenNoticeBanner() {
    rollingValue = kNoticeEdge;
    rollingCount = 0;
    SetShown(RollingNoticeTxt, true);
    IsRolling = true;
}

// A link takes precedence: the press then opens it and the banner stays as it was. Without one,
// presses close and reopen the notice in turn.
void UiManager::ToggleNotice() {
    if (RollingStr.empty()) return;

    if (const std::string link = NoticeManager::CurrentLinkUrl(); !link.empty()) {
        Application::OpenUrl(link);
    } else if (IsRolling) {
        IsRolling = false;
        // RollingStr is kept, so the next press can bring the same notice back from the right
        // edge.
        SetShown(RollingNoticeTxt, false);
    } else {
        OpenNoticeBanner();
    }
}

void UiManager::ScrollNotice() {
    if (!IsRolling) return;
    RollingNoticeObj->SetActive(true);
    rollingValue -= kNoticeSpeed * Time::Delta();
    // Wraps once the text has left the window whole: a label 300 wide runs from 125 to -425, which
    // is 550 units or 11 seconds, and starts again at 125.
    if (rollingValue <= -RollingNoticeTxt->Width() - kNoticeEdge) rollingValue = kNoticeEdge;

    // The label is written only when the message changes, not with each frame of the scroll.
    if (RollingStr != _lastRollingStr) {
        _lastRollingStr = RollingStr;
        RollingNoticeTxt->SetText(RollingStr);
    }
    RollingNoticeTxt->node->SetLocalPosition({rollingValue, 0, 0});
}

// The signal is set back to 0 as it is read, so the popup is raised once for it and not again at
// the next check. Confirming the popup restarts the application; until then the game stands still
// and the network is marked unusable.
void UiManager::CheckUserState() {
    if (KickOrBlock < 1) return;
    const bool isBlocked = std::exchange(KickOrBlock, 0) == kBlockedSignal;
    UISystemPopup::Instance->SetFinalPopup(
        Utility::GetText(isBlocked ? "UI_Alert_Blocked_Title" : "UI_Server_Kick_Title"),
        Utility::GetText(isBlocked ? "UI_Alert_Blocked_Message" : "UI_Server_Kick_Message"),
        Utility::RestartApplication);
    GameManager::Instance->SetGameSpeed(0);
    NetworkManager::Instance()->canUseNetwork = false;
}

std::string UiManager::DISCORD_URL() {
    return AppSettings::Current().communityUrl;
}

void UiManager::OnClickDiscord() {
    Application::OpenUrl(DISCORD_URL());
}

void UiManager::OnClickStoreReview() {
    StoreReview::OpenStorePage();
}

// An entry already set is kept. Otherwise it is looked for beside the save button, then in the
// "Grid" under the menu's parent; if neither has it, nothing is bound.
void UiManager::InitCouponMenuButton() {
    if (!CouponButtonObj && SaveGameButtonObj && SaveGameButtonObj->Parent()) {
        // The coupon entry sits in the menu beside the save button.
        const Ref<Node> menu = SaveGameButtonObj->Parent();
        CouponButtonObj = menu->Find(kCouponEntry);
        if (!CouponButtonObj && menu->Parent()) CouponButtonObj = menu->Parent()->Find(Concat("Grid/", kCouponEntry));
    }
    if (!CouponButtonObj) return;

    // The entry's parent holds the menu's other captions too, so their keys are set in the same
    // pass.
    if (CouponButtonObj->Parent()) ApplyMenuTextKeys(CouponButtonObj->Parent());
    const Ref<Button> button = CouponButtonObj->Get<Button>();
    // An entry without a Button gets its click through a TouchArea, so either kind opens the
    // popup.
    if (button) {
        button->onClick.Set(CLICK(OnClickCouponMenu));
    } else {
        TouchArea::Of(CouponButtonObj)->onClick.Set(CLICK(OnClickCouponMenu));
    }
    if (const Ref<Label> caption = CouponButtonObj->GetInChildren<Label>()) caption->SetTextKey("UI_COUPON");
}

void UiManager::ApplyMenuTextKeys(Ref<Node> grid) {
    if (!grid) return;
    for (const auto& [path, key] : MENU_TEXT_KEYS) {
        const Ref<Label> label = grid->Find<Label>(path);
        // A key without a text is skipped, so that the label keeps its caption and does not turn
        // blank.
        if (!label || GetText(key).empty()) continue;
        label->SetTextKey(key);
        if (const Ref<UiString> translator = label->node->Get<UiString>()) translator->SetEnabled(true);
    }
}

void UiManager::OnClickCouponMenu() {
    constexpr float kDescriptionY = 45;
    UISystem::Instance->OpenChoicePopup(GetText("UI_COUPON"), GetText("UI_COUPON_POPUP_DESC"),
                                        Bind(&UiManager::OnCouponPopupConfirm), nullptr, GetText("UI_COUPON_REDEEM"),
                                        GetText("UI_COUPON_CANCEL"));
    // Comes after the popup is opened; OnCouponPopupConfirm later reads the code from this row.
    UIChoicePopup::Instance->SetInputRow(GetText("UI_COUPON_PLACEHOLDER"), kDescriptionY);
}

void UiManager::OnCouponPopupConfirm() {
    // Without a popup the code is empty and goes through the same check as a typed one.
    const std::string code = UIChoicePopup::Instance ? UIChoicePopup::Instance->CurrentInputText() : "";
    if (!CouponService::LooksLikeCode(code)) {
        UISystem::Toast("UI_COUPON_INVALID");
        return;
    }
    // Tests and sets the flag in one step, so a second confirm sends nothing while a code is under
    // way. It stands after the code's check: a rejected code would otherwise leave the flag set
    // with no answer to clear it.
    if (std::exchange(_couponBusy, true)) return;

    CouponService::Redeem(code, Bind([this](const std::string& result) {
                              // Cleared whatever the result says, so that another code can be sent
                              // after a refusal.
                              _couponBusy = false;
                              UISystem::Instance->SetMsg(CouponService::ResultText(result));
                          }));
}

void UiManager::OpenHellMarket() {
    OpenPopup(UIShop::Instance);
}

void UiManager::OnClickGold() {
    GrantForTest(GOODS_TYPE::GOLD, 1'000'000);
}

void UiManager::OnClickGoldMany() {
    GrantForTest(GOODS_TYPE::GOLD, 100'000'000);
}

void UiManager::OnClickDia() {
    GrantForTest(GOODS_TYPE::DIA, 100'000'000);
}

void UiManager::OnClickPuri() {
    GrantForTest(GOODS_TYPE::PURIFIED_STONE, 100'000'000);
}

void UiManager::OnClickMemoryPiece() {
    GrantForTest(GOODS_TYPE::MEMORYPIECE, 1'000);
}

void UiManager::OnClickFlashbackOrb() {
    GrantForTest(GOODS_TYPE::FLASHBACKORB, 1'000);
}

void UiManager::OnClickDungeonCoinUp() {
    GrantForTest(GOODS_TYPE::DUNGEON_COIN, 1'000);
}

// Adds experience and not a level, so it checks for test mode itself. The stored level follows
// when SetPlayerExpUI finds that the level reckoned by the account differs from it.
void UiManager::OnClickLevelUp() {
    if (TitleManager::isTest) AccountManager::Instance()->AddExp(100'000'000);
}

}  // namespace vorlane
