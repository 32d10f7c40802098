// The missions' claim-all, one press that pays a repeatable mission 2,000 times, and the mailbox's claim-all, which
// claims one mail a frame. Each reports how often the press wrote the missions' file and the goods.

#include <benchmark/benchmark.h>

#include <map>

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Random.h"
#include "engine/Errors.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/app/App.h"
#include "game/Game.h"
#include "game/actions/LoadChain.h"
#include "game/battle/session/GameManager.h"
#include "game/content/missions/UIMail.h"
#include "game/content/missions/UIMission.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/MailInfo.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/ui/UiManager.h"
#include "platform/Files.h"

namespace vorlane {
namespace {

// Both benchmarks run in the one game that main boots, and whichever comes first loads the battle
// scene for the other. Each pass prepares its records with the timer paused, presses the claim
// button and steps frames by hand, since the payment is made in frames and not in the press
// itself. The mission run counts file writes, while the mail run counts frames and times the
// longest. Errors that the engine gathered on the way mark the run as failed.
constexpr int kRepeatingMission = 301;
// Taken from the screen's own limit, so the prepared progress is as much as one press may pay.
constexpr int kClaimsPerPress = UIMission::kMaxRepeatsPerPress;
constexpr int kMails = 200;

/// Counts the writes of each file while it lives.
struct WriteCounter {
    // The injector keeps a pointer to this object, so the destructor has to take it out again, and
    // the counter must not be copied or moved while it is installed.
    WriteCounter() {
        Files::SetFaultInjector([this](FileOperation operation, const std::string& path) {
            // Writes are counted by full path, and the returned None lets the operation go on as
            // usual.
            if (operation == FileOperation::Write) ++writes[path];
            return FileError::None;
        });
    }
    ~WriteCounter() { Files::SetFaultInjector({}); }

    /// Of the files whose names hold `part`.
    int Of(std::string_view part) const {
        // Sums over every path that holds the part: 2 writes of "a/quests.json" and 1 of
        // "b/quests.json" give 3.
        int count = 0;
        for (const auto& [path, n] : writes) count += path.find(part) != std::string::npos ? n : 0;
        return count;
    }
    int MostOfOneFile() const {
        int most = 0;
        for (const auto& [path, n] : writes) most = std::max(most, n);
        return most;
    }

    std::map<std::string, int> writes;
};

void EnterBattle() {
    if (GameManager::Instance) return;
    Scene::Load(kInGameScene);
    // The manager has to exist before the loop's condition reads it, so the load gets a frame of
    // its own first; the loop then steps until the game mode is set up.
    App::StepFrame();
    do {
        App::StepFrame();
    } while (GameManager::Instance->isSettingGameMode);
}

std::shared_ptr<QuestInfo> RecordOf(int key) {
    const Tables::Quest* row = Tables::Quest::Get(key);
    return FindRecord(AccountManager::Instance()->QuestDic[static_cast<QUEST_TYPE>(row->QuestGroupType)],
                      &QuestInfo::questKey, key);
}

void MissionClaimAll(benchmark::State& state) {
    EnterBattle();
    // A reference into the loaded table, so the two values below stay changed for the rest of the
    // process.
    Tables::Quest& row = *Tables::Quest::Get(kRepeatingMission);
    row.Value = 1;
    row.NextValue = 1;
    UIMission& missions = *UIMission::Instance;
    int questWrites = 0;
    int mostWrites = 0;
    int files = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::shared_ptr<QuestInfo> record = RecordOf(kRepeatingMission);
        // The last press left this at the full number of claims. It starts from zero again because
        // the check below compares the total, not a difference.
        record->clearCount = 0;
        record->count = kClaimsPerPress;
        state.ResumeTiming();

        // Made anew in each pass and after the records are prepared, so the figures are those of
        // one press; the counters report the last pass.
        WriteCounter counter;
        missions.AllMissionReward();
        // The press waits for the next frame, and is paid within it.
        App::StepFrame();
        // Read before the popups close, so that writes made by closing are not counted.
        questWrites = counter.Of("quests.json");
        mostWrites = counter.MostOfOneFile();
        files = static_cast<int>(counter.writes.size());

        state.PauseTiming();
        if (missions.isNetworking || RecordOf(kRepeatingMission)->clearCount != kClaimsPerPress) {
            state.SkipWithError("the press did not pay every claim in its frame");
        }
        UiManager::Instance->CloseAllPopup();
        App::StepFrame();
        state.ResumeTiming();
    }
    state.counters["claims"] = kClaimsPerPress;
    state.counters["questFileWrites"] = questWrites;
    state.counters["mostWritesOfOneFile"] = mostWrites;
    state.counters["filesWritten"] = files;
    for (const std::string& error : Errors::Take()) state.SkipWithError(error.c_str());
}
BENCHMARK(MissionClaimAll)->Iterations(20)->Unit(benchmark::kMillisecond);

void MailClaimAll(benchmark::State& state) {
    EnterBattle();
    AccountManager& account = *AccountManager::Instance();
    UIMail& mailbox = *UIMail::Instance;
    double frames = 0;
    double longestFrameMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every pass starts with exactly kMails mails, with ids from local_bench_0 to
        // local_bench_199.
        account.MailList.clear();
        for (int i = 0; i < kMails; ++i) {
            account.AddLocalRewardMail(Format("local_bench_{0}", i), "UI_MAIL", {1, 2}, {1000, 10});
        }
        // Opening the mailbox may set the same flag that the timed loop waits on, so it has to
        // settle before the press.
        UiManager::Instance->OpenPopup(UIMail::Instance);
        while (mailbox.isNetworking) App::StepFrame();
        state.ResumeTiming();

        mailbox.OnClickGetAllReward();
        int stepped = 0;
        do {
            // Measured in real time, as the game itself runs on a virtual clock. A frame of 0.004
            // seconds counts as 4 ms, and the maximum is kept over all passes, unlike the frame
            // count, which is the last pass's.
            const double start = Time::RealSinceStart();
            App::StepFrame();
            longestFrameMs = std::max(longestFrameMs, (Time::RealSinceStart() - start) * 1000);
            ++stepped;
        } while (mailbox.isNetworking);
        frames = stepped;

        state.PauseTiming();
        UiManager::Instance->CloseAllPopup();
        App::StepFrame();
        state.ResumeTiming();
    }
    state.counters["mails"] = kMails;
    state.counters["frames"] = frames;
    state.counters["longestFrameMs"] = longestFrameMs;
    for (const std::string& error : Errors::Take()) state.SkipWithError(error.c_str());
}
BENCHMARK(MailClaimAll)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorlane

int main(int argc, char** argv) {
    using namespace vorlane;
    benchmark::Initialize(&argc, argv);

    VirtualClock clock;
    Files::SetDurable(false);
    // A fixed seed gives each run of the program the same sequence of draws.
    Random::Seed(1);
    InstallGame();
    App::Boot("");
    DataTableLoader::LoadAllFromResources();
    DataTableLoader::LoadDeferred();
    LoadChain::RunAll();

    benchmark::RunSpecifiedBenchmarks();
    // Comes after the benchmarks, which step the app's frames.
    App::Shutdown();
}
