// What the arena's screens do, for scripts: they start a battle against a chosen opponent through ArenaBattle, as the
// arena's Fight button does.
#include <memory>
#include <optional>

#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/social/arena/ArenaBattle.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/arena/UIArenaResult.h"
#include "game/ui/UiManager.h"
#include "programs/drive/GameCommands.h"
#include "widgets/UiPlayer.h"

namespace vorlane {
namespace {

// A command finds an opponent, has ArenaBattle start the battle, or forces its end, and then
// answers with a snapshot of the game. Both ways of finding an opponent lead to the same start,
// which runs the game until fighting has really begun. Requests answer through callbacks that fill
// local optionals while the player keeps the game running, so a wait here is game time passing. A
// refused challenge starts no battle and adds the refusal to the snapshot.
constexpr double kAnswerSeconds = 60;
/// The set-up and the countdown before the fight. Against a shared server the clock is the real one, and the set-up
/// waits for the server's match token and the arena's loading, which a machine loaded with a whole test run stretches
/// past two minutes: as long as any wait for a shared server.
constexpr double kStartSeconds = 300;

// The instance is tested first, so a game without a manager answers false.
bool InArena() {
    return GameManager::Instance && GameManager::Instance->CurrentGameMode == GAME_MODE::ARENA;
}

// Arena mode alone is not enough: the enemy must report the battle as started, and ArenaBattle
// must not have ended it. Fight waits for this to turn true, and End requires it.
bool Fighting() {
    return InArena() && ArenaEnemyControl::Instance && ArenaEnemyControl::Instance->isBattleStart &&
           !ArenaBattle::Ended();
}

// The optional separates "not answered yet" from "answered with null". A timeout and a null
// opponent both come back as nullptr, which Fight then reports as no opponent.
std::shared_ptr<RankerInfo> Await(UiPlayer& player, const std::function<void(NetworkManager::RankerCallback)>& ask) {
    std::optional<std::shared_ptr<RankerInfo>> found;
    ask([&found](std::shared_ptr<RankerInfo> opponent) { found = std::move(opponent); });
    player.RunUntil([&] { return found.has_value(); }, kAnswerSeconds);
    return found.value_or(nullptr);
}

// The checks stand before the start, so a refused call leaves ArenaBattle untouched. tokenReady is
// true for a challenge, whose token was granted beforehand, and false for an opponent found by
// score.
void Fight(UiPlayer& player, std::shared_ptr<RankerInfo> opponent, bool tokenReady) {
    if (!opponent) throw UiPlayer::Failure("no opponent was found");
    if (InArena()) throw UiPlayer::Failure("an arena battle runs already");
    if (AccountManager::Instance()->ArenaTicket < 1) throw UiPlayer::Failure("no arena ticket is left");
    ArenaBattle::Fight(std::move(opponent), tokenReady);
    if (!player.RunUntil(Fighting, kStartSeconds)) throw UiPlayer::Failure("the arena battle did not begin");
}

/// The player of that id or nickname on the power board, which every player with a hero is on.
std::shared_ptr<RankerInfo> FindPlayer(UiPlayer& player, const std::string& name) {
    if (!RankingManager::Instance) throw UiPlayer::Failure("the rankings are not running");
    std::optional<RankingManager::Rankers> rows;
    RankingManager::Instance->GetTopRankers(
        "world_POWER", 200, [&rows](const RankingManager::Rankers& found) { rows = found; }, false);
    if (!player.RunUntil([&] { return rows.has_value(); }, kAnswerSeconds)) throw UiPlayer::Failure("no answer");
    for (const auto& row : *rows) {
        // The first match in the board's order is returned. Null rows are skipped, and a row
        // without xbase can still match by uid or pid, but not by nickname.
        if (row && (row->uid == name || row->pid == name || (row->xbase && row->xbase->NickName == name))) return row;
    }
    return nullptr;
}

/// A refused challenge answers the day's count and limit for that opponent instead of a battle.
std::optional<Json> Challenge(UiPlayer& player, const std::string& name) {
    std::shared_ptr<RankerInfo> opponent = FindPlayer(player, name);
    if (!opponent) throw UiPlayer::Failure("that player is not on the power board");
    std::optional<Json> answer;
    RankingManager::Instance->RequestArenaChallengeToken(opponent->pid, [&answer](bool ok, int count, int limit) {
        answer = Json::Object({{"ok", ok}, {"count", count}, {"limit", limit}});
    });
    if (!player.RunUntil([&] { return answer.has_value(); }, kAnswerSeconds)) throw UiPlayer::Failure("no answer");
    // A returned value means refusal and nullopt means that the battle has begun, so the caller
    // must not read an empty result as a failure.
    if (!(*answer)["ok"].AsBool()) return answer;
    Fight(player, std::move(opponent), true);
    return std::nullopt;
}

// Requires a battle in progress, and that is checked before the word, so a misspelled end outside
// a battle is reported as no battle. The forced state only prepares the end; the wait at the
// bottom lets the game carry it out.
void End(UiPlayer& player, const std::string& how) {
    if (!Fighting()) throw UiPlayer::Failure("no arena battle is being fought");
    ArenaEnemyControl& enemy = *ArenaEnemyControl::Instance;
    PlayerControl& hero = *PlayerControl::Instance;
    if (how == "win") {
        // Zero health alone is not left to be noticed: CheckDead is called at once, so the death
        // goes through the actor's own handling.
        enemy.HealthPoint = 0;
        enemy.CheckDead();
    } else if (how == "loss") {
        hero.HealthPoint = 0;
        hero.CheckDead();
    } else if (how == "timeout") {
        UiManager& hud = *UiManager::Instance;
        // A timeout leaves both sides' health alone and only brings the HUD's two times level.
        hud.ClearTime = hud.AttackTime;
    } else {
        throw UiPlayer::Failure("the end is win, loss or timeout");
    }
    if (!player.RunUntil(ArenaBattle::Ended, kAnswerSeconds)) throw UiPlayer::Failure("the battle did not end");
}

// The maximum is passed in because the caller asks each side's own control for it.
Json Side(ObjectControl& actor, double maxHealth) {
    return Json::Object({{"hp", actor.HealthPoint}, {"maxHp", maxHealth}, {"dead", actor.m_isDead}});
}

// The first block of fields is in every answer. lastRecord, opponent, hero, enemy and result
// appear only when their source exists, so a script must test for them before reading.
Json State() {
    const AccountManager& account = *AccountManager::Instance();
    Json state = Json::Object({{"arena", InArena()},
                               {"fighting", Fighting()},
                               {"ended", ArenaBattle::Ended()},
                               {"battles", ArenaBattle::Serial()},
                               {"tickets", account.ArenaTicket},
                               {"score", account.ArenaScore},
                               {"rank", account.ArenaRank},
                               {"coins", account.DungeonCoin},
                               {"records", static_cast<int>(account.LoadArenaRecords().size())},
                               {"damageScale", ObjectControl::CurArenaDamageScale()},
                               {"clock", Time::Now()}});
    // The front of the list is what is reported as the last record; an empty list leaves the slot
    // out.
    if (const auto& log = account.LoadArenaRecords(); !log.empty()) {
        state.Slot("lastRecord") = Json::Object(
            {{"nick", log.front()->enemyNick}, {"pid", log.front()->enemyPid}, {"isWin", log.front()->isWin}});
    }
    if (const std::shared_ptr<RankerInfo>& enemy = account.ArenaEnemy) {
        state.Slot("opponent") = Json::Object({{"pid", enemy->pid},
                                               {"nick", enemy->xbase ? enemy->xbase->NickName : ""},
                                               {"costume", enemy->xbase ? enemy->xbase->Costume : 0},
                                               {"wing", enemy->xbase ? enemy->xbase->Wing : 0}});
    }
    // This does not ask for Fighting, so both sides' health can also be read before the start and
    // after the end, while their controls exist.
    if (InArena() && ArenaEnemyControl::Instance && PlayerControl::Instance) {
        state.Slot("hero") = Side(*PlayerControl::Instance, PlayerControl::Instance->GetMaxHealthPoint());
        state.Slot("enemy") = Side(*ArenaEnemyControl::Instance, ArenaEnemyControl::Instance->GetMaxHealthPoint());
    }
    if (const Ref<UIArenaResult> result = UIArenaResult::Instance) {
        state.Slot("result") = Json::Object({{"open", result->IsOpen()}, {"pending", result->isPending}});
    }
    return state;
}

}  // namespace

// The account and the game manager are required up front, for State too, because the code below
// uses the account without testing it.
Json GameCommands::Arena(UiPlayer& player, std::string_view action, std::string_view argument) {
    if (!AccountManager::Existing() || !GameManager::Instance) throw UiPlayer::Failure("the arena is fought in battle");
    if (action == "fight") {
        // The opponent is sought before Fight makes its checks, so a missing ticket is reported
        // only after the search has finished.
        Fight(player,
              Await(player,
                    [](auto done) {
                        NetworkManager::Instance()->FindArenaEnemy(AccountManager::Instance()->ArenaScore, done);
                    }),
              false);
    } else if (action == "challenge") {
        if (std::optional<Json> refused = Challenge(player, std::string(argument))) {
            Json state = State();
            state.Slot("refused") = std::move(*refused);
            return state;
        }
    } else if (action == "end") {
        End(player, std::string(argument));
    } else if (action != "state") {
        throw UiPlayer::Failure("the arena's actions are fight, challenge PLAYER, end HOW and state");
    }
    return State();
}

}  // namespace vorlane
