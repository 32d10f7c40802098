/*
 * Turns a floor number into monster levels, decides whether a climb may start, and answers the
 * battle code's stat and damage questions while one runs. A floor goes through Progress and a knot
 * curve, and the curve's value is read as a power of ten, for levels as for the damage factor.
 * Entry makes its refusals before `active` is set, then creates the run and changes the game mode;
 * a standard exception in either is rolled back. The hooks pass battle events to the current run
 * and log the standard exceptions it throws.
 */
#include "game/modes/tower/InfiniteTower.h"

#include <cmath>
#include <exception>
#include <limits>

#include "base/Numbers.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/field/Navigation.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/tower/InfiniteTowerRun.h"
#include "game/modes/tower/InfiniteTowerSave.h"
#include "game/modes/tower/InfiniteTowerSpawnTable.h"
#include "game/modes/tower/TowerBalance.h"
#include "game/modes/tower/TowerRemote.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIItemResultPopup.h"

namespace vorlane {
namespace {

// Just under the largest signed 64-bit value (about 9.22e18), so a capped stat still fits an
// integer of that size.
constexpr double kStatCap = 9e18;

/// 10 to a power, rounded half to even and held within 1..LV_CAP.
std::int64_t LevelOf(double log10Level) {
    const double level = RoundHalfEven(std::pow(10.0, log10Level));
    // NaN fails every comparison and would slip through the clamp, so it is answered first.
    if (std::isnan(level)) return 1;
    return TruncToInt64(Clamp(level, 1.0, InfiniteTower::LV_CAP));
}

// Unlike LevelOf this may answer 0. Halves go to the even neighbour: 1.5 times level 1 gives 2,
// and 1.5 times level 3 is 4.5, which gives 4.
std::int64_t ScaledLevel(double mul, std::int64_t level) {
    const double scaled = RoundHalfEven(mul * static_cast<double>(level));
    // Written as a negation so that NaN is caught together with negative products.
    if (!(scaled >= 0)) return 0;
    return TruncToInt64(std::min(scaled, InfiniteTower::LV_CAP));
}

/// A popup other than the shared reward result keeps the player from entering.
bool AnyPopupOpen(const UiManager& ui) {
    if (ui.PopupType != FULL_POPUP_TYPE::NONE) return true;
    for (const Ref<UIPopup>& popup : ui.PopupList) {
        // The list may hold empty or inactive entries; those do not count as open.
        if (!popup || !popup->node->ActiveInHierarchy()) continue;
        if (popup == UIItemResultPopup::Instance) continue;
        return true;
    }
    return false;
}

// Logs a standard exception and swallows it, so a failing hook does not break the battle code that
// called it.
template <class Work>
void Forward(const char* prefix, Work&& work) {
    try {
        work();
    } catch (const std::exception& error) {
        Debug::LogError(std::string(prefix) + error.what());
    }
}

}  // namespace

bool InfiniteTower::Open() {
    return TowerRemote::Open();
}

bool InfiniteTower::EnteringNow() {
    if (!active) return false;
    const Ref<InfiniteTowerRun> run = InfiniteTowerRun::I;
    return !run || run->GetPhase() == InfiniteTowerRun::Phase::Entering;
}

float InfiniteTower::FLOOR_TIME() {
    return TowerRemote::FloorSec();
}

float InfiniteTower::BOSS_TIME() {
    return TowerRemote::BossSec();
}

std::string InfiniteTower::Title() {
    return UiText::Get("UiMsg_Tower_Title", "무한의 탑", "Infinite Tower");
}

// Both divisions are whole-number ones, so the curve jumps after each 10th and 50th floor. With
// the default steps, floor 10 gives 6.4 and floor 11 gives 9; floor 50 gives 38.4 and floor 51
// gives 51.
double InfiniteTower::Progress(int floor) {
    const int f = Clamp(floor, 1, MAX_FLOOR) - 1;
    return 1 + STEP_FLOOR * f + STEP_10 * 10 * (f / 10) + STEP_50 * 50 * (f / 50);
}

double InfiniteTower::Interp(const std::vector<double>& knots, double x) {
    if (knots.size() < 2) return 0;
    if (x <= knots[0]) return knots[1];
    // Even indices hold x, odd ones y; the loop stops at the first knot not left of x. On the
    // default KN_ATK, x = 124 lies halfway between 1 and 247 and gives 2.01.
    for (std::size_t i = 2; i + 1 < knots.size(); i += 2) {
        if (x > knots[i]) continue;
        const double x0 = knots[i - 2];
        const double y0 = knots[i - 1];
        const double span = knots[i] - x0;
        return span > 0 ? y0 + (knots[i + 1] - y0) * (x - x0) / span : knots[i + 1];
    }
    return knots[knots.size() - 1];
}

// Floor 1 has progress 1, where the default KN_HP holds 1.0, so the level is 10 and the boss level
// 20.
std::int64_t InfiniteTower::HpLvOf(int floor) {
    return LevelOf(Interp(KN_HP, Progress(floor)));
}

std::int64_t InfiniteTower::AtkLvOf(int floor) {
    return LevelOf(Interp(KN_ATK, Progress(floor)));
}

std::int64_t InfiniteTower::BossHpLvOf(int floor) {
    return ScaledLevel(BOSS_HP_LV_MUL, HpLvOf(floor));
}

std::int64_t InfiniteTower::BossAtkLvOf(int floor) {
    return ScaledLevel(BOSS_ATK_LV_MUL, AtkLvOf(floor));
}

// With the default KN_DIV the factor stays 1 up to progress 500 and falls to about 0.083 at 550.
double InfiniteTower::TakenMulOf(int floor) {
    return std::pow(10.0, -Interp(KN_DIV, Progress(floor)));
}

std::string InfiniteTower::Enter() {
    if (!Open()) return "closed";
    if (InfiniteTowerSave::EntriesLeft() < 1) return "no entry";
    if (InfiniteTowerSave::RiseLeft() < 1) return "rise cap";
    return EnterFromBest();
}

std::string InfiniteTower::EnterFromBest() {
    const Ref<GameManager> session = GameManager::Instance;
    const Ref<UiManager> ui = UiManager::Instance;
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!session || !ui || !hero || !MonsterManager::Instance || !Navigation::Instance) return "not in game";
    if (active) return "already active";
    if (Utility::nowScene != SCENE::INGAME || session->CurrentGameMode != GAME_MODE::NORMAL) return "not normal mode";
    if (session->loadState != GameManager::LoadState::NONE &&
        session->loadState != GameManager::LoadState::PLAYING_MODE) {
        return "mode changing";
    }
    if (hero->m_isDead) return "dead";
    if (AnyPopupOpen(*ui)) return "popup open";

    const Tables::Dungeon* templateRow = nullptr;
    for (const Tables::Dungeon& row : Tables::Dungeon::data()) {
        if (row.Type == static_cast<int>(GAME_MODE::TIME_ATTACK)) {
            templateRow = &row;
            break;
        }
    }
    if (!templateRow) return "no dungeon template";
    if (!InfiniteTowerSpawnTable::Ensure()) return "no spawn table";

    const int start = InfiniteTowerSave::BestFloor() + 1;
    if (start > MAX_FLOOR) return "max floor";

    // The row is changed on a clone, because the template points into the shared table.
    std::shared_ptr<Tables::Dungeon> row = templateRow->TowerClone();
    const float floorSec = FLOOR_TIME();
    row->TowerSet(start, HpLvOf(start), BossHpLvOf(start), InfiniteTowerSpawnTable::BossOf(start),
                  floorSec > 0 ? TruncToInt(floorSec) : NO_LIMIT_ROW_SEC, AtkLvOf(start), BossAtkLvOf(start));

    // Set before the run exists, so code reached by the calls below already finds the mode on;
    // EnteringNow answers true in that gap.
    active = true;
    PartyThisRun = TowerRemote::Party();
    try {
        InfiniteTowerRun::Create(start, row, false);
        // The session gets a bare pointer, while ownership stays with the shared pointer that was
        // handed to the run.
        session->CurrentDungeonTb = row.get();
        session->ChangeGameMode();
    } catch (const std::exception& error) {
        Debug::LogError(std::string("[Tower] 입장 실패: ") + error.what());
        active = false;
        // Clear the session's pointer before the run that shares the row is destroyed.
        session->CurrentDungeonTb = nullptr;
        InfiniteTowerRun::DestroyNow();
        return "enter failed";
    }
    return "ok";
}

bool InfiniteTower::TryMonsterStat(Ref<MonsterControl> monster, STAT stat, double& value) {
    value = 0;
    if (!active || !monster) return false;
    if (stat != STAT::ATTACK && stat != STAT::DEFENSE && stat != STAT::HP) return false;

    const Ref<InfiniteTowerRun> run = InfiniteTowerRun::I;
    const Ref<GameManager> session = GameManager::Instance;
    // A run can exist before the session has switched modes; until then the ordinary stats apply.
    if (!run || run->Floor() < 1 || !session || session->CurrentGameMode != GAME_MODE::TOWER) return false;

    const bool boss = monster->ObjectType == OBJ_TYPE::BOSS;
    TowerBalance::Stat s;
    if (!TowerBalance::Of(run->Floor(), boss, s)) return false;

    switch (stat) {
        // Only a boss's attack grows with enrage, so only that product is capped.
        case STAT::ATTACK: value = boss ? std::min(kStatCap, s.atk * TowerBalance::EnrageNow(monster)) : s.atk; break;
        case STAT::HP: value = s.hp; break;
        default: value = s.def; break;
    }
    return true;
}

// Hits of 1 or less, zero included, pass unchanged, and a reduced hit never drops below 1.
double InfiniteTower::ApplyMonsterTakenD(double damage) {
    if (!active || damage <= 1 || MonsterTakenMul >= 1) return damage;
    return std::max(1.0, MonsterTakenMul * damage);
}

std::int64_t InfiniteTower::ApplyMonsterTaken(std::int64_t damage) {
    if (!active || damage <= 1 || MonsterTakenMul >= 1) return damage;
    const double product = MonsterTakenMul * static_cast<double>(damage);
    // Fractions are cut off: a factor of 0.3 turns 5 into 1.5 and then 1.
    return product < 1 ? 1 : TruncToInt64(product);
}

void InfiniteTower::OnCheckStageStep() {
    if (const Ref<InfiniteTowerRun> run = InfiniteTowerRun::I) {
        Forward("[Tower] OnCheckStageStep: ", [&run] { run->OnCheckStageStep(); });
    }
}

void InfiniteTower::OnBattleStart() {
    if (const Ref<InfiniteTowerRun> run = InfiniteTowerRun::I) {
        Forward("[Tower] OnBattleStart: ", [&run] { run->OnBattleStart(); });
    }
}

void InfiniteTower::OnPlayerDead() {
    if (const Ref<InfiniteTowerRun> run = InfiniteTowerRun::I) {
        Forward("[Tower] OnPlayerDead: ", [&run] { run->OnPlayerDead(); });
    }
}

void InfiniteTower::OnReturnLobby() {
    // Dropped first and outside Forward, so the state is reset even if there is no run or its
    // teardown throws.
    active = false;
    TowerBalance::BossSpawned(nullptr);
    MonsterTakenMul = 1.0;
    if (const Ref<InfiniteTowerRun> run = InfiniteTowerRun::I) {
        Forward("[Tower] Teardown: ", [&run] { run->Teardown(); });
    }
}

}  // namespace vorlane
