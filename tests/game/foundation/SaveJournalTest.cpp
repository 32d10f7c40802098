#include <gmock/gmock.h>

#include <sys/stat.h>

#include <algorithm>

#include "base/Format.h"
#include "base/Json.h"
#include "base/RunState.h"

#include "game/foundation/save/AccountWipe.h"
#include "game/foundation/save/SaveDamage.h"
#include "game/foundation/save/SaveFailGuard.h"
#include "game/foundation/save/SaveTransaction.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr const char* kJournal = "save.pending";

/// One action that changes two files and a balance.
class SaveJournalTest : public GameTest {
protected:
    SaveJournalTest() { Store().SaveAll(); }

    static void Act(int value) {
        const auto whole = SaveTransaction::Scope();
        Account().SummonCountList.at(0) = value;
        Store().SaveSummonData();
        Account().StatList.at(0) = value;
        Store().SaveStatList();
        Account().Gold = static_cast<std::uint64_t>(value);
        Store().SaveGoods();
    }

    static std::vector<std::int64_t> Values() {
        return {Account().SummonCountList.at(0), Account().StatList.at(0), static_cast<std::int64_t>(Account().Gold)};
    }

    /// From the first operation after `change` of the file so named on, every file operation fails, as a kill there
    /// would leave the disk. Gives whether that change came.
    static std::shared_ptr<bool> CutAfter(FileOperation change, const std::string& name) {
        auto cut = std::make_shared<bool>(false);
        Files::SetFaultInjector([=](FileOperation operation, const std::string& path) {
            if (*cut) return FileError::DiskFull;
            *cut = operation == change && Files::NameOf(path) == name;
            return FileError::None;
        });
        return cut;
    }

    /// Fails every write of one file, as a file too large for what is left of the disk.
    static void FailWritesOf(const std::string& name) {
        Files::SetFaultInjector([name](FileOperation operation, const std::string& path) {
            return operation == FileOperation::Write && Files::NameOf(path) == name + ".tmp" ? FileError::DiskFull
                                                                                             : FileError::None;
        });
    }
};

TEST_F(SaveJournalTest, AnActionOnAHealthyDiskLeavesNoJournal) {
    std::vector<std::string> changes;
    Files::SetFaultInjector([&changes](FileOperation operation, const std::string& path) {
        changes.push_back(Concat(EnumName(operation), " ", Files::NameOf(path)));
        return FileError::None;
    });
    Act(5);
    Files::SetFaultInjector({});

    // The files are staged as they are saved, but none moves into place before the journal has.
    const auto at = [&changes](const std::string& change) {
        return std::ranges::find(changes, change) - changes.begin();
    };
    EXPECT_THAT(changes, Contains(HasSubstr("summoncount.json")).Times(::testing::Ge(2)));
    EXPECT_LT(at("Write summoncount.json.tmp"), at("Write save.pending.tmp"));
    EXPECT_LT(at("Move save.pending"), std::ranges::find_if(changes, [](const std::string& change) {
                                           return change.starts_with("Move") && change.ends_with(".json");
                                       }) - changes.begin());
    EXPECT_LT(at("Move save.pending"), at("Write preferences.tmp"));
    EXPECT_LT(at("Write preferences.tmp"), at("Move save.pending.tmp"));
    EXPECT_FALSE(Files::Exists(kJournal));
    EXPECT_FALSE(SaveFailGuard::Sealed());

    // The finished journal's file waits under its staged copy's name, and the next action's journal is written into it:
    // no file is made or freed for a journal.
    const auto inodeOf = [](const std::string& name) {
        struct stat info{};
        return ::stat(Files::Resolve(name).c_str(), &info) == 0 ? info.st_ino : 0;
    };
    const std::string spare = std::string(kJournal) + ".tmp";
    const ino_t file = inodeOf(spare);
    ASSERT_NE(file, 0U);
    changes.clear();
    Files::SetFaultInjector([&changes](FileOperation operation, const std::string& path) {
        changes.push_back(Concat(EnumName(operation), " ", Files::NameOf(path)));
        return FileError::None;
    });
    Act(6);
    Files::SetFaultInjector({});
    EXPECT_THAT(changes, Contains("Move save.pending"));
    EXPECT_THAT(changes, Not(Contains("Delete save.pending")));
    EXPECT_EQ(inodeOf(spare), file);
    KillAndReload();
    EXPECT_EQ(Values(), (std::vector<std::int64_t>{6, 6, 6}));
}

TEST_F(SaveJournalTest, AnActionThatSavesNothingLeavesWhatWasPendingBeforeItToTheNextFlush) {
    Preferences::SetInt("Loot_Pending", 1);
    ASSERT_TRUE(Preferences::HasUnflushedChanges());
    std::vector<std::string> changes;
    Files::SetFaultInjector([&changes](FileOperation operation, const std::string& path) {
        changes.push_back(Concat(EnumName(operation), " ", Files::NameOf(path)));
        return FileError::None;
    });
    const struct {
        const char* action;
        std::function<void()> body;
        bool writes;
    } cases[] = {
        {"nothing saved", [] {}, false},
        {"a file saved as it stands", [] { Store().SaveStatList(); }, false},
        {"a preference changed", [] { Preferences::SetInt("Action_Mark", 2); }, true},
    };
    for (const auto& step : cases) {
        changes.clear();
        {
            const auto whole = SaveTransaction::Scope();
            step.body();
        }
        EXPECT_EQ(std::ranges::count(changes, "Write preferences.tmp"), step.writes ? 1 : 0) << step.action;
        EXPECT_EQ(Preferences::HasUnflushedChanges(), !step.writes) << step.action;
    }
    Files::SetFaultInjector({});
    KillAndReload();
    EXPECT_EQ(Preferences::GetInt("Loot_Pending"), 1);
    EXPECT_EQ(Preferences::GetInt("Action_Mark"), 2);
}

TEST_F(SaveJournalTest, InsideAnActionNothingIsWrittenAndLoadsSeeWhatWasSaved) {
    const auto whole = SaveTransaction::Scope();
    Account().StatList.at(0) = 9;
    Store().SaveStatList();
    EXPECT_TRUE(SaveFailGuard::Sealed());
    EXPECT_NE(Files::Read("statlist.json"), "[9]");
    EXPECT_EQ(Store().LoadStatList()->at(0), 9);
}

TEST_F(SaveJournalTest, AnActionCutOffBeforeItsJournalIsNoCopyForAFileThatIsDamaged) {
    Act(4);
    // The power goes as the journal is written: the action's files are staged beside their old content.
    const auto cut = CutAfter(FileOperation::Write, "statlist.json.tmp");
    Act(5);
    ASSERT_TRUE(*cut);
    Files::SetFaultInjector({});
    TakeLoggedErrors();
    ASSERT_TRUE(Files::Exists(Store().StatListPath() + ".tmp"));

    // One file was damaged too: it falls back to what last landed in it, and nothing of the action that never landed.
    ASSERT_TRUE(Files::Write(Store().StatListPath(), "[5"));
    KillAndReload();
    EXPECT_EQ(Values(), (std::vector<std::int64_t>{4, 4, 4}));
    // Without that second copy, to the content before.
    Act(6);
    ASSERT_TRUE(Files::Write(Store().StatListPath(), "[5"));
    ASSERT_TRUE(Files::Delete(LocalDataManager::SecondCopyPath(Store().StatListPath())));
    KillAndReload();
    TakeLoggedErrors();
    EXPECT_EQ(Values(), (std::vector<std::int64_t>{6, 4, 6}));
    EXPECT_FALSE(Files::Exists(Store().SummonCountPath() + ".tmp"));
}

TEST_F(SaveJournalTest, AKillAtAnyStepOfAnActionOnFilesNotYetWrittenLeavesAllOfItOrNone) {
    // A new guest's files: the action writes some of them for the first time, alone or amid a whole save, as the stat
    // window's levels are saved with the goods when a pause comes during a press.
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<std::vector<std::int64_t>()> state;
    };
    const Case cases[] = {
        {"alone", [] { Act(5); }, Values},
        {"amid a whole save",
         [] {
             Account().StatList.at(0) = 5;
             Account().Gold = 5;
             Store().statListTiedToGoods = true;
             Store().SaveAll();
         },
         [] { return std::vector<std::int64_t>{Account().StatList.at(0), static_cast<std::int64_t>(Account().Gold)}; }},
    };
    for (const Case& each : cases) {
        for (int cut = 0;; ++cut) {
            Act(4);
            for (const std::string& path : {Store().SummonCountPath(), Store().StatListPath()}) {
                for (const char* suffix : {"", ".tmp", ".bak"}) Files::Delete(path + suffix);
            }
            // Nor has the device ever written them.
            Preferences::DeleteKey(SaveDamage::kFilesKey);
            Preferences::Flush();
            KillAndReload();
            const std::vector<std::int64_t> before = each.state();

            int operations = 0;
            Files::SetFaultInjector([&operations, cut](FileOperation, const std::string& path) {
                if (path.find("/logs/") != std::string::npos) return FileError::None;
                return operations++ >= cut ? FileError::DiskFull : FileError::None;
            });
            each.act();
            Files::SetFaultInjector({});
            const std::vector<std::int64_t> after = each.state();
            TakeLoggedErrors();
            KillAndReload();
            TakeLoggedErrors();
            const std::string where = Concat(each.name, ", cut before operation ", cut);
            if (operations <= cut) {
                EXPECT_EQ(each.state(), after) << where;
                break;
            }
            EXPECT_THAT(each.state(), ::testing::AnyOf(before, after)) << where;
        }
    }
}

TEST_F(SaveJournalTest, AFileSavedOverAndOverInOneActionIsWrittenTwiceAndLandsItsLastContent) {
    int staged = 0;
    Files::SetFaultInjector([&staged](FileOperation operation, const std::string& path) {
        if (operation == FileOperation::Write && Files::NameOf(path) == "statlist.json.tmp") ++staged;
        return FileError::None;
    });
    {
        const auto whole = SaveTransaction::Scope();
        for (int value = 1; value <= 100; ++value) {
            Account().StatList.at(0) = value;
            Store().SaveStatList();
            Account().Gold = static_cast<std::uint64_t>(value);
            Store().SaveGoods();
        }
        EXPECT_FALSE(Files::Exists(Store().StatListPath() + ".tmp")) << "the staged copy that fell behind";
    }
    Files::SetFaultInjector({});
    // Staged at its first save, and once more with the last content when the action lands.
    EXPECT_EQ(staged, 2);

    KillAndReload();
    EXPECT_EQ(Account().StatList.at(0), 100);
    EXPECT_EQ(Account().Gold, 100U);
    EXPECT_FALSE(Files::Exists(kJournal));
}

TEST_F(SaveJournalTest, AJournalWithNoRoomBesideTheStagedCopiesTakesTheirsAndStillLandsWhole) {
    // A disk with room for the journal only once the action's staged copies are gone, and then the power goes just
    // after the first file of the action moved into place.
    bool cut = false;
    Files::SetFaultInjector([&cut](FileOperation operation, const std::string& path) {
        if (cut) return FileError::DiskFull;
        const bool copiesStaged =
            Files::Exists(Store().SummonCountPath() + ".tmp") || Files::Exists(Store().StatListPath() + ".tmp");
        if (operation == FileOperation::Write && Files::NameOf(path) == "save.pending.tmp" && copiesStaged) {
            return FileError::DiskFull;
        }
        cut = operation == FileOperation::Move && Files::NameOf(path) == "summoncount.json";
        return FileError::None;
    });
    Act(5);
    ASSERT_TRUE(cut);
    EXPECT_THAT(TakeLoggedErrors(), Not(Contains(HasSubstr("저장 기록을 쓰지 못해"))));

    Files::SetFaultInjector({});
    KillAndReload();
    EXPECT_EQ(Values(), (std::vector<std::int64_t>{5, 5, 5}));
    EXPECT_FALSE(Files::Exists(kJournal));
}

TEST_F(SaveJournalTest, AJournalThatOutlivesItsActionTakesNothingBack) {
    FailWritesOf("summoncount.json");
    Act(5);
    ASSERT_TRUE(Files::Exists(kJournal));
    EXPECT_TRUE(SaveFailGuard::IsFailed(Store().SummonCountPath()));

    // Played on, while the disk still refuses the one file: a file of the journal and a balance change again.
    Account().StatList.at(0) = 7;
    Store().SaveStatList();
    Account().Gold = 8;
    Store().SaveGoods();
    Files::SetFaultInjector({});
    KillAndReload();

    EXPECT_EQ(Values(), (std::vector<std::int64_t>{5, 7, 8}));
    // Every file of the journal is written now, so it is gone.
    EXPECT_FALSE(Files::Exists(kJournal));
    EXPECT_FALSE(SaveFailGuard::Sealed());
}

TEST_F(SaveJournalTest, AJournalLeftByAKillLandsAtLaunchAndNoSignInAfterItTakesItBack) {
    Preferences::SetString("GUID", "first");
    Preferences::Flush();
    const auto cut = CutAfter(FileOperation::Move, kJournal);
    Act(5);
    ASSERT_TRUE(*cut);
    TakeLoggedErrors();

    Files::SetFaultInjector({});
    KillAndReload([] {
        EXPECT_FALSE(Files::Exists(kJournal));
        // Another account signs in at the title.
        Preferences::SetString("GUID", "second");
        Preferences::Flush();
    });
    EXPECT_EQ(Values(), (std::vector<std::int64_t>{5, 5, 5}));
    EXPECT_EQ(Preferences::GetString("GUID"), "second");
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("GUID"), "second");
}

TEST_F(SaveJournalTest, AWaitingJournalIsRewrittenOnceForEachFileOfItThatLanded) {
    int journalWrites = 0;
    Files::SetFaultInjector([&journalWrites](FileOperation operation, const std::string& path) {
        if (operation != FileOperation::Write) return FileError::None;
        if (Files::NameOf(path) == std::string(kJournal) + ".tmp") ++journalWrites;
        return Files::NameOf(path) == "summoncount.json.tmp" ? FileError::DiskFull : FileError::None;
    });
    Act(5);
    ASSERT_TRUE(Files::Exists(kJournal));
    journalWrites = 0;
    for (const int value : {6, 7, 8}) {
        Account().StatList.at(0) = value;
        Store().SaveStatList();
    }
    EXPECT_EQ(journalWrites, 1);
    Account().Gold = 8;
    Store().SaveGoods();
    Files::SetFaultInjector({});
    TakeLoggedErrors();

    // The journal still puts back the file that failed, and nothing of the one that it let go.
    KillAndReload();
    EXPECT_EQ(Values(), (std::vector<std::int64_t>{5, 8, 8}));
    EXPECT_FALSE(Files::Exists(kJournal));
}

TEST_F(SaveJournalTest, TheRetryOfTheLastFileDeletesTheJournal) {
    FailWritesOf("summoncount.json");
    Act(5);
    Files::SetFaultInjector({});
    RunSeconds(SaveFailGuard::RETRY_GAP + 1);
    Store().SaveAll();
    EXPECT_FALSE(Files::Exists(kJournal));
    EXPECT_FALSE(SaveFailGuard::Sealed());
    KillAndReload();
    EXPECT_EQ(Values(), (std::vector<std::int64_t>{5, 5, 5}));
}

TEST_F(SaveJournalTest, AnActionThatRetriesAFailingFileWritesItsNewestContent) {
    FailWritesOf("statlist.json");
    Account().StatList.at(0) = 3;
    Store().SaveStatList();
    Files::SetFaultInjector({});
    {
        // As a whole save inside an action retries, and the action then saves the list again.
        const auto whole = SaveTransaction::Scope();
        SaveFailGuard::RetryPending(true);
        Account().StatList.at(0) = 4;
        Store().SaveStatList();
        Account().Gold = 4;
        Store().SaveGoods();
    }
    EXPECT_FALSE(SaveFailGuard::Sealed());
    KillAndReload();
    EXPECT_EQ(Account().StatList.at(0), 4);
    EXPECT_EQ(Account().Gold, 4U);
}

TEST_F(SaveJournalTest, AJournalThatCannotBeReadIsDeletedUnapplied) {
    Act(5);
    TakeLoggedErrors();
    for (const char* damaged :
         {"", "vorlane save journal 1\n{\"id\":9,\"files\":[[\"statlist.json\",3]],\"prefs\":{}}\n[1",
          "vorlane save journal 1\n{\"id\":9,\"files\":[[\"../statlist.json\",3]],\"prefs\":{}}\n[1]"
          "\nend of save journal\n"}) {
        ASSERT_TRUE(Files::Write(kJournal, damaged));
        KillAndReload();
        EXPECT_THAT(TakeLoggedErrors(), ElementsAre(HasSubstr("저장 기록을 읽지 못함"))) << damaged;
        EXPECT_FALSE(Files::Exists(kJournal));
        EXPECT_EQ(Values(), (std::vector<std::int64_t>{5, 5, 5}));
    }
}

TEST_F(SaveJournalTest, AWipeTakesTheJournalWithTheFiles) {
    FailWritesOf("summoncount.json");
    Act(5);
    Files::SetFaultInjector({});
    ASSERT_TRUE(Files::Exists(kJournal));
    TakeLoggedErrors();
    Store().DeleteAllSaveFiles();
    EXPECT_FALSE(Files::Exists(kJournal));
    EXPECT_THAT(TakeLoggedErrors(), IsEmpty());
}

TEST_F(SaveJournalTest, AWipeLeavesNothingOfAFinishedJournal) {
    Act(4);
    ASSERT_FALSE(Files::Exists(kJournal));
    // Its file waits to be written into by the next journal.
    ASSERT_TRUE(Files::Exists(std::string(kJournal) + ".tmp"));
    Store().DeleteAllSaveFiles();
    EXPECT_THAT(Files::List("", "save.pending*"), IsEmpty());
}

TEST_F(SaveJournalTest, AJournalMarkedFinishedAtAWipeDoesNotHideTheNextOne) {
    // A journal that the wipe cannot delete is marked finished; the first journal after the wipe must not carry its id.
    FailWritesOf("summoncount.json");
    Act(5);
    ASSERT_TRUE(Files::Exists(kJournal));
    Files::SetFaultInjector([](FileOperation operation, const std::string& path) {
        return operation == FileOperation::Delete && Files::NameOf(path) == kJournal ? FileError::AccessDenied
                                                                                     : FileError::None;
    });
    Store().DeleteAllLocalData();
    Files::SetFaultInjector({});
    KillAndReload();
    TakeLoggedErrors();
    Store().SaveAll();

    // The new journal stays, since one of its files keeps failing; a kill must not drop it as the finished one.
    FailWritesOf("summoncount.json");
    Act(6);
    ASSERT_TRUE(Files::Exists(kJournal));
    Files::SetFaultInjector({});
    KillAndReload();
    EXPECT_EQ(Values(), (std::vector<std::int64_t>{6, 6, 6}));
}

TEST_F(SaveJournalTest, AJournalThatAWipeCanNeitherDeleteNorReadIsNeverApplied) {
    const std::vector<std::int64_t> fresh = Values();
    FailWritesOf("summoncount.json");
    Act(5);
    ASSERT_TRUE(Files::Exists(kJournal));
    Files::SetFaultInjector([](FileOperation operation, const std::string& path) {
        const bool refused = operation == FileOperation::Delete || operation == FileOperation::Read;
        return refused && Files::NameOf(path) == kJournal ? FileError::AccessDenied : FileError::None;
    });
    Store().DeleteAllLocalData();
    Files::SetFaultInjector({});
    ASSERT_TRUE(Files::Exists(kJournal));

    // Readable again at the next start, it still belongs to the account that went.
    KillAndReload();
    EXPECT_EQ(Values(), fresh);
    EXPECT_FALSE(Files::Exists(kJournal));
}

TEST_F(SaveJournalTest, AKillDuringAWipePutsNothingOfTheOldAccountBack) {
    const std::vector<std::int64_t> fresh = Values();
    FailWritesOf("summoncount.json");
    Act(5);
    ASSERT_TRUE(Files::Exists(kJournal));

    // The power goes just after the first save file went.
    bool deleting = false;
    Files::SetFaultInjector([&deleting](FileOperation operation, const std::string& path) {
        if (deleting) return FileError::DiskFull;
        deleting = operation == FileOperation::Delete && Files::NameOf(path).find(".json") != std::string::npos;
        return FileError::None;
    });
    Store().DeleteAllLocalData();
    Files::SetFaultInjector({});
    ASSERT_TRUE(deleting);
    TakeLoggedErrors();

    KillAndReload();
    EXPECT_FALSE(Files::Exists(kJournal));
    EXPECT_EQ(Values(), fresh);
}

TEST(SaveScopeTest, ANewRunStartsWithoutTheActionOrWipeThatTheLastLeftOpen) {
    for (void (*const open)() : {&SaveTransaction::Begin, &AccountWipe::Begin}) {
        open();
        RunState::StartNewRun();
        EXPECT_FALSE(SaveTransaction::IsOpen());
        EXPECT_FALSE(AccountWipe::IsOpen());
        // Nothing of the last run holds the preferences back.
        Preferences::SetInt("gold", 1);
        EXPECT_TRUE(Preferences::Flush());
        EXPECT_FALSE(Preferences::HasUnflushedChanges());
    }
}

}  // namespace
}  // namespace vorlane
