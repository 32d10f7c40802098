// What the heaviest looks cost beside the plain hero: the battle's logic and the posing of every skinned model, with
// the hellrider's set costume on his burning horse, his cape, and the demon wings or the phoenix's wings of fire, in
// one run with the hero in its basic look, and as their ratio with the two taking turns.

#include <benchmark/benchmark.h>
#include <time.h>

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Random.h"
#include "engine/Errors.h"
#include "engine/Scene.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/app/App.h"
#include "game/Game.h"
#include "game/actions/LoadChain.h"
#include "game/app/title/TouchManager.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/cosmetics/HorseMount.h"
#include "game/content/cosmetics/WingAura.h"
#include "game/content/cosmetics/WingCostume.h"
#include "game/content/cosmetics/WingFlyPose.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "platform/Files.h"
#include "programs/drive/Allocations.h"

namespace vorlane {
namespace {

constexpr int kMonsterKey = 1300001;
constexpr std::int64_t kEndlessHealth = std::int64_t{1} << 60;
constexpr int kWarmUpFrames = 300;
constexpr int kMeasuredFrames = 3000;
constexpr int kMonsters = 50;
constexpr int kRounds = 20;
constexpr int kSettleFrames = 60;
constexpr int kBlockFrames = 150;
constexpr int kHellrider = 810317;
constexpr int kDemonWings = 80516;
constexpr int kPhoenixWings = 80536;
constexpr std::uint64_t kSeed = 1;

/// Puts the monsters round the hero where every battle of the bench starts.
void SpawnMonsters() {
    MonsterManager::Instance->DestroyAll();
    App::StepFrame();
    MonsterManager& spawner = *MonsterManager::Instance;
    for (int index = 0; index < kMonsters; ++index) {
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
}

/// Builds the battle scene anew, with whatever the account wears, and fills it.
void EnterField() {
    Random::Seed(kSeed);
    Scene::Load(kInGameScene);
    App::StepFrame();
    do {
        App::StepFrame();
    } while (GameManager::Instance->isSettingGameMode);
    SpawnMonsters();
}

void Frame() {
    // A player is watching: the sleep screen, which sets the effects aside, must not come in the middle of a run.
    TouchManager::Instance()->ResetIdle();
    PlayerControl& hero = *PlayerControl::Instance;
    hero.HealthPoint = kEndlessHealth;
    hero.ManaPoint = static_cast<float>(kEndlessHealth);
    App::StepFrame();
    ClipPlayer::PoseAll();
}

/// 0 is the basic look; 1 the hellrider with the demon wings, 2 with the wings of fire.
void Wear(int look) {
    const bool dressed = look != 0;
    AccountManager& account = *AccountManager::Instance();
    account.equippedCostume = dressed ? kHellrider : 0;
    const int wings = look == 2 ? kPhoenixWings : kDemonWings;
    account.EquipList.at(ToInt(EQUIP_TYPE::WING)) =
        dressed ? std::make_shared<InvenItem>(InvenItem{.ItemKey = wings, .Count = 1}) : nullptr;
}

/// Changes the look in the middle of the battle, as a player does.
void Dress(int look) {
    Wear(look);
    PlayerControl::Instance->ChangeCostume();
    for (int frame = 0; frame < 10; ++frame) Frame();
    WingCostume::Sync(nullptr, true);
}

void HeroLook(benchmark::State& state) {
    Dress(static_cast<int>(state.range(0)));
    for (int frame = 0; frame < kWarmUpFrames; ++frame) Frame();
    const std::uint64_t before = AllocationCount();
    for ([[maybe_unused]] auto _ : state) Frame();
    const auto made = static_cast<double>(AllocationCount() - before);
    state.counters["allocations"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
    const Ref<ObjectControl> hero = PlayerControl::Instance;
    state.counters["wings"] = WingAura::ObstaclePass(hero) ? 1 : 0;
    state.counters["horse"] = HorseMount::Riding(hero) ? 1 : 0;
    state.counters["fire"] = WingFire::Shown(hero) ? 1 : 0;
    for (const std::string& error : Errors::Take()) state.SkipWithError(error.c_str());
}
// Plain, dressed twice, and plain again: the two plain runs bound the drift of the machine in between.
BENCHMARK(HeroLook)->Arg(0)->Arg(1)->Arg(2)->Arg(0)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// What a block showed that its look should not have.
std::string mismatch;

/// Processor seconds of a block of frames in that look, on a battle built anew with the look worn, from the same
/// seed, once it has settled.
double Block(int look) {
    Wear(look);
    EnterField();
    for (int frame = 0; frame < kSettleFrames; ++frame) Frame();
    const double start = ThreadSeconds();
    for (int frame = 0; frame < kBlockFrames; ++frame) Frame();
    const double spent = ThreadSeconds() - start;
    const Ref<ObjectControl> hero = PlayerControl::Instance;
    const bool dressed = look != 0;
    const bool fire = look == 2;
    if (HorseMount::Riding(hero) != dressed || WingFire::Shown(hero) != fire) {
        mismatch =
            Format("look {0} showed horse {1} and fire {2}", look, HorseMount::Riding(hero), WingFire::Shown(hero));
    }
    return spent;
}

// The plain hero and a dressed one take turns in short blocks, so that a busy machine's drift weighs on both alike,
// and every block plays the same battle from its start: the scene built anew with the look worn, the 50 monsters put
// in the same places round the hero, the game's random stream seeded alike. In one long battle the crowd drifts, and
// with it what a frame costs, so that the ratio of a few blocks followed the battle's state more than the look: here
// no block meets the crowd that an earlier one left. `ratio` is the dressed frame's logic and posing over the plain
// one's, what the look makes the battle do (its wider body among the crowd, its raised tag) included.
void DressedOverPlain(benchmark::State& state) {
    const int look = static_cast<int>(state.range(0));
    Block(0);
    Block(look);
    double plain = 0;
    double dressed = 0;
    for ([[maybe_unused]] auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            plain += Block(0);
            dressed += Block(look);
        }
    }
    const double frames = static_cast<double>(kRounds) * kBlockFrames * static_cast<double>(state.iterations());
    state.counters["plainUs"] = plain / frames * 1e6;
    state.counters["dressedUs"] = dressed / frames * 1e6;
    state.counters["ratio"] = plain > 0 ? dressed / plain : 0;
    if (!mismatch.empty()) state.SkipWithError(mismatch.c_str());
    for (const std::string& error : Errors::Take()) state.SkipWithError(error.c_str());
}
BENCHMARK(DressedOverPlain)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorlane

int main(int argc, char** argv) {
    using namespace vorlane;
    benchmark::Initialize(&argc, argv);

    VirtualClock clock;
    Files::SetDurable(false);
    Random::Seed(kSeed);
    InstallGame();
    App::Boot("");
    DataTableLoader::LoadAllFromResources();
    DataTableLoader::LoadDeferred();
    LoadChain::RunAll();
    AccountManager& account = *AccountManager::Instance();
    account.NickName = "Bench";
    account.GotCostumeList.push_back(std::make_shared<InvenCostume>(InvenCostume{.key = kHellrider, .isGet = true}));
    account.ItemList.push_back(std::make_shared<InvenItem>(InvenItem{.ItemKey = kDemonWings, .Count = 1}));
    account.ItemList.push_back(std::make_shared<InvenItem>(InvenItem{.ItemKey = kPhoenixWings, .Count = 1}));
    EnterField();

    benchmark::RunSpecifiedBenchmarks();
    App::Shutdown();
}
