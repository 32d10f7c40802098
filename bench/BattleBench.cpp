// A frame of the whole battle scene's logic, HUD included and nothing drawn: the hero with six skills and both
// companions, in a crowd of monsters that fight back. Nobody dies, so the load stays the same.

#include <benchmark/benchmark.h>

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
#include "game/foundation/tables/DataTableLoader.h"
#include "game/stats/power/PowerV2.h"
#include "platform/Files.h"

namespace vorlane {
namespace {

constexpr int kMonsterKey = 1300001;
constexpr int kPetKey = 201001;
constexpr std::int64_t kEndlessHealth = std::int64_t{1} << 60;
constexpr int kWarmUpFrames = 300;
/// Long enough for every skill to come round several times.
constexpr int kMeasuredFrames = 3000;

void MakeParty(AccountManager& account) {
    account.NickName = "Bench";
    account.joinDictionary[account.SkillSetNum] = {1010101, 1020101, 1030101, 1060101, 1080101, 1090101};

    account.AddMercenary(MercSkillScale::VIVUZI_KEY, 1, false);
    account.Mercenary = account.GetMerInfo(MercSkillScale::VIVUZI_KEY);
    account.Mercenary->isJoined = true;
    account.AddPet(kPetKey, 1, false);
    account.Pet = account.GetPetInfo(kPetKey);
    account.Pet->isJoined = true;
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

/// On a spiral around the hero.
void AddMonster(int index) {
    MonsterManager& spawner = *MonsterManager::Instance;
    spawner.CreateMonsterPool(kMonsterKey, Vec3::Zero, false);
    const Ref<MonsterControl> monster = spawner.MonsterPoolList.back();
    spawner.MonsterPoolList.pop_back();
    spawner.MonsterList.push_back(monster);

    const auto turn = static_cast<float>(index);
    const Vec3 offset = Quat::Euler(0, turn * 137.5f, 0) * Vec3::Forward * (2 + std::sqrt(turn));
    monster->node->SetActive(true);
    monster->node->SetPosition(PlayerControl::Instance->node->Position() + offset);
    monster->HealthPoint = kEndlessHealth;
}

void Fight() {
    PlayerControl& hero = *PlayerControl::Instance;
    hero.HealthPoint = kEndlessHealth;
    hero.ManaPoint = static_cast<float>(kEndlessHealth);
    App::StepFrame();
}

void BattleFrame(benchmark::State& state) {
    EnterEmptyField();
    for (int index = 0; index < state.range(0); ++index) AddMonster(index);
    for (int frame = 0; frame < kWarmUpFrames; ++frame) Fight();

    for (auto _ : state) Fight();
    state.counters["monsters"] = static_cast<double>(MonsterManager::Instance->MonsterList.size());
    if (PlayerControl::Instance->m_isDead) state.SkipWithError("the hero fell");
    for (const std::string& error : Errors::Take()) state.SkipWithError(error.c_str());
}
BENCHMARK(BattleFrame)->Arg(50)->Arg(100)->Arg(200)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

/// What every change of gear, skills or party sets off.
void TeamPower(benchmark::State& state) {
    EnterEmptyField();
    for (auto _ : state) benchmark::DoNotOptimize(PowerV2::TeamPower());
}
BENCHMARK(TeamPower)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

/// The same, with the older sums of hero and companions beside it, as the shown number is stored.
void CalculateTeamPower(benchmark::State& state) {
    EnterEmptyField();
    for (auto _ : state) GameManager::Instance->CalculateTeamPower();
    benchmark::DoNotOptimize(PlayerControl::Instance->BeforeTeamPower());
}
BENCHMARK(CalculateTeamPower)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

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
