#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/RunState.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace vorlane {

class CrystalGhosts;
class CrystalManager;
class GameManager;
class Label;
class MonsterControl;
class UiManager;
class Widget;

/// The HUD of a rift raid, practice or guild boss battle, on the rift manager's object: it scales the boss by the
/// rift's stage, pulls the camera back, drives the boss gauge from the shared, the stage's or the guild's health with
/// the fever marks, fills the damage panel, brings in the ghosts of other raiders, and restores all of it after.
class CrystalBattleHud : public Component {
public:
    static constexpr float CAM_FAR_AT_MAX = 2.0f;

    /// The boss's health that the HUD shows, at most; 0 when no rift battle runs.
    static double BossHpMax() { return _bossHpMax; }
    /// Remaining over maximum; 1 when no rift battle runs.
    static double BossHpRatio() { return _bossHpRatio; }
    /// Forgets the health shown, so that the next raid starts from the server's.
    static void ClearHpCache();

    /// The boss's scale factor at a rift stage.
    static float BossScale(int stage);
    /// How much of a battle's raw damage the raid would apply.
    static double ProjectedApplied(const CrystalManager& cm, std::int64_t raw);
    static bool BehindCameraOn();
    /// The camera's pull-back for a boss of scale `s`.
    static float CameraFactor(float s);
    /// A fever mark's label: its percentage, halves to the even neighbour.
    static std::string MarkLabel(float threshold);
    /// Whether the mark of threshold `j` is passed at that ratio or fever phase.
    static bool MarkPassed(float threshold, int j, double ratio, int feverPhase);

    bool Active() const { return _active; }
    const std::vector<Ref<Node>>& PhaseMarks() const { return _phaseMarks; }

private:
    void OnLateFrame() override;
    void OnDestroy() override;

    bool Wanted() const;
    void Begin();
    void End();
    void ArrangeHud(bool on);
    void ApplyBossScaleAndCamera(CrystalManager& cm, GameManager& gm);
    void EnsureGhosts(CrystalManager& cm, GameManager& gm);
    void ApplyBehindCamera(GameManager& gm);
    void RestoreBehindCamera();
    void UpdateHud(CrystalManager& cm);
    void CommonGauge(UiManager& ui, double rem, double max);
    void ShowBossTag(UiManager& ui);
    void EnsurePhaseMarks(UiManager& ui);
    void UpdatePhaseMarks(UiManager& ui, double ratio);
    void ClearPhaseMarks();
    void FindTitles(UiManager& ui);
    static Ref<Label> NearestRowLabel(Ref<Node> root, Ref<Label> value, UiManager& ui);
    static void RestoreTitle(Ref<Label> l, const std::string& orig);
    static void SetText(Ref<Label> l, const std::string& t);

    bool _active = false;
    bool _endRequested = false;
    Ref<MonsterControl> _scaledBoss;
    Vec3 _bossOrigScale{1, 1, 1};
    Vec3 _savedBossModePos;
    Ref<Node> _savedCamTarget;
    Ref<Node> _midTarget;
    Quat _savedCamRot;
    bool _camRotSaved = false;
    Ref<Label> _goalTitle, _curTitle;
    std::string _goalTitleOrig, _curTitleOrig;
    bool _titlesSearched = false;
    Ref<CrystalGhosts> _ghosts;
    int _ghostTries = 0;
    double _ghostNextTry = 0;
    bool _bossTagShown = false;
    std::vector<Ref<Node>> _phaseMarks;
    std::vector<Ref<Widget>> _phaseMarkWidgets;
    /// What the raid's texts were last written from, and those texts: they are formatted again only when it changes.
    struct RaidTexts {
        std::array<double, 5> shown{};
        int language = -1;
        std::string gauge, goal, current, best, currentTitle;
        bool operator==(const RaidTexts& other) const { return shown == other.shown && language == other.language; }
    };
    RaidTexts _raidTexts;

    static inline double _bossHpRatio = 1;
    static inline double _bossHpMax = 0;
    static inline double _lastHp = 0, _lastHpMax = 0;
    static inline const bool kKept = RunState::Keep(_bossHpRatio, _bossHpMax, _lastHp, _lastHpMax);
};

}  // namespace vorlane
