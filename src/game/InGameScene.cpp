#include "game/InGameScene.h"

#include "art/effects/Effects.h"
#include "engine/Resources.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/FieldScene.h"
#include "game/battle/hud/CharacterInfoTagManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/missions/LockContentManager.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/missions/UIMission.h"
#include "game/content/missions/UIOpenContent.h"
#include "game/content/shop/BMManager.h"
#include "game/foundation/util/Utility.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/social/arena/ArenaMercenaryControl.h"
#include "game/social/arena/ArenaPetControl.h"
#include "game/social/guild/ChatManager.h"
#include "game/ui/InGameUi.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

/// Adds the scene's one T, and gives its node.
template <class T>
Ref<Node> AddSingle(Ref<Node> parent, std::string name) {
    T::Instance = Node::Create(std::move(name), parent)->Add<T>();
    return T::Instance->node;
}

Ref<Node> AddHiddenEffect(Ref<Node> parent, const char* path) {
    const Ref<Node> effect = Resources::Spawn(path, parent);
    SetShown(effect, false);
    return effect;
}

/// The guide's slot in the HUD's corner of missions, and the banner of what the guide has opened.
void BuildGuide() {
    UiManager& hud = *UiManager::Instance;
    const auto corner = static_cast<std::size_t>(GUIDE_MISSION_ARROWPOS_INGAME::GUIDE_MISSION);
    if (corner < hud.guideMissionArrowPos.size()) {
        const Ref<UIGuideMisstion> slot = UIGuideMisstion::Make(hud.guideMissionArrowPos[corner]);
        if (UIMission::Instance) UIMission::Instance->ingameGuideMissionSlot = slot;
    }
    LockContentManager::Instance->Widget_OpenContent = UIPopup::Create<UIOpenContent>(InGameUi::TopLayer);
}

/// What the HUD switches for the battle, but does not lay out itself.
void BuildBattleWidgets(Ref<Node> battle) {
    InGameUi::FieldLayer->AddChild<CharacterInfoTagManager>("Tags");

    UiManager& hud = *UiManager::Instance;
    hud.PortalOpenObj = AddHiddenEffect(battle, art::Effects::kPortalOpen);
    hud.PortalIdleObj = AddHiddenEffect(battle, art::Effects::kPortalIdle);
    hud.PortalCloseObj = AddHiddenEffect(battle, art::Effects::kPortalClose);
}

void BuildArenaOpponents(Ref<Node> battle) {
    AddSingle<ArenaEnemyControl>(battle, "ArenaEnemy")->SetActive(false);
    AddSingle<ArenaMercenaryControl>(battle, "ArenaMercenary")->SetActive(false);
    ArenaPetControl::Instance = ArenaPetControl::Make(battle, InGameUi::FieldLayer);
    ArenaPetControl::Instance->node->SetActive(false);
}

}  // namespace

// Each step may use, as it is created, what the steps before it have made. They start in the same order.
void BuildInGameScene() {
    // First, since labels pick their table of texts by it.
    Utility::nowScene = SCENE::INGAME;

    AddSingle<LockContentManager>(nullptr, "LockContentManager");
    AddSingle<BMManager>(nullptr, "BMManager");
    InGameUi::Build();
    AddSingle<ChatManager>(InGameUi::HudLayer, "Chat");
    BuildGuide();

    const Ref<Node> battle = Node::Create("Battle");
    BuildBattleWidgets(battle);
    const Ref<Node> hero = PlayerControl::Make(battle)->node;
    const Ref<Node> mercenary = battle->AddChild<MercenaryControl>("Mercenary")->node;
    const Ref<Node> pet = PetControl::Make(battle, InGameUi::FieldLayer)->node;
    BuildArenaOpponents(battle);

    battle->AddChild<GameManager>("GameManager", mercenary, pet, battle->AddChild("Effects"));

    FieldScene::BuildCamera(hero);
    FieldScene::BuildMap(hero);
    FieldScene::BuildMonsters();
}

}  // namespace vorlane
