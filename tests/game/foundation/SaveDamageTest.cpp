#include <gmock/gmock.h>

#include "game/cloudsave/CloudSyncManager.h"
#include "game/cloudsave/SyncMarks.h"
#include "game/foundation/save/SaveDamage.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SaveDamageTest : public GameTest {
protected:
    SaveDamageTest() { Store().SaveAll(); }

    static void DeleteWithCopies(const std::string& path) {
        for (const char* suffix : {"", ".tmp", ".bak"}) Files::Delete(path + suffix);
    }
};

TEST_F(SaveDamageTest, AFileThatTheDeviceWroteAndLostIsNeitherWrittenNorUploadedUntilThePlayerPlaysOn) {
    DeleteWithCopies(Store().ItemListPath());
    Files::Write(Store().SkillListPath(), "{not json");
    Files::Write(Store().SkillListPath() + ".bak", "");
    KillAndReload();
    TakeLoggedErrors();
    EXPECT_THAT(SaveDamage::Names(), ElementsAre("items.json", "skills.json"));
    EXPECT_TRUE(SaveDamage::AnyMissing());

    Store().SaveAll();
    EXPECT_FALSE(Files::Exists(Store().ItemListPath())) << "a list that lost its file was put in its place";
    EXPECT_EQ(Files::Read(Store().SkillListPath()), "{not json");
    SignInAsGuest();
    bool uploaded = true;
    CloudSyncManager::Instance()->UploadToCloud([&uploaded](bool ok) { uploaded = ok; });
    EXPECT_FALSE(uploaded);
    EXPECT_EQ(CloudSyncManager::Instance()->LastFailReason, CloudSyncManager::UploadFailReason::Suppressed);

    SaveDamage::Accept();
    Store().SaveAll();
    EXPECT_TRUE(Files::Exists(Store().ItemListPath()));
    KillAndReload();
    EXPECT_THAT(SaveDamage::Names(), IsEmpty());
}

TEST_F(SaveDamageTest, OnlyAMissingFileOfACharacterInTheCloudHasTheNextSignInRestore) {
    const auto startWithout = [](const std::string& path) {
        DeleteWithCopies(path);
        KillAndReload();
        return Preferences::GetInt(SyncMarks::kForceRestore) == 1;
    };
    EXPECT_FALSE(startWithout(Store().ItemListPath())) << "nothing of this device is in the cloud";

    SignInAsGuest();
    SaveDamage::Accept();
    Store().SaveAll();
    bool uploaded = false;
    CloudSyncManager::Instance()->UploadToCloud([&uploaded](bool ok) { uploaded = ok; });
    RunUntil([&uploaded] { return uploaded; });
    EXPECT_TRUE(startWithout(Store().EquipListPath()));
    TakeLoggedErrors();
}

TEST_F(SaveDamageTest, AFolderInAFilesPlaceIsDamageButNoLossAndTheOtherFilesKeepSaving) {
    SignInAsGuest();
    bool uploaded = false;
    CloudSyncManager::Instance()->UploadToCloud([&uploaded](bool ok) { uploaded = ok; });
    ASSERT_TRUE(RunUntil([&uploaded] { return uploaded; }));
    DeleteWithCopies(Store().PetPath());
    ASSERT_TRUE(Files::CreateDirectory(Store().PetPath()));
    KillAndReload();
    TakeLoggedErrors();
    EXPECT_THAT(SaveDamage::Names(), ElementsAre("pets.json"));
    EXPECT_FALSE(SaveDamage::AnyMissing());
    EXPECT_NE(Preferences::GetInt(SyncMarks::kForceRestore), 1) << "a restore would undo what the others keep";

    Account().Gold += 1234;
    const std::uint64_t gold = Account().Gold;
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
    ASSERT_TRUE(Files::Write(Store().ItemListPath(), "[{\"ItemKey\": 1"));
    KillAndReload();
    TakeLoggedErrors();
    EXPECT_THAT(SaveDamage::Names(), IsEmpty()) << "it loads, and is no damage";
    EXPECT_THAT(SaveDamage::OlderCopies(), ElementsAre("items.json"));

    KillAndReload();
    EXPECT_THAT(SaveDamage::OlderCopies(), IsEmpty()) << "the load put the backup in its place";
}

TEST_F(SaveDamageTest, AWipeOrANewDeviceLeavesNothingToMiss) {
    Store().DeleteAllSaveFiles();
    KillAndReload();
    EXPECT_THAT(SaveDamage::Names(), IsEmpty()) << "the wipe kept the list of what it deleted";
}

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
