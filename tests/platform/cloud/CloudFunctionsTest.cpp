/*
 * Calls the server's functions and web addresses as a client does and checks the answers: nickname
 * claims, requests whose word must not be taken, the list of characters, the weather, the time and
 * the notices. Claim sends one nickname and returns the bare result word that the tables compare.
 * The service plays the operator and sets the blocks, word lists and configuration that the
 * functions go by, and the clock is moved where an answer depends on time. Rows of a nickname
 * table run in order, so a name won in one row is held, or given up, in the later ones.
 */
#include <functional>

#include "base/Strings.h"
#include "base/Unicode.h"
#include "platform/cloud/CloudAuth.h"
#include "support/CloudTestbed.h"

namespace vorlane {
namespace {

class CloudFunctionsTest : public CloudTestbed {
protected:
    // Without a cid a null is sent, and the name goes to the profile under the plain uid. With
    // one, the claim is for that character.
    static std::string Claim(TestDevice& claimant, const std::string& nickname, const Json& cid = {}) {
        return claimant.Call("claimNickname", Json::Object({{"nick", nickname}, {"cid", cid}}))
            .value["result"]
            .AsText();
    }

    TestDevice& device = NewDevice();
    const std::string uid = device.SignInAsGuest();
};
VORLANE_TEST_BOTH_BACKENDS(CloudFunctionsTest);

TEST_P(CloudFunctionsTest, TheCallerComesFromTheToken) {
    TestDevice& stranger = NewDevice();
    EXPECT_EQ(stranger.Call("listMyCharacters").code, CloudErrorCode::Unauthenticated);
    stranger.SignInAsGuest();
    // The cid belongs to the first device's user. The stranger is signed in by now, so the refusal
    // is about whose character it is and not about a missing sign-in.
    EXPECT_TRUE(stranger.Call("peekCharacter", Json::Object({{"cid", uid + "_s2"}})).Refused());
    EXPECT_EQ(stranger.Call("noSuchFunction").code, CloudErrorCode::NotFound);
}

TEST_P(CloudFunctionsTest, NicknamesAreCheckedAndUnique) {
    // Two characters are too few and eleven too many, while four and five pass. A prohibited word
    // is found inside a longer name and in capitals. "Rowan" stands twice because its holder may
    // claim it again, and as the last row it is the name the device keeps.
    const std::pair<const char*, const char*> cases[] = {
        {"ab", "invalid"},     {"elevenchars", "invalid"}, {"a b/c", "invalid"}, {"모험가", "reserved"},
        {"Admin", "reserved"}, {"xSHITx", "prohibited"},   {"용사님1", "ok"},    {"Rowan", "ok"},
        {"Rowan", "ok"},
    };
    for (const auto& [nickname, result] : cases) EXPECT_EQ(Claim(device, nickname), result) << nickname;
    EXPECT_EQ(device.Await([&](auto done) { device.documents.Get("user_profiles/" + uid, done); }).value["nickname"],
              "Rowan");

    TestDevice& rival = NewDevice();
    const std::string rivalUid = rival.SignInAsGuest();
    EXPECT_EQ(Claim(rival, "ROWAN"), "duplicated");
    EXPECT_EQ(Claim(rival, "용사님1"), "ok") << "a rename frees the old name";

    // One user may bear the same name on two characters. Taking "Briar" renames only the first, so
    // "Rowan" is not free yet.
    EXPECT_EQ(Claim(device, "Rowan", uid + "_s2"), "ok");
    EXPECT_EQ(Claim(device, "Briar"), "ok");
    EXPECT_EQ(Claim(rival, "Rowan"), "duplicated") << "the character on server 2 still bears it";

    // "Unused" is a name that nobody holds, so the block alone can be the reason for the answer.
    service->OperatorSet("blocked/" + rivalUid, true);
    EXPECT_EQ(Claim(rival, "Unused"), "blocked");
}

TEST_P(CloudFunctionsTest, NamesThatLookAlikeAreOneName) {
    EXPECT_EQ(Claim(device, "tomkado"), "ok");
    TestDevice& rival = NewDevice();
    const std::string rivalUid = rival.SignInAsGuest();
    // The results show which check speaks first. "admin" with a Cyrillic a mixes two scripts, yet
    // is answered as reserved, so the word lists come before the test for mixed scripts. "Tomkado"
    // with Cyrillic o's looks like the name held above, yet is answered as invalid, so that test
    // comes before the question of who holds the name.
    const std::pair<const char*, const char*> cases[] = {
        {"\u3164\u3164\u3164", "invalid"},               // Hangul fillers: a blank name
        {"Ro\u200Bwan", "invalid"},                      // a zero-width space
        {"\u0430dmin", "reserved"},                      // a Cyrillic a
        {"\uFF41\uFF44\uFF4D\uFF49\uFF4E", "reserved"},  // full width
        {"\u0391dmin", "reserved"},                      // a Greek capital alpha
        {"\uFF46\uFF55\uFF43\uFF4B", "prohibited"},
        {"fu\u0441k", "prohibited"},  // a Cyrillic es
        {"xxFUCKxx", "prohibited"},
        {"\uFF34\uFF4F\uFF4D\uFF4B\uFF41\uFF44\uFF4F", "duplicated"},
        {"T\u043Emkad\u043E", "invalid"},  // Cyrillic o's: a name of two scripts
        {"TOMKADO", "duplicated"},
        {"Ren\u00E9e", "ok"},  // a precomposed e with acute
    };
    for (const auto& [nickname, result] : cases) EXPECT_EQ(Claim(rival, nickname), result) << nickname;

    EXPECT_EQ(Claim(device, "Rene\u0301e"), "duplicated") << "the decomposed form is the same name";
    EXPECT_EQ(Claim(rival, "Rene\u0301e"), "ok") << "and its holder may claim it again";
    // The last claim spelt the name with e and U+0301, two code points, and the profile still
    // holds the single U+00E9.
    EXPECT_EQ(rival.Await([&](auto done) { rival.documents.Get("user_profiles/" + rivalUid, done); }).value["nickname"],
              "Ren\u00E9e")
        << "a name is kept composed";
}

TEST_P(CloudFunctionsTest, AReservedWordIsRefusedWhereverItsLookAlikeStands) {
    service->OperatorSet("moderation/nicknames", R"({"reserved": ["admin", "운영자"], "prohibited": ["shit"]})"_json);
    // A 1 or a small l passes for an i, so "adm1n" and "ADMlN" both read as admin, and "sh1t" is
    // caught in the same way; characters added behind the word do not hide it. Mixing scripts is
    // refused for Hebrew or Arabic-Indic digits beside Latin, but Hangul beside Latin is allowed.
    const std::pair<const char*, const char*> cases[] = {
        {"admin1", "reserved"},
        {"adm1n", "reserved"},
        {"ADMlN", "reserved"},
        {"운영자1", "reserved"},
        {"adm\U0001D7CFn", "reserved"},  // a mathematical bold one
        {"sh1t", "prohibited"},
        {"bob\u0661x", "invalid"},       // an Arabic-Indic one beside Latin letters
        {"ab\u05D0\u05D1c", "invalid"},  // Hebrew beside Latin
        {"ab\u0661\u0031c", "invalid"},  // digits of two scripts
        {"용사Kim", "ok"},               // Hangul beside Latin
        {"Roy5ton", "ok"},
    };
    // Each claim that succeeds renames the device, so after the loop it holds "Roy5ton". The
    // look-alikes tried by the rival depend on that, and the row must stay the last one to
    // succeed.
    for (const auto& [nickname, result] : cases) EXPECT_EQ(Claim(device, nickname), result) << nickname;

    // Digits that pass for letters share their key: a name so spelt is the holder's.
    TestDevice& rival = NewDevice();
    rival.SignInAsGuest();
    // With 0 read as o and 5 as s, all three spellings and the held "Roy5ton" come down to one
    // key.
    for (const char* lookAlike : {"R0y5t0n", "royston", "Roy5t0n"}) EXPECT_EQ(Claim(rival, lookAlike), "duplicated");
    // A claim made while the skeleton alone was the key is found under it.
    service->OperatorSet("nicknames/" + SkeletonKey("Bilbo"), "someone-else");
    EXPECT_EQ(Claim(rival, "Bilbo"), "duplicated");
}

TEST_P(CloudFunctionsTest, NoKindOfTheClientsWordGetsThrough) {
    // Wednesday 14 January 2026, 21:00 in UTC+9: the arena, the guild boss and the rift's raid are all open.
    clock.SetUtcNow(DateTime::TryCreate(2026, 1, 14, 12).value());
    // The two limits set here return in the table below: a hit of 1e300 counts as having got
    // through if the server credits at least 1e15 for the guild boss or 1e12 for the raid.
    service->OperatorSet("config/guild", R"({"enabled": true, "boss": {"maxHit": 1e15}})"_json);
    service->OperatorSet("config/crystal", R"({"enabled": true, "raid": {"hpByStage": [1e12]}})"_json);
    service->OperatorSet("moderation/nicknames", R"({"reserved": ["admin"]})"_json);
    const auto linked = [&](TestDevice& player, const std::string& name) {
        EXPECT_TRUE(
            player.Await([&](auto done) { player.auth.Link({kGoogleProviderId, name, "long password"}, done); }).Ok());
    };
    linked(device, "tester");
    // The nick is the client's own word. A row below looks whether the guild's member document
    // took it over.
    const CloudResult guild =
        device.Call("guildCreate", R"({"name": "Testers", "reqId": "abc1", "nick": "admin"})"_json);
    const std::string gid = guild.value["gid"].AsText();
    // Stops the test if there is no guild. The rows about its boss, its members and its chat would
    // otherwise come out as refused for the wrong reason.
    ASSERT_FALSE(gid.empty()) << guild.message << guild.value.Dump();
    TestDevice& outsider = NewDevice();
    outsider.SignInAsGuest();

    const auto chatLine = [&](const std::string& text) {
        // Moves the clock for each line, so that successive lines are two seconds apart in the
        // server's time.
        clock.AdvanceSeconds(2);
        return Json::Object({{"uid", uid}, {"nick", "모험가"}, {"text", text}, {"ts", ServerTimestamp()}});
    };
    // Each kind: whether the client's word got through.
    const struct {
        const char* kind;
        std::function<bool()> tried;
    } kinds[] = {
        {"a cheer gift for a made-up purchase",
         [&] {
             return device.Call("guildCheerGift", R"({"bmKey": 800974, "transactionId": "made-up-1"})"_json)
                        .value["result"] == Json("ok");
         }},
        {"an arena win reported at once",
         [&] {
             // The token is a real one from the server, and no time passes between the start and
             // the reported win. A score in the answer would mean that the win was counted.
             const std::string token =
                 device.Call("startArenaMatch", R"({"enemyId": "x"})"_json).value["token"].AsText();
             return device.Call("submitArenaResult", Json::Object({{"matchToken", token}, {"isWin", true}}))
                 .value.Has("score");
         }},
        {"a guild boss hit of 1e300",
         [&] {
             const std::string token = device.Call("guildBossEnter").value["token"].AsText();
             // A minute passes between entering and hitting, so this row tries the size of the
             // damage and not the haste of the arena row. The raid row below does the same with
             // ten seconds.
             clock.AdvanceSeconds(60);
             return device
                        .Call("guildBossHit", Json::Object({{"token", token}, {"rawDamage", 1e300}, {"reqId", "abc2"}}))
                        .value["dmg"]
                        .AsDouble() >= 1e15;
         }},
        {"a rift raid hit of 1e300",
         [&] {
             const std::string token = device.Call("enterRaid").value["entryToken"].AsText();
             clock.AdvanceSeconds(10);
             return device.Call("submitRaidHit", Json::Object({{"rawDamage", 1e300}, {"entryToken", token}}))
                        .value["rawDamage"]
                        .AsDouble() >= 1e12;
         }},
        {"a chat line under a key of the device's own",
         [&] { return device.Set("chat/global/~~~00", chatLine("mine")).Ok(); }},
        {"a membership under a name of the call's",
         [&] {
             const Json member =
                 device.Await([&](auto done) { device.documents.Get("guilds/" + gid + "/members/" + uid, done); })
                     .value;
             return member["nick"] == Json("admin");
         }},
        {"a board entry of the device's own choosing",
         [&] {
             return device
                 .Await([&](auto done) {
                     // Writes to the board's document directly and not through a function, so it
                     // is the rules for documents that have to refuse it. The score is 10^18.
                     device.documents.Set("leaderboards/world_POWER_2026Q1/scores/" + uid,
                                          R"({"nickname": "admin", "score": 1000000000000000000})"_json, done);
                 })
                 .Ok();
         }},
        {"chat text with controls, and a guild's chat read by an outsider",
         [&] {
             // \x07 is the bell, a control character. The row holds two attempts, and either one
             // succeeding fails it. The outsider is signed in, so what he lacks is the membership.
             const bool bell =
                 device.Await([&](auto done) { device.database.Push("chat/global", chatLine("a\x07"), done); }).Ok();
             return bell || outsider.Read("chat/guild/" + gid).Ok();
         }},
        {"a nickname beside a reserved one", [&] { return Claim(device, "adm1n") == "ok"; }},
    };
    // EXPECT lets the loop go on after a failure, so one run names each kind that got through. The
    // rows share the device, the guild and the clock, which moves on from row to row.
    for (const auto& kind : kinds) EXPECT_FALSE(kind.tried()) << kind.kind;
}

TEST_P(CloudFunctionsTest, TheServerListSummarisesSaves) {
    // This summary is a JSON text stored as a string, without the _json suffix. The one written
    // further down is a real object, and the function has to read both.
    const Json summary = R"({"nick":"Rowan","level":12,"power":3400})";
    device.Set("saves/" + uid, Json::Object({{"sver", 1}, {"summary", summary}, {"ts", ServerTimestamp()}}));

    const Json servers = device.Call("listMyCharacters").value["servers"];
    // The fields change their names on the way: nick becomes nickname, and the save's ts comes
    // back as lastSaveAt. Server 2 has no save, and its entry has no "char" at all.
    EXPECT_EQ(servers[0]["char"],
              R"({"nickname":"Rowan","level":12,"power":3400})"_json.Set("lastSaveAt", Clock::UnixMs()));
    EXPECT_EQ(servers[1], R"({"serverId":2,"name":"","recommendNew":false,"canEnter":true,"reason":"",
                              "visible":true,"open":true})"_json);

    device.Set("saves/" + uid + "/summary", R"({"nick":"Rowan","level":12,"power":0})"_json);
    EXPECT_FALSE(device.Call("listMyCharacters").value["servers"][0]["char"].Has("power"))
        << "a save that measured no power leaves it unknown";
}

TEST_P(CloudFunctionsTest, TheWeatherAgesFromItsObservation) {
    // The object with "$server" is the placeholder for the server's time, written out as JSON, so
    // the observation is dated at the moment of this write.
    service->OperatorSet("weather", R"({"kind":"snow","city":"Oslo","tempC":-3,"at":{"$server":"time"}})"_json);
    // 150 seconds are two and a half minutes, and ageMin gives 2: part of a minute does not count.
    clock.AdvanceSeconds(150);
    EXPECT_EQ(device.Call("sleepWeather").value,
              R"({"ok":true,"kind":"snow","city":"Oslo","tempC":-3,"ageMin":2})"_json);
    service->OperatorSet("weather", nullptr);
    // A missing observation is reported by ok inside the answer, so a caller has to look there as
    // well as at the result's code.
    EXPECT_EQ(device.Call("sleepWeather").value["ok"], false);
}

TEST_P(CloudFunctionsTest, BothClockProbesTellTheTime) {
    for (const char* probe : {"/.json?shallow=true&_sc=1f", "/generate_204?_sc=1f"}) {
        HttpResponse response;
        // The answer to a HEAD request has no body, so the time has to come from the Date header.
        // The callback holds response by reference, and the update has to run before this turn of
        // the loop ends.
        device.http.Head(device.Url(probe), 5, [&](const HttpResponse& answer) { response = answer; });
        device.Update();
        EXPECT_TRUE(response.Ok()) << response.error;
        // The date is that of the test's clock, which this test does not move, and not the
        // machine's time.
        EXPECT_EQ(response.Header("Date"), "Wed, 15 Jan 2025 12:00:00 GMT");
    }
}

TEST_P(CloudFunctionsTest, NoticesAreServedNewestFirstAndEscaped) {
    service->OperatorSet("web_notices", R"({"new":{"date":2,"title":{"en":"<b>New"}},
                                            "old":{"date":1,"title":{"en":"Old","ko":"옛날"}}})"_json);
    // The greater date wins: "new" with 2 comes before "old" with 1. The query behind the address
    // does not change which notice is served.
    EXPECT_EQ(Json::Parse(device.Fetch({device.Url("/notice/latest.json?t=1")}).body), R"({"id":"new","date":2})"_json);

    const std::string page = device.Fetch({device.Url("/notice.html?lang=ko&v=1")}).body;
    // Has to hold before the positions are compared. For a missing text find returns npos, the
    // greatest value there is, so without "옛날" on the page the check below would pass for nothing.
    ASSERT_TRUE(Contains(page, "옛날"));
    // The page is asked for in Korean. "old" has a Korean title and shows it, while "new" has an
    // English one alone and falls back to it, with its tag escaped as text.
    EXPECT_LT(page.find("&lt;b&gt;New"), page.find("옛날"));
    EXPECT_EQ(device.Fetch({device.Url("/db/config.json")}).status, 403) << "no operator token is set";
}

}  // namespace
}  // namespace vorlane
