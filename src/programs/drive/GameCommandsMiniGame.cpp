// A tree-chop client without the screen: one that plays honestly, and one that lies about its score, for the scripts
// that check what the server takes.
#include <optional>

#include "arcade/MiniGameArcade.h"
#include "base/Numbers.h"
#include "game/modes/arcade/MiniGameService.h"
#include "programs/drive/GameCommands.h"
#include "widgets/UiPlayer.h"

namespace vorlane {
namespace {

constexpr double kAnswerSeconds = 60;

}  // namespace

Json GameCommands::MiniGame(UiPlayer& player, std::string_view action, std::string_view argument) {
    if (action != "forge" && action != "play") throw UiPlayer::Failure("minigame takes: forge SCORE, play CHOPS");
    const std::optional<int> number = ParseInt(argument);
    if (!number || *number < 0) throw UiPlayer::Failure("minigame forge SCORE, minigame play CHOPS");
    const std::string game = "treechop";

    std::optional<std::shared_ptr<MiniGameService::Run>> run;
    MiniGameService::Start(game, [&](std::shared_ptr<MiniGameService::Run> accepted) { run = std::move(accepted); });
    if (!player.RunUntil([&] { return run.has_value(); }, kAnswerSeconds)) throw UiPlayer::Failure("no answer");
    if (!*run) return Json::Object({{"started", false}});

    // An honest player chops on the side away from the next branch; a liar claims a score beside a short replay.
    const int chops = action == "play" ? *number : 3;
    MiniGameArcade::TreeChop played((*run)->seed);
    for (int made = 0; made < chops && !played.Over();) {
        if (played.CanChop()) {
            played.Chop(played.Branch(played.Index()) == 1 || played.Branch(played.Index() + 1) == 1 ? 2 : 1);
            ++made;
        }
        played.Tick();
    }
    const int score = action == "play" ? played.Score() : *number;
    std::optional<MiniGameService::Result> result;
    MiniGameService::Submit(
        *run, score, 0, 0, [&](const MiniGameService::Result& answer) { result = answer; }, 0, played.Replay(),
        played.Ticks());
    if (!player.RunUntil([&] { return result.has_value(); }, kAnswerSeconds)) throw UiPlayer::Failure("no answer");
    return Json::Object({{"started", true},
                         {"score", score},
                         {"saved", result->saved},
                         {"currency", result->currency},
                         {"cid", MiniGameService::Cid()}});
}

}  // namespace vorlane
