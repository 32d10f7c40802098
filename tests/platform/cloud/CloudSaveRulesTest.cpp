/*
 * Checks who may write a cloud save and under which version number, on both backends. Some tests
 * write the account's own save directly, where sver puts the commits in order. The others play the
 * character on server 2, whose writes also carry a session id and an epoch gained through
 * claimServerSession. A claim on a character that another session holds starts a hand-over: the
 * old holder goes on writing until its flush or the deadline. Steps build on the state that
 * earlier ones stored, so their order matters.
 */
#include "base/Format.h"
#include "support/CloudTestbed.h"

namespace vorlane {
namespace {

class CloudSaveRulesTest : public CloudTestbed {
protected:
    // The wid doubles as the payload, so reading the payload back tells which commit landed.
    bool CommitAtomically(int version, const std::string& wid) {
        return device.UpdateNode(save, Json::Object({{"payload", wid}, {"sver", version}, {"wid", wid}})).Ok();
    }

    CloudResult Claim(const std::string& sid, int baseEpoch) {
        return device.Call("claimServerSession",
                           Json::Object({{"cid", cid2}, {"sid", sid}, {"baseEpoch", baseEpoch}, {"ver", "1.0"}}));
    }

    // The wid joins session and version, so session B's version 3 is stored as "B3", which the
    // peek at the end of the hand-over test looks for.
    bool CommitOnServer2(int version, const std::string& sid, int epoch) {
        const Json update =
            Json::Object({{"sver", version}, {"wid", Concat(sid, version)}, {"sid", sid}, {"sepoch", epoch}});
        return device.UpdateNode("saves/" + cid2, update).Ok();
    }

    bool Flush(const std::string& fromSid, int toEpoch) {
        return device.Set("sessions/" + cid2 + "/flush", Json::Object({{"fromSid", fromSid}, {"toEpoch", toEpoch}}))
            .Ok();
    }

    void CreateCharacter() {
        ASSERT_EQ(device.Call("createServerCharacter", R"({"serverId":2})"_json).value["cid"], cid2);
    }

    // Members are initialized in the order of their declaration: the sign-in needs the device, and
    // both paths need the uid.
    TestDevice& device = NewDevice();
    const std::string uid = device.SignInAsGuest();
    const std::string cid2 = uid + "_s2";
    const std::string save = "saves/" + uid;
};
VORLANE_TEST_BOTH_BACKENDS(CloudSaveRulesTest);

TEST_P(CloudSaveRulesTest, AnAtomicCommitMustTakeTheNextVersion) {
    EXPECT_TRUE(CommitAtomically(1, "a"));
    EXPECT_FALSE(CommitAtomically(1, "b"));
    EXPECT_FALSE(CommitAtomically(3, "b"));
    EXPECT_EQ(device.Read(save + "/payload").value, "a");
    EXPECT_TRUE(CommitAtomically(2, "b"));

    ASSERT_TRUE(device.Set(save, nullptr).Ok());
    EXPECT_TRUE(CommitAtomically(3, "c")) << "a device keeps counting after a deletion";

    // Once the operator has written a recovery seq, the right next version is no longer enough:
    // the commit must also carry that seq in rcheck.
    service->OperatorSet("recovery/" + uid + "/seq", 1);
    EXPECT_FALSE(CommitAtomically(4, "d"));
    EXPECT_TRUE(device.UpdateNode(save, R"({"sver":4,"wid":"d","rcheck":{"seq":1}})"_json).Ok());
}

TEST_P(CloudSaveRulesTest, TheTwoStepCommitRaisesWritesAndRollsBack) {
    ASSERT_TRUE(CommitAtomically(6, "a"));
    // The rows run in order from version 6. Version 7 must first be announced alone, and only then
    // does a payload under 7 pass. After 8 is announced, a payload for 7 is too late, but sver
    // alone may step back from 8 to 7.
    const std::pair<Json, bool> steps[] = {
        {R"({"sver":8})"_json, false}, {R"({"sver":7,"payload":"unannounced"})"_json, false},
        {R"({"sver":7})"_json, true},  {R"({"sver":7,"payload":"new"})"_json, true},
        {R"({"sver":8})"_json, true},  {R"({"sver":7,"payload":"overtaken"})"_json, false},
        {R"({"sver":7})"_json, true},  {R"({"sver":null})"_json, false},
    };
    for (const auto& [update, accepted] : steps) EXPECT_EQ(device.UpdateNode(save, update).Ok(), accepted) << update;
}

TEST_P(CloudSaveRulesTest, Server2HandsTheSaveOverAtTheFlush) {
    EXPECT_EQ(Claim("A", 0).message, "no_character");
    CreateCharacter();
    EXPECT_FALSE(CommitOnServer2(1, "A", 1)) << "no session yet";
    EXPECT_EQ(Claim("A", 0).value, R"({"ok":true,"epoch":1,"previousSid":"","handoffUntil":0})"_json);
    EXPECT_TRUE(CommitOnServer2(1, "A", 1));
    EXPECT_FALSE(CommitOnServer2(3, "A", 1));

    EXPECT_EQ(Claim("B", 0).message, "session_stale");
    // The base epoch must be the one in force. A's claim made it 1, so B's 0 was stale, while 1 is
    // granted and makes B's epoch 2.
    const Json grant = Claim("B", 1).value;
    EXPECT_EQ(grant["previousSid"], "A");
    EXPECT_GT(grant["handoffUntil"].AsInt64(), Clock::UnixMs());
    EXPECT_EQ(Claim("B", 1).value, grant) << "a retry is harmless";

    EXPECT_FALSE(CommitOnServer2(2, "B", 2));
    EXPECT_TRUE(CommitOnServer2(2, "A", 1));
    EXPECT_TRUE(device.Set("sessions/" + cid2 + "/currentSid", "A").Refused());
    // A flush counts only when it names the outgoing session and the incoming epoch, here A and 2.
    // From then on A is refused and B may write.
    EXPECT_FALSE(Flush("B", 2));
    EXPECT_FALSE(Flush("A", 1));
    EXPECT_TRUE(Flush("A", 2));
    EXPECT_FALSE(CommitOnServer2(3, "A", 1));
    EXPECT_TRUE(CommitOnServer2(3, "B", 2));

    const Json peek = device.Call("peekCharacter", Json::Object({{"cid", cid2}})).value;
    EXPECT_EQ(peek["sver"], 3);
    EXPECT_EQ(peek["wid"], "B3");
    EXPECT_EQ(peek["session"]["currentSid"], "B");
    EXPECT_TRUE(peek["session"].Has("flush"));
}

TEST_P(CloudSaveRulesTest, Server2WaitsForASilentHolderOnlyUntilTheDeadline) {
    CreateCharacter();
    Claim("A", 0);
    // The clock lands exactly on handoffUntil. At that instant A has already lost the right to
    // write and B has it, without a flush.
    clock.SetUtcNow(DateTime::FromUnixMs(Claim("B", 1).value["handoffUntil"].AsInt64()));
    EXPECT_FALSE(CommitOnServer2(1, "A", 1));
    EXPECT_TRUE(CommitOnServer2(1, "B", 2));

    clock.Advance(TimeSpan::FromHours(1));
    EXPECT_EQ(Claim("C", 2).value["handoffUntil"], 0) << "nobody has played for an hour";
    service->OperatorSet("characters/" + cid2 + "/frozen", true);
    // Version 2 and epoch 3 are what C's commit needs, so the frozen flag is what refuses it.
    EXPECT_FALSE(CommitOnServer2(2, "C", 3));
}

TEST_P(CloudSaveRulesTest, TheServerListAndTheClaimAgreeOnWhoMayEnter) {
    CreateCharacter();
    // Each setting stays in place for the rows after it. The qa entry lifts the closed server for
    // this account, so the suspension from the first row shows again; the later two rows then
    // outrank it.
    const struct {
        std::string node;
        Json value;
        std::string listed;
        std::string claimed;
    } steps[] = {
        {"characters/" + cid2 + "/state", "suspended", "character_suspended", "character_suspended"},
        {"config/servers/s2/open", false, "closed", "server_closed"},
        {"config/servers/s2/qa/" + uid, true, "character_suspended", "character_suspended"},
        {"config/servers/s2/minVersion", "1.1", "old_version", "old_version"},
        {"blocked/" + uid, true, "blocked", "blocked"},
    };
    for (const auto& [node, value, listed, claimed] : steps) {
        service->OperatorSet(node, value);
        const Json entry = device.Call("listMyCharacters", R"({"ver":"1.0"})"_json).value["servers"][1];
        EXPECT_EQ(entry["reason"], listed);
        EXPECT_EQ(entry["canEnter"], false);
        EXPECT_EQ(Claim("A", 0).message, claimed);
    }
}

}  // namespace
}  // namespace vorlane
