/*
 * Sweeps several dungeons in one go. Run collects the jobs and either asks through a popup or
 * starts CoRun straight away. CoRun works through the jobs one after another: AskForSweep spends a
 * job's tickets, adds its reward to the one SweepSummary they share, and waits for the dungeon
 * data to be loaded again before the next job begins. While that lasts, _running and the window's
 * isNetworking are set, and Run does nothing as long as it finds either of them set.
 */
#include "game/content/stages/DungeonSweepAll.h"

#include "base/Format.h"

#include "base/ScopeGuard.h"
#include "base/Strings.h"
#include "game/actions/NetworkManager.h"
#include "game/content/stages/UIDungeon.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

using RewardMap = NetworkManager::RewardMap;

/// Spends the job's tickets and grants what they pay for to `summary`, in the same moment. Leaves the items in
/// `answer`, which stays empty when the tickets are short.
Routine AskForSweep(DungeonSweepAll::Job job, SweepSummary* summary, RewardMap* answer) {
    // The optional tells "not answered yet" from "answered with nothing": an empty map still ends
    // the wait below, and the sweep then stops without a score or a reload.
    const auto items = std::make_shared<std::optional<RewardMap>>();
    {
        const auto whole = SaveTransaction::Scope();
        // Job types count from 1, the service's from 0, so type 1 is sent as 0. Collect has
        // checked that ClearReward has a first entry.
        NetworkManager::Instance()->DungeonClear(job.type - 1, job.last->Floor, job.last->ClearReward.front(),
                                                 job.count, [items, summary, job](const RewardMap& given) {
                                                     *items = given;
                                                     if (!given.empty()) summary->Grant(*job.last, job.count, given);
                                                 });
        // The experience is kept in the profile, which no grant saves by itself.
        LocalDataManager::Instance()->SaveCharacterProfile();
    }
    co_await Until([items] { return items->has_value(); });
    *answer = std::move(**items);
    if (answer->empty()) co_return;

    DungeonSweep::SubmitScore(*job.last);
    const auto refreshed = std::make_shared<bool>(false);
    NetworkManager::Instance()->InitDungeon([refreshed](const std::vector<std::string>&) { *refreshed = true; });
    // Without this wait the next job would start before the reload has answered.
    co_await Until([refreshed] { return *refreshed; });
}

}  // namespace

std::vector<DungeonSweepAll::Job> DungeonSweepAll::Collect(Ref<UIDungeon> /*ui*/) {
    std::vector<Job> jobs;
    for (int type = 1; type <= DUNGEON_TYPES; ++type) {
        const std::vector<Tables::Dungeon*> floors = UIDungeon::FloorsOf(type);
        // The S-rank floor is held to the number of floors in the table: rank 37 with 30 floors
        // gives 30. Without any floors it is 0, and the type is skipped.
        const int best = std::min(UIDungeon::SRankFloor(type), static_cast<int>(floors.size()));
        const int tickets = UIDungeon::GetTicket(type);
        const auto floor = std::ranges::find(floors, best, &Tables::Dungeon::Floor);
        // The test for a missing floor has to come before the one that reads its ClearReward.
        if (best < 1 || tickets < 1 || floor == floors.end() || (*floor)->ClearReward.empty()) continue;
        // With 130 tickets the job takes 100, and 30 are left for another run.
        jobs.push_back({type, *floor, std::min(tickets, MAX_PER_DUNGEON)});
    }
    return jobs;
}

void DungeonSweepAll::Run(Ref<UIDungeon> ui) {
    if (!ui || _running || ui->isNetworking) return;

    std::vector<Job> jobs = Collect(ui);
    if (jobs.empty()) {
        UISystem::Instance->SetMsg(UiText::Get("UiMsg_Dungeon_SweepAll_None",
                                               "소탕할 수 있는 던전이 없습니다. (S랭크로 클리어한 층 + 입장권 필요)",
                                               "No dungeon can be swept. (Need an S-rank cleared floor and tickets)"));
    } else if (Preferences::GetInt(PREF_NO_ASK) == 1) {
        ui->Start(CoRun(ui, std::move(jobs)));
    } else {
        Confirm(ui, std::move(jobs));
    }
}

void DungeonSweepAll::Confirm(Ref<UIDungeon> ui, std::vector<Job> jobs) {
    int tickets = 0;
    // Jobs of 3 and 100 tickets are announced as 2 dungeons and 103 tickets.
    for (const Job& job : jobs) tickets += job.count;
    const std::string question =
        UiText::Get("UiMsg_Dungeon_SweepAllAsk", "전체 입장권을 소진 합니다. 진행 하시겠습니까?",
                    "This will use all your entry tickets. Continue?");
    const std::string detail =
        UiText::Get("UiMsg_Dungeon_SweepAll_Detail", "{0}개 던전 · 입장권 {1}장", "Dungeons: {0} · Tickets: {1}");

    const auto go = BindTo(ui, [ui, jobs] {
        // The check row is read when the player agrees, so closing the popup leaves the preference
        // as it was.
        if (UIChoicePopup::Instance->CheckRowChecked()) {
            Preferences::SetInt(PREF_NO_ASK, 1);
            Preferences::Flush();
        }
        ui->Start(CoRun(ui, jobs));
    });
    // Titled as the button that asks, since a question under an empty title bar looks unfinished.
    UISystem::Instance->OpenChoicePopup(
        UiManager::GetText("Ui_Dungeon_Sweep_All"), question + "\n" + Format(detail, jobs.size(), tickets), go, nullptr,
        UiText::Get("UiMsg_Dungeon_SweepAll_Go", "진행", "Go"), UiManager::GetText("UI_CLOSE"));
    UIChoicePopup::Instance->SetCheckRow(
        UiText::Get("UiMsg_Popup_DontShowAgain", "다음부터 보지 않기", "Don't show again"));
}

// The jobs come by value because a coroutine outlives the call that starts it: a reference would
// dangle after the first wait.
Routine DungeonSweepAll::CoRun(Ref<UIDungeon> ui, std::vector<Job> jobs) {
    SweepSummary summary;
    std::vector<std::string> names;
    int ticketsUsed = 0;
    {
        _running = ui->isNetworking = true;
        // The guard frees both flags however the block is left. The window may have closed during
        // a wait, so it is tested before its flag is touched.
        const ScopeGuard release([ui] {
            _running = false;
            if (ui) ui->isNetworking = false;
        });
        for (const Job& job : jobs) {
            RewardMap answer;
            co_await AskForSweep(job, &summary, &answer);
            // A dungeon that paid nothing is left out of the summary, and the next ones still run.
            // Of jobs with 5, 2 and 4 tickets where the second fails, the popup names two dungeons
            // and 9 tickets.
            if (answer.empty()) continue;
            ticketsUsed += job.count;
            names.push_back(UIDungeon::NameOf(job.type));
        }
    }

    if (ticketsUsed > 0) {
        const std::string result =
            UiText::Get("UiMsg_Dungeon_SweepAll_Result", "{0} 소탕 완료 · 입장권 {1}장", "{0} swept · {1} tickets");
        summary.Show(Format(result, Join(names, ", "), ticketsUsed));
    }
    ui->RefreshAfterSweepAll();
}

}  // namespace vorlane
