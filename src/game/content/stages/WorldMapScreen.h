#pragma once

#include <memory>

#include "engine/render/Color.h"
#include "game/ui/UIPopup.h"
#include "widgets/Click.h"
#include "widgets/theme/Piece.h"

namespace vorlane {

class Button;
class ItemSlot;
class MonsterInfoBox;
class RecyclingGrid;
class Sprite;
class ThingInfoBox;
struct WorldStageCellData;

/// What the two world maps share: the list of a chapter's stages, the information boxes, and entering a stage.
class WorldMapScreen : public UIPopup {
public:
    /// The list shows at most this many rows at once.
    static constexpr int kVisibleRows = 7;
    static constexpr float kButtonHeight = 64;

    /// A row of the list was tapped.
    virtual void OnClickStage(const std::shared_ptr<WorldStageCellData>& row) = 0;
    void OnClickInfo(Ref<ItemSlot> cell);
    virtual void OnClickInfo(const Tables::Monster& monster) = 0;
    /// Hides both information boxes.
    void OnClickCloseItem();
    /// Closes an open information box before the map.
    void OnTouchBack() override;

    int currentWorld = 0;
    const Tables::Stage* selectStage = nullptr;  ///< What the enter button acts on.

protected:
    /// Builds the list and its enter button within a box.
    void BuildStageList(Under parent, Vec2 size, Click onEnter);
    /// Fits the list and its button to another box, as tall as `kVisibleRows` rows at most, the list back at its top.
    void PlaceStageList(Vec2 size);
    void BuildInfoBoxes(Under parent, Vec2 position);

    void FillStageList(int world, int chapter);
    /// Brings `selectStage` into view if it is far down its chapter.
    void ScrollToSelected();
    void RefreshEnterButton();
    /// Hides the other box.
    MonsterInfoBox& OpenMonsterBox();

    /// Moves the hero to `selectStage`, if that is open and the battle allows it.
    void EnterSelected();
    /// Closes the map on the way to a stage. @param isReplay the stage has been cleared before.
    virtual void CloseForEntry(bool isReplay) = 0;

    Color enterColor;
    Ref<RecyclingGrid> stageList;
    Ref<Sprite> listBack;
    int visibleRows = kVisibleRows;  ///< Whole rows in view.
    Ref<Button> enterBtn;
    Ref<ThingInfoBox> thingBox;
    Ref<MonsterInfoBox> monsterBox;

private:
    void Depart(bool isReplay);
};

}  // namespace vorlane
