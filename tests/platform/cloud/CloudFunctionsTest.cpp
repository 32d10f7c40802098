#include "base/Strings.h"
#include "support/CloudTestbed.h"

namespace vorlane {
namespace {

class CloudFunctionsTest : public CloudTestbed {
protected:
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
    EXPECT_TRUE(stranger.Call("peekCharacter", Json::Object({{"cid", uid + "_s2"}})).Refused());
    EXPECT_EQ(stranger.Call("noSuchFunction").code, CloudErrorCode::NotFound);
}

TEST_P(CloudFunctionsTest, NicknamesAreCheckedAndUnique) {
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

    EXPECT_EQ(Claim(device, "Rowan", uid + "_s2"), "ok");
    EXPECT_EQ(Claim(device, "Briar"), "ok");
    EXPECT_EQ(Claim(rival, "Rowan"), "duplicated") << "the character on server 2 still bears it";

    service->OperatorSet("blocked/" + rivalUid, true);
    EXPECT_EQ(Claim(rival, "Unused"), "blocked");
}

TEST_P(CloudFunctionsTest, NamesThatLookAlikeAreOneName) {
    EXPECT_EQ(Claim(device, "tomkado"), "ok");
    TestDevice& rival = NewDevice();
    const std::string rivalUid = rival.SignInAsGuest();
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
        {"T\u043Emkad\u043E", "duplicated"},  // Cyrillic o's
        {"TOMKADO", "duplicated"},
        {"Ren\u00E9e", "ok"},  // a precomposed e with acute
    };
    for (const auto& [nickname, result] : cases) EXPECT_EQ(Claim(rival, nickname), result) << nickname;

    EXPECT_EQ(Claim(device, "Rene\u0301e"), "duplicated") << "the decomposed form is the same name";
    EXPECT_EQ(Claim(rival, "Rene\u0301e"), "ok") << "and its holder may claim it again";
    EXPECT_EQ(rival.Await([&](auto done) { rival.documents.Get("user_profiles/" + rivalUid, done); }).value["nickname"],
              "Ren\u00E9e")
        << "a name is kept composed";
}

TEST_P(CloudFunctionsTest, TheServerListSummarisesSaves) {
    const Json summary = R"({"nick":"Rowan","level":12,"power":3400})";
    device.Set("saves/" + uid, Json::Object({{"sver", 1}, {"summary", summary}, {"ts", ServerTimestamp()}}));

    const Json servers = device.Call("listMyCharacters").value["servers"];
    EXPECT_EQ(servers[0]["char"],
              R"({"nickname":"Rowan","level":12,"power":3400})"_json.Set("lastSaveAt", Clock::UnixMs()));
    EXPECT_EQ(servers[1], R"({"serverId":2,"name":"","recommendNew":false,"canEnter":true,"reason":"",
                              "visible":true,"open":true})"_json);

    device.Set("saves/" + uid + "/summary", R"({"nick":"Rowan","level":12,"power":0})"_json);
    EXPECT_FALSE(device.Call("listMyCharacters").value["servers"][0]["char"].Has("power"))
        << "a save that measured no power leaves it unknown";
}

TEST_P(CloudFunctionsTest, TheWeatherAgesFromItsObservation) {
    service->OperatorSet("weather", R"({"kind":"snow","city":"Oslo","tempC":-3,"at":{"$server":"time"}})"_json);
    clock.AdvanceSeconds(150);
    EXPECT_EQ(device.Call("sleepWeather").value,
              R"({"ok":true,"kind":"snow","city":"Oslo","tempC":-3,"ageMin":2})"_json);
    service->OperatorSet("weather", nullptr);
    EXPECT_EQ(device.Call("sleepWeather").value["ok"], false);
}

TEST_P(CloudFunctionsTest, BothClockProbesTellTheTime) {
    for (const char* probe : {"/.json?shallow=true&_sc=1f", "/generate_204?_sc=1f"}) {
        HttpResponse response;
        device.http.Head(device.Url(probe), 5, [&](const HttpResponse& answer) { response = answer; });
        device.Update();
        EXPECT_TRUE(response.Ok()) << response.error;
        EXPECT_EQ(response.Header("Date"), "Wed, 15 Jan 2025 12:00:00 GMT");
    }
}

TEST_P(CloudFunctionsTest, NoticesAreServedNewestFirstAndEscaped) {
    service->OperatorSet("web_notices", R"({"new":{"date":2,"title":{"en":"<b>New"}},
                                            "old":{"date":1,"title":{"en":"Old","ko":"옛날"}}})"_json);
    EXPECT_EQ(Json::Parse(device.Fetch({device.Url("/notice/latest.json?t=1")}).body), R"({"id":"new","date":2})"_json);

    const std::string page = device.Fetch({device.Url("/notice.html?lang=ko&v=1")}).body;
    ASSERT_TRUE(Contains(page, "옛날"));
    EXPECT_LT(page.find("&lt;b&gt;New"), page.find("옛날"));
    EXPECT_EQ(device.Fetch({device.Url("/db/config.json")}).status, 403) << "no operator token is set";
}

}  // namespace
}  // namespace vorlane
