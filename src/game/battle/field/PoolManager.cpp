/*
 * Lends out clones of templates and takes them back, with one queue of free instances for each
 * template name. GetObj and PushObj both go through CreateObj, which makes the pool on first use
 * and adds clones only when none is free. A new model gets its listener and effects once, when it
 * is cloned, and keeps them through every reuse. The type is fixed by the first request for a
 * name, so later requests with another type still reach the same pool.
 */
#include "game/battle/field/PoolManager.h"

#include <algorithm>

#include "art/effects/Effects.h"
#include "base/Format.h"
#include "engine/Missing.h"
#include "engine/Resources.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/content/stages/World7Rules.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/Debug.h"

namespace vorlane {
namespace {

constexpr int kFirstShells = 30;
constexpr int kModelsPerMonster = 10;

std::string TemplatePath(const std::string& name, POOL_TYPE type) {
    switch (type) {
        case POOL_TYPE::EFFECT: return "Prefabs/Effect/" + name;
        case POOL_TYPE::PET: return "Prefabs/Pet/" + name;
        case POOL_TYPE::MERCENARY: return Format("Model/Mercenary/{0}/{0}", name);
        case POOL_TYPE::MONSTER: return Format("Model/Monster/{0}/{0}", name);
        case POOL_TYPE::PROJECTILE: return "Prefabs/Projectile/" + name;
        // A map's name is already its whole path. The types not listed give an empty path.
        case POOL_TYPE::MAP: return name;
        default: return {};
    }
}

Ref<Node> CommonEffect(std::string_view name) {
    return Resources::Template(Concat("Effect/CommonEffect/", name));
}

/// The first row that uses a model; a blank one, which attacks hand to hand and dies plainly, if none does.
const Tables::Monster& RowOfModel(const std::string& model) {
    // Static, so that the reference returned stays valid after the call.
    static const Tables::Monster blank;
    for (const Tables::Monster& row : Tables::Monster::data()) {
        if (row.Prefabs == model) return row;
    }
    return blank;
}

// Tells whether the child was there: SetUpMonster reports a missing shadow, SetUpMercenary simply
// tries both names.
bool HideChild(Ref<Node> model, std::string_view name) {
    const Ref<Node> child = model->Find(name);
    if (child) child->SetActive(false);
    return static_cast<bool>(child);
}

// Fits a fresh clone with its listener and effects. The row is found by the node's name, so the
// clone must have been renamed to its pool's name before.
void SetUpMonster(Ref<Node> model) {
    constexpr std::size_t kHitSlot = 1;
    constexpr std::size_t kMissileSlot = 2;
    if (!HideChild(model, "CH_shadow")) Debug::LogError("CH_shadow is Null Obj Name {0}", model->Name());

    const Tables::Monster& row = RowOfModel(model->Name());
    const std::string fx = World7Rules::FxBaseName(model->Name());
    // The fallbacks below stand in for one slot, not for a monster whose effects were never given.
    if (!art::Effects::HasAttacks(fx)) Missing::Report("attacks", fx);
    std::vector<Ref<Node>> effects = art::Effects::ModelList("Monster", fx);
    // at() throws if the list is too short for the slot. CreateMonster catches that, GetObj does
    // not.
    if (!effects.at(kHitSlot)) effects[kHitSlot] = CommonEffect("atk_hit_fx_1");
    // A hand-to-hand monster loses its missile even if the list has one; a ranged monster without
    // one gets the plain missile.
    if (!row.RangeType) {
        effects.at(kMissileSlot) = nullptr;
    } else if (!effects.at(kMissileSlot)) {
        effects[kMissileSlot] = Resources::Template(art::Effects::kPlainMissile);
    }
    // These two go behind the model's own effects, so their places depend on the list's length:
    // after three entries they are at 3 and 4.
    effects.push_back(CommonEffect(row.Death_Effect));
    effects.push_back(CommonEffect("Hit_Slash_Boss_FX"));

    const Ref<AniEventListener> listener = AniEventListener::AttachTo(model);
    listener->isRangeAttacker = row.RangeType;
    listener->EffectList = std::move(effects);
}

void SetUpMercenary(Ref<Node> model) {
    HideChild(model, "CH_shadow");
    HideChild(model, "CH_shadow_player");

    const Tables::Monster& row = RowOfModel(model->Name());
    const Ref<AniEventListener> listener = AniEventListener::AttachTo(model);
    listener->isRangeAttacker = row.RangeType;
    listener->EffectList = art::Effects::ModelList("Mercenary", model->Name());
    listener->EffectList.push_back(CommonEffect(row.Death_Effect));
}

}  // namespace

void PoolManager::OnCreate() {
    SingletonGameObject::OnCreate();
    // Skipped if the base call has destroyed this object, so that no effect is spawned under it.
    if (!IsDestroyed()) ResetBossGenEffect();
}

MapPrefabs& PoolManager::MapPrefabs() {
    if (maps.Maps.empty()) maps.AddMapsOfTables();
    return maps;
}

void PoolManager::Init() {
    // Adds shells only if none is free, so a second call normally changes nothing.
    CreateObj(MonsterController, POOL_TYPE::MONSTER, kFirstShells);
}

PoolManager::Pool& PoolManager::PoolOf(const std::string& name, POOL_TYPE type) {
    // A known name wins over the type passed in, which is why CreateObj goes by pool.type.
    if (Pool* known = pools.Find(name)) return *known;
    const Ref<Node> prefab =
        name == MonsterController ? MonsterControl::ShellTemplate() : Resources::Template(TemplatePath(name, type));
    // The pool is stored even when its template could not be loaded. Later requests then find it,
    // log the error and give nothing, without trying to load again.
    return pools[name] = {type, prefab, node->AddChild(name + "Parent"), {}};
}

void PoolManager::Park(Pool& pool, Ref<Node> instance) {
    instance->SetActive(false);
    instance->SetParent(pool.holder, Keep::Local);
    // Position and rotation are reset but the last scale stays, so whoever takes the instance next
    // must set the scale. An instance may be parked only once per use, or it would be lent to two
    // owners.
    instance->SetLocalPose(Vec3::Zero, Quat::Identity, instance->LocalScale());
    pool.free.push_back(instance);
}

void PoolManager::CreateObj(const std::string& name, POOL_TYPE type, int count) {
    Pool& pool = PoolOf(name, type);
    // The count is not a minimum: with one instance free, a request for ten adds none.
    if (!pool.free.empty()) return;
    if (!pool.prefab) {
        Debug::LogError("{0} in null in CreateObj", name);
        return;
    }

    for (int made = 0; made < count; ++made) {
        const Ref<Node> instance = pool.prefab->Clone(pool.holder);
        // Comes before the set-up, which finds the table row by this name.
        instance->SetName(name);
        // By the pool's own kind: a sparring partner's model comes back as a monster's, but is a mercenary's.
        if (pool.type == POOL_TYPE::MONSTER && name != MonsterController) SetUpMonster(instance);
        if (pool.type == POOL_TYPE::MERCENARY) SetUpMercenary(instance);
        Park(pool, instance);
    }
}

Ref<Node> PoolManager::GetObj(const std::string& name, POOL_TYPE type, int count) {
    CreateObj(name, type, count);
    std::deque<Ref<Node>>& free = pools.at(name).free;
    // Happens when the template is missing or the count is 0.
    if (free.empty()) return nullptr;

    const Ref<Node> instance = free.front();
    free.pop_front();
    instance->SetPosition(Vec3::Zero);
    instance->SetActive(true);
    return instance;
}

void PoolManager::PushObj(const std::string& name, POOL_TYPE type, Ref<Node> gameObject) {
    CreateObj(name, type, 1);
    // The call above has made sure that the pool exists, so at() finds it even for a name never
    // requested before.
    if (gameObject) Park(pools.at(name), gameObject);
}

int PoolManager::ReleaseUnused(POOL_TYPE type, const std::set<std::string>& keep) {
    int destroyed = 0;
    for (const std::string& name : pools.Keys()) {
        const Pool& pool = pools.at(name);
        if (pool.type != type || name == MonsterController || keep.contains(name)) continue;

        // Counted before the holder goes, because its children go with it. Only free instances are
        // counted, and empty references among them are left out.
        destroyed += static_cast<int>(std::ranges::count_if(pool.free, [](Ref<Node> each) { return each != nullptr; }));
        Destroy(pool.holder);
        pools.erase(name);
    }
    return destroyed;
}

int PoolManager::FreeCount(const std::string& name) const {
    const Pool* pool = pools.Find(name);
    return pool != nullptr ? static_cast<int>(pool->free.size()) : 0;
}

void PoolManager::ResetBossGenEffect() {
    // Also when the boss that had borrowed it has taken it along with its scene.
    if (!BossGenEffectPrefab) BossGenEffectPrefab = Resources::Spawn(art::Effects::kBossSpawn, node);
    if (!BossGenEffectPrefab) return;
    BossGenEffectPrefab->SetActive(false);
    BossGenEffectPrefab->SetParent(node);
}

void PoolManager::CreateMonster(const Tables::Monster& monster, const std::function<void()>& action) {
    try {
        CreateObj(monster.Prefabs, POOL_TYPE::MONSTER, kModelsPerMonster);
    } catch (const std::exception&) {
        Debug::LogError(monster.Prefabs);
    }
    if (action) action();
}

void PoolManager::CreateMap(int index, const std::function<void()>& action) {
    // Once the maps are marked as created nothing is set, but the action runs all the same.
    if (!IsCreatedMaps) MapPrefabs().SetMap(index);
    if (action) action();
}

}  // namespace vorlane
