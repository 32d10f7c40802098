#include <algorithm>
#include <optional>
#include <set>
#include <variant>

#include "base/Format.h"
#include "base/Strings.h"

#include "engine/app/App.h"
#include "game/content/missions/LockBtn.h"
#include "game/foundation/tables/HudTables.h"
#include "game/foundation/util/ShownEnglish.h"
#include "game/ui/ContentGate.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UiManager.h"
#include "game/ui/WindowEntry.h"
#include "game/ui/hud/HudEntries.h"
#include "game/ui/popups/UIFullPopup.h"
#include "programs/drive/GameCommands.h"
#include "widgets/Button.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {
namespace {

constexpr double kPatienceSeconds = 5;

/// A tab's or a window's switch to a page of its own settles in this time.
constexpr double kSettleSeconds = 0.5;
/// A window is looked at once its opening's fade and what it fetches have come.
constexpr double kLookSeconds = 1.5;
/// Far beyond the few seconds that the change to the next stage locks the HUD.
constexpr double kStageChangeSeconds = 15;

/// The screens that a player goes to have a kind and a layout; the dialogs, which are filled first, have no kind.
bool IsScreen(const Ref<UIPopup>& popup) {
    return popup && (popup->m_PopUpType != POPUP_TYPE::None || popup->ClassName() == "UISetting") && popup->HasLayout();
}

/// Whether a lock lies shut over the button, as over an entry whose content is still closed.
bool IsLocked(Ref<Node> button) {
    std::vector<Ref<Node>> pending{button};
    while (!pending.empty()) {
        const Ref<Node> part = pending.back();
        pending.pop_back();
        if (!part->ActiveInHierarchy()) continue;
        if (const Ref<LockBtn> lock = part->Get<LockBtn>(); lock && !lock->isOpen) return true;
        for (int i = 0; i < part->ChildCount(); ++i) pending.push_back(part->Child(i));
    }
    return false;
}

/// The buttons that a finger can press as the screen stands: shown, within the window, uncovered and unlocked.
std::vector<UiPlayer::Sight> PressableButtons() {
    std::vector<UiPlayer::Sight> buttons;
    for (UiPlayer::Sight& sight : UiPlayer::Look()) {
        if (sight.isButton && !sight.outOfReach && !IsLocked(sight.node)) buttons.push_back(std::move(sight));
    }
    return buttons;
}

/// The window that a tap on the button opens, by its click's own data: `OpenPopup` with the window, or an entry
/// component that names it.
Ref<UIPopup> WindowOf(Ref<Node> button, const std::vector<Ref<WindowEntry>>& entries) {
    for (const ClickTarget& target : ClicksOf(button)) {
        const Click& click = target.click;
        if (click.handler == "OpenPopup" || click.handler == "OpenEntry") {
            const ClickArgument argument = click.Argument(button);
            if (const auto* bound = std::get_if<Ref<Component>>(&argument)) {
                if (auto* popup = dynamic_cast<UIPopup*>(bound->Get())) return Ref<UIPopup>(popup);
            }
        }
        if (const auto* entry = dynamic_cast<const WindowEntry*>(click.owner.Get())) return entry->EntryWindow();
    }
    for (const Ref<WindowEntry>& entry : entries) {
        if (entry->EntryButton() == button) return entry->EntryWindow();
    }
    return nullptr;
}

/// Whether the node belongs to the window or to the full-screen frame around it.
bool IsPartOf(const Ref<Node>& node, const Ref<UIPopup>& window) {
    const Ref<UIFullPopup> frame = UIFullPopup::Instance;
    return node->IsWithin(window->node) || (frame && frame->node->ActiveInHierarchy() && node->IsWithin(frame->node));
}

bool IsOpenIn(const UiManager& manager, const Ref<UIPopup>& window) {
    return std::ranges::count(manager.PopupList, window) > 0;
}

/// Windows that wait for a free screen, as what a new gate opens, come one after another once the last has closed.
constexpr int kMostWaitingWindows = 20;

/// Closes every window, as the back key would, and wakes the screen from the sleep that a while without taps brings, as
/// the tap on the sleep screen would.
void CloseEverything(UiPlayer& player, UiManager& manager) {
    if (manager.IsSleepMode) manager.OnClickSleepModeOff();
    for (int round = 0; round < kMostWaitingWindows; ++round) {
        // The summons' window outlasts the manager's own closing of all, as the back key closes it too.
        manager.CloseAllPopup();
        for (const Ref<UIPopup>& popup : std::vector(manager.PopupList)) {
            if (popup && popup->IsOpen() && !popup->isAlwaysPop) popup->ManagerClosePopup();
        }
        player.Run(kSettleSeconds);
        if (manager.PopupList.empty()) return;
    }
    std::string left;
    for (const Ref<UIPopup>& popup : manager.PopupList) left += " " + popup->ClassName();
    throw UiPlayer::Failure("windows kept opening by themselves:" + left);
}

/// The windows that the HUD's buttons and the menu's entries open, as the HUD stands with no window over it.
std::vector<Ref<UIPopup>> HudRoutes(UiPlayer& player, UiManager& manager) {
    const std::vector<Ref<WindowEntry>> entries = manager.node->Root()->GetAllInChildren<WindowEntry>();
    std::vector<Ref<Node>> buttons;
    for (const UiPlayer::Sight& sight : PressableButtons()) buttons.push_back(sight.node);
    if (manager.MenuObj && !manager.MenuObj->ActiveSelf()) {
        manager.OnClickMenuPop();
        player.Run(App::FrameSeconds());
        for (const UiPlayer::Sight& sight : PressableButtons()) {
            if (sight.node->IsWithin(manager.MenuObj)) buttons.push_back(sight.node);
        }
        manager.OnClickMenuClose();
        player.Run(App::FrameSeconds());
    }
    std::vector<Ref<UIPopup>> windows;
    for (const Ref<Node>& button : buttons) {
        const Ref<UIPopup> window = WindowOf(button, entries);
        // What an entry opens is a window that a player goes to, kind or none, as the mailbox is.
        if (window && window->HasLayout() && std::ranges::count(windows, window) == 0) windows.push_back(window);
    }
    return windows;
}

void TapCentre(UiPlayer& player, const UiPlayer::Sight& sight) {
    player.TapAt(Vec2(sight.rect.x + sight.rect.width / 2, sight.rect.y + sight.rect.height / 2));
    player.Run(kSettleSeconds);
}

/// The screens that the window's tabs switch to, found by tapping each tab as a player would: a tab only changes the
/// page, so the taps cost nothing. The tabs that were selected are tapped again at the end, so that the window shows
/// what it showed before.
std::vector<Ref<UIPopup>> TabRoutes(UiPlayer& player, UiManager& manager, const Ref<UIPopup>& window) {
    const auto reopen = [&] {
        CloseEverything(player, manager);
        manager.OpenPopup(window);
        player.Run(kSettleSeconds);
    };
    reopen();
    if (!IsOpenIn(manager, window)) return {};
    const std::vector<Ref<UIPopup>> beside = manager.PopupList;
    std::vector<UiPlayer::Sight> tabs;
    std::vector<UiPlayer::Sight> selected;
    for (UiPlayer::Sight& sight : PressableButtons()) {
        const Ref<Node> parent = sight.node->Parent();
        const Ref<TabStrip> strip = parent ? parent->Get<TabStrip>() : nullptr;
        if (!strip || !IsPartOf(sight.node, window)) continue;
        if (strip->Selected() == sight.node->SiblingIndex()) selected.push_back(sight);
        tabs.push_back(std::move(sight));
    }
    std::vector<Ref<UIPopup>> pages;
    for (const UiPlayer::Sight& tab : tabs) {
        if (manager.PopupList != beside) reopen();
        if (!tab.node || !tab.node->ActiveInHierarchy()) continue;
        TapCentre(player, tab);
        for (const Ref<UIPopup>& shown : manager.PopupList) {
            if (IsScreen(shown) && std::ranges::count(beside, shown) == 0 && std::ranges::count(pages, shown) == 0) {
                pages.push_back(shown);
            }
        }
    }
    for (const UiPlayer::Sight& tab : selected) {
        if (manager.PopupList != beside) reopen();
        if (tab.node && tab.node->ActiveInHierarchy()) TapCentre(player, tab);
    }
    return pages;
}

/// The button of the window's entry on the HUD or in the menu, if it has one.
Ref<Button> EntryButton(const UiManager& manager, std::string_view className) {
    const Tables::HudEntry* row = HudEntries::EntryOf(className);
    if (!row) return nullptr;
    const std::string name = row->Place == "menu" ? "sub_menu(" + row->Node + ")" : row->Node;
    const Ref<Node> found = manager.node->FindDeep(name);
    return found ? found->Get<Button>() : nullptr;
}

}  // namespace

std::vector<Ref<UIPopup>> GameCommands::ReachableWindows(UiPlayer& player) {
    const Ref<UiManager> manager = UiManager::Instance;
    if (!manager) return {};
    CloseEverything(player, *manager);
    // Between stages the HUD takes no taps until the next has come in.
    const auto hudFree = [manager] { return !manager->LoadingLock || !manager->LoadingLock->ActiveSelf(); };
    if (!player.RunUntil(hudFree, kStageChangeSeconds)) throw UiPlayer::Failure("the HUD stayed locked");
    std::vector<Ref<UIPopup>> reached = HudRoutes(player, *manager);
    for (std::size_t next = 0; next < reached.size(); ++next) {
        for (const Ref<UIPopup>& page : TabRoutes(player, *manager, reached[next])) {
            if (std::ranges::count(reached, page) == 0) reached.push_back(page);
        }
    }
    CloseEverything(player, *manager);
    return reached;
}

Json GameCommands::Popups(UiPlayer& player) {
    Json names = Json::Array();
    for (const Ref<UIPopup>& window : ReachableWindows(player)) names.Push(window->ClassName());
    return names;
}

namespace {

/// The theme's least size of text.
constexpr float kLeastFont = 16;
/// A size shown as 15.99 is a rounding of 16.
constexpr float kFontTolerance = 0.02f;

/// The window that a node is part of: a popup, or the full-screen frame around one.
Ref<Component> WindowOfNode(const Ref<Node>& node) {
    if (const Ref<UIPopup> popup = node->GetInParents<UIPopup>()) return popup;
    return node->GetInParents<UIFullPopup>();
}

/// What a player would find wrong in the windows on the screen, as they stand once `window` has opened: in it, and in
/// what it opened beside it or what came over it. What another window lies over is not seen, so only that one counts.
/// With `english`, in a language of another script, a label that shows English is one too.
/// With `ownLayers`, a button that a layer of the same window lies over, as a tab's page may open a text window over
/// the rest, is left alone: the layer is what that page shows.
void Inspect(const Ref<UIPopup>& window, Json& problems, const ShownEnglish* english, bool ownLayers = false) {
    const auto report = [&](const UiPlayer::Sight& sight, std::string_view problem) {
        Json found = Json::Object({{"window", window->ClassName()},
                                   {"path", sight.node->Path()},
                                   {"text", sight.text},
                                   {"problem", std::string(problem)}});
        if (sight.coveredBy) found.Set("coveredBy", sight.coveredBy->Path());
        problems.Push(std::move(found));
    };
    for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
        const Ref<Component> owner = WindowOfNode(sight.node);
        if (!owner) continue;
        const Ref<Component> over = sight.coveredBy ? WindowOfNode(sight.coveredBy) : nullptr;
        if (over && over != owner) continue;
        if (sight.outOfReach && !(ownLayers && over == owner)) report(sight, "outOfReach");
        if (sight.cut) report(sight, "cut");
        if (sight.font && *sight.font < kLeastFont - kFontTolerance) report(sight, Format("font {0:0.0}", *sight.font));
        if (english && !sight.isButton && !sight.covered) {
            const std::vector<std::string> words = english->Words(sight.text);
            if (!words.empty()) report(sight, "english " + Join(words, " "));
        }
    }
}

/// The tabs of a window's own strips, which switch pages within it.
std::vector<UiPlayer::Sight> WindowTabs(const Ref<UIPopup>& window) {
    std::vector<UiPlayer::Sight> tabs;
    for (UiPlayer::Sight& sight : PressableButtons()) {
        const Ref<Node> parent = sight.node->Parent();
        if (parent && parent->Get<TabStrip>() && IsPartOf(sight.node, window)) tabs.push_back(std::move(sight));
    }
    return tabs;
}

/// A problem that several pages of a window show, as a label of its frame, is told once.
Json WithoutRepeats(const Json& problems) {
    Json once = Json::Array();
    std::set<std::string> seen;
    for (const Json& problem : problems.Items()) {
        if (seen.insert(problem.Dump()).second) once.Push(problem);
    }
    return once;
}

}  // namespace

Json GameCommands::Sweep(UiPlayer& player, bool pages) {
    const Ref<UiManager> manager = UiManager::Instance;
    if (!manager) throw UiPlayer::Failure("windows open only in the battle scene");
    const std::vector<Ref<UIPopup>> windows = ReachableWindows(player);
    Json names = Json::Array();
    Json problems = Json::Array();
    std::optional<ShownEnglish> english;
    if (ShownEnglish::Applies()) english.emplace();
    for (const Ref<UIPopup>& window : windows) {
        names.Push(window->ClassName());
        CloseEverything(player, *manager);
        Open(player, window->ClassName());
        player.Run(kLookSeconds);
        Inspect(window, problems, english ? &*english : nullptr);
        if (!pages) continue;
        // Each page that a tab of the window shows in it, as it stands once its contents have come.
        const std::vector<Ref<UIPopup>> beside = manager->PopupList;
        for (const UiPlayer::Sight& tab : WindowTabs(window)) {
            if (manager->PopupList != beside || !tab.node || !tab.node->ActiveInHierarchy()) break;
            TapCentre(player, tab);
            player.Run(kLookSeconds);
            if (manager->PopupList == beside) Inspect(window, problems, english ? &*english : nullptr, true);
        }
    }
    problems = WithoutRepeats(problems);
    CloseEverything(player, *manager);
    return Json::Object({{"windows", std::move(names)}, {"problems", std::move(problems)}});
}

void GameCommands::Open(UiPlayer& player, std::string_view className) {
    const Ref<UiManager> manager = UiManager::Instance;
    if (!manager) throw UiPlayer::Failure("popups open only in the battle scene");

    const auto found = std::ranges::find(manager->AllPopUpList, className,
                                         [](const Ref<UIPopup>& popup) { return popup->ClassName(); });
    if (found == manager->AllPopUpList.end() || !(*found)->HasLayout()) {
        throw UiPlayer::Failure("the game has no such popup");
    }

    const Ref<UIPopup> popup = *found;
    const auto isReady = [manager] { return manager->isReadyOpenPopup; };
    player.RunUntil(isReady, kPatienceSeconds);
    // As its entry's press: a shut lock refuses, whatever else the entry's tap does.
    const std::string lock = HudEntries::LockOf(popup);
    if (!ContentGate::CheckOrToast(lock)) {
        // As the player reads it in the toast; a lock that says nothing is named by its key.
        const std::string text = ContentGate::LockText(lock);
        throw UiPlayer::Failure("the popup is locked: " + (text.empty() ? lock : text));
    }
    if (const Ref<Button> entry = EntryButton(*manager, className)) {
        entry->onClick.Invoke(entry->node);
    } else {
        manager->OpenEntry(popup);
    }
    if (!popup->IsOpen()) throw UiPlayer::Failure("the popup refused to open");
    player.RunUntil(isReady, kPatienceSeconds);
}

}  // namespace vorlane
