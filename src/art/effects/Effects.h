#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"

namespace vorlane::art {

/// The effect templates. Each is named after the last step of its path, faces +z, and plays from the start whenever it
/// is activated. The particle system on its root lasts as long as the whole effect, or loops if the effect does.
///
/// - "Effect/CommonEffect/<name>": hits, "Death_<element>" and the constants below.
/// - "Effect/Skill/<name>": the effects and casting auras that the hero's skill rows name. A missile's "_Hit" is a
/// single burst, to be activated where it lands.
/// - "Model/<kind>/<model>/Effect/<model>_Atk_FX" and so on, for monsters, mercenaries and pets.
/// - "FireballRedTest" and "Prefabs/Map/RH_BG_014_OBJ".
class Effects {
public:
    /// Also defines the shaders "Custom/MonsterDissolve" and "Shaders/SkillRangeUnlit".
    static void Install();

    /// The hero's `EffectList`: slots 0 to 8, some of them empty, and then every skill's effects and the casting auras.
    static std::vector<Ref<Node>> HeroList();
    /// Slots 0 to 6 of a model's `EffectList`, some of them empty. `kind` is "Monster", "Mercenary" or "Pet".
    static std::vector<Ref<Node>> ModelList(std::string_view kind, std::string_view model);
    /// Whether data/art/effects/attacks.recipe has the model's line.
    static bool HasAttacks(std::string_view model);
    /// Every template's path.
    static std::vector<std::string> AllPaths();

    // ---- On the hero or a monster, in the actor's own units ----

    static constexpr const char* kLevelUp = "Effect/CommonEffect/LevelUp";
    static constexpr const char* kFever = "Effect/CommonEffect/Fever";
    static constexpr const char* kCritical = "Effect/CommonEffect/Critical";
    /// Circles about its own origin: put it above the head.
    static constexpr const char* kStun = "Effect/CommonEffect/Stun";
    static constexpr const char* kMonsterCoins = "Effect/CommonEffect/MonsterCoins";
    static constexpr const char* kBossCoins = "Effect/CommonEffect/BossCoins";
    static constexpr const char* kGoblinCoins = "Effect/CommonEffect/GoblinCoins";
    static constexpr const char* kGoblinGlow = "Effect/CommonEffect/GoblinGlow";
    /// For a ranged monster without a missile of its own.
    static constexpr const char* kPlainMissile = "Effect/CommonEffect/PlainMissile";

    // ---- Arrivals ----

    /// The three are centred on the portal, 1.7 above the ground.
    static constexpr const char* kPortalOpen = "Effect/CommonEffect/PortalOpen";
    static constexpr const char* kPortalIdle = "Effect/CommonEffect/PortalIdle";
    static constexpr const char* kPortalClose = "Effect/CommonEffect/PortalClose";
    static constexpr const char* kSpawnDescend = "Effect/CommonEffect/SpawnDescend";
    static constexpr const char* kSpawnImpact = "Effect/CommonEffect/SpawnImpact";
    /// Made to be shown at a local scale of 0.1.
    static constexpr const char* kBossSpawn = "Effect/CommonEffect/BossSpawn";

    // ---- Drops. No name among them contains another. ----

    static constexpr const char* kItemBox = "Effect/CommonEffect/ItemBox";
    static constexpr const char* kGoldBox = "Effect/CommonEffect/GoldSack";
    static constexpr const char* kGoldBoxEffect = "Effect/CommonEffect/GoldShower";
    /// Followed by the grade, 1 to 9.
    static constexpr const char* kDropGradePrefix = "Effect/CommonEffect/DropGrade";
    static constexpr const char* kSoul = "Effect/CommonEffect/Soul";
    static constexpr const char* kSoulPickup = "Effect/CommonEffect/SoulPickup";
    static constexpr const char* kChestExplosion = "Effect/CommonEffect/ChestExplosion";

    // ---- Skill aids ----

    /// A MeshRenderer with the indicators' material and no mesh yet.
    static constexpr const char* kSectorIndicator = "Effect/Indicator/SkillIndicator";
    /// A MeshRenderer whose bar is one unit wide and runs from the origin one unit along +z.
    static constexpr const char* kBarIndicator = "Effect/Indicator/SkillIndicator2";
    /// One falling pillar, with the children "Stone" (and its "RimSmoke"), "Sigil" and "Beam".
    static constexpr const char* kPillar = "Effect/CommonEffect/Pillar";
};

}  // namespace vorlane::art
