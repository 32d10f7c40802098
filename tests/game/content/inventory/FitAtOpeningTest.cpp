#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "BagTest.h"
#include "engine/Routine.h"
#include "engine/Screen.h"
#include "engine/app/App.h"
#include "game/content/crafting/ManufacturingSlot.h"
#include "game/content/crafting/UIRelicManufacturing.h"
#include "game/content/inventory/UIItemPopup.h"
#include "game/content/smithy/UIEnhancement.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

/// What a popup fits to the screen's size, read as numbers.
using Fit = std::function<std::vector<float>()>;

class FitAtOpeningTest : public BagTest {
protected:
    /// Opens the popup from a routine, as a button's wait or a reward's sequence does, and runs frames up to the
    /// first one drawn with it open.
    static void OpenFromRoutine(Ref<UIPopup> popup) {
        StartGlobal([popup]() -> Routine {
            co_await NextFrame();
            UiManager::Instance->OpenPopup(popup);
        });
        for (int frame = 0; frame < 30 && !popup->IsOpen(); ++frame) App::StepFrame(true);
    }

    /// Opens and closes the popup at one size, resizes the window while it is closed, and opens it again. The first
    /// frame drawn must show what it shows once it has settled.
    void ExpectFittedInFirstFrame(Ref<UIPopup> popup, const Fit& fit, Vec2 from, Vec2 to) {
        Resize(static_cast<int>(from.x), static_cast<int>(from.y));
        Open(popup);
        Ui().CloseAllPopup();
        Settle();
        ASSERT_FALSE(popup->IsOpen());

        Resize(static_cast<int>(to.x), static_cast<int>(to.y));
        OpenFromRoutine(popup);
        ASSERT_TRUE(popup->IsOpen());
        const std::vector<float> first = fit();
        RunSeconds(0.5);
        EXPECT_EQ(first, fit()) << popup->node->Name() << " from " << from.x << "x" << from.y << " to " << to.x << "x"
                                << to.y;
        Ui().CloseAllPopup();
        Settle();
    }
};

TEST_F(FitAtOpeningTest, APopupOpenedAfterTheWindowChangedWhileClosedIsDrawnFittedFromItsFirstFrame) {
    const auto smithyPage = [] {
        const Vec3 at = UIEnhancement::Instance->node->Find("Page")->LocalPosition();
        return std::vector{at.x, at.y};
    };
    const auto bag = [] {
        const UIInventory& bag = *UIInventory::Instance;
        const Ref<Node> room = bag.itemInfoPanel->node->Find("Room");
        return std::vector{bag.itemPopup->node->LocalPosition().x, UiElement::Of(room)->Width(),
                           bag.itemInfoPanel->DepthAsWidget().has_value() ? 1.0f : 0.0f};
    };
    const auto relicCells = [] {
        std::vector<float> widths;
        for (const Ref<RecyclingCell>& cell : UIRelicManufacturing::Instance->RelicGrid->Cells()) {
            if (const Ref<ManufacturingSlot> slot = cell->node->Get<ManufacturingSlot>(); slot && slot->targetBg)
                widths.push_back(UiElement::Of(slot->targetBg->node)->Width());
        }
        return widths;
    };
    const struct {
        Ref<UIPopup> popup;
        Fit fit;
    } cases[] = {
        {UIEnhancement::Instance, smithyPage},
        {UIInventory::Instance, bag},
        {UIRelicManufacturing::Instance, relicCells},
    };
    // A turn of the screen refits some of them while closed; a window made taller, shorter or wider does not.
    const std::pair<Vec2, Vec2> resizes[] = {
        {{1280, 720}, {720, 1600}}, {{720, 1600}, {720, 960}}, {{720, 960}, {720, 1600}}, {{1280, 720}, {1920, 720}}};
    for (const auto& [popup, fit] : cases) {
        for (const auto& [from, to] : resizes) ExpectFittedInFirstFrame(popup, fit, from, to);
    }
}

}  // namespace
}  // namespace vorlane
