/*
 * Runs one showing of received items, from filling to callback. Added items move currentIndex on,
 * PopupOpen sizes the window for them, and PopupClose forgets them before it starts the callback's
 * routine.
 */
#include "game/ui/popups/UIItemResultPopup.h"

#include "base/Format.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UISystem.h"

namespace vorlane {

void UIItemResultPopup::AddItemAsPiece(int key, std::int64_t count) {
    const int cell = currentIndex;
    AddItem(key, count);
    // The index moves on only if AddItem took a new cell, and that cell is the one at the old
    // index. Otherwise no badge is set.
    if (currentIndex > cell) itemSlots.at(cell)->ForcePieceBadge(true);
}

void UIItemResultPopup::SetText(std::string_view title, std::string_view result, std::string_view system) {
    constexpr std::string_view kMoreKey = "UI_Result_MoreKinds";
    EnsureBuilt();
    TitleTxt->SetText(title);
    ResultTxt->SetText(result);

    std::string line(system);
    const std::string more = overflowCount > 0 ? UiManager::GetText(kMoreKey) : std::string();
    // A text equal to its own key counts as missing, and the line is left out.
    if (!more.empty() && more != kMoreKey) line += (line.empty() ? "" : "\n") + Format(more, overflowCount);
    SystemTxt->SetText(line);
}

void UIItemResultPopup::PopupOpen() {
    SizeForItems();
    IsShowing = true;
    SetActiveChildObj(true);
    RevealCells();
}

void UIItemResultPopup::PopupClose() {
    IsShowing = false;
    ForgetItems();
    SetActiveChildObj(false);
    if (callback) Start(CallBackAtFrameEnd());
}

void UIItemResultPopup::OnTouchBack() {
    // While the information popup shows, the back key takes the base class's path instead.
    if (UISystem::Instance && UISystem::Instance->InformationPopupObj->ActiveSelf()) return UIPopup::OnTouchBack();
    ManagerClosePopup();
}

Routine UIItemResultPopup::CallBackAtFrameEnd() {
    co_await EndOfFrame();
    // Taken first: it may set the callback of the next showing.
    if (const auto taken = std::exchange(callback, nullptr)) taken();
}

}  // namespace vorlane
