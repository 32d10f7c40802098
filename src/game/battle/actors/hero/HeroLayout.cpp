/*
 * Builds the hero's node tree in code: collider, body, companion spots, skill indicators, status
 * marks and wardrobe. Make creates an inactive root, lets BuildParts fill in the component's
 * fields, and only then switches the root on. The small helpers each build one part and return it
 * for BuildParts to keep.
 */
#include "art/effects/Effects.h"
#include "art/figures/Figures.h"
#include "engine/Resources.h"
#include "engine/physics/Collider.h"
#include "game/battle/actors/ActorMarks.h"
#include "game/battle/actors/CircularSectorMeshRenderer.h"
#include "game/battle/actors/CostumeControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/hud/BuffSlot.h"
#include "game/content/cosmetics/CostumeMaker.h"
#include "game/ui/InGameUi.h"

namespace vorlane {
namespace {

constexpr float kHeight = 3;
constexpr float kBodyRadius = 0.5f;
constexpr Vec3 kPetSpot{-1.6f, 0, -1.2f};
constexpr Vec3 kMercenarySpot{1.8f, 0, -1.6f};
/// Clear of the ground, so that the two do not flicker.
constexpr Vec3 kIndicatorLift{0, 0.05f, 0};

Ref<Node> AddSpot(Ref<Node> hero, std::string name, Vec3 position) {
    const Ref<Node> spot = hero->AddChild(std::move(name));
    spot->SetLocalPosition(position);
    return spot;
}

// The wardrobe and its maker sit on the hero's own node, which is also the parent for the costumes
// they create. The maker finds a costume's figure by the key registered here.
Ref<CostumeControl> AddWardrobe(Ref<PlayerControl> hero) {
    const Ref<CostumeControl> wardrobe = hero->node->Add<CostumeControl>();
    wardrobe->objCtl = hero;
    wardrobe->createdCostumesParent = hero->node;
    wardrobe->costumeMaker = hero->node->Add<CostumeMaker>();
    for (const art::Figures::Costume& costume : art::Figures::Costumes()) {
        wardrobe->costumeMaker->costumePaths[costume.key] = costume.path;
    }
    return wardrobe;
}

// The inactive holder hides the template without touching the template's own active flag.
Ref<Node> MakeBuffSlotTemplate() {
    const Ref<Node> holder = Node::Create("BuffSlotTemplate", InGameUi::Root);
    holder->SetActive(false);
    return BuffSlot::Make(holder)->node;
}

}  // namespace

Ref<PlayerControl> PlayerControl::Make(Ref<Node> parent) {
    // Hidden while it is put together, so that OnCreate finds it whole.
    const Ref<Node> root = Node::Create("Player", parent);
    root->SetActive(false);
    const Ref<PlayerControl> hero = root->Add<PlayerControl>();
    hero->BuildParts();
    root->SetActive(true);
    return hero;
}

void PlayerControl::BuildParts() {
    ObjectType = OBJ_TYPE::PLAYER;
    // The capsule's centre is lifted by half its height, to 1.5, so that it stands on the root's
    // origin instead of being sunk halfway into the ground.
    node->Add<CapsuleCollider>(kBodyRadius, kHeight, Vec3::Up * (kHeight / 2));
    // Nobody is there to free a hero that a crowd has wedged into a corner, so nothing may push it.
    rigi = node->Add<Body>();
    rigi->isKinematic = true;

    PetPosition = AddSpot(node, "PetPosition", kPetSpot);
    MercenaryPosition = AddSpot(node, "MercenaryPosition", kMercenarySpot);

    // Both indicators start hidden; ShowSkillIndicatorByType sizes, turns and shows the one that
    // the skill needs.
    const Ref<Node> sector = ActorMarks::AddHidden(node, art::Effects::kSectorIndicator, kIndicatorLift);
    SkillIndicator = sector->Add<CircularSectorMeshRenderer>();
    SkillIndicator2 = ActorMarks::AddHidden(node, art::Effects::kBarIndicator, kIndicatorLift);

    ActorMarks::AddStatusMarks(*this, kHeight);
    FeverEff = ActorMarks::AddHidden(node, art::Effects::kFever);
    // Kept as a template and not added under the hero, unlike the fever effect above.
    LevelUpEff = Resources::Template(art::Effects::kLevelUp);
    BuffSlotPrefab = MakeBuffSlotTemplate();
    costumeControl = AddWardrobe(this);
}

}  // namespace vorlane
