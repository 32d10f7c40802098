/*
 * Drives the market popup: it decides whether the market may open, picks a tab, shows that tab's
 * panel and closes layers on the back key. PopupOpen checks the market gate, then hands the first
 * open tab to OnclickSideTab, which tests for a busy game and a closed tab before OpenGameObj
 * swaps the panels. One tab index is shared by SideTabList, gamePanels, gameInfos and
 * TAB_TEXT_KEYS, and it must also equal the button's sibling position. SideTabList holds the
 * highlight nodes, so the button itself is reached through Parent().
 */
#include "game/modes/market/UIShop.h"

#include <exception>

#include "base/Format.h"
#include "game/content/shop/UIExchangeShop.h"
#include "game/content/stages/World7Stone.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/UiText.h"
#include "game/modes/market/UIBingoGame.h"
#include "game/modes/market/UIDiceGame.h"
#include "game/modes/market/UIRewardEventPanel.h"
#include "game/modes/market/UIRoultteGame.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

constexpr float kRenewalFadeIn = 0.1f;
// Closing takes this long before the overlay is deactivated, since CloseRenewalBingoPanel switches
// it off only when the fade ends.
constexpr float kRenewalFadeOut = 0.5f;

}  // namespace

// Paths are looked up from the shop's own node, and a path that finds no label is skipped
// silently. Renaming a node in the layout therefore leaves its text untranslated without an error.
// The two roulette layouts use the same keys under different paths.
const std::vector<UIShop::PanelLabel> UIShop::PANEL_LABELS = {
    {"Back/RouletteGamePanel/RouletteGameInfo/RouletteGameInfoBg/TitleText", "UI_HellMarket_Roulette_EventTitle"},
    {"Back/RouletteGamePanel/RouletteGameInfo/RouletteGameInfoBg/RouletteGameTxt", "UI_HellMarket_Roulette_Desc"},
    {"Back/RouletteGamePanel/RouletteGameInfo/RouletteGameInfoBg/OneOpenBtn/Label", "UI_HellMarket_Roulette_Spin1"},
    {"Back/RouletteGamePanel/RouletteGameInfo/RouletteGameInfoBg/FiveOpenBtn/Label", "UI_HellMarket_Roulette_Spin5"},
    {"Back/RouletteGamePanel/RouletteGameInfo/RouletteGameInfoBg/RouletteGameTitle/Grid/BingoRewardSlot/Label",
     "UI_HellMarket_Roulette_Box"},
    {"Back/RouletteGamePanel (2)/RouletteGameInfo/BingoGaminfoBg/BingoGameTitle/TitleText",
     "UI_HellMarket_Roulette_EventTitle"},
    {"Back/RouletteGamePanel (2)/RouletteGameInfo/BingoGaminfoBg/BingoGameInfoTxt", "UI_HellMarket_Roulette_Desc"},
    {"Back/RouletteGamePanel (2)/RouletteGameInfo/BingoGaminfoBg/OneOpenBtn/Label", "UI_HellMarket_Roulette_Spin1"},
    {"Back/RouletteGamePanel (2)/RouletteGameInfo/BingoGaminfoBg/FiveOpenBtn/Label", "UI_HellMarket_Roulette_Spin5"},
    {"Back/RouletteGamePanel (2)/RouletteGameInfo/BingoGaminfoBg/BingoGameTitle/Grid/BingoRewardSlot/Label",
     "UI_HellMarket_Roulette_Box"},
    {"Back/DiceGamPanel/DiceGameInfo/DiceGaminfoBg/TitleText", "UI_HellMarket_Dice_EventTitle"},
    {"Back/DiceGamPanel/DiceGameInfo/DiceGaminfoBg/DiceGameInfoTxt", "UI_HellMarket_Dice_Desc"},
    {"Back/DiceGamPanel/DiceGameInfo/DiceGaminfoBg/OneOpenBtn/Label", "UI_HellMarket_Dice_Roll1"},
    {"Back/DiceGamPanel/DiceGameInfo/DiceGaminfoBg/FiveOpenBtn/Label", "UI_HellMarket_Dice_Roll5"},
    {"Back/BingoGamePanel/BingoGameInfo/BingoGaminfoBg/TitleText", "UI_HellMarket_Bingo_EventTitle"},
    {"Back/BingoGamePanel/BingoGameInfo/BingoGaminfoBg/BingoGameInfoTxt", "UI_HellMarket_Bingo_Desc"},
    {"Back/BingoGamePanel/BingoGameInfo/BingoGaminfoBg/OneOpenBtn/Label", "UI_HellMarket_Bingo_Open1"},
    {"Back/BingoGamePanel/BingoGameInfo/BingoGaminfoBg/FiveOpenBtn/Label", "UI_HellMarket_Bingo_Open5"},
    {"Back/BingoGamePanel/BingoGameInfo/BingoGaminfoBg/BingoResetButton/Label", "UI_HellMarket_Bingo_Renew"},
    {"Back/BingoGamePanel/BingoGameInfo/BingoGaminfoBg/BingoGameTitle/Grid/BingoRewardSlot/Label",
     "UI_HellMarket_Bingo_Reward"},
    {"Back/BingoGamePanel/BingoGameInfo/BingoGaminfoBg/BingoGameTitle/Grid/BingoRewardSlot (1)/Label",
     "UI_HellMarket_Bingo_Reward"},
    {"Back/BingoGamePanel/BingoGameInfo/BingoGaminfoBg/BingoGameTitle/Grid/BingoRewardSlot (2)/Label",
     "UI_HellMarket_Bingo_Reward"},
    {"Back/BingoGamePanel/RenewelBingoPanel/RenewelBingoBg/InfoText", "UI_HellMarket_Bingo_RenewTitle"},
    {"Back/BingoGamePanel/RenewelBingoPanel/RenewelBingoBg/NextBingoText", "UI_HellMarket_Bingo_TouchNext"},
    {"Back/BingoGamePanel/RenewelBingoPanel/RenewelBingoBg/RenewalCountImg/Label", "UI_HellMarket_Bingo_RenewCount"},
    {"Back/BingoGamePanel/RenewelBingoPanel/RenewelBingoBg/RenewalCountImg (1)/Label", "UI_HellMarket_Bingo_OpenCount"},
    {"Back/BingoGamePanel/GetBingoRewardPanel/RenewelBingoBg/NextBingoText (1)", "UI_HellMarket_Bingo_Got"},
    {"Back/BingoGamePanel/GetBingoRewardPanel/RenewelBingoBg/NextBingoText", "UI_HellMarket_TouchScreen"},
    {"Back/RewardResultPanel/RewardPanelBG/Label", "UI_SUMMON_REWARD_COMPLETE"},
    {"Back/RewardResultPanel/RewardPanelBG/Label (1)", "UI_HellMarket_TouchScreen"},
};

void UIShop::OnCreate() {
    // The first shop created keeps the slot; a later one does not replace it.
    if (!Instance) Instance = this;
}

void UIShop::OnStart() {
    rewardPanel = UIRewardEventPanel::Instance;
    if (rewardPanel && rewardPanel->IsOpen()) rewardPanel->ManagerClosePopup();
    Start(SubscribeSwitch());
}

void UIShop::OnBuilt() {
    if (renewalbingoPanelObj) {
        // The zero-length tween makes the overlay transparent before it is hidden.
        // OpenRenewalBingoPanel gives only the target alpha of 1, so the starting value has to
        // come from here.
        TweenAlpha::Begin(renewalbingoPanelObj->node, 0, 0);
        renewalbingoPanelObj->node->SetActive(false);
    }
    LocalizeTexts();
}

// Takes a tab index. The games are asked through static calls, so no game panel has to exist yet;
// tab 2 and any other unlisted index answer false.
bool UIShop::RewardWaiting(int tab) {
    switch (tab) {
        case 0: return UIRoultteGame::CostumeBoxWaiting();
        case 1: return UIDiceGame::LapRewardWaiting();
        case 3: return UIBingoGame::RewardWaiting();
        default: return false;
    }
}

Routine UIShop::SubscribeSwitch() {
    // The flag is tested again after each wait, so an answer that arrives in between stops further
    // requests. When the attempts run out the routine simply ends, and PopupOpen can start it
    // anew.
    for (int attempt = 0; attempt < SWITCH_ATTEMPTS && !_hellGateResolved; ++attempt) {
        RequestSwitch();
        co_await RealSeconds(SWITCH_RETRY_SEC);
    }
}

void UIShop::LocalizeTexts() {
    // Each label keeps its key, so that a change of language words it anew.
    const std::size_t tabs = std::min(SideTabList.size(), TAB_TEXT_KEYS.size());
    for (std::size_t i = 0; i < tabs; ++i) {
        // A key with no text is skipped, so the tab keeps the wording it already has instead of
        // going blank.
        if (!SideTabList[i] || UiManager::GetText(TAB_TEXT_KEYS[i]).empty()) continue;
        const Ref<Node> button = SideTabList[i]->Parent();
        if (!button) continue;
        // The search starts at the button, not the highlight, so labels outside the highlight are
        // found too; the name test leaves the button's other labels alone.
        for (const Ref<Label>& label : button->GetAllInChildren<Label>()) {
            if (label->node->Name().find("TabTxt") != std::string::npos) label->SetTextKey(TAB_TEXT_KEYS[i]);
        }
    }
    for (const PanelLabel& row : PANEL_LABELS) {
        if (const Ref<Label> label = node->Find<Label>(row.path)) label->SetTextKey(row.key);
    }
}

// Borrows the first lock found on any button as a template, so the layout needs only one. With a
// lock on button 0 alone and tab 2 closed, button 2 receives a copy; an open tab without a lock
// gets none.
void UIShop::DrawTabLocks() {
    Ref<Node> lockTemplate;
    for (const Ref<Node>& highlight : SideTabList) {
        if (!highlight || !highlight->Parent()) continue;
        if (const Ref<Node> lock = highlight->Parent()->Find("Lock")) {
            lockTemplate = lock;
            break;
        }
    }
    for (int i = 0; i < std::ssize(SideTabList); ++i) {
        if (!SideTabList[i] || !SideTabList[i]->Parent()) continue;
        const Ref<Node> button = SideTabList[i]->Parent();
        const bool closed = IsTabOff(i);
        Ref<Node> lock = button->Find("Lock");
        if (!lock && closed && lockTemplate) {
            lock = lockTemplate->Clone(button);
            // The next call finds the copy by this name and reuses it rather than cloning again.
            lock->SetName("Lock");
            lock->SetLocalPose(lockTemplate->LocalPosition(), lockTemplate->LocalRotation(),
                               lockTemplate->LocalScale());
        }
        SetShown(lock, closed);
    }
}

void UIShop::PopupOpen() {
    const Ref<UiManager> ui = UiManager::Instance;
    // Either condition is enough to open: the disabled flag being clear, or World7Stone reporting
    // its shop open.
    if (HellMarketDisabled && !World7Stone::ShopOpen()) {
        if (!_hellGateResolved) {
            // Sent even when the node is inactive and the retry routine is not started. This press
            // is still refused below; an answer can only help a later one.
            RequestSwitch();
            if (node->ActiveInHierarchy()) Start(SubscribeSwitch());
        }
        UISystem::Toast("UI_Service_Preparing");
        return;
    }
    const int index = FirstOpenTab();
    // Leaves before the popup type is set, so UiManager is not told that a shop is open when no
    // tab can be shown.
    if (index < 0) {
        if (UISystem::Instance) UISystem::Instance->SetMsg(EventPreparingText());
        return;
    }
    if (ui) ui->PopupType = FULL_POPUP_TYPE::SHOP;
    SetActiveChildObj(true);
    DrawTabLocks();
    // Goes through the same path as a player's tap, so the busy and closed-tab checks apply here
    // as well.
    OnclickSideTab(SideTabList[index]);
    if (UIFullPopup::Instance) UIFullPopup::Instance->SetGoodsInfo();
}

void UIShop::PopupClose() {
    if (UiManager::Instance) UiManager::Instance->PopupType = FULL_POPUP_TYPE::NONE;
    SetActiveChildObj(false);
}

void UIShop::ManagerClosePopup() {
    UIPopup::ManagerClosePopup();
}

// Closes one layer per press, and only the first match. With just the costume preview open, the
// first press hides the preview and the next reaches UIPopup.
void UIShop::OnTouchBack() {
    if (renewalbingoPanelObj && IsPanelShown(renewalbingoPanelObj->node)) {
        CloseRenewalBingoPanel();
        return;
    }
    if (rouletteGame && rouletteGame->costumePreviewPanel && rouletteGame->costumePreviewPanel->ActiveSelf()) {
        rouletteGame->costumePreviewPanel->SetActive(false);
        return;
    }
    if (bingoGame && bingoGame->rewardItemInfoPanelObj && IsPanelShown(bingoGame->rewardItemInfoPanelObj->node)) {
        bingoGame->CloseItemInfoPanel();
        return;
    }
    UIPopup::OnTouchBack();
}

void UIShop::OnclickSideTab(Ref<Node> go) {
    if (!go || !go->Parent()) return;
    // The tab number comes from the button's place among its siblings, not from a search in
    // SideTabList, so reordering or inserting siblings changes which panel opens.
    const int index = go->Parent()->SiblingIndex();
    // Tested before anything is hidden, so a refused tap leaves the current tab and highlight as
    // they were. Without a UISystem only the message is lost; the switch is still refused.
    if (IsHellBusy()) {
        if (UISystem::Instance) {
            UISystem::Instance->SetMsg(
                UiText::Get("UI_HellMarket_ResultChecking", "결과 확인 중입니다", "Checking results..."));
        }
        return;
    }
    if (IsTabOff(index)) {
        UISystem::Toast("UI_Service_Preparing");
        return;
    }
    for (const Ref<Node>& highlight : SideTabList) SetShown(highlight, false);
    SetShown(go, true);
    OpenGameObj(index);
}

// Selecting index 1 of four panels hides 0, 2 and 3, then shows 1. A panel that is selected again
// is not hidden first. An index outside the list hides every panel and shows none; gameInfos may
// be shorter than gamePanels, hence its own bounds checks.
void UIShop::OpenGameObj(int index) {
    for (int i = 0; i < std::ssize(gamePanels); ++i) {
        if (i != index) SetShown(gamePanels[i], false);
        if (i != index && i < std::ssize(gameInfos)) SetShown(gameInfos[i], false);
    }
    // Shown after the others are hidden: a panel that hides grants what it owes before the next one draws.
    if (index >= 0 && index < std::ssize(gamePanels)) {
        if (index < std::ssize(gameInfos)) SetShown(gameInfos[index], true);
        SetShown(gamePanels[index], true);
    }
    // Runs on each selection of the exchange tab, after its panel has been shown.
    if (index == EXCHANGE_TAB && index < std::ssize(gamePanels)) UIExchangeShop::OpenMarketTab(gamePanels[index]);
}

void UIShop::OpenRenewalBingoPanel() {
    if (!renewalbingoPanelObj) return;
    renewalbingoPanelObj->node->SetActive(true);
    TweenAlpha::Begin(renewalbingoPanelObj->node, kRenewalFadeIn, 1);
    // The counts are read afresh at each opening; without an account the labels keep their last
    // text.
    if (const Ref<AccountManager> account = AccountManager::Existing()) {
        if (totalRenewalCountl) totalRenewalCountl->SetText(Format("{0:N0}", account->totalOpenBingoSlotRenewalCnt));
        if (totalOpenBingoCount) totalOpenBingoCount->SetText(Format("{0:N0}", account->totalOpenBingoSlotCnt));
    }
}

void UIShop::CloseRenewalBingoPanel() {
    if (!renewalbingoPanelObj) return;
    const Ref<Node> overlay = renewalbingoPanelObj->node;
    // The node is captured by value, so the callback does not depend on the shop or its panel
    // field. It is tested again because it may be gone by the time the fade ends.
    TweenAlpha::Begin(overlay, kRenewalFadeOut, 0)->Then([overlay] {
        if (overlay) overlay->SetActive(false);
    });
}

}  // namespace vorlane
