// What the rift's hub does, for scripts that act on the rift without tapping its screen: in two clients against one
// server, or faster than a player could.
#include <charconv>

#include "game/battle/session/GameManager.h"
#include "game/modes/rift/CrystalManager.h"
#include "programs/drive/GameCommands.h"
#include "widgets/UiPlayer.h"

namespace vorlane {
namespace {

constexpr double kAnswerSeconds = 60;
constexpr double kBattleSeconds = 180;

// The local handle ends with this call, so the reference holds only while the game itself keeps
// the manager.
CrystalManager& Rift() {
    const Ref<CrystalManager> rift = CrystalManager::Existing();
    if (!rift) throw UiPlayer::Failure("the rift has not started");
    return *rift;
}

const char* PhaseName(CrystalManager::Phase phase) {
    switch (phase) {
        case CrystalManager::Phase::Grow: return "grow";
        case CrystalManager::Phase::Boss: return "boss";
        case CrystalManager::Phase::Settle: return "settle";
    }
    // A value outside the three named phases shows as an empty text rather than as an error.
    return "";
}

// Only reads the manager, so "state" can be asked at any moment. The toast is included because it
// is how an action that was turned down shows up in the reply.
Json State(const CrystalManager& rift) {
    Json rank = Json::Array();
    for (const auto& row : rift.RankSnapshot())
        rank.Push(Json::Object({{"nick", row->xbase->NickName}, {"score", row->scoreD}}));
    return Json::Object({{"enabled", CrystalManager::CrystalEnabled},
                         {"phase", PhaseName(rift.CurrentPhase)},
                         {"season", CrystalManager::SeasonIdNow()},
                         {"stage", rift.Stage},
                         {"gauge", rift.Gauge},
                         {"need", rift.Need},
                         {"pending", rift.Pending},
                         {"hp", rift.RaidHp},
                         {"hpMax", rift.RaidHpMax},
                         {"killed", rift.Killed},
                         {"killer", rift.KillerNick},
                         {"final", rift.IsFinalPhase()},
                         {"feverPhase", CrystalManager::FeverPhase},
                         {"tickets", rift.TicketCount(TICKET_TYPE::CRYSTAL_RAID)},
                         {"shards", rift.FragmentCount()},
                         {"donatedToday", rift.DonatedToday()},
                         {"injectable", rift.InjectableNow()},
                         {"myTotalRaw", rift.RaidMyTotalRaw},
                         {"myApplied", rift.RaidMyApplied},
                         {"rank", rift.LastRank},
                         {"rankTotal", rift.LastRankTotal},
                         {"board", rank},
                         {"unsent", rift.Unsent().has_value()},
                         {"toast", rift.LastToast}});
}

// A battle counts as running until its hit has been sent: with CurrentBattle at None and the
// session back in NORMAL, one submit still under way keeps this true. The session may be null.
bool InBattle(const CrystalManager& rift) {
    const Ref<GameManager> session = GameManager::Instance;
    return rift.CurrentBattle != CrystalManager::BattleKind::None ||
           (session && session->CurrentGameMode != GAME_MODE::NORMAL) || rift.SubmitsRunning() > 0;
}

}  // namespace

Json GameCommands::Rift(UiPlayer& player, std::string_view action, std::string_view argument) {
    CrystalManager& rift = vorlane::Rift();
    const std::string arg(argument);
    // The wait for a raid to begin also ends at a toast, so one left by an earlier command would
    // end it at once.
    rift.LastToast.clear();
    if (action == "donate") {
        // Empty until the answer comes. An answer of false ends the wait too and is no failure of
        // the command.
        std::optional<bool> done;
        // Without a count, all that can be given now is donated.
        const int amount = arg.empty() ? rift.InjectableNow() : std::stoi(arg);
        rift.Donate(amount, [&](bool ok, int) { done = ok; });
        if (!player.RunUntil([&] { return done.has_value(); }, kAnswerSeconds)) throw UiPlayer::Failure("no answer");
    } else if (action == "raid" || action == "practice") {
        // An entry as the hub's button makes it, the battle to its end, and the hit sent.
        if (action == "raid") {
            rift.TryEnterRaid();
        } else {
            rift.TryEnterPractice(arg.empty() ? -1 : std::stoi(arg));
        }
        // Waits for the battle to begin or for a toast. Without this step the next wait could find
        // no battle yet and end too early. Running out of time is not a failure here: the command
        // goes on to report the state.
        player.RunUntil(
            [&] { return rift.CurrentBattle != CrystalManager::BattleKind::None || !rift.LastToast.empty(); },
            kAnswerSeconds);
        if (!player.RunUntil([&] { return !InBattle(rift); }, kBattleSeconds))
            throw UiPlayer::Failure("the battle went on");
    } else if (action == "hub") {
        rift.OpenHub();
        // Running out of time passes quietly; the reply's "unsent" tells whether a hit is still
        // waiting.
        player.RunUntil([&] { return rift.SubmitsRunning() == 0; }, kAnswerSeconds);
    } else if (action == "wait") {
        // The condition never holds, so the whole time is played: one second unless the script
        // gives another.
        player.RunUntil([&] { return false; }, arg.empty() ? 1.0 : std::stod(arg));
    } else if (action != "state") {
        throw UiPlayer::Failure("rift takes donate [COUNT], raid, practice [TAB], hub, wait [SECONDS] or state");
    }
    return State(rift);
}

}  // namespace vorlane
