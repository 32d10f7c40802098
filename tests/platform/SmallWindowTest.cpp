/*
 * Checks that going home enters the small window once auto-enter is armed, and that a failed
 * arming leaves it off.
 */
#include "platform/SmallWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorlane {
namespace {

TEST(SmallWindow, GoingHomeEntersOnlyWhenArmed) {
    std::vector<bool> changes;
    SmallWindow::SetPresenter([&](bool active) { changes.push_back(active); });
    EXPECT_FALSE(SmallWindow::GoHome());

    SmallWindow::Scripted().failCalls = true;
    EXPECT_FALSE(SmallWindow::SetAutoEnter(true));
    SmallWindow::Scripted().failCalls = false;
    EXPECT_FALSE(SmallWindow::GoHome());

    SmallWindow::SetAutoEnter(true);
    EXPECT_TRUE(SmallWindow::GoHome());
    SmallWindow::Enter();
    SmallWindow::Leave();
    // GoHome has already entered, so the later Enter reports no second true.
    EXPECT_EQ(changes, (std::vector{true, false}));
}

}  // namespace
}  // namespace vorlane
