/*
 * Checks the path-and-value database as a client meets it: which writes the rules let through,
 * what listeners hear and when, and how transactions, pushes, outages, injected faults and
 * scripted answers behave. The fixture signs in one guest and gives him a node of his own, and
 * most tests act through that device. OperatorSet and OperatorGet work from the server's side,
 * also on paths that the user may not write. Listeners and callbacks are answered later and not
 * inside the call, so a test lets the device settle or update, and at times moves the clock,
 * before it looks at what was heard.
 */
#include "base/Format.h"
#include "base/Strings.h"
#include "engine/Errors.h"
#include "support/CloudTestbed.h"

namespace vorlane {
namespace {

using Effect = CloudFault::Effect;

class CloudDatabaseTest : public CloudTestbed {
protected:
    // Members are initialised in the order they are declared: uid needs the device to sign in, and
    // node needs uid, so the three must keep this order.
    TestDevice& device = NewDevice();
    const std::string uid = device.SignInAsGuest();
    /// A node that the user may write freely.
    const std::string node = "saves_prev/" + uid;
};
VORLANE_TEST_BOTH_BACKENDS(CloudDatabaseTest);

TEST_P(CloudDatabaseTest, KeepsKindsAndOrdersChildrenByKey) {
    // Numbers keep their kind: 1.0 stays a decimal, and 9007199254740993, which is 2^53 + 1 and
    // has no exact double, comes back whole. Keys that are integers sort by value and ahead of the
    // others, so "2" stands before "10". The empty object and the null child leave nothing behind,
    // while the null inside the list keeps its place.
    ASSERT_TRUE(device
                    .Set(node, R"({"z":1.0,"10":"1","2":true,"big":9007199254740993,"list":[1,null,{"a":2}],
                                     "empty":{},"gone":null})"_json)
                    .Ok());
    EXPECT_EQ(device.Read(node).value.Dump(),
              R"({"2":true,"10":"1","big":9007199254740993,"list":[1,null,{"a":2}],"z":1.0})");

    // Keys of an update may be paths of their own. "list/2/a" reaches into the third element of
    // the list, "z/inner" turns the number at z into an object, and the null removes big.
    ASSERT_TRUE(device.UpdateNode(node, R"({"list/2/a":3,"z/inner":4,"big":null})"_json).Ok());
    EXPECT_EQ(device.Read(node + "/list/2/a").value, 3);
    EXPECT_EQ(device.Read(node + "/z").value, R"({"inner":4})"_json);
    // Reading a node that is not there succeeds without a value, so callers have to ask Exists as
    // well as Ok.
    const CloudResult absent = device.Read(node + "/big");
    EXPECT_TRUE(absent.Ok() && !absent.Exists());
}

TEST_P(CloudDatabaseTest, AnUpdateAtTheRootHappensWholeOrNotAtAll) {
    Json update = Json::Object(
        {{node + "/s0", Json::Object({{"ts", ServerTimestamp()}})}, {"saves_prev_meta/" + uid, ServerTimestamp()}});
    // The bad entry goes into a copy, so that update itself stays valid for the second attempt.
    // Text where sver is expected makes the rules refuse that one path, and the two good entries
    // must fall with it.
    const Json withStaleSave = Json(update).Set("saves/" + uid + "/sver", "not a version");
    EXPECT_TRUE(device.UpdateNode("", withStaleSave).Refused());
    EXPECT_FALSE(device.Read(node).Exists());

    ASSERT_TRUE(device.UpdateNode("", update).Ok());
    EXPECT_EQ(device.Read(node + "/s0/ts").value, Clock::UnixMs());
    EXPECT_EQ(device.Read("saves_prev_meta/" + uid).value, Clock::UnixMs());
}

TEST_P(CloudDatabaseTest, RefusesWhatNoRuleAllows) {
    const std::string other = NewDevice().SignInAsGuest();
    // Writing is refused for all rows; readable says whether reading is too. The right to read
    // hangs on the very path asked for: "config/combat" may be read though "config" around it may
    // not, and the user's own entry under "blocked" though not another's.
    const struct {
        std::string path;
        bool readable;
    } unwritable[] = {
        {"config/combat", true},
        {"maintenance", true},
        {"blocked/" + uid, true},
        {"saves/demo_review", true},
        {"config/servers/s2/qa/" + uid, true},
        {"config/servers/s2/qa", false},
        {"config", false},
        {"", false},
        {"saves", false},
        {"saves/" + other, false},
        {"saves/" + other + "_s2/sver", false},
        {"saves/" + uid + "_s3", false},
        {"sessions/" + other, false},
        {"saves_prev/" + other, false},
        {"saves_archive/gen1/" + other, false},
        {"blocked/" + other, false},
        {"characters/" + uid + "_s2", false},
        {"nicknames", false},
        {"unheard_of", false},
    };
    for (const auto& [path, readable] : unwritable) {
        EXPECT_EQ(device.Read(path).code, readable ? CloudErrorCode::None : CloudErrorCode::PermissionDenied) << path;
        // Writing null is how a node is deleted, so the table also shows that a deletion needs the
        // right to write. The message has to mention permission, which callers may look for.
        const CloudResult removal = device.Set(path, nullptr);
        EXPECT_TRUE(removal.Refused() && Contains(removal.message, "permission")) << path;
    }
    EXPECT_TRUE(NewDevice().Read("config/combat/enabled").value.AsBool()) << "tuning needs no sign-in";
}

TEST_P(CloudDatabaseTest, ListenersHearTheStartAndEachChangeAboveOrBelow) {
    Answers heard;
    CloudListener listener = device.database.Listen("config/test/inner", heard.Callback());
    EXPECT_TRUE(heard.all.empty()) << "never inside the call";
    device.Settle();

    // Five writes add three answers to the first null. Setting the same value again tells nothing,
    // and "innermost" shares letters with "inner" but no path. A write above the node is heard as
    // the part that lies at the node: {"inner":2} gives 2, and removing the parent gives null.
    // Nothing is merged on the way, though the device settles just once.
    service->OperatorSet("config/test/inner/a", 1);
    service->OperatorSet("config/test/inner/a", 1);
    service->OperatorSet("config/test/innermost", 5);
    service->OperatorSet("config/test", R"({"inner":2})"_json);
    service->OperatorSet("config/test", nullptr);
    device.Settle();
    EXPECT_EQ(heard.Values(), R"([null,{"a":1},2,null])"_json);

    // The change is made before the listener detaches, but its answer has not been delivered yet.
    // Detach must drop it, so the count stays at four.
    service->OperatorSet("config/test/inner", 3);
    listener.Detach();
    device.Settle();
    EXPECT_EQ(heard.all.size(), 4u);
}

// Told only what changed, the listener of children still hands on the whole node, also across an outage.
TEST_P(CloudDatabaseTest, AListenerOfChildrenHearsTheSameNodesAsAWholeOne) {
    // The plain listener is the yardstick: both watch one node through the same changes, and their
    // answers must agree one by one.
    Answers whole, children;
    const CloudListener plain = device.database.Listen("config/test", whole.Callback());
    const CloudListener parts = device.database.ListenToChildren("config/test", children.Callback());
    device.Settle();
    service->OperatorSet("config/test/a", 1);
    service->OperatorSet("config/test/b", R"({"c":2})"_json);
    service->OperatorSet("config/test/a", nullptr);
    // Replacing the object by a bare value and that by another object makes the listener of
    // children drop what it had gathered, twice. A leftover "b" would show in the answer {"d":3}.
    service->OperatorSet("config/test", "flat");
    service->OperatorSet("config/test", R"({"d":3})"_json);
    device.Settle();
    device.SetOffline(true);
    // Written while the device is away, so no change message reaches it. On its return both
    // listeners hear {"d":3,"e":4} once, without a repeat of {"d":3}. The removals that follow
    // build on that state and end in null when the last child goes.
    service->OperatorSet("config/test/e", 4);
    device.SetOffline(false);
    device.Settle();
    service->OperatorSet("config/test/d", nullptr);
    service->OperatorSet("config/test/e", nullptr);
    device.Settle();

    EXPECT_EQ(children.Values(), whole.Values());
    EXPECT_EQ(children.Values(),
              R"([null,{"a":1},{"a":1,"b":{"c":2}},{"b":{"c":2}},"flat",{"d":3},{"d":3,"e":4},{"e":4},null])"_json);
}

// A chat keeps its newest lines by their time: one that is older than all of them is written and pushed out at once,
// and its listeners of children hear it as passed, while the node they hand on stays as it was.
TEST_P(CloudDatabaseTest, AListenerOfChildrenHearsAChatLineThatWasPushedOutAsItCame) {
    // Written as the operator, to put the user into the guild whose chat he listens to and pushes
    // to below.
    service->OperatorSetDocument("guilds/g1/members/" + uid, R"({"role":"leader"})"_json);
    Json kept = Json::Object();
    // Lines that the operator dated after the server's time, as a clock set back would leave them.
    const std::int64_t later = Clock::UnixMs() + 3'600'000;
    // Fifty lines, l10 to l59, whose keys are equally long so that the order of keys is also that
    // of times. They lie an hour and 10 to 59 milliseconds ahead of the clock, so the line pushed
    // below, stamped with the server's time, is the oldest of fifty-one and the one to go.
    for (int line = 10; line < 60; ++line) {
        kept.Set(Format("l{0}", line),
                 Json::Object({{"uid", "other"}, {"msg", Format("line {0}", line)}, {"ts", later + line}}));
    }
    service->OperatorSet("chat/guild/g1", kept);
    Answers heard;
    const CloudListener lines = device.database.ListenToChildren("chat/guild/g1", heard.Callback());
    device.Settle();

    const Json late = Json::Object({{"uid", uid}, {"msg", "late"}, {"ts", ServerTimestamp()}});
    const CloudResult pushed = device.Await([&](auto done) { device.database.Push("chat/guild/g1", late, done); });
    ASSERT_TRUE(pushed.Ok()) << pushed.message;
    // The key is made by the push, and passed is keyed by it, so it has to be taken from the
    // answer.
    const std::string key = pushed.value["key"].AsText();
    device.Settle();
    EXPECT_EQ(device.Read("chat/guild/g1").value, kept) << "the line went as it came";
    ASSERT_EQ(heard.all.size(), 2);
    EXPECT_EQ(heard.all[0].value, kept);
    EXPECT_TRUE(heard.all[0].passed.IsNull());
    EXPECT_EQ(heard.all[1].value, kept);
    ASSERT_EQ(heard.all[1].passed.Size(), 1) << heard.all[1].passed.Dump();
    EXPECT_EQ(heard.all[1].passed[key]["msg"], "late");
    EXPECT_EQ(heard.all[1].passed[key]["ts"], Clock::UnixMs());
}

TEST_P(CloudDatabaseTest, AnOutageFailsRequestsAndListenersComeBackAfterIt) {
    Answers connected;
    Answers heard;
    const CloudListener state = device.database.Listen(CloudDatabase::kConnectedPath, connected.Callback());
    const CloudListener listener = device.database.Listen(node, heard.Callback());
    device.Settle();

    device.SetOffline(true);
    // A write made offline fails and is not kept for later: the listener below hears "meanwhile"
    // and never "lost".
    EXPECT_EQ(device.Set(node, "lost").code, CloudErrorCode::Unavailable);
    EXPECT_FALSE(device.Fetch({device.Url("/health")}).Answered());
    service->OperatorSet(node, "meanwhile");
    device.SetOffline(false);
    device.Settle();

    // The listener on the connection hears the outage itself. The one on the data gets no error
    // for it, just the value found on coming back.
    EXPECT_EQ(connected.Values(), "[true,false,true]"_json);
    EXPECT_EQ(heard.Values(), R"([null,"meanwhile"])"_json);
}

TEST_P(CloudDatabaseTest, ATransactionRunsAgainWhenAnotherWriterCameBetween) {
    Json seen = Json::Array();
    // The function may run more than once and must bear that. The first run is given null, and the
    // operator writes 10 during it, so its result cannot land; the second is given 10, and its 11
    // does. The operator writes in the first run alone, or every run would be overtaken in its
    // turn.
    const auto increment = [&](const Json& current) -> std::optional<Json> {
        seen.Push(current);
        if (seen.Size() == 1) service->OperatorSet(node, 10);
        return current.AsInt() + 1;
    };
    EXPECT_EQ(device.Await([&](auto done) { device.database.RunTransaction(node, increment, done); }).value, 11);
    EXPECT_EQ(seen, "[null,10]"_json);

    // Returning no value gives the transaction up: it ends as Aborted and the node keeps its 11.
    const auto abort = [](const Json&) { return std::nullopt; };
    EXPECT_EQ(device.Await([&](auto done) { device.database.RunTransaction(node, abort, done); }).code,
              CloudErrorCode::Aborted);
    EXPECT_EQ(device.Read(node).value, 11);
}

TEST_P(CloudDatabaseTest, PushedEntriesKeepTheirOrderAndCannotBeRewritten) {
    const std::string log = "mileage_log/" + uid;
    std::string key;
    for (int i = 0; i < 20; ++i) {
        // The test does not move the clock between pushes, so it does not lean on passing time to
        // put the keys in order. After the loop key is that of the last entry.
        key = device.Await([&](auto done) { device.database.Push(log, i, done); }).value["key"].AsText();
    }
    ASSERT_FALSE(key.empty());
    // The log can be added to but not changed, even by its owner.
    EXPECT_TRUE(device.Set(log + '/' + key, 99).Refused());

    const Json entries = service->OperatorGet(log);
    ASSERT_EQ(entries.Size(), 20u);
    // Members come in the order of their keys, so the value at i is i only if each push got a
    // greater key than the one before.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(entries.Members()[i].value, i);
}

TEST_P(CloudDatabaseTest, InjectedFaultsHitOnlyTheChosenRequest) {
    // LoseReply and LoseRequest look the same to the caller, DeadlineExceeded after 30 seconds,
    // yet the first has written and the second has not. A caller cannot tell from that code
    // whether to write again. Delay writes at once and holds back just the answer, here for 25
    // seconds.
    const struct {
        Effect effect;
        bool lands;
        double answeredAfter;
        CloudErrorCode code;
    } cases[] = {
        {Effect::Fail, false, 0, CloudErrorCode::Unavailable},
        {Effect::Delay, true, 25, CloudErrorCode::None},
        {Effect::LoseReply, true, 30, CloudErrorCode::DeadlineExceeded},
        {Effect::LoseRequest, false, 30, CloudErrorCode::DeadlineExceeded},
    };
    for (const auto& [effect, lands, answeredAfter, code] : cases) {
        SCOPED_TRACE(static_cast<int>(effect));
        // With skip = 1 the first matching write, "before", passes and the second, "after", meets
        // the fault. Reads are another operation and go through, which lets the test look at the
        // node while the answer is still out.
        device.Faults().Add(
            {.operation = "db.set", .target = "saves_prev/", .effect = effect, .seconds = 25, .skip = 1});
        ASSERT_TRUE(device.Set(node, "before").Ok());

        Answers answers;
        device.database.Set(node, "after", answers.Callback());
        EXPECT_EQ(device.Read(node).value, lands ? "after" : "before");
        EXPECT_EQ(answers.all.empty(), answeredAfter > 0);
        // The extra hundredth of a second carries the clock just past the moment the answer is
        // due. Moving the clock delivers nothing by itself; the update after it does.
        clock.AdvanceSeconds(answeredAfter + 0.01);
        device.Update();
        ASSERT_EQ(answers.all.size(), 1u);
        EXPECT_EQ(answers.all[0].code, code);
    }
}

TEST_P(CloudDatabaseTest, TheRecorderKeepsEachRequestAsMadeAndAScriptAnswersInTheServersPlace) {
    CloudRecorder& recorder = device.Recorder();
    ASSERT_TRUE(device.Set(node, "unseen").Ok());
    EXPECT_TRUE(recorder.Calls().empty()) << "nothing is kept until recording is on";

    recorder.SetRecording(true);
    ASSERT_TRUE(device.Set(node, "before").Ok());
    clock.AdvanceSeconds(2);
    EXPECT_EQ(device.Call("noSuchFunction", R"({"n": 1})"_json).code, CloudErrorCode::NotFound);
    const std::vector<CloudCall> calls = recorder.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].operation, "db.set");
    EXPECT_EQ(calls[0].target, node);
    EXPECT_EQ(calls[0].payload, Json::Object({{"path", node}, {"value", "before"}})) << "without the id or token";
    EXPECT_EQ(calls[1].operation, "call");
    EXPECT_EQ(calls[1].target, "noSuchFunction");
    EXPECT_EQ(calls[1].payload, R"({"n": 1})"_json) << "a function's data alone";
    EXPECT_DOUBLE_EQ(calls[1].at - calls[0].at, 2);

    // In place of the server, which never hears of it; the second write after the script goes through.
    recorder.Script({.operation = "db.set", .target = node, .code = CloudErrorCode::Aborted, .message = "contended"});
    const CloudResult refused = device.Set(node, "scripted");
    EXPECT_EQ(refused.code, CloudErrorCode::Aborted);
    EXPECT_EQ(refused.message, "contended");
    EXPECT_EQ(device.Read(node).value, "before");
    recorder.Script({.operation = "call", .target = "noSuchFunction", .value = R"({"made": "up"})"_json, .skip = 1});
    EXPECT_EQ(device.Call("noSuchFunction").code, CloudErrorCode::NotFound) << "skipped";
    const CloudResult madeUp = device.Call("noSuchFunction");
    EXPECT_TRUE(madeUp.Ok());
    EXPECT_EQ(madeUp.value, R"({"made": "up"})"_json);
    EXPECT_EQ(device.Call("noSuchFunction").code, CloudErrorCode::NotFound) << "used up";

    // Carried out: the server acts, and the device hears the script.
    recorder.Script({.operation = "db.set", .value = "heard", .carriedOut = true});
    // The script names no target, and the write to node takes it all the same. The two values
    // differ on purpose: "heard" is the script's, while "done" is what the server stored.
    EXPECT_EQ(device.Set(node, "done").value, "heard");
    EXPECT_EQ(device.Read(node).value, "done");

    // Offline nothing reaches the server, so the script waits for a request that does.
    recorder.Script({.operation = "db.read", .target = node, .value = "scripted"});
    device.SetOffline(true);
    EXPECT_EQ(device.Read(node).code, CloudErrorCode::Unavailable);
    device.SetOffline(false);
    EXPECT_EQ(device.Read(node).value, "scripted");

    // Web requests too.
    recorder.Script({.operation = "http", .target = "/notice/", .value = R"({"id": "scripted"})"_json});
    // The script's target is only a part of the address, and still matches the full one that is
    // recorded below. It sets no status, and the page arrives with 200 and the script's value as
    // its body.
    const HttpResponse page = device.Fetch({device.Url("/notice/latest.json"), "POST", {}, "asked"});
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(Json::Parse(page.body).value_or(Json()), R"({"id": "scripted"})"_json);
    const std::vector<CloudCall> fetched = recorder.Calls("http");
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched[0].target, device.Url("/notice/latest.json"));
    EXPECT_EQ(fetched[0].payload, R"({"method": "POST", "body": "asked"})"_json);

    // Calls selects by the start of the operation and by target. The seven are three writes,
    // "before", "scripted" and "done", and four reads. Scripted requests count, and so does the
    // read made offline; the write before recording began does not.
    EXPECT_EQ(recorder.Calls("db.", node).size(), 7u);
    device.Forget();
    EXPECT_TRUE(recorder.Calls().empty());
    EXPECT_FALSE(recorder.IsRecording());
}

TEST_P(CloudDatabaseTest, InLockstepAnswersComeInTheNextUpdateEvenWhenOneThrows) {
    TestDevice& fresh = NewDevice();
    Answers answers;
    // The faulty callback is asked for first, so an exception that escaped would cut off the
    // answer behind it. One update must deliver both answers, and the exception ends up in Errors.
    fresh.database.Read("notice", [](const CloudResult&) { throw std::runtime_error("a faulty callback"); });
    fresh.database.Read("save_gz/enabled", answers.Callback());
    fresh.Update();
    EXPECT_EQ(answers.Values(), "[true]"_json);
    EXPECT_EQ(Errors::Take().size(), 1u);
}

TEST_P(CloudDatabaseTest, BadWritesGetAClearErrorAndChangeNothing) {
    // The text alone fills the limit, so with the path and the rest of the request around it the
    // write is too large.
    EXPECT_EQ(device.Set(node, std::string(backend::kMaxRequestBytes, 'x')).code, CloudErrorCode::ResourceExhausted);
    // One key with a slash spoils the whole write: "fine" is not stored either, as the read below
    // shows. A path with ".." is an invalid argument too, not a way to another node.
    EXPECT_EQ(device.Set(node, R"({"fine":1,"a/b":2})"_json).code, CloudErrorCode::InvalidArgument);
    EXPECT_EQ(device.Set(node + "/../x", 1).code, CloudErrorCode::InvalidArgument);
    EXPECT_FALSE(device.Read(node).Exists());

    // 1 << 20 is 1,048,576 characters, a large value that still has to pass whole in both
    // directions.
    const std::string large(1 << 20, 'x');
    ASSERT_TRUE(device.Set(node, large).Ok());
    // EXPECT_EQ would print both megabyte texts on a mismatch.
    EXPECT_TRUE(device.Read(node).value == large);
}

}  // namespace
}  // namespace vorlane
