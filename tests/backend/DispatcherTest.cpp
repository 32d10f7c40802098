// A request reads of the store what it was foreseen to read, so that a store that reads that ahead, in one round trip
// for a whole batch, leaves none of the request's reads to a round trip of its own.

#include "backend/Dispatcher.h"

#include <gtest/gtest.h>

#include "backend/Endpoint.h"
#include "backend/protocol/Refusal.h"
#include "backend/services/Services.h"
#include "backend/store/Store.h"

namespace vorlane::backend {
namespace {

// Execute has to be given a peer, but these tests look at the store's reads alone, so whatever is
// sent to it is discarded.
class Mute final : public Peer {
public:
    void Reply(std::string) override {}
    void Notify(std::string) override {}
    void Drop() override {}
};

/// A store in memory that tells which reads reached it while `recording`.
class Recording final : public Store {
public:
    std::optional<std::string> Get(std::string_view key) override {
        if (recording) keys.emplace_back(key);
        return inner->Get(key);
    }
    void Scan(const KeyRange& range, Direction direction, const Visitor& visit) override {
        if (recording) ranges.push_back(range);
        inner->Scan(range, direction, visit);
    }
    int64_t Count(const KeyRange& range) override {
        if (recording) ranges.push_back(range);
        return inner->Count(range);
    }
    void Put(std::string_view key, std::string_view value) override { inner->Put(key, value); }
    void Erase(std::string_view key) override { inner->Erase(key); }
    void Erase(const KeyRange& range) override { inner->Erase(range); }
    // The services are built on this object and not on `inner`, so the reads that the work makes
    // come back through here and are recorded.
    void Transact(const std::function<void()>& work) override { inner->Transact(work); }

    bool recording = false;
    std::vector<std::string> keys;
    std::vector<KeyRange> ranges;

private:
    const std::unique_ptr<Store> inner = OpenSqliteStore({}, false);
};

// Both ranges are half-open, so equal ends are allowed: {"b", "c"} lies within {"a", "c"}.
bool Within(const KeyRange& inner, const KeyRange& outer) {
    return outer.from <= inner.from && inner.to <= outer.to;
}

constexpr int64_t kNow = 1'800'000'000'000;

class DispatcherTest : public testing::Test {
protected:
    DispatcherTest() {
        store.Transact([&] {
            const Json grant = services.accounts.SignInAnonymously(kNow);
            uid = grant["user"]["uid"].AsText();
            token = grant["token"].AsText();
        });
    }

    // The order matters: members are made from top to bottom, and the services take the store, the
    // dispatcher the services and the listeners. The constructor's body signs in once all of them
    // exist.
    Recording store;
    Services services{store};
    Listeners listeners;
    Dispatcher dispatcher{services, listeners};
    const std::shared_ptr<Peer> peer = std::make_shared<Mute>();
    std::string uid;
    std::string token;
};

// Each request is foreseen first and then run with its reads recorded. Every recorded read must be
// covered by what was foreseen, while something foreseen and never read fails nothing.
TEST_F(DispatcherTest, ARequestReadsOnlyWhatItWasForeseenToRead) {
    const auto save = [&](int version) {
        return R"({"id":1,"op":"db.update","token":")" + token + R"(","path":"saves/)" + uid +
               R"(","children":{"payload":"p","sver":)" + std::to_string(version) + R"(,"wid":"w)" +
               std::to_string(version) + R"(","head":"h)" + std::to_string(version) + R"(","rcheck":{"seq":0}}})";
    };
    const auto on = [&](const char* operation, const std::string& path, const std::string& rest = "") {
        return R"({"id":1,"op":")" + std::string(operation) + R"(","token":")" + token + R"(","path":")" + path + '"' +
               rest + '}';
    };
    struct Case {
        const char* name;
        std::string message;
    };
    // The cases share one store and run in this order, so each request finds what those before it
    // left there: the second save comes upon the first.
    const Case cases[] = {
        {"a save's first upload", save(1)},
        {"its next one", save(2)},
        {"a version taken", on("db.set", "saves/" + uid + "/sver", R"(,"value":3)")},
        {"a version swapped", on("db.swap", "saves/" + uid + "/sver", R"(,"value":3,"expected":3)")},
        {"a save read", on("db.read", "saves/" + uid)},
        {"a value listened to", on("db.listen", "sessions/" + uid, R"(,"listener":4)")},
        {"another's save, refused", on("db.update", "saves/someone", R"(,"children":{"sver":1})")},
        {"a list written", on("db.set", "growth_boost/" + uid, R"(,"value":{"retroStart":5})")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        int64_t id = 0;
        Request request = DecodeRequest(test.message, id);
        Foreseen foreseen;
        // Foreseeing runs before `recording` is set, so that any read of its own is not taken for
        // one of the request's.
        Dispatcher::Foresee(services.accounts, request, kNow, foreseen);
        store.keys.clear();
        store.ranges.clear();
        store.Transact([&] {
            store.recording = true;
            // The refusal is caught within the transaction, so that the recording is switched off
            // afterwards and the reads made up to the refusal are checked like the others.
            try {
                dispatcher.Execute(request, {}, peer, kNow);
            } catch (const Refusal&) {
            }
            store.recording = false;
        });
        // Without any read the loops below would have nothing to check and the case would pass
        // idly.
        EXPECT_FALSE(store.keys.empty() && store.ranges.empty()) << "the request reads something";
        for (const std::string& key : store.keys) {
            const bool isForeseen = std::ranges::find(foreseen.keys, key) != foreseen.keys.end() ||
                                    std::ranges::any_of(foreseen.ranges, [&](const KeyRange& range) {
                                        // No text sorts between a key and the same key with a zero
                                        // byte added, so this range holds that one key and nothing
                                        // else.
                                        return Within({key, key + '\0'}, range);
                                    });
            EXPECT_TRUE(isForeseen) << "the entry " << key;
        }
        for (const KeyRange& read : store.ranges) {
            // One foreseen range must hold the whole read; two that only cover it together do not
            // count.
            EXPECT_TRUE(
                std::ranges::any_of(foreseen.ranges, [&](const KeyRange& range) { return Within(read, range); }))
                << "the range from " << read.from << " up to " << read.to;
        }
    }
}

TEST_F(DispatcherTest, ARequestForeseesOnlyWhatItsSignedInUserMayRead) {
    const std::string forged = token.substr(0, token.size() - 4) + "0000";
    struct Case {
        const char* name;
        std::string token;
        std::string path;
        int64_t now;
        bool foreseen;
    };
    // The expired token is tried at the exact end of its life, kNow + kTokenLifeMs, which already
    // counts as too late.
    const Case cases[] = {
        {"his own save", token, "saves/" + uid, kNow, true},
        {"a forged token", forged, "saves/" + uid, kNow, false},
        {"an expired token", token, "saves/" + uid, kNow + Accounts::kTokenLifeMs, false},
        {"another's save", token, "saves/someone", kNow, false},
        {"what nobody reads", token, "config/servers/s2", kNow, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        for (const char* operation : {"db.read", "db.update"}) {
            SCOPED_TRACE(operation);
            const std::string children = std::string_view(operation) == "db.update" ? R"(,"children":{"sver":1})" : "";
            int64_t id = 0;
            const Request request = DecodeRequest(R"({"id":1,"op":")" + std::string(operation) + R"(","token":")" +
                                                      test.token + R"(","path":")" + test.path + '"' + children + '}',
                                                  id);
            Foreseen foreseen;
            Dispatcher::Foresee(services.accounts, request, test.now, foreseen);
            // Only ranges whose first key begins with the path's own node count; whatever else is
            // foreseen, in keys or elsewhere, does not bear on the case.
            const bool readsThere = std::ranges::any_of(
                foreseen.ranges, [&](const KeyRange& range) { return range.from.starts_with("node/" + test.path); });
            EXPECT_EQ(readsThere, test.foreseen);
        }
    }
}

// A whole number out of range is refused wherever it lies, and digits within a string never are, whatever runs of
// backslashes and escaped quotes the strings before them hold.
TEST(DecodeRequestTest, AWholeNumberOutOfRangeIsRefusedOutsideStringsOnly) {
    // This is 2^64, one more than an unsigned 64-bit number can hold. The cases also try 2^64 - 1,
    // which passes, and one less than the smallest signed 64-bit number, which is refused.
    const std::string tooLarge = "18446744073709551616";
    struct Case {
        std::string value;
        bool refused;
    };
    // A quote after an even run of backslashes ends its string, and after an odd run it is part of
    // it. In the second case two backslashes stand before the quote, so the number lies outside
    // and is refused; in the fifth there are three, so the string goes on and the number is only
    // text.
    const Case cases[] = {
        {'"' + tooLarge + '"', false},
        {R"(["\\", )" + tooLarge + "]", true},
        {R"(["\\\"", )" + tooLarge + "]", true},
        {R"(["\"", ")" + tooLarge + R"("])", false},
        {R"(["\\\")" + tooLarge + R"("])", false},
        {R"(["\\\\\\", )" + tooLarge + "]", true},
        {R"({"k\"":)" + tooLarge + "}", true},
        {R"({"\\":"\\\\", "n":18446744073709551615})", false},
        {R"(["", -9223372036854775809])", true},
        {R"([")" + std::string(60'000, 'A') + R"(\"", )" + tooLarge + "]", true},
    };
    for (const Case& test : cases) {
        const std::string message = R"({"id":1,"op":"db.set","path":"a","value":)" + test.value + "}";
        int64_t id = 0;
        bool refused = false;
        try {
            DecodeRequest(message, id);
        } catch (const Refusal& refusal) {
            // A refusal for another reason leaves `refused` false, so it cannot pass for the one
            // expected.
            refused = refusal.code == ErrorCode::InvalidArgument;
        }
        EXPECT_EQ(refused, test.refused) << test.value.substr(0, 80);
    }
}

}  // namespace
}  // namespace vorlane::backend
