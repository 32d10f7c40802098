// Neutral bodies of classes that are declared but not built yet.

#include "game/modes/rift/CrystalBattleHud.h"
#include "game/modes/rift/CrystalBossPhaseControl.h"
#include "game/modes/rift/CrystalCycle.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/rift/CrystalShardManager.h"

namespace vorlane {

int CrystalManager::FragmentCount() const {
    return 0;
}

bool CrystalShardManager::IsDisplayActive() const {
    return false;
}

std::string CrystalManager::HelpText() {
    return {};
}

double CrystalBattleHud::BossHpMax() {
    return 0;
}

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

float CrystalBossPhaseControl::StatMulOf(Ref<MonsterControl> m) {
    return 1;
}

void CrystalManager::ReturnLobbyAfterBattle() {}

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

int CrystalManager::EffectiveStageForUi() {
    return 1;
}

void CrystalManager::OnBattleTimeout() {}

void CrystalManager::ClearForServerSwitch() {}

CrystalManager::Phase CrystalCycle::PhaseAt(std::int64_t ms) {
    return CrystalManager::Phase::Grow;
}

int CrystalShardManager::RestRewardPreview(int totalMin) {
    return 0;
}

int CrystalShardManager::GrantRestReward(int totalMin) {
    return 0;
}

int CrystalShardManager::GrantQuickReward() {
    return 0;
}

void CrystalManager::StartGuildBattle(int battleSec) {}

std::string CrystalManager::FormatNum(double value) {
    return std::to_string(static_cast<long long>(value));
}

}  // namespace vorlane
