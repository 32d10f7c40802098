// The rift boss's phases: the skill table read from its resource, the skill that changes at the table's marks, and
// the four steps of stats as the boss's health falls.

#include <algorithm>
#include <cmath>

#include "base/Json.h"
#include "base/Numbers.h"
#include "engine/Resources.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/rift/CrystalBattleHud.h"
#include "game/modes/rift/CrystalBossPhaseControl.h"
#include "game/modes/rift/CrystalManager.h"

namespace vorlane {

// Changes a rift boss as its health falls, driven each frame by the ratio that the battle HUD
// publishes. Parse turns the resource into rows sorted from the highest mark down, an order that
// PhaseIndex depends on. Init saves the boss's own skill and applies the first phase; OnFrame then
// moves skill and stats forward separately, and Restore undoes both. The stat factor is shared
// static state for one boss at a time: StatMulOf hands it out, and it has to be set or cleared
// before the boss's stats are read.
std::map<int, CrystalBossPhaseTable::Row> CrystalBossPhaseTable::Parse(std::string_view text) {
    std::map<int, Row> rows;
    const std::optional<Json> document = Json::Parse(text);
    if (!document) return rows;
    const Json& value = (*document)["value"];
    if (!value.IsObject()) return rows;
    for (const JsonMember& member : value.Members()) {
        const std::optional<int> key = ParseInt(member.key);
        if (!key) continue;
        Row row;
        const Json& phases = member.value["phases"];
        if (phases.IsArray()) {
            for (const Json& item : phases.Items()) {
                Phase phase;
                if (item.Has("hpPct")) phase.hpPct = item["hpPct"].AsFloat(phase.hpPct);
                if (item.Has("skill")) phase.skill = item["skill"].AsInt(0);
                row.phases.push_back(phase);
            }
        }
        std::stable_sort(row.phases.begin(), row.phases.end(),
                         [](const Phase& a, const Phase& b) { return a.hpPct > b.hpPct; });
        rows[*key] = std::move(row);
    }
    return rows;
}

void CrystalBossPhaseTable::Load() {
    if (_rows) return;
    // Set first: a table that does not read is not tried again until `Reload`.
    _rows.emplace();
    if (const std::optional<std::string> text = Resources::Read(RES_PATH)) _rows = Parse(*text);
}

// The pointer leads into the loaded table, so it holds only until `Reload`.
const CrystalBossPhaseTable::Row* CrystalBossPhaseTable::Get(int monsterKey) {
    Load();
    const auto found = _rows->find(monsterKey);
    return found == _rows->end() ? nullptr : &found->second;
}

// Walks the whole list and keeps the last match, which is the lowest mark reached because the list
// is sorted. With marks 100, 60 and 30, a health of 45 gives index 1, and so does exactly 60.
int CrystalBossPhaseControl::PhaseIndex(const CrystalBossPhaseTable::Row& row, float hpPct) {
    int index = 0;
    for (std::size_t i = 0; i < row.phases.size(); ++i) {
        if (row.phases[i].hpPct >= hpPct) index = static_cast<int>(i);
    }
    return index;
}

int CrystalBossPhaseControl::StatPhaseIndex(float hpPct) {
    int steps = 0;
    for (std::size_t i = 0; i < STAT_PCTS.size(); ++i) {
        // A mark counts once the health is equal to it: 50 gives 2 steps, 30 still gives 2, and 10
        // gives 4.
        if (hpPct <= STAT_PCTS[i]) steps = static_cast<int>(i) + 1;
    }
    return steps;
}

float CrystalBossPhaseControl::StatMulFor(int n, float step) {
    const float clamped = std::clamp(step, 0.0f, 1.0f);
    // The steps compound: three steps of 0.1 give 1.1 * 1.1 * 1.1 = 1.331, not 1.3. No steps give
    // 1.
    return clamped == 0 ? 1.0f : std::pow(1 + clamped, static_cast<float>(n));
}

void CrystalBossPhaseControl::Attach(Ref<MonsterControl> boss) {
    if (!boss) return;
    // A control already on the boss is used again, so that two of them do not compete for the same
    // skill slot and stats.
    Ref<CrystalBossPhaseControl> control = boss->node->Get<CrystalBossPhaseControl>();
    if (!control) control = boss->node->Add<CrystalBossPhaseControl>();
    control->Init(boss);
}

void CrystalBossPhaseControl::Detach(Ref<MonsterControl> boss) {
    if (!boss) return;
    const Ref<CrystalBossPhaseControl> control = boss->node->Get<CrystalBossPhaseControl>();
    if (!control) return;
    control->Restore();
    control->DestroySelf();
}

float CrystalBossPhaseControl::StatMulOf(Ref<MonsterControl> m) {
    // Compared with the one boss that holds the factor; outside a rift battle the factor is
    // ignored even while it is still set.
    if (_statMul == 1 || !m || m != _statBoss) return 1;
    return CrystalManager::IsCrystalBattle() ? _statMul : 1;
}

void CrystalBossPhaseControl::Init(Ref<MonsterControl> boss) {
    _boss = boss;
    _phase = -1;
    // Has to come before the stats are applied again: ApplyStats takes the base dodge from the
    // live boss, and a dodge that still carried the factor would be multiplied twice.
    RestoreStats();
    const Tables::Monster* monster = boss ? boss->MonsterRow() : nullptr;
    _row = CrystalBossPhaseTable::Get(monster ? monster->key : 0);
    const int own = monster ? TruncToInt(monster->Skill) : 0;
    _orig = own != 0 ? Tables::Skill::Get(own) : nullptr;
    // A boss that the table does not name keeps its own skill and stats.
    if (_row == nullptr || _row->phases.empty()) {
        DestroySelf();
        return;
    }
    Apply(0);
    // Marks already passed when the boss appears take effect without a toast. The skill starts at
    // the first phase and catches up in OnFrame.
    ApplyStats(StatPhaseIndex(static_cast<float>(CrystalBattleHud::BossHpRatio() * 100)), false);
}

void CrystalBossPhaseControl::Apply(int idx) {
    // Stored even when the skill is not found, so that OnFrame does not look it up again every
    // frame; the boss then keeps the skill it has.
    _phase = idx;
    const Tables::Skill* skill = Tables::Skill::Get(_row->phases.at(static_cast<std::size_t>(idx)).skill);
    if (skill == nullptr || !_boss) return;
    _current = skill;
    _boss->Skills[0] = skill;
}

void CrystalBossPhaseControl::ApplyStats(int n, bool announce) {
    if (!_boss || _boss->MonsterRow() == nullptr) return;
    // The base is taken once, before the first factor, and held until RestoreStats, so that later
    // steps start from the same values.
    if (!_baseTaken) {
        _baseTaken = true;
        _baseDodge = _boss->dodge;
        _baseAtkSpd = _boss->MonsterRow()->AttackSpeed;
        _baseMoveSpd = _boss->MonsterRow()->MoveSpeed;
    }
    _statPhase = n;
    const float step = std::clamp(CrystalManager::PhaseStatStep, 0.0f, 1.0f);
    const float mul = StatMulFor(n, step);
    // Boss and factor are set before the push, because the defense read there gets the factor
    // through StatMulOf.
    _statBoss = _boss;
    _statMul = mul;
    PushCachedStats();
    if (n > 0 && step > 0 && announce) {
        // Shows the total growth, not the last step's: two steps of 0.1 make 1.21, shown as 21 %.
        CrystalManager::Toast(Utility::FmtSafe(UiText::Get("UiMsg_Crystal_129", "보스가 더 강해졌다! 능력치 +{0:0}%",
                                                           "The boss grows stronger! Stats +{0:0}%"),
                                               (mul - 1) * 100));
    }
}

void CrystalBossPhaseControl::PushCachedStats() {
    if (!_boss || !_baseTaken) return;
    // GetStat already carries the factor, through StatMulOf.
    _boss->defense = TruncToInt64(_boss->GetStat(STAT::DEFENSE));
    // Computed from the base, not from the current value, so that repeated pushes do not add up.
    _boss->dodge = _baseDodge * _statMul;
    _boss->attackSpeed = _baseAtkSpd * _statMul;
    _boss->movespeed = _baseMoveSpd * _statMul;
}

void CrystalBossPhaseControl::RestoreStats() {
    // The factor goes first, so that the defense read below comes back without it. A factor that
    // belongs to another boss is left alone.
    if (_statBoss && _statBoss == _boss) {
        _statBoss = nullptr;
        _statMul = 1;
    }
    if (_boss && _boss->MonsterRow() != nullptr && _baseTaken) {
        _boss->defense = TruncToInt64(_boss->GetStat(STAT::DEFENSE));
        _boss->attackSpeed = _baseAtkSpd;
        _boss->movespeed = _baseMoveSpd;
        _boss->dodge = _baseDodge;
    }
    _baseTaken = false;
    _statPhase = 0;
}

void CrystalBossPhaseControl::Restore() {
    // The slot is put back only while it still holds this control's skill. A second call changes
    // nothing, since `_current` and the base are cleared by the first.
    if (_boss && _row != nullptr && _current != nullptr && _boss->Skills[0] == _current) _boss->Skills[0] = _orig;
    _current = nullptr;
    RestoreStats();
}

void CrystalBossPhaseControl::DestroySelf() {
    Destroy(Ref<Component>(this));
}

void CrystalBossPhaseControl::OnFrame() {
    if (!_boss || _row == nullptr || !CrystalManager::IsCrystalBattle() || _boss->m_isDead) {
        Restore();
        DestroySelf();
        return;
    }
    const auto p = static_cast<float>(CrystalBattleHud::BossHpRatio() * 100);
    const int idx = PhaseIndex(*_row, p);
    const int n = StatPhaseIndex(p);
    // Steps only go up, so a boss that regains health keeps its growth. A fall from 80 to 20 %
    // within one frame goes straight to step 3, with a single toast.
    if (n > _statPhase) {
        ApplyStats(n, true);
    } else if (_baseTaken && _statMul != 1 &&
               std::abs(_boss->attackSpeed - _baseAtkSpd * _statMul) > 1e-4f * std::max(1.0f, _baseAtkSpd)) {
        // Something reset the boss's stats: put the phase's back.
        PushCachedStats();
    }
    if (idx > _phase) {
        Apply(idx);
        return;
    }
    // Puts the phase's skill back if something else has changed the slot since the last frame.
    if (_current != nullptr && _boss->Skills[0] != _current) _boss->Skills[0] = _current;
}

}  // namespace vorlane
