// The common actor code on its own: the step, the buff timers and the buff sum. "allocations" should read 0.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/animation/ClipPlayer.h"
#include "engine/physics/Collider.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/UiManager.h"
#include "programs/drive/Allocations.h"

namespace vorlane {
namespace {

// Times the actor step and one buff sum, and counts the heap allocations made while they run. Both
// benchmarks build a field first, because it sets the session and HUD instances and is the parent
// of every fighter; they then hand their work to Measure as a lambda and destroy the field at the
// end. Fighters are plain monsters with a fixed stat row, so no loaded tables are needed.
constexpr int kObstacles = 200;
constexpr int kBuffsEach = 3;

class Fighter : public ObjectControl {
public:
    const Tables::Monster* MonsterRow() const override { return &row; }

private:
    Tables::Monster row{.AttackSpeed = 1, .AttackRange = 3, .MoveSpeed = 4};
};

Vec3 OnRing(int index, float radius) {
    // Successive points lie 137.5 degrees apart, so they spread round the circle without lining
    // up: index 1 is at 137.5, 2 at 275 and 3 at 52.5 after a full turn.
    return Quat::Euler(0, static_cast<float>(index) * 137.5f, 0) * Vec3::Forward * radius;
}

Ref<ObjectControl> MakeFighter(Ref<Node> field, Vec3 position) {
    const Ref<Fighter> fighter = field->AddChild<Fighter>("Fighter");
    fighter->node->SetLocalPosition(position);
    fighter->node->Add<CapsuleCollider>();
    const Ref<ClipPlayer> player = fighter->node->AddChild<ClipPlayer>("Model");
    for (const char* name : {"idle", "move", "atk", "dead"}) player->AddClip(std::make_shared<Clip>(), name);
    player->Play("idle");

    fighter->ObjectType = OBJ_TYPE::MONSTER;
    fighter->BindModel(AniEventListener::AttachTo(player->node));
    fighter->Init();
    for (int key = 1; key <= kBuffsEach; ++key) {
        // Keys run from 1 to 3 for every fighter, so all fighters share the same three table rows.
        Tables::BuffData& buff = Tables::BuffData::data().Put(key);
        buff.targetStat = {ToInt(BUFF_STAT::MOVE_SPEED)};
        buff.targetMonRank = ToInt(BUFF_TARGET_MONSTER::ALL);
        buff.durationType = ToInt(BUFF_DURATIONTYPE::TIME);
        buff.chanceActivation = 1;
        buff.retentionTime = 1e9f;
        fighter->AddBuff(&buff, 0, fighter, 0.1f);
    }
    return fighter;
}

/// A field with obstacles, under a session and a HUD whose hooks never run.
Ref<Node> MakeField() {
    const Ref<Node> field = Node::Create("Field");
    const Ref<Node> dormant = field->AddChild("Dormant");
    // Switched off before the two components are added, so neither is ever added to an active
    // node.
    dormant->SetActive(false);
    GameManager::Instance = dormant->Add<GameManager>();
    UiManager::Instance = dormant->Add<UiManager>();
    UiManager::Instance->isEnd = false;

    for (int index = 0; index < kObstacles; ++index) {
        const Ref<Node> rock = field->AddChild("Rock");
        rock->SetLayer(Layer::Obstacle);
        rock->SetLocalPosition(OnRing(index, 30));
        rock->Add<BoxCollider>();
    }
    return field;
}

template <class Work>
void Measure(benchmark::State& state, Work work) {
    // One pass outside the timed loop, so that allocations made only on first use are not counted.
    work();
    std::uint64_t made = 0;
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        work();
        made += AllocationCount() - before;
    }
    // A total over all iterations, not an average: a single allocation in any pass shows.
    state.counters["allocations"] = static_cast<double>(made);
}

/// Half of the monsters stand within reach of their target, and the others are on their way.
void ActorStep(benchmark::State& state) {
    const Ref<Node> field = MakeField();
    const Ref<ObjectControl> target = MakeFighter(field, {});
    std::vector<std::pair<Ref<ObjectControl>, Vec3>> monsters;
    for (int index = 0; index < state.range(0); ++index) {
        // The target stands at the origin and AttackRange is 3, so even indices at 2.5 are in
        // reach and odd ones at 12 are not.
        const Vec3 start = OnRing(index, index % 2 == 0 ? 2.5f : 12);
        monsters.emplace_back(MakeFighter(field, start), start).first->m_TargetObject = target;
    }

    Measure(state, [&] {
        for (const auto& [monster, start] : monsters) {
            // Put back before each step, so that movement in one pass does not change the work of
            // the next.
            monster->node->SetLocalPosition(start);
            monster->BuffCheck();
            monster->Execute();
        }
    });
    field->Destroy();
}
// The time reported is for a pass over all the monsters, not for one.
BENCHMARK(ActorStep)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BuffSum(benchmark::State& state) {
    const Ref<Node> field = MakeField();
    const Ref<ObjectControl> holder = MakeFighter(field, {});
    Measure(state, [&] { benchmark::DoNotOptimize(holder->BuffValueCalculation(4, BUFF_STAT::MOVE_SPEED, holder)); });
    field->Destroy();
}
BENCHMARK(BuffSum);

}  // namespace
}  // namespace vorlane
