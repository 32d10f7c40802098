// Neutral bodies of classes that are declared but not built yet.

#include "game/ui/UiManager.h"

namespace vorlane {

// Gives a range of UiManager methods bodies that do next to nothing, so that their callers can run
// without the displays behind them. Most are empty and drop their arguments. The others keep the
// little that a caller can notice: a counter goes up, an end flag is set, a fixed value is
// returned, or a callback is run at once so that whatever waits for a tween goes on.
void UiManager::OnClickSleepModeOff() {}

void UiManager::RefreshEventNoti() {}

void UiManager::RefreshMenuContentNoti() {}

void UiManager::SetPlayerExpUI() {}

void UiManager::SetGoldInfoText() {}

void UiManager::SetDiaInfoText() {}

void UiManager::SetPuriInfoText() {}

void UiManager::SetDungeonCoinText() {}

void UiManager::SetMemoryStoneText() {}

void UiManager::SetKnowledgeStoneText() {}

void UiManager::SetMileageText() {}

void UiManager::SetAddGoodsUI(const Tables::Goods* goods, std::int64_t count) {}

void UiManager::SetFeverSlider() {}

void UiManager::PuriEffect() {}

// Returns at once whatever `seconds` is; nothing here measures how long the fever lasts.
void UiManager::ShowFeverStart(float seconds) {}

}  // namespace vorlane

#include "game/ui/UiManager.h"

namespace vorlane {

void UiManager::RefreshUI() {}

}  // namespace vorlane

#include "game/ui/UiManager.h"

namespace vorlane {

void UiManager::UpdateChallengeUI() {}

void UiManager::StartBossMatch() {}

void UiManager::SetClearCount(Ref<Label> label, std::string_view textkey) {
    // Counts the calls themselves. The label and the text key are not used, so the label keeps the
    // text it had.
    ++ClearCount;
}

// The reward, the items, the sweep flag and the multiplier are all dropped: this call neither
// shows nor grants anything.
void UiManager::SetDungeonReward(const Tables::Reward* reward, const OrderedMap<int, int>& items, bool isSweep,
                                 float expMul) {}

void UiManager::SetAddItemUI(const std::shared_ptr<InvenItem>& item) {}

void UiManager::SetAddItemBoxUI(const Tables::UseItem* useitem, int count) {}

void UiManager::SetAddMaterialUI(const Tables::Material* material, int count) {}

void UiManager::SetAddJewelUI(const Tables::Jewel* jewel, int count) {}

}  // namespace vorlane

#include "game/ui/UiManager.h"

namespace vorlane {

void UiManager::SetPlayerHpUI() {}

}  // namespace vorlane

#include "game/ui/UiManager.h"

namespace vorlane {

void UiManager::SetPlayerMpUI() {}

}  // namespace vorlane

#include "game/ui/UiManager.h"

namespace vorlane {

void UiManager::SetPlayerRankPower() {}

}  // namespace vorlane

#include "game/ui/UiManager.h"

namespace vorlane {

void UiManager::SetSkillTimerText() {}

}  // namespace vorlane

#include "game/ui/UiManager.h"

namespace vorlane {

void UiManager::SetSkillInfo() {}

}  // namespace vorlane

#include "game/ui/UiManager.h"

namespace vorlane {

void UiManager::LevelUp() {}

}  // namespace vorlane

#include "game/ui/UiManager.h"

namespace vorlane {

void UiManager::CheckStageProgressTime() {}

}  // namespace vorlane

#include "game/ui/UiManager.h"

namespace vorlane {

void UiManager::SetKillCountText() {}

}  // namespace vorlane

#include "game/ui/UiManager.h"

namespace vorlane {

void UiManager::TeamPowerUIRenewal(std::int64_t before) {}

}  // namespace vorlane

#include "game/ui/UiManager.h"

namespace vorlane {

void UiManager::SetReusltTraining(bool deadPlayer) {}

}  // namespace vorlane

#include "game/ui/UiManager.h"

namespace vorlane {

void UiManager::SetAddPieceUI(const Tables::Piece* piece, int count) {}

}  // namespace vorlane

#include "game/ui/UiManager.h"

namespace vorlane {

void UiManager::SetStageInfoText() {}

void UiManager::OpenExitPop() {}

// The empty SetAdd... methods above store nothing, so there is nothing of theirs to clear.
void UiManager::ClearQueuesInven() {}

void UiManager::ChangeAutoNextButtonImg(bool value) {}

void UiManager::InitTreasureGoblinTimer() {}

void UiManager::SetInitFever() {}

void UiManager::SetGameModeUI(GAME_MODE mode) {}

void UiManager::SetMyPortraitUI() {}

void UiManager::SetEnemyPortraitUI() {}

void UiManager::SetArenaBattleInfoUI() {}

void UiManager::ForceArenaAuto() {}

void UiManager::SetNotice(const std::string& text) {}

void UiManager::SetBuffDesc(const std::string& nameKey, const std::string& desc, int key, const std::string& caster) {}

bool UiManager::IsTreasureGoblinStage(int stageKey) {
    // The key is not looked up, so callers take their path for a stage without the goblin.
    return false;
}

int UiManager::GetPlayerLevel(std::uint64_t exp) {
    // The experience is not read: 0 and 1000000 both give level 1.
    return 1;
}

void UiManager::UISet(const Tables::Dungeon* dungeon, std::function<void()> callFinishedTween) {
    // Set before the callback runs, so that a callback which reads isEnd already finds it true.
    isEnd = true;
    // No tween is played, so the callback runs inside this call and has finished by the time UISet
    // returns.
    callFinishedTween();
}

void UiManager::UIAction(std::function<void()> callFinishedLoadTween) {
    // Also runs within the call. The test lets a caller pass no callback, since calling an empty
    // std::function throws.
    if (callFinishedLoadTween) callFinishedLoadTween();
}

}  // namespace vorlane
