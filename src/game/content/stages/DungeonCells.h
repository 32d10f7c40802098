#pragma once

#include <cstdint>

#include "game/content/stages/InfoBoxes.h"
#include "widgets/RecyclingCell.h"

namespace vorlane {

class LockBtn;
class RewardRow;
struct StageCellData;

// The cells of the dungeon lobby. Their layouts are in DungeonCellsLayout.cpp.

/// The card of one dungeon type, with its tickets.
class DungeonSlot : public Component {
public:
    static constexpr Vec2 kCellSize{312, 520};

    static Ref<DungeonSlot> Make(Ref<Node> list, int type);

    /// Shows what never changes.
    void SetDungeon();
    /// Shows the tickets.
    void UpdateDungeon();
    void OnClickSlot();

    int Type = 0;

private:
    void OnStart() override { SetDungeon(); }

    Ref<Sprite> background;
    Ref<Sprite> ticketImg;
    Ref<Label> titleTxt;
    Ref<Label> descTxt;
    Ref<Label> ticketTxt;
    Ref<Node> badge;
    Ref<RewardRow> rewards;
    Ref<LockBtn> lock;
};

/// One floor in the list of the chosen type.
class StageSlot : public RecyclingCell {
public:
    static constexpr Vec2 kCellSize{584, 88};

    static Ref<RecyclingCell> Make(Ref<Node> list);

    void UpdateData(std::shared_ptr<IReuseCellData> cellData, int index) override;
    void OnClickSlot();

private:
    void ShowState();
    void ShowPower();

    std::shared_ptr<StageCellData> cell;
    bool isEnterLock = true;
    bool isSweepLock = true;
    Ref<Sprite> background;
    Ref<Sprite> icon;
    Ref<Label> titleTxt;
    Ref<Label> powerTxt;
    Ref<Label> stateTxt;
    Ref<Label> gradeTxt;
    Ref<Node> lockObj;
    Ref<Node> guideArrow;
};

/// One monster of the chosen floor.
class MonsterSlot : public RecyclingCell {
public:
    static constexpr Vec2 kCellSize{292, 104};

    static Ref<RecyclingCell> Make(Ref<Node> list);

    void UpdateData(std::shared_ptr<IReuseCellData> cellData, int index) override;
    /// @param asCompanion frames it as one: the third dungeon's monsters are shadows of the mercenaries.
    void SetMonster(int key, std::int64_t Lv, bool asCompanion);
    void OnClickSlot();

private:
    const Tables::Monster* monster = nullptr;
    bool isType3 = false;
    MonsterPortrait portrait;
    Ref<Label> nameTxt;
    Ref<Label> levelTxt;
};

/// One grade of the chosen floor: what it asks and what it pays.
class Rank : public Component {
public:
    static constexpr Vec2 kCellSize{584, 84};
    static constexpr float kRewardCell = 76;

    static Ref<Rank> Make(Ref<Node> list);

    /// @param index of the grade, 0 for the best.
    void Set(const std::string& rewardKey, int index, const std::string& desc);

private:
    void FitGoal();

    Ref<Label> gradeTxt;
    Ref<Label> descTxt;
    Ref<RewardRow> rewards;
};

}  // namespace vorlane
