// The arena, beside what it is measured against in the same run: a frame of an arena battle (the hero and his two
// companions against another player's snapshot and his two) beside a stage frame with the same six actors (the party
// against three monsters), and the server's settling of a battle (its match token and its result) beside the save
// write that every device makes most often. Nobody dies in the frames, so the load stays the same.

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "backend/Service.h"
#include "backend/functions/arena/Arena.h"
#include "base/Clock.h"
#include "base/Random.h"
#include "engine/Errors.h"
#include "engine/Scene.h"
#include "engine/app/App.h"
#include "game/Game.h"
#include "game/actions/LoadChain.h"
#include "game/battle/actors/MercSkillScale.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/social/arena/ArenaBattle.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/ui/UiManager.h"
#include "platform/Files.h"

namespace vorlane {
namespace {

constexpr int kMonsterKey = 1300001;
constexpr int kPetKey = 201001;
constexpr int kSkills[] = {1010101, 1020101, 1030101, 1060101, 1080101, 1090101};
constexpr std::int64_t kEndlessHealth = std::int64_t{1} << 60;
/// The opponent and his two companions, against which the stage fields as many monsters.
constexpr int kOtherSide = 3;
constexpr int kWarmUpFrames = 300;
constexpr int kMeasuredFrames = 3000;

void MakeParty(AccountManager& account) {
    account.NickName = "Bench";
    account.joinDictionary[account.SkillSetNum] = {std::begin(kSkills), std::end(kSkills)};
    account.AddMercenary(MercSkillScale::VIVUZI_KEY, 1, false);
    account.Mercenary = account.GetMerInfo(MercSkillScale::VIVUZI_KEY);
    account.Mercenary->isJoined = true;
    account.AddPet(kPetKey, 1, false);
    account.Pet = account.GetPetInfo(kPetKey);
    account.Pet->isJoined = true;
}

/// Another player as his profile snapshot carries him, with six skills and both companions.
std::shared_ptr<RankerInfo> Opponent() {
    auto opponent = std::make_shared<RankerInfo>();
    opponent->pid = "bench_rival";
    opponent->uid = "bench_rival";
    opponent->xbase->NickName = "Rival";
    opponent->xprofile->StatList = {1};
    opponent->xprofile->FinalStat = {{ToInt(STAT::ATTACK), 50},    {ToInt(STAT::HP), 4000},
                                     {ToInt(STAT::MP), 200},       {ToInt(STAT::DEFENSE), 5},
                                     {ToInt(STAT::ATTACK_SPD), 1}, {ToInt(STAT::MOVE_SPD), 4}};
    opponent->xprofile->SkillSet[0] = {std::begin(kSkills), std::end(kSkills)};
    const AccountManager& account = *AccountManager::Instance();
    opponent->xprofile->Mercenary = account.Mercenary;
    opponent->xprofile->Pet = account.Pet;
    return opponent;
}

void EnterEmptyField() {
    Scene::Load(kInGameScene);
    App::StepFrame();
    do {
        App::StepFrame();
    } while (GameManager::Instance->isSettingGameMode);
    MonsterManager::Instance->DestroyAll();
    App::StepFrame();
}

void KeepAlive() {
    PlayerControl& hero = *PlayerControl::Instance;
    hero.HealthPoint = kEndlessHealth;
    hero.ManaPoint = static_cast<float>(kEndlessHealth);
}

void Report(benchmark::State& state) {
    if (PlayerControl::Instance->m_isDead) state.SkipWithError("the hero fell");
    for (const std::string& error : Errors::Take()) state.SkipWithError(error.c_str());
}

/// The baseline: a stage with the same number of actors.
void StageFrame(benchmark::State& state) {
    EnterEmptyField();
    MonsterManager& spawner = *MonsterManager::Instance;
    for (int index = 0; index < kOtherSide; ++index) {
        spawner.CreateMonsterPool(kMonsterKey, Vec3::Zero, false);
        const Ref<MonsterControl> monster = spawner.MonsterPoolList.back();
        spawner.MonsterPoolList.pop_back();
        spawner.MonsterList.push_back(monster);
        monster->node->SetActive(true);
        monster->node->SetPosition(PlayerControl::Instance->node->Position() +
                                   Vec3{2.0f * static_cast<float>(index - 1), 0, 3});
        monster->HealthPoint = kEndlessHealth;
    }
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
        KeepAlive();
        App::StepFrame();
    }
    for (auto _ : state) {
        KeepAlive();
        App::StepFrame();
    }
    state.counters["actors"] = 3 + static_cast<double>(spawner.MonsterList.size());
    Report(state);
}
BENCHMARK(StageFrame)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

void ArenaFrame(benchmark::State& state) {
    EnterEmptyField();
    AccountManager::Instance()->ArenaTicket = 1000;
    ArenaBattle::Fight(Opponent(), true);
    ArenaEnemyControl& enemy = *ArenaEnemyControl::Instance;
    while (!enemy.isBattleStart || !PlayerControl::Instance->isBattleStart) App::StepFrame();
    const auto keepBothAlive = [&enemy] {
        KeepAlive();
        enemy.HealthPoint = kEndlessHealth;
        // The battle's clock stays at its start.
        UiManager::Instance->ClearTime = 0;
    };
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
        keepBothAlive();
        App::StepFrame();
    }
    for (auto _ : state) {
        keepBothAlive();
        App::StepFrame();
    }
    if (ArenaBattle::Ended()) state.SkipWithError("the battle ended");
    Report(state);
}
BENCHMARK(ArenaFrame)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

/// A device's connection to the server inside this process, which waits for each reply.
class Connection final : public backend::Peer, public std::enable_shared_from_this<Connection> {
public:
    void Reply(std::string text) override {
        const std::lock_guard lock(mutex);
        reply = Json::Parse(text).value();
        answered = true;
        changed.notify_all();
    }
    void Notify(std::string) override {}
    void Drop() override {}

    Json Ask(backend::Service& service, const Json& message) {
        {
            const std::lock_guard lock(mutex);
            answered = false;
        }
        service.Submit(shared_from_this(), message.Dump());
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return answered; });
        return reply;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    Json reply;
    bool answered = false;
};

struct Server {
    Server() {
        const Json signedIn = connection->Ask(service, Json::Object({{"id", 1}, {"op", "auth.anonymous"}}));
        token = signedIn["value"]["token"].AsText();
        uid = signedIn["value"]["user"]["uid"].AsText();
        const std::string board =
            "leaderboards/pvp_arena_2_" + backend::arena::WeekSeason(Clock::UnixMs()) + "/scores/";
        service.OperatorSetDocument(board + "rival", Json::Object({{"pid", "pidR"}, {"score", 1200}}));
    }
    Json Call(const std::string& name, const Json& data) {
        return connection->Ask(
            service, Json::Object({{"id", 1}, {"op", "call"}, {"token", token}, {"name", name}, {"data", data}}));
    }

    /// The server's own clock, which a result moves on past the shortest fight and the pace of wins that the server
    /// takes from one player.
    std::shared_ptr<backend::SettableClock> clock = std::make_shared<backend::SettableClock>(Clock::UnixMs());
    backend::Service service{{.durable = false, .settableClock = clock}};
    std::shared_ptr<Connection> connection = std::make_shared<Connection>();
    std::string token, uid;
    /// The first save is version 0, and each after it takes the next, across the runs of a benchmark.
    std::int64_t saveVersion = -1;
};

Server& TheServer() {
    static Server server;
    return server;
}

/// The baseline: a device's save, as the cloud save writes it, a version at a time.
void SaveWrite(benchmark::State& state) {
    Server& server = TheServer();
    for (auto _ : state) {
        const std::int64_t version = ++server.saveVersion;
        const Json save = Json::Object({{"sver", version}, {"wid", server.uid + std::to_string(version)}});
        const Json reply = server.connection->Ask(server.service, Json::Object({{"id", 2},
                                                                                {"op", "db.set"},
                                                                                {"token", server.token},
                                                                                {"path", "saves/" + server.uid},
                                                                                {"value", save}}));
        if (reply.Has("error")) state.SkipWithError(reply.Dump().c_str());
    }
}
BENCHMARK(SaveWrite)->Unit(benchmark::kMicrosecond);

/// A battle's server side: its match token, then its result, which moves the points, logs the defence and pays.
void ArenaResult(benchmark::State& state) {
    Server& server = TheServer();
    bool win = true;
    for (auto _ : state) {
        const Json started = server.Call("startArenaMatch", Json::Object({{"enemyId", "pidR"}}))["value"];
        // A battle's time passes, which the server waits for before it takes a result; every other result is a win, so
        // the wins stay within the sixty an hour that the server takes from one player.
        server.clock->MoveTo(server.clock->Now() + 31'000);
        const Json settled = server.Call(
            "submitArenaResult",
            Json::Object(
                {{"isWin", win = !win}, {"matchToken", started["token"]}, {"pid", "pidB"}, {"nickname", "Bench"}}));
        if (!settled["value"]["score"].IsNumber()) state.SkipWithError(settled.Dump().c_str());
    }
}
// Each result moves the server's clock on 31 s, 52 minutes in all: within the hour of the device's token, and a run
// begun within them of the arena week's end meets a board that it did not set up.
BENCHMARK(ArenaResult)->Unit(benchmark::kMicrosecond)->Iterations(100);

}  // namespace
}  // namespace vorlane

int main(int argc, char** argv) {
    using namespace vorlane;
    benchmark::Initialize(&argc, argv);

    VirtualClock clock;
    Files::SetDurable(false);
    Random::Seed(1);
    InstallGame();
    App::Boot("");
    DataTableLoader::LoadAllFromResources();
    DataTableLoader::LoadDeferred();
    LoadChain::RunAll();
    MakeParty(*AccountManager::Instance());

    benchmark::RunSpecifiedBenchmarks();
    App::Shutdown();
}
