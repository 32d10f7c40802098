#pragma once

#include <deque>
#include <functional>
#include <set>
#include <string>

#include "base/OrderedMap.h"
#include "game/battle/field/MapPrefabs.h"
#include "game/foundation/records/Enums.h"
#include "game/foundation/util/Singleton.h"

namespace vorlane {

namespace Tables {
struct Monster;
}

/// Keeps the monsters' shells and models for reuse, one pool for each template name. The built maps hang under it too,
/// so both outlast a scene. An instance bears its pool's name exactly, by which it is given back.
class PoolManager : public SingletonGameObject<PoolManager> {
public:
    /// The name of the monster shell's template, and so of its pool.
    static constexpr const char* MonsterController = "MonsterControl";

    Ref<Node> BossGenEffectPrefab;  ///< The one boss entrance effect, which each boss borrows.
    bool IsCreatedMaps = false;
    bool IsCreatedMonster = false;  ///< The loading scene has called Init.

    /// The maps, listed from the tables on first use.
    vorlane::MapPrefabs& MapPrefabs();

    /// Makes the first monster shells.
    void Init();

    /// Makes sure that the pool exists and, if it has no free instance, adds `count`.
    void CreateObj(const std::string& name, POOL_TYPE type, int count = 1);
    /// An active instance at the world's origin; empty when there is no such template.
    /// @param count how many to make if none is free.
    Ref<Node> GetObj(const std::string& name, POOL_TYPE type, int count = 1);
    void PushObj(const std::string& name, POOL_TYPE type, Ref<Node> gameObject);
    /// Drops the pools of that type, except the shells' and those named in `keep`. Gives the instances destroyed.
    int ReleaseUnused(POOL_TYPE type, const std::set<std::string>& keep = {});
    int FreeCount(const std::string& name) const;

    /// Takes the boss entrance effect back.
    void ResetBossGenEffect();

    void CreateMonster(const Tables::Monster& monster, const std::function<void()>& action);
    void CreateMap(int index, const std::function<void()>& action);

    void OnCreate() override;

private:
    struct Pool {
        POOL_TYPE type{};
        Ref<Node> prefab;  ///< Empty when it could not be loaded.
        Ref<Node> holder;
        std::deque<Ref<Node>> free;
    };

    Pool& PoolOf(const std::string& name, POOL_TYPE type);
    static void Park(Pool& pool, Ref<Node> instance);

    OrderedMap<std::string, Pool> pools;
    vorlane::MapPrefabs maps;
};

}  // namespace vorlane
