/*
 * Builds the shell that monsters are made from: a root with the control, a capsule, a heavy body
 * and the hidden coin, glow and status marks.
 */
#include "art/effects/Effects.h"
#include "engine/Resources.h"
#include "engine/physics/Collider.h"
#include "game/battle/actors/ActorMarks.h"
#include "game/battle/actors/MonsterControl.h"

namespace vorlane {
namespace {

constexpr const char* kShellPath = "Prefabs/Monster/MonsterControl";
constexpr float kHeight = 2;
constexpr float kBodyRadius = 0.4f;
constexpr float kMass = 2000;

void BuildShell(Ref<Node> root) {
    MonsterControl& monster = *root->Add<MonsterControl>();
    monster.ObjectType = OBJ_TYPE::MONSTER;
    // The centre is lifted by half the height, so a capsule of height 2 is centred at 1 and its
    // foot rests on the root's origin.
    monster.bodyCollider = root->Add<CapsuleCollider>(kBodyRadius, kHeight, Vec3::Up * (kHeight / 2));
    monster.rigi = root->Add<Body>();
    monster.rigi->mass = kMass;

    monster.BossCoin = ActorMarks::AddHidden(root, art::Effects::kBossCoins);
    monster.MonsterCoin = ActorMarks::AddHidden(root, art::Effects::kMonsterCoins);
    monster.TreasureGoblinCoinEffect = ActorMarks::AddHidden(root, art::Effects::kGoblinCoins);
    monster.TreasureGoblinGlowEffect = ActorMarks::AddHidden(root, art::Effects::kGoblinGlow);
    ActorMarks::AddStatusMarks(monster, kHeight);
}

}  // namespace

Ref<Node> MonsterControl::ShellTemplate() {
    // The static local registers the builder on the first call only, and later calls get the same
    // template.
    static const Ref<Node> shell = [] {
        Resources::AddTemplate(kShellPath, BuildShell);
        return Resources::Template(kShellPath);
    }();
    return shell;
}

}  // namespace vorlane
