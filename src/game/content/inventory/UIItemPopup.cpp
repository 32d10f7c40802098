/*
 * Keeps the parts of the popup that its views share: emptying it, the title, the sale and source
 * lines, the sets of buttons, the tabs and the look button. A view starts with InitUI, which hides
 * or clears what the last one left, then adds its own lines and calls StackSections once they are
 * in place. Choosing a set of buttons also hides the look button, so ShowAppearanceBtn has to
 * follow ActiveBtnObj.
 */
#include "game/content/inventory/UIItemPopup.h"

#include <algorithm>

#include "base/Format.h"
#include "game/content/cosmetics/Appearance.h"
#include "game/content/inventory/ItemPopupSection.h"
#include "game/content/inventory/ItemSourceUi.h"
#include "game/content/inventory/UIInventory.h"
#include "game/foundation/util/UiText.h"
#include "game/stats/balance/EquipSlotMods.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kLookToastSeconds = 2;

// Reads the slots as they stand after the toggle, so it must run later: either slot above zero
// gives the "changed" text, both empty the "reset" one.
void ToastLook() {
    if (!UISystem::Instance) return;
    const std::string text =
        Appearance::CostumeSlot() > 0 || Appearance::WingSlot() > 0
            ? UiText::Get("UI_Appearance_Applied", "외형을 바꿨습니다. 능력치는 장착한 것 그대로입니다.",
                          "Look changed. Stats stay with your equipped item.")
            : UiText::Get("UI_Appearance_Cleared", "외형을 장착한 모습으로 되돌렸습니다.",
                          "Look reset to your equipped item.");
    UISystem::Instance->SetMsg(text, kLookToastSeconds);
}

}  // namespace

void UIItemPopup::OnDisable() {
    Appearance::PublishIfChanged();
}

void UIItemPopup::InitUI(ITEM_POPUP_TYPE type, Ref<Node> body) {
    openPopupType = type;
    EquipItemObj->SetActive(body == EquipItemObj);
    MaterialItemObj->SetActive(body == MaterialItemObj);
    // Sections gather lines through AddLine, so without this the last item's lines would stay
    // above the new ones.
    for (const Ref<ItemPopupSection>& section : EquipItemObj->GetAllInChildren<ItemPopupSection>()) section->Clear();
    for (const Ref<Node>& part : {EqiupedObj, ItemGradeTxt->node, GetLocationTxt->node, AllUseBtn->node, SellBtnObj}) {
        part->SetActive(false);
    }
    EquipSlotMods::HidePopupLink(this);
    OptionTab2Obj->SetActive(true);
    OnClickOptionTab(0);
    // Matches no index in BtnObjList, so every set is hidden until the view picks one.
    ActiveBtnObj(kNoButtons);
}

void UIItemPopup::SetTitle(const std::string& name, int grade, int topGrade) {
    // Grades outside the range borrow the nearest banner: with a topGrade of 8, grade 0 gives
    // title_bg_002 and grade 12 gives title_bg_009.
    TitleBg->SetSprite(Format("title_bg_{0:000}", std::clamp(grade, 1, topGrade) + 1));
    ItemNameTxt->SetText(Format(grade > 1 ? "[fffce3]{0}[-]" : "[eb8c40]{0}[-]", name));
}

void UIItemPopup::OfferSale(int price) {
    SellBtnObj->SetActive(true);
    SellBtnObj->Get<PriceButton>()->SetCost("goods_gold", Format("{0:#,0}", price));
}

void UIItemPopup::StackSections() {
    for (const Ref<ScrollView>& page : OptionObjs) {
        ItemPopupSection::Stack(page->node, pageHeight / 2);
        page->ResetPosition();
    }
}

void UIItemPopup::ShowSourceLine(int itemKey, const std::vector<std::string>& fallbackKeys) {
    // A link that already shows keeps its place; the source is written only into a free label.
    if (linkTxt->node->ActiveSelf()) return;
    const auto closeInfoPanel = [] {
        if (UIInventory::Instance) UIInventory::Instance->OnClickCloseInfoPanel();
    };
    if (ItemSourceUi::AppendTo(linkTxt, "", itemKey, fallbackKeys, 1, closeInfoPanel) == 0) return;

    // The list's heading and its one source, on one line.
    const std::string list = linkTxt->Text();
    // A marker that is not found yields npos, the largest value, so min picks the one that is
    // present, or the earlier of two.
    const std::string source = list.substr(std::min(list.find("[url=0]"), list.find("▶")));
    linkTxt->SetText("[C6B4A2]" + UiManager::GetText("UI_INVENTORY_GET_LOCATION") + "[-] " + source);
    linkTxt->node->SetActive(true);
}

void UIItemPopup::ActiveBtnObj(int index) {
    ShowAppearanceBtn(0, 0);
    for (int set = 0; set < std::ssize(BtnObjList); ++set) BtnObjList[set]->SetActive(set == index);
}

void UIItemPopup::ShowAppearanceBtn(int costumeKey, int wingKey) {
    // Kept for OnClickAppearance, which has no arguments to tell it what is shown. A costume key
    // wins over a wing key.
    _appCostume = costumeKey;
    _appWing = wingKey;
    AppearanceBtnObj->node->SetActive(costumeKey > 0 || wingKey > 0);
    if (!AppearanceBtnObj->node->ActiveSelf()) return;

    const bool isShown = costumeKey > 0 ? costumeKey == Appearance::CostumeSlot() : wingKey == Appearance::WingSlot();
    AppearanceBtnObj->label->SetText(isShown ? UiText::Get("UI_Appearance_Off", "외형 해제", "Remove Look")
                                             : UiText::Get("UI_Appearance_On", "외형 적용", "Apply Look"));
}

void UIItemPopup::OnClickAppearance() {
    const bool toggled =
        _appCostume > 0 ? Appearance::ToggleCostume(_appCostume) : _appWing > 0 && Appearance::ToggleWing(_appWing);
    if (!toggled) return;

    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_28);
    ToastLook();
    // Same keys again, only to turn the label between apply and remove.
    ShowAppearanceBtn(_appCostume, _appWing);
    if (UIInventory::Instance && UIInventory::Instance->IsOpen()) UIInventory::Instance->OnFinishEquipCostume();
}

void UIItemPopup::OnClickOptionTab(int tab) {
    optionTabs->Select(tab);
    for (int page = 0; page < std::ssize(OptionObjs); ++page) OptionObjs[page]->node->Parent()->SetActive(page == tab);
}

}  // namespace vorlane
