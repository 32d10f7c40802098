/*
 * Checks how a device's save is packed into a snapshot, judged, restored and compared with the
 * cloud's copy. The first tests call the payload, guard and summary functions on made-up values;
 * the later ones run on a fixture with save files, preferences and a cloud client that a test can
 * write to directly. A typical path is to set device state, place a payload in the cloud, download
 * it, and then look at the result and at what stayed on the device. Exact expected figures pin the
 * thresholds from both sides, so a changed limit shows up here first.
 */
#include <fstream>
#include <numeric>

#include "base/Encoding.h"
#include "base/Format.h"
#include "base/JsonMapping.h"
#include "base/Strings.h"
#include "game/actions/SaveConflict.h"
#include "game/cloudsave/CloudConflictLoss.h"
#include "game/cloudsave/CloudConflictPay.h"
#include "game/cloudsave/CloudSaveManager.h"
#include "game/cloudsave/CloudSaveTest.h"
#include "game/cloudsave/SnapshotGuards.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/TextTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/social/arena/RankingManager.h"
#include "platform/Files.h"
#include "platform/SavedGameStore.h"

namespace vorlane {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(CloudPayloadTest, PacksOnlyWhatGetsShorterAndUnpacksOnlyWhatIsWhole) {
    // Seven bytes would grow once gzipped, encoded and prefixed, so the text comes back as it went
    // in. A reader must therefore accept plain payloads beside packed ones.
    EXPECT_EQ(CloudPayload::CompressPayload("{\"a\":1}"), "{\"a\":1}");

    const std::string json = CloudSnapshot{.files = {{"items.json", std::string(5000, 'x')}}}.Encode();
    const std::string packed = CloudPayload::CompressPayload(json);
    EXPECT_THAT(packed, StartsWith("GZ:"));
    EXPECT_EQ(CloudPayload::DecompressPayload(packed), json);

    // Eight base64 characters hold at most six bytes, so the cut falls within gzip's eight-byte
    // trailer of checksum and length. All the data is still there, yet the payload counts as
    // damaged and is handed back untouched, not half unpacked.
    for (const std::string& damaged : {std::string("GZ:not base64"), packed.substr(0, packed.size() - 8)}) {
        EXPECT_EQ(CloudPayload::DecompressPayload(damaged), damaged);
    }
}

/// A snapshot's text is the general mapping's, file by file, whichever of its files an earlier snapshot quoted.
TEST(CloudPayloadTest, ASnapshotsTextIsTheMappingsWhateverCameBefore) {
    // The texts hold quotes, backslashes, control characters and multi-byte letters. The
    // preference keys `files` and `"files":{}` imitate the member that holds the files, so an
    // encoder that looked for that member by its text could hit the wrong place.
    const CloudSnapshot first{.saveTimestamp = 1'700'000'000'123,
                              .appVersion = "1.2.3",
                              .files = {{"items.json", "[{\"k\":\"a\\\"b\\\\c\\n\"}]"},
                                        {"quote.json", "\x01\t\u00e9\u4e2d \xF0\x9F\x98\x80 </script>"},
                                        {"empty.json", ""}},
                              .strPrefs = {{"Local_Gold", "9"}, {"files", "{}"}, {"\"files\":{}", "x"}},
                              .intPrefs = {{"TermsCheck", 1}}};
    CloudSnapshot changed = first;
    changed.files["items.json"] = "[]";
    changed.files.erase("empty.json");
    CloudSnapshot none = first;
    none.files = {};
    CloudSnapshot renamed = first;
    // The old text of items.json moves to another name while items.json gets a new one, so quoted
    // text that is reused has to match both the name and the content.
    renamed.files = {{"other.json", first.files.ValueOr("items.json")}, {"items.json", "[]"}};
    // Every member empty or at its least, and texts that the writing mends or escapes in the members around the files.
    const CloudSnapshot empty;
    // The lowest 64-bit value is written as a subtraction because its digits without the sign do
    // not fit the signed type.
    const CloudSnapshot odd{.saveTimestamp = -9'223'372'036'854'775'807 - 1,
                            .appVersion = "1.\xff\"2\"\x7f",
                            .files = {{"\xc3.json", "\xed\xa0\x80"}},
                            .strPrefs = {{"", ""}, {"\n\u00e9", "\\u0000\x1f"}},
                            .intPrefs = {{"min", -2'147'483'647 - 1}, {"", 0}, {"max", 2'147'483'647}}};
    // The order matters: a snapshot follows itself, a changed one, one without files and a renamed
    // one, so anything kept from the previous encoding is met both where it still fits and where
    // it does not.
    for (const CloudSnapshot* snapshot : std::vector<const CloudSnapshot*>{&first, &first, &changed, &first, &none,
                                                                           &renamed, &changed, &empty, &odd, &odd}) {
        EXPECT_EQ(snapshot->Encode(), ToJsonText(*snapshot));
        // The round trip is compared as text, since bytes that are no valid UTF-8 are mended in
        // writing and the decoded strings need not equal the originals.
        EXPECT_EQ(ToJsonText(*CloudSnapshot::Decode(snapshot->Encode())), ToJsonText(*snapshot));
    }
}

TEST(SnapshotGuardsTest, RefuseEmptyHalfLoadedAndTicketDamagedSaves) {
    using Guards = SnapshotGuards;
    // A lone TermsCheck does not make a save, but one save file, even with an empty list, or one
    // sign of progress does.
    EXPECT_TRUE(Guards::IsSnapshotMeaningless({.intPrefs = {{"TermsCheck", 1}}}));
    EXPECT_FALSE(Guards::IsSnapshotMeaningless({.files = {{"skills.json", "[]"}}}));
    EXPECT_FALSE(Guards::IsSnapshotMeaningless({.intPrefs = {{"Local_BestStage", 5}}}));

    // Both lists count as empty here, for a null entry is no item. Gold, diamonds and experience
    // each stand just below a round figure, and the save still passes.
    CloudSnapshot itemless = {.files = {{"items.json", "[]"}, {"equips.json", "[null]"}},
                              .strPrefs = {{"Local_Gold", "999999"}, {"Local_Dia", "4999"}, {"Local_Exp", "49999"}}};
    EXPECT_FALSE(Guards::IsSnapshotHybridSuspicious(itemless));
    // One more diamond, 5000 instead of 4999, is enough on its own to turn riches without items
    // into a suspicious save.
    itemless.strPrefs["Local_Dia"] = "5000";
    EXPECT_TRUE(Guards::IsSnapshotHybridSuspicious(itemless));
    // A single object in equips.json clears the suspicion, though items.json is still empty and
    // the riches are unchanged.
    itemless.files["equips.json"] = "[{}]";
    EXPECT_FALSE(Guards::IsSnapshotHybridSuspicious(itemless));

    // Each row gives the text, its ticket sum and whether it counts as damaged. In the first, 3
    // and 5 make 8: null entries are skipped and the -2 adds nothing rather than lowering the sum
    // to 6. A sum of -1 means that there was nothing to count, which is damage for `null` and for
    // cut-off text but not for an empty one.
    const std::tuple<const char*, int, bool> tickets[] = {
        {R"({"1":[{"TicketCount":3},null,{"TicketCount":-2}],"2":null,"3":[{"TicketCount":5}]})", 8, false},
        {"", -1, false},
        {"null", -1, true},
        {"{\"1\":[{", -1, true},
        // Back to a text read before, and on to one a count apart: each sum is its own text's.
        {R"({"1":[{"TicketCount":3},null,{"TicketCount":-2}],"2":null,"3":[{"TicketCount":5}]})", 8, false},
        {R"({"1":[{"TicketCount":3},null,{"TicketCount":-2}],"2":null,"3":[{"TicketCount":6}]})", 9, false}};
    for (const auto& [text, sum, damaged] : tickets) {
        const CloudSnapshot snapshot = {.files = {{"ticketdic.json", text}}};
        EXPECT_EQ(Guards::TicketSumOf(snapshot), sum) << text;
        EXPECT_EQ(Guards::IsTicketCollapseSuspicious(snapshot), damaged) << text;
    }
}

TEST(AccountSummaryTest, TheCloudIsClearlyAheadByLevelsOrByStage) {
    // Each row is cloud level and stage, local level and stage, and the verdict. Against level 100
    // a lead of 30 counts and 29 does not; against level 10 a lead of 5 counts and 4 does not, so
    // the lead needed grows with the level. A higher stage can decide alone, even with level 0
    // against 10, but stage 5 against 0 is not enough.
    const std::tuple<int, int, int, int, bool> cases[] = {
        {130, 0, 100, 0, true}, {129, 0, 100, 0, false},        {15, 5, 10, 5, true},     {14, 5, 10, 5, false},
        {0, 6, 10, 5, true},    {1, 2000010, 1, 1999999, true}, {1, 1010101, 1, 0, true}, {1, 5, 1, 0, false}};
    for (const auto& [cloudLevel, cloudStage, localLevel, localStage, ahead] : cases) {
        const AccountSummary cloud = {.level = cloudLevel, .bestStage = cloudStage};
        const AccountSummary local = {.level = localLevel, .bestStage = localStage};
        EXPECT_EQ(CloudSyncManager::IsCloudClearlyAhead(&cloud, &local), ahead) << cloudLevel << ' ' << cloudStage;
    }
}

using SnapshotTest = CloudSaveTest;

TEST_F(SnapshotTest, CarriesTheSaveFilesAndListedKeysOnly) {
    Files::Write("extra.json", "{}");
    Files::Write("extra.json.bak", "{}");
    // An empty text is still carried, because the key's presence counts and not its value.
    Preferences::SetString("Local_LastPurchaseName", "");
    // This key is stored on the device too, but is not among those that a snapshot takes.
    Preferences::SetInt("GameSpeed", 2);

    const CloudSnapshot snapshot = Sync().BuildSnapshot(1);
    EXPECT_TRUE(snapshot.files.contains("extra.json"));
    EXPECT_FALSE(snapshot.files.contains("extra.json.bak"));
    EXPECT_TRUE(snapshot.strPrefs.contains("Local_LastPurchaseName"));
    EXPECT_FALSE(snapshot.strPrefs.contains("Local_LastPurchaseAt"));
    EXPECT_FALSE(snapshot.intPrefs.contains("GameSpeed"));
}

TEST_F(SnapshotTest, TakesEachFileAsItStandsNowWhoeverChangedIt) {
    // What a snapshot read of a file serves the next only while the file holds it: a change by the game, one of the
    // same size by another program, and a deletion are all seen.
    Files::Write("extra.json", "[1]");
    EXPECT_EQ(Sync().BuildSnapshot(1).files.at("extra.json"), "[1]");
    EXPECT_EQ(Sync().BuildSnapshot(2).files.at("extra.json"), "[1]");
    Files::Write("extra.json", "[2]");
    EXPECT_EQ(Sync().BuildSnapshot(3).files.at("extra.json"), "[2]");
    // This write goes past `Files` and keeps the length at three bytes, so neither the game's own
    // bookkeeping nor the file's size gives it away. The temporary stream closes at the end of the
    // statement, so the text is on disk before the next snapshot.
    std::ofstream(Files::Resolve("extra.json"), std::ios::trunc) << "[3]";
    EXPECT_EQ(Sync().BuildSnapshot(4).files.at("extra.json"), "[3]");
    Files::Delete("extra.json");
    EXPECT_FALSE(Sync().BuildSnapshot(5).files.contains("extra.json"));
}

TEST_F(SnapshotTest, ARestoreWritesNothingButSaveFiles) {
    std::vector<std::string> written;
    // The injector only listens: it notes the path and returns `None`, so each write goes ahead as
    // usual.
    Files::SetFaultInjector([&](FileOperation operation, const std::string& path) {
        if (operation == FileOperation::Write) written.push_back(path);
        return FileError::None;
    });
    CloudSnapshot snapshot;
    // The names climb out of the folder, are absolute, use a backslash or a colon, lie in a
    // subfolder, are empty, or lack the .json ending. None may lead to a write.
    for (const char* name : {"../out.json", "/tmp/out.json", "a\\b.json", "c:d.json", "cloud/x.json", "", "lock"}) {
        snapshot.files[name] = "{}";
    }
    // Preference changes still waiting are written out first, so that the list holds only what the
    // restore itself writes.
    Preferences::Flush();
    written.clear();
    CloudSyncManager::ApplySnapshot(snapshot);
    EXPECT_THAT(written, ::testing::Each(HasSubstr("pref")));

    // This key is on the device but not in the snapshot below. It must be gone afterwards, since a
    // restore replaces the listed preferences instead of merging them.
    Preferences::SetInt("Local_TowerBest", 9);
    // Removed beforehand, so that finding the key later could only mean that the restore took it
    // from the snapshot.
    Preferences::DeleteKey(SyncMarks::kLastUploadCid);
    // Local_BestStage arrives among the texts, and must not end up stored as one.
    CloudSyncManager::ApplySnapshot({.files = {{"pets.json", "[1]"}},
                                     .strPrefs = {{"Local_BestStage", "7"}, {SyncMarks::kLastUploadCid, "other"}},
                                     .intPrefs = {{SyncMarks::kForceRestore, 1}}});
    EXPECT_EQ(Files::Read("pets.json"), "[1]");
    EXPECT_NE(Preferences::TypeOf("Local_BestStage"), Preferences::Type::String);
    EXPECT_FALSE(Preferences::HasKey(SyncMarks::kLastUploadCid)) << "a device's own marks never travel";
    EXPECT_FALSE(Preferences::HasKey(SyncMarks::kForceRestore));
    EXPECT_FALSE(Preferences::HasKey("Local_TowerBest"));
}

TEST_F(SnapshotTest, AnUnreadableCloudSaveChangesNothing) {
    Begin(CommitMode::Atomic);
    EarnGold(5);
    Sync().MarkForceRestoreNextLogin();

    // The padding makes the text long enough to be packed; a short one would stay plain, and the
    // cut below would not test a damaged archive.
    const std::string json = CloudSnapshot{.strPrefs = {{"Local_Gold", "9"}, {"pad", std::string(500, 'x')}}}.Encode();
    const std::string packed = CloudPayload::CompressPayload(json);
    // Spaces after a JSON text are allowed, so the content would parse. Only its unpacked size,
    // beyond the limit by the length of `json`, gives a reason to refuse it.
    const std::string bomb = "GZ:" + Base64Encode(Gzip(json + std::string(CloudPayload::kMaxUnpackedBytes, ' ')));
    // One bad file name spoils the whole save: neither the valid items.json nor the gold may be
    // taken.
    const std::string escaping = CloudSnapshot{
        .files = {{"items.json", "[]"}, {"../escape.json", "{}"}},
        .strPrefs = {
            {"Local_Gold", "9"}}}.Encode();
    // The cuts leave broken JSON and a broken archive, while `null` and `[]` parse well but are
    // not objects. All must end as `Failed`, not as an empty save that would wipe the device.
    for (const std::string& payload : {json.substr(0, json.size() - 1), packed.substr(0, packed.size() - 8), bomb,
                                       escaping, std::string("null"), std::string("[]"), std::string()}) {
        Cloud::Client().OperatorSet(CloudSave::Path(cid), Json::Object({{"payload", payload}, {"sver", 3}}));
        EXPECT_EQ(Download(), CloudSyncResult::Failed) << payload.substr(0, 20);
    }
    EXPECT_EQ(StoredGold(), 5);
    // The base version stays 0 and does not become the 3 of the refused nodes; otherwise the
    // device would pass for one that had taken that save.
    EXPECT_EQ(Sync().LocalBaseVer(), 0);
}

TEST_F(SnapshotTest, RestCountsFromTheCloudSaveUnlessItsTimeIsWrong) {
    const std::int64_t now = Clock::UnixMs();
    // A time two hours back is used as it is. One a minute ahead, or one years in the past, gives
    // way to the present. The exact match with `now` relies on a clock that stands still during
    // the test.
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {now - 7'200'000, now - 7'200'000}, {now + 60'000, now}, {1'600'000'000'000, now}};
    for (const auto& [cloudTs, baseline] : cases) {
        CloudSyncManager::SetRestBaselineFromCloud(cloudTs);
        // The quit time is stored in the binary form of `DateTime`, not as Unix milliseconds, so
        // it has to be converted before comparing.
        const std::int64_t packed = LocalDataManager::LoadLong(LocalDataManager::KEY_QUITTIME);
        EXPECT_EQ(DateTime::FromBinary(packed)->ToUnixMs(), baseline);
    }
}

using ConflictFactsTest = CloudSaveTest;

TEST_F(ConflictFactsTest, TellTheLevelsAndHoursAtStake) {
    constexpr std::int64_t kHour = 3'600'000;
    const AccountSummary cloud = {.level = 100};
    const AccountSummary local = {.level = 120};
    const std::int64_t now = Clock::UnixMs();
    // Sets the device's own save time, the end from which the hours at stake are counted back to
    // the cloud's time.
    CloudSyncManager::MarkLocalDirty();

    // Taking the cloud would lead from level 120 to 100, and 30 hours read as one day and six
    // hours.
    EXPECT_EQ(CloudConflictLoss::Amount(&cloud, &local, now - 30 * kHour, ""), "Level −20 · 1d 6h");
    // With the sides swapped no level is lost, and a gap one millisecond short of an hour is not
    // worth telling. Nor is the gap of 91 days below, which is left out as implausibly long.
    EXPECT_EQ(CloudConflictLoss::Amount(&local, &cloud, now - kHour + 1, ""), "");
    EXPECT_EQ(CloudConflictLoss::Amount(&local, &cloud, now - 91 * 24 * kHour, ""), "");
    // Without the stored time, the text from `LastLocalSaveAt` is used instead. The missing cloud
    // summary in the next call drops the level part and leaves the hours.
    Preferences::DeleteKey(CloudConflictLoss::LOCAL_SAVED_UTC_KEY);
    EXPECT_EQ(CloudConflictLoss::Amount(nullptr, &local, now - 2 * kHour, Sync().LastLocalSaveAt()), "2h");
    EXPECT_EQ(CloudConflictLoss::DropEmptyPower("a · b · c", &cloud), "a · b");
}

TEST_F(ConflictFactsTest, TheDeviceLevelIsTrueWhileTheTablesAreStillLoading) {
    const Tables::Exp& second = *Tables::Exp::Get(2);
    // Exactly the experience that level 2 needs, so the level can only be right if the table's
    // figures are known.
    LocalDataManager::SaveLong(LocalDataManager::KEY_EXP, static_cast<std::int64_t>(second.NeedExp));
    ASSERT_EQ(Sync().SummaryFromLocalPrefs()->level, 2);

    // At the title the full set of tables loads on a worker, and the conflict dialog may come first.
    Tables::Exp::Install();
    // The level is read before the table is loaded again, since the reload would hide a wrong
    // answer. The reload itself keeps later tests from finding an empty table.
    const int level = Sync().SummaryFromLocalPrefs()->level;
    if (Tables::Exp::data().empty()) DataTableLoader::LoadTableByName("Exp");
    EXPECT_EQ(level, 2);
}

TEST_F(ConflictFactsTest, CountThePaidPurchasesThatOneSideLacks) {
    Tables::BM& product = Tables::BM::data().at(0);
    const auto count = [&](const std::vector<int>& cloud, const std::vector<int>& local) {
        const auto file = [&](const std::vector<int>& times) {
            return Concat("{\"", product.key, "\":{\"BuyTimesMs\":[", Join(times, ","), "]}}");
        };
        std::pair<int, int> only;
        CloudConflictPay::Count(file(cloud), file(local), only.first, only.second);
        return only;
    };
    product.BM_PID = "paid";
    // Equal times are matched one to one: the device's 2 cancels one of the cloud's, which leaves
    // 1 and the other 2.
    EXPECT_EQ(count({1, 2, 2}, {2}), std::pair(2, 0));

    // A full list runs from 100 to 149 and may have dropped older entries. The cloud's 99 lies
    // before its start and so proves nothing, while 500 counts as missing. None of the device's 50
    // are in the cloud.
    std::vector<int> fullWindow(CloudConflictPay::KEEP);
    std::iota(fullWindow.begin(), fullWindow.end(), 100);
    EXPECT_EQ(count({99, 500}, fullWindow), std::pair(1, 50));
    // A count that reaches `KEEP` gets a plus sign, because a full list cannot tell how many more
    // there were.
    EXPECT_EQ(CloudConflictPay::Line(1, 50),
              "[FF4040]Purchases only in Cloud: 1 · Purchases only on this device: 50+[-]");

    // A product without a `BM_PID` is not a paid one, so its purchases count on neither side.
    product.BM_PID.clear();
    EXPECT_EQ(count({1}, {2}), std::pair(0, 0));

    const Tables::TextKey& name = *Tables::TextKey::Get(product.BM_Name_Text = "UI_ALARM");
    // The preference holds the name as the table's `Description`; the text shown is looked up from
    // it and given in the `Eng` column's words.
    Preferences::SetString("Local_LastPurchaseName", name.Description);
    Preferences::SetString("Local_LastPurchaseAt", "2025-01-02 03:04");
    EXPECT_EQ(Sync().LocalLastPurchaseText(), name.Eng.str() + " (2025-01-02 03:04)");
}

TEST_F(ConflictFactsTest, ACloudSaveWithoutFilesCountsNoPurchases) {
    Begin(CommitMode::Atomic);
    Tables::BM& product = Tables::BM::data().at(0);
    product.BM_PID = "paid";
    ASSERT_TRUE(
        Files::Write(LocalDataManager::BoughtProductPath(), Concat("{\"", product.key, "\":{\"BuyTimesMs\":[5]}}")));
    CloudSnapshot bare = Sync().BuildSnapshot(Clock::UnixMs());
    bare.files = {};
    const std::string payload = bare.Encode();
    Cloud::Client().OperatorSet(CloudSave::Path(cid), Json::Object({{"payload", payload}, {"sver", 1}}));
    CloudSyncManager::MarkLocalDirty();
    ASSERT_EQ(Download(), CloudSyncResult::Conflict);

    // Starting from -1 shows that the call really writes both counts. The device's one purchase
    // must not appear as (0, 1).
    std::pair<int, int> only{-1, -1};
    Sync().PendingPayOnlyCounts(only.first, only.second);
    EXPECT_EQ(only, std::pair(0, 0)) << "nothing is known of what the cloud side bought";
}

TEST_F(ConflictFactsTest, NameTheGoodsAndClaimedMailsThatTheCloudSaveLacks) {
    Begin(CommitMode::Atomic);
    // The other device's save, from before this one claimed a mail of 77,777 diamonds.
    Preferences::SetString(LocalDataManager::KEY_DIA, "10");
    Preferences::SetString(LocalDataManager::KEY_GOLD, "5000");
    const CloudSnapshot before = Sync().BuildSnapshot(Clock::UnixMs());
    Cloud::Client().OperatorSet(CloudSave::Path(cid), Json::Object({{"payload", before.Encode()}, {"sver", 1}}));

    // The gain is 77787 − 10 = 77,777 diamonds but only 50 gold, which is too little to be named.
    Preferences::SetString(LocalDataManager::KEY_DIA, "77787");
    Preferences::SetString(LocalDataManager::KEY_GOLD, "5050");
    // Two grants are applied but only arena_1 still has a mail with a title, so the other is
    // counted and shown as an ellipsis.
    Preferences::SetString(RankingManager::kAppliedGrantsKey, R"({"box": ["arena_1", "g_gift"]})");
    Preferences::SetString("Local_MailList", R"([{"_id": "arena_1", "title": "Arena Reward"}])");
    CloudSyncManager::MarkLocalDirty();
    ASSERT_EQ(Download(), CloudSyncResult::Conflict);
    EXPECT_EQ(Sync().PendingGrantsLostText(), "77,777 Diamond · Mails claimed: 2 (Arena Reward, …)")
        << "gold below the threshold is no word's worth";

    const SaveConflict conflict = SaveConflict::Pending();
    EXPECT_THAT(conflict.Header(), HasSubstr("\n[FF4040]Not in the cloud save: 77,777 Diamond"));
    EXPECT_TRUE(conflict.CloudNeedsConfirming());
    EXPECT_THAT(conflict.ConfirmCloud().text, HasSubstr("Not in the cloud save: 77,777 Diamond"));

    // A cloud save that has them all leaves the line out.
    Preferences::SetString(LocalDataManager::KEY_DIA, "10");
    Preferences::SetString(RankingManager::kAppliedGrantsKey, "");
    EXPECT_EQ(Sync().PendingGrantsLostText(), "");
}

using LegacyBackupTest = CloudSaveTest;

TEST_F(LegacyBackupTest, RestoresAllOfANewerBackupOrNothing) {
    SavedGameStore::Activate();
    ASSERT_EQ(Await<bool>(SavedGameStore::Authenticate), true);
    const Ref<CloudSaveManager> backup = CloudSaveManager::Instance();
    const auto load = [&] { return Await<bool>([&](auto answer) { backup->LoadFromCloudAndSync(answer); }); };
    // Nothing has been backed up yet, so there is nothing to load.
    EXPECT_EQ(load(), false);

    EarnGold(70);
    CloudSaveManager::SaveToCloud();
    // The backup is stored over the next frames; without them the later load could come too early.
    RunFrames(5);
    Json damaged = *Json::Parse(CloudSaveManager::SerializeGameData());
    // Only the pet list is broken; the gold of 70 in the same record is readable, and still must
    // not be taken.
    damaged.Set("PetListJson", "[{");

    EarnGold(1);
    EXPECT_EQ(Await<bool>([&](auto answer) { backup->HandleCloudData(damaged.Dump(), answer); }), false);
    EXPECT_EQ(Account().Gold, 1U);
    // A refused record leaves no timestamp behind, which could make the good backup look old to
    // the next load.
    EXPECT_FALSE(Preferences::HasKey(CloudSaveManager::LOCAL_TIMESTAMP_KEY));

    EXPECT_EQ(load(), true);
    EXPECT_EQ(StoredGold(), 70);
    // The backup is now no newer than what the device holds, so the same one is not restored
    // twice.
    EXPECT_EQ(load(), false);
}

using LegacyBackupScreenTest = CloudSaveScreenTest;

TEST_F(LegacyBackupScreenTest, AsksFirstAndLeavesAloneTheListsThatTheBackupLacks) {
    SavedGameStore::Activate();
    ASSERT_EQ(Await<bool>(SavedGameStore::Authenticate), true);
    const Ref<CloudSaveManager> backup = CloudSaveManager::Instance();
    std::optional<bool> restored;
    const auto offer = [&](const std::string& record, const char* choice) {
        // Emptied before each offer, so that an answer can be told from none at all and a previous
        // one is not mistaken for it.
        restored.reset();
        // An empty record stands for the backup in the store; any other text is handed over
        // directly, as if it had been downloaded.
        if (record.empty()) {
            backup->LoadFromCloudAndSync([&](bool answer) { restored = answer; });
        } else {
            backup->HandleCloudData(record, [&](bool answer) { restored = answer; });
        }
        player.Until(choice, 5);
        player.Tap(choice);
        RunUntil([&] { return restored.has_value(); }, 5);
        // The choice box fades out before it can be asked again.
        RunSeconds(1);
    };

    Account().ItemList.push_back(std::make_shared<InvenItem>(InvenItem{.ItemKey = 10001}));
    EarnGold(70);
    CloudSaveManager::SaveToCloud();
    RunFrames(5);
    EarnGold(5);
    // Declining must leave both sides as they were: the device keeps its 5 gold, and the backup of
    // 70 can be offered again right after.
    offer("", "Keep");
    EXPECT_EQ(restored, false);
    EXPECT_EQ(StoredGold(), 5);
    offer("", "Restore");
    EXPECT_EQ(restored, true) << "keeping the device's save uploaded nothing over the backup";
    EXPECT_EQ(StoredGold(), 70);

    Json withoutItems = *Json::Parse(CloudSaveManager::SerializeGameData());
    withoutItems.Erase("ItemListJson");
    // The later timestamp makes this record newer than the backup just restored, without which it
    // would not be offered. The 90 gold shows that it was taken.
    withoutItems.Set("saveTimestamp", withoutItems["saveTimestamp"].AsInt64() + 60).Set("Gold", 90);
    offer(withoutItems.Dump(), "Restore");
    EXPECT_EQ(StoredGold(), 90);
    // A list that the record lacks is left as it is on the device, unlike a list that is present
    // but broken, which has the whole record refused.
    EXPECT_EQ(Account().ItemList.size(), 1U);
}

}  // namespace
}  // namespace vorlane
