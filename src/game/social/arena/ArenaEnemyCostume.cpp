// The look of the arena opponent's hero: his costume's model, made once for each key, and his wings.

#include "game/social/arena/ArenaEnemyCostume.h"

#include <exception>

#include "base/RunState.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/Renderer.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/cosmetics/CostumeMaker.h"
#include "game/content/cosmetics/WingCostume.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/arena/UIArena.h"

namespace vorlane {
namespace {

constexpr std::string_view kNpcPrefix = "npc_";
constexpr const char* kMadePrefix = "ArenaEnemyCostume_";

// The first three fields hold the actor's own wiring as Apply first found it, so that UseOriginal
// can put it back after Wire has replaced it. The last two hold the one costume model kept at a
// time and the key it was made for.
struct Look {
    Ref<AniEventListener> _orig;
    Ref<ClipPlayer> _origAnim;
    Ref<SkinnedMeshRenderer> _origBody;
    Ref<Node> _made;
    std::string _madeKey;
};

Look look;
const bool kKept = RunState::OnNewRun([] { look = {}; });

// Null when there is no account, no opponent or no base record. The pointer is a borrowed one: the
// local shared pointer ends with this call, so read from it at once and don't store it.
const RankerInfo::extraInfo* OpponentBase() {
    const Ref<AccountManager> account = AccountManager::Existing();
    const std::shared_ptr<RankerInfo> enemy = account ? account->ArenaEnemy : nullptr;
    return enemy ? enemy->xbase.get() : nullptr;
}

int OpponentWing() {
    const RankerInfo::extraInfo* base = OpponentBase();
    return base ? base->Wing : 0;
}

// A costume number of 12 gives "12"; 0, a negative number or no opponent gives the basic look's
// key, for which TemplateOf returns null.
std::string CostumeKey() {
    const RankerInfo::extraInfo* base = OpponentBase();
    return base && base->Costume >= 1 ? std::to_string(base->Costume) : std::string(CostumeMaker::kBasicLook);
}

// Null means that no costume can be made for the key, which sends Dress to the original model.
// Templates come from the CostumeMaker under the player's own node, so without a player there are
// none.
Ref<Node> TemplateOf(const std::string& key) {
    if (key == CostumeMaker::kBasicLook || !PlayerControl::Instance) return nullptr;
    const Ref<CostumeMaker> maker = PlayerControl::Instance->node->GetInChildren<CostumeMaker>(Search::All);
    if (!maker || !maker->HaveCostume(key)) return nullptr;
    return maker->GetTemplate(key);
}

// The key must have a template, since the result of TemplateOf is used here without a check; Dress
// makes sure of it just before.
void MakeModel(const Ref<Node>& original, const std::string& key) {
    // A model that UseOriginal has only hidden is still here and is used again for the same key;
    // Dress switches it back on.
    if (look._made && look._madeKey == key) return;
    if (look._made) look._made->Destroy();
    // Cleared before cloning, so that an exception from the clone leaves no reference to the
    // destroyed model. The old key may stay behind, but it counts only while a model is held.
    look._made = nullptr;
    const Ref<Node> model = TemplateOf(key)->Clone(original->Parent());
    model->SetName(kMadePrefix + key);
    model->SetLocalPose(original->LocalPosition(), original->LocalRotation(), original->LocalScale());
    model->SetLayerOfTree(original->Layer(), Search::All);
    look._made = model;
    look._madeKey = key;
}

void Dress(Ref<ArenaEnemyControl> enemy) {
    const Ref<Node> original = look._orig->node;
    const std::string key = CostumeKey();
    if (!TemplateOf(key)) return ArenaEnemyCostume::UseOriginal(enemy);

    MakeModel(original, key);
    const Ref<AniEventListener> listener = AniEventListener::AttachTo(look._made);
    if (!listener) return ArenaEnemyCostume::UseOriginal(enemy);
    if (listener->EffectList.empty()) listener->EffectList = look._orig->EffectList;
    // This has to come before Wire, which makes the new listener the actor's own; after that the
    // two would be equal and the call would be skipped.
    if (enemy->listener && enemy->listener != listener) enemy->listener->CloneData(listener);

    look._made->SetActive(true);
    original->SetActive(false);
    // The player on the listener's own node comes first, then one found below it. If neither
    // exists, Wire gets null and leaves the actor's present one alone.
    Ref<ClipPlayer> animation = listener->node->Get<ClipPlayer>();
    if (!animation) animation = listener->node->GetInChildren<ClipPlayer>(Search::All);
    Ref<SkinnedMeshRenderer> body = listener->bodyRenderer;
    if (!body) body = listener->node->GetInChildren<SkinnedMeshRenderer>(Search::All);
    ArenaEnemyCostume::Wire(enemy, listener, animation, body);
    WingCostume::ApplyTo(enemy, OpponentWing());
}

}  // namespace

void ArenaEnemyCostume::Apply(Ref<ArenaEnemyControl> enemy) {
    if (!enemy) return;
    // Captured once only: on later calls the actor's listener may belong to a costume, and taking
    // that as the original would lose the way back. If the actor has no listener yet, nothing is
    // captured and a later call tries again.
    if (!look._orig && enemy->listener) {
        look._orig = enemy->listener;
        look._origAnim = enemy->m_Animation;
        look._origBody = enemy->GetBodyRenderer();
    }
    if (!look._orig) return;
    try {
        Dress(enemy);
    } catch (const std::exception&) {
        // Dress may fail after showing the costume and hiding the original, so the fallback has to
        // undo both, and it may throw as well.
        try {
            UseOriginal(enemy);
        } catch (const std::exception&) {
            // The actor keeps whatever model it had.
        }
    }
}

void ArenaEnemyCostume::UseOriginal(Ref<ArenaEnemyControl> enemy) {
    if (look._made) look._made->SetActive(false);
    if (look._orig && enemy) {
        look._orig->node->SetActive(true);
        // When the original is already wired, Wire is skipped and the idle clip is not started
        // again.
        if (enemy->listener != look._orig) {
            const Ref<ClipPlayer> animation = look._origAnim ? look._origAnim : look._orig->node->Get<ClipPlayer>();
            Wire(enemy, look._orig, animation, look._origBody ? look._origBody : look._orig->bodyRenderer);
        }
    }
    if (enemy) WingCostume::ApplyTo(enemy, OpponentWing());
}

// A null `anim` or `body` keeps what the actor has, and the body also stays when no original one
// was captured. The idle animation comes last, so that it starts with the new listener and clip
// player in place.
void ArenaEnemyCostume::Wire(Ref<ArenaEnemyControl> enemy, Ref<AniEventListener> listener, Ref<ClipPlayer> anim,
                             Ref<SkinnedMeshRenderer> body) {
    enemy->listener = listener;
    listener->m_Object = enemy;
    if (anim) enemy->m_Animation = anim;
    if (look._origBody && body) enemy->SetBodyRenderer(body);
    enemy->ChangeAnimation(ObjectControl::OBJ_STATE::IDLE);
}

void ArenaEnemyCostume::RefreshFromProfile(const std::shared_ptr<RankerInfo>& enemy) {
    // The base record is checked here because the callback writes to it later; the callback's copy
    // of the shared pointer keeps the opponent alive until then.
    if (!enemy || !enemy->xbase || enemy->uid.empty() || !RankingManager::Instance) return;
    if (enemy->uid.starts_with(kNpcPrefix)) return;
    try {
        RankingManager::Instance->FetchCanonicalProfile(enemy->uid, [enemy](std::shared_ptr<RankerInfo> profile) {
            if (!profile || !profile->xbase) return;
            const Ref<AccountManager> account = AccountManager::Existing();
            // Compares the objects, not their ids: an answer for an opponent who has since been
            // replaced is dropped. An accepted answer changes only the record, and the look
            // follows at the next Apply or UseOriginal.
            if (!account || account->ArenaEnemy != enemy) return;
            if (GameManager::Instance && GameManager::Instance->CurrentGameMode == GAME_MODE::ARENA) return;
            enemy->xbase->Costume = profile->xbase->Costume;
            enemy->xbase->Wing = profile->xbase->Wing;
        });
    } catch (const std::exception&) {
        // The board's look stands.
    }
}

const std::string& ArenaEnemyCostume::MadeKey() {
    return look._madeKey;
}

Ref<Node> ArenaEnemyCostume::Made() {
    return look._made;
}

void UIArena::RefreshEnemyCostume() {
    ArenaEnemyCostume::RefreshFromProfile(AccountManager::Instance()->ArenaEnemy);
}

}  // namespace vorlane
