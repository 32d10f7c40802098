/*
 * Builds the game's UI for tests, plays it until popups have settled, and takes pictures of it on
 * request. UiTest installs the texts, windows, entries and hooks before it builds the UI root;
 * ScreenTest's helpers then work on that root.
 */
#include "support/UiTest.h"

#include <cstdlib>

#include "engine/FrameLoop.h"
#include "engine/Missing.h"
#include "engine/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "game/Game.h"
#include "game/content/missions/LockBtn.h"
#include "game/content/missions/LockContentManager.h"
#include "game/foundation/util/UiString.h"
#include "game/foundation/util/Utility.h"
#include "platform/Preferences.h"
#include "widgets/Label.h"

namespace vorlane {

float ShownFontSize(const Label& label) {
    // A final size of 20 on a node scaled to 0.8 shows as 16.
    return static_cast<float>(label.FinalFontSize()) * label.node->WorldScale().y;
}

UiTest::UiTest() {
    UiString::Install();
    InstallWindows();
    InstallEntries();
    InstallHudHooks();
    Utility::nowScene = SCENE::INGAME;
    InGameUi::Build();
    RunFrames();
}

ScreenTest::~ScreenTest() {
    EXPECT_THAT(Missing::Take(), ::testing::IsEmpty());
    // Shot may have opened the device, and leaves it open for further shots.
    if (Graphics::IsOpen()) Graphics::Close();
}

void ScreenTest::PassGuide() {
    BareGameTest::PassGuide();
    // Without a UI root there are no lock buttons to open yet.
    if (!InGameUi::Root) return;
    for (const Ref<LockBtn>& lock : InGameUi::Root->GetAllInChildren<LockBtn>(Search::All)) {
        if (LockContentManager::IsContentOpen(lock->key)) lock->Open(lock->key);
    }
}

void ScreenTest::Open(Ref<UIPopup> popup) {
    // A popup still opening from before must be done first, or this one would be asked for too
    // early.
    Settle();
    Ui().OpenPopup(popup);
    Settle();
}

void ScreenTest::Settle() {
    EXPECT_TRUE(RunUntil([] { return Ui().isReadyOpenPopup; }));
}

void ScreenTest::Resize(int width, int height) {
    Screen::SetSize(width, height);
    RunSeconds(0.5);
}

void ScreenTest::SpeakKorean() {
    Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(SystemLanguage::Korean));
    Utility::langForNotice = Utility::GetLangForNotice();
}

void ScreenTest::Shot(const std::string& name) {
    const char* folder = std::getenv("VORLANE_SHOTS");
    if (!folder) return;

    // Opened on the first shot only, so a run without VORLANE_SHOTS needs no device for it.
    if (!Graphics::IsOpen()) Graphics::OpenOffscreen();
    FrameLoop::DrawNow();
    EXPECT_TRUE(Graphics::Capture()->SavePng(std::string(folder) + "/" + name + ".png"));
}

}  // namespace vorlane
