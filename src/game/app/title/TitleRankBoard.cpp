/*
 * Waits for the rankings, asks for the leaders by power and writes them into the rows that
 * BuildLayout made. The row lists run in parallel, one index for one row, and the length of
 * RankObjList also sets how many rankers are asked for. Filling the rows and turning the screen
 * both end in a new stacking.
 */
#include "game/app/title/TitleRankBoard.h"

#include "game/actions/NetworkManager.h"
#include "game/content/hero/CharProfileSlot.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/social/arena/RankingManager.h"
#include "game/ui/layout/UIOrientationAdapter.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

constexpr float kPollSeconds = 0.5f;
constexpr float kPatienceSeconds = 15;

bool AreRankingsReady() {
    return RankingManager::Instance && RankingManager::Instance->IsReady();
}

}  // namespace

void TitleRankBoard::OnCreate() {
    BuildLayout();
    UIOrientationAdapter::OnOrientationChanged().Add(Ref(this), [this] { PortraitNormalizeRankBoard(); });
}

Routine TitleRankBoard::SetTitleRankingRoutine() {
    // Polls every half second, at most 30 times. After 15 seconds the request goes out even if the
    // rankings are still not ready.
    for (float waited = 0; !AreRankingsReady() && waited < kPatienceSeconds; waited += kPollSeconds) {
        co_await Seconds(kPollSeconds);
    }
    if (RankObjList.empty()) co_return;
    // Show turns experience into a level, and the title can get here before the preload has
    // brought the Exp table.
    if (Tables::Exp::data().empty()) DataTableLoader::LoadTableByName("Exp");
    NetworkManager::Instance()->GetLeaderBoard("world", "POWER", static_cast<int>(RankObjList.size()),
                                               Bind(&TitleRankBoard::Show));
}

void TitleRankBoard::Show(const Rankers& rankers) {
    const std::string powerFormat = UiText::Title("UI_Title_RankPower", "전투력 : {0}", "Power : {0}");
    for (std::size_t i = 0; i < RankObjList.size(); ++i) {
        // With three rankers, rows 4 and 5 are hidden. A ranker without a profile keeps its row,
        // but its picture, level and power are left untouched.
        const bool filled = i < rankers.size() && rankers[i];
        RankObjList[i]->SetActive(filled);
        if (!filled) continue;

        const auto& profile = rankers[i]->xbase;
        RankNickList[i]->SetText(profile ? UiText::Nickname(profile->NickName) : "");
        if (!profile) continue;
        RankProfileList[i]->SetRankProfile(profile->ProfileImage, profile->ProfileSideImage);
        RankLevelList[i]->SetText(Format("Lv.{0}", AccountManager::LevelFromExpLinear(profile->Exp)));
        RankPowerList[i]->SetText(Format(powerFormat, Utility::PowerText(profile->Power)));
    }
    PortraitNormalizeRankBoard();
}

}  // namespace vorlane
