#pragma once

#include <memory>

#include "widgets/RecyclingCell.h"

namespace vorlane {

class ItemSlot;
class Label;
class Sprite;

namespace Tables {
struct ProductionItem;
}

/// One row of every crafting list: a recipe, a jewel of the reforge or a line of the reforge's menus.
class ManufacturingSlot : public RecyclingCell {
public:
    static constexpr Vec2 kCellSize{560, 96};
    /// How far a two-line name grows up and down each, and to the right.
    static constexpr float NAME_MULTI_EXTRA = 36;
    static constexpr float NAME_MULTI_WIDEN = 40;

    static Ref<RecyclingCell> Make(Ref<Node> parent);

    void UpdateData(std::shared_ptr<IReuseCellData> record, int index) override;
    void SetManufacturingInfo(const Tables::ProductionItem* recipe);
    void SetReforgeInfo(int jewelKey);
    void SetReforgeNavInfo(int nav, int value, int iconKey);
    void OnClickSlot();
    /// Fits the row's background to the width of the list's view.
    void RorrespondResolution(float width);
    void ApplyNameLabelMode(bool multiLine);

    /// Whether the recipe lacks something for one craft: a material, a piece or the goods.
    static bool IsShortForOnce(const Tables::ProductionItem& recipe);
    /// The row's name of a recipe.
    static std::string RecipeName(const Tables::ProductionItem& recipe);
    /// Whether the panel that owns a recipe's list has it selected.
    static bool IsSelectedRecipe(const Tables::ProductionItem& recipe);

    Ref<ItemSlot> targetItem;
    Ref<Label> targetName;
    Ref<Sprite> targetBg;
    Ref<Node> BlockObj;
    Ref<Node> SelectObj;
    const Tables::ProductionItem* target = nullptr;
    int reforgeJewelKey = 0;
    int reforgeNav = 0;
    int reforgeNavValue = 0;

private:
    void MarkOnlyThis();

    bool _nameModeSaved = false;
    float _nameHeight = 0;
};

}  // namespace vorlane
