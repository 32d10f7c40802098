#pragma once

#include <memory>

#include "game/content/stages/InfoBoxes.h"
#include "game/content/stages/WorldAtlas.h"
#include "widgets/RecyclingCell.h"

namespace vorlane {

class RecyclingGrid;
struct WorldStageCellData;

namespace Tables {
struct Stage;
}

/// One chapter on a painted map. Its place among its siblings is its chapter's place in the world.
class WorldMapFlag : public Component {
public:
    static Ref<WorldMapFlag> Make(Ref<Node> root, Vec2 position);

    /// Makes it the flag of its place in that world.
    void Rebind(int world);
    /// Hides a flag for which the world has no chapter, or shows it again.
    void SetHiddenByCount(bool hidden);
    void OnClickFlag();
    /// Lights that chapter's arrow, and no other.
    static void ActiveFlagArrow(int world, int chapter);

    Ref<Node> arrow;
    int dfficulty = 0;  ///< The world.
    int chapter = 0;

private:
    void Set();

    Ref<Label> chapterNum;
    Ref<Label> chapterName;
    /// Widens the plate for a name that needs it, and narrows it back for one that does not.
    void FitPlate();
    Ref<Sprite> pennant;
    bool _hiddenByCount = false;
};

/// A row of the stage list: a stage, or the monsters or the drops that are unfolded under it.
class WorldStageSlot : public RecyclingCell {
public:
    static constexpr float kHeight = 72;

    static Ref<WorldStageSlot> Make(Ref<Node> list, float width);

    void UpdateData(std::shared_ptr<IReuseCellData> cellData, int index) override;
    void OnClickSlot();

private:
    void ShowStage(const Tables::Stage& stage);
    void ShowState(std::string_view format, std::string_view textKey, std::uint32_t outline);
    void SetSpawnMonsterData(const Tables::Stage& stage);
    void SetDropItem(const Tables::Stage& stage);

    std::shared_ptr<WorldStageCellData> row;
    Ref<Sprite> stagePart;
    Ref<Sprite> icon;
    Ref<Label> nameTxt;
    Ref<Label> stateTxt;
    Ref<Node> lockObj;
    Ref<Node> guideArrow;
    Ref<Node> unfoldedPart;
    Ref<RecyclingGrid> cells;
};

/// A monster or a drop of a stage. A tap describes it.
class WorldInfoSlot : public RecyclingCell {
public:
    /// The room that a cell takes in its list.
    static constexpr Vec2 kCellSize{66, 66};

    static Ref<RecyclingCell> Make(Ref<Node> list);
    static void Fill(RecyclingGrid& list, std::span<const Tables::Monster* const> monsters);
    static void Fill(RecyclingGrid& list, std::span<const WorldAtlas::Drop> drops);

    void UpdateData(std::shared_ptr<IReuseCellData> cellData, int index) override;
    void OnClickSlot();

private:
    const Tables::Monster* monster = nullptr;
    MonsterPortrait portrait;
    Ref<ItemSlot> itemSlot;
};

}  // namespace vorlane
