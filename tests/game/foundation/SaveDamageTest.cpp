/*
 * Ruins or removes save files, restarts the game and checks what it recovers, what it tells the
 * player and what it refuses to overwrite or upload. A list can come back from its file, its
 * second copy or its backup, and the tests take these away step by step. SaveDamage holds the
 * outcome: Names lists files that could not be loaded, OlderCopies those read from a backup. A
 * file named as damaged is held back from saving until Accept is called.
 */
#include <gmock/gmock.h>

#include "game/cloudsave/CloudSyncManager.h"
#include "game/cloudsave/SyncMarks.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveDamage.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

class SaveDamageTest : public GameTest {
protected:
    // Puts the files on disk first, so that a missing one later counts as lost and not as never
    // written.
    SaveDamageTest() { Store().SaveAll(); }

    // Deleting the file alone would prove little, since a load can recover the list from one of
    // its copies.
    static void DeleteWithCopies(const std::string& path) {
        for (const char* suffix : {"", ".tmp", ".bak", ".copy"}) Files::Delete(path + suffix);
    }

    /// Gives the bag one more stack of a new key and saves it, as an action does.
    static int SaveANewItem() {
        // Static, so keys go on rising across tests and loops, and finding a key proves that this
        // very save survived.
        static int next = 10001;
        const auto stack = std::make_shared<InvenItem>();
        stack->ItemKey = next++;
        stack->Count = 1;
        Account().ItemList.push_back(stack);
        // Needs its name: an unnamed scope would end on this line, before the save below runs.
        const auto whole = SaveTransaction::Scope();
        Store().SaveEquipItemsNow();
        return stack->ItemKey;
    }

    static std::vector<int> ItemKeys() {
        std::vector<int> keys;
        for (const auto& stack : Account().ItemList) keys.push_back(stack->ItemKey);
        return keys;
    }
};

/// One way to ruin a file that holds `newest`.
struct Ruin {
    const char* name;
    std::function<void(const std::string& path, const std::string& newest)> apply;
};

// Both tests that loop over these hand in the content read just before the damage, so each way can
// keep, cut or replace the real bytes.
const std::vector<Ruin>& Ruins() {
    static const std::vector<Ruin> ruins = {
        {"truncated",
         [](const auto& path, const auto& newest) { Files::Write(path, newest.substr(0, newest.size() / 2)); }},
        {"zeroed", [](const auto& path, const auto& newest) { Files::Write(path, std::string(newest.size(), '\0')); }},
        {"random bytes",
         [](const auto& path, const auto& newest) {
             std::string bytes(newest.size(), '\0');
             unsigned state = 12345;
             // The fixed start value gives the same bytes in each run. The unsigned arithmetic
             // wraps by definition, and the shift takes the higher bits, which vary more than the
             // lowest ones.
             for (char& byte : bytes) byte = static_cast<char>((state = state * 1103515245U + 12345U) >> 16);
             Files::Write(path, bytes);
         }},
        {"empty", [](const auto& path, const auto&) { Files::Write(path, ""); }},
        {"a folder",
         [](const auto& path, const auto&) {
             // The file has to go before a folder can take its name. The inner folder keeps it
             // from being empty, so it can't be removed as an empty one.
             Files::Delete(path);
             Files::CreateDirectory(path + "/inside");
         }},
        {"unreadable",
         [](const auto& path, const auto&) {
             // The bytes on disk stay whole; just reads of this one path are refused. The path is
             // resolved first because it is compared with the one the injector is given. The
             // injector stays in force until the test sets an empty one.
             Files::SetFaultInjector([ruined = Files::Resolve(path)](FileOperation operation, const std::string& at) {
                 return operation == FileOperation::Read && at == ruined ? FileError::AccessDenied : FileError::None;
             });
         }},
        {"half-written",
         [](const auto& path, const auto& newest) {
             // Its room taken but only half of it written when the power went: the rest reads as zeros.
             const std::size_t cut = newest.size() / 2;
             Files::Write(path, newest.substr(0, cut) + std::string(newest.size() - cut, '\0'));
         }},
    };
    return ruins;
}

TEST_F(SaveDamageTest, AFileRuinedInAnyWayLoadsWithTheNewestItemAndKeepsSaving) {
    for (const Ruin& ruin : Ruins()) {
        SCOPED_TRACE(ruin.name);
        // Saved twice, so the backup holds the older item and the newest must come from elsewhere
        // if the file is ruined.
        SaveANewItem();
        const int newest = SaveANewItem();
        ruin.apply(Store().ItemListPath(), Files::Read(Store().ItemListPath()).value_or(""));
        KillAndReload();
        // The fault has to last through the load and end here, or the later reload would be
        // refused as well.
        Files::SetFaultInjector({});
        // Drops the errors that the damage was expected to log, so the check at the end of the
        // loop sees new ones alone.
        TakeLoggedErrors();

        EXPECT_THAT(ItemKeys(), Contains(newest));
        EXPECT_THAT(SaveDamage::Names(), IsEmpty());
        EXPECT_THAT(SaveDamage::OlderCopies(), IsEmpty()) << "nothing was lost to tell of";
        // The file is whole again, and the next save lands in it.
        const int next = SaveANewItem();
        KillAndReload();
        EXPECT_THAT(ItemKeys(), Contains(next));
        EXPECT_THAT(ItemKeys(), Contains(newest));
        EXPECT_EQ(LocalDataManager::SaveFailCount(), 0);
        EXPECT_THAT(TakeLoggedErrors(), IsEmpty());
    }
}

TEST_F(SaveDamageTest, WithoutItsSecondCopyARuinedFileLoadsItsBackupAndThePlayerIsToldWhatMayLackItsLastChange) {
    for (const Ruin& ruin : Ruins()) {
        SCOPED_TRACE(ruin.name);
        const int older = SaveANewItem();
        const int newest = SaveANewItem();
        // Its second copy was lost with the power, or is older than the backup.
        if (ruin.name == std::string_view("truncated")) {
            Files::Delete(LocalDataManager::SecondCopyPath(Store().ItemListPath()));
        } else {
            // Has the first line of a second copy but no list after it, so the load must pass it
            // over and go on to the backup.
            Files::Write(LocalDataManager::SecondCopyPath(Store().ItemListPath()), "vorlane save copy 1\n");
        }
        ruin.apply(Store().ItemListPath(), Files::Read(Store().ItemListPath()).value_or(""));
        KillAndReload();
        Files::SetFaultInjector({});
        TakeLoggedErrors();

        EXPECT_THAT(ItemKeys(), Contains(older));
        // The newest item is truly gone here, which is why the file must appear among the older
        // copies.
        EXPECT_THAT(ItemKeys(), Not(Contains(newest)));
        EXPECT_THAT(SaveDamage::OlderCopies(), ElementsAre("items.json"));
        // Empties the list, so that the next way of ruining starts without this entry.
        SaveDamage::ForgetOlderCopies();
        const int next = SaveANewItem();
        KillAndReload();
        EXPECT_THAT(ItemKeys(), Contains(next)) << "the file saves again";
        EXPECT_EQ(LocalDataManager::SaveFailCount(), 0);
        TakeLoggedErrors();
    }
}

TEST_F(SaveDamageTest, AFileThatTheDeviceWroteAndLostIsNeitherWrittenNorUploadedUntilThePlayerPlaysOn) {
    DeleteWithCopies(Store().ItemListPath());
    // This file is there but can't be parsed, and its copies are empty; the item list is gone
    // altogether. Both are named, but the missing one is what AnyMissing answers for.
    Files::Write(Store().SkillListPath(), "{not json");
    Files::Write(Store().SkillListPath() + ".bak", "");
    Files::Write(Store().SkillListPath() + ".copy", "");
    KillAndReload();
    TakeLoggedErrors();
    EXPECT_THAT(SaveDamage::Names(), ElementsAre("items.json", "skills.json"));
    EXPECT_TRUE(SaveDamage::AnyMissing());

    Store().SaveAll();
    EXPECT_FALSE(Files::Exists(Store().ItemListPath())) << "a list that lost its file was put in its place";
    // The damaged text is left as it was, so saving does not destroy what might still be read from
    // it.
    EXPECT_EQ(Files::Read(Store().SkillListPath()), "{not json");
    SignInAsGuest();
    // Starts as true, so the check passes only if the callback really reports a refusal, and does
    // so before the call returns.
    bool uploaded = true;
    CloudSyncManager::Instance()->UploadToCloud([&uploaded](bool ok) { uploaded = ok; });
    EXPECT_FALSE(uploaded);
    EXPECT_EQ(CloudSyncManager::Instance()->LastFailReason, CloudSyncManager::UploadFailReason::Suppressed);

    // From here on the player has agreed to go on with the lists in memory, so the same SaveAll
    // now writes the file.
    SaveDamage::Accept();
    Store().SaveAll();
    EXPECT_TRUE(Files::Exists(Store().ItemListPath()));
    KillAndReload();
    EXPECT_THAT(SaveDamage::Names(), IsEmpty());
}

TEST_F(SaveDamageTest, OnlyAMissingFileOfACharacterInTheCloudHasTheNextSignInRestore) {
    // Tells whether a start without this file marks the account for a restore from the cloud.
    const auto startWithout = [](const std::string& path) {
        DeleteWithCopies(path);
        KillAndReload();
        return Preferences::GetInt(SyncMarks::kForceRestore) == 1;
    };
    // Has to come before the sign-in and the upload, as it covers a device with nothing to restore
    // from.
    EXPECT_FALSE(startWithout(Store().ItemListPath())) << "nothing of this device is in the cloud";

    SignInAsGuest();
    // The item list is still counted as lost from the step above, and that would hold the upload
    // back.
    SaveDamage::Accept();
    Store().SaveAll();
    bool uploaded = false;
    CloudSyncManager::Instance()->UploadToCloud([&uploaded](bool ok) { uploaded = ok; });
    // A successful upload answers later, not within the call, so the game has to run until it
    // does.
    RunUntil([&uploaded] { return uploaded; });
    EXPECT_TRUE(startWithout(Store().EquipListPath()));
    TakeLoggedErrors();
}

TEST_F(SaveDamageTest, AFolderInAFilesPlaceIsDamageButNoLossAndTheOtherFilesKeepSaving) {
    SignInAsGuest();
    bool uploaded = false;
    CloudSyncManager::Instance()->UploadToCloud([&uploaded](bool ok) { uploaded = ok; });
    // The account must really be in the cloud, or the missing restore mark below would prove
    // nothing.
    ASSERT_TRUE(RunUntil([&uploaded] { return uploaded; }));
    DeleteWithCopies(Store().PetPath());
    ASSERT_TRUE(Files::CreateDirectory(Store().PetPath()));
    KillAndReload();
    TakeLoggedErrors();
    EXPECT_THAT(SaveDamage::Names(), ElementsAre("pets.json"));
    // Something still stands in the file's place, so it counts as damaged but not as missing, and
    // no restore is requested.
    EXPECT_FALSE(SaveDamage::AnyMissing());
    EXPECT_NE(Preferences::GetInt(SyncMarks::kForceRestore), 1) << "a restore would undo what the others keep";

    Account().Gold += 1234;
    const std::uint64_t gold = Account().Gold;
    // The hold applies to the damaged file alone: the gold is saved while the pet list is still
    // waiting for Accept.
    Store().SaveAll();
    KillAndReload();
    TakeLoggedErrors();
    EXPECT_EQ(Account().Gold, gold);

    // Played on, the folder goes aside and the list in memory takes its place.
    SaveDamage::Accept();
    Store().SaveAll();
    EXPECT_TRUE(Files::Exists(Store().PetPath()));
    EXPECT_TRUE(Files::DirectoryExists(Store().PetPath() + ".damaged"));
    KillAndReload();
    EXPECT_THAT(SaveDamage::Names(), IsEmpty());
}

TEST_F(SaveDamageTest, AFileReadFromItsBackupIsToldAsOneThatMayLackItsLastChanges) {
    Store().SaveAll();
    ASSERT_TRUE(Files::Write(Store().ItemListPath() + ".bak", "[]"));
    // Cut off inside its first object, so it can't be parsed, while the backup is a valid empty
    // list.
    ASSERT_TRUE(Files::Write(Store().ItemListPath(), "[{\"ItemKey\": 1"));
    KillAndReload();
    TakeLoggedErrors();
    EXPECT_THAT(SaveDamage::Names(), IsEmpty()) << "it loads, and is no damage";
    EXPECT_THAT(SaveDamage::OlderCopies(), ElementsAre("items.json"));

    // Nothing is saved between the two loads, so the first one must have repaired the file itself;
    // the player is told once.
    KillAndReload();
    EXPECT_THAT(SaveDamage::OlderCopies(), IsEmpty()) << "the load put the backup in its place";
}

TEST_F(SaveDamageTest, AWipeOrANewDeviceLeavesNothingToMiss) {
    // Unlike files deleted behind the game's back, a wipe also clears the record of which files
    // were written, so the next start misses none.
    Store().DeleteAllSaveFiles();
    KillAndReload();
    EXPECT_THAT(SaveDamage::Names(), IsEmpty()) << "the wipe kept the list of what it deleted";
}

// Calls SaveGoods and no full save, so the goods must carry the experience along with the gold.
// Otherwise the reload would bring back the gold of the grant with the level from before it.
TEST_F(SaveDamageTest, AFlushAfterALevelUpCarriesTheNewLevel) {
    const int level = Account().GetPlayerLevel();
    while (Account().GetPlayerLevel() == level) Account().AddExp(1000);
    const std::uint64_t exp = Account().Exp;
    const int reached = Account().GetPlayerLevel();
    // A grant right after it flushes the goods, and then the power goes.
    const std::uint64_t gold = Account().Gold;
    Account().Gold += 55;
    Store().SaveGoods();
    KillAndReload();
    EXPECT_EQ(Account().Exp, exp);
    EXPECT_EQ(Account().GetPlayerLevel(), reached);
    EXPECT_EQ(Account().Gold, gold + 55);
}

}  // namespace
}  // namespace vorlane
