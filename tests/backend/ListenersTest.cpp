#include "backend/services/Listeners.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "backend/Endpoint.h"
#include "backend/services/Services.h"
#include "backend/store/Store.h"

namespace vorlane::backend {
namespace {

class Mute final : public Peer {
public:
    void Reply(std::string) override {}
    void Notify(std::string) override {}
    void Drop() override {}
};

/// The listeners of one store, and the places that they give for events, in order.
class ListenersTest : public testing::Test {
protected:
    struct Place {
        Peer* peer;
        int64_t listener;
        bool childrenOnly;
        std::shared_ptr<const Listeners::Round> round;

        std::string Event() const { return round->EventFor(listener, childrenOnly); }
    };

    void Listen(const std::shared_ptr<Peer>& peer, int64_t id, const std::string& path, bool childrenOnly) {
        listeners.Add(peer, id, Area::Tree, Path(path), services.tree.Read(Path(path)), childrenOnly);
    }

    /// One step of a batch: the writes and what Publish gives. The places of one step go in the order of their
    /// listeners: the devices' order among themselves is where their peers happen to lie in memory, and means nothing.
    void Write(const std::string& path, const std::string& value) {
        services.tree.Write(Path(path), Json::Parse(value).value());
        const size_t before = places.size();
        listeners.Publish(services, [this](const std::shared_ptr<Peer>& peer, int64_t listener, bool childrenOnly,
                                           std::shared_ptr<const Listeners::Round> round) {
            places.push_back({peer.get(), listener, childrenOnly, std::move(round)});
        });
        std::stable_sort(places.begin() + static_cast<std::ptrdiff_t>(before), places.end(),
                         [](const Place& one, const Place& other) { return one.listener < other.listener; });
    }

    /// A step that removes the child to make room for newer ones, as a chat drops its oldest line.
    void PushOut(const std::string& path) {
        listeners.NotePassing(services, Area::Tree, Path(path));
        Write(path, "null");
    }

    /// The events of the batch's places, once it has run.
    std::vector<std::string> EndBatch() {
        listeners.Resolve(services);
        std::vector<std::string> events;
        for (const Place& place : std::exchange(places, {})) {
            if (std::string event = place.Event(); !event.empty()) events.push_back(std::move(event));
        }
        return events;
    }

    const std::unique_ptr<Store> store = OpenSqliteStore({}, false);
    Services services{*store};
    Listeners listeners;
    std::vector<Place> places;
    const std::shared_ptr<Peer> a = std::make_shared<Mute>();
    const std::shared_ptr<Peer> b = std::make_shared<Mute>();
};

// Lines written one after another in a batch reach each listener of children as one event at the end of it.
TEST_F(ListenersTest, ABatchOfWritesIsToldOnceAtItsEndToTheListenersOfChildren) {
    Write("chat/l1", R"("one")");
    Listen(a, 1, "chat", true);
    Listen(b, 2, "chat", true);
    EXPECT_TRUE(EndBatch().empty());

    Write("chat/l2", R"("two")");
    Write("chat/l1", "null");
    Write("chat/l3", R"("three")");
    EXPECT_EQ(places.size(), 2) << "a place for each listener, at the first write";
    const std::string both = R"("children":{"l2":"two","l3":"three","l1":null}})";
    EXPECT_EQ(EndBatch(), (std::vector<std::string>{R"({"listener":1,)" + both, R"({"listener":2,)" + both}));

    // Writes that leave the node as it was tell nobody anything.
    Write("chat/l4", R"("four")");
    Write("chat/l4", "null");
    EXPECT_TRUE(EndBatch().empty());

    // But a child pushed out to make room is told as passed, though the node is as it was.
    Write("chat/l4", R"("four")");
    PushOut("chat/l4");
    const std::string passed = R"("children":{},"passed":{"l4":"four"}})";
    EXPECT_EQ(EndBatch(), (std::vector<std::string>{R"({"listener":1,)" + passed, R"({"listener":2,)" + passed}));

    // Where a listener of the whole value follows too, every change is told to all.
    Listen(b, 2, "chat", false);
    Write("chat/l5", R"("five")");
    Write("chat/l2", "null");
    EXPECT_EQ(EndBatch(), (std::vector<std::string>{R"({"listener":1,"children":{"l5":"five"}})",
                                                    R"({"listener":2,"value":{"l2":"two","l3":"three","l5":"five"}})",
                                                    R"({"listener":1,"children":{"l2":null}})",
                                                    R"({"listener":2,"value":{"l3":"three","l5":"five"}})"}));
}

// A listener that joins amid a batch starts from the node as it then is: the earlier listeners are told of the writes
// before it in a round of their own, and all of them of the writes after it in the next.
TEST_F(ListenersTest, AListenerThatJoinsAmidABatchStartsFromWhatItRead) {
    Listen(a, 1, "chat", true);
    EndBatch();

    Write("chat/l1", R"("one")");
    Listen(b, 2, "chat", true);
    Write("chat/l2", R"("two")");
    Write("chat/l1", R"("changed")");
    EXPECT_EQ(EndBatch(), (std::vector<std::string>{R"({"listener":1,"children":{"l1":"one"}})",
                                                    R"({"listener":1,"children":{"l1":"changed","l2":"two"}})",
                                                    R"({"listener":2,"children":{"l1":"changed","l2":"two"}})"}));

    // One that goes amid a batch keeps the place that it was given before it went.
    Write("chat/l3", R"("three")");
    listeners.Remove(*a, 1);
    EXPECT_EQ(EndBatch(), (std::vector<std::string>{R"({"listener":1,"children":{"l3":"three"}})",
                                                    R"({"listener":2,"children":{"l3":"three"}})"}));
}

// A chat keeps its newest lines; a batch that pushes more lines through it than it keeps tells every one of them, each
// as last written, once, and what its listeners knew before goes as null.
TEST_F(ListenersTest, LinesPushedOutWithinABatchAreToldAsPassed) {
    Write("chat/l0", R"("zero")");
    Listen(a, 1, "chat", true);
    EndBatch();

    const auto push = [this](int line) {
        Write("chat/l" + std::to_string(line), '"' + std::to_string(line) + '"');
        // Two lines kept: the oldest beyond them goes.
        if (line >= 2) PushOut("chat/l" + std::to_string(line - 2));
    };
    Write("chat/l1", R"("first")");
    push(1);
    // A child that was told and is removed goes as null; one removed in a step that failed is not noted.
    listeners.NotePassing(services, Area::Tree, Path("chat/l0"));
    listeners.NotePassing(services, Area::Tree, Path("chat/l1"));
    listeners.ForgetPassing();
    for (int line = 2; line <= 5; ++line) push(line);
    EXPECT_EQ(EndBatch(), (std::vector<std::string>{R"({"listener":1,"children":{"l4":"4","l5":"5","l0":null},)"
                                                    R"("passed":{"l1":"1","l2":"2","l3":"3"}})"}));

    // The next batch tells only what came since.
    push(6);
    EXPECT_EQ(EndBatch(), (std::vector<std::string>{R"({"listener":1,"children":{"l6":"6","l4":null}})"}));

    // More than an event may carry: the whole value, from which the listener starts again.
    const std::string large(Listeners::kMaxPassedBytes / 4, 'x');
    for (int line = 7; line <= 12; ++line) {
        Write("chat/l" + std::to_string(line), '"' + large + '"');
        PushOut("chat/l" + std::to_string(line - 2));
    }
    const std::vector<std::string> events = EndBatch();
    ASSERT_EQ(events.size(), 1);
    EXPECT_TRUE(events[0].starts_with(R"({"listener":1,"value":{"l11":")")) << events[0].substr(0, 80);
    Write("chat/l13", R"("13")");
    PushOut("chat/l11");
    EXPECT_EQ(EndBatch(), (std::vector<std::string>{R"({"listener":1,"children":{"l13":"13","l11":null}})"}));
}

// A listener that joins amid a batch is told only of the lines that passed after it came.
TEST_F(ListenersTest, AListenerThatJoinsAmidABatchIsToldOnlyOfLinesPassedAfterIt) {
    Listen(a, 1, "chat", true);
    EndBatch();

    Write("chat/l1", R"("one")");
    PushOut("chat/l1");
    Listen(b, 2, "chat", true);
    Write("chat/l2", R"("two")");
    PushOut("chat/l2");
    EXPECT_EQ(EndBatch(), (std::vector<std::string>{R"({"listener":1,"children":{},"passed":{"l1":"one"}})",
                                                    R"({"listener":1,"children":{},"passed":{"l2":"two"}})",
                                                    R"({"listener":2,"children":{},"passed":{"l2":"two"}})"}));
}

}  // namespace
}  // namespace vorlane::backend
