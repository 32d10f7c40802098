#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "game/foundation/records/ItemEnums.h"

namespace vorlane {

class Button;
class Grid;
class Label;
class Sprite;

/// The top bar over a full-screen popup: back, title, help and currencies. It follows `UiManager::PopupType`,
/// and quiets the battle's sound while it is open.
class UIFullPopup : public Component {
public:
    static inline Ref<UIFullPopup> Instance;

    static Ref<UIFullPopup> Create(Ref<Node> parent);

    // The popup manager calls these two.
    void Open();
    void Close();

    /// Restores the sound and asks the open full-screen popup to close.
    void ClosePopup();
    /// The back button: steps back out of an inner page of the open popup, else closes it.
    void OnClickBack();
    /// Refreshes the amounts.
    void SetGoodsInfo();
    /// Shows the count of the account's ticket at that position of its type's list.
    void SetTicketInfo(TICKET_TYPE type, int index);
    void SetSound(bool isOpen);
    void OnClickHelp();

    Ref<Node> TopMenu;
    Ref<Label> TitleTxt;
    Ref<Button> BackBtn;
    Ref<Grid> GoodsObjGrid;

    Ref<Node> DiaObj;
    Ref<Node> GoldObj;
    Ref<Node> PuriObj;
    Ref<Node> DungeonCoinObj;
    Ref<Node> MemoryPieceObj;
    Ref<Node> FlashbackObj;
    Ref<Node> TicketObj;
    Ref<Node> MileageObj;

    Ref<Label> DiaTxt;
    Ref<Label> GoldTxt;
    Ref<Label> PuriTxt;
    Ref<Label> DungeonCoinTxt;
    Ref<Label> MemoryPieceTxt;
    Ref<Label> FlashbackTxt;
    Ref<Label> TicketTxt;
    Ref<Label> MileageTxt;
    Ref<Sprite> TicketImg;  ///< The summon popup sets it.

private:
    // UIFullPopupLayout.cpp
    void BuildLayout();
    Ref<Label> AddCurrency(std::string name, std::string_view icon, Ref<Node>& entry);
    /// In portrait the currencies get a line of their own.
    void Arrange();
    /// Shrinks the row of currencies when more than three show.
    void FitCurrencies();

    void OnLateFrame() override;

    Ref<Sprite> bar;
    Vec2 arrangedFor;  ///< The screen's size at the last Arrange.
};

}  // namespace vorlane
