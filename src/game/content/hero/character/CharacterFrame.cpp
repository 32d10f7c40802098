// The character popup's life, its opening and closing, and its top tabs.
#include "engine/Time.h"
#include "game/app/title/UISetNickName.h"
#include "game/battle/actors/EquipBuffRebuilder.h"
#include "game/content/cosmetics/Appearance.h"
#include "game/content/hero/CostumeViewer.h"
#include "game/content/hero/GrowthSupport.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/hero/UISkill.h"
#include "game/content/hero/character/ZrDetailStatRows.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/smithy/ImmortalGate.h"
#include "game/content/stages/UIDispatch.h"
#include "game/content/stages/UIDungeon.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/LogFailure.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/controls/ChildPanelSortSync.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// The level of a guide quest's arrows that points at top tabs.
constexpr int kGuideTabLevel = 2;

/// A held button of a companion repeats as the upgrade and skill screens' buttons do.
bool IsRepeating(bool held, float& heldSeconds) {
    if (held) heldSeconds += Time::FixedDelta();
    return held && heldSeconds > Growth::HeldButton::kRepeatAfterSeconds;
}

}  // namespace

void UICharInfo::OnStart() {
    setNickNamePanel = UISetNickName::Instance;
    SetMercenaryList(false);
    SetPetList(false);
    ImmortalGate::Changed().Add(Ref(this), [this] { FollowCompanionReveal(); });
    LogFailure("[UICharInfo] 장착버프 재구성 실패(무시하고 UI 초기화 계속): ",
               [] { EquipBuffRebuilder::RebuildAll(false); });
}

void UICharInfo::OnFixedStep() {
    if (IsRepeating(awakeBtnPress, awakeBtnPressTime)) OnClickColleagueAwaken();
    if (IsRepeating(levelUpBtnPress, levelUpBtnPressTime)) ColleagueLevelUp();
}

void UICharInfo::OnBuilt() {
    SetMercenaryList(false);
    SetPetList(false);
    for (const OBJ_TYPE unit : {OBJ_TYPE::PLAYER, OBJ_TYPE::MERCENARY, OBJ_TYPE::PET}) SetEquipList(unit);
    SetStatInfo();
    SetMerStatInfo();
    SetPetStatInfo();
    costumeViewer->SetCostumeInfo(Appearance::Costume());
    RefreshAppearanceInfo();
    SetCharProfileInfo();
    SetCharProfileDetailInfo();
    SetShown(SetCharTitleNewObj, titleEarned);
}

void UICharInfo::PopupOpen() {
    CloseRivalPopups();
    SetMercenaryList(true);
    SetPetList(true);
    SetStatInfo();
    SetEquipList(OBJ_TYPE::PLAYER);
    SetEquipList(OBJ_TYPE::MERCENARY);
    costumeViewer->SetCostumeInfo(Appearance::Costume());
    RefreshAppearanceInfo();

    // A fade that the last closing began has been waiting, hidden, ever since.
    for (const Ref<Node>& overlay : {itemInfoObj, ColleagueInfoPanel->node, ColleagueAwakePanel->node}) {
        TweenAlpha::Begin(overlay, 0, 0);
    }
    isColleageBtn = false;
    ShowContent();

    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
    if (guide) guide->StartGuideMissionStepChecker(this);
    if (guide && guide->targetQuestTb && UiManager::Instance->isMissionSlotOpen) {
        OpenGuidedPage(guide->targetQuestTb->GuideQuestmoving);
    } else {
        SelectTopTab(kHeroTab);
    }
    isNetworking = false;
}

/// @param moving the popup, its top tab from 1, and 1 for the profile page.
void UICharInfo::OpenGuidedPage(const std::vector<int>& moving) {
    switch (ValueAt(moving, 1) - 1) {
        case kPetTab: return OnClickBasePet();
        case kMercenaryTab: return OnClickBaseMer();
        case kHeroTab:
            OnClickCharBtn();
            OnClickCharacterTab();
            if (ValueAt(moving, 2) == 1) SetCharProfileUI();
            return;
        default: return;
    }
}

void UICharInfo::ShowContent() {
    SetActiveChildObj(true);
    AddAbilityPanel->Get<ZrDetailStatRows>()->OnClickHelpClose();
}

void UICharInfo::PopupClose() {
    if (isNetworking) return;
    OnClickCloseAddAbility();
    OnClickCloseInfoPanel();
    OnClickCloseColleagueInfo();
    CloseIfOpen(setNickNamePanel);
    if (isCharProfileSetting) CloseCharProfileSetting();
    SetActiveChildObj(false);
    isColleageBtn = false;
}

void UICharInfo::ManagerClosePopup() {
    if (isCharProfileSetting) {
        CloseCharProfileSetting();
    } else {
        UIPopup::ManagerClosePopup();
    }
}

void UICharInfo::OnTouchBack() {
    // The frontmost panel closes first, as its close button would; the profile page itself goes back through
    // ManagerClosePopup.
    const Ref<ZrDetailStatRows> statRows = node->GetInChildren<ZrDetailStatRows>();
    if (IsPanelShown(ColleagueAwakePanel->node)) {
        OnClickCloseColleagueAwakePanel();
    } else if (ColleagueInfoPanel->Alpha() == 1) {
        OnClickCloseColleagueInfo();
    } else if (statRows && statRows->ConsumeBack()) {
        // A page of the detailed stats' help, or its sheet.
    } else if (SetCharProfileObj->ActiveSelf()) {
        OnClickCloseProfileChooser();
    } else if (IsPanelShown(itemInfoObj)) {
        OnClickCloseInfoPanel();
    } else if (AddAbilityPanel->ActiveSelf()) {
        OnClickCloseAddAbility();
    } else {
        UIPopup::OnTouchBack();
    }
}

void UICharInfo::CloseIfOpen(Ref<UIPopup> popup) {
    if (popup && popup->IsOpen()) popup->ManagerClosePopup();
}

void UICharInfo::CloseRivalPopups() {
    CloseIfOpen(UISkill::Instance);
    CloseIfOpen(UIDungeon::Instance);
    CloseIfOpen(UIDispatch::Instance);
}

void UICharInfo::SelectTopTab(int tab) {
    OnClickTopTab(CharInfoTopTab.at(tab)->Parent()->Name());
}

void UICharInfo::OnClickTopTab(const std::string& name) {
    for (int tab = 0; tab < std::ssize(CharInfoTopTab); ++tab) {
        if (CharInfoTopTab[tab]->Parent()->Name() == name) currentTab = tab;
    }
    switch (currentTab) {
        case kMercenaryTab: return OnClickMercenaryTab(true);
        case kPetTab: return OnClickPetTab(true);
        default: return OnClickCharacterTab();
    }
}

void UICharInfo::OnClickCharBtn() {
    if (!IsOpen()) return;
    isColleageBtn = false;
    ShowContent();
    OnClickCharacterTab();
    if (UiManager::Instance->PopupList.size() == 1) SetShown(UiManager::Instance->MenuObj, false);
}

void UICharInfo::OnClickCharacterTab() {
    ShowPage(kHeroTab);
    SetStatInfo();
    SetEquipList(OBJ_TYPE::PLAYER);
    costumeViewer->SetCostumeInfo(Appearance::Costume());
    RefreshAppearanceInfo();
    FinishTabChange(kHeroTab);
}

void UICharInfo::ShowPage(int tab) {
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    if (isCharProfileSetting) CloseCharProfileSetting();
    MainTabObj->Get<TabStrip>()->Select(tab);
    SetShown(CharObj, tab == kHeroTab);
    SetShown(MerObj, tab == kMercenaryTab);
    SetShown(PetObj, tab == kPetTab);
    SetShown(ColleagueObj, tab != kHeroTab && isColleageBtn);
    // Only a companion in the party has details to open and anything to take off.
    const AccountManager& account = *AccountManager::Instance();
    const bool hasCompanion = tab == kPetTab ? account.Pet != nullptr : tab == kMercenaryTab && account.Mercenary;
    SetShown(DetailInfoBtn, tab == kHeroTab || hasCompanion);
    SetShown(AllUnequipBtn, hasCompanion);
    // With nobody in the party the button has nothing to dress, and says so before it is tapped.
    AutoEquipBtn->SetGreyed(tab != kHeroTab && !hasCompanion);
    ArrangePanels();
}

void UICharInfo::FinishTabChange(int tab) {
    currentTab = tab;
    OnClickCloseInfoPanel();
    OnClickCloseColleagueInfo();
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->TabClickArrow(this, kGuideTabLevel, currentTab + 1);
}

void UICharInfo::ResetScroll() {
    view->ResetPosition();
}

void UICharInfo::ResetDescScroll(Ref<Label> label) {
    const Ref<ScrollView> scroll = label ? label->node->GetInParents<ScrollView>() : nullptr;
    if (!scroll) return;
    // The description's panel sits inside the screen's own and must stay drawn above it.
    scroll->node->GetOrAdd<ChildPanelSortSync>();
    // A description only ever runs downwards.
    scroll->horizontal = false;
    scroll->vertical = true;
    scroll->ResetPosition();
}

}  // namespace vorlane
