// Neutral bodies of classes that are declared but not built yet.

#include "game/content/events/ShellEventManager.h"

namespace vorlane {

int ShellEventManager::ShellCount() const {
    return 0;
}

bool ShellEventManager::IsDisplayActive() const {
    return false;
}

std::string ShellEventManager::IconName() const {
    return {};
}

}  // namespace vorlane

#include "game/content/events/GrowthBoost.h"

namespace vorlane {

std::int64_t GrowthBoost::Preview(Src source, std::int64_t amount, int key) {
    return amount;
}

}  // namespace vorlane

#include "game/content/events/CoinBoost.h"
#include "game/content/events/GrowthBoost.h"
#include "game/content/events/UsageCounter.h"

namespace vorlane {

int CoinBoost::ArenaCoin(bool isWin, int baseAmount) {
    return baseAmount;
}

void GrowthBoost::ApplyDict(Src source, OrderedMap<int, int>& rewards) {}

void UsageCounter::SpendMaterial(int key, std::int64_t amount, const std::string& reason) {}

void UsageCounter::SpendJewel(int key, std::int64_t amount, const std::string& reason) {}

}  // namespace vorlane

#include "game/content/events/ClawbackDebt.h"

namespace vorlane {

std::int64_t ClawbackDebt::PayFrom(const std::string& kind, std::int64_t gain) {
    return gain;
}

int ClawbackDebt::PayFromDurable(const std::string& kind, int gain) {
    return gain;
}

}  // namespace vorlane

#include "game/content/events/UsageCounter.h"

namespace vorlane {

void UsageCounter::SpendGoods(int goodsKey, std::int64_t amount) {}

void UsageCounter::SpendKey(const std::string& prefix, int key, std::int64_t amount) {}

void UsageCounter::Flush() {}

}  // namespace vorlane

#include "game/content/events/GrowthBoost.h"

namespace vorlane {

int GrowthBoost::Apply(Src source, int amount, int key) {
    return amount;
}

void GrowthBoost::NoteLogin(double awaySec) {}

}  // namespace vorlane

#include "game/content/events/UIAttendance.h"

namespace vorlane {

void UIAttendance::CreateSlot() {}

}  // namespace vorlane

#include "game/content/events/UIEvent.h"

namespace vorlane {

void UIEvent::RefreshAccessTime() {}

void UIEvent::RebuildSpecialAttendance() {}

void UIEvent::RebuildHotTimeSlots() {}

void UIEvent::CheckMainNoti() {}

}  // namespace vorlane

#include "base/Format.h"
#include "game/content/events/ClawbackDebt.h"

namespace vorlane {

std::string ClawbackDebt::Display(const std::string& kind, std::int64_t have) {
    return Format("{0:#,0}", have);
}

}  // namespace vorlane

#include "game/content/events/FirstDays.h"

namespace vorlane {

int FirstDays::DayIndex() {
    return 0;
}

}  // namespace vorlane

#include "game/content/events/HalloweenDecor.h"

namespace vorlane {

void HalloweenDecor::OnMapShown(const Map& map) {}

}  // namespace vorlane

#include "game/content/events/CoinBoost.h"

namespace vorlane {

std::vector<int> CoinBoost::BoxCounts(const std::vector<int>& itemKeys, const std::vector<int>& counts) {
    return counts;
}

}  // namespace vorlane

#include "game/content/events/CoinBoxChance.h"

namespace vorlane {

float CoinBoxChance::Rate(int itemKey, float rate) {
    return rate;
}

}  // namespace vorlane

#include "game/content/events/GrowthBoost.h"

namespace vorlane {

std::int64_t GrowthBoost::Apply(Src source, std::int64_t amount, int key) {
    return amount;
}

}  // namespace vorlane

#include "game/content/events/GrowthBoost.h"

namespace vorlane {

void GrowthBoost::MultiplyDrops(std::vector<const Tables::Drops*>& drops) {}

}  // namespace vorlane

#include "game/content/events/FirstDays.h"

namespace vorlane {

std::string FirstDays::ExitTeaser() {
    return {};
}

}  // namespace vorlane

#include "game/content/events/FirstDaysHud.h"

namespace vorlane {

void FirstDaysHud::Ensure() {}

}  // namespace vorlane

#include "game/content/events/HotTimeExtra.h"

namespace vorlane {

std::string HotTimeExtra::TitleKeyNow() {
    return "txt_OpenEvent_HotTime";
}

}  // namespace vorlane

#include "game/content/events/EventPopupManager.h"

namespace vorlane {

void EventPopupManager::FetchAndShow(bool force) {}

}  // namespace vorlane

#include "game/content/events/HotTimeAutoGrant.h"

namespace vorlane {

void HotTimeAutoGrant::Tick() {}

bool HotTimeAutoGrant::RewardClaimable() {
    return false;
}

}  // namespace vorlane

#include "game/content/events/HotTimeExtra.h"

namespace vorlane {

bool HotTimeExtra::IsActive(const DateTime& now) {
    return false;
}

}  // namespace vorlane

#include "game/content/events/EventSpendTab.h"

namespace vorlane {

bool EventSpendTab::Claimable() {
    return false;
}

}  // namespace vorlane

#include "game/content/events/EventOpsTab.h"

namespace vorlane {

bool EventOpsTab::AnyClaimable() {
    return false;
}

}  // namespace vorlane

#include "game/content/events/UIAccessTimeEvent.h"

namespace vorlane {

void UIAccessTimeEvent::UpdateSlotState() {}

}  // namespace vorlane

#include "game/content/events/UIEvent.h"

namespace vorlane {

const Tables::Attendance* UIEvent::AmHotTime() {
    return Tables::Attendance::Get(40001);
}

const Tables::Attendance* UIEvent::PmHotTime() {
    return Tables::Attendance::Get(40002);
}

}  // namespace vorlane

#include "game/content/events/GrowthBoost.h"

namespace vorlane {

void GrowthBoost::Refresh() {}

}  // namespace vorlane

#include "game/content/events/OpsOrder.h"

namespace vorlane {

void OpsOrder::Tick() {}

bool OpsOrder::UploadAllowed(bool takeOver) {
    return true;
}

void OpsOrder::AddRcheck(Json& node, const CloudSnapshot& snapshot, std::int64_t clientTs) {}

void OpsOrder::OnUploadFailed(CloudSyncManager::UploadFailReason reason) {}

void OpsOrder::OnSnapshotApplied(const OrderedMap<std::string, std::string>& strPrefs) {}

}  // namespace vorlane

#include "game/content/events/FirstDays.h"

namespace vorlane {

const Tables::Reward* FirstDays::TomorrowAttendanceReward() {
    return nullptr;
}

std::string FirstDays::RewardText(const Tables::Reward* reward) {
    return {};
}

std::optional<DateTime> FirstDays::ChestReadyLocal() {
    return std::nullopt;
}

double FirstDays::ChestRemain() {
    return -1;
}

std::string FirstDays::ChestRewardText() {
    return {};
}

}  // namespace vorlane

#include "game/content/events/GrowthBoost.h"

namespace vorlane {

float GrowthBoost::RestMul(int totalMin) {
    return 1;
}

bool GrowthBoost::Excluded(int key) {
    return false;
}

}  // namespace vorlane

#include "game/content/events/CoinBoost.h"

namespace vorlane {

void CoinBoost::RestBoxes(OrderedMap<int, int>& drops, int totalMin) {}

}  // namespace vorlane

#include "game/content/events/ShellEventManager.h"

namespace vorlane {

int ShellEventManager::RestRewardPreview(int totalMin) {
    return 0;
}

int ShellEventManager::GrantRestReward(int totalMin) {
    return 0;
}

int ShellEventManager::GrantQuickReward() {
    return 0;
}

int ShellEventManager::QuickRewardPreview() {
    return 0;
}

}  // namespace vorlane
