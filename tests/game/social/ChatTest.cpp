/*
 * Plays the HUD's chat from both ends: other players' lines are planted in the backend with the
 * operator's writes, the player's own go through the input and send button, and the results are
 * read from ChatChannels, the widgets and the toasts. The fixture starts each test as a signed-in
 * guest in battle with the chat subscribed, so a test that writes to everyone links the account
 * first. Planted lines and server answers arrive only as time runs, which is why a wait stands
 * between a write and the checks on it. Device-side refusals and button presses are checked at
 * once, with no wait.
 */
#include <gmock/gmock.h>

#include "base/Clock.h"
#include "base/Format.h"
#include "game/app/services/FirebaseManager.h"
#include "game/app/title/AuthHelper.h"
#include "game/content/missions/ContentUnlocks.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/guild/ChatChannels.h"
#include "game/social/guild/ChatHudWidgets.h"
#include "game/social/guild/ChatManager.h"
#include "game/social/guild/ChatSlot.h"
#include "game/social/guild/GuildManager.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "platform/cloud/Cloud.h"
#include "support/BattleTest.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/text/Markup.h"

namespace vorlane {
namespace {

/// The HUD's chat against the embedded backend.
class ChatTest : public BareBattleTest {
protected:
    // The chat manager is looked for only after the battle is entered, and three seconds are run
    // for its subscription. A failed assertion here keeps the test's body from running at all.
    void SetUp() override {
        SignInAsGuest();
        EnterBattle();
        ASSERT_TRUE(ChatManager::Instance);
        RunSeconds(3);
        ASSERT_TRUE(Chat().Subscribed());
    }

    static ChatManager& Chat() { return *ChatManager::Instance; }
    static UiManager& Ui() { return *UiManager::Instance; }
    // Lifts the guest's limit: afterwards the account may write to the global channel. It waits
    // for the answer, so the next line of a test already runs as a linked player.
    static void Link() {
        bool done = false;
        Cloud::Auth().Link({kGoogleProviderId, "chatter1", "long password"}, [&](const CloudResult& result) {
            EXPECT_TRUE(result.Ok()) << result.message;
            done = true;
        });
        ASSERT_TRUE(RunUntil([&] { return done; }));
    }
    static std::string Toasted() { return UISystem::Instance->MsgTxt->Text(); }
    // Takes the same two steps as a player, so a refusal that comes on the device can be read from
    // the input right after this returns.
    static void Send(const std::string& text) {
        Chat().SetInputText(text);
        Chat().OnClickChatSend();
    }
};

TEST_F(ChatTest, OtherPlayersLinesLoseTheirMarkupAndComeInTimeOrder) {
    // Lines written by others, stored out of order, with markup in every field a player controls. One more than two
    // seconds older than the newest goes in its place by time.
    const std::string line1 = R"({"uid": "u1", "nick": "[ff0000]Admin[-]", "text": "[00ff00]free gems[-]",
        "lang": "c0ffee", "guild": "c0ffee", "rank": 5, "ts": 9000})";
    // The keys, the order of writing and the times differ on purpose. "b" (9000) is written before
    // "a" (1000), which is 8000 ms older and so must move in front of it; "d" (9500) is the newest
    // and stays last. The expected order is "first", "free gems", "hi".
    Cloud::Client().OperatorSet("chat/global/b", *Json::Parse(line1));
    Cloud::Client().OperatorSet("chat/global/a",
                                *Json::Parse(R"({"uid": "u2", "nick": "Early", "text": "first", "ts": 1000})"));
    Cloud::Client().OperatorSet("chat/global/c",
                                *Json::Parse(R"({"uid": "u3", "nick": "Blank", "text": "", "ts": 3000})"));
    Cloud::Client().OperatorSet("chat/global/d",
                                *Json::Parse(R"({"uid": "u4", "nick": "모험가", "text": "hi", "ts": 9500})"));
    RunSeconds(3);

    const auto& chats = ChatChannels::GlobalChats();
    ASSERT_EQ(chats.size(), 3U) << "a line without text is ignored";
    EXPECT_THAT(Markup::Strip(Chat().BuildNameHeader(*chats[2])), testing::EndsWith("] Adventurer"))
        << "the starting name reads in the player's language";
    EXPECT_EQ(chats[0]->content, "first");
    EXPECT_EQ(chats[1]->content, "free gems");
    EXPECT_EQ(chats[1]->senderInfo->nickName, "Admin");
    const std::string header = Chat().BuildNameHeader(*chats[1]);
    // "c0ffee" is six hex digits, so put in brackets as it stands it would read as a colour tag.
    // No span of the header may therefore have taken that colour.
    for (const auto& span : Markup::Parse(header).spans) {
        EXPECT_NE(span.style.rgb, std::optional<std::uint32_t>(0xc0ffee)) << header;
    }
    // The search minds case, and that tells the two fields apart: the guild's name keeps its small
    // letters, while the language is shown in capitals.
    EXPECT_NE(Markup::Strip(header).find("c0ffee"), std::string::npos) << "the guild's name is shown as text";
    EXPECT_NE(Markup::Strip(header).find("C0FFEE"), std::string::npos) << "so is the language's";
    // The line without text gets no row either: four lines stored, three rows.
    EXPECT_EQ(Chat().RowCount(), 3U);
}

TEST_F(ChatTest, ARefusedSendKeepsTheTextAndTheServerSignsTheLine) {
    Send("hello there");
    EXPECT_EQ(Toasted(), "Link a Google or Apple account to chat") << "a guest may not write to everyone";
    EXPECT_EQ(Chat().InputText(), "hello there");

    Link();
    RunSeconds(2);
    // The input is empty as soon as the send is made, before the server has answered; the line
    // itself is looked for a second later.
    Send("hello there");
    EXPECT_EQ(Chat().InputText(), "");
    RunSeconds(1);
    const Json stored = Cloud::Client().OperatorGet("chat/global");
    // Exactly one line also proves that the guest's refused attempt above never reached the store.
    ASSERT_EQ(stored.Size(), 1U);
    const Json& line = stored.Members().front().value;
    EXPECT_EQ(line["uid"], AuthHelper::CurrentUserId());
    EXPECT_TRUE(line["ts"].IsInteger());

    // Too soon: refused on the device, the text kept.
    Send("again");
    EXPECT_EQ(Chat().InputText(), "again");
    EXPECT_EQ(Toasted(), "Please wait a moment");

    // Refused by the server: the player is told and gets the text back.
    RunSeconds(2);
    // The two seconds just run, on top of the one before, put this send past the device's waiting
    // time. It therefore leaves the device, and the refusal can only come from the fault added
    // here.
    Cloud::Faults().Add({.operation = "db.", .target = "chat/global", .code = CloudErrorCode::PermissionDenied});
    Send("lost words");
    // Unlike the refusals on the device, which never touch the input, this one empties it first
    // and puts the words back when the server's answer comes.
    EXPECT_EQ(Chat().InputText(), "");
    RunSeconds(1);
    EXPECT_EQ(Toasted(), "Message not sent. Please try again");
    EXPECT_EQ(Chat().InputText(), "lost words");
}

TEST_F(ChatTest, GuildLinesShowInBothViewsAndLeavingTheGuildFallsBackToAll) {
    // Guilds need both the stage and the tuning. Clearing ConfigLoaded makes the tuning be read
    // again now that the stage is reached, and Open() is awaited before a guild is founded.
    Account().SetBestStage(ContentUnlocks::GUILD_STAGE);
    GuildManager::Instance()->ConfigLoaded = false;
    GuildManager::Instance()->ReadConfig();
    ASSERT_TRUE(RunUntil([] { return GuildManager::Open(); }, 30));
    std::optional<std::string> word;
    GuildManager::Instance()->Create("Talkers", "", false, 0, [&](const std::string& answer) { word = answer; });
    Account().Dia = 1'000'000;
    ASSERT_TRUE(RunUntil([&] { return word.has_value(); }, 30));
    // The first founding was asked for before the diamonds were given, so its word may be "dia".
    // It is then made once more with the million in hand; the word is cleared first, or the wait
    // would end at once on the old answer.
    if (*word == "dia") {
        word.reset();
        GuildManager::Instance()->Create("Talkers", "", false, 0, [&](const std::string& answer) { word = answer; });
        ASSERT_TRUE(RunUntil([&] { return word.has_value(); }, 30));
    }
    ASSERT_EQ(*word, "ok");
    RunSeconds(2);
    // Sending goes to the selected channel, so from here on the guest's line is written to his
    // guild and the rule for the global channel does not apply.
    ChatChannels::Select(ChatChannels::GUILD);
    ASSERT_EQ(ChatChannels::CurrentId(), ChatChannels::GUILD);

    Send("to my guild");
    RunSeconds(2);
    // This reference is read again after the guild has been left, so the channel object has to
    // stay in place then and only lose its lines.
    ChatChannel& guild = *ChatChannels::Get(ChatChannels::GUILD);
    ASSERT_EQ(guild.Chats().size(), 1U) << "a guest may write to his guild";
    EXPECT_EQ(guild.Chats()[0]->content, "to my guild");
    EXPECT_EQ(guild.Unread, 0);
    // The global view merges in the guild's lines. Nothing has been sent to everyone yet, so the
    // one line found here is the guild's, and its channelId still says where it came from.
    const auto merged = ChatChannels::Get(ChatChannels::GLOBAL)->Chats();
    ASSERT_EQ(merged.size(), 1U);
    EXPECT_EQ(merged[0]->channelId, "guild");

    // Once linked he may write to everyone, his guild's name beside his own, which the server checks.
    Link();
    RunSeconds(2);
    ChatChannels::Select(ChatChannels::GLOBAL);
    Send("to everyone");
    EXPECT_EQ(Chat().InputText(), "");
    RunSeconds(2);
    const Json stored = Cloud::Client().OperatorGet("chat/global");
    // The guild's line is merged on the device only: the stored global node holds just "to
    // everyone".
    ASSERT_EQ(stored.Size(), 1U) << "the line was taken";
    EXPECT_EQ(stored.Members().front().value["guild"], "Talkers");

    // Cleared because the founding's "ok" is still in it, and the wait below would take that for
    // the answer to leaving.
    word.reset();
    GuildManager::Instance()->Leave([&](const std::string& answer) { word = answer; });
    ASSERT_TRUE(RunUntil([&] { return word.has_value(); }, 30));
    RunSeconds(2);
    EXPECT_EQ(ChatChannels::CurrentId(), ChatChannels::GLOBAL);
    EXPECT_TRUE(guild.Chats().empty());
}

TEST_F(ChatTest, TheStripsChannelButtonWaitsForASecondChannelAndTheTabsShowWhatIsShutAndUnread) {
    const Ref<ChatCollapsedChannelBtn> channels =
        Chat().ChatBgCloseObj->Find("ChannelBtn")->Get<ChatCollapsedChannelBtn>();
    const Ref<ChatChannelTab> guildTab = Chat().GuildTab->Get<ChatChannelTab>();
    const Ref<ChatChannelTab> globalTab = Chat().GlobalTab->Get<ChatChannelTab>();
    // Redraws are called by hand throughout this test, so the labels can be read right after a
    // change without running time.
    channels->Redraw();
    guildTab->Redraw();
    EXPECT_FALSE(channels->Shown()) << "one channel: nothing to step to";
    EXPECT_EQ(guildTab->label->GetColor(), ChatChannelTab::LOCK_TXT);
    guildTab->OnClick();
    EXPECT_EQ(Toasted(), "Guilds: complete guide mission 65 to unlock.") << "the tab says what opens it";

    Account().SetBestStage(ContentUnlocks::GUILD_STAGE);
    GuildManager::Instance()->ConfigLoaded = false;
    GuildManager::Instance()->ReadConfig();
    ASSERT_TRUE(RunUntil([] { return GuildManager::Open(); }, 30));
    // The diamonds are given before the founding here, so a single call is enough.
    Account().Dia = 1'000'000;
    std::optional<std::string> word;
    GuildManager::Instance()->Create("Talkers", "", false, 0, [&](const std::string& answer) { word = answer; });
    ASSERT_TRUE(RunUntil([&] { return word.has_value(); }, 30));
    ASSERT_EQ(*word, "ok");
    RunSeconds(2);
    channels->Redraw();
    EXPECT_TRUE(channels->Shown());
    // With two channels the button steps from the global one to the guild's and then wraps round.
    channels->Next();
    EXPECT_EQ(ChatChannels::CurrentId(), ChatChannels::GUILD);
    channels->Next();
    EXPECT_EQ(ChatChannels::CurrentId(), ChatChannels::GLOBAL) << "round to the first";

    // The shown channel's tab never carries the dot; another's does while it has unread lines.
    ChatChannels::Get(ChatChannels::GUILD)->Unread = 2;
    // The selected channel gets unread lines as well, so the missing dot on its tab comes from its
    // being shown and not from a count of zero.
    ChatChannels::Get(ChatChannels::GLOBAL)->Unread = 2;
    globalTab->Redraw();
    guildTab->Redraw();
    channels->Redraw();
    EXPECT_EQ(globalTab->label->Text(), "All");
    EXPECT_EQ(guildTab->label->Text(), "Guild[ff4040]•[-]");
    EXPECT_EQ(guildTab->label->GetColor(), ChatChannelTab::OFF_TXT);
    // The strip names one channel at a time, so its button has to speak for the others too: it
    // carries the dot beside "All" although the global tab does not.
    EXPECT_EQ(channels->label->Text(), "All[ff4040]•[-]");
}

// Every line that comes while a feed runs is told: more at once than it keeps, and one that the chat pushed out as it
// came, which the panel shows all the same.
TEST_F(ChatTest, AFeedTellsEveryLineThatComesWhileItRuns) {
    // Keys are padded to two digits so that their text order is their number order, and each line
    // is one millisecond later than the last: lines('c', 10) gives c00 at 1000 up to c09 at 1009.
    const auto lines = [](char prefix, int count, std::int64_t from = 1000) {
        Json node = Json::Object();
        for (int line = 0; line < count; ++line) {
            node.Set(Format("{0}{1:D2}", prefix, line),
                     Json::Object({{"uid", "other"}, {"text", Format("{0}{1}", prefix, line)}, {"ts", from + line}}));
        }
        return node;
    };
    // The end is left out: keys('c', 5, 10) gives c05 to c09.
    const auto keys = [](char prefix, int from, int to) {
        std::vector<std::string> all;
        for (int line = from; line < to; ++line) all.push_back(Format("{0}{1:D2}", prefix, line));
        return all;
    };
    Cloud::Client().OperatorSet("chat/global", lines('c', 10));
    ChatFeed feed;
    std::vector<std::string> told, gone;
    feed.added = [&](const std::string& key, const Json&) { told.push_back(key); };
    feed.removed = [&](const std::string& key, const Json&) { gone.push_back(key); };
    feed.Start("chat/global", 5);
    ASSERT_TRUE(RunUntil([&] { return !told.empty(); }));
    EXPECT_EQ(told, keys('c', 5, 10)) << "what was there before: the last five";

    told.clear();
    Cloud::Client().OperatorSet("chat/global", lines('d', 50));
    ASSERT_TRUE(RunUntil([&] { return told.size() >= 50; }));
    EXPECT_EQ(told, keys('d', 0, 50));
    // All fifty d lines are told as added though the feed keeps five. Only the five c lines it had
    // told before are told as removed; c00 to c04 never were in the feed.
    EXPECT_EQ(gone, keys('c', 5, 10));

    // Lines dated later than the server's time: his own line is the oldest of the node and goes as it comes.
    Cloud::Client().OperatorSet("chat/global", lines('a', 50, Clock::UnixMs() + 3'600'000));
    // The fifty d lines are still in the list, so a hundred means that all fifty a lines have come
    // too.
    ASSERT_TRUE(RunUntil([&] { return told.size() >= 100; }));
    Link();
    RunSeconds(2);
    told.clear();
    Send("late words");
    ASSERT_TRUE(RunUntil([&] { return !told.empty(); }));
    ASSERT_EQ(told.size(), 1U);
    // The prefix sets his line apart from the planted ones. By key it would sort after a00 to a49,
    // but by time it is about an hour older than they are, and time decides which line goes.
    EXPECT_TRUE(told[0].starts_with("k")) << told[0];
    EXPECT_FALSE(Cloud::Client().OperatorGet("chat/global").Has(told[0])) << "the oldest line went at once";
}

TEST_F(ChatTest, TheOpenPanelHidesTheSmallPiecesItCoversAndGivesThemBack) {
    for (int row = 0; row < 3; ++row) Ui().SetAddGoodsUI(Tables::Goods::Get(2), 1);
    RunSeconds(0.5);
    const Ref<Node> feed = Ui().GetItemUIGrid()->node;
    const Ref<Node> profile = Ui().LeftUpObj->Find("Profile");
    // At once as the panel opens and closes, not only at the next second's check.
    Chat().OnClickPopChatUI();
    // Hiding is read from the scale: 0 while covered, 1 when given back.
    EXPECT_EQ(feed->LocalScale().x, 0) << "the feed of gains lies under the panel";
    EXPECT_EQ(profile->LocalScale().x, 1) << "the profile card is too large to hide";
    // Long enough for the check made each second to run, which must leave the feed hidden.
    RunSeconds(1.5);
    EXPECT_EQ(feed->LocalScale().x, 0);
    Chat().OnClickCloseChatUI();
    EXPECT_EQ(feed->LocalScale().x, 1);
}

// A player who has scrolled up to read keeps his place while lines come, also when a late one rebuilds the rows;
// letting go near the newest line sticks to it again.
TEST_F(ChatTest, AScrolledUpPanelStaysPutAsLinesCome) {
    // The times run from 100000 to 290000 in steps of ten seconds. That leaves room for a late
    // line at 150000, among the oldest rows, and a new one at 400000, after them all.
    Json node = Json::Object();
    for (int line = 0; line < 20; ++line) {
        node.Set(Format("a{0:D2}", line), Json::Object({{"uid", Format("u{0}", line)},
                                                        {"nick", Format("Talker{0}", line)},
                                                        {"text", Format("line {0}", line)},
                                                        {"ts", 100000 + line * 10000}}));
    }
    Cloud::Client().OperatorSet("chat/global", node);
    RunSeconds(3);
    Chat().OnClickPopChatUI();
    RunSeconds(1);
    ASSERT_EQ(Chat().RowCount(), 20U);
    ScrollView& rows = *Chat().ChatScrollView;
    rows.BeginDrag();
    for (int step = 0; step < 10; ++step) rows.Drag({0, -30});
    rows.EndDrag();
    RunSeconds(1);
    // The offset is 0 at the newest line, so its size tells how far the reader has scrolled away.
    const float away = rows.Offset().y;
    ASSERT_GT(std::abs(away), 100) << "the rows were dragged away from the newest line";

    // A line far older than the newest goes in its place by time, and the rows are built again.
    Cloud::Client().OperatorSet(
        "chat/global/a20", Json::Object({{"uid", "late"}, {"nick", "Late"}, {"text", "late line"}, {"ts", 150000}}));
    RunSeconds(1);
    ASSERT_EQ(Chat().RowCount(), 21U);
    EXPECT_NEAR(rows.Offset().y, away, 1) << "the view neither jumped to the newest line nor drifted";

    // A new line under the others: the rows in sight stay where they are on the screen.
    const Ref<Node> read = Chat().ChatRows->Child(10);
    // The row is picked after the late line has had the rows rebuilt, so it is one of those now
    // shown. Its place on the screen is compared instead of the offset, which is counted from the
    // newest line and may change as a row is added there.
    const float before = read->Position().y;
    Cloud::Client().OperatorSet(
        "chat/global/a21", Json::Object({{"uid", "new"}, {"nick", "Newest"}, {"text", "newest line"}, {"ts", 400000}}));
    RunSeconds(1);
    ASSERT_EQ(Chat().RowCount(), 22U);
    EXPECT_NEAR(read->Position().y, before, 1);

    rows.BeginDrag();
    // Drags back in steps of 10 and stops as soon as 40 or less is left, so the last stretch to 0
    // has to come from letting go.
    for (int step = 0; step < 50 && std::abs(rows.Offset().y) > 40; ++step) rows.Drag({0, 10});
    rows.EndDrag();
    RunSeconds(0.5);
    EXPECT_NEAR(rows.Offset().y, 0, 0.1) << "let go near the newest line: stuck to it again";
}

// A sender's name is the one of his profile as it is now, also when the profile holds no combat snapshot.
TEST_F(ChatTest, ASendersNameComesFromHisProfile) {
    FirebaseManager::InitializeRanking();
    ASSERT_TRUE(RunUntil([] { return RankingManager::Instance && RankingManager::Instance->IsReady(); }));
    Cloud::Client().OperatorSetDocument("user_profiles/renamed", Json::Object({{"nickname", "[ff0000]NewName[-]"}}));
    Cloud::Client().OperatorSet(
        "chat/global/a",
        Json::Object({{"uid", "u1"}, {"fuid", "renamed"}, {"nick", "OldName"}, {"text", "hi"}, {"ts", 1000}}));
    // The name is filled in by a later answer, so the wait is for the new name and not just for
    // the line. The profile is found by the line's "fuid", not its "uid", and the name's markup is
    // stripped like that of a chat line.
    ASSERT_TRUE(RunUntil([] {
        const auto& chats = ChatChannels::GlobalChats();
        return !chats.empty() && chats.back()->senderInfo->nickName == "NewName";
    }));
    for (const Ref<ChatSlot>& row : {Chat().ChatRows->Child(0)->Get<ChatSlot>(), Chat().ChatSlotClose}) {
        EXPECT_THAT(Markup::Strip(row->RankAndNameTxt->Text()), testing::EndsWith("NewName"))
            << "the row's and the collapsed line's names are drawn again";
    }
}

}  // namespace
}  // namespace vorlane
