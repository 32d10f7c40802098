// Neutral bodies of classes that are declared but not built yet.

#include "game/modes/rift/CrystalManager.h"

namespace vorlane {

int CrystalManager::FragmentCount() const {
    return 0;
}

}  // namespace vorlane

#include "game/modes/rift/CrystalShardManager.h"

namespace vorlane {

bool CrystalShardManager::IsDisplayActive() const {
    return false;
}

}  // namespace vorlane

#include "game/modes/rift/CrystalManager.h"

namespace vorlane {

std::string CrystalManager::HelpText() {
    return {};
}

}  // namespace vorlane

#include "game/modes/rift/CrystalBattleHud.h"

namespace vorlane {

double CrystalBattleHud::BossHpMax() {
    return 0;
}

}  // namespace vorlane

#include "game/modes/rift/CrystalManager.h"

namespace vorlane {

bool CrystalManager::IsCrystalBattle() {
    return false;
}

float CrystalManager::RaidDefFloor() {
    return 0;
}

float CrystalManager::RaidDebuffCap() {
    return 0;
}

float CrystalManager::RaidStunResist() {
    return 0;
}

}  // namespace vorlane

#include "game/modes/rift/CrystalBossPhaseControl.h"

namespace vorlane {

float CrystalBossPhaseControl::StatMulOf(Ref<MonsterControl> m) {
    return 1;
}

}  // namespace vorlane

#include "game/modes/rift/CrystalManager.h"

namespace vorlane {

void CrystalManager::ReturnLobbyAfterBattle() {}

}  // namespace vorlane

#include "game/modes/rift/CrystalManager.h"

namespace vorlane {

std::int64_t CrystalManager::CurrentBattleGoal() const {
    return 0;
}

void CrystalManager::OnBattleStarted() {}

void CrystalManager::OnReturnLobby(bool exitByUser) {}

bool CrystalManager::ConsumeReturnToHub() {
    return false;
}

double CrystalBattleHud::BossHpRatio() {
    return 1;
}

}  // namespace vorlane

#include "game/modes/rift/CrystalManager.h"

namespace vorlane {

int CrystalManager::EffectiveStageForUi() {
    return 1;
}

void CrystalManager::OnBattleTimeout() {}

}  // namespace vorlane

#include "game/modes/rift/CrystalManager.h"

namespace vorlane {

void CrystalManager::ClearForServerSwitch() {}

}  // namespace vorlane

#include "game/modes/rift/CrystalCycle.h"

namespace vorlane {

CrystalManager::Phase CrystalCycle::PhaseAt(std::int64_t ms) {
    return CrystalManager::Phase::Grow;
}

}  // namespace vorlane

#include "game/modes/rift/CrystalShardManager.h"

namespace vorlane {

int CrystalShardManager::RestRewardPreview(int totalMin) {
    return 0;
}

int CrystalShardManager::GrantRestReward(int totalMin) {
    return 0;
}

int CrystalShardManager::GrantQuickReward() {
    return 0;
}

}  // namespace vorlane
