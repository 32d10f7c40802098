/*
 * Checks that the upgrade popup fades in within 0.2 seconds of opening and out again when it is
 * closed; the alpha is set to 0 first, so that reaching 1 proves the fade ran.
 */
#include <gtest/gtest.h>

#include "game/content/smithy/UIItemUpgrade.h"
#include "support/UiTest.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

using ItemUpgradeTest = UiTest;

TEST_F(ItemUpgradeTest, FadesInWhenOpenedAndOutWhenClosed) {
    const Ref<UIItemUpgrade> popup = UIItemUpgrade::Instance =
        UIPopup::Create<UIItemUpgrade>(InGameUi::PopupLayer, POPUP_TYPE::None);
    tweened::Alpha::Set(*popup->node, 0);
    Open(popup);
    player.Run(0.2);
    EXPECT_FLOAT_EQ(tweened::Alpha::Get(*popup->node), 1);

    popup->ManagerClosePopup();
    player.Run(0.2);
    EXPECT_FLOAT_EQ(tweened::Alpha::Get(*popup->node), 0);
}

}  // namespace
}  // namespace vorlane
