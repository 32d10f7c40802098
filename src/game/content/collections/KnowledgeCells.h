#pragma once

#include <memory>
#include <string>
#include <vector>

#include "widgets/Click.h"
#include "widgets/RecyclingCell.h"
#include "widgets/theme/Piece.h"

namespace vorlane {

class Button;
class IconAmount;
class ItemSlot;
class Label;
class ProgressBar;
class Sprite;
struct CollectionSlotCellData;
struct CollectionWorldCellData;
struct InvenItem;
struct InvenRelic;
struct MercenaryInfo;
struct PetInfo;
struct SkillInfo;

namespace Tables {
struct Collection_Combination;
struct Collection_Enhance;
struct Collection_knowledge;
struct Collection_title;
struct Hallows;
struct Item;
struct Monster;
struct Party;
struct Skill;
struct Stage;
}  // namespace Tables

/// One square entry of a collection: the thing it stands for, whether it is known yet, and the reward it waits with.
/// The memory, truth and enhancement collections show their members in it too.
class Collection_KnowledgeSlot : public RecyclingCell {
public:
    static Ref<Collection_KnowledgeSlot> Make(Ref<Node> parent);

    void UpdateData(std::shared_ptr<IReuseCellData> cellData, int index) override;
    void OnClickItem();
    int Index() const { return m_index; }

    /// The box of an equipment subject's quality badge, from the template's own box: the same for a quality up to 6;
    /// for 7 and up, 60 % as high (at least 6 units) and as wide as the sprite's shape asks, in its top right corner.
    static Rect QualityBadgeBox(const Rect& saved, int quality, float spriteAspect);

    Ref<ItemSlot> itemSlotObj;
    Ref<Sprite> monsterIcon, LockObj, CheckMark;
    Ref<Node> rewardItemSlotObj, titleConditionSlotImgObj, ArrowPos;
    Ref<ItemSlot> rewardSlot;
    Ref<Label> NeedEnhanceCountTxt;

    std::shared_ptr<InvenItem> targetInvenItem;
    std::shared_ptr<SkillInfo> targetSkillInfo;
    std::shared_ptr<MercenaryInfo> targetMerInfo;
    std::shared_ptr<PetInfo> targetPetInfo;
    std::shared_ptr<InvenRelic> targetRelicInfo;
    const Tables::Item* targetItem = nullptr;
    const Tables::Skill* targetSkill = nullptr;
    const Tables::Party* targetMer = nullptr;
    const Tables::Party* targetPet = nullptr;
    const Tables::Monster* targetMonster = nullptr;
    const Tables::Hallows* targetRelic = nullptr;

    int m_index = 0;
    int tbKey = 0;
    std::shared_ptr<CollectionSlotCellData> item;
    const Tables::Collection_knowledge* collectionTb = nullptr;
    const Tables::Collection_Combination* collectMemoryTb = nullptr;
    const Tables::Collection_title* collectionTitleTb = nullptr;
    const Tables::Collection_Enhance* collectionEnhanceTb = nullptr;
    int NeedEnhanceCount = 0;  ///< The level that the enhancement collection asks for.
    bool IsMaxEnhanceCount = false;

    /// The quality badge's box in the template, kept for the cell's whole life: left, bottom, right and top.
    bool _qualityAnchorSaved = false;
    float _qaL = 0, _qaB = 0, _qaR = 0, _qaT = 0;

private:
    void Reset();
    void ShowSubject(int key);
    void ShowMonster(const Tables::Monster& monster);
    void ApplyEnhanceMode();
    void FitQualityBadge(int itemKey);
    void ClearTargets();
};

/// Lays out the first `count` member cells of a set's row from the row's left margin, in the room that the row's
/// actions column leaves them: a long set shrinks rather than run under the actions.
void ArrangeMemberRow(Ref<Node> members, float rowWidth, float actionsWidth, int count);

/// Where a set's row puts its texts and members, and what its actions say: the lists of sets differ only so.
struct SetRowLook {
    float nameY = 0;
    float statsY = 0;
    float membersY = 0;
    std::string priceSprite;  ///< Shown until the set's own goods are known.
    Wording unlock;
    std::string doneName;
    Wording done;  ///< In the actions' place once none is left.
    Color doneTint;
};

/// What every row of a list of sets holds: its name and stats on the left with its member cells below them, and on the
/// right its actions, a price over an unlock button with a red dot, or the word that stands there once it is done.
struct SetRowParts {
    Ref<Label> name;
    Ref<Label> stats;
    Ref<Node> members;
    std::vector<Ref<Collection_KnowledgeSlot>> cells;
    Ref<Node> actions;
    Ref<IconAmount> price;
    Ref<Button> unlock;
    Ref<Sprite> unlockDot;
    Ref<Label> done;     ///< Hidden.
    float textLeft = 0;  ///< The middle of the texts' column, and its width.
    float textWidth = 0;
};

/// The width of a set's row's actions column.
constexpr Vec2 kSetRowButton{168, 56};

/// Builds those pieces on a row of the given size, `memberCount` cells of them; `onUnlock` is the unlock button's.
SetRowParts BuildSetRow(Ref<Sprite> row, Vec2 size, int memberCount, const SetRowLook& look, Click onUnlock);

/// One chapter of the worlds: how far the player has come through it, and its reward once it is done.
class Collection_Know_World : public RecyclingCell {
public:
    static Ref<Collection_Know_World> Make(Ref<Node> parent);

    void UpdateData(std::shared_ptr<IReuseCellData> cellData, int index) override;
    void OnClickItem();
    void OnClickGetReward();

    /// The counts of a chapter's stages that the best stage has passed, and all of them.
    static void Progress(const Tables::Stage& chapterStage, int& done, int& all);

    Ref<Sprite> slotBg, stageImg, lockImg;
    Ref<Label> worldTxt, chapterTxt, proceccingTxt;
    Ref<ProgressBar> proceedingSlider;
    Ref<ItemSlot> rewardItemSlot;
    Ref<Button> proceedingBtn, getRewardBtn, completeBtn, lockBtn;
    const Tables::Stage* targetChater = nullptr;
    int m_index = 0;
    int tbKey = 0;
    std::shared_ptr<CollectionWorldCellData> record;
};

/// A monster of a stage's details.
class Collection_World_MonsterList : public RecyclingCell {
public:
    static Ref<Collection_World_MonsterList> Make(Ref<Node> parent);

    void UpdateData(std::shared_ptr<IReuseCellData> cellData, int index) override;
    void OnClickSlot();

    Ref<Sprite> monsterImg;
    Ref<Label> monsterName, monsterProperty;
    const Tables::Monster* monsterTb = nullptr;
};

}  // namespace vorlane
