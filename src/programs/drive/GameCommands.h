#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/Json.h"
#include "widgets/UiPlayer.h"

/// The commands that know the game's own classes. Each throws UiPlayer::Failure when it cannot be done.
namespace vorlane {
class UIPopup;
}

namespace vorlane::GameCommands {

/// From the title into battle by real taps, as a guest on a first start, closing the start-up popups.
void Enter(UiPlayer& player);

/// `nickname`, `level`, `stage`, `bestStage`, `gold`, `diamonds`, `power` and `items` (equipment owned).
Json Account();

/// Pays through the game's own reward grant.
void Grant(int key, std::int64_t count);

/// Plays the stage next, as if every stage before it had been cleared.
void Stage(int stageKey);

/// Starts the guide at that quest, as if every quest before it had been claimed. What waited for the guide's first
/// quests to pass is dropped, as the start-up popups were closed.
void Guide(int questKey);

/// The screens that a player can open by taps now, from the HUD as it stands with no window over it: what its buttons
/// and the menu's entries open, where they are shown, within the window, uncovered and unlocked, and what those
/// windows' tabs switch to. Closes every window first and last.
std::vector<Ref<UIPopup>> ReachableWindows(UiPlayer& player);
/// Their class names.
Json Popups(UiPlayer& player);

/// Opens each of the reachable windows in turn and looks at it: `windows`, their class names, and `problems`, one for
/// each button of theirs that a finger cannot press (`outOfReach`), each text of theirs cut short (`cut`) and each
/// shown under the theme's 16 units (`font N`), with its `window`, `path` and `text`. With `pages`, it also taps each
/// tab of a window's own strips and looks at the page that the tab shows once its contents have come.
Json Sweep(UiPlayer& player, bool pages = false);

/// Opens one of those as its button would.
void Open(UiPlayer& player, std::string_view className);

/// Does what the guild's window would: "create NAME", "join NAME", "checkin", "donate TYPE", "boss DAMAGE" (a battle
/// of the guild boss that dealt it), "leave", "refresh" or "state". Answers the guild's state and the action's word.
Json Guild(UiPlayer& player, std::string_view action, std::string_view argument);
/// A tree-chop run without its screen: "play CHOPS" chops that often away from the branches and submits the true score;
/// "forge SCORE" submits SCORE beside the replay of three chops, as a client that lies would. Answers the score sent,
/// the service's result and the player's character id.
Json MiniGame(UiPlayer& player, std::string_view action, std::string_view argument);

/// Does what the arena's screens would: "fight" a quick match, "challenge PLAYER" a player of the power board, by
/// his id or nickname,
/// "end win|loss|timeout" the battle being fought that way, or "state". Answers the arena's state.
Json Arena(UiPlayer& player, std::string_view action, std::string_view argument);

/// Does what the rift's hub would: "donate [COUNT]", "raid" (an entry, its battle to the end and the hit sent),
/// "practice [TAB]", "hub" (opening it), "wait [SECONDS]" or "state". Answers the rift's state and its last toast.
Json Rift(UiPlayer& player, std::string_view action, std::string_view argument);

/// "send TEXT" as the chat's input and send button would, "channel ID" as its tab, or "lines" of the shown channel.
Json Chat(UiPlayer& player, std::string_view action, std::string_view text);

/// The visible labels that show English in a language of another script: `language`, and `shown`, each such label's
/// `path`, `text` and `words`, the words in Latin letters that neither the language's texts nor the literals that
/// every language shows as they stand hold. Throws Failure in a language written in Latin letters.
Json English();

/// Automated play's state: `on`, `running`, `step`, `waiting` (its reason), `log` (what its tasks did since the mode
/// last started), `backedOff` (the tasks waiting out a failure, with their `failures`) and `guideClaimable` (the
/// guide's quest is done and its reward unclaimed).
Json Auto();

/// Lets the guide character talk, or keeps it quiet, as scripts start it, so that its talks cover no taps that a
/// script did not plan. Each start of the game begins quiet.
void SetGuideTalks(bool on);

/// Lets a hot time's reward pay itself once the screen is free, or not, so that a script that counts the goods sees
/// only what it did.
void SetHotTimeSelfPay(bool on);

/// Whether a click on the node quits, signs out, withdraws the account or restarts: what the monkey spares.
bool EndsTheGame(Ref<Node> target);

}  // namespace vorlane::GameCommands
