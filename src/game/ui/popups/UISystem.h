#pragma once

#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "game/ui/UIPopup.h"

namespace vorlane {

class ItemSlot;
class Label;
class Sprite;
class Widget;

/// The overlay for what any feature may raise: toasts, covers, the information box and the item description box.
/// It is never in the manager's list. Its own node holds only the item box; the rest are that node's siblings.
class UISystem : public UIPopup {
public:
    using Action = std::function<void()>;

    static constexpr int SOURCE_MAX_LINES = 4;
    static constexpr int SOURCE_BG_BOTTOM_PAD = 14;

    static inline Ref<UISystem> Instance;

    /// Toasts a finished text, in place of any other.
    void SetMsg(std::string_view msg, float holdSec = 1);
    /// Toasts the text of a key in the player's language, when the overlay is there.
    static void Toast(std::string_view textKey);

    /// The cover that blocks touches. Calls are not counted. With a key, its text is shown on a dark veil.
    void SetLoading(bool isActive, bool showNetworkMsg = true, std::string_view loadingMsgKey = {});
    /// The cover and the veil, lifted after that many real seconds at the latest.
    void ShowProcessing(float maxSec = 60);
    void HideProcessing();

    /// Fills and opens the UIChoicePopup, with finished texts.
    void OpenChoicePopup(std::string_view category, std::string_view desc, Action leftAction = nullptr,
                         Action rightAction = nullptr, std::string_view left = {}, std::string_view right = {});

    /// `title` and `category` are keys; `desc` is a key or a text. An action replaces the closing of the box.
    void OpenInformationPopup(std::string_view title, std::string_view desc, std::string_view category = {},
                              Action action = nullptr);
    void OnClickInfomationBtn();
    void CloseInformationPopup();

    /// Fills the item box and places it beside a widget. `name` is a key; `itemDesc` is a key or a text.
    void SetItemDesc(int key, std::string_view name, int itemGrade, std::string_view itemDesc, Ref<Widget> slotTrans);
    /// SetItemDesc, and then fades the box in.
    void ShowItemDesc(int key, std::string_view name, int itemGrade, std::string_view itemDesc, Ref<Widget> slotTrans);
    void OnClickCloseItemSlotInfo();
    /// The back key: closes the item box if it is shown, which lies over every popup, and tells whether it was.
    bool ConsumeBack();

    /// Asks for the notices, and then starts the start-up popups.
    void OpenSystemNotice();
    /// Whether the player has asked not to see the notices for now. Forgets a request that has run out.
    static bool IsDontSeeNotice();

    void OpenTutorial(std::string_view tutorial);
    void CloseTutorial();
    void OnClickQuit();

    void PopupOpen() override;
    void PopupClose() override;

    Ref<Node> SysmsgBGObj;
    Ref<Label> MsgTxt;
    Ref<Node> LoadingObj;
    /// The notice board, shown while active. The service keeps no notices of this kind, so none is made.
    Ref<Node> SystemNoticeObj;
    Ref<Node> procOverlay;
    Ref<Label> procLabel;
    Ref<Node> TutorialObj;
    Ref<Label> TutorialTxt;

    Ref<Node> ItemInfoDescObj;
    Ref<Sprite> ItemInfoDescImg;
    Ref<vorlane::ItemSlot> ItemSlot;
    Ref<Label> ItemName;
    Ref<Label> ItemGrade;
    Ref<Label> ItemDesc;

    Ref<Node> InformationPopupObj;
    Ref<Label> InformationPopupTitleTxt;
    Ref<Label> InformationPopupCategoryTxt;
    Ref<Label> InformationPopupDescTxt;
    Action InformationPopupButtonAction;

private:
    // UISystemLayout.cpp
    void BuildLayout() override;
    void BuildItemBox();
    void BuildInformationBox(Ref<Node> layer);
    void BuildCovers(Ref<Node> layer);
    void BuildStrips(Ref<Node> layer);
    /// Fits the toast to its words, in lines no wider than the screen allows or `widest`.
    void FitToast(float widest = std::numeric_limits<float>::infinity());
    /// As designed, or as much taller as the description with its sources needs.
    void SizeItemBox(bool growsWithText);

    void OnCreate() override;
    void SetProcessingOverlay(bool on, std::string_view msgKey);
    Routine LiftCoverAfter(float seconds);
    /// Fades the start's greeting out as soon as a window opens over the field.
    Routine GreetingGivesWay(std::string greeting);
    void AppendItemSources(int key);
    void PlaceItemBox(Ref<Widget> slotTrans);

    RoutineHandle _procWatch;
};

}  // namespace vorlane
