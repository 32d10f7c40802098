/*
 * Builds the nodes of a battle field and wires their components together, mostly from the settings
 * in BattleView. BuildCamera makes a rig that moves and a camera beneath it that only holds a
 * tilt, and hands both the camera and the hero to CameraControl. BuildMap then reads
 * CameraControl::Instance to pass its bloom on to the map manager, which is why the camera comes
 * first. BuildMonsters fills the monster manager with its child nodes and with the effect
 * templates looked up by AssignEffects.
 */
#include "game/battle/field/FieldScene.h"

#include "art/BattleView.h"
#include "art/effects/Effects.h"
#include "base/Format.h"
#include "engine/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/battle/actors/DestroyObjectControl.h"
#include "game/battle/field/BoxDropAnimationManager.h"
#include "game/battle/field/CameraControl.h"
#include "game/battle/field/MapManager.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/field/Navigation.h"
#include "game/battle/field/SafeObjectControl.h"
#include "game/battle/field/SkillProjectile.h"
#include "widgets/Panel.h"

namespace vorlane {
namespace {

using art::BattleView;
using art::Effects;

// Grades count from 1, so the template names end in 1 to 9.
constexpr int kDropGrades = 9;
/// Lets the crystal stand above the monsters that crowd it.
constexpr float kCrystalScale = 2;
/// Just behind the start, so that the hero steps out in front of it.
constexpr Vec3 kCrystalPlace{0, 0, 2};
/// An upright screen shows as much to either side of the hero as one of this shape would.
constexpr float kNarrowestView = 0.7F;

/// Hangs its node over another, whatever that one's turn, size or visibility.
class HangOver : public Component {
public:
    /// The light it carries shows only in pictures.
    static constexpr bool kWorksForTheEye = true;

    HangOver(Ref<Node> below, Vec3 by) : target(below), offset(by) {}

private:
    // Adds the offset along the world's axes: a target at (3, 0, 4) and an offset of (0, 5, 0)
    // give (3, 5, 4), whichever way the target faces. Once the target is gone, the node stays
    // where it last was.
    void OnLateFrame() override {
        if (target) node->SetPosition(target->Position() + offset);
    }

    Ref<Node> target;
    Vec3 offset;
};

void AssignEffects(MonsterManager& monsters) {
    monsters.spawnDescendEffectObj = Resources::Template(Effects::kSpawnDescend);
    monsters.spawnImpactEffectObj = Resources::Template(Effects::kSpawnImpact);
    monsters.RandomDropBoxObj = Resources::Template(Effects::kGoldBox);
    monsters.RandomDropBoxEffObj = Resources::Template(Effects::kGoldBoxEffect);
    monsters.SoulEffectObj = Resources::Template(Effects::kSoul);
    monsters.SoulGetEffectObj = Resources::Template(Effects::kSoulPickup);

    if (const Ref<Node> box = Resources::Template(Effects::kItemBox)) {
        // The component goes on the template itself. GetOrAdd keeps a template that already has
        // one from getting a second.
        box->GetOrAdd<BoxDropAnimationManager>();
        monsters.DropBoxObjList = {box};
    }
    for (int grade = 1; grade <= kDropGrades; ++grade) {
        // A grade without a template adds no entry, so the list holds usable effects in rising
        // order of grade.
        if (const Ref<Node> effect = Resources::Template(Concat(Effects::kDropGradePrefix, grade))) {
            monsters.DropBoxEffObjList.push_back(effect);
        }
    }
}

}  // namespace

void FieldScene::InstallTemplates() {
    Resources::AddTemplate(SkillProjectile::kTemplate, [](Ref<Node> root) { root->Add<SkillProjectile>(); });
}

void FieldScene::BuildCamera(Ref<Node> hero) {
    const Ref<Node> rig = Node::Create("CameraRig");
    // Starts the rig at its following distance, measured from the origin if there is no hero.
    rig->SetLocalPosition((hero ? hero->LocalPosition() : Vec3::Zero) + BattleView::kFollowOffset);
    rig->Add<Bloom>();

    const Ref<Camera> camera = rig->AddChild<Camera>("Main Camera");
    camera->node->SetLocalEulerAngles(BattleView::kCameraAngles);
    camera->fieldOfView = BattleView::kFieldOfView;
    camera->narrowestAspect = kNarrowestView;
    camera->nearClip = BattleView::kNearClip;
    camera->farClip = BattleView::kFarClip;
    // Clears just the Ui bit, so this camera draws all the other layers.
    camera->cullingMask = ~MaskOf(Layer::Ui);
    camera->isMain = true;

    const Ref<CameraControl> control = rig->Add<CameraControl>();
    control->MainCamera = camera;
    control->m_Target = hero;
    control->m_BasePos = BattleView::kFollowOffset;
    control->BossModePos = BattleView::kBossOffset;
    control->WinPos = BattleView::kVictoryOffset;
    // Takes the last root in the list. The check is needed because back() on an empty list is
    // undefined.
    if (!UiRoot::All().empty()) control->UiCamera = UiRoot::All().back();
}

void FieldScene::BuildMap(Ref<Node> hero) {
    Node::Create("Navigation")->Add<Navigation>();
    const Ref<MapManager> map = Node::Create("MapManager")->Add<MapManager>();
    if (CameraControl::Instance) map->CameraVolume = CameraControl::Instance->bloom;

    map->MapLight = map->node->AddChild<Light>("MapLight", Light::Type::Directional);
    map->MapLight->node->SetEulerAngles(BattleView::kSunAngles);

    map->CharacterLight = map->node->AddChild<Light>("CharacterLight", Light::Type::Spot);
    map->CharacterLight->node->SetEulerAngles({90, 0, 0});
    // The light is a child of the map manager and not of the hero, so it takes over his position
    // but not his turn or size.
    map->CharacterLight->node->Add<HangOver>(hero, BattleView::kSpotOffset);
}

void FieldScene::BuildMonsters() {
    const Ref<Node> root = Node::Create("MonsterManager");
    const Ref<MonsterManager> monsters = root->Add<MonsterManager>();
    monsters->m_MonsterRoot = root->AddChild("MonsterRoot");
    monsters->SafeObject = root->AddChild<SafeObjectControl>("SafeObject");
    monsters->SafeObject->node->SetLocalPose(kCrystalPlace, Quat::Identity, Vec3::One * kCrystalScale);
    // The crystal exists from the start but stays hidden until it is switched on.
    monsters->SafeObject->node->SetActive(false);
    monsters->DestroyObjectControl = DestroyObjectControl::Make(root);
    AssignEffects(*monsters);
}

}  // namespace vorlane
