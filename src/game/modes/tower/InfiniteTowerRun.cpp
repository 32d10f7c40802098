// A climb's floors: building each one, its timer, its clear, and the end of the climb.

#include "game/modes/tower/InfiniteTowerRun.h"

#include <cmath>
#include <exception>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "base/Strings.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/hud/UIBossTag.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/Debug.h"
#include "game/modes/tower/InfiniteTower.h"
#include "game/modes/tower/InfiniteTowerRewards.h"
#include "game/modes/tower/InfiniteTowerSave.h"
#include "game/modes/tower/InfiniteTowerSpawnTable.h"
#include "game/modes/tower/InfiniteTowerStage.h"
#include "game/modes/tower/InfiniteTowerToast.h"
#include "game/modes/tower/TowerBalance.h"
#include "game/modes/tower/TowerRemote.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

using Reason = InfiniteTower::EndReason;

// An empty reference counts as gone too, so code that means a boss who really spawned must also
// test `_bossMc` itself.
bool IsGone(const Ref<MonsterControl>& monster) {
    return !monster || monster->m_isDead || monster->HealthPoint < 1;
}

/// A boss's level on its floor: the whole part of its multiple of the floor's level, within 1..LV_CAP.
std::int64_t BossLevel(double mul, std::int64_t level) {
    // The cap applies before the fraction is cut. A multiple of 1.5 at level 3 gives 4.5 and so
    // level 4, while 0.2 at level 3 gives 0.6, which the next line lifts to 1.
    const double scaled = std::min(mul * static_cast<double>(level), InfiniteTower::LV_CAP);
    return scaled >= 1 ? TruncToInt64(scaled) : 1;
}

// Ignores a missing label and leaves an equal text alone, so the HUD's repeated writes touch the
// label only when its words change.
void SetLabel(const Ref<Label>& label, const std::string& text) {
    if (label && label->Text() != text) label->SetText(text);
}

}  // namespace

// ---- Creation and teardown ----

Ref<InfiniteTowerRun> InfiniteTowerRun::Create(int startFloor, std::shared_ptr<Tables::Dungeon> floorRow, bool test) {
    // The old run has to go first: `I` is overwritten below, and after that nothing here could
    // reach it to dispose its stage.
    DestroyNow();
    const Ref<Node> node = Node::Create("InfiniteTowerRun");
    const Ref<InfiniteTowerRun> run = node->Add<InfiniteTowerRun>();
    I = run;
    run->_floor = std::max(1, startFloor);
    run->_row = std::move(floorRow);
    // The toast queue is static and outlives a run, so leftovers from the last climb would
    // otherwise appear in this one.
    InfiniteTowerRewards::Toasts.clear();
    return run;
}

void InfiniteTowerRun::DestroyNow() {
    const Ref<InfiniteTowerRun> run = I;
    if (!run) return;
    // A stage that fails to dispose must not stop the node from being destroyed or leave `I`
    // pointing at the old run.
    try {
        run->DisposeStage();
    } catch (const std::exception&) {
    }
    run->node->Destroy();
    I = nullptr;
}

void InfiniteTowerRun::Teardown() {
    // Ending comes first, so that a hook called during the teardown finds no fight to clear and no
    // death to handle.
    _phase = Phase::Ending;
    StopAllRoutines();
    _climbCo = nullptr;
    _returnCo = nullptr;
    ReleaseEverything();
    if (I == this) I = nullptr;
    node->Destroy();
}

void InfiniteTowerRun::OnDestroy() {
    ReleaseEverything();
    // Compared before clearing, because by the time this hook runs `I` may already hold a newer
    // run.
    if (I == this) I = nullptr;
}

/// Each step is safe to repeat: the destroy hook runs them again after a teardown.
void InfiniteTowerRun::ReleaseEverything() {
    ResetModelHeights();
    ClearStandins(true);
    // Only the first pass halts the allies' walk; `_tornDown` keeps the repeat from the destroy
    // hook away from them.
    if (InfiniteTower::PartyThisRun && !_tornDown) AlliesWalk(false);
    _tornDown = true;
    RestoreAllyVisuals();
    RestoreBossScale();
    DisposeStage();
}

void InfiniteTowerRun::DisposeStage() {
    if (!_stage) return;
    // The member is emptied before Dispose runs, so a repeated or nested call returns at the check
    // above, even when disposal throws.
    std::unique_ptr<InfiniteTowerStage> disposing = std::move(_stage);
    disposing->Dispose();
}

std::string InfiniteTowerRun::PhaseName() const {
    switch (_phase) {
        case Phase::Entering: return "Entering";
        case Phase::Fighting: return "Fighting";
        case Phase::Climbing: return "Climbing";
        default: return "Ending";
    }
}

// Every third floor has stairs unless it is a boss floor: floor 9 is a stair floor if no boss
// stands there, floor 10 never is.
bool InfiniteTowerRun::IsStairFloor(int floorNo) {
    return !InfiniteTower::IsBossFloor(floorNo) && floorNo % 3 == 0;
}

// ---- Hooks ----

void InfiniteTowerRun::OnCheckStageStep() {
    // While the hero is entering, the first step check builds the stage and later ones do nothing;
    // the floor itself starts in OnBattleStart.
    if (_phase == Phase::Entering) {
        if (!_stage) BuildStage();
        return;
    }
    // Step checks that arrive while KillAdds is in its loop are dropped, so the floor cannot be
    // cleared halfway through it.
    if (_phase != Phase::Fighting || _killingAdds) return;
    // A dead boss takes his adds with him. The test below then runs in the same call and can clear
    // the floor at once.
    if (InfiniteTower::IsBossFloor(_floor) && IsGone(_bossMc) && _bossMc) KillAdds();
    const Ref<MonsterManager> monsters = MonsterManager::Instance;
    if (monsters && monsters->MonsterList.empty() && monsters->MonsterPoolList.empty() && !BossPending()) {
        FloorCleared();
    }
}

void InfiniteTowerRun::BuildStage() {
    // The stage must be built before it is given a sector, a height and a camera angle. Stairs are
    // passed as false here because BeginFloor decides them and sets the sector again.
    _stage = std::make_unique<InfiniteTowerStage>();
    _stage->Build();
    _stage->SetSector(_slot, false);
    _stage->SetClimb(InfiniteTowerStage::HeightOfSlot(_slot));
    _stage->SnapCamera(InfiniteTowerStage::EntryDeg(_slot));
    WriteBanner();
}

void InfiniteTowerRun::OnBattleStart() {
    // BeginFloor moves the phase on to Fighting, so a second battle start cannot restart the
    // floor.
    if (_phase != Phase::Entering) return;
    if (!InfiniteTower::PartyThisRun) HideAllies();
    BeginFloor();
}

void InfiniteTowerRun::OnPlayerDead() {
    if (_phase == Phase::Ending) return;
    // Set before anything else, so that a second report of the same death returns above and keeps
    // the first result.
    _phase = Phase::Ending;
    _climbCo.Stop();
    _climbCo = nullptr;
    if (InfiniteTower::PartyThisRun) AlliesWalk(false);
    // OnFrame sets `_timedOut` before it kills the hero, which is how a death by timer is told
    // from a death in battle.
    SetResult(static_cast<int>(_timedOut ? Reason::TimeOver : Reason::Dead));
    if (!_returnCo) _returnCo = Start(ReturnCo());
}

// ---- A floor ----

void InfiniteTowerRun::BeginFloor() {
    // Everything here derives from `_floor` and `_slot`, which must already name the floor to
    // fight; FloorCleared raises both before it starts the climb.
    const bool boss = InfiniteTower::IsBossFloor(_floor);
    const std::int64_t monsterLv = InfiniteTower::HpLvOf(_floor);
    const std::int64_t monsterAtkLv = InfiniteTower::AtkLvOf(_floor);
    double taken = InfiniteTower::TakenMulOf(_floor);
    // The floor's own formula is the fallback; a balance entry replaces it only when the lookup
    // succeeds.
    if (TowerBalance::Stat s; TowerBalance::Of(_floor, boss, s)) taken = s.taken;

    // A floor's boss takes the whole part of its multiple, where the entry's row rounds it (BossAtkLvOf); the floor
    // that begins puts its own levels over the entry's.
    const std::int64_t bossLv = BossLevel(InfiniteTower::BOSS_HP_LV_MUL, monsterLv);
    const std::int64_t bossAtkLv = BossLevel(InfiniteTower::BOSS_ATK_LV_MUL, monsterAtkLv);

    _limitSec = boss ? InfiniteTower::BOSS_TIME() : InfiniteTower::FLOOR_TIME();
    if (_row) {
        // The row holds whole seconds, so a limit of 90.5 is written as 90 while `_timeLeft` keeps
        // the half. A limit of zero or less means no timer, and the row then gets a stand-by
        // number.
        _row->TowerSet(_floor, monsterLv, bossLv, InfiniteTowerSpawnTable::BossOf(_floor),
                       _limitSec > 0 ? TruncToInt(_limitSec) : InfiniteTower::NO_LIMIT_ROW_SEC, monsterAtkLv,
                       bossAtkLv);
    }
    InfiniteTower::MonsterTakenMul = taken;
    _timeLeft = _limitSec;

    _stairFloor = !boss && IsStairFloor(_floor);
    _climbShown = InfiniteTowerStage::HeightOfSlot(_slot);
    ResetModelHeights();
    // This also empties `_bossMc`; a dead boss kept from an earlier floor would make KillAdds
    // strike on the next boss floor.
    RestoreBossScale();
    if (_stage) {
        _stage->SetSector(_slot, _stairFloor);
        _stage->SetClimb(InfiniteTowerStage::HeightOfSlot(_slot));
    }

    if (const Ref<MonsterManager> monsters = MonsterManager::Instance) monsters->offset = 0;
    _phase = Phase::Fighting;
    // Drops any wait begun on the previous floor, which could otherwise confirm this one as empty
    // too early.
    _emptyAt = 0;
    if (UiManager::Instance) UiManager::Instance->isEnd = false;
    if (InfiniteTower::PartyThisRun) RegroupAllies(_slot);

    if (boss) {
        SpawnBoss();
    } else {
        SpawnMonsters();
    }
    // The next floor's standins are placed only after this floor's monsters have spawned, since
    // the spawns take theirs from the same list and check `_standinFloor` against `_floor`.
    PlaceFor(_floor + 1, _slot + 1);
    WriteHud(true);
}

int InfiniteTowerRun::NormalPick(const Tables::StageSpawn& group) {
    // The rates are read as running totals: with four kinds and rates 50, 80, 100, a roll of 60
    // passes over 50 and picks index 1. If no rate exceeds the roll, the clamp gives the last
    // ordinary kind, n - 2. An empty group gives 0.
    const int n = static_cast<int>(group.MonsterIndex.size());
    if (n <= 1) return n == 1 ? group.MonsterIndex[0] : 0;
    const float r = Random::Range(0.0F, 100.0F);
    int i = static_cast<int>(group.MonsterSpawnRate.size());
    for (int k = 0; k < static_cast<int>(group.MonsterSpawnRate.size()); ++k) {
        if (static_cast<float>(group.MonsterSpawnRate[static_cast<std::size_t>(k)]) > r) {
            i = k;
            break;
        }
    }
    i = Clamp(i, 0, n - 2);
    return group.MonsterIndex[static_cast<std::size_t>(i)];
}

int InfiniteTowerRun::SpawnMonsters() {
    // At least one monster is asked for, and the last of the count is the elite: with a count of
    // 5, indexes 0 to 3 are ordinary and 4 is elite.
    return SpawnGroup(InfiniteTowerSpawnTable::GroupOf(_floor), std::max(1, TowerRemote::MobCount()), true, true, 0);
}

int InfiniteTowerRun::SpawnGroup(const Tables::StageSpawn* group, int count, bool withElite, bool useStandins,
                                 int offset) {
    const Ref<MonsterManager> monsters = MonsterManager::Instance;
    if (!monsters || !group || group->MonsterIndex.empty()) return 0;
    // Standins count only if they were placed for this very floor. Their number then overrides the
    // caller's: six standins with offset 1, where the boss has taken number 0, give five monsters.
    const bool byStandins = useStandins && offset < static_cast<int>(_standins.size()) && _standinFloor == _floor;
    if (byStandins) count = static_cast<int>(_standins.size()) - offset;

    const std::size_t before = monsters->MonsterPoolList.size();
    for (int index = 0; index < count; ++index) {
        StandinPtr standin = byStandins ? TakeStandin(index + offset) : nullptr;
        int kind = 0;
        bool elite = false;
        if (standin) {
            kind = standin->monIdx;
            elite = standin->elite;
        } else if (withElite && index == count - 1) {
            kind = group->MonsterIndex.back();
            elite = true;
        } else {
            kind = NormalPick(*group);
        }

        // Success is judged by the pool's growth. When nothing was added, the standin is released
        // and the loop goes on, so back() below is always the new monster.
        const std::size_t size = monsters->MonsterPoolList.size();
        monsters->isElite = elite;
        monsters->CreateMonsterPool(kind, Vec3::Zero, false);
        if (monsters->MonsterPoolList.size() <= size) {
            if (standin) ReleaseStandin(*standin);
            continue;
        }

        const Ref<MonsterControl> monster = monsters->MonsterPoolList.back();
        Vec3 spot;
        if (standin) {
            // A monster appears exactly where its standin ends its walk, so the exchange does not
            // shift it.
            spot = InfiniteTowerStage::Pos(standin->ang1, standin->r);
        } else if (_stage) {
            spot = _stairFloor ? _stage->StairSpawnPoint(_slot, index, count) : _stage->SpawnPoint(_slot, index, count);
        }
        monster->node->SetPosition(spot);
        if (standin) {
            _pairs.emplace_back(monster, standin);
            // Starts the swap, during which OnFrame holds the floor's timer still.
            _swapping = true;
            _swapAt = Time::Now();
        }
        if (monster->listener) monster->listener->node->SetLocalScale(ENEMY_SCALE);
        _spawned.push_back(monster);
    }
    // The flag lives on the shared manager, so it must be lowered or a later spawn would inherit
    // it.
    monsters->isElite = false;
    if (byStandins) ReleaseUntaken();

    const int added = static_cast<int>(monsters->MonsterPoolList.size()) - static_cast<int>(before);
    if (added >= 1) {
        // The step is sized to the whole pool, not just this group: 2 already waiting and 5 added
        // make 7.
        const auto release = Tables::StageSpawn::TowerCount(static_cast<int>(monsters->MonsterPoolList.size()));
        monsters->CheckStageStep(release.get());
    }
    return std::max(0, added);
}

bool InfiniteTowerRun::SpawnBoss() {
    const Ref<MonsterManager> monsters = MonsterManager::Instance;
    if (!monsters || !_row) return false;
    // Cleared so that a failed creation shows up as null below instead of as the previous boss.
    monsters->Monsterboss = nullptr;
    monsters->isElite = false;
    monsters->CreateMonsterPool(_row->BossIndex, Vec3::Zero, true);
    const Ref<MonsterControl> boss = monsters->Monsterboss;
    if (!boss) return false;

    Vec3 spot = _stage ? _stage->BossPoint(_slot) : Vec3::Zero;
    // Standin 0 is the boss's, and its place wins over the stage's boss point.
    if (StandinPtr standin = TakeStandin(0)) {
        spot = InfiniteTowerStage::Pos(standin->ang1, standin->r);
        _pairs.emplace_back(boss, standin);
        _swapping = true;
        _swapAt = Time::Now();
    }
    // The name tag and the match display are extras; a failure in them must not keep the boss from
    // entering.
    try {
        const Ref<UiManager> ui = UiManager::Instance;
        const Tables::Monster* bossRow = Tables::Monster::Get(_row->BossIndex);
        if (ui && ui->bossTag) ui->bossTag->SetBossName(bossRow ? UiManager::GetText(bossRow->Monster_Name) : "");
        if (ui) ui->StartBossMatch();
    } catch (const std::exception&) {
    }

    boss->SetBossMonster(spot);
    boss->node->SetPosition(spot);
    boss->SkipGenEffect();
    if (boss->listener) boss->listener->node->SetLocalScale(ENEMY_SCALE);
    _bossMc = boss;
    boss->node->SetActive(true);
    boss->ActivateBossObj();
    TowerBalance::BossSpawned(boss);

    // Adds take standins from number 1 on, and none is made elite by its place in the count.
    if (TowerRemote::BossAdds() > 0) {
        SpawnGroup(InfiniteTowerSpawnTable::GroupOf(_floor), TowerRemote::BossAdds(), false, true, 1);
    }
    return true;
}

bool InfiniteTowerRun::BossPending() const {
    if (!InfiniteTower::IsBossFloor(_floor)) return false;
    const Ref<MonsterManager> monsters = MonsterManager::Instance;
    if (!monsters) return false;
    const Ref<MonsterControl> boss = monsters->Monsterboss;
    // A boss whose node is inactive does not hold the floor open, even with health left.
    return boss && !boss->m_isDead && boss->HealthPoint > 0 && boss->node->ActiveInHierarchy();
}

void InfiniteTowerRun::KillAdds() {
    const Ref<MonsterManager> monsters = MonsterManager::Instance;
    if (!monsters) return;
    _killingAdds = true;
    try {
        // The loop walks a copy, because deaths may change MonsterList. Monsters still in the pool
        // are not touched here; they keep the floor open until they reach the list and OnFrame
        // calls this again.
        const MonsterManager::Monsters adds = monsters->MonsterList;
        for (const Ref<MonsterControl>& add : adds) {
            if (!add || add == _bossMc || add->m_isDead) continue;
            add->HealthPoint = 0;
            add->CheckDead(PlayerControl::Instance);
        }
    } catch (const std::exception&) {
    }
    // Reached after an exception as well; a flag left on would block every later step check.
    _killingAdds = false;
}

void InfiniteTowerRun::OnFrame() {
    const Ref<GameManager> session = GameManager::Instance;
    const Ref<UiManager> ui = UiManager::Instance;
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!InfiniteTower::Active() || !session || !ui || !hero) return;

    const double now = Time::Unscaled();
    // Hiding is repeated every half second rather than done once, so an ally that shows up again
    // during a solo climb is hidden again.
    if (now >= _allyAt) {
        _allyAt = now + ALLY_CHECK_EVERY;
        if (_phase != Phase::Entering && !InfiniteTower::PartyThisRun) HideAllies();
    }

    if (_phase == Phase::Fighting && !hero->m_isDead && !ui->isEnd) {
        if (!_swapping && _limitSec > 0) _timeLeft -= Time::Delta();
        if (_limitSec > 0 && _timeLeft <= 0) {
            _timeLeft = 0;
            // Must precede Dead(), whose path into OnPlayerDead reads it to choose the result.
            _timedOut = true;
            try {
                hero->Dead();
            } catch (const std::exception&) {
                OnPlayerDead();
            }
            // A hero that was dead already does not reach the tower's hook.
            if (_phase != Phase::Ending) OnPlayerDead();
            return;
        }
        const Ref<MonsterManager> monsters = MonsterManager::Instance;
        // Catches adds that joined the list after the boss fell, then runs the step check itself
        // rather than wait for the next one.
        if (InfiniteTower::IsBossFloor(_floor) && _bossMc && IsGone(_bossMc) && !_killingAdds && monsters &&
            !monsters->MonsterList.empty()) {
            KillAdds();
            OnCheckStageStep();
        }
        // Tested again because the step check above may have cleared the floor and changed the
        // phase.
        if (_phase == Phase::Fighting) {
            if (!monsters || !monsters->MonsterList.empty() || !monsters->MonsterPoolList.empty() || BossPending()) {
                _emptyAt = 0;
            } else if (_emptyAt <= 0) {
                // A second way to clear, for when no step check reports the empty floor. Found
                // empty at 10 s, it must still be empty at 12 s; any monster seen in between
                // resets the wait.
                _emptyAt = Time::Now() + EMPTY_CONFIRM_SEC;
            } else if (Time::Now() >= _emptyAt) {
                _emptyAt = 0;
                FloorCleared();
            }
        }
    }

    if (now >= _hudAt) {
        _hudAt = now + HUD_EVERY;
        WriteHud(false);
    }
    if (!InfiniteTowerRewards::Toasts.empty() && now >= _toastAt && UISystem::Instance) {
        _toastAt = now + TOAST_GAP;
        // Moved out before the pop, which destroys the queue's front element.
        const TowerToastItem item = std::move(InfiniteTowerRewards::Toasts.front());
        InfiniteTowerRewards::Toasts.pop_front();
        InfiniteTowerToast::Show(&item);
    }
}

void InfiniteTowerRun::OnLateFrame() {
    if (!_stage) return;
    UpdateStandins();
    if (_stairFloor && _phase == Phase::Fighting && PlayerControl::Instance) FollowStairs();
    ApplyAllyVisuals();
    _stage->Tick(Time::Delta());
}

void InfiniteTowerRun::FloorCleared() {
    // Both the step check and OnFrame can call this; whichever comes first leaves Fighting, so a
    // floor is counted once.
    if (_phase != Phase::Fighting) return;
    {
        // The floor's record, the entry that the run spends and the floor's reward land together.
        const auto whole = SaveTransaction::Scope();
        const bool best = InfiniteTowerSave::RecordClear(_floor);
        ++_clearedThisRun;
        // The entry is spent on the first clear, so a climb lost on its first floor does not spend
        // it here.
        if (_clearedThisRun == 1) InfiniteTowerSave::ConsumeEntry();
        if (best) InfiniteTowerRewards::GrantNow(_floor);
    }

    if (_floor >= InfiniteTower::MAX_FLOOR) {
        // The order of these tests decides the reason: the top floor wins over the run cap, and
        // the cap over the daily limit. A cap below 1 means none; a cap of 5 ends the run on its
        // fifth clear.
        EndWith(static_cast<int>(Reason::Top));
    } else if (TowerRemote::RunCap() >= 1 && _clearedThisRun >= TowerRemote::RunCap()) {
        EndWith(static_cast<int>(Reason::RunCap));
    } else if (InfiniteTowerSave::RiseLeft() > 0) {
        // Read before `_floor` rises, as it describes the floor just cleared. The slot counts from
        // 0 wherever the climb began: from floor 41 at slot 0 it goes to 42 at slot 1.
        const bool afterBoss = InfiniteTower::IsBossFloor(_floor);
        _phase = Phase::Climbing;
        ++_floor;
        ++_slot;
        _climbCo = Start(ClimbCo(afterBoss));
    } else {
        const std::string done = TowerRemote::DailyDoneText();
        if (!InfiniteTowerRewards::Toasts.empty()) {
            // Joined to the waiting reward so that both show as one toast.
            InfiniteTowerRewards::Toasts.back().head += "\n" + done;
        } else {
            InfiniteTowerRewards::Toasts.push_back({done, {}, {}});
        }
        // Skips the gap between toasts: the return comes after 1.8 s, sooner than a 2.8 s gap
        // might end.
        _toastAt = 0;
        EndWith(static_cast<int>(Reason::DailyRise));
    }
}

void InfiniteTowerRun::EndWith(int reason) {
    _phase = Phase::Ending;
    SetResult(reason);
    if (UiManager::Instance) UiManager::Instance->isEnd = true;
    if (!_returnCo) _returnCo = Start(ReturnCo());
}

void InfiniteTowerRun::SetResult(int reason) {
    // Kept outside the run, so the result survives its teardown. After a clear, the best floor
    // already includes it, since RecordClear ran first.
    InfiniteTower::PendingResult =
        InfiniteTower::Result{static_cast<Reason>(reason), _clearedThisRun, InfiniteTowerSave::BestFloor()};
}

Routine InfiniteTowerRun::ReturnCo() {
    co_await RealSeconds(RETURN_DELAY_SEC);
    _returnCo = nullptr;
    const Ref<GameManager> session = GameManager::Instance;
    // The mode may have changed during the wait; changing it again from here would then disturb
    // another session.
    if (!InfiniteTower::Active() || !session || session->CurrentGameMode != GAME_MODE::TOWER) co_return;
    try {
        if (UiManager::Instance) UiManager::Instance->isEnd = true;
        session->CurrentDungeonTb = nullptr;
        // Leads to the teardown of this run; nothing of it is touched after.
        session->ChangeGameMode();
    } catch (const std::exception& error) {
        Debug::LogError(std::string("[Tower] 복귀 실패: ") + error.what());
    }
}

void InfiniteTowerRun::RestoreBossScale() {
    // The reference is taken and emptied in one step, so a repeat does nothing. The scale goes
    // back to 1 from the ENEMY_SCALE that SpawnBoss set.
    if (const Ref<MonsterControl> boss = std::exchange(_bossMc, nullptr); boss && boss->listener) {
        boss->listener->node->SetLocalScale(1);
    }
}

// ---- Texts ----

std::string InfiniteTowerRun::FloorText(int floorNo) {
    std::string text;
    try {
        text = Trim(Format(UiManager::GetText("Ui_Dungeon_Floor"), floorNo));
    } catch (const std::exception&) {
        text.clear();
    }
    // Covers both a failed lookup and a blank text: floor 12 then reads "12F", or "12F BOSS" if it
    // is a boss floor.
    if (text.empty()) text = std::to_string(floorNo) + "F";
    if (InfiniteTower::IsBossFloor(floorNo)) text += " BOSS";
    return text;
}

std::string InfiniteTowerRun::HudText() const {
    std::string text = Format("{0} {1}", InfiniteTower::Title(), FloorText(_floor));
    // Rounded up, so 12.2 seconds left reads 13 and 0 appears only once the time is really gone.
    if (_phase == Phase::Fighting && _limitSec > 0) text += Format("  {0:0}", std::ceil(_timeLeft));
    return text;
}

void InfiniteTowerRun::WriteBanner() {
    const Ref<UiManager> ui = UiManager::Instance;
    if (!ui) return;
    const std::string text = Format("{0} {1}", InfiniteTower::Title(), FloorText(_floor));
    SetLabel(ui->StageNameText, text);
    SetLabel(ui->m_tStage, text);
}

void InfiniteTowerRun::WriteHud(bool force) {
    const Ref<UiManager> ui = UiManager::Instance;
    // During the entrance the banner's text stays, unless the caller forces the write.
    if (!ui || !ui->m_tStage || (_phase == Phase::Entering && !force)) return;
    SetLabel(ui->m_tStage, HudText());
}

}  // namespace vorlane
