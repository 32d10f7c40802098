#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "game/foundation/records/ItemEnums.h"
#include "widgets/theme/Piece.h"

namespace vorlane {

class Button;
class ItemPopupSection;
class ItemSlot;
class ScrollView;
class Sprite;
class TabStrip;
struct InvenCostume;
struct InvenItem;
struct InvenJewel;
struct InvenMaterial;
struct InvenPiece;
struct InvenUseItem;

namespace Tables {
struct CostumeItem;
struct Item;
struct Jewel;
struct Party;
struct Skill;
}  // namespace Tables

/// Shows one thing in detail, with the buttons that fit the place it was opened from. It is a panel inside another
/// screen, which shows and hides it and binds its buttons.
class UIItemPopup : public Component {
public:
    static constexpr Vec2 kSize{352, 688};

    // The sets of `BtnObjList`.
    static constexpr int kPutOn = 0;
    static constexpr int kTakeOff = 1;
    static constexpr int kReplace = 2;
    static constexpr int kUse = 3;
    static constexpr int kNoButtons = 99;

    static Piece<UIItemPopup> Create(Under parent, std::string name, Pair2 position);
    /// The texts that say where a costume, wing or mount is found, for want of anything in the tables.
    static std::vector<std::string> CostumeSourceFallback(int costumeKey);

    // ---- What is worn (UIItemPopupEquipment.cpp) ----

    void SetInfo(const std::shared_ptr<InvenItem>& item, ITEM_POPUP_TYPE type);
    /// Also a wing or a mount.
    void SetInfo(const std::shared_ptr<InvenCostume>& costume, ITEM_POPUP_TYPE type);

    // ---- Everything else (UIItemPopupPlain.cpp). Without a row, the last view stays. ----

    void SetInfo(const std::shared_ptr<InvenMaterial>& material, ITEM_POPUP_TYPE type);
    void SetInfo(const std::shared_ptr<InvenJewel>& jewel, ITEM_POPUP_TYPE type);
    void SetInfo(const std::shared_ptr<InvenUseItem>& useItem, ITEM_POPUP_TYPE type);
    void SetInfo(const std::shared_ptr<InvenPiece>& piece, ITEM_POPUP_TYPE type);
    void SetInfo(const Tables::Party* row, ITEM_POPUP_TYPE type);
    void SetInfo(const Tables::Skill* row, ITEM_POPUP_TYPE type);
    /// Chooses a jewel's buttons by the socket that is selected.
    void JewelCheck(const std::shared_ptr<InvenJewel>& jewel, ITEM_POPUP_TYPE type);
    // Whether the open panel of the jewel's kind has an empty socket selected, or any socket.
    static bool JewelSocketEmpty(const Tables::Jewel* row);
    static bool JewelSocketPicked(const Tables::Jewel* row);

    // ---- Buttons and tabs (UIItemPopup.cpp) ----

    /// Shows that set of buttons alone, without the look button.
    void ActiveBtnObj(int index);
    /// For a screen that offers none of the buttons: the frame ends under the body, and is at most `mostHeight` high.
    void FitWithoutButtons(float mostHeight);
    /// For a view beside another that never shows buttons: its pages run down into their row, and the source line
    /// takes the row itself, so that the frame stays as high as its neighbour's.
    void GiveButtonRowToPages();
    /// Offers to wear that costume, or else that wing, for its look alone. Two zeros hide the button.
    void ShowAppearanceBtn(int costumeKey, int wingKey);
    void OnClickAppearance();
    void OnClickOptionTab(int tab);

    // ---- Selling what is shown (UIItemPopupSale.cpp) ----

    /// Asks first.
    void OnClickSellBtn();
    /// A stack keeps one copy, and any that are reserved.
    void SellItem();
    /// The whole stack.
    void SellMaterial();

    ITEM_POPUP_TYPE openPopupType = ITEM_POPUP_TYPE::INVENTORY;
    Ref<ItemSlot> TargetItem;
    Ref<Node> EquipItemObj, MaterialItemObj;  ///< The two bodies, of which one shows.
    /// Under the body: the link to the smithy, or else a wing's or costume's source.
    Ref<Label> linkTxt;
    std::vector<Ref<Node>> BtnObjList;
    Ref<Node> SellBtnObj;
    // The screen around the panel binds these.
    Ref<Button> CloseBtn, EquipBtn, UnEquipBtn, ReplaceBtn, UseBtn, AllUseBtn;

private:
    static constexpr float kPageY = -48;
    static constexpr float kPageHeight = 360;
    static constexpr float kButtonsY = -304;
    /// The first section begins this far below the page's edge, clear of its tabs.
    static constexpr float kPagePadding = 8;

    // UIItemPopupLayout.cpp
    void BuildLayout();
    void BuildHeader();
    void BuildEquipmentBody();
    void BuildPlainBody();
    void BuildButtons();
    /// The source list follows the description, however long that is.
    void PlaceSourcesUnderDescription();

    // UIItemPopup.cpp
    void OnDisable() override;
    /// Empties the popup for a new view, with one of its bodies showing.
    void InitUI(ITEM_POPUP_TYPE type, Ref<Node> body);
    /// @param topGrade the highest grade for which the view has a banner of its own.
    void SetTitle(const std::string& name, int grade, int topGrade);
    void OfferSale(int price);
    void StackSections();
    void ShowSourceLine(int itemKey, const std::vector<std::string>& fallbackKeys);

    // UIItemPopupEquipment.cpp
    void ShowHoldEffects(const std::shared_ptr<InvenItem>& item, const Tables::Item& row);
    void ShowAbilities(const std::shared_ptr<InvenItem>& item, int level);
    void ShowSockets(const InvenItem& item);
    void ShowEquipmentButtons(const std::shared_ptr<InvenItem>& item, const Tables::Item& row);
    void ShowCostumeLines(const std::shared_ptr<InvenCostume>& costume, const Tables::CostumeItem& row);
    /// False when the kind has no row.
    bool ShowMainAbility(int kind, double value);

    // UIItemPopupPlain.cpp
    void ShowPlain(ITEM_POPUP_TYPE type, const std::string& name, int grade, std::string_view kindKey,
                   const std::string& description);
    void ShowGrade(int grade);

    void CloseHostPanel() const;

    Ref<Sprite> TitleBg;
    Ref<Node> EqiupedObj;
    Ref<Label> ItemNameTxt, ItemGradeTxt;
    Ref<Label> MainAbilityTxt, MainAbilityValueTxt;
    Ref<TabStrip> optionTabs;
    Ref<Node> OptionTab2Obj;
    std::vector<Ref<ScrollView>> OptionObjs;  ///< The tabs' pages.
    float pageHeight = kPageHeight;
    Ref<ItemPopupSection> subAbilities, RetentionEffectObj, OptionObj, SocketObj, SkillRetentionObj, gems, runes;
    Ref<ScrollView> plainPage;
    Ref<Label> MaterialItemTitleTxt, MaterialItemValueTxt, GetLocationTxt;
    Ref<Button> AppearanceBtnObj;
    int _appCostume = 0;
    int _appWing = 0;
};

}  // namespace vorlane
