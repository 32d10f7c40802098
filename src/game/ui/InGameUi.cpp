/*
 * Builds the battle scene's UI from the root upwards: layers, manager, system overlay, popups,
 * HUD. The order matters, because BuildPopups needs both PopupLayer and UiManager::Instance, and
 * the HUD is built on that same manager.
 */
#include "game/ui/InGameUi.h"

#include <algorithm>

#include "game/ui/UiManager.h"
#include "game/ui/Windows.h"
#include "game/ui/hud/HudLayout.h"
#include "game/ui/layout/PortraitHudLayout.h"
#include "game/ui/layout/UIOrientationAdapter.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// The layers' sorting orders lie this far apart, so that a panel can be lifted within its layer.
constexpr int kLayerStep = 100;

Ref<Node> AddLayer(Ref<Node> parent, std::string name, int level) {
    const Piece<Panel> layer = Theme::Page(parent, std::move(name));
    // Level -1 gives -100, level 0 gives 0 and level 3 gives 300, so a panel lifted by less than
    // 100 stays under the next layer.
    layer->SetSortingOrder(level * kLayerStep);
    return layer;
}

}  // namespace

void InGameUi::BuildPopups() {
    Windows::MakeAll(PopupLayer);

    UiManager& manager = *UiManager::Instance;
    manager.InitOpenPopupList = Windows::StartUpOffers();
    manager.AllPopUpList = Windows::GuideDestinations();
    for (const Ref<UIPopup>& popup : Windows::All()) {
        // The guide's list is laid down first because its positions matter; the count then keeps
        // its windows from being appended a second time.
        if (std::ranges::count(manager.AllPopUpList, popup) == 0) manager.AllPopUpList.push_back(popup);
    }
}

void InGameUi::Build() {
    Root = UiRoot::Create("5. UI Root");
    Root->Add<UIOrientationAdapter>();
    Root->Add<PortraitHudLayout>();

    const Ref<Node> layers = Root->AddChild("Camera");
    FieldLayer = AddLayer(layers, "Panel-Field", -1);
    HudLayer = AddLayer(layers, "Panel-Base", 0);
    PopupLayer = AddLayer(layers, "Panel-Popup", 1);
    TopLayer = AddLayer(layers, "Panel-Top", 2);
    SystemLayer = AddLayer(layers, "Panel-System", 3);

    UiManager::Instance = HudLayer->Add<UiManager>();
    UiManager::Instance->PopupObj = PopupLayer;
    UIPopup::Create<UISystem>(SystemLayer);
    UIFullPopup::Create(PopupLayer);
    BuildPopups();
    HudLayout::Build(UiManager::Instance);
}

}  // namespace vorlane
