#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/RunState.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace vorlane {

namespace Tables {
struct Dungeon;
struct StageSpawn;
}  // namespace Tables

class InfiniteTowerStage;
class MonsterControl;
class ObjectControl;

/// One climb of the infinite tower: builds each floor, runs its timer, notices that it is cleared, and climbs on or
/// ends the climb. It also carries the climb's moving picture: the next floor's standins, the walks between floors and
/// the allies that follow the hero up the spiral.
class InfiniteTowerRun : public Component {
public:
    enum class Phase { Entering = 0, Fighting = 1, Climbing = 2, Ending = 3 };

    static constexpr float ENEMY_SCALE = 1.5F;
    static constexpr float EMPTY_CONFIRM_SEC = 2;
    static constexpr float RETURN_DELAY_SEC = 1.8F;
    static constexpr float HUD_EVERY = 0.25F;
    static constexpr float ALLY_CHECK_EVERY = 0.5F;
    static constexpr float TOAST_GAP = 2.8F;

    static constexpr float SWAP_MAX_SEC = 3;
    static constexpr float HIDE_FROM_CAM = 140;
    static constexpr float HIDE_MIN_DEG = 12;
    static constexpr float OUTLINE_SHOW_DEG = 80;
    static constexpr float WALK_V = 9;
    static constexpr float WALK_DEG_PER_SEC = 49.11067F;
    static constexpr std::array<float, 2> ALLY_LAG{8, 14};
    static constexpr std::array<float, 2> ALLY_DR{-0.8F, 0.8F};
    static constexpr float ALLY_BLEND_SEC = 0.45F;
    static constexpr float ENTRY_WALK_SEC = 2.0362175F;

    static inline Ref<InfiniteTowerRun> I;

    /// Replaces any run by a new one that starts at `floor` on its own copy of the tower row.
    static Ref<InfiniteTowerRun> Create(int startFloor, std::shared_ptr<Tables::Dungeon> floorRow, bool test);
    static void DestroyNow();

    void OnCheckStageStep();
    void OnBattleStart();
    void OnPlayerDead();
    void Teardown();

    /// The hero's entrance, in place of the portal.
    Routine WalkInCo();

    Phase GetPhase() const { return _phase; }
    std::string PhaseName() const;
    int Floor() const { return _floor; }
    int Slot() const { return _slot; }
    int ClearedThisRun() const { return _clearedThisRun; }
    float TimeLeft() const { return _timeLeft; }
    InfiniteTowerStage* Stage() const { return _stage.get(); }
    const Tables::Dungeon* Row() const { return _row.get(); }
    int StandinCount() const { return static_cast<int>(_standins.size()); }
    bool Swapping() const { return _swapping; }

    static bool IsStairFloor(int floorNo);
    static std::string FloorText(int floorNo);
    /// The floor's label on the HUD, with the time left while a limit runs.
    std::string HudText() const;

    /// A kind from a spawn group for an ordinary monster; the elite, last, is never one.
    static int NormalPick(const Tables::StageSpawn& group);

private:
    /// A motionless copy of one of the next floor's monsters, standing where it will stand.
    struct Standin {
        Ref<Node> go;
        std::string modelKey;
        int monIdx = 0;
        bool elite = false;
        bool boss = false;
        bool taken = false;
        float ang0 = 0;
        float ang1 = 0;
        float r = 0;
        bool started = false;
        bool arrived = false;
        float t0 = 0;
        float walkT = 0;
        float v = 0;
    };
    using StandinPtr = std::shared_ptr<Standin>;

    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroy() override;
    int LatePriority() const override { return 900; }

    // ---- Floors (InfiniteTowerRun.cpp) ----
    void BuildStage();
    void BeginFloor();
    int SpawnMonsters();
    int SpawnGroup(const Tables::StageSpawn* group, int count, bool withElite, bool useStandins, int offset);
    bool SpawnBoss();
    bool BossPending() const;
    void KillAdds();
    void FloorCleared();
    void EndWith(int reason);
    void SetResult(int reason);
    Routine ReturnCo();
    void WriteBanner();
    void WriteHud(bool force);
    void RestoreBossScale();
    void DisposeStage();
    void ReleaseEverything();

    // ---- Standins, walks and allies (InfiniteTowerClimb.cpp) ----
    void PlaceFor(int nf, int ns);
    void AddStandin(int monIdx, bool elite, bool boss, float a0, float a1, float r);
    void SetStandinAt(Standin& s, float ang);
    static void StandinOutline(Standin& s, bool show);
    void UpdateStandins();
    float StandinsWalk(bool on, float dur);
    void StandinsStep(float t, float total);
    static float HiddenShift(const Standin& s, float cam);
    static float NormalWalkSpeed(int monIdx);
    static float EnemyGameSpeed();
    StandinPtr TakeStandin(int j);
    static void ReleaseStandin(Standin& s);
    void ReleaseUntaken();
    void ClearStandins(bool includePairs);
    Routine ClimbCo(bool afterBoss);
    /// One frame of the hero's walk round the tower towards `to`, at the walking pace, his angle `a` put where
    /// `at` says; the allies follow. True on the frame that he arrives, where he and they stand still.
    bool WalkStep(const Ref<ObjectControl>& hero, float& a, float to, bool party, const std::function<Vec3(float)>& at);

    std::array<Ref<ObjectControl>, 2> Allies() const;
    void HideAllies();
    void AlliesWalk(bool on);
    void AlliesFollow(float a, float to);
    void RegroupAllies(int _slot);
    void LiftAllies(float lo, float hi, float ph);
    void FollowStairs();
    void ApplyAllyVisuals();
    void RestoreAllyVisuals();
    void CaptureAlly(Ref<Node> model);
    void SizeAllies();
    static float ModelHeight(Ref<ObjectControl> actor);
    void ResetModelHeights();
    void ResetAllyHeights();

    Phase _phase = Phase::Entering;
    std::shared_ptr<Tables::Dungeon> _row;
    std::unique_ptr<InfiniteTowerStage> _stage;
    int _floor = 1;
    int _slot = 0;
    float _timeLeft = 0;
    float _limitSec = 0;
    double _hudAt = 0;
    double _allyAt = 0;
    double _emptyAt = 0;
    int _clearedThisRun = 0;
    RoutineHandle _climbCo;
    RoutineHandle _returnCo;
    bool _killingAdds = false;
    Ref<MonsterControl> _bossMc;
    bool _timedOut = false;
    double _toastAt = 0;
    bool _stairFloor = false;
    float _climbShown = 0;
    std::vector<Ref<MonsterControl>> _spawned;
    bool _tornDown = false;

    std::vector<StandinPtr> _standins;
    int _standinFloor = 0;
    std::vector<std::pair<Ref<MonsterControl>, StandinPtr>> _pairs;
    bool _swapping = false;
    double _swapAt = 0;
    bool _standinsWalking = false;
    std::array<Vec3, 2> _allyFrom{};
    double _allyBlendAt = -1;
    std::array<float, 2> _allyLift{};
    /// Each ally model's own local scale and position, as first seen; keyed by the model, which they hold weakly.
    std::map<Node*, std::pair<Ref<Node>, Vec3>> _allyOrigScale;
    std::map<Node*, Vec3> _allyOrigPos;
    float _mercMul = 1;
    float _petFloat = 0;
    float _zrScale0 = 1;
    bool _allySized = false;
    Ref<Node> _mercT;

    static inline const bool kKept = RunState::Keep(I);
};

}  // namespace vorlane
