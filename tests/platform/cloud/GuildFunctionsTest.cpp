/*
 * Plays whole guild stories against both backends: founding and roles, donations and the shop, the
 * shared boss, cheer gifts and chat. Actions go through server functions by way of Call and Word,
 * while chat lines are pushed straight into the database and judged by its rules. Results are
 * checked in the answers and in the stored guild, member and mail documents. Time is the testbed's
 * virtual clock, so waits, daily resets and the boss week happen only when a test advances it.
 */
#include "backend/services/ChatRules.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/Unicode.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudResult.h"
#include "support/CloudTestbed.h"

namespace vorlane {
namespace {

/// The guild's functions and chat rules: the server decides every outcome, from the caller that the token names.
class GuildFunctionsTest : public CloudTestbed {
protected:
    void SetUp() override {
        // The figures are small enough to work out by hand, and the tests rely on them: one
        // sub-master, a check-in tier at two members, a first boss of 1000 hp that doubles, three
        // boss entries a day and two stones a week.
        service->OperatorSet("config/guild", R"({"enabled": true, "maxSubMasters": 1,
            "checkIn": {"coin": 50, "exp": 20, "tiers": [{"n": 2, "dia": 40}]},
            "boss": {"entryPerDay": 3, "hpBase": 1000, "hpGrowth": 2, "maxHit": 5000,
                     "rankRewards": [{"to": 1, "dia": 700}, {"to": 1000000000, "dia": 100}], "rewardMul": 1.5},
            "shop": [{"id": "stone", "key": 3, "qty": 5000, "price": 60, "weekly": 2}]})"_json);
        service->OperatorSet("moderation/nicknames", R"({"prohibited": ["badword"]})"_json);
    }

    // The device is held by reference, so a Player can be copied but not assigned to, and it must
    // not outlive the fixture's devices.
    struct Player {
        TestDevice& device;
        std::string uid;
    };

    Player NewPlayer(const std::string& nick) {
        TestDevice& device = NewDevice();
        const std::string uid = device.SignInAsGuest();
        // The nick is kept here by uid and not in the Player, so a test can later change what the
        // calls claim without making a new player.
        nicks[uid] = nick;
        return {device, uid};
    }

    /// The call with the profile fields that the game adds to every one.
    Json Call(const Player& player, const std::string& function, Json data = Json::Object()) {
        // These three fields overwrite whatever the test passed under the same names. To send
        // another nick, change the entry in nicks.
        data.Set("nick", nicks[player.uid]);
        data.Set("level", 30);
        data.Set("stage", 1020101);
        const CloudResult answer = player.device.Call(function, data);
        // A failed call is turned into an object with only "failed", so callers can index the
        // answer without checking first. Its "result" is then absent.
        if (!answer.Ok()) return Json::Object({{"failed", answer.message}});
        return answer.value;
    }
    // Gives the result word, or else the failure's message, or else "?". Refusals by a rule, such
    // as no_permission, and failed calls, such as foreign_cid, can therefore be compared in the
    // same way.
    std::string Word(const Player& player, const std::string& function, Json data = Json::Object()) {
        const Json answer = Call(player, function, std::move(data));
        return answer["result"].AsText(answer["failed"].AsText("?"));
    }

    // Founds a guild under a fresh request id and returns its gid. A failure is recorded but does
    // not stop the test, which then goes on with an empty gid.
    std::string Found(const Player& founder, const std::string& name, const std::string& joinType) {
        const Json answer = Call(founder, "guildCreate",
                                 Json::Object({{"name", name}, {"joinType", joinType}, {"reqId", NextReqId()}}));
        EXPECT_EQ(answer["result"], "ok") << answer.Dump();
        return answer["gid"].AsText("");
    }

    // Reads as the given player's device, so a null answer means that this player sees no such
    // document.
    Json Document(const Player& reader, const std::string& path) {
        return reader.device.Await([&](auto done) { reader.device.documents.Get(path, done); }).value;
    }
    Json Mail(const Player& reader, const std::string& id) {
        return Document(reader, "mailbox/" + reader.uid + "/mails/" + id);
    }
    // Gives "abc1", "abc2" and so on, unique within one test. Tests about replays pass fixed ids
    // of their own instead, because a repeated id is what marks a call as the same one.
    std::string NextReqId() { return "abc" + std::to_string(++reqCount); }
    /// A purchase in the stand-in store, as the game records it.
    void Buy(const Player& player, const std::string& transaction, std::int64_t bmKey = 800974) {
        const CloudResult recorded = player.device.Call(
            "recordStandInPurchase", Json::Object({{"bmKey", bmKey}, {"transactionId", transaction}}));
        ASSERT_TRUE(recorded.Ok()) << recorded.message;
    }

    std::map<std::string, std::string> nicks;
    int reqCount = 0;
};
VORLANE_TEST_BOTH_BACKENDS(GuildFunctionsTest);

TEST_P(GuildFunctionsTest, AGuildIsFoundByNameJoinedByRequestAndRunByItsRoles) {
    const Player master = NewPlayer("Master1");
    const Player other = NewPlayer("Other1");
    const Player third = NewPlayer("Third1");

    EXPECT_EQ(Word(master, "guildCreate", Json::Object({{"name", "x"}, {"reqId", NextReqId()}})), "invalid");
    const Json prohibited = Call(master, "guildCreate", Json::Object({{"name", "my badword"}, {"reqId", NextReqId()}}));
    EXPECT_EQ(prohibited["result"], "prohibited");
    EXPECT_EQ(prohibited["word"], "badword");
    const std::string gid = Found(master, "Blue Moon", "approve");
    // The first name uses full-width letters, the second a 1 for the l and a 0 for the o. Both
    // come out the same as "Blue Moon".
    for (const char* lookAlike : {"ＢＬＵＥ moon", "B1ue m0on"}) {
        EXPECT_EQ(Word(other, "guildCreate", Json::Object({{"name", lookAlike}, {"reqId", NextReqId()}})), "duplicated")
            << "names compare by their look-alike key: " << lookAlike;
    }
    // The two letters written as escapes are Cyrillic o's among Latin letters, which makes the
    // name invalid.
    EXPECT_EQ(Word(other, "guildCreate", Json::Object({{"name", "Blue m\u043E\u043En"}, {"reqId", NextReqId()}})),
              "invalid")
        << "a name of two scripts";
    // This name mixes two scripts as well, yet the answer is "prohibited": the banned word is seen
    // through its Cyrillic letters, and that finding wins over the mixed scripts.
    EXPECT_EQ(Word(other, "guildCreate", Json::Object({{"name", "my b\u0430dw\u043Erd"}, {"reqId", NextReqId()}})),
              "prohibited");
    // U+3164 is a Hangul filler that shows as blank, so three of them make no name although the
    // text is not empty.
    EXPECT_EQ(Word(other, "guildCreate", Json::Object({{"name", "\u3164\u3164\u3164"}, {"reqId", NextReqId()}})),
              "invalid");

    // Another player finds it by its name key and applies.
    const CloudResult found = other.device.Await([&](auto done) {
        other.device.documents.Find(
            {.collection = "guilds", .filters = {{"nameKey", "==", PlainNameKey("blue moon!")}}}, done);
    });
    ASSERT_EQ(found.value.Size(), 1U);
    EXPECT_EQ(Word(other, "guildJoin", Json::Object({{"gid", gid}})), "requested");
    EXPECT_EQ(Call(other, "guildTouch")["requests"], Json::Array({gid}));

    // A member cannot accept; a call for another's character is refused; devices cannot write the guild.
    EXPECT_EQ(Word(third, "guildHandleRequest", Json::Object({{"uid", other.uid}, {"accept", true}})), "not_member");
    EXPECT_EQ(Word(third, "guildLeave", Json::Object({{"cid", master.uid}})), "foreign_cid");
    EXPECT_FALSE(other.device
                     .Await([&](auto done) {
                         other.device.documents.Set("guilds/" + gid + "/members/" + other.uid,
                                                    R"({"role": "master"})"_json, done);
                     })
                     .Ok());

    EXPECT_EQ(Word(master, "guildHandleRequest", Json::Object({{"uid", other.uid}, {"accept", true}})), "ok");
    // Accepting used the request up, so a second accept finds none and the member count below
    // stays at 2.
    EXPECT_EQ(Word(master, "guildHandleRequest", Json::Object({{"uid", other.uid}, {"accept", true}})), "no_request");
    const Json touched = Call(other, "guildTouch");
    EXPECT_EQ(touched["result"], "ok");
    EXPECT_EQ(touched["gid"], gid);
    EXPECT_EQ(touched["role"], "member");
    EXPECT_EQ(Document(master, "guilds/" + gid)["memberCount"], 2);

    // Roles: the sub-masters' cap, a sub-master's limits, the hand-over and the master's leave.
    ASSERT_EQ(Word(master, "guildUpdate", Json::Object({{"joinType", "free"}})), "ok");
    ASSERT_EQ(Word(third, "guildJoin", Json::Object({{"gid", gid}})), "ok");
    EXPECT_EQ(Word(other, "guildSetRole", Json::Object({{"uid", third.uid}, {"role", "sub"}})), "no_permission");
    // The config allows one sub-master. Other takes that seat, so third is turned away with
    // sub_full.
    EXPECT_EQ(Word(master, "guildSetRole", Json::Object({{"uid", other.uid}, {"role", "sub"}})), "ok");
    EXPECT_EQ(Word(master, "guildSetRole", Json::Object({{"uid", third.uid}, {"role", "sub"}})), "sub_full");
    EXPECT_EQ(Word(other, "guildKick", Json::Object({{"uid", master.uid}})), "no_permission");
    EXPECT_EQ(Word(master, "guildLeave"), "master_must_transfer");
    // Handing over swaps the two roles: other leaves the only sub seat for the master's, and the
    // old master takes the sub seat, so the cap of one still holds.
    const Json handed = Call(master, "guildSetRole", Json::Object({{"uid", other.uid}, {"role", "master"}}));
    EXPECT_EQ(handed["result"], "ok");
    EXPECT_EQ(handed["myRole"], "sub");
    EXPECT_EQ(Document(master, "guilds/" + gid)["masterUid"], other.uid);
    EXPECT_EQ(Word(other, "guildKick", Json::Object({{"uid", third.uid}})), "ok");

    // The 24-hour wait after leaving or being kicked.
    EXPECT_EQ(Word(third, "guildJoin", Json::Object({{"gid", gid}})), "cooldown");
    // The wait ends at exactly 24 hours: after 23 the answer is still "cooldown", and one more
    // hour is enough.
    clock.Advance(TimeSpan::FromHours(23));
    EXPECT_EQ(Word(third, "guildJoin", Json::Object({{"gid", gid}})), "cooldown");
    clock.Advance(TimeSpan::FromHours(1));
    EXPECT_EQ(Word(third, "guildJoin", Json::Object({{"gid", gid}})), "ok");
}

TEST_P(GuildFunctionsTest, SpendingCallsCountOnceAndALostAnswerGetsAVerdict) {
    const Player master = NewPlayer("Master1");
    const Player member = NewPlayer("Member1");
    const std::string gid = Found(master, "Donors", "free");
    ASSERT_EQ(Word(member, "guildJoin", Json::Object({{"gid", gid}})), "ok");

    // The same request object is sent twice on purpose. The reqId "d1" marks the second as a
    // repeat, which answers "ok" with the replay flag and pays nothing.
    const Json donation = Json::Object({{"type", "dia"}, {"reqId", "d1"}});
    const Json first = Call(member, "guildDonate", donation);
    EXPECT_EQ(first["result"], "ok");
    EXPECT_EQ(first["coin"], 100);
    const Json again = Call(member, "guildDonate", donation);
    EXPECT_EQ(again["result"], "ok");
    EXPECT_EQ(again["replay"], true);
    // A new id makes this a new donation, and it is refused because the day's "dia" donation has
    // been made.
    EXPECT_EQ(Word(member, "guildDonate", Json::Object({{"type", "dia"}, {"reqId", "d2"}})), "done");
    EXPECT_EQ(Call(member, "guildTouch")["coin"], 100) << "the replay paid nothing";
    EXPECT_EQ(Document(member, "guilds/" + gid)["exp"], 100);

    // A refresh asks about the donations whose answers were lost: the applied one is confirmed, an unseen one closed.
    const Json verdicts =
        Call(member, "guildTouch", Json::Object({{"cancel", Json::Array({"d1", "d2", "d3"})}}))["ops"];
    EXPECT_EQ(verdicts, R"({"d1": "ok", "d2": "done", "d3": "canceled"})"_json);
    const Json late = Call(member, "guildDonate", Json::Object({{"type", "gold"}, {"reqId", "d3"}}));
    EXPECT_EQ(late["result"], "canceled") << "a call that arrives after its verdict applies nothing";
    EXPECT_FALSE(Call(member, "guildTouch")["donated"]["gold"].AsBool());

    // The daily reset at midnight in UTC+9: the virtual clock starts at 21:00 there.
    EXPECT_EQ(Word(member, "guildCheckIn"), "ok");
    EXPECT_EQ(Word(member, "guildCheckIn"), "done");
    EXPECT_TRUE(Call(member, "guildTouch")["checkedIn"].AsBool());
    // Three hours from 21:00 reach midnight exactly, which already belongs to the new day: the
    // check-in is open again and so is the "dia" donation.
    clock.Advance(TimeSpan::FromHours(3));
    EXPECT_FALSE(Call(member, "guildTouch")["checkedIn"].AsBool());
    EXPECT_EQ(Word(member, "guildDonate", Json::Object({{"type", "dia"}, {"reqId", "d4"}})), "ok");
}

TEST_P(GuildFunctionsTest, TheCheckInTierMailsEveryMemberAndTheShopKeepsItsWeeklyLimit) {
    const Player master = NewPlayer("Master1");
    const Player member = NewPlayer("Member1");
    const std::string gid = Found(master, "Tiers", "free");
    ASSERT_EQ(Word(member, "guildJoin", Json::Object({{"gid", gid}})), "ok");
    ASSERT_EQ(Word(master, "guildCheckIn"), "ok");
    // The number stands where the mail's id carries the guild's check-in day. Below, the day is
    // read from the guild's document instead.
    EXPECT_TRUE(Mail(master, "guild_ci_" + gid + "_" + std::to_string(20103) + "_0").IsNull())
        << "one check-in is short";
    // The second check-in reaches the tier's n of 2 and sends the mail to both members, including
    // the master, who had checked in before the tier was reached.
    ASSERT_EQ(Word(member, "guildCheckIn"), "ok");
    const Json guild = Document(master, "guilds/" + gid);
    const std::string day = guild["checkIn"]["day"].ToText();
    for (const Player* player : {&master, &member}) {
        EXPECT_EQ(Mail(*player, "guild_ci_" + gid + "_" + day + "_0")["items"]["list"],
                  R"([{"key": "2", "count": 40}])"_json);
    }

    // The check-in gave 50 coins and a donation gives 100; each stone costs 60, and two a week are sold.
    EXPECT_EQ(Word(member, "guildShopBuy", Json::Object({{"id", "nothing"}, {"reqId", "50"}})), "no_item");
    // The member has 50 coins and a stone costs 60. The price of 0 in the call is ignored, or this
    // purchase would go through.
    EXPECT_EQ(Word(member, "guildShopBuy", Json::Object({{"id", "stone"}, {"reqId", "51"}, {"price", 0}})), "coin");
    ASSERT_EQ(Word(member, "guildDonate", Json::Object({{"type", "dia"}, {"reqId", "d1"}})), "ok");
    // The donation brings the coins to 150, so one stone leaves 150 - 60 = 90, and one of the
    // week's two is still to be had.
    const Json bought = Call(member, "guildShopBuy", Json::Object({{"id", "stone"}, {"reqId", "52"}}));
    EXPECT_EQ(bought["result"], "ok");
    EXPECT_EQ(bought["coin"], 90);
    EXPECT_EQ(bought["left"], 1);
    // The mail's id is built from the purchase's reqId, here 52, so each purchase has a mail of
    // its own.
    EXPECT_EQ(Mail(member, "guild_shop_52")["items"]["list"], R"([{"key": "3", "count": 5000}])"_json);
    ASSERT_EQ(Word(member, "guildShopBuy", Json::Object({{"id", "stone"}, {"reqId", "53"}})), "ok");
    // Two stones have left 30 coins, less than a third would cost. After another donation the
    // refusal reads "limit", the weekly count's word, and not "coin".
    ASSERT_EQ(Word(member, "guildDonate", Json::Object({{"type", "gold"}, {"reqId", "d2"}})), "ok");
    EXPECT_EQ(Word(member, "guildShopBuy", Json::Object({{"id", "stone"}, {"reqId", "54"}})), "limit");
    EXPECT_EQ(Call(member, "guildTouch")["shopBought"], R"({"stone": 2})"_json);
}

TEST_P(GuildFunctionsTest, TheBossIsSharedEachHitCountsOnceAndSundayPaysByMail) {
    const Player master = NewPlayer("Master1");
    const Player member = NewPlayer("Member1");
    const std::string gid = Found(master, "Hunters", "free");
    ASSERT_EQ(Word(member, "guildJoin", Json::Object({{"gid", gid}})), "ok");

    // A sweep repeats the damage of an earlier counted hit, and this member has none yet.
    EXPECT_EQ(Word(member, "guildBossSweep"), "need_play");
    const Json entered = Call(master, "guildBossEnter");
    ASSERT_EQ(entered["result"], "ok");
    EXPECT_EQ(entered["hpMax"], 1000.0);
    // Entering spends a try at once, before any hit is reported: 3 a day leaves 2.
    EXPECT_EQ(entered["left"], 2);
    const std::string token = entered["token"].AsText("");
    // Time must pass between entering and hitting, because the server weighs the damage against
    // it. The test of the power bound shows a hit with no time behind it counting as 0.
    clock.Advance(TimeSpan::FromSeconds(30));
    EXPECT_EQ(Word(member, "guildBossHit", Json::Object({{"token", token}, {"rawDamage", 10.0}, {"reqId", "e0"}})),
              "invalid_token")
        << "a token is its holder's";

    // The fraction is dropped, so 1500 counts. The first boss takes 1000 of it and the remaining
    // 500 carries over to the second, which starts with 2000 and is left with 1500.
    const Json hit = Json::Object({{"token", token}, {"rawDamage", 1500.5}, {"dbl", true}, {"reqId", "e1"}});
    const Json counted = Call(master, "guildBossHit", hit);
    EXPECT_EQ(counted["result"], "ok");
    EXPECT_EQ(counted["killed"], true);
    EXPECT_EQ(counted["stage"], 2);
    EXPECT_EQ(counted["hp"], 1500.0);
    EXPECT_EQ(Call(master, "guildBossHit", hit)["replay"], true);
    // The token is spent by the counted hit. Only the same reqId is answered as a replay; a new id
    // with the old token is refused.
    EXPECT_EQ(Word(master, "guildBossHit", Json::Object({{"token", token}, {"rawDamage", 9.0}, {"reqId", "e2"}})),
              "invalid_token");

    // The other member's hit meets the same boss, and the device's figure is capped.
    const std::string second = Call(member, "guildBossEnter")["token"].AsText("");
    clock.Advance(TimeSpan::FromSeconds(30));
    const Json capped =
        Call(member, "guildBossHit", Json::Object({{"token", second}, {"rawDamage", 1e30}, {"reqId", "e3"}}));
    // The cap is maxHit, 5000. That finishes the second boss's 1500 hp, which makes two kills, and
    // the guild's damage becomes 1500 + 5000 = 6500.
    EXPECT_EQ(capped["dmg"], 5000.0);
    const Json guild = Document(master, "guilds/" + gid);
    EXPECT_EQ(guild["bossKills"], 2);
    EXPECT_EQ(guild["bossDmg"], 6500.0);

    // A cancelled try comes back; a sweep uses the last counted damage for the tries left.
    const std::string third = Call(master, "guildBossEnter")["token"].AsText("");
    const Json canceled =
        Call(master, "guildBossHit", Json::Object({{"token", third}, {"cancel", true}, {"reqId", "e4"}}));
    EXPECT_EQ(canceled["canceled"], true);
    EXPECT_EQ(canceled["left"], 2);
    // A count of 0 sweeps all the tries left. Two tries at the last counted 1500 apply 3000.
    const Json swept = Call(master, "guildBossSweep", Json::Object({{"count", 0}}));
    EXPECT_EQ(swept["result"], "ok");
    EXPECT_EQ(swept["left"], 0);
    EXPECT_EQ(swept["applied"], 3000.0);
    // The answer tells what the sweep's result box shows: the tries swept and the damage of each.
    EXPECT_EQ(swept["count"], 2);
    EXPECT_EQ(swept["dmg"], 1500.0);
    EXPECT_EQ(Word(master, "guildBossEnter"), "entry_limit");

    // Wednesday 21:00 in UTC+9 to Sunday 22:00: the week is settled at the first call after the window opens.
    clock.Advance(TimeSpan::FromHours(4 * 24 + 1));
    // Although refused, this call is also the one that settles the week, so the mails below must
    // be read after it.
    EXPECT_EQ(Word(master, "guildBossEnter"), "boss_closed");
    // The guild was read before the clock moved, so it still names the week being paid and not a
    // later one.
    const std::string week = guild["bossWeek"].ToText();
    for (const Player* player : {&master, &member}) {
        // The only guild on the board ranks first, and its 700 is multiplied by the rewardMul of
        // 1.5 to give 1050.
        EXPECT_EQ(Mail(*player, "guild_boss_" + week + "_" + gid)["items"]["list"],
                  R"([{"key": "2", "count": 1050}])"_json);
    }
    EXPECT_EQ(Document(master, "guilds/" + gid)["lastBoss"], R"({"rank": 1, "stage": 3, "total": 1})"_json);
    // Two more hours pass midnight into Monday. The master had used up his tries and can enter
    // again, and the boss is back at stage 1.
    clock.Advance(TimeSpan::FromHours(2));
    EXPECT_EQ(Word(master, "guildBossEnter"), "ok") << "Monday opens a new boss";
    EXPECT_EQ(Call(master, "guildBossEnter")["stage"], 1);
}

TEST_P(GuildFunctionsTest, ChatLinesAreTheSendersOwnAtTheServersTime) {
    const Player master = NewPlayer("Master1");
    const Player stranger = NewPlayer("Stranger");
    const std::string gid = Found(master, "Talkers", "free");
    const auto push = [](const Player& player, const std::string& path, Json line) {
        return player.device.Await([&](auto done) { player.device.database.Push(path, std::move(line), done); });
    };
    // Before he claims a name, a member writes under the one everybody starts with.
    const auto line = [](const std::string& uid, const char* text) {
        return Json::Object({{"uid", uid}, {"nick", "모험가"}, {"msg", text}, {"ts", ServerTimestamp()}});
    };
    const std::string node = "chat/guild/" + gid;
    Json named = line(master.uid, "as another");
    // The game's calls have carried "Master1" all along, but a nick sent with a call is not a
    // claim.
    named.Set("nick", "Master1");
    EXPECT_FALSE(push(master, node, named).Ok()) << "a name that his character has not claimed";
    // This push follows a refused one without the clock moving, so a refused line does not start
    // the one-second wait.
    EXPECT_TRUE(push(master, node, line(master.uid, "hello")).Ok());
    EXPECT_FALSE(push(master, node, line(master.uid, "too soon")).Ok()) << "one line a second";
    // With the wait over, the refusals that follow come from the line's sender, time or kind and
    // not from the rate limit.
    clock.AdvanceSeconds(1);
    EXPECT_FALSE(push(master, node, line(stranger.uid, "forged")).Ok());
    EXPECT_FALSE(push(stranger, node, line(stranger.uid, "not a member")).Ok());
    // The time must be the server's own timestamp; a number chosen by the device is refused.
    Json backdated = line(master.uid, "old");
    backdated.Set("ts", 1);
    EXPECT_FALSE(push(master, node, backdated).Ok());
    Json system = line(master.uid, "gift");
    system.Set("sys", "gift");
    EXPECT_FALSE(push(master, node, system).Ok()) << "system lines are the server's";

    // The global channel refuses guests.
    const Json global =
        Json::Object({{"uid", master.uid}, {"nick", "모험가"}, {"text", "hi all"}, {"ts", ServerTimestamp()}});
    EXPECT_FALSE(push(master, "chat/global", global).Ok());
    // Linking a sign-in provider ends the guest state and keeps the uid, so the very line refused
    // above is now accepted unchanged.
    ASSERT_TRUE(
        master.device
            .Await([&](auto done) { master.device.auth.Link({kGoogleProviderId, "master1", "long password"}, done); })
            .Ok());
    EXPECT_TRUE(push(master, "chat/global", global).Ok()) << "before a name is claimed, the starting one";
    EXPECT_EQ(master.device.Read("chat/global").value.Size(), 1U);
}

TEST_P(GuildFunctionsTest, AGlobalLineCarriesTheNameItsSenderHasClaimed) {
    const Player master = NewPlayer("Master1");
    const Player other = NewPlayer("Other1");
    // Both names must be claimed first: the checks below compare a line's nick with its sender's
    // claim, and "Other1" has to belong to someone else.
    for (const Player* player : {&master, &other}) {
        ASSERT_EQ(player->device.Call("claimNickname", Json::Object({{"nick", nicks[player->uid]}})).value["result"],
                  "ok");
    }
    ASSERT_TRUE(
        master.device
            .Await([&](auto done) { master.device.auth.Link({kGoogleProviderId, "master1", "long password"}, done); })
            .Ok());
    const auto send = [&](const Json& nick, const std::string& guild = "") {
        // Two seconds pass before each line, so the one-line-a-second limit cannot be the reason
        // for a refusal.
        clock.AdvanceSeconds(2);
        Json line = Json::Object({{"uid", master.uid}, {"nick", nick}, {"text", "hi all"}, {"ts", ServerTimestamp()}});
        if (!guild.empty()) line.Set("guild", guild);
        return master.device.Await([&](auto done) { master.device.database.Push("chat/global", line, done); }).Ok();
    };
    EXPECT_FALSE(send("Other1")) << "another's name";
    EXPECT_FALSE(send("other1")) << "another's name in other letters";
    EXPECT_FALSE(send("모험가")) << "the starting name, once one is claimed";
    EXPECT_FALSE(send("")) << "no name, once one is claimed";
    EXPECT_TRUE(send("Master1"));
    const Json lines = master.device.Read("chat/global").value;
    ASSERT_EQ(lines.Size(), 1U);
    for (const JsonMember& line : lines.Members()) EXPECT_EQ(line.value["nick"], "Master1");

    // The guild a line names is the sender's own, as it is called now.
    EXPECT_FALSE(send("Master1", "Talkers")) << "in no guild";
    Found(other, "Talkers", "free");
    EXPECT_FALSE(send("Master1", "Talkers")) << "another's guild";
    Found(master, "Blue Moon", "free");
    // Being in a guild is not enough: the name must be that of the sender's own guild.
    EXPECT_FALSE(send("Master1", "Talkers"));
    EXPECT_TRUE(send("Master1", "Blue Moon"));
    // The guild's name is optional, even for a sender who is in one.
    EXPECT_TRUE(send("Master1"));
}

TEST_P(GuildFunctionsTest, AGlobalLineShowsTheRankTheServerHoldsNotTheSendersWord) {
    const Player master = NewPlayer("Master1");
    const Player above = NewPlayer("Above1");
    const Player below = NewPlayer("Below1");
    ASSERT_EQ(master.device.Call("claimNickname", Json::Object({{"nick", "Master1"}})).value["result"], "ok");
    ASSERT_TRUE(
        master.device
            .Await([&](auto done) { master.device.auth.Link({kGoogleProviderId, "master1", "long password"}, done); })
            .Ok());
    const DateTime now = clock.UtcNow();
    // The board's path carries the year and the quarter. Integer division turns months into
    // quarters: May gives (5 - 1) / 3 + 1 = 2. The path must match the board the server looks at
    // now, or the scores would not be found.
    const std::string scores = "leaderboards/world_POWER_" + std::to_string(now.Year()) + "Q" +
                               std::to_string((now.Month() - 1) / 3 + 1) + "/scores/";
    const auto score = [&](const Player& player, std::int64_t power) {
        service->OperatorSetDocument(scores + player.uid, Json::Object({{"score", power}}));
    };
    // Each line is sent in its own second; the rank of the one that lands is read back.
    const auto send = [&](const Json& rank) {
        clock.AdvanceSeconds(2);
        Json line = Json::Object({{"uid", master.uid}, {"nick", "Master1"}, {"text", "hi"}, {"ts", ServerTimestamp()}});
        // A null rank leaves the field out altogether. That is the only form accepted from a
        // device, and the server then fills in the rank.
        if (!rank.IsNull()) line.Set("rank", rank);
        return master.device.Await([&](auto done) { master.device.database.Push("chat/global", line, done); }).Ok();
    };
    const auto newestRank = [&] {
        const Json lines = master.device.Read("chat/global").value;
        Json newest;
        // The last member is taken as the newest, which relies on pushed keys sorting by the time
        // they were made.
        for (const JsonMember& line : lines.Members()) newest = line.value;
        return newest["rank"];
    };

    ASSERT_TRUE(send(nullptr));
    EXPECT_EQ(newestRank(), -1) << "no score on the board, no rank";

    score(above, 900);
    score(master, 700);
    score(below, 500);
    EXPECT_FALSE(send(0)) << "a rank the device names for itself";
    EXPECT_FALSE(send(-1)) << "even none";
    EXPECT_FALSE(send("0"));
    ASSERT_TRUE(send(nullptr));
    // Ranks count from 0, as the number of scores above one's own. With 700 against 900 and 500 it
    // is 1, and with 1000 it becomes 0. A player who is not on the board gets -1.
    EXPECT_EQ(newestRank(), 1) << "one score above his";

    score(master, 1000);
    ASSERT_TRUE(send(nullptr));
    EXPECT_EQ(newestRank(), 0);
    // Three lines were accepted; the three refused ones left nothing behind.
    EXPECT_EQ(master.device.Read("chat/global").value.Size(), 3U);
}

TEST_P(GuildFunctionsTest, ACheerPackGivesEveryMemberItsGiftOnceAndAnnouncesItsBuyer) {
    const Player buyer = NewPlayer("Buyer1");
    const Player mate = NewPlayer("Mate1");
    const Player outsider = NewPlayer("Out1");
    const std::string gid = Found(buyer, "Cheer Hall", "free");
    ASSERT_EQ(Word(mate, "guildJoin", Json::Object({{"gid", gid}})), "ok");
    ASSERT_EQ(buyer.device.Call("claimNickname", Json::Object({{"nick", "Buyer1"}})).value["result"], "ok");
    const auto report = [&](const Player& player, const std::string& transaction, std::int64_t bmKey = 800974) {
        return Call(player, "guildCheerGift", Json::Object({{"bmKey", bmKey}, {"transactionId", transaction}}));
    };
    // Both purchases are on record before anything is reported, so the later "limit" for tx-2
    // comes from the week's gift and not from a missing payment.
    for (const char* transaction : {"tx-1", "tx-2"}) Buy(buyer, transaction);

    EXPECT_EQ(report(outsider, "tx-out")["result"], "not_member");
    // The wrong product makes the call itself fail, so the message is under "failed" and there is
    // no result word.
    EXPECT_NE(report(buyer, "tx-1", 800973)["failed"].AsText(""), "") << "only the cheer pack gives a gift";
    const Json first = report(buyer, "tx-1");
    EXPECT_EQ(first["result"], "ok");
    EXPECT_EQ(first["gift"], 10000);
    for (const Player* member : {&buyer, &mate}) {
        const Json mail = Mail(*member, "guild_cheer_tx-1");
        // The gift is not shared out: the buyer and the other member each get the full 10000.
        EXPECT_EQ(mail["items"]["list"][0]["count"], 10000) << member->uid;
    }
    EXPECT_TRUE(Mail(outsider, "guild_cheer_tx-1").IsNull());

    // The same purchase reported again gives nothing more; a second pack in one week gives nothing.
    EXPECT_EQ(report(buyer, "tx-1")["replay"], true);
    EXPECT_EQ(report(buyer, "tx-2")["result"], "limit");
    EXPECT_TRUE(Mail(mate, "guild_cheer_tx-2").IsNull());

    // The guild's chat names the buyer, in a line that the server wrote.
    const CloudResult chat = mate.device.Read("chat/guild/" + gid);
    ASSERT_TRUE(chat.Ok()) << chat.message;
    int gifts = 0;
    for (const JsonMember& line : chat.value.Members()) {
        // Only lines marked as gifts are counted. The total of 1 shows that neither the replay nor
        // the refused second pack announced anything.
        if (line.value["sys"] != "gift") continue;
        ++gifts;
        EXPECT_EQ(line.value["nick"], "Buyer1");
        EXPECT_EQ(line.value["uid"], buyer.uid);
    }
    EXPECT_EQ(gifts, 1);
}

TEST_P(GuildFunctionsTest, ACheerGiftPaysOnlyForTheStoresRecordOfAnUnusedPurchase) {
    const Player buyer = NewPlayer("Buyer1");
    const Player mate = NewPlayer("Mate1");
    const Player alt = NewPlayer("Alt1");
    const std::string gid = Found(buyer, "Cheer Hall", "free");
    ASSERT_EQ(Word(mate, "guildJoin", Json::Object({{"gid", gid}})), "ok");
    ASSERT_EQ(Word(alt, "guildJoin", Json::Object({{"gid", gid}})), "ok");
    const auto report = [&](const Player& player, const std::string& transaction) {
        return Word(player, "guildCheerGift", Json::Object({{"bmKey", 800974}, {"transactionId", transaction}}));
    };

    // The store's side writes down each purchase once, with its product and the table's price.
    Buy(buyer, "tx-paid");
    const Json record = service->OperatorGet("payments/" + buyer.uid + "/tx-paid");
    EXPECT_EQ(record["product"], 800974);
    EXPECT_EQ(record["krw"], 11000);
    // Recording the same id for the same product again is accepted, since Buy itself asserts
    // success. Only a different product under that id is refused.
    Buy(buyer, "tx-paid");
    EXPECT_FALSE(
        buyer.device.Call("recordStandInPurchase", R"({"bmKey": 800973, "transactionId": "tx-paid"})"_json).Ok())
        << "one id, one product";
    EXPECT_FALSE(buyer.device.Call("recordStandInPurchase", R"({"bmKey": 1, "transactionId": "tx-free"})"_json).Ok())
        << "a product that the store does not sell";
    EXPECT_TRUE(buyer.device
                    .Await([&](auto done) {
                        buyer.device.database.Set("payments/" + buyer.uid + "/tx-mine",
                                                  R"({"product": 800974, "krw": 11000})"_json, done);
                    })
                    .Refused())
        << "no device writes a payment";

    // A made-up id, another product's purchase, one taken back: no gift, and the week is not spent.
    EXPECT_EQ(report(buyer, "tx-made-up"), "no_payment");
    // The operator's side writes these records straight into the buyer's payments, so each case
    // differs from a good purchase in one respect: first the product, then the refund mark.
    service->OperatorSet("payments/" + buyer.uid + "/tx-other", R"({"product": 800973, "krw": 5500})"_json);
    EXPECT_EQ(report(buyer, "tx-other"), "no_payment");
    service->OperatorSet("payments/" + buyer.uid + "/tx-back",
                         R"({"product": 800974, "krw": 11000, "refunded": true})"_json);
    EXPECT_EQ(report(buyer, "tx-back"), "refunded");

    // A member's mail under the gift's id is his own: the gift does not replace it.
    service->OperatorSetDocument("mailbox/" + mate.uid + "/mails/guild_cheer_tx-paid",
                                 R"({"_id": "guild_cheer_tx-paid", "status": 1, "claimedAt": 5})"_json);
    // The gift goes through after three refusals in the same week, so a refused report does not
    // use up the weekly gift.
    EXPECT_EQ(report(buyer, "tx-paid"), "ok");
    EXPECT_EQ(Mail(buyer, "guild_cheer_tx-paid")["items"]["list"][0]["count"], 10000);
    // The mail planted above keeps its status and gains no items, while the buyer's mail is
    // created as usual.
    EXPECT_EQ(Mail(mate, "guild_cheer_tx-paid")["status"], 1);
    EXPECT_FALSE(Mail(mate, "guild_cheer_tx-paid").Has("items"));
    EXPECT_FALSE(service->OperatorGet("payments/" + buyer.uid + "/tx-paid/usedAt").IsNull()) << "marked used";

    // Another account that reports the same purchase under a record of its own gets nothing.
    service->OperatorSet("payments/" + alt.uid + "/tx-paid", R"({"product": 800974, "krw": 11000})"_json);
    // A used purchase is remembered by its transaction id across accounts: alt's own record looks
    // unused, yet the answer is "used". Mate has no record under that id at all, which gives the
    // other word.
    EXPECT_EQ(report(alt, "tx-paid"), "used");
    EXPECT_EQ(report(mate, "tx-paid"), "no_payment");
}

TEST_P(GuildFunctionsTest, ABossHitDealsNoMoreThanTheLastSavesPowerCanInItsTime) {
    // The configured cap is raised to 1e15 so that it cannot be what holds the damage down; the
    // bound under test is the one from the save's power.
    service->OperatorSet("config/guild/boss/maxHit", 1e15);
    const Player master = NewPlayer("Master1");
    const std::string gid = Found(master, "Hunters", "free");
    // The summary is handed over as JSON text and not as an object, unlike the values written with
    // the _json suffix.
    service->OperatorSet("saves/" + master.uid + "/summary", R"({"power": 1000000})");
    // Plays one whole try: enter, let the seconds pass, report. Each use spends one of the day's
    // three entries and takes a fresh reqId, so no hit is taken for a replay.
    const auto hit = [&](double seconds, double raw) {
        const std::string token = Call(master, "guildBossEnter")["token"].AsText("");
        clock.Advance(TimeSpan::FromSeconds(seconds));
        return Call(master, "guildBossHit",
                    Json::Object({{"token", token}, {"rawDamage", raw}, {"reqId", NextReqId()}}));
    };

    // A hit with no time behind it is accepted with a damage of 0 and not refused, so the try is
    // spent all the same.
    const Json instant = hit(0, 1e300);
    EXPECT_EQ(instant["result"], "ok");
    EXPECT_EQ(instant["dmg"], 0.0) << "no time, no damage";
    const Json fought = hit(60, 1e300);
    const double dealt = fought["dmg"].AsDouble();
    EXPECT_GT(dealt, 1e6);
    EXPECT_LT(dealt, 1e11) << "a minute of a power of a million";
    EXPECT_LT(Document(master, "guilds/" + gid)["bossKills"].AsInt(), 38);

    // However late the report, the battle lasted its minute; a figure within the bound counts as it is.
    const Json late = hit(3600, 1e300);
    EXPECT_LE(late["dmg"].AsDouble(), dealt * 65 / 60 + 1);
    // The three hits above have used the day's entries. Without a day's advance the next one would
    // get no token.
    clock.AdvanceSeconds(3600 * 24);
    const Json modest = hit(30, 123456);
    EXPECT_EQ(modest["dmg"], 123456.0);
}

TEST_P(GuildFunctionsTest, AMembersNameIsTheOneHisCharacterClaimed) {
    const Player master = NewPlayer("Master1");
    const Player joiner = NewPlayer("Joiner1");
    ASSERT_EQ(master.device.Call("claimNickname", R"({"nick": "Master1"})"_json).value["result"], "ok");
    // Whatever the call names, the membership bears the claim, or the starting name before one.
    nicks[master.uid] = "admin";
    nicks[joiner.uid] = "Master1\u202E\n<b>\u0430dmin";
    const std::string gid = Found(master, "Named Ones", "free");
    ASSERT_EQ(Word(joiner, "guildJoin", Json::Object({{"gid", gid}})), "ok");
    EXPECT_EQ(Document(master, "guilds/" + gid)["masterNick"], "Master1");
    EXPECT_EQ(Document(master, "guilds/" + gid + "/members/" + master.uid)["nick"], "Master1");
    // The joiner has claimed nothing yet, so he is stored under the starting name and no part of
    // the sent text is kept.
    EXPECT_EQ(Document(master, "guilds/" + gid + "/members/" + joiner.uid)["nick"], "모험가");

    ASSERT_EQ(joiner.device.Call("claimNickname", R"({"nick": "Joiner1"})"_json).value["result"], "ok");
    clock.AdvanceSeconds(120);
    // The touch still sends the made-up nick from the map, yet the membership takes the name just
    // claimed.
    Call(joiner, "guildTouch");
    EXPECT_EQ(Document(master, "guilds/" + gid + "/members/" + joiner.uid)["nick"], "Joiner1");
}

TEST_P(GuildFunctionsTest, ALineTakesTheServersKeyAndPlainTextAndAGuildsChatIsItsMembers) {
    const Player master = NewPlayer("Master1");
    const Player stranger = NewPlayer("Stranger");
    const std::string gid = Found(master, "Talkers", "free");
    const std::string node = "chat/guild/" + gid;
    const auto line = [&](const std::string& text) {
        return Json::Object({{"uid", master.uid}, {"nick", "모험가"}, {"msg", text}, {"ts", ServerTimestamp()}});
    };
    const auto push = [&](const std::string& text) {
        // The two seconds keep the rate limit out of the way, so a refusal below is about the text
        // itself.
        clock.AdvanceSeconds(2);
        return master.device.Await([&](auto done) { master.device.database.Push(node, line(text), done); });
    };
    // Writes under a key that the test chooses, where push leaves the key to be made for it. The
    // line is otherwise a valid one, so the key is what gets refused.
    const auto set = [&](const std::string& key) {
        clock.AdvanceSeconds(2);
        return master.device.Await(
            [&](auto done) { master.device.database.Set(node + "/" + key, line("mine"), done); });
    };

    // A key of the device's choosing is refused, whatever it says of the time; the server's is taken.
    EXPECT_TRUE(set("~~~00").Refused());
    EXPECT_TRUE(set("k" + std::string(14, 'F') + "00").Refused());
    const CloudResult pushed = push("hello");
    ASSERT_TRUE(pushed.Ok()) << pushed.message;
    // The time can be read back out of the pushed key and equals the server's clock to the
    // millisecond.
    EXPECT_EQ(backend::PushKeyTime(pushed.value["key"].AsText()), Clock::UnixMs());

    // Controls, line breaks and direction overrides are no chat text.
    for (const char* text : {"a\x07"
                             "b",
                             "a\nb", "a\r\nb", "\x1B[31mred", "a\u202Eb", "a\u2028b", "a\u0085b", "a\u2066b"}) {
        EXPECT_TRUE(push(text).Refused()) << Json(text).Dump();
    }
    // The length is given because a plain C string would end at the zero byte and arrive as a
    // harmless "a".
    EXPECT_TRUE(push(std::string("a\0b", 3)).Refused());
    EXPECT_TRUE(push("둘 다 좋아요 ✓").Ok());

    // Only the guild's members read its chat.
    EXPECT_TRUE(stranger.device.Read(node).Refused());
    // Knowing a line's key does not help an outsider: the single line is refused just like the
    // whole chat.
    EXPECT_TRUE(stranger.device.Read(node + "/" + pushed.value["key"].AsText()).Refused());
    // The two lines are "hello" and the Korean one with its check mark; none of the refused texts
    // was stored.
    EXPECT_EQ(master.device.Read(node).value.Size(), 2U);
}

TEST_P(GuildFunctionsTest, AChatKeepsItsNewestLinesByTheirTime) {
    const Player master = NewPlayer("Master1");
    const std::string gid = Found(master, "Talkers", "free");
    const std::string node = "chat/guild/" + gid;
    // Lines that an older device left under keys that sort above every other, dated as any.
    Json squatters = Json::Object();
    // Fifty lines fill the chat to its limit. The padding gives keys from "~~~00" to "~~~49", and
    // their times rise by a millisecond each, so the order of age is known.
    for (int i = 0; i < 50; ++i) {
        squatters.Set((i < 10 ? "~~~0" : "~~~") + std::to_string(i),
                      Json::Object({{"uid", "x"}, {"msg", "old"}, {"ts", Clock::UnixMs() - 1000 + i}}));
    }
    service->OperatorSet(node, squatters);
    for (int i = 0; i < 3; ++i) {
        clock.AdvanceSeconds(2);
        const Json line = Json::Object(
            {{"uid", master.uid}, {"nick", "모험가"}, {"msg", Format("new {0}", i)}, {"ts", ServerTimestamp()}});
        ASSERT_TRUE(master.device.Await([&](auto done) { master.device.database.Push(node, line, done); }).Ok());
    }
    const Json kept = master.device.Read(node).value;
    // Three new lines make 53, and the three oldest by time are dropped to return to 50. Trimming
    // by key would have dropped the new lines instead, since their keys sort below the old ones.
    ASSERT_EQ(kept.Size(), 50U);
    int fresh = 0;
    for (const JsonMember& line : kept.Members()) fresh += line.value["uid"] == master.uid ? 1 : 0;
    EXPECT_EQ(fresh, 3) << "the oldest went, not the newest";
    EXPECT_TRUE(kept["~~~00"].IsNull());
    EXPECT_FALSE(kept["~~~49"].IsNull());
}

TEST_P(GuildFunctionsTest, AGuildNameIsSearchedPlainAndToldApartByItsLookAlikeKey) {
    const Player master = NewPlayer("Master1");
    const Player other = NewPlayer("Other1");
    service->OperatorSet("moderation/nicknames",
                         R"({"prohibited": ["badword"], "reserved": ["admin", "운영자"]})"_json);
    const std::string gid = Found(master, "Moon 5tar", "free");
    const Json guild = Document(master, "guilds/" + gid);
    // Only case and the space are taken out of the plain key, so the 5 stays a 5. The look-alike
    // key is a separate field and serves to find clashing names.
    EXPECT_EQ(guild["nameKey"], "moon5tar") << "the plain key, which a search types";
    EXPECT_EQ(guild["nameAlikeKey"], NameSearchKey("Moon 5tar"));
    // The zeros stand for o's and "Star" meets "5tar", so the two names clash by look-alike key
    // although their plain keys differ.
    EXPECT_EQ(Word(other, "guildCreate", Json::Object({{"name", "M00n Star"}, {"reqId", NextReqId()}})), "duplicated");
    // Reserved words are refused inside longer names too, in look-alike spelling and in Korean,
    // with the same result word as prohibited ones.
    for (const char* name : {"adm1n club", "운영자1", "the Admins"}) {
        const Json refused = Call(other, "guildCreate", Json::Object({{"name", name}, {"reqId", NextReqId()}}));
        EXPECT_EQ(refused["result"], "prohibited") << name;
    }
    // The last letter is Hebrew alef, so the name mixes two scripts.
    EXPECT_EQ(Word(other, "guildCreate", Json::Object({{"name", "Moon \u05D0"}, {"reqId", NextReqId()}})), "invalid");
    // A guild written before the look-alike key had a field of its own still holds its name, and its members' next
    // visit gives it both keys.
    service->OperatorSetDocument("guilds/oldone", R"({"name": "Sun Rise", "nameKey": "sunrise"})"_json);
    // The planted guild has only the plain key "sunrise" and no look-alike key, and still blocks
    // the new name.
    EXPECT_EQ(Word(other, "guildCreate", Json::Object({{"name", "Sunrise"}, {"reqId", NextReqId()}})), "duplicated");
    // The live guild is put back into the older form: the look-alike field is removed and nameKey
    // holds the skeleton instead of the plain text. One touch by its master must restore both
    // keys.
    Json older = service->OperatorGetDocument("guilds/" + gid);
    older.Erase("nameAlikeKey");
    older.Set("nameKey", SkeletonKey("moon5tar"));
    service->OperatorSetDocument("guilds/" + gid, older);
    Call(master, "guildTouch");
    EXPECT_EQ(Document(master, "guilds/" + gid)["nameKey"], "moon5tar");
    EXPECT_EQ(Document(master, "guilds/" + gid)["nameAlikeKey"], NameSearchKey("Moon 5tar"));
}

}  // namespace
}  // namespace vorlane
