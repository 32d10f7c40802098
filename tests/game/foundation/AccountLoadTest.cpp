/*
 * Checks what a load makes of saved files and preferences, and what a save leaves behind. Many
 * tests put raw JSON or preference values in place, load with LoadAccount or InitAccount, and read
 * the result from Account(). Others change the live account, save it and come back through
 * KillAndReload, so a value passes only if storage carried it. Files and tables must be set before
 * the load that is to see them.
 */
#include "SmallWorld.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::SizeIs;

using AccountLoadTest = SmallWorldTest;
using NewPlayerTest = GameTest;

TEST_F(NewPlayerTest, HasTheStarterSkillsTheFirstStageAndTheDaysTickets) {
    const AccountManager& account = Account();
    std::vector<int> owned;
    for (const auto& skill : account.SkillInfoList) {
        if (skill->isGet) owned.push_back(skill->key);
    }
    EXPECT_THAT(owned, ::testing::UnorderedElementsAre(1010101, 1020101, 1030101, 1060101));
    EXPECT_EQ(account.GameStage, 1010101);
    EXPECT_EQ(account.BestStage(), 1010101);
    EXPECT_EQ(account.Level, 1);
    for (int dungeon = 0; dungeon < 4; ++dungeon) {
        EXPECT_EQ(account.GetTicketCount(ToInt(TICKET_TYPE::DUNGEON), dungeon), 3);
    }
    EXPECT_EQ(account.GetTicketCount(ToInt(TICKET_TYPE::BOSS), 0), 5);
    EXPECT_EQ(account.ArenaTicket, 5);
    EXPECT_EQ(account.GuideQuestList.at(0)->questKey, 1);
    EXPECT_THAT(account.UserID, MatchesRegex("LOCAL_[0-9A-F]{12}"));
    EXPECT_THAT(TakeLoggedErrors(), IsEmpty());
}

TEST_F(AccountLoadTest, ARestartRestoresEverythingWithWornItemsLinkedToTheirStacks) {
    LoadAccount();
    AccountManager& before = Account();
    // Above the signed 64-bit maximum of about 9.22e18 but within unsigned range, so a save or
    // load through a signed type would show.
    before.Gold = 18'000'000'000'000'000'000U;
    AsSetup([&] { before.AddGoods(GOODS_TYPE::DIA, 70); });
    before.AddExp(150);
    before.SetBestStage(1010102);
    before.GameStage = 1010103;
    // The worn slot and the item list share one object. After the reload the pointers are
    // compared, so a load that built a second, equal item for the slot would fail.
    before.EquipList.at(0) = GiveItem(kSword, 2);
    before.EquipList.at(0)->OptionList.push_back({7, {{BUFF_STAT::ATTACK, 12.5F}}});
    GiveOre(9);
    before.AddPet(kWolf, 3, false);
    before.GetPetInfo(kWolf)->isJoined = true;
    before.joinDictionary[1].at(2) = kSlash;
    before.accessTime = 42;
    before.QuestDic.at(QUEST_TYPE::KILL_MONSTER).at(0)->count = 11;
    before.SyncCollectionEnhanceData(77, 1, 1, 4, false);
    before.openBingoIndex = {3, 5};
    before.AddLocalRewardMail("gift", "Gift", {2}, {30});
    Store().SetNickname("Mira");
    Store().SaveAll();
    const std::string userId = before.UserID;

    KillAndReload();
    const AccountManager& after = Account();
    EXPECT_EQ(after.UserID, userId);
    EXPECT_EQ(after.m_ProfileData->nickName, "Mira");
    EXPECT_EQ(after.Gold, 18'000'000'000'000'000'000U);
    EXPECT_EQ(after.Dia, 70);
    EXPECT_EQ(after.Level, 2);
    EXPECT_EQ(after.BestStage(), 1010102);
    EXPECT_EQ(after.GameStage, 1010103);
    EXPECT_THAT(after.EquipList, SizeIs(7));
    EXPECT_EQ(after.EquipList.at(0), after.ItemList.at(0));
    EXPECT_EQ(after.GotItemList.at(0)->OptionList.at(0).OptionDic.at(BUFF_STAT::ATTACK), 12.5F);
    EXPECT_EQ(Ore(), 9);
    EXPECT_TRUE(after.IsEquipPet(kWolf));
    EXPECT_EQ(after.Pet->PieceCount, 2);
    EXPECT_EQ(after.GetSkillSetInfo(1, 2)->key, kSlash);
    EXPECT_EQ(after.accessTime, 42);
    EXPECT_EQ(after.QuestDic.at(QUEST_TYPE::KILL_MONSTER).at(0)->count, 11);
    EXPECT_EQ(after.collectionEnhanceDic.at(1).at(0)->enhanceCount, 4);
    EXPECT_THAT(after.openBingoIndex, ElementsAre(3, 5));
    EXPECT_EQ(after.MailList.at(0)->expireAt, after.ServerTime().AddDays(30));
}

// Nothing was loaded, so the lists in memory do not stand for the player's data. Writing them out
// would replace the saved contents.
TEST_F(AccountLoadTest, AWholeSaveLeavesTheFilesOfListsThatWereNeverLoaded) {
    Files::Write("seasonpass.json", "[4,0,0,0,9]");
    Files::Write("statlist.json", "[7]");
    Store().SaveAll();
    EXPECT_EQ(FileText("seasonpass.json"), "[4,0,0,0,9]");
    EXPECT_EQ(FileText("statlist.json"), "[7]");
}

TEST_F(AccountLoadTest, HoursAwayPayRestOnce) {
    LoadAccount();
    EXPECT_EQ(Account().pendingOfflineRestMin, 0);
    Store().SaveAll();

    clock.Advance(TimeSpan::FromMinutes(125.7));
    KillAndReload();
    Store().InitAccount();
    // The fraction of 125.7 minutes is cut off, and the second load must not count the same
    // absence again, which would give 250.
    EXPECT_EQ(Account().pendingOfflineRestMin, 125);

    clock.Advance(TimeSpan::FromHours(10));
    KillAndReload();
    // Ten hours are 600 minutes, held to the limit of 480.
    EXPECT_EQ(Account().pendingOfflineRestMin, 480);
}

// A buff runs on in real time while the game is away, as over a pause, and one that ended stays ended.
TEST_F(AccountLoadTest, AnAdBuffOutlivesARestartUntilItsTimeIsUp) {
    LoadAccount();
    Account().AdvBuff3Time = 1200;
    Account().AdvBuff2Time = 300;
    Store().SaveAll();
    EXPECT_EQ(Preferences::GetFloat("DoubleGold"), 1200);

    clock.Advance(TimeSpan::FromMinutes(10));
    KillAndReload();
    EXPECT_NEAR(Account().AdvBuff3Time, 600, 1);
    EXPECT_LE(Account().AdvBuff2Time, 0);
    EXPECT_LE(Account().AdvBuff1Time, 0);
    Store().InitAccount();
    EXPECT_NEAR(Account().AdvBuff3Time, 600, 1) << "a second load before the next save finds the same end";

    // A resume reads the preferences again without a restart. Taking the ten minutes off the
    // remaining time at each read would leave 0 here.
    Account().SetServerTime(ServerClock::LocalNow());
    Account().LoadPlayerPrefs();
    EXPECT_NEAR(Account().AdvBuff3Time, 600, 1) << "a resume reads the same end";

    Store().SaveAll();
    EXPECT_EQ(Preferences::GetFloat("DoubleMove"), 0) << "an ended buff is not counted again from a later quit";
    // Fifteen minutes are 900 seconds, more than the 600 left at the save. The save and reload
    // that follow must not bring the buff back.
    clock.Advance(TimeSpan::FromMinutes(15));
    KillAndReload();
    EXPECT_LE(Account().AdvBuff3Time, 0);
    Store().SaveAll();
    KillAndReload();
    EXPECT_LE(Account().AdvBuff3Time, 0);
}

// After a failed read, memory does not hold what the player had. A save would put that over the
// file and an upload over the cloud copy, so both are held back.
TEST_F(AccountLoadTest, ADamagedTicketFileIsNeitherOverwrittenNorUploaded) {
    Files::Write("ticketdic.json", "{broken");
    LoadAccount();
    Store().SaveAll();
    EXPECT_EQ(FileText("ticketdic.json"), "{broken");
    EXPECT_TRUE(CloudSyncManager::Instance()->SuppressUpload);
    EXPECT_THAT(TakeLoggedErrors(), Contains(HasSubstr("ticketdic.json 손상 감지")));
}

TEST_F(AccountLoadTest, TicketsMergeByPositionAndArenaTicketsMoveToTheirCounter) {
    Files::Write("ticketdic.json",
                 R"({"1": [{"TicketKey": 9, "TicketCount": 4}, null, {"TicketKey": 3003, "TicketCount": 6}],
                                       "4": [{"TicketCount": 2}, {"TicketCount": 3}]})");
    Preferences::SetInt("Local_ArenaTicket", 1);
    Store().InitAccount();
    // The second load shows that the move happens once: the arena entries hold 2 + 3, the counter
    // held 1, and the sum stays 6. In the dungeon list the position decides, so the stored key 9
    // gives way to 3001 while its count of 4 stays, and the null becomes a placeholder with key 0.
    Store().InitAccount();

    EXPECT_EQ(Ticket(TICKET_TYPE::DUNGEON).TicketKey, 3001);
    EXPECT_EQ(Ticket(TICKET_TYPE::DUNGEON).TicketCount, 4);
    EXPECT_EQ(Ticket(TICKET_TYPE::DUNGEON, 1).TicketKey, 0);
    EXPECT_EQ(Ticket(TICKET_TYPE::DUNGEON, 2).TicketCount, 6);
    EXPECT_EQ(Account().ArenaTicket, 6);
}

TEST_F(AccountLoadTest, DungeonFloorsAreClampedOnlyAgainstALoadedTable) {
    Files::Write("dungeonclearstage.json", "[15,-2]");
    Store().InitAccount();
    EXPECT_THAT(Account().dungeonClearStageList, ElementsAre(10, 0));

    SetTable("Dungeon", "{}");
    // An empty table gives no highest floor, so 15 must survive instead of being cut. Reading 15
    // again also shows that the first load did not store its clamped 10.
    Store().InitAccount();
    EXPECT_THAT(Account().dungeonClearStageList, SizeIs(6));
    EXPECT_EQ(Account().dungeonClearStageList.at(0), 15);
}

TEST_F(AccountLoadTest, TheGuideKeepsItsPlaceWithoutItsTable) {
    Files::Write("guidequests.json", R"([{"questKey": 2, "count": 4}])");
    SetTable("GuideQuest", "{}");
    LoadAccount();
    ASSERT_THAT(Account().GuideQuestList, SizeIs(1));
    EXPECT_EQ(Account().GuideQuestList.front()->questKey, 2);
}

// Join rows are cut or padded to six and a missing third row is added. A pet without a level gets
// 1, and an item without a UID gets 6, one above the highest in use. A summon list of the wrong
// length becomes eight zeros; its old counts are not kept.
TEST_F(AccountLoadTest, OldShapesAreRepaired) {
    Files::Write("skills.json", R"([null, {"key": 1050101, "level": 4, "isGet": true}])");
    Files::Write("joindic.json", R"({"0": [1,2,3,4,5,6,7,8], "1": [1,2,3]})");
    Files::Write("pets.json", R"([{"PetKey": 203001, "isGet": true, "EquipList": [1,2,3,4,5,6,7,8]}])");
    Files::Write("useitems.json", R"([{"UID": 3}, {"UseItemKey": 700001}, {"UID": 5}])");
    Files::Write("summoncount.json", "[1,2,3]");
    Files::Write("statlist.json", "[]");
    Preferences::SetString("Local_NickName", "???");
    Preferences::SetInt("Local_GameStage", 1010103);
    LoadAccount();

    const AccountManager& account = Account();
    EXPECT_FALSE(account.GetSkillInfo(kSlash)->isGet);
    EXPECT_THAT(
        account.joinDictionary.Values(),
        ElementsAre(ElementsAre(1, 2, 3, 4, 5, 6), ElementsAre(1, 2, 3, 0, 0, 0), ElementsAre(0, 0, 0, 0, 0, 0)));
    EXPECT_EQ(account.PetList.at(0)->Level, 1);
    EXPECT_THAT(account.PetList.at(0)->EquipList, SizeIs(6));
    EXPECT_EQ(account.UseItemList.at(1)->UID, 6);
    EXPECT_THAT(FileText("useitems.json"), HasSubstr("690050"));
    EXPECT_THAT(account.SummonCountList, ::testing::AllOf(SizeIs(8), Each(0)));
    EXPECT_EQ(account.NickName, "모험가");
    // The stored stage lies two past 1010101, the best stage of a new account, so it moves back to
    // the next one, 1010102. In the restart test the best stage is 1010102, and 1010103 stays.
    EXPECT_EQ(account.GameStage, 1010102);
}

// The level of 9 shows that the saved companion was kept, the size that no second entry was made
// for its key.
TEST_F(AccountLoadTest, CompanionsRecoveredFromABackupAreNotDoubled) {
    Files::Write("mercenary.json.bak", R"([{"MercenaryKey": 103001, "isGet": true, "Level": 9}])");
    LoadAccount();
    ASSERT_THAT(Account().MercenaryList, SizeIs(1));
    EXPECT_EQ(Account().MercenaryList.at(0)->Level, 9);
}

// The away flag follows the expedition list: the mercenary that no expedition names is freed, and
// the pet named in one is marked.
TEST_F(AccountLoadTest, OnlyARunningExpeditionKeepsACompanionAway) {
    Files::Write("mercenary.json", R"([{"MercenaryKey": 103001, "isDispatch": true}])");
    Files::Write("dispatch.json", R"([{"petList": [{"PetKey": 203001}]}])");
    LoadAccount();
    EXPECT_FALSE(Account().MercenaryList.at(0)->isDispatch);
    EXPECT_TRUE(Account().PetList.at(0)->isDispatch);
}

// With the finished mark but no last key stored, the guide resumes at 313 and clears the mark.
// Once 313 is stored as the last key, the same call finds nothing newer and ends the guide.
TEST_F(AccountLoadTest, AFinishedGuideResumesAtAQuestAddedSince) {
    Preferences::SetInt("Local_GuideFinished", 1);
    Store().InitQuest();
    EXPECT_EQ(Account().GuideQuestList.at(0)->questKey, 313);
    EXPECT_FALSE(Account().isFinishGuideMission);
    EXPECT_EQ(Preferences::GetInt("Local_GuideFinished"), 0);

    Preferences::SetInt("Local_GuideLastKey", 313);
    Account().SetBestStage(1080101);
    Store().InitQuest();
    EXPECT_THAT(Account().GuideQuestList, IsEmpty());
    EXPECT_TRUE(Account().isFinishGuideMission);
}

TEST_F(AccountLoadTest, APlaceholderNicknameChangesNothingButStillCallsBack) {
    LoadAccount();
    int calls = 0;
    // A refused name must still run the callback, or a caller that continues from it would be
    // stuck.
    for (const char* name : {"0", "???", " \t"}) Store().SetNickname(name, [&] { ++calls; });
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(Account().NickName, "모험가");

    Store().SetNickname("Mira", {}, false);
    EXPECT_EQ(Preferences::GetString("Local_NickName"), "Mira");
    EXPECT_FALSE(Preferences::HasKey("Local_NickChanged"));
}

}  // namespace
}  // namespace vorlane
