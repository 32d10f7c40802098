// The rift battle's HUD: the boss grown by the rift's stage, the fever stun, the camera pulled back to hold both the
// hero and the boss, the boss gauge with its fever marks, the panel of best and current damage, and the ghosts.

#include "game/modes/rift/CrystalBattleHud.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Format.h"
#include "base/Numbers.h"
#include "engine/Time.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/CameraControl.h"
#include "game/battle/hud/UIBossTag.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/UiString.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/rift/CrystalBossPhaseControl.h"
#include "game/modes/rift/CrystalGhosts.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/rift/CrystalRemoteConfig.h"
#include "game/social/guild/GuildManager.h"
#include "game/stats/power/RaidDamageTotal.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"
#include "widgets/Slider.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

using Kind = CrystalManager::BattleKind;

constexpr Color kMarkGold{1, 0.82f, 0.48f, 1};
constexpr Color kMarkPassed{0.45f, 0.45f, 0.45f, 0.8f};
constexpr float kMarkWidth = 3;
constexpr float kMarkLabelWidth = 60;
constexpr float kMarkLabelHeight = 20;
// The rows of the panel are matched by height, and a label this far or farther from the value, in
// the panel's local units, doesn't count as its title.
constexpr int kMarkFont = 16;
constexpr float kRowDistanceMax = 30;
// Sits just under the largest 64-bit signed integer, about 9.22e18, so a damage total held in a
// double can be cut to it before the conversion.
constexpr double kRawCap = 9.2e18;

// Expects `pct` already multiplied by 100: 50 left of 200 is passed as 25, not 0.25.
std::string GaugeText(double rem, double max, double pct) {
    return Format("{0} / {1} ({2})", CrystalManager::FormatNum(rem), CrystalManager::FormatNum(max),
                  Utility::PercentText(pct, "#,0.00"));
}

}  // namespace

// With the cached maximum at zero, UpdateHud has nothing to fall back on while RaidHpMax is unset,
// and shows the waiting text instead of an older boss's health.
void CrystalBattleHud::ClearHpCache() {
    _lastHp = 0;
    _lastHpMax = 0;
}

// A positive configured value wins and is held to 0.3..8. Otherwise the scale grows in a straight
// line from stage 1: with a minimum of 1 and a step of 0.1, stage 4 gives 1.3. Stages below 1
// count as stage 1, and the upper limit can't fall below the minimum.
float CrystalBattleHud::BossScale(int stage) {
    const double v = CrystalRemoteConfig::StageVal(CrystalRemoteConfig::StageScale, stage);
    if (v > 0) return static_cast<float>(std::clamp(v, 0.3, 8.0));
    const float step = CrystalManager::BossScaleStep * static_cast<float>(std::max(stage - 1, 0));
    return std::min(CrystalManager::BossScaleMin + step,
                    std::max(CrystalManager::BossScaleMax, CrystalManager::BossScaleMin));
}

// Estimates how much of this battle's raw damage counts against the shared boss: the smallest of
// the raw damage, the hit cap, what is left of the week cap, and the boss's remaining health. With
// a maximum of 1000, caps of 10% and 30%, 250 already applied and the core closed, raw 80 gives
// min(80, 100, 50) = 50, if the boss has that much left.
double CrystalBattleHud::ProjectedApplied(const CrystalManager& cm, std::int64_t raw) {
    const auto rawD = static_cast<double>(raw);
    // Both caps are shares of the maximum health, so until that is known the raw damage goes
    // through uncapped.
    if (cm.RaidHpMax <= 0) return rawD;
    const double c = cm.CoreOpen ? CrystalManager::RaidCoreMul : 1.0;
    const double hitCap = std::max(1.0, std::floor(cm.RaidHpMax * CrystalManager::RaidCapHitPct));
    const double weekCap = std::max(1.0, std::floor(cm.RaidHpMax * CrystalManager::RaidCapWeekPct));
    // An open core widens the whole week cap, not just the part still unused. Damage already
    // applied beyond the cap leaves zero, not a negative share.
    const double left = std::max(0.0, c * weekCap - cm.RaidMyApplied);
    return std::max(0.0, std::min({rawD, c * hitCap, left, cm.RaidHp}));
}

bool CrystalBattleHud::BehindCameraOn() {
    return CrystalManager::CamBehind;
}

// Goes in a straight line from 1 at normal size to CAM_FAR_AT_MAX at BossScaleMax. If those were
// 1.6 and 3, a boss of scale 2 would give 1 + 1/2 * 0.6 = 1.3. Smaller bosses never pull the
// camera closer than 1, and the floor on the span prevents a division by zero.
float CrystalBattleHud::CameraFactor(float s) {
    const float span = std::max(CrystalManager::BossScaleMax - 1, 0.01f);
    return std::clamp(1 + (s - 1) / span * (CAM_FAR_AT_MAX - 1), 1.0f, CAM_FAR_AT_MAX);
}

std::string CrystalBattleHud::MarkLabel(float threshold) {
    // Rounding matters because a float threshold such as 0.7 is stored slightly low; cutting off
    // the fraction would print 69.
    return Utility::PercentText(ToText(RoundToInt(static_cast<double>(threshold) * 100)));
}

// `j` counts from zero and `feverPhase` from one, so phase 2 passes marks 0 and 1. A mark whose
// phase was reached stays passed even if the displayed ratio is above its threshold.
bool CrystalBattleHud::MarkPassed(float threshold, int j, double ratio, int feverPhase) {
    return ratio <= threshold || feverPhase >= j + 1;
}

// Personal battles are left out: they get none of this HUD's scaling, camera or gauge.
bool CrystalBattleHud::Wanted() const {
    const Ref<CrystalManager> cm = CrystalManager::Existing();
    if (!cm || !GameManager::Instance || !CrystalManager::IsCrystalBattle()) return false;
    return GameManager::Instance->CurrentGameMode == GAME_MODE::BOSS && cm->CurrentBattle != Kind::Personal;
}

// Turns Wanted into a start and an end, then does the frame's work in order. Begin must come first
// because the camera step builds on the values it saves; UpdateHud comes last because it may end
// the battle.
void CrystalBattleHud::OnLateFrame() {
    if (!Wanted()) {
        if (_active) End();
        return;
    }
    if (!_active) Begin();
    // Wanted has just found both objects non-null in this same call, which is what allows these
    // dereferences.
    CrystalManager& cm = *CrystalManager::Existing();
    GameManager& gm = *GameManager::Instance;
    ApplyBossScaleAndCamera(cm, gm);
    EnsureGhosts(cm, gm);
    ApplyBehindCamera(gm);
    UpdateHud(cm);
}

// Puts the camera, boss and panel back when the HUD is destroyed in the middle of a battle.
void CrystalBattleHud::OnDestroy() {
    if (_active) End();
}

void CrystalBattleHud::Begin() {
    _scaledBoss = nullptr;
    _active = true;
    _endRequested = false;
    _ghostTries = 0;
    _ghostNextTry = 0;
    const Ref<CrystalManager> cm = CrystalManager::Existing();
    if (cm && cm->CurrentBattle == Kind::Raid) CrystalGhosts::Prefetch(cm);
    _bossHpRatio = 1;
    _bossHpMax = 0;
    _raidTexts = {};
    ArrangeHud(true);
    if (const Ref<CameraControl> rig = CameraControl::Instance) {
        // Taken before the first camera step overwrites them. Every later frame computes from
        // these saved values, and End writes them back.
        _savedBossModePos = rig->BossModePos;
        _savedCamTarget = rig->m_Target;
    }
}

void CrystalBattleHud::End() {
    _active = false;
    _bossHpRatio = 1;
    _bossHpMax = 0;
    ArrangeHud(false);
    RestoreBehindCamera();
    // Has to run while _scaledBoss still names the boss that was given the phase control; the
    // pointer is cleared further down.
    CrystalBossPhaseControl::Detach(_scaledBoss);
    if (const Ref<CameraControl> rig = CameraControl::Instance) {
        rig->BossModePos = _savedBossModePos;
        if (_savedCamTarget) rig->m_Target = _savedCamTarget;
    }
    // A boss that the session has since replaced or pooled keeps the scale it has now.
    if (_scaledBoss && _scaledBoss->node->ActiveInHierarchy() && GameManager::Instance &&
        GameManager::Instance->m_Boss == _scaledBoss) {
        _scaledBoss->node->SetLocalScale(_bossOrigScale);
    }
    _scaledBoss = nullptr;
    if (_ghosts) _ghosts->node->Destroy();
    _ghosts = nullptr;
    // The tag is hidden only if ShowBossTag turned it on. The exchange also clears the flag, so
    // the next battle starts without a claim on it.
    if (std::exchange(_bossTagShown, false) && UiManager::Instance && UiManager::Instance->bossTag) {
        UiManager::Instance->bossTag->SetActive(false);
    }
    RestoreTitle(_goalTitle, _goalTitleOrig);
    RestoreTitle(_curTitle, _curTitleOrig);
}

// The break bar gives way to this HUD and returns at the end only in boss mode. The goal panel is
// kept in boss mode whether the HUD is on or off.
void CrystalBattleHud::ArrangeHud(bool on) {
    const Ref<UiManager> ui = UiManager::Instance;
    if (!ui) return;
    const bool boss = GameManager::Instance && GameManager::Instance->CurrentGameMode == GAME_MODE::BOSS;
    if (ui->BreakBarSlider) ui->BreakBarSlider->node->SetActive(boss && !on);
    if (ui->BossChallengeGoalObj) ui->BossChallengeGoalObj->SetActive(boss || on);
    if (!on) ClearPhaseMarks();
}

void CrystalBattleHud::ApplyBossScaleAndCamera(CrystalManager& cm, GameManager& gm) {
    const Ref<MonsterControl> boss = gm.m_Boss;
    if (!boss) return;
    const int stage = CrystalManager::EffectiveStageForUi();
    const float dayMul = CrystalRemoteConfig::DayOf(CrystalRemoteConfig::TodayDow()).scaleMul;
    // The day's multiplier is floored at 0.1, so a zero or negative setting can't flatten or
    // mirror the boss.
    const float s = BossScale(stage) * std::max(dayMul, 0.1f);
    // Runs once per boss, not per frame: the original scale is read before it is changed, and
    // reading it again later would multiply the growth. A boss swapped in during the battle
    // differs from _scaledBoss and gets the same treatment.
    if (boss != _scaledBoss) {
        _bossOrigScale = boss->node->LocalScale();
        boss->node->SetLocalScale(_bossOrigScale * s);
        _scaledBoss = boss;
        CrystalManager::ApplyBossDodge(boss, stage);
        CrystalBossPhaseControl::Attach(boss);
    }
    // Checked every frame, so a boss that leaves its stun while the fever lasts is stunned again
    // for the time left, at least one second.
    if (cm.CurrentBattle == Kind::Raid && CrystalManager::FeverActive() && !boss->isStun && !boss->m_isDead) {
        boss->Stun(static_cast<float>(std::max(CrystalManager::FeverRemainSec(), 1)), false);
    }
    const Ref<CameraControl> rig = CameraControl::Instance;
    const Ref<PlayerControl> player = PlayerControl::Instance;
    // Without a target saved at Begin there is nothing to hand back to the camera afterwards, so
    // its target and offset are left alone.
    if (!rig || !_savedCamTarget || !player) return;
    const float k = CameraFactor(s);
    // Scaled from the saved offset, not the current one, or the camera would drift farther each
    // frame. Height and depth grow while the sideways offset stays: (0, 10, -20) with a factor of
    // 1.3 becomes (0, 13, -26).
    rig->BossModePos = {_savedBossModePos.x, _savedBossModePos.y * k, _savedBossModePos.z * k};
    if (!_midTarget) _midTarget = Node::Create("CrystalCamMidTarget");
    if (_midTarget->Parent() != _savedCamTarget->Parent())
        _midTarget->SetParent(_savedCamTarget->Parent(), Keep::Local);
    // The camera follows a point halfway between the two: a hero at x = 0 and a boss at x = 10 put
    // it at x = 5.
    _midTarget->SetPosition((player->node->Position() + boss->node->Position()) * 0.5f);
    rig->m_Target = _midTarget;
}

void CrystalBattleHud::EnsureGhosts(CrystalManager& cm, GameManager& gm) {
    // Tries 0, 1 and 2 pass, so there are at most three attempts in a battle. Once a spawn returns
    // something, the first test stops the rest.
    if (_ghosts || _ghostTries > 2 || !gm.m_Boss || !cm.BattleStarted()) return;
    if (cm.CurrentBattle != Kind::Raid) return;
    const double now = Time::Unscaled();
    if (now < _ghostNextTry) return;
    ++_ghostTries;
    // The wait of one second runs on unscaled time, so slow motion or a pause doesn't stretch it.
    _ghostNextTry = now + 1;
    _ghosts = CrystalGhosts::Spawn(Ref<CrystalManager>(&cm), gm.m_Boss);
}

void CrystalBattleHud::ApplyBehindCamera(GameManager& gm) {
    const Ref<CameraControl> rig = CameraControl::Instance;
    const Ref<PlayerControl> player = PlayerControl::Instance;
    if (!rig || !player || !gm.m_Boss) return;
    // The setting is read each frame, so switching it off during a battle gives the old rotation
    // back at once.
    if (!CrystalManager::CamBehind) {
        RestoreBehindCamera();
        return;
    }
    // Saved only on the first frame behind the hero; a later save would record the rotation
    // written below.
    if (!_camRotSaved) {
        _savedCamRot = rig->node->Rotation();
        _camRotSaved = true;
    }
    const Vec3 p = player->node->Position();
    const Vec3 b = gm.m_Boss->node->Position();
    Vec3 d{b.x - p.x, 0, b.z - p.z};
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    // Height is dropped so the camera stays level behind the hero. When the two stand within 0.1
    // of each other the direction is meaningless and +Z is used, avoiding a division by zero.
    d = length > 0.1f ? d * (1 / length) : Vec3{0, 0, 1};
    // With the hero at the origin, the boss at (0, 0, 10), a distance of 5 and a height of 3, the
    // camera stands at (0, 3, -5), with the hero between it and the boss.
    const Vec3 at = p - d * CrystalManager::CamBehindDist + Vec3{0, CrystalManager::CamBehindHeight, 0};
    rig->node->SetPosition(at);
    rig->node->SetRotation(Quat::Look(b + Vec3{0, CrystalManager::CamBehindLookH, 0} - at));
}

// Does nothing unless a rotation was saved, so End can call it whether or not the behind view was
// used. The flag is cleared even if the camera is gone, so an old rotation isn't applied later.
void CrystalBattleHud::RestoreBehindCamera() {
    if (!_camRotSaved) return;
    if (CameraControl::Instance) CameraControl::Instance->node->SetRotation(_savedCamRot);
    _camRotSaved = false;
}

void CrystalBattleHud::ShowBossTag(UiManager& ui) {
    const Ref<UIBossTag> tag = ui.bossTag;
    // A tag that is already up returns before the flag is set, which leaves it to whoever showed
    // it when this HUD ends.
    if (!tag || tag->IsShown()) return;
    // A dead hero's tag is not brought back, although this is called on every frame.
    if (PlayerControl::Instance && PlayerControl::Instance->m_isDead) return;
    tag->SetActive(true);
    _bossTagShown = true;
}

// `max` must be above zero; the callers floor it at 1. The bar takes a fraction and the text a
// percentage: 250 of 1000 gives 0.25 and 25.
void CrystalBattleHud::CommonGauge(UiManager& ui, double rem, double max) {
    if (!ui.bossTag) return;
    ShowBossTag(ui);
    const double ratio = rem / max;
    ui.bossTag->SetGaugeOverride(static_cast<float>(ratio), GaugeText(rem, max, rem * 100 / max));
    UpdatePhaseMarks(ui, ratio);
}

// Practice and guild battles fill the panel and return early. What follows them is the raid, where
// health may be live, remembered or still unknown.
void CrystalBattleHud::UpdateHud(CrystalManager& cm) {
    const Ref<UiManager> uiRef = UiManager::Instance;
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!uiRef || !account) return;
    UiManager& ui = *uiRef;
    const double dmg = RaidDamageTotal::Max(account->BossChallengeDamage);
    FindTitles(ui);
    const auto best = [] { return UiText::Get("UiMsg_Crystal_116", "Best 데미지", "Best"); };
    const auto current = [] { return UiText::Get("UiMsg_Crystal_117", "현재 데미지", "Current"); };

    if (cm.CurrentBattle == Kind::Practice) {
        const double practiceBest = CrystalManager::PracticeBest();
        SetText(_goalTitle, best());
        SetText(ui.BossChallengeGoalValueTxt, "[FFD27A]" + Utility::ToPowerString(practiceBest) + "[-]");
        SetText(_curTitle, current());
        SetText(ui.BossChallengeCurrentValueTxt,
                (dmg > practiceBest ? "[00FF00]" : "[FF6060]") + Utility::ToPowerString(dmg) + "[-]");
        const int stage = CrystalManager::EffectiveStageForUi();
        const double max = std::max(1.0, CrystalRemoteConfig::RaidHpOf(stage, CrystalRemoteConfig::TodayDow(), 0));
        const double rem = std::max(0.0, max - dmg);
        _bossHpMax = max;
        _bossHpRatio = rem / max;
        CommonGauge(ui, rem, max);
        return;
    }
    if (cm.CurrentBattle == Kind::Guild) {
        const Ref<GuildManager> guild = GuildManager::Existing();
        // Without guild data the maximum is 1 and the health 0, which draws an empty gauge instead
        // of dividing by zero.
        const double max = std::max(1.0, guild ? guild->BossHpMax : 1.0);
        const double hp = guild ? guild->BossHp : 0.0;
        // The damage of the battle in progress is taken off the guild's last known health, so the
        // gauge moves with each hit.
        const double rem = std::max(0.0, hp - dmg);
        _bossHpMax = max;
        _bossHpRatio = rem / max;
        SetText(_goalTitle, UiText::Get("UiMsg_Guild_043", "길드 보스", "Guild Boss"));
        SetText(
            ui.BossChallengeGoalValueTxt,
            "[FFD27A]" +
                Utility::FmtSafe(UiText::Get("UiMsg_Guild_044", "{0}단계", "Stage {0}"), guild ? guild->BossStage : 1) +
                "[-]");
        SetText(_curTitle, current());
        SetText(ui.BossChallengeCurrentValueTxt, "[00FF00]" + Utility::ToPowerString(dmg) + "[-]");
        CommonGauge(ui, rem, max);
        return;
    }

    double hp = 0, max = 0;
    if (cm.RaidHpMax > 0) {
        // Live health also refreshes the cache, which keeps the gauge steady if RaidHpMax later
        // drops to zero for a while.
        hp = _lastHp = cm.RaidHp;
        max = _lastHpMax = cm.RaidHpMax;
    } else if (_lastHpMax > 0) {
        hp = _lastHp;
        max = _lastHpMax;
        // The remembered numbers are only a stopgap, so the real ones are asked for on each frame
        // spent here.
        cm.ReconcileSubscription();
        cm.EnsureRaidHp();
    } else {
        if (ui.bossTag) {
            // With no health known at all, the gauge stands full under a waiting text, and the
            // titles and damage values aren't touched.
            ShowBossTag(ui);
            ui.bossTag->SetGaugeOverride(1, cm.RaidHpWaitText());
        }
        cm.ReconcileSubscription();
        cm.EnsureRaidHp();
        return;
    }
    const double applied = ProjectedApplied(cm, SaturatingCast<std::int64_t>(std::min(dmg, kRawCap)));
    const double rem = std::max(0.0, hp - applied);
    _bossHpRatio = max <= 0 ? 1 : rem / max;
    _bossHpMax = max;
    const double bestRaw = CrystalManager::RaidMyBestRaw;
    // -1 means no fever, which keeps it apart from a fever in its last second with 0 left; that
    // one still shows the countdown.
    const int feverLeft = CrystalManager::FeverActive() ? CrystalManager::FeverRemainSec() : -1;
    // These values and the language decide whether the strings are built again. A new number in
    // the texts has to be added here too, or its changes won't trigger a rebuild.
    RaidTexts now{.shown = {rem, max, dmg, bestRaw, static_cast<double>(feverLeft)},
                  .language = static_cast<int>(Utility::Language())};
    if (!(now == _raidTexts)) {
        // Every frame of a raid shows the same numbers most of the time; they are written out only when they change.
        const double pct = max <= 0 ? 0 : rem * 100 / max;
        if (feverLeft >= 0) {
            now.gauge =
                Utility::FmtSafe(UiText::Get("UiMsg_Crystal_118", "[FFD27A]피버 ×2 {0:00}:{1:00}[-]  {2} ({3:#,0.00}%)",
                                             "[FFD27A]FEVER x2 {0:00}:{1:00}[-]  {2} ({3:#,0.00}%)"),
                                 feverLeft / 60, feverLeft % 60, CrystalManager::FormatNum(rem), pct);
        } else {
            now.gauge = GaugeText(rem, max, pct);
        }
        // Once the current damage passes the stored best, the best shown climbs with it.
        now.goal = "[FFD27A]" + Utility::ToPowerString(std::max(bestRaw, dmg)) + "[-]";
        now.current = (dmg > bestRaw ? "[00FF00]" : "[FFFFFF]") + Utility::ToPowerString(dmg) + "[-]";
        now.best = best();
        now.currentTitle = current();
        _raidTexts = std::move(now);
    }
    if (ui.bossTag) {
        ShowBossTag(ui);
        ui.bossTag->SetGaugeOverride(max <= 0 ? 0.0f : static_cast<float>(rem / max), _raidTexts.gauge);
        UpdatePhaseMarks(ui, rem / std::max(1.0, max));
    }
    SetText(_goalTitle, _raidTexts.best);
    SetText(ui.BossChallengeGoalValueTxt, _raidTexts.goal);
    SetText(_curTitle, _raidTexts.currentTitle);
    SetText(ui.BossChallengeCurrentValueTxt, _raidTexts.current);
    // Requiring some damage keeps a battle from ending on its first frame when the boss's health
    // already reads zero. The flag holds until the next Begin, since this condition stays true on
    // later frames.
    if (rem <= 0 && dmg > 0 && !_endRequested) {
        // The raid's share of the boss is spent: the battle ends as if its time had run out, once.
        _endRequested = true;
        cm.OnBattleTimeout();
    }
}

void CrystalBattleHud::EnsurePhaseMarks(UiManager& ui) {
    // A filled list means the marks exist, so this builds them once per battle and retries on
    // later frames while the bar isn't ready.
    if (!_phaseMarks.empty() || !ui.bossTag || !ui.bossTag->bossHp) return;
    const Ref<PictureWidget> fg = ui.bossTag->bossHp->fill;
    if (!fg || CrystalManager::FeverPhases.empty()) return;
    const Ref<Node> bar = ui.bossTag->bossHp->node;
    const Ref<UiElement> box = UiElement::Of(bar);
    if (!box) return;
    // The bar's own box: the fill's changes with the health.
    const float w = box->Width();
    const float h = box->Height();
    for (std::size_t j = 0; j < CrystalManager::FeverPhases.size(); ++j) {
        const float p = CrystalManager::FeverPhases[j];
        // The bar's origin is its centre: with a width of 400, a threshold of 0.7 lands at -200 +
        // 280 = 80.
        const float x = -w / 2 + p * w;
        const auto line = Theme::Solid(bar, Format("CrystalPhaseMark{0}", j), kMarkGold, {x, 0, kMarkWidth, h + 10});
        // The two lists grow in step, one kept for destroying the marks and the other for
        // colouring them. UpdatePhaseMarks relies on each line being followed directly by its
        // label.
        _phaseMarks.push_back(line);
        _phaseMarkWidgets.push_back(Ref<Widget>(line));
        if (ui.ModeTimeTxt) {
            const auto label = Theme::Caption(bar, Format("CrystalPhaseMarkTxt{0}", j), "",
                                              {x, -h / 2 - kMarkLabelHeight / 2 - 2, kMarkLabelWidth, kMarkLabelHeight})
                                   .Font(kMarkFont)
                                   .Lines(1);
            label->SetText(MarkLabel(p));
            label->SetColor(kMarkGold);
            _phaseMarks.push_back(label);
            _phaseMarkWidgets.push_back(Ref<Widget>(label));
        }
    }
}

void CrystalBattleHud::UpdatePhaseMarks(UiManager& ui, double ratio) {
    EnsurePhaseMarks(ui);
    // Must match how the marks were built: a line and a label each when ModeTimeTxt exists,
    // otherwise just a line. With two per mark, the label of mark 1 is at 1 * 2 + 1 = 3.
    const std::size_t per = ui.ModeTimeTxt ? 2 : 1;
    for (std::size_t j = 0; j < CrystalManager::FeverPhases.size(); ++j) {
        const bool passed =
            MarkPassed(CrystalManager::FeverPhases[j], static_cast<int>(j), ratio, CrystalManager::FeverPhase);
        for (std::size_t k = 0; k < per; ++k) {
            const std::size_t at = j * per + k;
            // Also covers the frames before the marks are built, when the list is still empty.
            if (at < _phaseMarkWidgets.size() && _phaseMarkWidgets[at]) {
                _phaseMarkWidgets[at]->SetColor(passed ? kMarkPassed : kMarkGold);
            }
        }
    }
}

// Emptying the lists matters as much as destroying the marks, since EnsurePhaseMarks builds new
// ones only when _phaseMarks is empty.
void CrystalBattleHud::ClearPhaseMarks() {
    for (const Ref<Node>& mark : _phaseMarks) {
        if (mark) mark->Destroy();
    }
    _phaseMarks.clear();
    _phaseMarkWidgets.clear();
}

void CrystalBattleHud::FindTitles(UiManager& ui) {
    // The search repeats each frame until at least one title turns up, then stops for good while
    // that label lives.
    if (!ui.BossChallengeGoalObj || (_titlesSearched && (_goalTitle || _curTitle))) return;
    _titlesSearched = true;
    _goalTitle = NearestRowLabel(ui.BossChallengeGoalObj, ui.BossChallengeGoalValueTxt, ui);
    _curTitle = NearestRowLabel(ui.BossChallengeGoalObj, ui.BossChallengeCurrentValueTxt, ui);
    for (const auto& [title, orig] : {std::pair{_goalTitle, &_goalTitleOrig}, {_curTitle, &_curTitleOrig}}) {
        if (!title) continue;
        *orig = title->Text();
        // Its key would write its own text back whenever the panel is shown again.
        if (const Ref<UiString> binding = title->node->Get<UiString>()) binding->SetEnabled(false);
    }
}

// Finds a title by position, not by name: the label whose height in the root's space is closest to
// the value's. For a value at 100, a label at 96 wins and one at 60 is out of range. On a tie the
// first one met stays, and null comes back when none is near enough.
Ref<Label> CrystalBattleHud::NearestRowLabel(Ref<Node> root, Ref<Label> value, UiManager& ui) {
    if (!root || !value) return nullptr;
    const float valueY = root->PointToLocal(value->node->Position()).y;
    Ref<Label> nearest;
    float bestGap = kRowDistanceMax;
    for (const Ref<Label>& label : root->GetAllInChildren<Label>()) {
        // Both value labels are skipped, or each value would find itself with a gap of zero.
        if (label == ui.BossChallengeGoalValueTxt || label == ui.BossChallengeCurrentValueTxt) continue;
        const float gap = std::abs(root->PointToLocal(label->node->Position()).y - valueY);
        if (gap < bestGap) {
            bestGap = gap;
            nearest = label;
        }
    }
    return nearest;
}

void CrystalBattleHud::RestoreTitle(Ref<Label> l, const std::string& orig) {
    if (!l) return;
    // A title that shows a text key writes it again, in the language now chosen.
    if (const Ref<UiString> binding = l->node->Get<UiString>()) {
        binding->SetEnabled(false);
        // Undoes the switch-off made in FindTitles, before the key is written again.
        binding->SetEnabled(true);
        binding->SetText(binding->KEY);
    } else if (!orig.empty()) {
        l->SetText(orig);
    }
}

// Called every frame with mostly unchanged text, so the label is written only when the text
// differs.
void CrystalBattleHud::SetText(Ref<Label> l, const std::string& t) {
    if (l && l->Text() != t) l->SetText(t);
}

}  // namespace vorlane
