#pragma once

namespace vorlane {

/// The scenes' names, in the order in which a start passes through them.
inline constexpr const char* kTitleScene = "Title";
inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kInGameScene = "InGame";

/// Registers the game's scenes, resource providers and boot routines with the engine.
/// Call it once, after the device and cloud services are open and before the first frame.
void InstallGame();
/// Registers the battle scene's windows with their traits. InstallGame does it; a test that builds the scene's UI
/// alone does it first.
void InstallWindows();
/// Gives the HUD's entries what their features add, and the locks that they ask. InstallGame does it too.
void InstallEntries();
/// Gives the HUD what the features run at its start and on its clock. InstallGame does it too.
void InstallHudHooks();

}  // namespace vorlane
