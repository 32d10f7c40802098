#pragma once

#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "base/RunState.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace vorlane {

class MonsterControl;

namespace Tables {
struct Skill;
}

/// Which skill each rift boss uses as its health falls, from the resource `Crystal/CrystalBossPhase`.
class CrystalBossPhaseTable {
public:
    static constexpr std::string_view RES_PATH = "Crystal/CrystalBossPhase";

    struct Phase {
        float hpPct = 100;
        int skill = 0;
    };
    struct Row {
        std::vector<Phase> phases;  ///< From the highest percentage to the lowest.
    };

    /// The boss's row, or null; loads the table on first use.
    static const Row* Get(int monsterKey);
    static void Load();
    /// Forgets the table, so that the next `Get` reads it again.
    static void Reload() { _rows.reset(); }
    /// Reads a document of the resource's form; a member whose name is not a number is left out.
    static std::map<int, Row> Parse(std::string_view text);

private:
    static inline std::optional<std::map<int, Row>> _rows;
    static inline const bool kKept = RunState::Keep(_rows);
};

/// The rift boss's phases, on the boss for the length of a rift battle: its first skill changes at the table's
/// health marks, and its stats grow at 75, 50, 25 and 10 % of its health, announced.
class CrystalBossPhaseControl : public Component {
public:
    static constexpr std::array<float, 4> STAT_PCTS{75, 50, 25, 10};

    static void Attach(Ref<MonsterControl> boss);
    static void Detach(Ref<MonsterControl> boss);
    /// The phase's factor on the stats of the rift boss; 1 for any other monster.
    static float StatMulOf(Ref<MonsterControl> m);

    /// The last phase whose mark the health has reached; 0 when none has.
    static int PhaseIndex(const CrystalBossPhaseTable::Row& row, float hpPct);
    /// How many of `STAT_PCTS` the health has reached.
    static int StatPhaseIndex(float hpPct);
    /// The stat factor after `n` steps of `step` (clamped to 0..1).
    static float StatMulFor(int n, float step);

    void Init(Ref<MonsterControl> boss);
    int CurrentPhase() const { return _phase; }
    int CurrentStatPhase() const { return _statPhase; }

private:
    void OnFrame() override;
    void OnDisable() override { Restore(); }

    void Apply(int idx);
    void ApplyStats(int n, bool announce);
    void PushCachedStats();
    void RestoreStats();
    void Restore();
    void DestroySelf();

    Ref<MonsterControl> _boss;
    const CrystalBossPhaseTable::Row* _row = nullptr;
    const Tables::Skill* _orig = nullptr;
    const Tables::Skill* _current = nullptr;
    int _phase = -1;
    int _statPhase = 0;
    float _baseDodge = 0, _baseAtkSpd = 0, _baseMoveSpd = 0;
    bool _baseTaken = false;

    static inline Ref<MonsterControl> _statBoss;
    static inline float _statMul = 1;
    static inline const bool kKept = RunState::Keep(_statBoss, _statMul);
};

}  // namespace vorlane
