#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Ref.h"

namespace vorlane {

class Json;
class ObjectControl;

namespace Tables {
struct Stage;
}

/// The harder rules of the seventh world's stage field: monsters that grow tougher and stronger with every zone, and
/// final bosses that enrage with time and make a last stand. All of it can be retuned live.
class World7Rules {
public:
    static constexpr int FIRST_WORLD = 7;
    static constexpr int FIRST_CHAPTER = 41;
    static constexpr int ZONES_PER_CHAPTER = 200;
    static constexpr std::string_view VARIANT_SUFFIX = "_Abyss";

    static bool Enabled();
    /// The share of all damage that a monster resists.
    static double BaseResist();
    /// Counts the tunings applied.
    static int Rev();

    static bool IsWorld7Stage(const Tables::Stage* stage);
    static bool InWorld7Now();
    /// Whether the stage is the last of its chapter.
    static bool HasFinalBoss(const Tables::Stage& stage);

    // ---- Damage taken ----

    /// How many times tougher monsters are there than at the start of the world.
    static double DivisorOf(int chapter, int zone);
    static double FinalBossTakenOf(int chapter);
    /// What is left of a blow on a monster, the curse included.
    static double ApplyMonsterTakenD(double damage, const Tables::Stage* stage, Ref<ObjectControl> target,
                                     Ref<ObjectControl> attacker);
    static std::int64_t ApplyMonsterTaken(std::int64_t damage, const Tables::Stage* stage, Ref<ObjectControl> target,
                                          Ref<ObjectControl> attacker);
    /// The share of damage that a final boss's last stand cuts now; 0 outside one.
    static double LastStandNow();

    // ---- Attack ----

    /// Without the enrage.
    static double AttackMulStatic(const Tables::Stage* stage, bool boss);
    /// With it. The first call for a final boss starts its clock.
    static double AttackMul(const Tables::Stage* stage, bool boss, Ref<ObjectControl> self);
    static double EnrageNow();
    static void ResetEnrage();

    /// The model whose effects a monster model uses.
    static std::string FxBaseName(const std::string& name);

    // ---- Tuning ----

    /// Starts from the defaults each time, so that a key which disappears returns to its own.
    static void ApplyRemote(const Json& map);
    /// Null unless `map` is one and has the key.
    static const Json& Get(const Json& map, std::string_view key);
    /// Only a finite number counts: no text and no boolean.
    static std::optional<double> TryNum(const Json& v);
    /// Clamps the key's number into `field`, which stays as it is without one.
    static void ReadNum(const Json& map, std::string_view key, double min, double max, double& field);
};

/// Keeps the seventh world's tuning in step with the database.
class World7Remote {
public:
    static constexpr const char* FB_PATH = "config/world7";

    static void Boot();
};

}  // namespace vorlane
