// Several services over one PostgreSQL database, as the nodes of one shared server are.

#include <gmock/gmock.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "backend/ErrorCode.h"
#include "backend/Service.h"
#include "backend/functions/arena/Arena.h"
#include "base/Clock.h"
#include "base/DateTime.h"
#include "base/Format.h"
#include "support/PostgresCluster.h"

namespace vorlane::backend {
namespace {

using namespace std::chrono_literals;

/// A device's connection to one node: it takes the replies and the events that come.
class Connection final : public Peer {
public:
    // The node answers from threads of its own while the test waits, so the lists are touched only
    // with the mutex held.
    void Reply(std::string text) override {
        const std::lock_guard lock(mutex);
        replies.push_back(Json::Parse(text).value());
        // Replies and events share one condition variable, so this may also wake a wait for the
        // other kind; the predicates in the two waits check again and go back to sleep.
        changed.notify_all();
    }
    void Notify(std::string text) override {
        const std::lock_guard lock(mutex);
        events.push_back(Json::Parse(text).value());
        changed.notify_all();
    }
    // A drop is kept among the replies, so a test that awaits an answer gets the text "dropped" at
    // once instead of sitting out the whole wait. It also counts as one reply in AwaitReply.
    void Drop() override { Reply(R"({"dropped":true})"); }

    /// Waits for the `count`th event, at most far longer than it should ever take.
    Json AwaitEvent(size_t count) {
        // Counts from 1: AwaitEvent(2) gives events[1]. Earlier events stay in the list, so the
        // same one can be asked for again. After 30 seconds without it the answer is a null Json,
        // which the test's own comparison then has to catch.
        std::unique_lock lock(mutex);
        changed.wait_for(lock, 30s, [&] { return events.size() >= count; });
        return events.size() >= count ? events[count - 1] : Json();
    }
    Json AwaitReply(size_t count) {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, 30s, [&] { return replies.size() >= count; });
        return replies.size() >= count ? replies[count - 1] : Json();
    }

private:
    // Guards both lists below; the waits release it while they sleep, so the node can add to the
    // lists.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Json> replies;
    std::vector<Json> events;
};

// Lets the tests write a message as a raw string. The text must be valid JSON, as the result of
// the parse is taken unchecked by value().
Json operator""_json(const char* text, size_t size) {
    return Json::Parse({text, size}).value();
}

// Reads the number under error.code; the tests take ErrorCode::None as the sign that a request
// went through.
ErrorCode CodeOf(const Json& reply) {
    return static_cast<ErrorCode>(reply["error"]["code"].AsInt());
}

// Each test has a schema of its own, and all its nodes store in that schema, so what one node
// writes another can find, while the tests do not see each other's entries.
class SeveralNodesTest : public testing::Test {
protected:
    /// Starts `count` nodes at the same moment.
    void StartNodes(size_t count, const ServiceOptions& options = {}) {
        // Every node is built on a thread of its own, so they all open the same, at first empty,
        // schema together and have to get along while it is being set up.
        std::vector<std::future<std::unique_ptr<Service>>> starting;
        for (size_t node = 0; node < count; ++node) {
            // Each node takes a copy of the options, into which the test's schema is put whatever
            // store the caller named. The lambda copies it again, as this variable is gone once
            // the loop moves on.
            ServiceOptions own = options;
            own.storeUrl = schema.Url();
            starting.push_back(std::async(std::launch::async, [own] { return std::make_unique<Service>(own); }));
        }
        // Nodes are added in the order they were started, whichever was ready first, and a later
        // call adds behind them: after StartNodes(3), the one node of StartNodes(1) has index 3.
        // get() also passes on an exception thrown while a node was starting.
        for (auto& started : starting) nodes.push_back(started.get());
    }

    /// Sends one message through `node` on a connection of its own and waits for the reply.
    Json Ask(size_t node, const Json& message) {
        // With a connection used for nothing else, the first reply can only be the one to this
        // message. Silence gives a null Json after the wait.
        const auto connection = std::make_shared<Connection>();
        nodes.at(node)->Submit(connection, message.Dump());
        return connection->AwaitReply(1);
    }

    /// Sends the message to every node at once and gives their replies in the nodes' order.
    std::vector<Json> AskAllAtOnce(const std::function<Json(size_t node)>& message) {
        // All texts are made before the first is sent, so the submits follow each other with as
        // little as possible between them and the nodes work on them side by side.
        std::vector<std::shared_ptr<Connection>> connections;
        std::vector<std::string> texts;
        for (size_t node = 0; node < nodes.size(); ++node) {
            connections.push_back(std::make_shared<Connection>());
            texts.push_back(message(node).Dump());
        }
        for (size_t node = 0; node < nodes.size(); ++node) nodes[node]->Submit(connections[node], texts[node]);
        std::vector<Json> replies;
        // The replies are gathered by node and not by arrival, so replies[1] is node 1's answer
        // even where it came first.
        for (const auto& connection : connections) replies.push_back(connection->AwaitReply(1));
        return replies;
    }

    // What a sign-in gives: the uid names the player's own paths, the token goes with each
    // request, and the refresh token is for auth.refresh and auth.signOut.
    struct Guest {
        std::string uid;
        std::string token;
        std::string refreshToken;
    };
    Guest SignIn(size_t node) {
        const Json value = Ask(node, R"({"id":1,"op":"auth.anonymous"})"_json)["value"];
        return {value["user"]["uid"].AsText(), value["token"].AsText(), value["refreshToken"].AsText()};
    }

    // Declared before the nodes and so destroyed after them: the services are gone before their
    // schema is.
    PostgresCluster::Schema schema{PostgresCluster::Shared()};
    std::vector<std::unique_ptr<Service>> nodes;
};

TEST_F(SeveralNodesTest, ATokenOfOneNodeIsGoodAtEveryOtherAndASignOutAtOneHoldsAtAll) {
    StartNodes(3);
    const Guest guest = SignIn(0);
    // Gives only the code, since the question here is whether the node accepts the token.
    const auto hello = [&](size_t node, const std::string& token) {
        return CodeOf(Ask(node, Json::Object({{"id", 2}, {"op", "hello"}, {"protocol", 1}, {"token", token}})));
    };
    for (size_t node = 0; node < nodes.size(); ++node) EXPECT_EQ(hello(node, guest.token), ErrorCode::None) << node;

    // Sends the guest's first refresh token each time, once while it holds and once after the
    // sign-out, so the two answers can be compared.
    const auto refresh = [&](size_t node) {
        return Ask(node, Json::Object({{"id", 3}, {"op", "auth.refresh"}, {"refreshToken", guest.refreshToken}}));
    };
    // Three nodes take part: node 0 gave the refresh token, node 1 takes it for a new token, and
    // node 2 accepts that one.
    const Json refreshed = refresh(1);
    ASSERT_EQ(CodeOf(refreshed), ErrorCode::None) << refreshed.Dump();
    EXPECT_EQ(hello(2, refreshed["value"]["token"].AsText()), ErrorCode::None);

    // The sign-out goes through node 2 and the refusal is looked for at node 0, so it has to pass
    // through the database.
    EXPECT_EQ(CodeOf(Ask(2, Json::Object({{"id", 4}, {"op", "auth.signOut"}, {"refreshToken", guest.refreshToken}}))),
              ErrorCode::None);
    EXPECT_EQ(CodeOf(refresh(0)), ErrorCode::Unauthenticated);

    // A node started later signs with the same key.
    StartNodes(1);
    // Index 3 is the node just started. The sign-out ended the refresh token, yet the token given
    // at the sign-in still passes here.
    EXPECT_EQ(hello(3, guest.token), ErrorCode::None);
}

TEST_F(SeveralNodesTest, NodesWhoseOwnClocksDisagreeGiveTheTimeOfTheDatabase) {
    constexpr int64_t kHour = 3'600'000;
    // One node an hour ahead, one right and one an hour behind. The skew is captured by value, as
    // the clock is called long after this turn of the loop.
    for (const int64_t skew : {kHour, int64_t{0}, -kHour}) {
        nodes.push_back(std::make_unique<Service>(
            ServiceOptions{.storeUrl = schema.Url(), .ownClock = [skew] { return Clock::UnixMs() + skew; }}));
    }
    const auto serverTime = [&](size_t node) {
        return Ask(node, R"({"id":1,"op":"hello","protocol":1})"_json)["value"]["serverTime"].AsInt64();
    };
    // The database runs on this machine, so its clock is this one's.
    for (size_t node = 0; node < nodes.size(); ++node) {
        // Two seconds leave room for the request itself, while a node that gave its own skewed
        // time would be 3,600,000 ms off.
        EXPECT_NEAR(static_cast<double>(serverTime(node)), static_cast<double>(Clock::UnixMs()), 2000) << node;
    }
}

TEST_F(SeveralNodesTest, AWriteThroughOneNodeReachesTheListenersOfTheOthers) {
    StartNodes(2);
    const Guest guest = SignIn(0);
    const std::string save = "saves/" + guest.uid;
    const auto listening = std::make_shared<Connection>();
    // The listener sits at node 1 and the writes below go through node 0. The number 5 is the
    // device's own choice and comes back with each event, which tells apart several listeners on a
    // connection.
    nodes[1]->Submit(
        listening,
        Json::Object(
            {{"id", 1}, {"op", "db.listen"}, {"token", guest.token}, {"listener", 5}, {"path", save + "/payload"}})
            .Dump());
    // Nothing is saved yet, so the value is null. Waiting for the reply also puts the listener in
    // place before the first write; otherwise that write could come too early to be an event.
    ASSERT_EQ(listening->AwaitReply(1)["value"], Json());
    const auto tuning = std::make_shared<Connection>();
    // This one sends no token: the entry under config can be followed without signing in.
    nodes[1]->Submit(tuning, R"({"id":1,"op":"db.listen","listener":6,"path":"config/pip"})");
    tuning->AwaitReply(1);

    // The write is to the whole save, while the listener follows only its payload: the event
    // brings "first" and not the object around it.
    const Json written = Ask(0, Json::Object({{"id", 2},
                                              {"op", "db.set"},
                                              {"token", guest.token},
                                              {"path", save},
                                              {"value", Json::Object({{"sver", 1}, {"payload", "first"}})}}));
    ASSERT_EQ(CodeOf(written), ErrorCode::None) << written.Dump();
    EXPECT_EQ(listening->AwaitEvent(1), Json::Object({{"listener", 5}, {"value", "first"}}));

    // A write by the operator has to reach the other node's listeners just as a device's does.
    nodes[0]->OperatorSet("config/pip", Json::Object({{"enabled", true}}));
    EXPECT_EQ(tuning->AwaitEvent(1)["value"]["enabled"], Json(true));

    // A write that changes nothing the listener follows tells it nothing; the next that does is heard.
    Ask(0,
        Json::Object({{"id", 3}, {"op", "db.set"}, {"token", guest.token}, {"path", save + "/other"}, {"value", 1}}));
    Ask(0,
        Json::Object(
            {{"id", 4}, {"op", "db.set"}, {"token", guest.token}, {"path", save + "/payload"}, {"value", "second"}}));
    // Had the write to "other" been told, it would be the second event and "second" the third, so
    // this one check covers the silence as well.
    EXPECT_EQ(listening->AwaitEvent(2)["value"], "second");
}

TEST_F(SeveralNodesTest, TwoNodesTakingTheSameSaveVersionAtOnceGiveOneWinnerAndOneRefusal) {
    StartNodes(2);
    const Guest guest = SignIn(0);
    const std::string save = "saves/" + guest.uid;
    // The save starts at version 0, so that each round below offers the next version, from 1 to
    // 12.
    ASSERT_EQ(CodeOf(Ask(0, Json::Object({{"id", 1},
                                          {"op", "db.set"},
                                          {"token", guest.token},
                                          {"path", save},
                                          {"value", Json::Object({{"sver", 0}, {"wid", "start"}})}}))),
              ErrorCode::None);

    std::string lastWinner;
    for (int version = 1; version <= 12; ++version) {
        // Both nodes offer the same version and differ only in wid: in round 5 these are "node0-5"
        // and "node1-5". The wid later shows whose write was kept.
        const std::vector<Json> replies = AskAllAtOnce([&](size_t node) {
            const std::string wid = "node" + std::to_string(node) + "-" + std::to_string(version);
            return Json::Object({{"id", version},
                                 {"op", "db.set"},
                                 {"token", guest.token},
                                 {"path", save},
                                 {"value", Json::Object({{"sver", version}, {"wid", wid}})}});
        });
        int winners = 0;
        for (size_t node = 0; node < replies.size(); ++node) {
            const ErrorCode code = CodeOf(replies[node]);
            // The loser finds the version already taken and is refused by the rule for saves. Any
            // other code, such as an internal error from the clash in the database, would be a
            // failure.
            EXPECT_THAT(code, testing::AnyOf(ErrorCode::None, ErrorCode::PermissionDenied)) << replies[node].Dump();
            if (code != ErrorCode::None) continue;
            ++winners;
            lastWinner = "node" + std::to_string(node) + "-" + std::to_string(version);
        }
        EXPECT_EQ(winners, 1) << "version " << version;
    }
    // What is stored must be the write whose device was told None, not merely one of the two. It
    // is read through node 1, whichever node won.
    EXPECT_EQ(nodes[1]->OperatorGet(save), Json::Object({{"sver", 12}, {"wid", lastWinner}}));
}

TEST_F(SeveralNodesTest, SwapsOfOneEntryThroughTwoNodesAtOnceEachCountOnceAndOnlyWhenTold) {
    // Each node's batch runs while the commit of the one before it is under way. Where the other node's transaction
    // undoes that one, the batch behind it is undone too and both run again: a swap counts once, and only where its
    // device was told that it did.
    StartNodes(2);
    const Guest guest = SignIn(0);
    const std::string path = "saves_prev/" + guest.uid + "/count";
    ASSERT_EQ(CodeOf(Ask(0, Json::Object(
                                {{"id", 1}, {"op", "db.set"}, {"token", guest.token}, {"path", path}, {"value", 0}}))),
              ErrorCode::None);
    // Two nodes with three devices of ten swaps each make 60 swaps that must count.
    constexpr int kDevicesEachNode = 3, kSwapsEach = 10;
    // All six device threads add to it, hence atomic.
    std::atomic<int> told = 0;
    std::vector<std::thread> devices;
    for (size_t device = 0; device < 2 * kDevicesEachNode; ++device) {
        devices.emplace_back([&, device] {
            const auto connection = std::make_shared<Connection>();
            // What this device believes the entry holds, sent as the expected value.
            int64_t seen = 0;
            size_t asked = 0;
            // Only a swap that went through brings the loop forward, so each device goes on until
            // it has ten, however often another is faster.
            for (int swapped = 0; swapped < kSwapsEach;) {
                // Even devices go through node 0 and odd ones through node 1. An example: with 7
                // seen, the device asks for 7 to become 8; if the entry is already at 9, the reply
                // says so and the next attempt is 9 to 10.
                nodes[device % 2]->Submit(connection, Json::Object({{"id", static_cast<int64_t>(++asked)},
                                                                    {"op", "db.swap"},
                                                                    {"token", guest.token},
                                                                    {"path", path},
                                                                    {"expected", seen},
                                                                    {"value", seen + 1}})
                                                          .Dump());
                // The connection is kept for all of the device's requests, so the reply to wait
                // for is the one with the number of the last request.
                const Json reply = connection->AwaitReply(asked);
                // A failed ASSERT in here leaves only this thread's function. The device then
                // stops short of its ten, and the total below does not come out either.
                ASSERT_EQ(CodeOf(reply), ErrorCode::None) << reply.Dump();
                ASSERT_EQ(reply["id"].AsInt(), static_cast<int64_t>(asked)) << "one reply a request, in order";
                if (reply["value"]["swapped"].AsBool()) {
                    ++seen;
                    ++swapped;
                    ++told;
                } else {
                    seen = reply["value"]["value"].AsInt();
                }
            }
        });
    }
    for (std::thread& device : devices) device.join();
    // Both totals are needed. A swap stored without its device being told would put the entry
    // above the count, and one told but undone would leave it below.
    EXPECT_EQ(told, 2 * kDevicesEachNode * kSwapsEach);
    EXPECT_EQ(nodes[1]->OperatorGet(path), Json(told.load()));
}

// Both nodes take a few swaps of one entry at once, each node's in one batch, whose commit goes ahead: the batch that
// meets the other node's at its commit runs again in halves, the last of which goes ahead in turn. Though no more work
// comes after it, every swap is answered, and one of each round's swaps counts.
TEST_F(SeveralNodesTest, SwapsUndoneAtTheirCommitAreAnsweredWhenNoMoreWorkComes) {
    StartNodes(2);
    const Guest guest = SignIn(0);
    const std::string path = "saves_prev/" + guest.uid + "/count";
    // Takes the fields by value and adds what every request of this test has in common.
    const auto message = [&](int64_t id, const char* op, Json fields) {
        fields.Set("id", id);
        fields.Set("op", op);
        fields.Set("token", guest.token);
        fields.Set("path", path);
        return fields;
    };
    constexpr int kRounds = 12;
    constexpr int kEachNode = 4;
    for (int round = 0; round < kRounds; ++round) {
        // Puts the entry back to 0 through each node in turn, and waits for the answer, so that
        // all of the round's swaps start from the same value.
        ASSERT_EQ(CodeOf(Ask(round % 2, message(1, "db.set", Json::Object({{"value", 0}})))), ErrorCode::None);
        std::vector<std::shared_ptr<Connection>> connections;
        std::vector<std::string> texts;
        // Each swap has a connection of its own, so one that is never answered can be named by its
        // number.
        for (int request = 0; request < 2 * kEachNode; ++request) {
            connections.push_back(std::make_shared<Connection>());
            texts.push_back(message(request + 1, "db.swap", Json::Object({{"expected", 0}, {"value", 1}})).Dump());
        }
        for (size_t request = 0; request < texts.size(); ++request) {
            // The requests alternate between the nodes, four to each, so both have work on the
            // same entry at the same time.
            nodes[request % 2]->Submit(connections[request], texts[request]);
        }
        int swapped = 0;
        for (size_t request = 0; request < connections.size(); ++request) {
            const Json reply = connections[request]->AwaitReply(1);
            // A forgotten swap shows only as a null reply after the full wait, as nothing else is
            // sent in this round that could push it along.
            ASSERT_FALSE(reply.IsNull()) << "round " << round << ", swap " << request + 1 << " is not answered";
            // Finding another value than expected is not an error: the code is None and "swapped"
            // is false.
            EXPECT_EQ(CodeOf(reply), ErrorCode::None) << reply.Dump();
            swapped += reply["value"]["swapped"].AsBool() ? 1 : 0;
        }
        // All eight expect 0 and put 1. Whichever comes first makes the entry 1, and the other
        // seven no longer find their 0.
        EXPECT_EQ(swapped, 1) << "round " << round;
    }
}

TEST_F(SeveralNodesTest, ABatchWhoseCommitFailsAheadIsRunAgainInHalvesUntilEveryRequestIsAnswered) {
    // The database refuses one request's write, which the batch sends with its commit: the batch's outcome is read
    // only once nothing else waits, its halves run again and their commits go ahead in turn, and each device hears
    // of its own request without any other coming after it.
    StartNodes(1);
    const Guest guest = SignIn(0);
    const std::string own = "saves_prev/" + guest.uid;
    PostgresCluster& cluster = PostgresCluster::Shared();
    const std::string& in = schema.Name();
    // A key with "/gate" in it makes the writing transaction wait for advisory lock 4242, one with
    // "/refused" makes it fail, and the rest pass. The exception undoes the whole transaction, so
    // it also hits the requests that share a batch with the refused one. The searched text is
    // turned into bytes to match the type of the key column.
    cluster.Run("CREATE FUNCTION " + in + ".refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN " +
                "IF position(convert_to('/gate', 'UTF8') in NEW.key) > 0 THEN PERFORM pg_advisory_xact_lock(4242); " +
                "END IF; IF position(convert_to('/refused', 'UTF8') in NEW.key) > 0 THEN RAISE EXCEPTION 'refused'; " +
                "END IF; RETURN NEW; END $$; CREATE TRIGGER refuse BEFORE INSERT OR UPDATE ON " + in +
                ".entries FOR EACH ROW EXECUTE FUNCTION " + in + ".refuse()");
    // The id doubles as the stored value, so each leaf shows which request wrote it.
    const auto set = [&](int64_t id, const std::string& leaf) {
        return Json::Object(
                   {{"id", id}, {"op", "db.set"}, {"token", guest.token}, {"path", own + "/" + leaf}, {"value", id}})
            .Dump();
    };

    // The node's one thread waits in the database on the first request, while the others gather into one batch.
    const PostgresCluster::Session gate(cluster);
    // This kind of lock belongs to the session that took it, so locking and unlocking must both go
    // through the one kept in "gate".
    gate.Run("SELECT pg_advisory_lock(4242)");
    const auto first = std::make_shared<Connection>();
    nodes[0]->Submit(first, set(100, "gate"));
    // An advisory lock that is asked for and not granted means that the trigger has been reached
    // and the node is held there.
    const auto waiting = [&] {
        return cluster.Run("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted") == "1";
    };
    // The eight requests must not be sent before the node is held, or it could run them one by one
    // as they come. The loop asks every 10 ms and gives up after a minute.
    for (const auto until = std::chrono::steady_clock::now() + 60s; !waiting();) {
        ASSERT_LT(std::chrono::steady_clock::now(), until) << "the node never reached the database";
        std::this_thread::sleep_for(10ms);
    }
    // Request 6 writes the leaf "refused"; the others write n0 to n5 and n7.
    constexpr int kRequests = 8, kRefused = 6;
    std::vector<std::shared_ptr<Connection>> devices;
    for (int request = 0; request < kRequests; ++request) {
        devices.push_back(std::make_shared<Connection>());
        nodes[0]->Submit(devices.back(), set(request, request == kRefused ? "refused" : "n" + std::to_string(request)));
    }
    // Lets the first request finish, after which the node turns to the eight that have gathered.
    gate.Run("SELECT pg_advisory_unlock(4242)");

    EXPECT_EQ(CodeOf(first->AwaitReply(1)), ErrorCode::None);
    Json expected = Json::Object({{"gate", 100}});
    for (int request = 0; request < kRequests; ++request) {
        SCOPED_TRACE(request);
        const Json reply = devices[request]->AwaitReply(1);
        ASSERT_EQ(reply["id"].AsInt(), request) << "no answer: " << reply.Dump();
        if (request == kRefused) {
            // Only the device whose write the database refused hears of an error; the seven that
            // may have shared its transaction must still get through.
            EXPECT_EQ(CodeOf(reply), ErrorCode::Internal) << reply.Dump();
        } else {
            EXPECT_EQ(CodeOf(reply), ErrorCode::None) << reply.Dump();
            expected.Set("n" + std::to_string(request), request);
        }
    }
    // The comparison is with everything under the player's path, so it also shows that the refused
    // leaf left nothing behind.
    EXPECT_EQ(nodes[0]->OperatorGet(own), expected);
}

TEST_F(SeveralNodesTest, ACrowdWritingThroughThreeNodesAtOnceIsServedWhole) {
    StartNodes(3);
    std::vector<Guest> guests;
    // Thirty guests sign in through each of the three nodes.
    for (size_t guest = 0; guest < 90; ++guest) guests.push_back(SignIn(guest % nodes.size()));

    // Their batches overlap, and whatever one undoes for another runs again until it gets through.
    for (int version = 1; version <= 3; ++version) {
        std::vector<std::shared_ptr<Connection>> connections;
        for (size_t guest = 0; guest < guests.size(); ++guest) {
            const auto& connection = connections.emplace_back(std::make_shared<Connection>());
            const Json save = Json::Object({{"sver", version}, {"wid", guests[guest].uid + std::to_string(version)}});
            // Each version of a save goes through another node than the one before: guest 0 writes
            // version 1 at node 1, version 2 at node 2 and version 3 at node 0. So every node must
            // see what its neighbour has just stored.
            nodes[(guest + version) % nodes.size()]->Submit(connection,
                                                            Json::Object({{"id", version},
                                                                          {"op", "db.set"},
                                                                          {"token", guests[guest].token},
                                                                          {"path", "saves/" + guests[guest].uid},
                                                                          {"value", save}})
                                                                .Dump());
        }
        // All replies of a version are awaited before the next is sent, since a save's versions
        // have to arrive in order. The guests write only their own saves, so none of them has a
        // reason to be refused.
        for (const auto& connection : connections) {
            const Json reply = connection->AwaitReply(1);
            EXPECT_EQ(CodeOf(reply), ErrorCode::None) << reply.Dump();
        }
    }
    for (const Guest& guest : guests) EXPECT_EQ(nodes[0]->OperatorGet("saves/" + guest.uid + "/sver"), Json(3));
}

TEST_F(SeveralNodesTest, OneArenaResultSubmittedThroughTwoNodesAtOnceIsSettledOnce) {
    StartNodes(2);
    const Guest attacker = SignIn(0);
    const Guest defender = SignIn(1);
    const std::string board = "leaderboards/pvp_arena_2_" + arena::WeekSeason(Clock::UnixMs()) + "/scores/";
    // The defender needs a score on the board under the pid that startArenaMatch is given as the
    // enemy.
    nodes[0]->OperatorSetDocument(board + defender.uid, R"({"pid": "pidD", "score": 1200})"_json);
    const auto call = [&](const std::string& name, const Json& data) {
        return Json::Object({{"id", 1}, {"op", "call"}, {"token", attacker.token}, {"name", name}, {"data", data}});
    };

    // The score the first battle is reckoned from, as the player who starts it has no entry on the
    // board yet.
    int64_t score = 1000;
    for (int battle = 0; battle < 6; ++battle) {
        // The match starts at each node in turn, and its token is then handed in at both, so one
        // of them did not issue it.
        const Json started = Ask(battle % 2, call("startArenaMatch", R"({"enemyId": "pidD"})"_json))["value"];
        ASSERT_FALSE(started["token"].ToText().empty()) << started.Dump();
        const Json result =
            Json::Object({{"isWin", false}, {"matchToken", started["token"]}, {"pid", "pidA"}, {"nickname", "N"}});
        // Both nodes get the very same message, match token included, which is what marks the two
        // as one result.
        const std::vector<Json> replies = AskAllAtOnce([&](size_t) { return call("submitArenaResult", result); });

        const Json settled = replies[0]["value"];
        ASSERT_TRUE(settled["score"].IsNumber()) << replies[0].Dump();
        EXPECT_EQ(replies[1]["value"], settled) << "the other hears the settled answer";
        EXPECT_EQ(settled["score"].AsInt64(), score + settled["gained"].AsInt64()) << "gained once";
        score = settled["score"].AsInt64();
        // The replies alone could agree while the board had moved twice, so the stored score is
        // compared as well.
        EXPECT_EQ(nodes[battle % 2]->OperatorGetDocument(board + attacker.uid)["score"], Json(score));
    }
}

TEST_F(SeveralNodesTest, OneGuildDonationSentThroughTwoNodesAtOnceCountsOnce) {
    StartNodes(2);
    nodes[0]->OperatorSet("config/guild", R"({"enabled": true})"_json);
    const Guest master = SignIn(0);
    const Guest member = SignIn(1);
    // Takes the data by value, since it adds the player's details to it before sending.
    const auto call = [](const Guest& guest, const std::string& name, Json data) {
        data.Set("nick", "N" + guest.uid.substr(0, 6)).Set("level", 30).Set("stage", 1020101);
        return Json::Object({{"id", 1}, {"op", "call"}, {"token", guest.token}, {"name", name}, {"data", data}});
    };
    const Json founded =
        Ask(0, call(master, "guildCreate", R"({"name": "Donors", "joinType": "free", "reqId": "c1"})"_json));
    // The empty default turns a failed founding into a failed ASSERT that prints the reply.
    const std::string gid = founded["value"]["gid"].AsText("");
    ASSERT_FALSE(gid.empty()) << founded.Dump();
    ASSERT_EQ(Ask(1, call(member, "guildJoin", Json::Object({{"gid", gid}})))["value"]["result"], "ok");

    // The same call twice, as a device that heard nothing sends it again, each time through another node.
    const Json donation = R"({"type": "dia", "reqId": "d1"})"_json;
    const std::vector<Json> replies = AskAllAtOnce([&](size_t) { return call(member, "guildDonate", donation); });
    int paid = 0;
    for (const Json& reply : replies) {
        EXPECT_EQ(reply["value"]["result"], "ok") << reply.Dump();
        // Both calls carry reqId "d1". The one that comes second is also answered "ok", but marked
        // as a replay, so only the answer without the mark counts as a payment.
        if (!reply["value"]["replay"].AsBool()) ++paid;
    }
    EXPECT_EQ(paid, 1);
    // And another donation of that kind the same day, at once through both: one is paid, the other is told so.
    const std::vector<Json> again = AskAllAtOnce([&](size_t node) {
        return call(member, "guildDonate", Json::Object({{"type", "gold"}, {"reqId", "e" + std::to_string(node)}}));
    });
    std::vector<std::string> words;
    // Where the result is missing, the whole reply stands in for it and shows up in the failure
    // message.
    for (const Json& reply : again) words.push_back(reply["value"]["result"].AsText(reply.Dump()));
    EXPECT_THAT(words, testing::UnorderedElementsAre("ok", "done"));

    const Json touched = Ask(0, call(member, "guildTouch", Json::Object()))["value"];
    // The first donation is taken from one reply only, as it was paid once. Both answers of the
    // second pair go into the sum, since either node may have been the one that paid.
    EXPECT_EQ(touched["coin"], Json(replies[0]["value"]["coin"].AsInt64() + again[0]["value"]["coin"].AsInt64() +
                                    again[1]["value"]["coin"].AsInt64()))
        << touched.Dump();
}

TEST_F(SeveralNodesTest, TwoDevicesClaimingTheSessionThroughTwoNodesAtOnceGiveOneHolder) {
    StartNodes(2, {.resources = VORLANE_BIN_DIR "/../resources"});
    const Guest player = SignIn(0);
    // The character's id is the player's uid with the number of the server behind it, which the
    // call below confirms.
    const std::string cid = player.uid + "_s2";
    const auto call = [&](const std::string& name, const Json& data) {
        return Json::Object({{"id", 1}, {"op", "call"}, {"token", player.token}, {"name", name}, {"data", data}});
    };
    ASSERT_EQ(Ask(0, call("createServerCharacter", R"({"serverId": 2, "ver": "1.0"})"_json))["value"]["cid"], cid);

    int64_t epoch = 0;
    for (int round = 1; round <= 6; ++round) {
        // Both devices name the same epoch as the one they saw last. In round 3 both send 2: the
        // winner gets 3, and the other, whose 2 is now out of date, hears "session_stale".
        const std::vector<Json> replies = AskAllAtOnce([&](size_t node) {
            return call(
                "claimServerSession",
                Json::Object(
                    {{"cid", cid}, {"sid", Concat("device", node, "-", round)}, {"baseEpoch", epoch}, {"ver", "1.0"}}));
        });
        std::string holder;
        for (size_t node = 0; node < replies.size(); ++node) {
            if (replies[node]["value"]["ok"].AsBool()) {
                EXPECT_TRUE(holder.empty()) << "two holders in round " << round;
                holder = Concat("device", node, "-", round);
                // Only the winner's answer brings the epoch forward, so the next round starts from
                // what is stored.
                epoch = replies[node]["value"]["epoch"].AsInt64();
            } else {
                EXPECT_EQ(replies[node]["error"]["message"], "session_stale") << replies[node].Dump();
            }
        }
        // One step a round: a higher number would mean that both claims had been counted.
        EXPECT_EQ(epoch, round);
        EXPECT_EQ(nodes[round % 2]->OperatorGet("sessions/" + cid + "/currentSid"), Json(holder));
    }
}

TEST_F(SeveralNodesTest, AServer2SaveAndAClaimOfItsSessionThroughTwoNodesAtOnceEndAsOneAfterTheOther) {
    // The holder has been away for longer than the wait for him, and saves through one node as another device claims
    // the session through the other. The claim reads when he last saved, the save who holds the session: taken
    // first, the save gives him the wait for his last save; claimed first, the save is refused. Never both the save
    // and a claim that saw him away, as two that each read before the other wrote would give.
    std::atomic<int64_t> now = DateTime::TryCreate(2026, 3, 2, 12, 0).value().ToUnixMs();
    StartNodes(2, {.resources = VORLANE_BIN_DIR "/../resources", .clock = [&now] { return now.load(); }});
    // Not const, as its token is renewed in every round.
    Guest player = SignIn(0);
    const std::string cid = player.uid + "_s2";
    const auto call = [&](const std::string& name, const Json& data) {
        return Json::Object({{"id", 1}, {"op", "call"}, {"token", player.token}, {"name", name}, {"data", data}});
    };
    ASSERT_EQ(Ask(0, call("createServerCharacter", R"({"serverId": 2, "ver": "1.0"})"_json))["value"]["cid"], cid);
    const auto claim = [&](const std::string& sid, int64_t epoch) {
        return call("claimServerSession",
                    Json::Object({{"cid", cid}, {"sid", sid}, {"baseEpoch", epoch}, {"ver", "1.0"}}));
    };
    const auto save = [&](const std::string& sid, int64_t epoch) {
        // Reads the stored version each time, so a save has to be built after the one before it
        // has landed. The time is not sent but left for the server to fill in, so it follows the
        // clock the test moves.
        const int64_t version = nodes[0]->OperatorGet("saves/" + cid + "/sver").AsInt64();
        return Json::Object({{"id", 2},
                             {"op", "db.update"},
                             {"token", player.token},
                             {"path", "saves/" + cid},
                             {"children", Json::Object({{"sver", version + 1},
                                                        {"sid", sid},
                                                        {"sepoch", epoch},
                                                        {"ts", Json::Object({{"$server", "time"}})}})}});
    };

    int64_t epoch = 0;
    int saved = 0;
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(Concat("round ", round));
        // A round moves the clock by a little over 32 minutes, and ten of them by more than five
        // hours, so the token is renewed at the start of each.
        const Json refreshed =
            Ask(round % 2, Json::Object({{"id", 3}, {"op", "auth.refresh"}, {"refreshToken", player.refreshToken}}));
        ASSERT_EQ(CodeOf(refreshed), ErrorCode::None) << refreshed.Dump();
        player.token = refreshed["value"]["token"].AsText();
        const std::string holder = Concat("holder-", round);
        // From the second round on, the session is taken over from the newcomer of the round
        // before, with the epoch that his claim gave.
        const Json held = Ask(0, claim(holder, epoch));
        ASSERT_TRUE(held["value"]["ok"].AsBool()) << held.Dump();
        epoch = held["value"]["epoch"].AsInt64();
        // Past the wait for the one before him, the holder saves; then he is away.
        now += 31'000;
        ASSERT_EQ(CodeOf(Ask(1, save(holder, epoch))), ErrorCode::None);
        now += 31 * 60'000;
        // Each node runs the work that falls due with time first, apart.
        for (const Json& reply : AskAllAtOnce([](size_t) { return R"({"id":1,"op":"hello","protocol":1})"_json; })) {
            EXPECT_EQ(CodeOf(reply), ErrorCode::None);
        }

        // Carries the version that follows the holder's own save, read before the two requests are
        // under way.
        const Json saving = save(holder, epoch);
        const std::vector<Json> replies =
            AskAllAtOnce([&](size_t node) { return node == 0 ? saving : claim(Concat("newcomer-", round), epoch); });
        // The claim succeeds in either order; what the order changes is only whether it comes with
        // a wait.
        ASSERT_TRUE(replies[1]["value"]["ok"].AsBool()) << replies[1].Dump();
        // The clock stands still during the race, so a time beyond it can only mean that the claim
        // saw the save just made. The one before that is 31 minutes old.
        const bool waited = replies[1]["value"]["handoffUntil"].AsInt64() > now;
        if (CodeOf(replies[0]) == ErrorCode::None) {
            ++saved;
            EXPECT_TRUE(waited) << "the save got through beside a claim that saw its holder away";
        } else {
            // The claim came first: it saw the holder away and gave no wait, and the save then
            // named a session that was no longer his.
            EXPECT_EQ(CodeOf(replies[0]), ErrorCode::PermissionDenied) << replies[0].Dump();
            EXPECT_FALSE(waited);
        }
        // The newcomer holds the session now, so the next round's holder must claim on top of his
        // epoch.
        epoch = replies[1]["value"]["epoch"].AsInt64();
        now += 31'000;
    }
    // Either order is right and which one happens is up to timing, so the count goes into the
    // test's report and is not checked.
    RecordProperty("saved", saved);
}

TEST_F(SeveralNodesTest, AnEndedWeekIsPaidOnceWhateverNodesRunTheirTimedJobs) {
    // Monday 00:11 UTC: every node's first request runs the jobs that are due, all at the same moment.
    const int64_t monday = DateTime::TryCreate(2026, 1, 19, 0, 11).value().ToUnixMs();
    // The clock is fixed, so all nodes find the same jobs due, however long the test takes.
    StartNodes(3, {.clock = [monday] { return monday; }});
    // Two days back is Saturday 17 January, which lies in the week that has just ended and so
    // gives the name of its season.
    const std::string season = arena::WeekSeason(monday - 2 * 24 * 3600 * 1000LL);
    const std::string player = "someone";
    // The first place gets 900 of item 2. With a single score on the board, that place is the
    // player's.
    nodes[0]->OperatorSet("config/arenaRewards", R"({"mode": "weekly", "ranks": [{"from": 1, "to": 1,
                          "items": [{"key": 2, "count": 900}]}]})"_json);
    nodes[0]->OperatorSetDocument("leaderboards/pvp_arena_2_" + season + "/scores/" + player,
                                  R"({"pid": "p1", "score": 1500})"_json);

    const std::string mail = "mailbox/" + player + "/mails/arena_week_" + season;
    const std::string paid = "arena_payouts/1/" + season;
    // The operator's calls above have not set off the payout, so the three requests that follow
    // are what starts it.
    ASSERT_TRUE(nodes[0]->OperatorGet(paid).IsNull());
    const std::vector<Json> replies = AskAllAtOnce([](size_t) { return R"({"id":1,"op":"hello","protocol":1})"_json; });
    for (const Json& reply : replies) EXPECT_EQ(CodeOf(reply), ErrorCode::None) << reply.Dump();

    // The mail and the mark are read through different nodes, so they are seen as the database
    // holds them. The mark is kept to compare with later.
    const Json payout = nodes[2]->OperatorGetDocument(mail);
    EXPECT_EQ(payout["items"]["list"][0]["count"], Json(900)) << payout.Dump();
    const Json mark = nodes[1]->OperatorGet(paid);
    EXPECT_TRUE(mark.IsNumber());

    // Claimed, it stays so: a node that starts later finds the week paid.
    nodes[0]->OperatorSetDocument(mail, Json::Object({{"status", 1}}));
    StartNodes(1, {.clock = [monday] { return monday; }});
    // Index 3 is the new node. Its first request runs the due jobs, so the mail and the mark are
    // looked at only after the reply.
    EXPECT_EQ(CodeOf(Ask(3, R"({"id":1,"op":"hello","protocol":1})"_json)), ErrorCode::None);
    EXPECT_EQ(nodes[3]->OperatorGetDocument(mail), Json::Object({{"status", 1}}));
    // The same mark as before shows that the late node did not write it anew.
    EXPECT_EQ(nodes[3]->OperatorGet(paid), mark);
}

}  // namespace
}  // namespace vorlane::backend
