#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/OrderedMap.h"
#include "game/battle/actors/ActorEnums.h"
#include "game/foundation/records/ItemEnums.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class Button;
class CharProfileSlot;
class ColleagueSlot;
class ColleagueUpgradeInfoSlot;
class Companion;
class CostumeViewer;
class DetailStatSlot;
class Grid;
class ItemSlot;
class Label;
class Panel;
class RecyclingGrid;
class ScrollView;
class Sprite;
class TabStrip;
class UiEffect;
class UIItemPopup;
class UISetNickName;
struct InvenItem;
struct MercenaryInfo;
struct PetInfo;

namespace Tables {
struct InGamePrice;
}

/// The character popup: the hero's stats, gear and profile, and the companions with their growth.
/// Its source files are in character/, and docs/character.md is the tour.
class UICharInfo : public UIPopup {
public:
    // The values of `currentTab`.
    static constexpr int kHeroTab = 0;
    static constexpr int kMercenaryTab = 1;
    static constexpr int kPetTab = 2;
    // Of `ChoiceProfileTabNum`.
    static constexpr int kPictureTab = 0;
    static constexpr int kBorderTab = 1;
    static constexpr int kTitleTab = 2;

    /// The widgets of the mercenary's page, or of the pet's.
    struct CompanionPage {
        Ref<Node> InvenObj;  ///< All that is shown only with a companion in the party.
        Ref<Node> EmptyTxtObj, OpenTxtObj;
        Ref<Sprite> Img;
        Ref<Sprite> BG;   ///< By a mercenary's job or a pet's element.
        Ref<Sprite> Job;  ///< Empty on the pet's page.
        Ref<Label> AwakeCount, LevelNameTxt, PowerTxt, PieceTxt;
        Ref<Sprite> StoneIcon;
        Ref<Label> StoneTxt;
        std::vector<Ref<Label>> StatValueTxts;  ///< By kCompanionStats.
        Ref<Sprite> SkillIcon;
        Ref<Label> SkillNameTxt, SkillDescTxt, SkillTypeTxt;
    };

    static inline Ref<UICharInfo> Instance;

    // ---- The frame and its tabs (CharacterFrame.cpp) ----

    void PopupOpen() override;
    /// Refused while a commit runs.
    void PopupClose() override;
    /// From the profile page it only returns to the main page.
    void ManagerClosePopup() override;
    void OnTouchBack() override;
    /// @param name that of the tab's node.
    void OnClickTopTab(const std::string& name);
    /// The HUD's hero button, after it has opened the popup.
    void OnClickCharBtn();
    void OnClickCharacterTab();
    void ResetScroll();
    static void ResetDescScroll(Ref<Label> label);

    int currentTab = kHeroTab;
    bool isColleageBtn = false;             ///< A companion's page comes with the list.
    bool isNetworking = false;              ///< A companion's growth is being committed.
    std::vector<Ref<Node>> CharInfoTopTab;  ///< The tabs' selection marks.
    Ref<Node> MainTabObj, CharObj, MerObj, PetObj, ColleagueObj;
    Ref<ScrollView> view;  ///< Of the companion list.
    Ref<Button> AutoEquipBtn, AllUnequipBtn, DetailInfoBtn;

    // ---- The hero's page and the detailed stats (HeroPage.cpp) ----

    void SetStatInfo();
    void RefreshAppearanceInfo();
    /// The detailed stats on the hero's tab, else the details of the companion in the party.
    void OnClickDetailBtn();
    void SetAddAbility();
    void OnClickCloseAddAbility();
    /// Refills the fixed and the extra rows, if the detailed stats are open.
    void RefreshDetailStats();
    /// Redraws every stat panel and the detailed stats, if the popup is open: after the buffs behind them change.
    static void RefreshOpenStats();

    Ref<Label> AtkValueTxt, DefValueTxt, HpValueTxt, MpValueTxt, HpGenValueTxt, MpGenValueTxt;
    Ref<Label> HitRateValueTxt, DodgeValueTxt, AtkSpdValueTxt, MoveSpdValueTxt, CriRateValueTxt, CriDmgValueTxt;
    Ref<Label> CharLevelNameTxt, CharPowerTxt, AppearanceInfoTxt;
    Ref<CostumeViewer> costumeViewer;
    bool IsdetailStatSlotOpen = false;
    Ref<Node> AddAbilityPanel;
    Ref<Grid> AddAbilityGrid;  ///< Of the auxiliary effects, to which the extra rows are added.
    std::vector<Ref<DetailStatSlot>> DetailStatSlotList;

    // ---- Equipment cells and the item panel (CharacterEquipment.cpp) ----

    /// @param objectType PLAYER, MERCENARY or PET.
    void SetEquipList(OBJ_TYPE objectType);
    using UIPopup::ItemClickAct;
    void ItemClickAct(const Tables::Item* row, const std::string& transformName) override;
    void ItemClickAct(const Tables::CostumeItem* row, const std::string& transformName) override;
    void OnClickCloseInfoPanel();
    /// An empty cell of the shown unit leads to the bag's items of its kind, or says that none is owned.
    void OnClickEmptyEquipSlot(int slot);
    /// What a cell of a tab's unit takes: the hero's follow ITEM_TYPE; a mercenary's are a weapon, two rings and a
    /// necklace; a pet's two rings and two necklaces. None past the last cell.
    static ITEM_TYPE SlotItemType(int tab, int slot);
    /// Whether the account holds equipment of that type that the tab's unit can wear.
    static bool OwnsGearFor(int tab, ITEM_TYPE type);
    /// Takes off the item that the panel shows, or toggles its costume.
    void OnClickUnEquiped();
    /// For a companion's tab only.
    void OnClickAllUnequip();
    void OnFinishEquipCostume();
    /// Takes an item's buffs from the whole party.
    static void ItemBuffRemoveCheck(const std::shared_ptr<InvenItem>& item);

    std::vector<Ref<ItemSlot>> EquipList, MerEquipList, PetEquipList;  ///< In slot order.
    Ref<Node> itemInfoObj;                                             ///< Shown and hidden by its alpha.
    Ref<UIItemPopup> itemPopup;
    const Tables::Item* selectItem = nullptr;
    std::shared_ptr<InvenItem> selectInvenItem;
    const Tables::CostumeItem* selectCostumeItem = nullptr;

    // ---- Picture, border, title and nickname (ProfilePage.cpp) ----

    void OnClickCharProfileSetting() { SetCharProfileUI(); }
    void SetCharProfileUI();
    void CloseCharProfileSetting();
    /// The card's picture, border and level.
    void SetCharProfileInfo();
    /// Its power, nickname and title.
    void SetCharProfileDetailInfo();
    /// Copies the stat texts of the hero's page.
    void SetCharProfileAbility();
    void OnClickSetCharProfileImg();
    void OnClickSetCharTitle();
    void OnClickCloseProfileChooser();
    void OnClickCharProfileTopTab(Ref<Node> tab);
    void OnClickCharProfileTab1();
    void OnClickCharProfileTab2();
    void OnClickCharProfileTab3();
    void SetCharProfileImgList();
    /// Marks the picture or the border in use, whichever the chooser lists.
    void MarkChosenProfile();
    void ChoiceCharTitle();
    void SetTitleInfo();
    void CreateCharTitleSlot();
    void OnClickSetNickNameBtn();
    /// A title was earned: the title button's red dot shows until the titles are looked at.
    void MarkNewTitle();
    /// Hides the profile page, the item panel and the detailed stats.
    void HideForNicknamePopup();
    void ShowNickname(const std::string& name);

    bool isCharProfileSetting = false;  ///< The profile page shows in place of the main one.
    int ChoiceProfileTabNum = kPictureTab;
    Ref<Node> CharSettingObj;
    Ref<Sprite> CharIconImg, CharSideImg;
    Ref<Label> CharProfileLevelTxt, CharProfilePowerTxt, CharProfileNickTxt, CharProfileTitleTxt;
    std::vector<Ref<Label>> CharAbilityTxtList;
    Ref<Node> SetCharProfileObj;  ///< The chooser.
    Ref<Label> CharProfileMainTitleTxt;
    Ref<Grid> TopTabGrid;
    std::vector<Ref<Node>> TopTabOffList;  ///< The chooser's tabs.
    Ref<Node> SetCharProfileScrollViewObj, SetCharProfileGridTrans;
    std::vector<Ref<CharProfileSlot>> CharProfileSlotList;
    Ref<Node> CharTitleObj;
    Ref<Label> CurrentTitleTxt, TitleConditionTxt, TitleReteinEffectTxt;
    Ref<Label> noTitleTxt;  // stands in the empty card while no title is equipped
    Ref<ScrollView> CharTitleScrollView;
    Ref<RecyclingGrid> CharTitleGrid;
    Ref<Node> SideTabNewImage, SetCharTitleNewObj, SetCharProfileNewObj;
    bool titleEarned = false;  ///< What `SetCharTitleNewObj` shows, kept while the widgets are not made.
    Ref<UISetNickName> setNickNamePanel;

    // ---- The companions' pages and their list (CompanionPages.cpp) ----

    void SetMerStatInfo();
    void SetPetStatInfo();
    /// @param isOn shows this kind and lays the list out; otherwise only the cells' contents change.
    void SetMercenaryList(bool isOn);
    void SetPetList(bool isOn);
    /// The HUD's marks for a companion that can grow, from the account alone, as the list's cards would light them:
    /// the cards are made with the popup.
    static void ShowGrowthMarks();
    void EnsureColleagueSlots(std::vector<Ref<ColleagueSlot>>& pool, int needed);
    /// @param isInfoClick also moves the list's own tab.
    void OnClickMercenaryTab(bool isInfoClick);
    void OnClickPetTab(bool isInfoClick);
    void OnClickColleagueInfoTobTab(const std::string& _name);
    void OnClickBaseMer();
    void OnClickBasePet();
    /// The HUD's companion button, after it has opened the popup.
    void OnClickColleageBtn();
    /// Shows the awakening stones that a step needs, if any. False when a widget is missing.
    static bool ApplyStoneRow(Ref<Label> pieceTxt, Ref<Sprite> icon, Ref<Label> stoneTxt, int partyKey, int nextStep);
    /// A companion's base stats, one a line.
    static std::string ReturnColInfoDetailStat(const Tables::Party* _targetTb);

    CompanionPage MerPage, PetPage;
    Ref<Grid> ColleagueListGrid;
    std::vector<Ref<ColleagueSlot>> MerCollList, PetCollList;  ///< Pools, which only grow.
    std::vector<Ref<Node>> COlleagueInfoTobTabList;            ///< The selection marks of the list's tabs.
    Ref<Node> MerNewIcon, PetNewIcon;                          ///< The companion in the party can grow.
    Ref<Node> ColleagueMerNewIcon, ColleaguePetNewIcon;        ///< Any of that kind can.

    // ---- A companion's details (CompanionDetail.cpp) ----

    /// @param isOn opens the panel; otherwise it is only refilled.
    void SetColleagueDetailInfo(std::shared_ptr<MercenaryInfo> _target, bool isOn = true);
    void SetColleagueDetailInfo(std::shared_ptr<PetInfo> _target, bool isOn = true);
    void OnClickColleagueSkillInfoTab(const std::string& _name);
    /// At an immortal companion's own awakening steps, its pieces and, beside them, the stones that the step takes.
    void ApplyImmortalAwakeLabel(int partyKey, int nextStep, int pieceHave);
    void OnClickPrevColleagueDetail() { MoveColleagueDetail(-1); }
    void OnClickNextColleagueDetail() { MoveColleagueDetail(1); }
    /// Steps through the owned companions of the kind shown, and wraps around.
    void MoveColleagueDetail(int dir);

    std::shared_ptr<MercenaryInfo> targetMer;  ///< At most one of the two is set.
    std::shared_ptr<PetInfo> targetPet;
    const Tables::Party* TargetColleagueTb = nullptr;
    Ref<Panel> ColleagueInfoPanel;  ///< Shown and hidden by its alpha.
    Ref<Label> ColleagueNameTxt, ColleagueAwakenCountTxt, ColleaguePowerValueTxt;
    Ref<Sprite> ColleagueJobBg, ColleagueImg, ColleagueJobIcon;
    Ref<Node> ColleagueJoinObj;
    std::vector<Ref<Node>> ColleagueSkillInfoObjList;  ///< The pages: stats, and skill.
    std::vector<Ref<Label>> ColleagueStatValue;        ///< By kCompanionStats.
    Ref<Sprite> ColleagueSkillImg;
    Ref<Label> ColleagueSkillNameTxt, ColleagueSkillDescTxt, ColleagueRetentionOptionTxt, ColleagueEqupTxt;
    Ref<Button> ColleagueLevelUpBtn;
    Ref<Sprite> ColleagueLevelImg, ColleagueLvUpNeedCostImg;
    Ref<Label> ColleagueLevelUpTxt, ColleagueLvUpNeedCostTxt, ColleagueCurrentLevelTxt, ColleagueMaxLevelTxt;
    Ref<Label> ColleagueAwakePowerStoneTitleTxt, ColleagueAwakePowerStoneValueTxt;  ///< The level-up's material.
    Ref<Label> ColleagueAwakePieceTitleTxt, ColleagueAwakePieceValueTxt;
    Ref<Sprite> ColleagueAwakeStoneIcon;  ///< With the stones an immortal companion's step asks for.
    Ref<Label> ColleagueAwakeStoneTxt;
    Ref<Node> ColleagueAwakeBtn, ColleagueAwakeBtnOff;
    Ref<Node> GetBG;  ///< Covers the controls of a companion that is not owned. Nothing else tests that.
    Ref<Node> mercenaryLockBtnObj, petLockBtnObj;  ///< Where each kind's content lock lies over the join button.
    Ref<UiEffect> EffectAni;

    // ---- Level-ups and awakenings (CompanionGrowth.cpp). Closing the details commits them. ----

    void PressLevelUpBtnPress();
    void ReleaseLevelUpBtnPress();
    void ColleagueLevelUp();
    static bool IsLevelUpCostValid(const Tables::InGamePrice* _tb);
    void PressAwakeBtnPress();
    void ReleaseAwakeBtnPress();
    void OnClickColleagueAwaken();
    void ConsumeImmortalAwakeStone(int needStone);
    void OpenColleagueAwakePanel();
    void SetAwakePanel(const Tables::Party* _partyTb);
    void OnClickCloseColleagueAwakePanel();
    /// Ignored within 0.3 s of the last call that was not.
    void OnClickCloseColleagueInfo();

    int levelUpCount = 0;  ///< This and the next count since the last commit.
    int awakeCount = 0;
    OrderedMap<int, LogInfo> UseLevelUpGoodsKeyDic, UseAwakeGoodsKeyDic;  ///< What they have spent, by item key.
    bool levelUpBtnPress = false;
    bool awakeBtnPress = false;
    float levelUpBtnPressTime = 0;
    float awakeBtnPressTime = 0;
    Ref<Panel> ColleagueAwakePanel;  ///< Shown and hidden by its alpha.
    Ref<ItemSlot> AwakePanelColleagueSlot;
    Ref<Label> AwakePanelColleagueTypeTxt, AwakePanelColleagueName, AwakePanelColleagueCurrentLevel;
    Ref<Label> AwakePanelColleagueBeforeLevelRange, AwakePanelColleagueAfterLevelRange;
    Ref<UiEffect> AwakeEffect;

    // ---- The party (CompanionJoining.cpp) ----

    /// Puts `targetMer` or `targetPet` in the party in place of the one there, or takes it out if it is that one.
    void OnClickEquipColleague();

private:
    static constexpr float kFadeSeconds = 0.1f;

    // CharacterLayout.cpp, CompanionLayout.cpp, DetailStatsLayout.cpp
    void BuildLayout() override;
    /// Its pages reach their widgets only while it is open. While it is not made, what outside calls would draw waits
    /// for the opening, and the HUD's growth marks come from the account (`ShowGrowthMarks`).
    bool BuildsWhenOpened() const override { return true; }
    /// Fills what outside calls keep up to date in a made popup.
    void OnBuilt() override;
    void BuildHeroPage();
    void BuildProfilePage();
    void BuildProfileChooser();
    void BuildDetailStats();
    void BuildItemPanel();
    Ref<Node> BuildCompanionPage(bool isPet);
    void BuildCompanionList();
    void BuildCompanionDetail();
    void BuildDetailPages(Ref<Node> window);
    void BuildDetailControls(Ref<Node> window);
    void BuildAwakePanel();
    void EnsureColleagueNavButtons();
    void PlaceColleagueNavButtons();
    /// Centres the main window, or moves it aside for the side panel that is shown, or for the bag that an empty
    /// equipment cell opened at the right; upright, hides the windows under that bag.
    void ArrangePanels();
    bool IsBesideBag() const;
    bool IsUnderBag() const;
    /// Upright, the side window with a list (the companions, the profile chooser) stands under the main window and
    /// takes the height that leaves both at full size.
    void FitSidePanels();
    /// Follows a change of the screen's height, which is no turn, and the bag's opening and closing.
    void OnOpenLateFrame() override;

    // CharacterFrame.cpp
    void OnStart() override;
    void OnFixedStep() override;
    void ShowContent();
    void SelectTopTab(int tab);
    void ShowPage(int tab);
    void FinishTabChange(int tab);
    void OpenGuidedPage(const std::vector<int>& moving);
    static void CloseIfOpen(Ref<UIPopup> popup);
    static void CloseRivalPopups();

    // CharacterEquipment.cpp
    void NoteTappedSlot(int slot) { tappedSlot = slot; }
    void MakeRoomForItemPanel();
    void ShowItemPanel();
    void UnequipFromHero();
    void UnequipFromMercenary();
    void UnequipFromPet(std::int64_t powerBefore);

    // CompanionPages.cpp
    void FillCompanionPage(const CompanionPage& page, const Companion& joined);
    void FillCompanionList(bool isPet, bool isOn);
    /// Lays an open list out again when a remote switch shows or hides companions in it.
    void FollowCompanionReveal();
    void ShowCompanionTab(int tab, bool isInfoClick);
    Routine OpenColleague();

    // CompanionDetail.cpp, CompanionGrowth.cpp, CompanionJoining.cpp
    /// The companion that the details show; empty when they are closed.
    Companion Target() const;
    void RefillDetail(bool isOn);
    void ShowDetailCard(const Companion& shown);
    void ShowDetailAwakening(const Companion& shown);
    /// Shows the stones an awakening step asks for beside its pieces, or hides them for none.
    void ShowDetailStones(int need);
    void ShowDetailStats(const Companion& shown);
    void ShowDetailLevelUp(const Companion& shown);
    /// Pays for one level and raises it, saving both together. Tells the player why, when it refuses.
    bool TakeLevelUp(const Companion& shown, const Tables::InGamePrice& price);
    bool PayForLevelUp(const Companion& shown, const Tables::InGamePrice& price);
    void ShowLevelUp(const Companion& shown);
    void EndAwakeHold();
    void CommitGrowth();
    void OnGrowthCommitted(bool isPet);
    void SwapMercenary();
    void SwapPet();
    void OnPartyChanged(bool isPet, std::int64_t powerBefore);

    Ref<Node> mainWindow;
    Ref<Node> sidePanels;  ///< The parent of the list, the chooser and the detailed stats.
    Vec2 arrangedFor;      ///< The screen's size that the panels were last arranged for.
    bool arrangedBesideBag = false;
    bool arrangedUnderBag = false;
    Ref<TabStrip> detailTabs;
    Ref<Node> _colPrevBtn, _colNextBtn;
    Ref<ColleagueUpgradeInfoSlot> levelUpGains;  ///< Over the holding bonus, for a moment after each level-up.
    int tappedSlot = -1;                         ///< Of the companion's equipment cell that was tapped last.
    bool collListDirty = false;                  ///< The list is redrawn when the level-up button is released.
    std::int64_t levelUpBeforePower = 0;
    std::optional<double> _lastColleagueCloseTime;
};

}  // namespace vorlane
