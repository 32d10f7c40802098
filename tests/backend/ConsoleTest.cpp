/*
 * Drives the operator console from sign-in to stored data: a test builds a service on a throwaway
 * store, signs in, posts forms, then checks the answer, the stored nodes and the history page. The
 * fixture's store outlives any one service, so a test can close one and open another on the same
 * data. Get and Post go through Serve, which makes the callback answer a blocking call, while a
 * Browser carries the cookie and form token along. Read looks past the pages at what is stored,
 * and a null from it shows that a refused or previewed edit wrote nothing.
 */
#include "backend/console/Console.h"

#include <gmock/gmock.h>

#include <deque>
#include <future>
#include <regex>

#include "arcade/ArenaTuning.h"
#include "arcade/AttendanceTuning.h"
#include "arcade/EventTuning.h"
#include "arcade/FeatureTuning.h"
#include "arcade/GuildCalendar.h"
#include "arcade/GuildTuning.h"
#include "backend/Service.h"
#include "backend/console/ConsoleHtml.h"
#include "backend/console/SettingsFile.h"
#include "backend/functions/arena/Arena.h"
#include "base/Encoding.h"
#include "base/Format.h"
#include "base/Random.h"
#include "support/PostgresCluster.h"

namespace vorlane::backend {
namespace {

using testing::HasSubstr;
using testing::Not;

enum class StoreForm { Sqlite, Postgres };

// Made once: the hash is slow by design.
const std::string& HashOf(const std::string& secret) {
    // Adding a later secret leaves earlier references good, since std::map never moves its nodes.
    // Hashing one text twice gives two different strings, so this map is also what lets two uses
    // of a secret share one hash.
    static std::map<std::string, std::string> made;
    auto [found, added] = made.try_emplace(secret);
    if (added) found->second = HashSecret(secret);
    return found->second;
}

// The order counts: a test reaches the operator as entry 1, to lower his role or to erase him, and
// expects the admin and the viewer on either side to stay as they are.
std::vector<OperatorAccount> Operators() {
    return {{"mina", Role::Admin, HashOf("mina's secret")},
            {"oskar", Role::Operator, HashOf("oskar's secret")},
            {"vic", Role::Viewer, HashOf("vic's secret")}};
}

/// A browser of one operator: it keeps the session's cookie and the page's session token.
struct Browser {
    // Just the name=value part, without the attributes that followed it in Set-Cookie. A test may
    // append further cookies after "; ", as a browser's Cookie header joins them.
    std::string cookie;
    // Empty in a Browser made from a bare cookie. That is enough for Get, which sends no token,
    // but not for Post.
    std::string csrf;
};

// Each TEST_P gets a fixture of its own, and so a fresh store. Services are locals of the test's
// body and must be closed before another opens on the same SQLite folder, which is why several
// tests put them in inner blocks.
class ConsoleTest : public testing::TestWithParam<StoreForm> {
protected:
    // Runs after the test's body has ended and its local services are gone, so no service still
    // has files in the folder. On PostgreSQL the folder may not exist, and remove_all then simply
    // removes nothing.
    ~ConsoleTest() override { std::filesystem::remove_all(folder); }

    /// A service on the test's one store, which several may share at once on PostgreSQL.
    ServiceOptions Options(ServiceOptions options = {}) {
        // The schema is made at the first call and reused by later ones, so a second service built
        // from Options() finds what the first one wrote. A test on SQLite makes no schema at all.
        if (GetParam() == StoreForm::Postgres) {
            if (schemas.empty()) schemas.emplace_back(PostgresCluster::Shared());
            options.storeUrl = schemas.front().Url();
        } else {
            options.folder = folder / "store";
        }
        // From here on the caller's values are overwritten. A test that wants other operators or
        // no token must change the returned options, as the test of lowered roles does, while
        // fields such as the clock, tls or resources can be passed in and are kept.
        options.durable = false;
        options.operatorToken = "the token";
        options.operators = Operators();
        return options;
    }

    // The promise lives on this stack and the callback holds a reference to it, which works
    // because get() does not return until the answer is set. It makes no difference whether the
    // service answers before Serve returns or later on another thread. A request that gets no
    // answer hangs the test here, and a second answer would throw from set_value.
    static WebResponse Serve(Service& service, WebRequest request) {
        std::promise<WebResponse> response;
        service.Serve(std::move(request), [&](WebResponse answer) { response.set_value(std::move(answer)); });
        return response.get_future().get();
    }

    // Needs no session and so sends no form token. Both fields are encoded because the test
    // secrets hold spaces and apostrophes.
    static WebResponse SignIn(Service& service, const std::string& name, const std::string& secret) {
        return Serve(service, {.method = "POST",
                               .target = "/console/signin",
                               .body = "name=" + UrlEncode(name) + "&secret=" + UrlEncode(secret)});
    }

    /// Signs in and opens the status page, whose forms carry the session's token.
    static Browser SignedIn(Service& service, const std::string& name, const std::string& secret) {
        // The status check does not stop the helper, so a refused sign-in goes on to headers.at,
        // which throws when there is no cookie and ends the test there.
        const WebResponse signedIn = SignIn(service, name, secret);
        EXPECT_EQ(signedIn.status, 303) << signedIn.body;
        // Cuts the header at its first semicolon: "name=value; HttpOnly; ..." becomes
        // "name=value", which is all that a browser sends back.
        Browser browser{.cookie =
                            signedIn.headers.at("Set-Cookie").substr(0, signedIn.headers.at("Set-Cookie").find(';'))};
        // The token can only be read once the cookie is in place, since without a session the
        // status page is a redirect with no form in it.
        browser.csrf = TokenOf(Get(service, browser, "/console/status").body);
        return browser;
    }

    // Takes the first token on the page and gives an empty string where there is none, so a page
    // without forms shows up later as refused posts rather than as an error here.
    static std::string TokenOf(const std::string& page) {
        std::smatch found;
        return std::regex_search(page, found, std::regex(R"re(name="csrf" value="([0-9a-f]+)")re")) ? found[1].str()
                                                                                                    : std::string();
    }

    static WebResponse Get(Service& service, const Browser& browser, const std::string& target) {
        return Serve(service, {.method = "GET", .target = target, .cookie = browser.cookie});
    }

    /// The history page's HTML without the places where a long path may wrap, as its text reads.
    static std::string History(Service& service, const Browser& browser) {
        std::string page = Get(service, browser, "/console/history").body;
        // Each turn removes one mark of five characters, until none is left:
        // "db/<wbr>config/<wbr>bossFarm" becomes "db/config/bossFarm". Tests that look for a whole
        // path must go through this, as the raw page would not match.
        for (size_t at; (at = page.find("<wbr>")) != std::string::npos;) page.erase(at, 5);
        return page;
    }

    // Values are encoded but field names are sent as they stand, so names must need no encoding.
    // The request carries neither origin nor host, so the test of a foreign site builds its
    // request by hand.
    static WebResponse Post(Service& service, const Browser& browser, const std::string& target,
                            std::vector<std::pair<std::string, std::string>> fields, bool withToken = true) {
        std::string body = withToken ? "csrf=" + browser.csrf : "";
        // As a form that the page drew, with its one-time mark, unless the test gives its own.
        if (std::ranges::find(fields, std::string("once"), &std::pair<std::string, std::string>::first) ==
            fields.end()) {
            // Since the mark is random, two like posts from one test count as two forms rather
            // than as one sent twice. A "once" field given by the test turns this off even when
            // its value is empty, which is how the test of malformed marks gets them through.
            body += "&once=" + SecureRandom::Hex(16);
        }
        for (const auto& [name, value] : fields) body += "&" + name + "=" + UrlEncode(value);
        return Serve(service, {.method = "POST", .target = target, .body = body, .cookie = browser.cookie});
    }

    /// A player signed up as a device would: the sign-in's answer, with his `user`, `token` and `refreshToken`.
    static Json SignUp(Service& service, const std::string& name) {
        // The peer refers to this local promise, so the function must not return before the reply
        // has come; get() sees to that. One sign-in is submitted and one reply expected, as a
        // second set_value would throw. The password is built from the name, so two names get two
        // passwords.
        std::promise<std::string> reply;
        struct OnePeer final : Peer {
            std::promise<std::string>& reply;
            explicit OnePeer(std::promise<std::string>& reply) : reply(reply) {}
            void Reply(std::string text) override { reply.set_value(std::move(text)); }
            void Notify(std::string) override {}
            void Drop() override {}
        };
        service.Submit(std::make_shared<OnePeer>(reply), Json::Object({{"id", 1},
                                                                       {"op", "auth.signIn"},
                                                                       {"provider", "google"},
                                                                       {"name", name},
                                                                       {"password", "a password of " + name}})
                                                             .Dump());
        return Json::Parse(reply.get_future().get()).value()["value"];
    }

    /// A player's uid, signed up as a device would.
    static std::string NewPlayer(Service& service, const std::string& name) {
        // Callers check that the uid is not empty before they build paths and forms from it, as an
        // empty one would make the path name the parent instead.
        return SignUp(service, name)["user"]["uid"].AsText("");
    }

    // Asks with the operator's token rather than a console session, so it works whatever the
    // signed-in roles may do. It needs a service that has that token: the test that clears it
    // opens a fresh service just to read. A path with nothing stored reads as a JSON null.
    static Json Read(Service& service, const std::string& path) {
        return Json::Parse(Serve(service, {"GET", "/db/" + path + ".json", "Bearer the token"}).body).value();
    }

    // Holds one schema at most. A deque builds its element in place and, unlike a vector, does not
    // ask that the type can be moved.
    std::deque<PostgresCluster::Schema> schemas;
    // The random part keeps tests that run at the same time in separate processes out of each
    // other's store.
    const std::filesystem::path folder = testing::TempDir() + "vorlane-" + SecureRandom::Hex(8);
};

// GoogleTest wants these names unique and made of letters, digits and underscores, as they become
// part of the test's full name.
std::string NameOfStore(const testing::TestParamInfo<StoreForm>& form) {
    return form.param == StoreForm::Postgres ? "Postgres" : "Sqlite";
}

// With an empty prefix the names read ConsoleTest.SomeTest/Sqlite and
// ConsoleTest.SomeTest/Postgres, so a filter on the ending picks one kind of store.
INSTANTIATE_TEST_SUITE_P(, ConsoleTest, testing::Values(StoreForm::Sqlite, StoreForm::Postgres), NameOfStore);

// Parses text directly, without a service or a store, so it is a plain TEST and runs once rather
// than once per store.
TEST(ConsoleSettingsTest, ASettingsFileNamesItsOperatorsWithHashedSecrets) {
    const std::set<std::string> known = {"listen", "data-dir"};
    const std::string hash = HashOf("mina's secret");
    // The text also holds a comment, an empty line and an indented setting, none of which may
    // disturb the result. Operator lines are taken though "operator" is not among the known
    // settings, and they go to their own list, not into the options.
    const SettingsFile read = ParseSettingsFile(
        "# the test's server\n\n  listen 127.0.0.1:8080\ndata-dir /srv/vorlane\noperator mina admin " + hash +
            "\noperator vic viewer " + hash + "\n",
        known, "server.conf");
    EXPECT_EQ(read.options,
              (std::map<std::string, std::string>{{"listen", "127.0.0.1:8080"}, {"data-dir", "/srv/vorlane"}}));
    ASSERT_EQ(read.operators.size(), 2u);
    EXPECT_EQ(read.operators[0].name, "mina");
    EXPECT_EQ(read.operators[0].role, Role::Admin);
    EXPECT_EQ(read.operators[1].role, Role::Viewer);
    EXPECT_TRUE(SecretMatchesHash("mina's secret", read.operators[0].secretHash));
    // Differs from the right secret in the case of its last letter alone.
    EXPECT_FALSE(SecretMatchesHash("mina's secreT", read.operators[0].secretHash));

    // Each text has one mistake, paired with a part of the message it must give. Lines count from
    // 1, so the second "listen" is reported at server.conf:2. The name "token" is refused because
    // it is the one under which the operator's token signs in to the console.
    const std::pair<std::string, std::string> wrong[] = {
        {"port 80", "server.conf:1: unknown setting port"},
        {"listen", "server.conf:1: listen takes one value"},
        {"listen a\nlisten b", "server.conf:2: listen is set twice"},
        {"operator mina admin plain-secret", "given as its hash"},
        {"operator mina boss " + hash, "viewer, operator or admin"},
        {"operator token admin " + hash, "not 'token'"},
        {"operator mina admin " + hash + "\noperator mina viewer " + hash,
         "server.conf:2: the operator mina is named twice"},
        {"operator mina admin", "operator takes NAME ROLE HASH"},
    };
    // Reaching ADD_FAILURE means that the text was accepted. An exception of another type is not
    // caught here and fails the test too, so callers can rely on std::invalid_argument for a bad
    // file.
    for (const auto& [text, message] : wrong) {
        try {
            ParseSettingsFile(text, known, "server.conf");
            ADD_FAILURE() << text << " was taken";
        } catch (const std::invalid_argument& mistake) {
            EXPECT_THAT(mistake.what(), HasSubstr(message)) << text;
        }
    }
    EXPECT_FALSE(SecretMatchesHash("x", "scrypt:zz:00")) << "a malformed hash matches nothing";
    EXPECT_NE(HashSecret("same"), HashSecret("same")) << "each hash has a salt of its own";
}

TEST(ConsoleDiffTest, ALargeNodeChangedInOnePlaceOrThroughoutShowsEachLineOnce) {
    // Fifty thousand lines a side: a table of every pair of them would take ten gigabytes.
    constexpr int kLines = 50'000;
    // The same vector is changed step by step to make the three documents, so each one must be
    // built before the next change: 0 to 49999, then the same with -1 in the middle, then 50000 to
    // 99999. The last range shares no value with the first.
    std::vector<Json> items;
    for (int i = 0; i < kLines; ++i) items.emplace_back(i);
    const Json before = Json::ArrayOf(items);
    items[kLines / 2] = Json(-1);
    const Json oneChanged = Json::ArrayOf(items);
    for (int i = 0; i < kLines; ++i) items[i] = Json(kLines + i);
    const Json allChanged = Json::ArrayOf(items);

    // Boils the HTML down to one letter a line, k for kept, r for removed and a for added, so that
    // the order and number of lines can be compared as a plain string.
    const auto marks = [](const std::string& html) {
        std::string kinds;
        const std::regex line(R"re(<span class="(added|removed|kept)">)re");
        for (auto found = std::sregex_iterator(html.begin(), html.end(), line); found != std::sregex_iterator();
             ++found) {
            kinds += (*found)[1].str()[0];
        }
        return kinds;
    };
    const std::string one = console_html::DiffHtml(before, oneChanged);
    // The array is printed one item a line between two bracket lines. Item 25000 changes, so the
    // opening bracket and items 0 to 24999 make 25001 kept lines; after the removed and the added
    // line come items 25001 to 49999 and the closing bracket, 25000 kept lines.
    EXPECT_EQ(marks(one), std::string(kLines / 2 + 1, 'k') + "ra" + std::string(kLines / 2, 'k'));
    // After the sign comes one space and then the item's own indent of two, hence three spaces
    // before the number.
    EXPECT_THAT(one, HasSubstr(Format("<span class=\"removed\">-   {0},</span>", kLines / 2)));
    EXPECT_THAT(one, HasSubstr("<span class=\"added\">+   -1,</span>"));
    // Nothing in common but the brackets: every line taken away, then every line added.
    EXPECT_EQ(marks(console_html::DiffHtml(before, allChanged)),
              "k" + std::string(kLines, 'r') + std::string(kLines, 'a') + "k");
    // A small change is matched line by line, as ever.
    EXPECT_EQ(marks(console_html::DiffHtml(Json::Parse(R"({"a":1,"b":2,"c":3,"d":4})").value(),
                                           Json::Parse(R"({"a":1,"c":3,"d":5,"e":6})").value())),
              "kkrkraak");
}

TEST_P(ConsoleTest, ASessionIsAnHttpOnlyStrictCookieThatHoldsOnEveryNode) {
    // Declared outside the blocks because the cookie has to outlive the service that gave it.
    std::string cookie;
    {
        Service first(Options());
        // Without a session a page answers with the way to the sign-in form, not with an error.
        EXPECT_EQ(Serve(first, {"GET", "/console/status"}).headers.at("Location"), "/console/signin");
        EXPECT_EQ(SignIn(first, "mina", "wrong").status, 401);
        // An unknown name gets the same status as a wrong secret, so the status does not tell
        // which names exist.
        EXPECT_EQ(SignIn(first, "nobody", "mina's secret").status, 401);
        const WebResponse signedIn = SignIn(first, "mina", "mina's secret");
        ASSERT_EQ(signedIn.status, 303);
        const std::string& set = signedIn.headers.at("Set-Cookie");
        EXPECT_THAT(set, HasSubstr("; HttpOnly"));
        EXPECT_THAT(set, HasSubstr("; SameSite=Strict"));
        // The age is in seconds: 28800 is 8 hours. The test that moves the clock depends on a
        // session being shorter than its jump of 14 hours.
        EXPECT_THAT(set, HasSubstr("; Max-Age=28800"));
        EXPECT_THAT(set, Not(HasSubstr("Secure"))) << "plain HTTP would never send it back";
        cookie = set.substr(0, set.find(';'));
        // Only PostgreSQL has two services open on one store at the same time; on SQLite the
        // second has to wait for the block to end.
        if (GetParam() == StoreForm::Postgres) {
            // Another node, on the same database at once.
            Service second(Options());
            EXPECT_THAT(Get(second, {cookie}, "/console/status").body, HasSubstr("<b id=\"operator\">mina</b>"));
        }
    }
    {
        // The first service is gone by now, so the session must have been found in the store
        // rather than in a process's memory.
        Service again(Options());
        const WebResponse page = Get(again, {cookie}, "/console/players");
        EXPECT_EQ(page.status, 200);
        EXPECT_THAT(page.body, HasSubstr("<b id=\"operator\">mina</b> (admin)"));

        // The operator's token is the admin's secret too.
        EXPECT_EQ(SignIn(again, "token", "the token").status, 303);
    }

    // The same sign-in with TLS on adds Secure to the cookie. The plain server above must leave it
    // out, or a browser would keep the cookie from it.
    Service secure(Options({.tls = true}));
    EXPECT_THAT(SignIn(secure, "vic", "vic's secret").headers.at("Set-Cookie"), HasSubstr("; Secure"));
}

TEST_P(ConsoleTest, AnOperatorTakenOutOfTheSettingsOrMadeAViewerHasNoMoreThanTheSettingsNowGive) {
    // These sessions are made under the full settings and used later against services with lesser
    // ones. The point is that a session says who someone is, while the role comes from the
    // settings of the running service.
    Browser oskar, token;
    {
        Service service(Options());
        oskar = SignedIn(service, "oskar", "oskar's secret");
        token = SignedIn(service, "token", "the token");
    }
    const std::vector<std::pair<std::string, std::string>> notice = {
        {"back", "/console/live"}, {"id", "n1"}, {"title_en", "A notice"}};
    {
        // Started again with oskar a viewer.
        ServiceOptions lowered = Options();
        // Entry 1 is the operator. His old cookie still opens pages, now as a viewer, so the write
        // below fails with 403: known, but not allowed.
        lowered.operators[1].role = Role::Viewer;
        Service service(std::move(lowered));
        EXPECT_THAT(Get(service, oskar, "/console/live").body, HasSubstr("<b id=\"operator\">oskar</b> (viewer)"));
        EXPECT_EQ(Post(service, oskar, "/console/live/notice", notice).status, 403);
    }
    {
        // And then without him or the token.
        ServiceOptions without = Options();
        // Unlike the lowered role, a name that is gone leaves the session with nobody behind it.
        // Reading leads to the sign-in page and writing gives 401, not 403, and the same holds for
        // the session of the cleared token.
        without.operators.erase(without.operators.begin() + 1);
        without.operatorToken.clear();
        Service service(std::move(without));
        for (const Browser* gone : {&oskar, &token}) {
            EXPECT_EQ(Get(service, *gone, "/console/live").headers.at("Location"), "/console/signin");
            EXPECT_EQ(Post(service, *gone, "/console/live/notice", notice).status, 401);
        }
        EXPECT_EQ(SignIn(service, "oskar", "oskar's secret").status, 401);
        EXPECT_EQ(SignIn(service, "token", "the token").status, 401);
    }
    // Back to the full settings, since Read asks with the token that the last service did not
    // have.
    Service service(Options());
    EXPECT_TRUE(Read(service, "web_notices/n1").IsNull()) << "nothing refused was written";
}

TEST_P(ConsoleTest, EveryPageSetsAPolicyWithNoInlineScriptAndSpeaksKorean) {
    Service service(Options());
    Browser mina = SignedIn(service, "mina", "mina's secret");
    // Matches a script tag with no src inside that same tag, an attribute such as onclick=, or a
    // style= attribute. The policy would make a browser ignore inline scripts, so a page that came
    // to need one would break without an error on the server.
    const std::regex inline_code(R"re(<script(?![^>]*\bsrc=)|\son[a-z]+=|\sstyle=)re", std::regex::icase);
    // Opened as the admin, who is offered forms that the other roles are not, such as the clock's.
    for (const char* page : {"/console/status", "/console/players", "/console/live", "/console/tuning",
                             "/console/tuning?path=config/hotTimeExtra", "/console/boards", "/console/history"}) {
        const WebResponse response = Get(service, mina, page);
        EXPECT_EQ(response.status, 200) << page << response.body;
        const std::string& policy = response.headers.at("Content-Security-Policy");
        EXPECT_THAT(policy, HasSubstr("script-src 'self'")) << page;
        EXPECT_THAT(policy, Not(HasSubstr("unsafe"))) << page;
        EXPECT_FALSE(std::regex_search(response.body, inline_code)) << page;
    }
    const WebResponse switched = Get(service, mina, "/console/lang?to=ko&back=%2Fconsole%2Flive");
    EXPECT_EQ(switched.headers.at("Location"), "/console/live");
    // Adds the language cookie to the session's instead of replacing it; with the language cookie
    // alone the next page would be a redirect to the sign-in.
    mina.cookie += "; " + switched.headers.at("Set-Cookie").substr(0, switched.headers.at("Set-Cookie").find(';'));
    EXPECT_THAT(Get(service, mina, "/console/live").body, HasSubstr("<h1>라이브 운영</h1>"));
    // A back target on another site is dropped for the status page, so a link to the language
    // switch cannot send an operator elsewhere.
    EXPECT_EQ(Get(service, mina, "/console/lang?to=ko&back=https://elsewhere.example/").headers.at("Location"),
              "/console/status")
        << "it never leads off the console";
}

TEST_P(ConsoleTest, WritesNeedTheSessionsTokenTheSameSiteAndMoreThanAViewersRole) {
    Service service(Options());
    const Browser oskar = SignedIn(service, "oskar", "oskar's secret");
    const Browser vic = SignedIn(service, "vic", "vic's secret");
    const std::vector<std::pair<std::string, std::string>> hotTime = {
        {"back", "/console/live"}, {"startDay", "2026-03-04"}, {"endDay", "2026-03-06"}, {"windows", "10:00-11:00"}};

    EXPECT_EQ(Post(service, oskar, "/console/live/hottime", hotTime, false).status, 403) << "no token";
    // Cookie and form token are both valid here, so the origin that does not agree with the host
    // is the one reason left for the refusal.
    WebResponse otherSite = Serve(service, {.method = "POST",
                                            .target = "/console/live/hottime",
                                            .body = "csrf=" + oskar.csrf + "&startDay=2026-03-04&endDay=2026-03-06",
                                            .cookie = oskar.cookie,
                                            .origin = "https://elsewhere.example",
                                            .host = "127.0.0.1:8080"});
    EXPECT_EQ(otherSite.status, 403);
    const WebResponse viewer = Post(service, vic, "/console/live/hottime", hotTime);
    EXPECT_EQ(viewer.status, 403);
    EXPECT_THAT(viewer.body, HasSubstr("a viewer may look but not change anything"));
    EXPECT_TRUE(Read(service, "config/hotTimeExtra").IsNull()) << "nothing refused was written";

    const WebResponse written = Post(service, oskar, "/console/live/hottime", hotTime);
    EXPECT_EQ(written.status, 303);
    // A form that went through leads back to the page named in "back", with done=1 added.
    EXPECT_EQ(written.headers.at("Location"), "/console/live?done=1");
    // The form's times are stored as minutes from midnight: 10:00 is 10 * 60 = 600 and 11:00 is
    // 660. Nothing else from the form, such as "back" or the token, may end up in the node.
    EXPECT_EQ(Read(service, "config/hotTimeExtra"),
              Json::Parse(R"({"endDay":"2026-03-06","startDay":"2026-03-04","windows":[[600,660]]})").value());

    EXPECT_EQ(Post(service, oskar, "/console/clock", {{"advance", "60"}}).status, 403) << "the clock is an admin's";
    // Must come last of the posts, as it ends the session that the posts before it use.
    EXPECT_EQ(Post(service, oskar, "/console/signout", {}).status, 303);
    EXPECT_EQ(Get(service, oskar, "/console/status").status, 303) << "signed out, the cookie opens nothing";
}

TEST_P(ConsoleTest, ATuningEditIsJudgedByTheGamesOwnReaderFromThePageAndTheInterfaceAlike) {
    Service service(Options());
    const Browser mina = SignedIn(service, "mina", "mina's secret");
    // Save and preview send the same form and differ in "action" alone, so the test can show that
    // one of them writes and the other does not.
    const auto edit = [&](const std::string& action, const std::string& value) {
        return Post(service, mina, "/console/tuning",
                    {{"back", "/console/tuning?path=config/hotTimeExtra"},
                     {"path", "config/hotTimeExtra"},
                     {"value", value},
                     {"action", action}});
    };
    // The window ends at minute 2000, past the 1440 of a day. A refused save answers 400 with the
    // page itself rather than a redirect, so the operator does not have to type the edit again.
    const WebResponse refused =
        edit("save", R"({"startDay":"2026-03-04","endDay":"2026-03-06","windows":[[600,2000]]})");
    EXPECT_EQ(refused.status, 400);
    EXPECT_THAT(refused.body, HasSubstr("config/hotTimeExtra is not taken: window 0 is not [from, until] in minutes"));
    EXPECT_THAT(refused.body, HasSubstr("[[600,2000]]")) << "the refused edit stays in the form";
    EXPECT_THAT(refused.body, HasSubstr("id=\"difference\"")) << "with its difference against the current value";
    EXPECT_THAT(edit("save", "{not json").body, HasSubstr("is not JSON"));
    EXPECT_TRUE(Read(service, "config/hotTimeExtra").IsNull());

    const std::string good = R"({"startDay":"2026-03-04","endDay":"2026-03-06","allDay":true})";
    const WebResponse preview = edit("preview", good);
    EXPECT_EQ(preview.status, 200);
    // The page escapes the quotes of the JSON, so a check on its text has to look for &quot;.
    EXPECT_THAT(preview.body, HasSubstr("<span class=\"added\">+   &quot;allDay&quot;: true"));
    EXPECT_TRUE(Read(service, "config/hotTimeExtra").IsNull()) << "a preview writes nothing";
    EXPECT_EQ(edit("save", good).status, 303);
    EXPECT_TRUE(Read(service, "config/hotTimeExtra")["allDay"].AsBool());

    // The operator's interface goes by the same check, down to one field of the node.
    const WebResponse put =
        Serve(service, {"PUT", "/db/config/hotTimeExtra/endDay.json", "Bearer the token", "\"soon\""});
    EXPECT_EQ(put.status, 400);
    EXPECT_THAT(put.body, HasSubstr("endDay must be a day"));
    EXPECT_EQ(
        Serve(service, {"PUT", "/db/config/hotTimeExtra/endDay.json", "Bearer the token", "\"2026-03-08\""}).status,
        200);
    // The operator's token opens the rest of the tree in these tests, yet not this path, since
    // whoever could read the sessions could act as any operator signed in.
    EXPECT_EQ(Serve(service, {"GET", "/db/console/sessions.json", "Bearer the token"}).status, 403)
        << "the sessions are the console's alone";
}

/// The nodes that the server's own functions read (the guilds, the arena, the servers) are judged by the reader that
/// those functions and the game share.
TEST_P(ConsoleTest, AWriteIntoANodeThatTheServersFunctionsReadIsJudgedByTheReaderTheyShare) {
    Service service(Options());
    const auto put = [&](const std::string& path, const std::string& value) {
        return Serve(service, {"PUT", "/db/" + path + ".json", "Bearer the token", value});
    };
    const WebResponse guild = put("config/guild/boss/enabled", "\"maybe\"");
    EXPECT_EQ(guild.status, 400);
    EXPECT_THAT(guild.body, HasSubstr("boss/enabled: it is true or false"));
    // The reader takes a truth value as text in capitals, so the store may hold a text where the
    // game sees false. That is why the next check goes through ReadGuild rather than comparing the
    // stored JSON.
    EXPECT_EQ(put("config/guild/boss/enabled", "\"FALSE\"").status, 200);
    EXPECT_FALSE(ReadGuild(Read(service, "config/guild")).bossEnabled);

    EXPECT_EQ(put("config/arena/challengeLimit", "\"5\"").status, 200) << "a number as its text";
    const WebResponse limit = put("config/arena/challengeLimit", "0");
    EXPECT_EQ(limit.status, 400);
    EXPECT_THAT(limit.body, HasSubstr("challengeLimit: it is a whole number of 1 or more"));
    // Reads 5 from the stored text "5": the accepted form has to mean the same to the reader as
    // the plain number.
    EXPECT_EQ(ReadArena(Read(service, "config/arena")).challengeLimit, 5) << "the refused write left it";

    EXPECT_THAT(put("config/servers/s2/qa/u1", "\"yes\"").body, HasSubstr("s2/qa/u1: it is true or false"));
    EXPECT_EQ(put("config/servers/s2/qa/u1", "true").status, 200);
    // The tree holds a tester as a key with true under it, and the reader turns those keys into a
    // list.
    EXPECT_EQ(ReadServers(Read(service, "config/servers")).s2.testers, std::vector<std::string>{"u1"});
}

TEST_P(ConsoleTest, ACombatEditIsJudgedWithItsLayersAndAMarketRewardByThePathsTheGameReads) {
    Service service(Options());
    const auto put = [&](const std::string& path, const std::string& value) {
        return Serve(service, {"PUT", "/db/" + path + ".json", "Bearer the token", value});
    };
    // Stores a base and a "next" layer over it first, so that the single-field writes below land
    // in a layer and their messages must name it, as in next/convK2.
    EXPECT_EQ(put("config/combat", R"({"enabled": true, "convK2": 0.5, "next": {"minVer": "0.0.141", "convK2": 0.2}})")
                  .status,
              200);
    const WebResponse layer = put("config/combat/next/convK2", "9");
    EXPECT_EQ(layer.status, 400);
    EXPECT_THAT(layer.body, HasSubstr("next/convK2 is 9, beyond 0 to 5"));
    EXPECT_THAT(put("config/combat/next/minVer", "\"soon\"").body, HasSubstr("next/minVer: it is a version"));
    EXPECT_THAT(put("config/combat/powerV2/pMul", "0").body, HasSubstr("powerV2/pMul is left out"));
    // A layer that is switched off is still taken, and its number may be given as text.
    EXPECT_EQ(put("config/combat/next2", R"({"minVer": "0.1.0", "on": false, "convK2": "0.1"})").status, 200);
    EXPECT_EQ(Read(service, "config/combat")["next"]["convK2"], Json(0.2)) << "the refused writes left it";

    const WebResponse qty = put("config/hellMarketRewards/roulette/slots/3", R"({"item": 2, "qty": 0})");
    EXPECT_EQ(qty.status, 400);
    EXPECT_THAT(qty.body, HasSubstr("roulette/slots/3/qty: it is 1 or more"));
    // The same slot with a quantity of 1 or more goes through, as text too, so it was the quantity
    // and not the path that was refused above.
    EXPECT_EQ(put("config/hellMarketRewards/roulette/slots/3", R"({"item": 2, "qty": "500"})").status, 200);
}

TEST_P(ConsoleTest, TheHistoryHoldsEveryChangeAndUndoesOneAtATime) {
    Service service(Options());
    const Browser mina = SignedIn(service, "mina", "mina's secret");
    // Two changes by two hands on one node: the token sets the field to 3, then the admin saves
    // the whole node with 5. Their paths differ, which is why the pattern for the rows stops after
    // bossFarm without a closing tag.
    EXPECT_EQ(Serve(service, {"PUT", "/db/config/bossFarm/rewardMul.json", "Bearer the token", "3"}).status, 200);
    // No "action" is sent, and the tuning form then saves.
    EXPECT_EQ(Post(service, mina, "/console/tuning",
                   {{"back", "/console/tuning"}, {"path", "config/bossFarm"}, {"value", R"({"rewardMul": 5})"}})
                  .status,
              303);

    // A long path wraps after a slash, never inside a name.
    EXPECT_THAT(Get(service, mina, "/console/history").body, HasSubstr("<td>db/<wbr>config/<wbr>bossFarm</td>"));
    const std::string page = History(service, mina);
    std::vector<std::string> ids;
    // Captures the change's id and the operator's name, passing over the time between them. The
    // page must come from History, or the wrap marks inside the path would keep it from matching.
    const std::regex row(R"re(<tr data-id="([0-9]+)"><td>[^<]*</td><td>([a-z]+)</td><td>db/config/bossFarm)re");
    for (auto found = std::sregex_iterator(page.begin(), page.end(), row); found != std::sregex_iterator(); ++found) {
        ids.push_back((*found)[1].str() + " " + (*found)[2].str());
    }
    ASSERT_EQ(ids.size(), 2u) << page;
    EXPECT_THAT(ids[0], HasSubstr(" mina")) << "the newest first";
    EXPECT_THAT(ids[1], HasSubstr(" token"));
    const std::string newest = ids[0].substr(0, ids[0].find(' '));
    const std::string oldest = ids[1].substr(0, ids[1].find(' '));

    // This change left 3 behind, but the node holds 5 by now. An undo goes through only while the
    // value is still what the change made it, as it would otherwise wipe out the later edit.
    const WebResponse tooEarly =
        Post(service, mina, "/console/history/undo", {{"back", "/console/history"}, {"id", oldest}});
    EXPECT_EQ(tooEarly.status, 400);
    EXPECT_THAT(tooEarly.body, HasSubstr("the value has changed since"));
    // The newest first: this brings back 3, which is what the older change had written, and so
    // makes that one undoable further down.
    EXPECT_EQ(Post(service, mina, "/console/history/undo", {{"back", "/console/history"}, {"id", newest}}).status, 303);
    EXPECT_EQ(Read(service, "config/bossFarm"), Json::Parse(R"({"rewardMul":3})").value());
    EXPECT_EQ(Post(service, mina, "/console/history/undo", {{"back", "/console/history"}, {"id", newest}}).status, 400)
        << "undone once";
    EXPECT_EQ(Post(service, mina, "/console/history/undo", {{"back", "/console/history"}, {"id", oldest}}).status, 303);
    EXPECT_TRUE(Read(service, "config/bossFarm/rewardMul").IsNull() ||
                Read(service, "config/bossFarm/rewardMul") != Json(3));
    EXPECT_THAT(History(service, mina), HasSubstr("undo"));
}

TEST_P(ConsoleTest, RepeatedWrongSecretsSlowTheNextSignInsOfThatName) {
    // Declared before the service, whose clock refers to it, so that it outlives the service. The
    // time stands still between the calls, which makes the wait exact.
    int64_t now = 1'800'000'000'000;
    Service service(Options({.clock = [&] { return now; }}));
    // All four are refused as plainly wrong. From the fifth try on the name is held, even for the
    // right secret, and that try gets 429 instead of 401.
    for (int wrong = 0; wrong < 4; ++wrong) EXPECT_EQ(SignIn(service, "mina", "guess").status, 401) << wrong;
    const WebResponse held = SignIn(service, "mina", "mina's secret");
    EXPECT_EQ(held.status, 429);
    EXPECT_THAT(held.body, HasSubstr("too many wrong sign-ins: try again in 1 s"));
    EXPECT_EQ(SignIn(service, "oskar", "oskar's secret").status, 303) << "another name is not held";
    // The clock counts in milliseconds, so this is just the one second that the message named.
    now += 1000;
    EXPECT_EQ(SignIn(service, "mina", "mina's secret").status, 303);
}

TEST_P(ConsoleTest, APlayersPageShowsHisAccountAndMailReachesHisMailboxWithoutASecretShown) {
    Service service(Options());
    const Json signedIn = SignUp(service, "ria");
    // The uid goes into paths and into the search, so the test stops here if the sign-up gave
    // none.
    const std::string uid = signedIn["user"]["uid"].AsText();
    ASSERT_FALSE(uid.empty());
    // Signing up does not give the nickname that the search looks for, so the profile is written
    // as the game would have left it.
    service.OperatorSetDocument("user_profiles/" + uid, Json::Object({{"nickname", "Ria"}, {"power", 1234}}));

    const Browser oskar = SignedIn(service, "oskar", "oskar's secret");
    EXPECT_THAT(Get(service, oskar, "/console/players?q=Ria").body, HasSubstr(uid));
    EXPECT_THAT(Get(service, oskar, "/console/players?q=" + uid).body, HasSubstr("Ria"));
    EXPECT_THAT(Get(service, oskar, "/console/players?q=nobody").body, HasSubstr("No player found."));
    // Texts that no name or key can be name nobody, rather than failing the page.
    for (const std::string& odd :
         {std::string("a\0b", 3), std::string("tab\there"), std::string("\x7f"), std::string(5000, 'x'),
          std::string(".x"), std::string("$x"), std::string("../x"), std::string("a/b"), std::string("\xff\xfe")}) {
        const WebResponse searched = Get(service, oskar, "/console/players?q=" + UrlEncode(odd));
        EXPECT_EQ(searched.status, 200) << UrlEncode(odd) << searched.body;
        EXPECT_THAT(searched.body, HasSubstr("No player found.")) << UrlEncode(odd);
    }

    EXPECT_EQ(Post(service, oskar, "/console/player/mail",
                   {{"back", "/console/player?uid=" + uid},
                    {"uid", uid},
                    {"title_en", "Sorry for the outage"},
                    {"item", "2"},
                    {"count", "300"}})
                  .status,
              303);
    EXPECT_EQ(Post(service, oskar, "/console/player/block",
                   {{"back", "/console/player?uid=" + uid}, {"uid", uid}, {"reason", "a cheat"}})
                  .status,
              303);
    const std::string page = Get(service, oskar, "/console/player?uid=" + uid).body;
    EXPECT_THAT(page, HasSubstr("a cheat"));
    // Both secrets come from the player's own sign-in. Of the token the first 40 characters are
    // looked for, so a page that showed it cut short would fail as well.
    EXPECT_THAT(page, Not(HasSubstr(signedIn["refreshToken"].AsText())));
    EXPECT_THAT(page, Not(HasSubstr(signedIn["token"].AsText().substr(0, 40))));
    EXPECT_EQ(Read(service, "blocked/" + uid)["reason"].AsText(), "a cheat");

    const WebResponse mails = Serve(service, {"GET", "/docs/mailbox/" + uid + "/mails.json", "Bearer the token"});
    (void)mails;
    const std::string history = History(service, oskar);
    // The mail's id is made by the server, so the check goes no further than its prefix op_.
    EXPECT_THAT(history, HasSubstr("docs/mailbox/" + uid + "/mails/op_"));
    EXPECT_THAT(history, HasSubstr("Sorry for the outage"));
}

// The live save names its save version and the game's; a rolling copy keeps the game's alone, and says so.
TEST_P(ConsoleTest, APlayersSavesNameTheSaveVersionOrSayThatACopyHasNone) {
    Service service(Options());
    service.OperatorSetDocument("user_profiles/p1_1", Json::Object({{"nickname", "Ria"}}));
    const auto put = [&](const std::string& path, const std::string& value) {
        EXPECT_EQ(Serve(service, {"PUT", "/db/" + path + ".json", "Bearer the token", value}).status, 200) << path;
    };
    // Three saves for three cases: both versions, the game's version alone, and a save version
    // with an empty text for the game's. They must read "sver 7 · 1.9.5", "no save version ·
    // 1.9.4" and "sver 5".
    put("saves/p1_1", R"({"payload": "{}", "sver": 7, "ver": "1.9.5", "ts": 1772618400000})");
    put("saves_prev/p1_1/s3", R"({"payload": "{}", "ver": "1.9.4", "ts": 1772532000000, "tsum": 0})");
    put("saves_prev/p1_1/takeover", R"({"payload": "{}", "sver": 5, "ver": "", "reason": "takeover"})");

    Browser oskar = SignedIn(service, "oskar", "oskar's secret");
    for (const auto& [language, none] : {std::pair{"en", "no save version"}, {"ko", "저장 버전 없음"}}) {
        // The cookie is added for good, so English has to come first in the list.
        if (std::string_view(language) == "ko") oskar.cookie += "; vorlane_console_lang=ko";
        const std::string page = Get(service, oskar, "/console/player?uid=p1_1").body;
        const size_t start = page.find("<table id=\"saves\">");
        ASSERT_NE(start, std::string::npos) << page;
        // Cuts out the one table, so that a match elsewhere on the page cannot pass or fail the
        // checks.
        const std::string saves = page.substr(start, page.find("</table>", start) - start);
        EXPECT_THAT(saves, HasSubstr("<td>sver 7 · 1.9.5</td>")) << language;
        EXPECT_THAT(saves, HasSubstr(std::string("<td>") + none + " · 1.9.4</td>")) << language;
        EXPECT_THAT(saves, HasSubstr("<td>sver 5</td>")) << language << ": no game's version, no dot";
        EXPECT_THAT(saves, Not(HasSubstr("sver -"))) << language;
    }
}

TEST_P(ConsoleTest, TheGuildBossBoardShowsThisWeeksDamageInTheBosssOrder) {
    constexpr int64_t now = 1'772'618'400'000;  // 2026-03-04T10:00:00Z
    Service service(Options({.clock = [] { return now; }}));
    // Taken from the same fixed time as the service's clock, so that "this week" is one and the
    // same for the test and the page.
    const std::int64_t week = GuildCalendar::KstWeek(GuildCalendar::KstDay(now));
    // As the boss's function leaves them: the order's key is the week, then the stages cleared, then the damage.
    const auto guild = [&](const char* id, const char* name, std::int64_t inWeek, int kills, double damage) {
        // The fraction damage / (damage + 1e9) stays below 1, so it can only order guilds with
        // equally many stages cleared. With 2,000,000 it is about 0.002, which loses to one stage
        // and 500,000 at about 1.0005. The factor of 10000 puts a later week ahead of any number
        // of stages below that.
        service.OperatorSetDocument(
            std::string("guilds/") + id,
            Json::Object({{"name", name},
                          {"bossWeek", inWeek},
                          {"bossKills", kills},
                          {"bossDmg", damage},
                          {"bossRank", static_cast<double>(inWeek) * 10000.0 + kills + damage / (damage + 1e9)}}));
    };
    guild("g1", "Red Sun", week, 0, 2'000'000);
    guild("g2", "Blue Moon", week, 1, 500'000);
    guild("g3", "Old Guard", week - 1, 3, 9'000'000);
    guild("g4", "Idle Hands", week, 0, 0);

    const Browser vic = SignedIn(service, "vic", "vic's secret");
    const std::string page = Get(service, vic, "/console/boards").body;
    const size_t table = page.find("<table id=\"guild-boss\">");
    ASSERT_NE(table, std::string::npos);
    const std::string board = page.substr(table, page.find("</table>", table) - table);
    // Blue Moon leads with a quarter of the damage, because it has cleared a stage and Red Sun has
    // not. A board sorted by the damage it shows would have them the other way round.
    EXPECT_THAT(board, HasSubstr("<tr><td>1</td><td>Blue Moon</td><td>500,000</td></tr>"
                                 "<tr><td>2</td><td>Red Sun</td><td>2,000,000</td></tr>"));
    // Old Guard's numbers are the highest of the four but belong to last week, and Idle Hands has
    // done no damage this week; neither gets a row.
    EXPECT_THAT(board, Not(HasSubstr("Old Guard")));
    EXPECT_THAT(board, Not(HasSubstr("Idle Hands")));
}

}  // namespace
}  // namespace vorlane::backend

namespace vorlane::backend {
namespace {

/// A peer that hands back the one answer it is sent.
struct OneAnswer final : Peer {
    // Held by the peer itself, not by the caller's stack, so it lives as long as anyone still
    // holds the peer.
    std::promise<std::string> reply;
    void Reply(std::string text) override { reply.set_value(std::move(text)); }
    void Notify(std::string) override {}
    void Drop() override {}
};

// Sends one request as a game client would and waits for its answer. The future is taken before
// the request goes out, and the peer must be new each time, since a promise can be set and its
// future taken just once.
Json Ask(Service& service, const Json& request) {
    const auto peer = std::make_shared<OneAnswer>();
    std::future<std::string> answer = peer->reply.get_future();
    service.Submit(peer, request.Dump());
    return Json::Parse(answer.get()).value();
}

TEST_P(ConsoleTest, TheClocksMovesAreInTheHistoryFromBothRoadsAndNoneIsUndone) {
    constexpr int64_t start = 1'772'618'400'000;  // 2026-03-04T10:00:00Z
    // Unlike a clock function, this one can be moved through the service, by the console's form as
    // well as by the interface.
    Service service(Options({.settableClock = std::make_shared<SettableClock>(start)}));
    const Browser mina = SignedIn(service, "mina", "mina's secret");
    // The status page offers the move to an admin alone, and tells the others whose it is.
    EXPECT_THAT(Get(service, mina, "/console/status").body, HasSubstr("id=\"clock-form\""));
    for (const char* other : {"oskar", "vic"}) {
        const std::string status =
            Get(service, SignedIn(service, other, std::string(other) + "'s secret"), "/console/status").body;
        EXPECT_THAT(status, Not(HasSubstr("clock-form"))) << other;
        EXPECT_THAT(status, HasSubstr("Only an admin moves the clock.")) << other;
    }
    // Advances by seconds: 3600 takes the clock from 10:00 to 11:00. The interface then sets an
    // absolute time, so the history has one move from each road, under the names of the admin and
    // of the token.
    EXPECT_EQ(Post(service, mina, "/console/clock", {{"back", "/console/status"}, {"advance", "3600"}}).status, 303);
    EXPECT_EQ(Serve(service, {"PUT", "/clock.json", "Bearer the token", R"({"now": "2026-03-05T00:00:00Z"})"}).status,
              200);
    // Signed in after the jump on purpose: an earlier session would have run out, and the refusal
    // would then not be about the role.
    const Browser oskar = SignedIn(service, "oskar", "oskar's secret");
    EXPECT_EQ(Post(service, oskar, "/console/clock", {{"back", "/console/status"}, {"advance", "60"}}).status, 403)
        << "an admin's";

    // Her session has run out at the new time.
    const Browser later = SignedIn(service, "mina", "mina's secret");
    const std::string page = History(service, later);
    EXPECT_THAT(page, HasSubstr("<td>token</td><td>clock · server clock</td>"));
    EXPECT_THAT(page, HasSubstr("<td>mina</td><td>clock · server clock</td>"));
    // The first move goes from 10:00 to 11:00 and the second from there to midnight. Seconds are
    // checked for the last one alone, which was set outright; for the others the match ends at the
    // minute.
    for (const char* time : {"2026-03-04 10:00:", "2026-03-04 11:00:", "2026-03-05 00:00:00 UTC"}) {
        EXPECT_THAT(page, HasSubstr(time)) << "before and after";
    }
    EXPECT_THAT(page, HasSubstr("cannot be undone"));
    EXPECT_THAT(page, Not(HasSubstr("undo-"))) << "no undo offered for a move of the clock";
    std::smatch newest;
    // The newest change stands at the top of the page, so the first match is the interface's move.
    ASSERT_TRUE(std::regex_search(page, newest, std::regex(R"re(<tr data-id="([0-9]+)")re")));
    const WebResponse undo =
        Post(service, later, "/console/history/undo", {{"back", "/console/history"}, {"id", newest[1].str()}});
    // The page offers no undo for a clock move, but a post made by hand must be turned down by the
    // server as well.
    EXPECT_EQ(undo.status, 400);
    EXPECT_THAT(undo.body, HasSubstr("the clock only moves on"));
    EXPECT_EQ(Serve(service, {"PUT", "/clock.json", "Bearer the token", R"({"advance": 0})"}).status, 200);
    const std::string after = History(service, later);
    const auto rows = [](const std::string& text) {
        const std::regex row("<tr data-id=");
        return std::distance(std::sregex_iterator(text.begin(), text.end(), row), std::sregex_iterator());
    };
    // Two rows are left, one for each real move: the refused undo and the advance by 0 have added
    // nothing, though the latter was answered with 200.
    EXPECT_EQ(rows(after), 2) << "a move by nothing is no change";
}

TEST_P(ConsoleTest, ACouponsPageTellsWhoRedeemedItAndWhen) {
    constexpr int64_t now = 1'772'618'400'000;  // 2026-03-04T10:00:00Z
    Service service(Options({.clock = [] { return now; }}));
    const Browser oskar = SignedIn(service, "oskar", "oskar's secret");
    EXPECT_EQ(Post(service, oskar, "/console/live/coupon",
                   {{"back", "/console/live"}, {"code", "SPRING26"}, {"item", "2"}, {"count", "50"}, {"limit", "5"}})
                  .status,
              303);
    std::vector<std::string> uids;
    for (const char* name : {"ria", "sol"}) {
        const Json signedIn = Ask(service, Json::Object({{"id", 1},
                                                         {"op", "auth.signIn"},
                                                         {"provider", "google"},
                                                         {"name", name},
                                                         {"password", "a password"}}))["value"];
        uids.push_back(signedIn["user"]["uid"].AsText());
        // Redeems as the player himself, with the token from his sign-in, so the entries that the
        // page reads are made by the game's own function and not written by the test.
        const Json redeemed = Ask(service, Json::Object({{"id", 2},
                                                         {"op", "call"},
                                                         {"token", signedIn["token"]},
                                                         {"name", "redeemCoupon"},
                                                         {"data", Json::Object({{"code", "SPRING26"}})}}));
        // The outer value is the reply's envelope and the result inside it is the function's own.
        EXPECT_EQ(redeemed["value"]["result"].AsText(), "ok") << redeemed.Dump();
    }
    // Only the first player gets a nickname. His link must read uid and name, while the other must
    // still be listed by the uid alone.
    service.OperatorSetDocument("user_profiles/" + uids[0], Json::Object({{"nickname", "Ria"}}));

    // The link's text is the number of players who have redeemed the code, here 2 of the 5
    // allowed.
    EXPECT_THAT(Get(service, oskar, "/console/live").body, HasSubstr("/console/coupon?code=SPRING26\">2</a>"));
    const std::string page = Get(service, oskar, "/console/coupon?code=SPRING26").body;
    for (const std::string& uid : uids) EXPECT_THAT(page, HasSubstr("<td>" + uid + "</td>"));
    EXPECT_THAT(page, HasSubstr(uids[0] + " · Ria</a>"));
    EXPECT_THAT(page, HasSubstr("2026-03-04"));
    EXPECT_EQ(Get(service, oskar, "/console/coupon?code=NOSUCH1").status, 404);
    // A code that is no proper key is answered like an unknown one, not with an error of the
    // store.
    EXPECT_EQ(Get(service, oskar, "/console/coupon?code=../x").status, 404);
}

TEST_P(ConsoleTest, AGrantOrAMoveOfTheClockSentTwiceIsMadeOnce) {
    constexpr int64_t start = 1'772'618'400'000;  // 2026-03-04T10:00:00Z
    Service service(Options({.settableClock = std::make_shared<SettableClock>(start)}));
    const std::string uid = NewPlayer(service, "ria");
    ASSERT_FALSE(uid.empty());
    const Browser mina = SignedIn(service, "mina", "mina's secret");
    // Each of these would do harm if a double click or a reload sent it twice. The clock comes
    // last and moves two hours in all, well within the 8 hours of the session that posts the
    // forms.
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> forms = {
        {"/console/player/mail", {{"uid", uid}, {"title_en", "Sorry"}, {"item", "2"}, {"count", "300"}}},
        {"/console/player/recovery",
         {{"uid", uid}, {"type", "grant"}, {"incident", "i1"}, {"item", "g2"}, {"amount", "500"}}},
        {"/console/live/mail", {{"title_en", "A gift"}, {"item", "2"}, {"count", "5"}}},
        {"/console/clock", {{"advance", "3600"}}},
    };
    // Counts the rows of the history page, so a change is measured by what was recorded and not by
    // the answer's status.
    const auto changes = [&] {
        const std::string page = History(service, mina);
        const std::regex row("<tr data-id=");
        return std::distance(std::sregex_iterator(page.begin(), page.end(), row), std::sregex_iterator());
    };
    // The page draws each form with a mark of its own.
    const std::string player = Get(service, mina, "/console/player?uid=" + uid).body;
    std::smatch first, second;
    const std::regex once(R"re(name="once" value="([0-9a-f]{32})")re");
    ASSERT_TRUE(std::regex_search(player, first, once)) << player;
    // Goes on behind the first match to find the next form's mark. The page is kept in a named
    // string because the matches point into it.
    ASSERT_TRUE(std::regex_search(first.suffix().first, player.cend(), second, once));
    EXPECT_NE(first[1].str(), second[1].str());

    // The starting count, which each form then raises by exactly two.
    int64_t made = changes();
    for (auto [target, fields] : forms) {
        fields.emplace_back("back", "/console/status");
        const auto with = [&fields](std::string mark) {
            auto sent = fields;
            sent.emplace_back("once", std::move(mark));
            return sent;
        };
        const std::string mark = SecureRandom::Hex(16);
        // The same mark is sent twice: the first is taken, the second is answered with 409 and
        // changes nothing.
        EXPECT_EQ(Post(service, mina, target, with(mark)).status, 303) << target;
        const WebResponse again = Post(service, mina, target, with(mark));
        EXPECT_EQ(again.status, 409) << target;
        EXPECT_THAT(again.body, HasSubstr("this form was sent already")) << target;
        // An empty mark, one that is too short, and one shaped like a path into the history. They
        // get 400 rather than 409, since they are malformed and not repeated.
        for (const char* lacking : {"", "short", "../../history/000000000001"}) {
            EXPECT_EQ(Post(service, mina, target, with(lacking)).status, 400) << target << " " << lacking;
        }
        EXPECT_EQ(changes(), made + 1) << target << ": made once";
        // A form drawn again is a new one, and may do it again.
        EXPECT_EQ(Post(service, mina, target, with(SecureRandom::Hex(16))).status, 303) << target;
        made += 2;
    }
    // Two grants went through, the first one and the one with a fresh mark, so the sequence stands
    // at 2. The repeat and the three malformed marks have not used up a number.
    EXPECT_EQ(Read(service, "recovery/" + uid)["seq"], Json(2));
}

TEST_P(ConsoleTest, AServerMailGoesToEveryoneOrToTheServerThatItNames) {
    Service service(Options());
    const Browser oskar = SignedIn(service, "oskar", "oskar's secret");
    const auto send = [&](const std::string& server) {
        return Post(service, oskar, "/console/live/mail",
                    {{"back", "/console/live"},
                     {"server", server},
                     {"title_en", "Gift " + server},
                     {"item", "2"},
                     {"count", "5"}});
    };
    // An empty server means everyone; 2 is taken and 3 is refused.
    EXPECT_EQ(send("").status, 303);
    EXPECT_EQ(send("2").status, 303);
    EXPECT_EQ(send("3").status, 400);
    const std::string calendar = Get(service, oskar, "/console/live").body;
    std::smatch found;
    // The calendar marks a mail for one server with that server in brackets behind its id, which
    // is how the id of the second mail is found here.
    ASSERT_TRUE(std::regex_search(calendar, found, std::regex(R"re(title="mail (g_op_[0-9a-f_]+) \(s2\)")re")))
        << calendar;
    // The server is stored as a number, although the form sent it as text.
    EXPECT_EQ(
        Json::Parse(Serve(service, {"GET", "/docs/global_mails/" + found[1].str() + ".json", "Bearer the token"}).body)
            .value()["server"],
        Json(2));
    // The closing quote straight after the id rules out the mail for server 2, whose title goes on
    // with (s2).
    const std::regex both(R"re(title="mail g_op_[0-9a-f_]+")re");
    EXPECT_EQ(std::distance(std::sregex_iterator(calendar.begin(), calendar.end(), both), std::sregex_iterator()), 1)
        << "the other is for both";
    EXPECT_THAT(History(service, oskar), HasSubstr("server mail to server 2"));
}

TEST_P(ConsoleTest, UsageAndSpendEventsHaveFormsThatTheGamesReaderJudgesAndTheCalendarShows) {
    constexpr int64_t now = 1'772'618'400'000;  // 2026-03-04T10:00:00Z
    Service service(Options({.clock = [] { return now; }}));
    const Browser oskar = SignedIn(service, "oskar", "oskar's secret");
    // The keys and tiers arrive as free text. A tier is a line with the amount needed, followed by
    // pairs of item and count, so "100 2 50" gives 50 of item 2 at 100.
    const auto usage = [&](const std::string& keys, const std::string& tiers) {
        return Post(service, oskar, "/console/live/usage",
                    {{"back", "/console/live"},
                     {"id", "spring"},
                     {"name_en", "Spring usage"},
                     {"name_ko", "봄 사용"},
                     {"start", "2026-03-05"},
                     {"end", "2026-03-07"},
                     {"cat", "dia"},
                     {"keys", keys},
                     {"tiers", tiers}});
    };
    const WebResponse badCounter = usage("g2, x9", "100 2 50");
    EXPECT_EQ(badCounter.status, 400);
    EXPECT_THAT(badCounter.body, HasSubstr("&quot;x9&quot; is not a counter")) << "the game's reader judges it";
    EXPECT_THAT(usage("g2", "100 two 50").body, HasSubstr("a tier is a line of need"));
    EXPECT_TRUE(Read(service, "config/usageRewards").IsNull());
    // Spaces and commas both separate, and lines end in CR LF as browsers send them. The second
    // line reads: at 500, item 2 times 300 and item 80516 once.
    EXPECT_EQ(usage("g2, g3", "100 2 50\r\n500, 2, 300, 80516, 1").status, 303);

    const Json event = Read(service, "config/usageRewards/events/spring");
    // Midnight of March 5 in UTC+9 is 15:00 UTC on March 4, five hours or 18,000,000 ms after the
    // test's now.
    EXPECT_EQ(event["start"], Json(1'772'636'400'000)) << "the first day from midnight in UTC+9";
    // The end day is included: three full days from the start are 259,200,000 ms, less 1 ms, which
    // gives the last instant of March 7.
    EXPECT_EQ(event["end"], Json(1'772'895'599'999)) << "to the last moment of the last day";
    EXPECT_EQ(event["cats"]["dia"]["keys"], Json::Parse(R"(["g2","g3"])").value());
    EXPECT_EQ(event["cats"]["dia"]["tiers"]["t2"]["items"],
              Json::Parse(R"([{"key":2,"count":300},{"key":80516,"count":1}])").value());
    const std::vector<UsageEventTuning> read = ReadUsageEvents(Read(service, "config/usageRewards/events"));
    ASSERT_EQ(read.size(), 1u) << "the game takes it whole";
    EXPECT_EQ(read[0].cats[0].tiers.size(), 2u);

    const auto spend = [&](const std::string& tiers, bool hud) {
        std::vector<std::pair<std::string, std::string>> fields = {{"back", "/console/live"},  {"id", "spend1"},
                                                                   {"name_en", "Big spender"}, {"start", "2026-03-04"},
                                                                   {"end", "2026-03-10"},      {"tiers", tiers}};
        // A browser leaves an unticked box out of the form altogether, so "false" is sent as no
        // field at all.
        if (hud) fields.emplace_back("hud", "1");
        return Post(service, oskar, "/console/live/spend", fields);
    };
    EXPECT_EQ(spend("50000 2 300\n100000 2 1000", false).status, 303);
    const std::vector<SpendEventTuning> spent = ReadSpendEvents(Read(service, "config/spendRewards"));
    ASSERT_EQ(spent.size(), 1u);
    EXPECT_FALSE(spent[0].hud);
    EXPECT_EQ(spent[0].tiers[1].krw, 100000);

    const std::string page = Get(service, oskar, "/console/live").body;
    EXPECT_THAT(page, HasSubstr("title=\"usage spring\""));
    EXPECT_THAT(page, HasSubstr("title=\"spend spend1\""));
    EXPECT_THAT(page, HasSubstr("<td>spring</td><td>Spring usage</td>"));
    EXPECT_THAT(page, HasSubstr("50000→2×300"));
    EXPECT_THAT(History(service, oskar), HasSubstr("db/config/usageRewards/events/spring"));

    // To remove an event its id is enough; the other fields, which a save needs, are left out.
    EXPECT_EQ(
        Post(service, oskar, "/console/live/usage", {{"back", "/console/live"}, {"id", "spring"}, {"remove", "1"}})
            .status,
        303);
    EXPECT_TRUE(Read(service, "config/usageRewards/events/spring").IsNull());
}

TEST_P(ConsoleTest, AnAttendanceAndAPlayTimeEventAreScheduledWithTheirDifferenceAndRefusedForKeysTheGameLacks) {
    constexpr int64_t now = 1'772'618'400'000;  // 2026-03-04T10:00:00Z
    // The folder of game tables is found relative to the directory of the built programs. With it
    // the server can check row keys against the tables and not just their form.
    Service service(Options({.resources = VORLANE_BIN_DIR "/../resources", .clock = [] { return now; }}));
    const Browser oskar = SignedIn(service, "oskar", "oskar's secret");
    const auto attendance = [&](const std::string& action, const std::string& rows, const std::string& rewards) {
        return Post(service, oskar, "/console/live/attendance",
                    {{"back", "/console/live"},
                     {"action", action},
                     {"event", "attendance"},
                     {"startDay", "2026-03-05"},
                     {"endDay", "2026-03-11"},
                     {"rows", rows},
                     {"rewards", rewards}});
    };
    EXPECT_THAT(Get(service, oskar, "/console/live").body, HasSubstr("The game&#39;s tables are at hand"));

    const WebResponse preview = attendance("preview", "11001, 11003 11004", "11003 Attendance_11005");
    EXPECT_EQ(preview.status, 200);
    EXPECT_THAT(preview.body, HasSubstr("id=\"attendance-difference\""));
    EXPECT_THAT(preview.body, HasSubstr("Attendance_11005"));
    EXPECT_THAT(preview.body, HasSubstr("value=\"11001, 11003 11004\"")) << "the form keeps what was typed";
    EXPECT_TRUE(Read(service, "config/attendanceEvents").IsNull()) << "a preview writes nothing";

    // Keys that the shipped tables lack, and rows of another track, are named; the form keeps what was typed.
    const std::pair<std::pair<const char*, const char*>, const char*> refused[] = {
        {{"11001, 11050", ""}, "attendance/rows/1: the game has no row 11050"},
        {{"10001", ""}, "attendance/rows/0: 10001 is not a row of this track, 11001 to 12000"},
        {{"11001", "11001 Nope"}, "attendance/rewards/11001: the game has no reward row &quot;Nope&quot;"},
        {{"11001", "11002 Attendance_11005"}, "attendance/rewards/11002: it is not one of the event&#39;s rows"},
        {{"11001", "11001"}, "a reward line is a row key and a reward row"},
    };
    for (const auto& [typed, reason] : refused) {
        const WebResponse answer = attendance("save", typed.first, typed.second);
        EXPECT_EQ(answer.status, 400) << typed.first;
        EXPECT_THAT(answer.body, HasSubstr(reason)) << typed.first;
        EXPECT_THAT(answer.body, HasSubstr("value=\"" + std::string(typed.first) + "\"")) << typed.first;
    }
    EXPECT_THAT(attendance("save", "11001, 11050", "").body, HasSubstr("id=\"attendance-difference\""));
    EXPECT_TRUE(Read(service, "config/attendanceEvents").IsNull());

    // What the preview showed is saved now, so the next preview has something stored to be
    // compared with.
    EXPECT_EQ(attendance("save", "11001, 11003 11004", "11003 Attendance_11005").status, 303);
    // Against what is stored, the difference of one row changed is that row alone, whatever order the form gives
    // the event's members in.
    const std::string changed = attendance("preview", "11001, 11003 11005", "11003 Attendance_11005").body;
    // Counts how often a piece of text occurs in the preview, which is enough to tell one changed
    // line from a node shown as replaced throughout.
    const auto count = [&](const std::string& part) {
        size_t found = 0;
        for (size_t at = changed.find(part); at != std::string::npos; at = changed.find(part, at + 1)) ++found;
        return found;
    };
    EXPECT_EQ(count("class=\"removed\""), 1u) << changed;
    EXPECT_EQ(count("class=\"added\""), 1u) << changed;
    // Seven spaces: one after the sign and two for each of the three levels, the event, its rows
    // and the key.
    EXPECT_THAT(changed, HasSubstr("<span class=\"added\">+       11005</span>"));
    EXPECT_EQ(Post(service, oskar, "/console/live/attendance",
                   {{"back", "/console/live"},
                    {"event", "playTime"},
                    {"startDay", "2026-03-04"},
                    {"endDay", "2026-03-06"},
                    {"rows", "30001,30003"},
                    {"rewards", "30003, Attendance_30002"}})
                  .status,
              303);
    const Json node = Read(service, "config/attendanceEvents");
    // Both events live in one node, so saving the second must leave the first as it was. The typed
    // lists have become numbers, and the reward lines a map from row to reward.
    EXPECT_EQ(node, Json::Parse(R"({"attendance": {"startDay": "2026-03-05", "endDay": "2026-03-11", "rows":
        [11001, 11003, 11004], "rewards": {"11003": "Attendance_11005"}}, "playTime": {"startDay": "2026-03-04",
        "endDay": "2026-03-06", "rows": [30001, 30003], "rewards": {"30003": "Attendance_30002"}}})")
                        .value());
    const AttendanceEventsTuning read = ReadAttendanceEvents(node);
    ASSERT_TRUE(read.attendance && read.playTime) << "the game takes both";
    EXPECT_EQ(read.playTime->rows, (std::vector<int>{30001, 30003}));

    const std::string page = Get(service, oskar, "/console/live").body;
    EXPECT_THAT(page, HasSubstr("title=\"attendance event\""));
    EXPECT_THAT(page, HasSubstr("title=\"play-time event\""));
    EXPECT_THAT(page, HasSubstr("<td>2026-03-05</td><td>2026-03-11</td><td>11001, 11003, 11004</td>"
                                "<td>11003→Attendance_11005</td>"));
    EXPECT_THAT(History(service, oskar), HasSubstr("attendance and play-time events"));

    // Removing takes one event out of the shared node and must not touch the other.
    EXPECT_EQ(Post(service, oskar, "/console/live/attendance",
                   {{"back", "/console/live"}, {"event", "attendance"}, {"remove", "1"}})
                  .status,
              303);
    EXPECT_FALSE(Read(service, "config/attendanceEvents").Has("attendance"));
    EXPECT_TRUE(Read(service, "config/attendanceEvents").Has("playTime"));
}

TEST_P(ConsoleTest, AnEditNamingAnItemProductOrMaterialTheGameLacksIsRefusedWhereTheServerHasTheTables) {
    const auto put = [](Service& service, const std::string& path, const std::string& value) {
        return Serve(service, {"PUT", "/db/" + path + ".json", "Bearer the token", value});
    };
    {
        Service withTables(Options({.resources = VORLANE_BIN_DIR "/../resources"}));
        // Each write is well formed and fails on its key alone, and the message must lead to the
        // place in the node where that key stands.
        const std::pair<std::pair<const char*, const char*>, const char*> unknown[] = {
            {{"config/exchangeShop", R"({"enabled": true, "products": {"a": {"items": [[3999999, 1]], "price": 1}}})"},
             "products/a/items/0: 3999999 is no item that the game can grant"},
            {{"config/bmReward", R"({"899999": [[2, 1]]})"}, "899999"},
            {{"config/hellMarketCost", R"({"roulette": {"currency": 3999999}})"}, "roulette/currency"},
            {{"config/hellMarketRewards", R"({"roulette": {"slots": {"3": {"item": 3999999, "qty": 1}}}})"},
             "roulette/slots/3/item"},
        };
        for (const auto& [write, reason] : unknown) {
            const WebResponse answer = put(withTables, write.first, write.second);
            EXPECT_EQ(answer.status, 400) << write.first;
            EXPECT_THAT(answer.body, HasSubstr(reason)) << write.first;
        }
        EXPECT_EQ(put(withTables, "config/exchangeShop",
                      R"({"enabled": true, "products": {"a": {"items": [[3001, 1]], "price": 1}}})")
                      .status,
                  200)
            << "a key the tables hold";

        // So are a coupon's and a server mail's item from the Live page's forms.
        const Browser oskar = SignedIn(withTables, "oskar", "oskar's secret");
        // The same form is used with an unknown item and a known one, so the item is all that
        // decides between 400 and 303.
        const auto coupon = [&](const std::string& item) {
            return Post(withTables, oskar, "/console/live/coupon",
                        {{"back", "/console/live"}, {"code", "KEYS2026"}, {"item", item}, {"count", "5"}});
        };
        const WebResponse unknownCoupon = coupon("3999999");
        EXPECT_EQ(unknownCoupon.status, 400);
        EXPECT_THAT(unknownCoupon.body, HasSubstr("item: 3999999 is no item that the game can grant"));
        EXPECT_THAT(Post(withTables, oskar, "/console/live/mail",
                         {{"back", "/console/live"}, {"title_en", "Hi"}, {"item", "3999999"}, {"count", "5"}})
                        .body,
                    HasSubstr("item: 3999999 is no item"));
        EXPECT_EQ(coupon("2").status, 303);
    }

    // Without tables where it runs, the server says that it checks the keys' form alone.
    Service without(Options());
    // This is the very write that was refused above with the tables loaded. The first service is
    // closed by now, as both use the same store.
    EXPECT_EQ(put(without, "config/bmReward", R"({"899999": [[2, 1]]})").status, 200);
    const Browser oskar = SignedIn(without, "oskar", "oskar's secret");
    EXPECT_THAT(Get(without, oskar, "/console/tuning").body, HasSubstr("This server has no game tables"));
}

TEST_P(ConsoleTest, TheArenasBoardPlacesItsStandInsAmongThePlayersAndABlockedPlayerNowhere) {
    constexpr int64_t now = 1'772'618'400'000;  // 2026-03-04T10:00:00Z
    Service service(Options({.clock = [] { return now; }}));
    // The board is found from the arena and the time, so it has to be the same now that the
    // service's clock gives. The text's last character is dropped below because each key brings
    // its own slash.
    std::string board = arena::ArenaScores(1, now).Text();
    board.pop_back();
    service.OperatorSetDocument(board + "/aaa", Json::Object({{"nickname", "Ada"}, {"score", 1600}}));
    service.OperatorSetDocument(board + "/bbb", Json::Object({{"nickname", "Bo"}, {"score", 1400}}));
    service.OperatorSetDocument("arena_npcs/npc_1", Json::Object({{"nickname", "Sentinel"}, {"score", 1500}}));
    service.OperatorSet("blocked/bbb", Json::Object({{"reason", "a cheat"}}));

    const Browser vic = SignedIn(service, "vic", "vic's secret");
    const std::string page = Get(service, vic, "/console/boards").body;
    const size_t table = page.find("<table id=\"arena-1\">");
    ASSERT_NE(table, std::string::npos);
    const std::string arena = page.substr(table, page.find("</table>", table) - table);
    // The blocked player keeps a row, so that operators can see him, but has a dash for a place
    // and uses up no number.
    EXPECT_THAT(arena, HasSubstr("<tr><td>1</td><td>Ada</td><td>1,600</td></tr>"
                                 "<tr><td>2</td><td>Sentinel (stand-in)</td><td>1,500</td></tr>"
                                 "<tr><td>-</td><td>Bo (Blocked)</td><td>1,400</td></tr>"));
}

}  // namespace
}  // namespace vorlane::backend
