#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Routine.h"
#include "game/content/collections/UICollection.h"
#include "game/foundation/records/ProgressEnums.h"

namespace vorlane {

class Button;
class CollectionStatusSlot;
class Grid;
class ItemSlot;
class Label;
class Panel;
class RecyclingGrid;
class ScrollView;
class Sprite;
class TabStrip;
class Widget;
struct CollectionSlotCellData;
struct CollectionTitleCellData;
struct CollectionEnhanceCellData;
struct CollectionDualCellData;
struct CollectionData;
struct CollectionEnhanceData;

namespace Tables {
struct Collection_Combination;
struct Collection_Enhance;
struct Collection_knowledge;
struct Collection_title;
}  // namespace Tables

/// The codex: everything the player can meet, in seven kinds, each entry with a reward that is claimed once and
/// stats that it keeps for good from then on.
class UICollection_Knewledge : public UICollection {
public:
    static inline Ref<UICollection_Knewledge> Instance;
    /// Each side of a cell of the entry grid.
    static constexpr float CELL_SIZE = 72;
    static constexpr int SIDE_TABS = 8;

    void PopupOpen() override;
    void PopupClose() override;
    void OnTouchBack() override;
    bool StepBack() override;

    void ItemClickAct(const Tables::Item* row, const std::string& key) override;
    void ItemClickAct(const Tables::Skill* row, const std::string& key) override;
    void ItemClickAct(const Tables::Party* row, const std::string& key) override;
    void ItemClickAct(const Tables::Monster* row, const std::string& key) override;
    void ItemClickAct(const Tables::Stage* row, const std::string& key) override;
    void ItemClickAct(const Tables::Hallows* row, const std::string& key) override;

    /// The tapped kind tab, whose place among its siblings is the kind.
    void OnClickKnewledgeKindTab(Ref<Node> tab);
    void OnClickSideTab(Ref<Node> button);
    void OnClickAllRewardBtn();
    /// Claims the entries' rewards; `sucess` runs once a claim has been granted.
    void GetReward(const std::vector<int>& keyList, const std::function<void()>& sucess = {});
    void CloseDetailInfoPopUp();
    void CloseMonsterDetailInfoPopUp();

    void ActiveNotiImage(int topTab);
    void SyncCurrentSideTabNotiFromGrid(int countIndex);

    int selectTopTab = 0;
    int selectSideTab = 0;
    bool isNetworking = false;  ///< A claim is on its way.
    int columnWidthCount = 0;
    int columnHeightCount = 0;
    /// By classification, how many entries of each equipment group wait to be claimed.
    std::map<int, std::vector<int>> collectionSideTabCountDic;

    std::vector<const Tables::Collection_knowledge*> itemList, merList, petList, skillList, monsterList, worldList,
        relicList;

    std::vector<Ref<Node>> KnewledgeObjList;       ///< The marks of the kind tabs, each a child of its tab.
    std::vector<Ref<Node>> topTabNotiList;         ///< The new marks, by classification less 1.
    std::vector<Ref<Node>> EquipTypeOffObjList;    ///< The side tabs.
    std::vector<Ref<Node>> EquipTypeTabOnObjList;  ///< Their marks.
    std::vector<Ref<Node>> sideTabNotiList;
    Ref<RecyclingGrid> grid, worldGrid;
    Ref<ScrollView> scrollView;
    Ref<Panel> scrollViewPanel;  ///< The window of the entry grid.
    Ref<Node> targetGridObj, subInfoObj, worldGridObj, equipTypeGrid;

    // ---- The details (UICollectionKnowledgeDetails.cpp) ----

    Ref<Node> detailInfoObj, monsterDetailPanel;
    Ref<Sprite> targetNameBg;
    Ref<Label> titleNameTxt, itemInfoText;
    std::vector<Ref<Node>> optionObj;
    std::vector<Ref<Label>> retentionOptionNameList, retentionOptionsValueList;

    Ref<Node> ItemInfoObj;
    Ref<ItemSlot> targetInfoSlot;
    Ref<Node> targetPowObj;
    Ref<Label> MainAbilityTxt, MainAbilityValueTxt;
    std::vector<Ref<Node>> SubAblilityObjList, SubAblilityLockObjList, OptionObjList, OptionLockObjList, SocketObjList,
        SocketLockObjList;
    std::vector<Ref<Label>> SubAblilityTxtList, SubAblilityLockTxtList, OptionDescTxtList, OptionValueTxtList,
        OptionLockTxtList, GemEffectTxtList;
    std::vector<Ref<Sprite>> SocketGemImgList;

    Ref<Node> SkillInfoObj;
    Ref<ItemSlot> SkillSlot;
    Ref<Label> skillGrade, skillType, skillProperty, skillMp, skillCoolTime, skillDetailInfo;

    Ref<Node> ColleaguieInfoObj;
    Ref<ItemSlot> targetIcon, targetSkill;
    Ref<Label> targetPowValue, targetColGrade, targetColJob, targetSkillName, targetSkillInfo, targetStat;

    Ref<Node> relicInfoObj;
    Ref<ItemSlot> targetRelicIcon;
    Ref<Label> targetRelicKind, targetRelicGrade, targetRelicOption;
    Ref<Node> targetMaterialGrid;
    std::vector<Ref<Node>> materialSlotObj;
    std::vector<Ref<ItemSlot>> targetRelicMaterial;
    std::vector<Ref<Label>> targetRelicMaterialCountTxt;

    Ref<Node> stageInfoObj;
    Ref<Sprite> monsterImg;
    Ref<Label> stageComposition, stageRecommendPow, stageDetailInfo;
    Ref<RecyclingGrid> stageSpawnMonsterGrid;

    Ref<Sprite> monsterIcon;
    Ref<Label> spawnChapter, monsterName, monsterattackDam, monsterProperty, monsterInfo, monsterRetentionEffectName,
        monsterRetentionEffectValue;

private:
    void BuildLayout() override;  // UICollectionKnowledgeLayout.cpp
    void BuildDetails(Ref<Node> parent);
    void OnCreate() override;

    Routine SetResolution();
    void SelectFirstTabs(bool hideFirstBadge);
    void CountClaimable();
    /// Builds a kind's rows the first time it is asked for.
    const std::vector<const Tables::Collection_knowledge*>& RowsOf(int kindTab);
    void FillEquipment();
    void FillEntries(const std::vector<const Tables::Collection_knowledge*>& rows, int listNumber);
    void FillWorlds();
    void AddFillers();
    void RefreshGrids();
    void RefillFromRecords();

    void ShowDetail(Ref<Node> subPanel);
    void SetRetentionInfo(int collectionKey, const std::string& ownEffectLine);
    void FillItemDetail(const Tables::Item& row);
    void FillSkillDetail(const Tables::Skill& row);
    void FillColleagueDetail(const Tables::Party& row, bool isPet);
    void FillRelicDetail(const Tables::Collection_knowledge& entry);
    void FillStageDetail(const Tables::Collection_knowledge& entry);
    void FillMonsterDetail(const Tables::Collection_knowledge& entry);

    /// Lays the codex out for the screen's shape: side by side when wide, stacked when upright.
    void OnOpenLateFrame() override;
    void Arrange();

    bool gridReady = false;
    bool resolutionStarted = false;
    Ref<Button> allRewardBtn;
    Ref<Node> codexRoot, kindTabRow, sideBack, entriesBack, worldsBack, detailWindow, retainedBlock;
    Vec2 arrangedFor;
    /// The sizes that the kinds' and the sides' words are built at, which each strip's shrink from together.
    int kindTabFont = 0;
    int sideTabFont = 0;
};

/// Named sets of things met, unlocked for a price once every member is in the codex: their stats stay with the hero
/// and their story is told. The memories and the truths share all but their tabs, goods and texts.
class UITwoCollections : public UICollection {
public:
    void PopupOpen() override;
    void PopupClose() override;
    void OnTouchBack() override;
    bool StepBack() override;

    void OnClickMemoryKindTab(Ref<Node> tab);
    void SetMemoryTypeTabObj(int index);
    void CreateSlot(const std::vector<const Tables::Collection_Combination*>& rows);
    void RefreshCells();
    void OpenCollectionInfoPanel();
    void CloseCollectionInfoPanel();
    void SetCollectionInfo(const Tables::Collection_Combination& row, int count);
    static std::string ReturnRetentionOptionTxt(const Tables::Collection_Combination& row);
    void CollectionStory(const Tables::Collection_Combination& row, bool unlocked);
    void OnClickOpenUnLockSuccessPanel();
    void OnClickCloseUnLockSuccessPanel();
    Routine ActiveOnSuccessItemUI(std::string message);
    virtual void OnClickUnLockStroy() {}
    virtual void CheckNotiImage() {}

    /// Whether every member is in the codex, and how many of them are.
    static int RegisteredCount(const Tables::Collection_Combination& row);
    /// The player's records of this sortation, by classification.
    OrderedMap<int, std::vector<std::shared_ptr<CollectionData>>>& Records() const;
    bool IsTruth() const { return sortation == 2; }

    Ref<RecyclingGrid> reuseGrid, collectionUnLockConditionItemGrid;
    std::vector<Ref<Node>> topTabObjList, topTabNotiList;
    Ref<Node> collectionInfoPanel, lockObj, copleteObj, unLockCompleteTxtObj, unLockObjs, unLockSuccessPanel,
        successItemEnhanmentObj;
    Ref<Label> collectionName, collectionRetentionOption, collectionStoryTxt, collectionUnLockInfo,
        collectionUnLockCostTxt, unLockPopupCollectionName, unLockSuccessTxt, unLockRetentionTxt,
        successItemEnhanmentTxt;
    std::shared_ptr<CollectionDualCellData> selectCellData;
    const Tables::Collection_Combination* selectTable = nullptr;
    std::vector<std::vector<const Tables::Collection_Combination*>> tabLists;
    std::vector<const Tables::Collection_Combination*> m_TableList;
    int collection_SubType = 1;

protected:
    /// Pays for the selected combination in its own goods, once the balance of those goods covers it.
    void Unlock(bool ready);
    void AfterUnlock(double snapshot);
    void BuildLayout() override;  // UITwoCollectionsLayout.cpp
    void OnCreate() override;
    void OnOpenLateFrame() override;
    void Arrange();
    void BuildLists();

    int sortation = 1;
    int tabs = 7;
    int firstClassification = 1;
    int selectedCollectionTab = 3;
    bool listsBuilt = false;
    Ref<Node> tabRow, listBack;
    Vec2 arrangedFor;
};

/// The memories: seven tabs, paid in memory pieces.
class UICollection_Memory : public UITwoCollections {
public:
    static inline Ref<UICollection_Memory> Instance;
    UICollection_Memory() = default;
    void OnClickUnLockStroy() override;
    void CheckNotiImage() override;
};

/// The truths: five tabs, paid in flashback orbs.
class UICollection_Truth : public UITwoCollections {
public:
    static inline Ref<UICollection_Truth> Instance;
    UICollection_Truth();
    void OnClickUnLockStroy() override;
    void CheckNotiImage() override;
};

/// Titles that the hero earns by reaching goals: each is unlocked once, keeps its stats for good, and one at a time
/// is worn over the hero's name.
class UICollectionTitle : public UICollection {
public:
    static inline Ref<UICollectionTitle> Instance;

    /// The bulk button (CollectionBulkActions).
    void UnlockAllTitles();

    void PopupOpen() override;
    void PopupClose() override;
    void OnTouchBack() override;
    bool StepBack() override;

    /// The stats that owning a title grants, on one line.
    static std::string ReturnRetentionOptionTxt(const Tables::Collection_title* row);
    /// How far the player has come towards the title's goal.
    static int ReturnAchievementCount(const Tables::Collection_title& row);

    Routine CreateSlot();
    void SetCurrentEquipedTitleInfo();
    void OnClickUnLockTitleCollection();
    void OnClickEquipTitle();
    void OnClickUnEquipTitle();
    virtual void OpenUnLockInfoPopUp();
    void SetUnLockCompletePanel();
    void CloseUnLockInfoPopUp();
    void RefreshCells();

    const Tables::Collection_title* selectCollectionTb = nullptr;
    std::shared_ptr<CollectionTitleCellData> selectCollectionCellData;
    bool isNetworking = false;

    Ref<RecyclingGrid> slotReuseGrid;
    Ref<Node> currentMountTitle, unLockPopUpObj, bulkButtonRow;
    Ref<Label> titleName, titleOption, unLockName, unLockCollectionType, unLockRetentionTxt, unLockRetentionValueTxt;
    Ref<Button> takeOffBtn;

private:
    void BuildLayout() override;  // UICollectionTitleLayout.cpp
    void OnCreate() override;
    void OnOpenLateFrame() override;
    void Arrange();

    Ref<Node> listRoot, listBack;
    Vec2 arrangedFor;
};

/// One stat of the retained-stats view.
class CollectionOptionListSlot : public Component {
public:
    static Ref<CollectionOptionListSlot> Make(Ref<Node> parent, int index, float width);

    /// The stat from one classification of one kind.
    void Set(int kind, int key);
    /// The stat from every collection.
    void AllSet();
    static float GetColletionRetentionptionValue(int kind, const std::vector<std::shared_ptr<CollectionData>>& list,
                                                 int option);
    static float GetColletionRetentionptionValue(
        int kind, const OrderedMap<int, std::vector<std::shared_ptr<CollectionData>>>& map, int option);
    static float GetCollectionEnhanceValue(const std::vector<std::shared_ptr<CollectionEnhanceData>>& list, int option);
    static float GetCollectionEnhanceValue(
        const OrderedMap<int, std::vector<std::shared_ptr<CollectionEnhanceData>>>& map, int option);
    void UpdateSlotSize(float width);

    int index = 0;
    int type = 0;
    Ref<Sprite> slotBg;
    Ref<Label> optionName, optionValue;
};

/// What every collection keeps for good, stat by stat: for one classification of one kind, and over all of them.
class UICollectionRetentionEffect : public UICollection {
public:
    static inline Ref<UICollectionRetentionEffect> Instance;
    static constexpr int ROWS = 20;

    void PopupOpen() override;
    void PopupClose() override;

    void OnClickCollectionKindTab(Ref<Node> tab);
    void SetCollectionTypeTabObj(int kind);
    void OnClickSideTab(Ref<Node> tab);
    void SetValue(int kind, int key);
    void SetAllValue();
    /// The classification keys that the open kind offers side tabs for.
    std::vector<int> SideKeys() const;

    std::vector<Ref<Node>> topTabObj, sideTabOffObj, sideTabOnObj;
    Ref<Label> currentCollectionTitleText;
    std::vector<Ref<CollectionOptionListSlot>> collectionOptionListSlots, allCollectionOptionListSlots;
    int subCollectionType = 0;
    int curCount = 0;

private:
    void BuildLayout() override;  // UICollectionRetentionLayout.cpp
    void OnOpenLateFrame() override;
    void Arrange();

    Ref<Node> kindRow, sideColumn, slotListBack, allListBack, slotList, allList;
    Vec2 arrangedFor;
};

/// The ladders of achievements: for each kind of the codex and of the memories, tiers that pay once each, in order,
/// as more entries are completed.
class UICollectionStatus : public UICollection {
public:
    static inline Ref<UICollectionStatus> Instance;

    void PopupOpen() override;
    void PopupClose() override;

    void OnClickTopTab(Ref<Node> tab);
    void OnClickGetAllRewardButton();
    void CreateSlot(int kinds);
    /// Has every block of `slotList` redraw its tiers.
    void RefreshRewardGrids();

    /// A tier's state: claimed below the kind's claimed count, else reached at its goal.
    static COLLECTION_STATE TierState(int tab, int subtype, int position, int goal);

    int tab = 0;
    bool isNetworking = false;
    std::vector<Ref<CollectionStatusSlot>> slotList;
    std::vector<Ref<Node>> topTabObj;

private:
    void BuildLayout() override;  // UICollectionStatusLayout.cpp
    void OnOpenLateFrame() override;
    void Arrange();

    Ref<Node> tabRow, listBack, AllGetRewardBtn;
    Ref<Grid> grid;
    Vec2 arrangedFor;
    float blockWidth = 0;
};

/// Sets of owned things that are unlocked once every member has reached level 1, and then enhanced level by level as
/// the members grow, for retained stats that grow with them.
class UICollection_Enhance : public UICollection {
public:
    static inline Ref<UICollection_Enhance> Instance;
    static constexpr int TABS = 5;

    // The bulk buttons of the open tab (CollectionBulkActions).
    void UnlockAllEnhance();
    void EnhanceAllInTab();

    void PopupOpen() override;
    void PopupClose() override;
    void OnTouchBack() override;
    bool StepBack() override;

    void OnClickEnhanceKindTab(Ref<Node> tab);
    /// Opens a tab, 0 to 4: equipment, mercenaries, pets, skills and relics.
    void SetEnhanceTypeTabObj(int index);
    void CreateSlot(const std::vector<const Tables::Collection_Enhance*>& rows);
    void RefreshCells();
    /// The retained stats of a set at a level, on one line.
    static std::string ReturnRetentionOptionTxt(const Tables::Collection_Enhance& row, int level);
    /// The set's name and its stats at a level, as the panels show them.
    static std::string LevelText(const Tables::Collection_Enhance& row, int level);

    void OpenEnhanceChoicePanel(bool isUnlock, const std::string& title, const std::string& body,
                                std::function<void()> confirm, std::function<void()> cancel,
                                const std::string& before = {}, const std::string& after = {});
    /// Hides the panel and frees the cell whose request it asked for.
    void CloseEnhanceChoicPanel(bool& busy);
    void OnClickYesBtn();
    void OnClickNoBtn();
    void OpenSuccessEnhancePanel(const std::string& title, const std::string& category, const std::string& before,
                                 const std::string& after, bool isEnhance);
    void OnClickCloseSuccessEnhancePanel();

    int collection_SubType = 1;            ///< The open tab's classification.
    std::vector<Ref<Node>> topTabObjList;  ///< The tabs' marks; each tab is its mark's parent.
    Ref<RecyclingGrid> reuseGrid;
    Ref<Node> EventPanel, UnLockObj, EnhanceEventObj, SuccessPanel, EnhanceSuccessObjs, UnLockSuccessObjs,
        bulkButtonRow;
    Ref<Label> EventPanelUnLockTitle, EventPanelUnLockCategory, EventPanelEnhanceTitle, EventPanelEnhanceCategory,
        EnhanceBeforeTxt, EnhanceAfterTxt, SuccessTitleTxt, SuccessCategory, SuccessPanelBeforeText,
        SuccessPanelAfterText, SuccessUnLockText;
    std::shared_ptr<CollectionEnhanceCellData> selectCellData;
    const Tables::Collection_Enhance* selectTable = nullptr;
    std::vector<const Tables::Collection_Enhance*> TablieEquipmentList, TablieMerList, TabliePetList, TablieSkillList,
        TablieRelicList;
    std::function<void()> LeftAction, RightAction;

private:
    void BuildLayout() override;  // UICollectionEnhanceLayout.cpp
    void OnCreate() override;
    void OnStart() override;
    /// Takes the sets of each tab from the table, once, before the first opening.
    void BuildTabLists();
    bool listsBuilt = false;
    void OnOpenLateFrame() override;
    void Arrange();

    Ref<Node> tabRow, listBack;
    Vec2 arrangedFor;
};

}  // namespace vorlane
