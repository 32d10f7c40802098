// A tree-chop client without the screen: one that plays honestly, and one that lies about its score, for the scripts
// that check what the server takes.
#include <optional>
#include <vector>

#include "arcade/MiniGameArcade.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "game/modes/arcade/MiniGameService.h"
#include "programs/drive/GameCommands.h"
#include "widgets/UiPlayer.h"

namespace vorlane {
namespace {

// Each action asks MiniGameService for a run, waits for it, submits a score for that run and
// reports what came back. Derby takes its distances from the argument, while play and forge chop a
// simulated tree built from the run's seed and send its replay along. A run that is not granted
// answers with started false, and nothing is submitted.
constexpr double kAnswerSeconds = 60;

/// A derby run without its screen: the ten balls' distances, "d1,d2,...,d10", and after "=" a score to claim instead
/// of their sum.
Json Derby(UiPlayer& player, std::string_view argument) {
    // Without "=" the position is npos and the substr below takes the whole text. Shortened to two
    // balls, "10,20" claims 30, while "10,20=99" sends the same distances and claims 99.
    const std::size_t equals = argument.find('=');
    std::vector<std::int32_t> distances;
    std::int32_t sum = 0;
    for (const std::string& piece : Split(argument.substr(0, equals), ",")) {
        const std::optional<int> distance = ParseInt(piece);
        if (!distance) throw UiPlayer::Failure("minigame derby D1,D2,...,D10[=SCORE]");
        distances.push_back(*distance);
        sum += *distance;
    }
    const std::optional<int> claimed =
        equals == std::string_view::npos ? std::optional<int>(sum) : ParseInt(argument.substr(equals + 1));
    if (!claimed) throw UiPlayer::Failure("minigame derby D1,D2,...,D10[=SCORE]");

    // An empty optional means no answer yet; a null pointer inside it means that the run was
    // refused.
    std::optional<std::shared_ptr<MiniGameService::Run>> run;
    MiniGameService::Start("homerun",
                           [&](std::shared_ptr<MiniGameService::Run> accepted) { run = std::move(accepted); });
    if (!player.RunUntil([&] { return run.has_value(); }, kAnswerSeconds)) throw UiPlayer::Failure("no answer");
    if (!*run) return Json::Object({{"started", false}});
    std::optional<MiniGameService::Result> result;
    MiniGameService::Submit(
        *run, *claimed, 45'000, static_cast<std::int32_t>(distances.size()),
        [&](const MiniGameService::Result& answer) { result = answer; }, 0, {}, 0, distances);
    if (!player.RunUntil([&] { return result.has_value(); }, kAnswerSeconds)) throw UiPlayer::Failure("no answer");
    return Json::Object({{"started", true},
                         {"score", *claimed},
                         {"saved", result->saved},
                         {"rank", result->rank},
                         {"cid", MiniGameService::Cid()}});
}

}  // namespace

Json GameCommands::MiniGame(UiPlayer& player, std::string_view action, std::string_view argument) {
    // Derby leaves first because its argument is a list, which the single-number check below would
    // reject.
    if (action == "derby") return Derby(player, argument);
    if (action != "forge" && action != "play") {
        throw UiPlayer::Failure("minigame takes: forge SCORE, play CHOPS, derby D1,...,D10[=SCORE]");
    }
    const std::optional<int> number = ParseInt(argument);
    // Zero is allowed: play 0 submits a game without a chop.
    if (!number || *number < 0) throw UiPlayer::Failure("minigame forge SCORE, minigame play CHOPS");
    const std::string game = "treechop";

    std::optional<std::shared_ptr<MiniGameService::Run>> run;
    MiniGameService::Start(game, [&](std::shared_ptr<MiniGameService::Run> accepted) { run = std::move(accepted); });
    if (!player.RunUntil([&] { return run.has_value(); }, kAnswerSeconds)) throw UiPlayer::Failure("no answer");
    if (!*run) return Json::Object({{"started", false}});

    // An honest player chops on the side away from the next branch; a liar claims a score beside a short replay.
    const int chops = action == "play" ? *number : 3;
    MiniGameArcade::TreeChop played((*run)->seed);
    // Only chops are counted, while every turn ticks, so time passes until CanChop allows the next
    // one. The loop also stops when the game is over, so fewer chops than asked may be made.
    for (int made = 0; made < chops && !played.Over();) {
        if (played.CanChop()) {
            // Side 2 is taken if the current or the next branch is on side 1, otherwise side 1.
            // Branches 0 then 1 give side 2; 2 then 2 give side 1.
            played.Chop(played.Branch(played.Index()) == 1 || played.Branch(played.Index() + 1) == 1 ? 2 : 1);
            ++made;
        }
        played.Tick();
    }
    // With forge 5000, the claim is 5000 beside a replay of at most three chops; play claims what
    // the simulation scored.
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
