// The profile page of the character popup: the card, and the choosers of picture, border and title.
#include "base/Format.h"
#include "game/app/title/UISetNickName.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/cosmetics/CostumeRevealGate.h"
#include "game/content/hero/CharProfileSlot.h"
#include "game/content/hero/CharacterProfileImage.h"
#include "game/content/hero/character/HeroStatLines.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kPictureCellSize = 108;

// Leaves out rows with key 0. The pointers lead into the table itself and keep its order, which
// PictureCount relies on.
std::vector<const Tables::CharacterProfile*> ProfileRows() {
    std::vector<const Tables::CharacterProfile*> rows;
    for (const Tables::CharacterProfile& row : Tables::CharacterProfile::data()) {
        if (row.key != 0) rows.push_back(&row);
    }
    return rows;
}

/// The rows up to the last picture are all pictures, and the rest are borders.
std::size_t PictureCount(const std::vector<const Tables::CharacterProfile*>& rows) {
    constexpr int kPicture = 1;
    // Walks back from the end to the last picture. Classifications 1, 1, 2, 2 take count from 4 to
    // 2, so indexes 0 and 1 are pictures and 2 and 3 borders; with no picture at all it ends at 0.
    std::size_t count = rows.size();
    while (count > 0 && rows[count - 1]->Profile_Classification != kPicture) --count;
    return count;
}

const Tables::Collection_title* EquippedTitle() {
    return Tables::Collection_title::Get(AccountManager::Instance()->currentEquipedTitle);
}

// An empty result stands for no title, when the equipped key has no row in the table.
std::string EquippedTitleName() {
    const Tables::Collection_title* title = EquippedTitle();
    return title ? UiManager::GetText(title->Title_name) : "";
}

}  // namespace

// Swaps the hero's page for the profile card. From here until CloseCharProfileSetting clears it,
// isCharProfileSetting makes SetStatInfo refresh the card along with the page.
void UICharInfo::SetCharProfileUI() {
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->OpenPopupChecker(this);
    isCharProfileSetting = true;
    for (const Ref<Button>& button : {AutoEquipBtn, AllUnequipBtn, DetailInfoBtn}) SetShown(button, false);
    for (const Ref<Node>& part : {CharObj, MainTabObj, SetCharProfileObj}) SetShown(part, false);
    SetShown(CharSettingObj, true);
    OnClickCloseAddAbility();

    SetCharProfileInfo();
    SetCharProfileDetailInfo();
    SetCharProfileAbility();
}

// Brings the hero's page back, with AllUnequipBtn left hidden. The chooser is closed last because
// that call also arranges the panels, by then with their final visibility.
void UICharInfo::CloseCharProfileSetting() {
    isCharProfileSetting = false;
    for (const Ref<Node>& part : {AutoEquipBtn->node, DetailInfoBtn->node, CharObj, MainTabObj}) SetShown(part, true);
    SetShown(AllUnequipBtn, false);
    SetShown(CharSettingObj, false);
    OnClickCloseProfileChooser();
}

void UICharInfo::SetCharProfileInfo() {
    if (!IsBuilt()) return;
    const AccountManager& account = *AccountManager::Instance();
    CharIconImg->SetSprite(CharacterProfileImage::OwnPicture());
    CharSideImg->SetSprite(account.CharacterProfileSideImage);
    CharProfileLevelTxt->SetText(Format("Lv.{0}", account.Level));
}

void UICharInfo::SetCharProfileDetailInfo() {
    if (!IsBuilt()) return;
    const std::string& nickname = AccountManager::Instance()->NickName;
    CharProfilePowerTxt->SetText(HeroPowerText());
    // A space after each colon, so that the name and the title do not run into their captions.
    CharProfileNickTxt->SetText(
        Format("{0}: {1}", UiManager::GetText("UI_Nickname_TITLE"), UiText::Nickname(nickname)));
    const std::string title = EquippedTitleName();
    const std::string caption = UiManager::GetText("Profile_Title");
    // Without a title the caption stands alone, with no trailing space.
    CharProfileTitleTxt->SetText(title.empty() ? caption : Concat(caption, " ", title));
}

// Pairs the card's labels with kHeroStats by index, so CharAbilityTxtList must keep that order and
// hold at least as many labels. Copying finished text keeps both pages alike down to the rounding.
void UICharInfo::SetCharProfileAbility() {
    for (std::size_t i = 0; i < kHeroStats.size(); ++i) {
        CharAbilityTxtList.at(i)->SetText((this->*kHeroStats[i].label)->Text());
    }
}

void UICharInfo::OnClickSetCharProfileImg() {
    SetShown(SetCharProfileObj, true);
    SetShown(SetCharProfileScrollViewObj, true);
    SetShown(CharTitleObj, false);
    SetShown(SetCharProfileNewObj, false);
    CharProfileMainTitleTxt->SetText(UiManager::GetText("Select_Profile"));
    // Going through the tab handler fills the list and also sets the tab strip and
    // ChoiceProfileTabNum to match.
    OnClickCharProfileTopTab(TopTabOffList.at(kPictureTab));
    ArrangePanels();
}

void UICharInfo::OnClickSetCharTitle() {
    SetShown(SetCharProfileObj, true);
    SetShown(SetCharProfileScrollViewObj, false);
    SetShown(CharTitleObj, true);
    // Opening the titles counts as having seen the new one; MarkNewTitle sets the flag and the
    // badge again together.
    titleEarned = false;
    SetShown(SetCharTitleNewObj, false);
    OnClickCharProfileTopTab(TopTabOffList.at(kTitleTab));
    CharProfileMainTitleTxt->SetText(UiManager::GetText("UI_Collection_Title_Choice"));
    CharTitleScrollView->ResetPosition();
    ArrangePanels();
}

void UICharInfo::OnClickCloseProfileChooser() {
    SetShown(SetCharProfileObj, false);
    ArrangePanels();
}

// Tells the tabs apart by their place among their siblings, so that order in the layout must match
// kPictureTab, kBorderTab and kTitleTab.
void UICharInfo::OnClickCharProfileTopTab(Ref<Node> tab) {
    const int chosen = tab->SiblingIndex();
    for (int i = 0; i < std::ssize(TopTabOffList); ++i) {
        // The title tab stands alone, the others appear together: with the border tab chosen,
        // picture and border both compare false with false and show, while the title compares true
        // with false and hides.
        SetShown(TopTabOffList[i], (i == kTitleTab) == (chosen == kTitleTab));
    }
    TopTabGrid->node->Get<TabStrip>()->Select(chosen);
    TopTabGrid->Reposition();

    if (chosen == kTitleTab) return OnClickCharProfileTab3();
    if (chosen == kPictureTab) return OnClickCharProfileTab1();
    SetShown(SideTabNewImage, false);
    OnClickCharProfileTab2();
}

void UICharInfo::OnClickCharProfileTab1() {
    // Must be set before the list is built, since SetCharProfileImgList picks the visible cells by
    // it.
    ChoiceProfileTabNum = kPictureTab;
    SetCharProfileImgList();
}

void UICharInfo::OnClickCharProfileTab2() {
    ChoiceProfileTabNum = kBorderTab;
    SetCharProfileImgList();
}

void UICharInfo::OnClickCharProfileTab3() {
    ChoiceProfileTabNum = kTitleTab;
    ChoiceCharTitle();
}

void UICharInfo::SetCharProfileImgList() {
    const std::vector<const Tables::CharacterProfile*> rows = ProfileRows();
    // Cells are kept between calls and only missing ones are made, so the click handler is
    // attached once to each.
    while (CharProfileSlotList.size() < rows.size()) {
        const auto cell = CharProfileSlot::Create(SetCharProfileGridTrans, "CharProfileSlot", {}, kPictureCellSize);
        Theme::Clickable(cell, CLICK_ON(cell, OnClickProfileImg));
        CharProfileSlotList.push_back(cell);
    }

    // The cells are filled every time, since a costume gained meanwhile unlocks its picture.
    const std::size_t pictures = PictureCount(rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Ref<CharProfileSlot> cell = CharProfileSlotList[i];
        const bool isSide = i >= pictures;
        cell->profileTb = rows[i];
        cell->SetSlot(isSide);
        // Both kinds share one cell list. On the border tab only cells with isSide true can show,
        // on the picture tab only the others, and CostumeRevealGate may still hide a matching one.
        SetShown(cell, isSide == (ChoiceProfileTabNum == kBorderTab) && !CostumeRevealGate::HideProfile(rows[i]));
    }
    SetCharProfileGridTrans->Get<Grid>()->Reposition();
    SetCharProfileGridTrans->GetInParents<ScrollView>()->ResetPosition();
}

void UICharInfo::MarkChosenProfile() {
    const bool isSide = ChoiceProfileTabNum == kBorderTab;
    const std::string chosen = CharProfileSlot::Chosen(isSide);
    for (const Ref<CharProfileSlot>& cell : CharProfileSlotList) {
        // Matches by sprite name rather than by table key, so cells with the same sprite would be
        // marked together.
        SetShown(cell->CharProfileSelectObj, (isSide ? cell->CharSideImg : cell->CharIconImg)->SpriteName() == chosen);
    }
}

void UICharInfo::ChoiceCharTitle() {
    // Without this the rows added by CreateCharTitleSlot would pile up with each visit to the tab.
    CharTitleGrid->Clear();
    SetTitleInfo();
    CreateCharTitleSlot();
}

void UICharInfo::SetTitleInfo() {
    // No equipped title leaves the name and the effect empty and shows noTitleTxt instead.
    const Tables::Collection_title* title = EquippedTitle();
    CurrentTitleTxt->SetText(EquippedTitleName());
    TitleConditionTxt->SetText("");
    TitleReteinEffectTxt->SetText(title ? UICollectionTitle::ReturnRetentionOptionTxt(title) : "");
    SetShown(noTitleTxt, !title);
}

void UICharInfo::CreateCharTitleSlot() {
    for (const Tables::Collection_title& title : Tables::Collection_title::data()) {
        const auto record = std::make_shared<CharInfoTitleListCellData>();
        record->titleTb = &title;
        CharTitleGrid->Add(record);
    }
    CharTitleGrid->Refresh();
}

void UICharInfo::OnClickSetNickNameBtn() {
    UiManager::Instance->OpenPopup(setNickNamePanel);
    const Ref<Label> placeholder = setNickNamePanel->setNickNameInput->placeholder;
    // The nickname is free text, so markup goes off first; otherwise brackets in it could be read
    // as formatting.
    placeholder->SetUsesMarkup(false);
    placeholder->SetText(UiText::Nickname(AccountManager::Instance()->NickName));
}

void UICharInfo::MarkNewTitle() {
    titleEarned = true;
    SetShown(SetCharTitleNewObj, true);
}

void UICharInfo::HideForNicknamePopup() {
    if (!IsBuilt()) return;
    // The rename is asked for from the profile page, which stays under the popup and shows the new name once it is
    // taken; only the page's chooser goes.
    OnClickCloseProfileChooser();
    OnClickCloseInfoPanel();
    OnClickCloseAddAbility();
}

}  // namespace vorlane
