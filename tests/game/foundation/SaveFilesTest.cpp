/*
 * Drives the save code through a small world and checks what lands on disk, how often and in which
 * order: skipped writes, staged files and backups, repair on load, the seal after a failed write,
 * grouping by time, scope and frame, and the wipes. The fixture's injector notes the name of each
 * file about to be written and can fail one chosen kind of operation on the .json files. A test
 * sets failing, saves, and then looks at the noted names, the file's text and the logged errors.
 * Tests that install an injector of their own replace the fixture's, and nothing more is noted
 * from then on.
 */
#include <filesystem>
#include <fstream>
#include <functional>

#include "SmallWorld.h"
#include "engine/app/App.h"
#include "game/cloudsave/CloudSnapshot.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/foundation/save/SaveDeferral.h"
#include "game/foundation/save/SaveFailGuard.h"
#include "game/foundation/save/SaveJson.h"
#include "game/foundation/save/SaveTransaction.h"
#include "platform/FolderSyncs.h"
#include "platform/telemetry/CrashReporter.h"

namespace vorlane {

// Has a codec that throws, so that a save fails for want of a text and not through the disk.
struct Unwritable {};

// Stands outside the unnamed namespace, because a specialisation must be declared in a namespace
// that encloses its template.
template <>
struct JsonCodec<Unwritable> {
    static Json Write(const Unwritable&) { throw std::runtime_error("no form"); }
};

namespace {

using ::testing::AnyOf;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::IsSupersetOf;
using ::testing::Not;
using ::testing::Optional;
using ::testing::SizeIs;
using Ints = std::vector<int>;

class SaveFilesTest : public SmallWorldTest {
protected:
    SaveFilesTest() {
        LoadAccount();
        // Installed after LoadAccount, so that what the loading writes is not in the list.
        Files::SetFaultInjector([this](FileOperation operation, const std::string& file) {
            const std::string name = Files::NameOf(file);
            // Noted before the verdict, so a write that is made to fail is in the list too.
            if (operation == FileOperation::Write) writes.push_back(name);
            // An empty failing equals no operation, so nothing fails by default. The name test
            // also takes in list.json.tmp and list.json.bak but not preferences.dat, so the
            // preferences still work while the lists fail.
            return operation == failing && Contains(name, ".json") ? FileError::DiskFull : FileError::None;
        });
    }

    static bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
    void Save(const Ints& list) const { LocalDataManager::SaveJson(path, list); }
    std::optional<Ints> Load() const { return LocalDataManager::LoadJson<Ints>(path); }
    // A save writes its text to a .tmp file and then moves it into place, so one such write stands
    // for one save. The second copy has another ending and is not counted.
    std::ptrdiff_t WritesOf(const std::string& name) const { return std::ranges::count(writes, name + ".tmp"); }

    const std::string path = Files::Resolve("list.json");
    std::vector<std::string> writes;
    std::optional<FileOperation> failing;
};

TEST_F(SaveFilesTest, AnUnchangedSaveTouchesNoFile) {
    // Brings the files level with memory, so that the next save has nothing to write.
    Store().SaveAll();
    writes.clear();
    Store().SaveAll();
    EXPECT_THAT(writes, IsEmpty());

    // One file is gone though its content in memory is unchanged, the other is there but out of
    // date; both must be written.
    Files::Delete("skills.json");
    Account().dungeonClearStageList.at(0) = 3;
    Store().SaveAll();
    // Each with the second copy of what landed.
    EXPECT_THAT(writes, ElementsAre("skills.json.tmp", "dungeonclearstage.json.tmp", "skills.json.copy",
                                    "dungeonclearstage.json.copy"));

    // A record changed where it lies, with nothing told of it.
    std::vector<std::shared_ptr<InvenMaterial>> materials = {std::make_shared<InvenMaterial>()};
    LocalDataManager::SaveJson(path, materials);
    writes.clear();
    LocalDataManager::SaveJson(path, materials);
    EXPECT_THAT(writes, IsEmpty());
    materials[0]->Count = 2;
    LocalDataManager::SaveJson(path, materials);
    EXPECT_THAT(writes, ElementsAre("list.json.tmp", "list.json.copy"));
    EXPECT_EQ(FileText(path), ToJsonText(materials));
}

TEST_F(SaveFilesTest, ASaveBackToWhatTheFileHoldsLandsOverWhatWasSavedBetween) {
    Save({1});
    {
        const auto whole = SaveTransaction::Scope();
        Save({2});
        // The file itself still holds [1] here. A comparison with the file alone would skip this
        // save and let the [2] that is waiting land at the scope's end.
        Save({1});
    }
    EXPECT_EQ(FileText(path), "[1]");

    // The same trap with the explicit pair of calls, where the commit takes the place of the
    // scope's end.
    LocalDataManager::BeginSaveBatch();
    Save({2});
    Save({1});
    LocalDataManager::CommitSaveBatch();
    EXPECT_EQ(FileText(path), "[1]");

    // Another program's change is no reason to skip the save.
    std::ofstream(path, std::ios::trunc) << "[7]";
    writes.clear();
    Save({1});
    EXPECT_EQ(WritesOf("list.json"), 1);
    EXPECT_EQ(FileText(path), "[1]");
}

TEST_F(SaveFilesTest, LoadsTheFirstCopyThatParsesAndRepairsTheFile) {
    struct Case {
        const char* file;
        const char* staged;
        const char* backup;
        int expected;
    };
    // The order is file, staged, backup, and the first that reads as a list of numbers wins. With
    // [1], [2] and [3] the file gives 1. A cut-off "[1" and an empty staged file leave the 3 of
    // the backup. Null and an object are whole JSON but no list, so they are passed over as well.
    for (const Case& each : {Case{"[1]", "[2]", "[3]", 1}, Case{nullptr, "[2]", "[3]", 2}, Case{"[1", "", "[3]", 3},
                             Case{"null", nullptr, "[3]", 3}, Case{R"({"a":1})", "[2]", nullptr, 2},
                             Case{nullptr, "[2]", nullptr, 2}, Case{nullptr, nullptr, "[3]", 3}}) {
        LocalDataManager::DeleteAllSaveFiles();
        // A null pointer means that the file does not exist, which is a different case from an
        // empty file.
        if (each.file) Files::Write(path, each.file);
        if (each.staged) Files::Write(path + ".tmp", each.staged);
        if (each.backup) Files::Write(path + ".bak", each.backup);

        // The repair replaces the file in one step, as a save does: a kill amid it leaves the copy that it came from.
        std::vector<FileOperation> onTheFile;
        Files::SetFaultInjector([&](FileOperation operation, const std::string& file) {
            if (file == path) onTheFile.push_back(operation);
            return FileError::None;
        });
        EXPECT_THAT(Load(), Optional(ElementsAre(each.expected)));
        EXPECT_EQ(FileText(path), ToJsonText(Ints{each.expected}));
        Files::SetFaultInjector({});
        // The repaired text must be written under another name and moved here; a direct write to
        // the path would show up as a third kind of operation.
        EXPECT_THAT(onTheFile, Each(AnyOf(FileOperation::Read, FileOperation::Move))) << each.expected;
    }
    // Falling back to another copy is no error as long as one of them can be read.
    EXPECT_THAT(TakeLoggedErrors(), IsEmpty());
}

TEST_F(SaveFilesTest, OnlyDamageIsLoggedAndItDoesNotMakeTheNextSaveLookUnchanged) {
    // A file that was never there is the normal state of a first start, so it gives nothing and
    // logs nothing.
    EXPECT_EQ(Load(), std::nullopt);
    EXPECT_THAT(TakeLoggedErrors(), IsEmpty());

    Save({1});
    Files::Write(path, "\xff\xfe");
    // The second copy still holds the good [1] and could stand in for the damaged file, so it has
    // to go for the load to fail.
    Files::Delete(LocalDataManager::SecondCopyPath(path));
    EXPECT_EQ(Load(), std::nullopt);
    EXPECT_THAT(TakeLoggedErrors(), ElementsAre(HasSubstr("'list.json' 본·백업 모두 손상")));
    // The same text as the last save. Skipped as unchanged, it would leave the damaged file in
    // place.
    Save({1});
    EXPECT_EQ(FileText(path), "[1]");
}

TEST_F(SaveFilesTest, AFullDiskWarnsOnceSealsTheSaveAndHeals) {
    Save({1});
    failing = FileOperation::Write;
    Save({2});
    Save({3});
    // A third failed attempt after the two saves, to show that the warning and the crash report
    // still come once.
    SaveFailGuard::RetryPending(true);
    EXPECT_TRUE(SaveFailGuard::Sealed());
    EXPECT_EQ(FileText(path), "[1]");
    // The file holds [1], but the load gives the newest text that failed to land, which the guard
    // keeps.
    EXPECT_THAT(Load(), Optional(ElementsAre(3)));
    EXPECT_THAT(TakeLoggedErrors(), ::testing::Contains(HasSubstr("저장 실패(list.json)")).Times(1));
    EXPECT_EQ(CrashReporter::Reports().size(), 1U);

    failing.reset();
    // The disk works again, yet one second short of the gap a save does not lift the seal. The two
    // seconds that follow pass the gap by one.
    RunSeconds(SaveFailGuard::RETRY_GAP - 1);
    Store().SaveAll();
    EXPECT_TRUE(SaveFailGuard::Sealed());
    RunSeconds(2);
    Store().SaveAll();
    EXPECT_FALSE(SaveFailGuard::Sealed());
    EXPECT_EQ(FileText(path), "[3]");
    // [2] never reached the disk, so the content before [3] is [1].
    EXPECT_EQ(FileText(path + ".bak"), "[1]");
}

TEST_F(SaveFilesTest, AReloadKeepsWhatCouldNeverBeWritten) {
    failing = FileOperation::Write;
    GiveOre(7);
    // The 7 ore are in no file, so a reload that trusted the disk alone would lose them.
    Store().InitInventory();
    EXPECT_EQ(Ore(), 7);
}

TEST_F(SaveFilesTest, AReloadDuringPlayKeepsWhatCannotBeRead) {
    GiveOre(7);
    Account().EquipList.at(0) = GiveItem(kSword, 2);
    Store().SaveAll();
    // The files are whole this time and cannot be read, which must not be taken for an empty
    // inventory.
    failing = FileOperation::Read;
    Store().InitInventory();
    EXPECT_THAT(TakeLoggedErrors(), Not(IsEmpty()));

    EXPECT_EQ(Ore(), 7);
    ASSERT_EQ(Account().ItemList.size(), 1U);
    // Compares pointers: the equipped slot must hold the very record of the item list, or later
    // changes to one would miss the other.
    EXPECT_EQ(Account().EquipList.at(0), Account().ItemList.front());
}

TEST_F(SaveFilesTest, EachReloadGivesNewRecordsOfWhatTheFileHoldsNow) {
    GiveItem(kSword, 2);
    Store().SaveAll();
    Store().InitInventory();
    const std::shared_ptr<InvenItem> first = Account().ItemList.at(0);
    first->Count = 9;  // not saved

    // The same text as the last reload read, whose records are copied.
    Store().InitInventory();
    const std::shared_ptr<InvenItem> second = Account().ItemList.at(0);
    // Also a comparison of pointers. The reload must build a new record, with the 2 from the file
    // and not the unsaved 9.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Count, 2);
    second->Count = 5;
    EXPECT_EQ(first->Count, 9);
    // The 5 was set on a record that the last reload handed out. If the kept copy shared that
    // record, this reload would give 5 instead of 2.
    Store().InitInventory();
    EXPECT_EQ(Account().ItemList.at(0)->Count, 2) << "a copy shares nothing with the records handed out";

    Account().ItemList.at(0)->Count = 4;
    Store().SaveAll();
    Store().InitInventory();
    EXPECT_EQ(Account().ItemList.at(0)->Count, 4);

    // Goes past the save code, so the reload can know of the 6 only by looking at the file's text
    // again.
    Files::WriteAtomic(LocalDataManager::ItemListPath(), R"([{"ItemKey":10001,"Count":6}])");
    Store().InitInventory();
    ASSERT_EQ(Account().ItemList.size(), 1U);
    EXPECT_EQ(Account().ItemList.at(0)->Count, 6);
}

TEST_F(SaveFilesTest, TheRunningAccountCannotOverwriteARestoredSave) {
    Account().Gold = 5;
    Store().SaveAll();
    // Leaves a debounced save waiting. It falls due within the three seconds below and would put
    // this one ore over the restored 70.
    GiveOre(1);
    CloudSyncManager::ApplySnapshot(
        {.files = {{"materials.json", R"([{"MaterialKey":1001,"Count":70}])"}}, .strPrefs = {{"Local_Gold", "9000"}}});

    // Its battle goes on until the player confirms the restart.
    RunSeconds(3);
    // These would write the running account's 5 gold over the restored 9000.
    Store().RenewalGoods();
    Store().SaveAll();

    KillAndReload();
    EXPECT_EQ(Account().Gold, 9000U);
    EXPECT_EQ(Ore(), 70);
}

TEST_F(SaveFilesTest, AFailedCommitLeavesTheOldContent) {
    Save({1});
    // The staged file can still be written; what fails is the step that puts it in the file's
    // place.
    failing = FileOperation::Move;
    Save({2});
    EXPECT_EQ(FileText(path), "[1]");
    // The staged file is cleared away after the failure, and [2] lives on in the guard.
    EXPECT_FALSE(Files::Exists(path + ".tmp"));
    EXPECT_THAT(SaveFailGuard::TryGetLatest(path), Optional(std::string("[2]")));
}

TEST_F(SaveFilesTest, AStagedFileGoneBeforeItsCommitFailsTheSaveAndLeavesTheFile) {
    Save({1});
    // The second save gives the file a backup, which the staging below makes use of.
    Save({2});
    LocalDataManager::BeginSaveBatch();
    Save({3});
    // Must succeed, which also shows that a batch writes the staged file at once and leaves the
    // move for the commit.
    ASSERT_TRUE(Files::Delete(path + ".tmp"));
    LocalDataManager::CommitSaveBatch();
    // The staging file had taken the backup's place: the file alone holds the old content.
    EXPECT_EQ(FileText(path), "[2]");
    EXPECT_EQ(LocalDataManager::SaveFailCount(), 1);
    EXPECT_EQ(LocalDataManager::LastSaveFailFile(), "list.json");
    EXPECT_THAT(SaveFailGuard::TryGetLatest(path), Optional(std::string("[3]")));
    TakeLoggedErrors();
}

TEST_F(SaveFilesTest, ASaveLandsWhereItsFolderOrItsFileIsGoneAndTheNextOverItKeepsABackup) {
    // The folder is made only once the write finds none, and a file that is gone is moved into place, not replaced.
    const std::string inFolder = Files::Resolve("kept/list.json");
    struct Case {
        const char* name;
        std::function<void()> before;
    };
    // The cases build on each other: the second removes the folder that the first one made, and
    // the third removes the file but leaves its other copies lying beside it.
    const Case cases[] = {
        {"a folder never made", [] {}},
        {"a folder gone", [&] { std::filesystem::remove_all(Files::Resolve("kept")); }},
        {"a file gone", [&] { std::filesystem::remove(inFolder); }},
    };
    int value = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        // The value goes up with each save, so the cases write 1 and 2, 3 and 4, 5 and 6. In the
        // last case the backup must be 5, not one left from before the file went.
        LocalDataManager::SaveJson(inFolder, Ints{++value});
        EXPECT_EQ(FileText(inFolder), "[" + std::to_string(value) + "]");
        LocalDataManager::SaveJson(inFolder, Ints{++value});
        EXPECT_EQ(FileText(inFolder), "[" + std::to_string(value) + "]");
        EXPECT_EQ(FileText(inFolder + ".bak"), "[" + std::to_string(value - 1) + "]");
        EXPECT_FALSE(Files::Exists(inFolder + ".tmp"));
        EXPECT_EQ(LocalDataManager::LoadJson<Ints>(inFolder), Ints{value});
    }
    // Finding no folder or no file on the way is part of a normal save and must not count as a
    // failure.
    EXPECT_EQ(LocalDataManager::SaveFailCount(), 0);
    EXPECT_THAT(TakeLoggedErrors(), IsEmpty());
}

TEST_F(SaveFilesTest, AFailedSerialisationIsLoggedAndCountedButSealsNothing) {
    LocalDataManager::SaveJson(path, Unwritable());
    EXPECT_EQ(LocalDataManager::SaveFailCount(), 1);
    EXPECT_THAT(TakeLoggedErrors(), ElementsAre(HasSubstr("list.json")));
    // There is no text that a later retry could write, so the guard has nothing to hold the save
    // for.
    EXPECT_FALSE(SaveFailGuard::Sealed());
}

TEST_F(SaveFilesTest, AStreamOfSavesIsWrittenOnceTwoSecondsAfterTheFirst) {
    GiveOre(1);
    RunSeconds(1.5);
    GiveOre(1);
    EXPECT_EQ(WritesOf("materials.json"), 0);
    // The clock stands at 2.1 seconds after the first ore. If the second ore, at 1.5, had started
    // the wait anew, the write would be due at 3.5 and the count would still be 0.
    RunSeconds(0.6);
    EXPECT_EQ(WritesOf("materials.json"), 1);

    GiveOre(1);
    // Pausing writes what is waiting at once, since the app may not come back to do it.
    App::SetPaused(true);
    EXPECT_THAT(FileText("materials.json"), HasSubstr(R"("Count":3)"));
}

TEST_F(SaveFilesTest, TheListsWrittenTogetherAndTheirMarkGiveTheirNamesWithOneSyncOfTheFolder) {
    // Each list stands whole on its own, and nothing here tells a server what was saved: the new names of the lists
    // that the debounced saves or a frame's end write, and the preferences' that mark the save as not in the cloud
    // yet, reach the device together, after the last of them.
    std::vector<std::string> order;
    Files::SetFaultInjector([&order](FileOperation operation, const std::string& file) {
        std::string name = Files::NameOf(file);
        if (operation == FileOperation::Move && (name.ends_with(".json") || name.ends_with(".dat"))) {
            order.push_back(name);
            // Asked for at the moment of the move, so the list shows for each name whether the
            // folder's sync came before or after the other moves. The name is copied because the
            // call's own string is gone by then.
            FolderSyncs::AfterSync([&order, name] { order.push_back("synced " + name); });
        }
        return FileError::None;
    });
    const std::vector<std::pair<std::string, std::function<void()>>> writes = {
        {"materials.json",
         [] {
             GiveOre(1);
             RunSeconds(SaveDeferral::DEBOUNCE_SEC + 0.1);
         }},
        {"items.json",
         [] {
             {
                 const auto withTheFrame = SaveDeferral::UntilFrameEnd();
                 GiveItem(kSword, 1);
                 Store().SaveEquipItems();
             }
             RunFrames();
         }},
    };
    for (const auto& [list, write] : writes) {
        // Takes the mark away and flushes that, so that the save under test has to set the mark
        // again and move preferences.dat itself.
        CloudSyncManager::ClearLocalDirty();
        ASSERT_TRUE(Preferences::Flush());
        order.clear();
        write();
        const auto firstSync =
            std::ranges::find_if(order, [](const std::string& step) { return step.starts_with("synced "); });
        const std::vector<std::string> names(order.begin(), firstSync);
        std::vector<std::string> expected = names;
        // With two names the whole order must be materials.json, preferences.dat, synced
        // materials.json, synced preferences.dat. A name moved after the first sync would be
        // missing from names and break the equality.
        for (const std::string& name : names) expected.push_back("synced " + name);
        EXPECT_EQ(order, expected) << list << ": every name before the one sync";
        // Other files may be moved along with these two, so the names need only contain them.
        EXPECT_THAT(names, IsSupersetOf({list, std::string("preferences.dat")})) << list;
        EXPECT_TRUE(CloudSyncManager::HasUnsyncedLocal());
    }
}

TEST_F(SaveFilesTest, ScopesWriteWhenTheOutermostEndsOrLeaks) {
    {
        const auto outer = SaveDeferral::Scope();
        for (int i = 0; i < 3; ++i) {
            const auto inner = SaveDeferral::Scope();
            GiveItem(kSword, 1);
            Store().SaveEquipItems();
        }
        // Three inner scopes have ended by now; only the end of the outer one writes, and it
        // writes the list once.
        EXPECT_EQ(WritesOf("items.json"), 0);
    }
    EXPECT_EQ(WritesOf("items.json"), 1);

    // Begun with no matching end, as when a caller forgets it. The frame's end closes it and
    // writes the ore without its two seconds.
    SaveDeferral::Begin();
    GiveOre(1);
    RunFrames();
    GiveItem(kSword, 1);
    Store().SaveEquipItems();
    EXPECT_EQ(WritesOf("materials.json"), 1);
    // Nothing is held any more, so this save was written at once, as the second after the one from
    // the scopes above.
    EXPECT_EQ(WritesOf("items.json"), 2);
}

TEST_F(SaveFilesTest, SavesHeldToTheFramesEndAreOneWriteThereOrTheFirstActionsBefore) {
    // Holds the item save to the frame's end and returns the stack, whose count is checked at the
    // very end.
    const auto killDrops = [](int count) {
        const auto withTheFrame = SaveDeferral::UntilFrameEnd();
        const std::shared_ptr<InvenItem> stack = GiveItem(kSword, count);
        Store().SaveEquipItems();
        return stack;
    };
    const auto stored = [] { return FileText("items.json"); };
    // Leaves a debounced save waiting through the frames below, to show that their ends do not
    // take it along.
    GiveOre(1);
    const std::shared_ptr<InvenItem> swords = killDrops(1);
    killDrops(1);
    killDrops(1);
    EXPECT_EQ(WritesOf("items.json"), 0);
    RunFrames();
    EXPECT_EQ(WritesOf("items.json"), 1);
    EXPECT_EQ(WritesOf("materials.json"), 0) << "a debounced list keeps its own time";
    const std::string threeSwords = stored();

    // A kill before the frame's end keeps what every frame before it held.
    killDrops(1);
    // The fourth sword is in memory only, and the file still has the text of three.
    EXPECT_EQ(stored(), threeSwords);
    RunFrames();
    EXPECT_EQ(WritesOf("items.json"), 2);
    EXPECT_NE(stored(), threeSwords);

    // An action that ends first takes them with its own files, and the frame's end writes nothing more.
    killDrops(1);
    {
        const auto whole = SaveTransaction::Scope();
        Save({5});
    }
    EXPECT_EQ(WritesOf("items.json"), 3);
    RunFrames();
    EXPECT_EQ(WritesOf("items.json"), 3);
    EXPECT_EQ(WritesOf("materials.json"), 1) << "the action's end writes what its scope held";

    // Within an action they are the action's.
    {
        const auto whole = SaveTransaction::Scope();
        killDrops(1);
        // The scope is still open, so neither the hold's own end nor the save inside it has
        // written anything.
        EXPECT_EQ(WritesOf("items.json"), 3);
    }
    EXPECT_EQ(WritesOf("items.json"), 4);
    RunFrames();
    EXPECT_EQ(WritesOf("items.json"), 4);
    // Six drops of one sword each went to the same stack, so the record from the first call counts
    // them all.
    EXPECT_EQ(swords->Count, 6);
}

TEST_F(SaveFilesTest, AGoodsFlushHeldToTheFramesEndJoinsTheFirstFlushOrComesThere) {
    const auto earn = [](std::uint64_t gold) {
        Account().Gold = gold;
        Store().SaveGoods();
    };
    const auto stored = [] { return LocalDataManager::LoadLong(LocalDataManager::KEY_GOLD); };
    // Gets every earlier change out of the way, so that the writes counted below come from the
    // goods alone.
    Store().SaveAll();
    writes.clear();
    {
        const LocalDataManager::FlushAtFrameEnd withTheFrame;
        earn(77);
    }
    // Asked for without .dat, because the staging file of the preferences is called
    // preferences.tmp.
    EXPECT_EQ(WritesOf("preferences"), 0);
    RunFrames();
    EXPECT_EQ(WritesOf("preferences"), 1);
    EXPECT_FALSE(Preferences::HasUnflushedChanges());

    {
        const LocalDataManager::FlushAtFrameEnd withTheFrame;
        earn(78);
    }
    // Earned outside a hold, so it flushes at once and takes the waiting 78 with it.
    earn(79);
    EXPECT_EQ(WritesOf("preferences"), 2) << "one write for both";
    RunFrames();
    EXPECT_EQ(WritesOf("preferences"), 2) << "the frame's end finds nothing left";

    // A kill before the frame's end keeps what the frames before it flushed.
    {
        const LocalDataManager::FlushAtFrameEnd withTheFrame;
        earn(80);
    }
    // Drops what is in memory and reads the file again, where the 80 never arrived.
    Preferences::Reload();
    EXPECT_EQ(stored(), 79);
}

TEST_F(SaveFilesTest, NothingIsWrittenBehindTheFullWipeOrInheritedByTheNextAccount) {
    // Mail and rest minutes live in the account in memory, so wiping the files alone would hand
    // them to the next account.
    Account().AddLocalRewardMail("gift", "Gift", {1}, {1});
    Account().pendingOfflineRestMin = 90;
    Store().SaveAll();
    Store().DeleteAllLocalData();
    // Tries the ways back to the disk after the wipe: a debounced save that falls due, a full save
    // and a renewal of the goods.
    GiveOre(1);
    RunSeconds(3);
    Store().SaveAll();
    Store().RenewalGoods();
    // The pattern also matches the staged files, backups and second copies, from which a later
    // load could bring the old account back.
    EXPECT_THAT(Files::List("", "*.json*"), IsEmpty());
    // Only the wipe's own id, which tells a later start that it reached the disk whole.
    EXPECT_THAT(Preferences::Keys(), ElementsAre("LocalSave_WipeId"));
    EXPECT_THAT(Files::List("", "preferences.*"), ElementsAre("preferences.dat"));

    Store().InitAccount();
    EXPECT_THAT(Account().MailList, IsEmpty());
    EXPECT_EQ(Account().pendingOfflineRestMin, 0);
}

TEST_F(SaveFilesTest, LogoutForgetsTheAccountAndKeepsTheSettings) {
    Preferences::SetInt("LANGUAGE", 23);
    AsSetup([&] { Account().AddGoods(GOODS_TYPE::GOLD, 5); });
    Account().AddLocalRewardMail("gift", "Gift", {1}, {1});
    Store().SaveAll();
    // Kept from before the logout, to show that the next start makes a new id.
    const std::string userId = Account().UserID;

    Store().ClearLocalForLogout();
    EXPECT_THAT(Files::List("", "*.json*"), IsEmpty());
    EXPECT_THAT(Account().MailList, IsEmpty());
    // Starts again from the disk, so that the values below cannot come from what was left in
    // memory.
    KillAndReload();
    EXPECT_EQ(Account().Gold, 0U);
    EXPECT_NE(Account().UserID, userId);
    EXPECT_EQ(Preferences::GetInt("LANGUAGE"), 23);
}

TEST_F(SaveFilesTest, TheTicketSaveNamesTheLossOfEveryTicketOnlyFromThirtyOn) {
    const auto setTotal = [](int total) {
        // Gives the whole total to the first ticket met and 0 to all the others, so the sum over
        // every type is exactly total.
        for (const auto& [type, tickets] : Account().TicketDic) {
            for (const auto& ticket : tickets) ticket->TicketCount = std::exchange(total, 0);
        }
        Store().SaveTickets();
    };
    for (const int before : {30, 29}) {
        setTotal(before);
        // Takes what raising the total may have logged, so that the errors below belong to the
        // drop to 0.
        TakeLoggedErrors();
        setTotal(0);
        const std::vector<std::string> errors = TakeLoggedErrors();
        if (before == 30) {
            EXPECT_THAT(errors, ElementsAre(HasSubstr("총합 급감 30→0")));
        } else {
            EXPECT_THAT(errors, IsEmpty());
        }
        // The loss is reported but not refused: in both rounds the file no longer holds the old
        // count.
        EXPECT_THAT(FileText("ticketdic.json"), Not(HasSubstr("\"TicketCount\":" + std::to_string(before)))) << before;
    }
}

TEST_F(SaveFilesTest, TheCollectionFileLeavesWhatItLacksAndFillsMissingListKeys) {
    // The table knows a list key for entry 5, while the file has that entry with an empty list,
    // which the load fills from here.
    SetTable("Collection_knowledge", R"({"5": {"Knowledg_List_key": 103001}})");
    // The file below has no titles at all, so this one must still be there after the load.
    AppendRecord(Account().collectionTitleList, &CollectionData::tbKey, 7);
    Files::Write("collection.json", R"({"knowledge": {"2": [{"tbKey": 5, "listKey": [], "slotSate": 1}]}})");

    Store().LoadCollection();
    EXPECT_THAT(Account().collectionKnowledgeDic.at(2).at(0)->listKey, ElementsAre(kArcher));
    ASSERT_THAT(Account().collectionTitleList, SizeIs(1));
    EXPECT_EQ(Account().collectionTitleList[0]->tbKey, 7);

    // With no file there is nothing to load, so the list stays as it is in memory and is not
    // filled from the table either.
    Account().collectionKnowledgeDic.at(2).at(0)->listKey.clear();
    Files::Delete("collection.json");
    Store().LoadCollection();
    EXPECT_THAT(Account().collectionKnowledgeDic.at(2).at(0)->listKey, IsEmpty());
}

TEST_F(SaveFilesTest, TheIntegrityCheckMarksWhatDiffers) {
    // A freshly loaded account agrees with its files, which gives the count of 0 that the next
    // check is measured against.
    EXPECT_EQ(Store().VerifySaveIntegrity(true), 0) << LocalDataManager::LastSaveVerifyResult();

    Account().Gold = 1234;
    Files::Delete("pets.json");
    // One difference is the gold, 1234 in memory against a stored 0, and the other is the missing
    // pets file.
    EXPECT_EQ(Store().VerifySaveIntegrity(false), 2);
    EXPECT_THAT(LocalDataManager::LastSaveVerifyResult(), HasSubstr("★골드: 메모리 1,234 / 저장 0"));
}

}  // namespace
}  // namespace vorlane
