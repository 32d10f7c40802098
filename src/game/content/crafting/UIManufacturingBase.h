#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "game/content/crafting/ProductClass.h"
#include "game/ui/UIPopup.h"
#include "widgets/AsBuilt.h"
#include "widgets/Click.h"
#include "widgets/theme/Piece.h"

namespace vorlane {

class Button;
class IconAmount;
class ItemSlot;
class Label;
class RecyclingCell;
class RecyclingGrid;
class Sprite;
class UiEffect;
class TabStrip;

namespace Tables {
struct ProductionItem;
}

/// What the three crafting panels share: the crafting tab bar and its red dots, the menu's crafting badge, the test
/// of the goods for one craft and the result effect.
class UIManufacturingBase : public UIPopup {
public:
    using PRODUCTITEM = vorlane::PRODUCTITEM;
    /// The modes of the companion panel, as `UIPartyManufacturing::MODE`.
    enum class PartyMode { COLLEAGUE = 0, PET = 1, SKILL = 2 };
    /// The buttons of the crafting tab bar, in its order.
    enum CraftTab { kJewelTab, kRelicTab, kColleagueTab, kPetTab, kSkillTab };

    void OnClickJewelTab();
    void OnClickRelicTab();
    /// Lays the relics' lock over the bar's relic tab while they are shut; once, after every panel has been made.
    void LockRelicTab();
    void OnClickColleagueTab();
    void OnClickPetTab();
    void OnClickSkillCraftTab();
    /// Bound to the tab bar: the index of the tapped button.
    void OnClickCraftTab(int tab);

    void ShowPartyPanel(PartyMode mode);

    void CheckRelicTabNotiImg(bool on);
    void CheckJewelTabNotiImg(bool on);
    void CheckColleagueTabNotiImg(bool on);
    void CheckPetTabNotiImg(bool on);
    void ApplyPartyTabNoti(bool mercenary, bool pet);
    /// The menu's crafting badge follows the dots.
    void MainMenuNotiImg();

    static bool HasGoodsForOnce(const Tables::ProductionItem* recipe);
    /// What a material line of the recipe asks for one craft; 0 past its counts.
    static int NeedAt(const Tables::ProductionItem& recipe, std::size_t line);
    /// How much the player owns of a material: nothing for one that does not count, 0 for one that he lacks.
    using OwnedCount = std::function<std::optional<std::int64_t>(int key)>;
    /// The most crafts of the recipe that the owned materials and the goods pay for, up to `most`; 0 where they pay
    /// for none.
    static int MostCrafts(const Tables::ProductionItem& recipe, const OwnedCount& owned, int most);
    /// The owned amount of goods 1 to 4; 0 for any other key.
    static std::int64_t OwnedGoods(int goodsKey);

    /// Shows the result effect, and hides it after that much game time; the back key does nothing meanwhile.
    Routine ResultEffectObjDisable(float delay);
    /// Plays the effect's animation once and hides it after the delay.
    void PlayResultEffect(std::string_view animation, float delay);

    Ref<Node> RelicTabNotiImg, JewelTabNotiImg, ColleagueTabNotiImg, PetTabNotiImg;
    Ref<Node> ResultEffectObj;
    Ref<UiEffect> ResultEffect;
    Ref<TabStrip> craftTabs;

    /// The two panes of a crafting screen side by side, on its backdrop: its list on the left, what is chosen in it
    /// on the right.
    struct Panes {
        Piece<Sprite> left, right;
    };
    static constexpr Vec2 kPaneSize{608, 608};
    static Panes BuildPanes(Ref<Node> popup, std::string left, std::string right);

    /// The list of recipes across a pane that wide, on its inset back, centred at `y`. A list that `strips` stands
    /// over the detail pane upright as a strip of one row where the screen is too squat for more (`ArrangeDetail`).
    static Ref<RecyclingGrid> BuildRecipeList(Ref<Node> pane, float width, float y, float height, bool strips = false);
    /// The same list of other cells, of that height, made by `make`; the pane shrinks to `stripHeight` at the least.
    static Ref<RecyclingGrid> BuildPaneList(Ref<Node> pane, float width, float y, float height, float cellHeight,
                                            std::function<Ref<RecyclingCell>(Ref<Node>)> make, float stripHeight = 0);

protected:
    /// The row that sets how many to craft: the least, one fewer, the price of them, one more, the most.
    struct CountSteps {
        Ref<Button> min, minus, plus, max;
        Ref<IconAmount> cost;
    };
    /// The window that shows a craft's product.
    struct SuccessWindow {
        Ref<Node> panel;
        Ref<ItemSlot> slot;
        Ref<Label> count, name, grade, desc;
    };

    /// Builds this panel's copy of the tab bar, with the button of `selected` marked.
    void BuildCraftTabs(Ref<Node> parent, Place place, CraftTab selected);
    /// The counting row across the detail pane at `y`.
    static CountSteps BuildCountSteps(Ref<Node> detail, float y, Click onMin, Click onMinus, Click onPlus, Click onMax);
    /// Lays the detail pane out for the screen: as designed, or, upright where the recipes' pane at its least and this
    /// one would reach past the screen's foot (`UprightListPane::ReachesPastFoot`), closed up to the stack's width,
    /// with the count steps beside the craft button at its foot, and shorter by the row that this saves. From
    /// `OnOpenLateFrame`, as the screen's shape may have changed.
    void ArrangeDetail(Ref<Node> detail);
    /// The product's window over the whole panel, closed by a tap anywhere; hidden until a craft succeeds.
    SuccessWindow BuildSuccessWindow(const Click& onClose);
    void BuildResultEffect(Ref<Node> parent);
    /// The button of this panel's bar that stays marked after a tap: its own panel's.
    virtual CraftTab OwnCraftTab() const { return ownCraftTab; }

private:
    RoutineHandle effectRoutine;
    /// The detail pane's parts as built, to put back where it closed up.
    AsBuilt detailDesign;
    bool detailClosedUp = false;
    CraftTab ownCraftTab = kJewelTab;
    bool relicTabLocked = false;
};

}  // namespace vorlane
