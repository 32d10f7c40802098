#pragma once

#include <memory>

#include "widgets/RecyclingCell.h"
#include "widgets/theme/Piece.h"

namespace vorlane {

class Button;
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

private:
    void Reset();
    void ShowSubject(int key);
    void ShowMonster(const Tables::Monster& monster);
    void ApplyEnhanceMode();
    void ClearTargets();
};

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
