/*
 * Checks the document store: writing, merging, deleting and following one document, queries over a
 * collection, and who may write what. Get, Merge and Find wait for the answer of the call they
 * wrap, and Ids folds a query's answer into one string, so that a table can check the choice and
 * the order of documents at once. Mailbox documents are placed by the service, since the user is
 * refused there.
 */
#include "support/CloudTestbed.h"

namespace vorlane {
namespace {

class CloudDocumentsTest : public CloudTestbed {
protected:
    CloudResult Get(const std::string& path) {
        return device.Await([&](auto done) { device.documents.Get(path, done); });
    }
    CloudResult Merge(const std::string& path, const Json& fields) {
        return device.Await([&](auto done) { device.documents.Merge(path, fields, done); });
    }
    CloudResult Find(const DocumentQuery& query) {
        return device.Await([&](auto done) { device.documents.Find(query, done); });
    }
    /// The ids found, run together.
    std::string Ids(const DocumentQuery& query) {
        const CloudResult found = Find(query);
        // Starts from the result's message, so that a query that fails with one shows its reason
        // in the comparison and does not pass for an empty result.
        std::string ids = found.message;
        for (const Json& document : found.value.Items()) ids += document["id"].AsText();
        return ids;
    }

    TestDevice& device = NewDevice();
    const std::string uid = device.SignInAsGuest();
    const std::string mails = "mailbox/" + uid + "/mails";
};
VORLANE_TEST_BOTH_BACKENDS(CloudDocumentsTest);

TEST_P(CloudDocumentsTest, SetReplacesMergeKeepsAndAListenerFollows) {
    const std::string path = "user_profiles/" + uid;
    Answers heard;
    const CloudListener listener = device.documents.Listen(path, heard.Callback());
    // None of the four changes is awaited, yet the listener hears each state in its order. A merge
    // goes into nested maps, so "a" stays beside "b", and a null is stored as a value, where the
    // path-and-value database would remove the node. Set then drops all fields it does not name.
    device.documents.Merge(path, R"({"keep":1,"map":{"a":1}})"_json);
    device.documents.Merge(path, R"({"map":{"b":2.0},"none":null})"_json);
    device.documents.Set(path, R"({"only":true})"_json);
    device.documents.Delete(path);
    device.Settle();
    EXPECT_EQ(heard.Values().Dump(),
              R"([null,{"keep":1,"map":{"a":1}},{"keep":1,"map":{"a":1,"b":2.0},"none":null},{"only":true},null])");

    // Merging into the document deleted above creates it anew. The server's time is stored in a
    // form of its own, which DocumentTime turns back into milliseconds.
    Merge(path, Json::Object({{"at", ServerTimestamp()}}));
    EXPECT_EQ(DocumentTime::ToUnixMs(Get(path).value["at"]), Clock::UnixMs());
}

TEST_P(CloudDocumentsTest, QueriesFilterOrderLimitAndCount) {
    const Json documents = R"({
        "a": {"score": 9007199254740993, "kind": "x"}, "b": {"score": -1.5, "kind": "y"}, "c": {"score": 10, "kind": "x"},
        "d": {"kind": "x"}, "e": {"score": 10.0, "kind": "xy"}, "f": {"score": 9007199254740992}, "g": {"score": "10"},
        "h": {"score": 0}})"_json;
    // Only the server fills a mailbox; the owner reads it.
    for (const auto& [id, fields] : documents.Members()) service->OperatorSetDocument(mails + '/' + id, fields);
    // Queries must see the present state and not the first one. With its old score of -1.5, b
    // would pass the filter from -2 to 11, and so would h with 0; now neither does.
    service->OperatorSetDocument(mails + "/b", R"({"score":-2.5,"kind":"y"})"_json);
    service->OperatorSetDocument(mails + "/h", nullptr);

    // Numbers sort before text, so g with "10" comes last, and d, which has no score, is left out
    // of an order by score. 10 and 10.0 are equal, and the id decides between c and e, turned
    // round when descending. The scores of f and a differ by one above 2^53, where doubles would
    // make them equal. startAfter names id and score, so a page can begin between the two equal
    // ones.
    const std::pair<DocumentQuery, std::string> cases[] = {
        {{}, "abcdefg"},
        {{.orderBy = "score"}, "bcefag"},
        {{.orderBy = "score", .descending = true, .limit = 3}, "gaf"},
        {{.filters = {{"score", "==", 10}}}, "ce"},
        {{.filters = {{"score", ">", 9007199254740992}}}, "a"},
        {{.filters = {{"score", ">=", -2}, {"score", "<", 11}}}, "ce"},
        {{.filters = {{"score", "<=", 10}}, .descending = true}, "ecb"},
        {{.filters = {{"score", ">", 11}, {"score", "<", 0}}}, ""},
        {{.filters = {{"kind", "==", "x"}}}, "acd"},
        {{.filters = {{"kind", "==", "x"}}, .orderBy = "score"}, "ca"},
        {{.filters = {{DocumentQuery::kIdField, ">=", "f"}}}, "fg"},
        {{.orderBy = "score", .limit = 2, .startAfter = R"({"id":"c","fields":{"score":10}})"_json}, "ef"},
        {{.orderBy = "score", .descending = true, .startAfter = R"({"id":"e","fields":{"score":10}})"_json}, "cb"},
    };
    // Each row is copied, because the table is const and the collection has to be filled in. The
    // ids are single letters, so the length of the string is also the count expected.
    for (auto [query, ids] : cases) {
        query.collection = mails;
        EXPECT_EQ(Ids(query), ids);
        EXPECT_EQ(device.Await([&](auto done) { device.documents.Count(query, done); }).value, ids.size()) << ids;
    }
}

TEST_P(CloudDocumentsTest, AUserWritesOnlyHisOwnAndNeverHisNickname) {
    const std::string other = NewDevice().SignInAsGuest();
    const Json level = R"({"level":3})"_json;
    EXPECT_TRUE(Merge("user_profiles/" + uid + "_s2", level).Ok());
    EXPECT_TRUE(Get("user_profiles/" + other).Ok());

    EXPECT_TRUE(Merge("user_profiles/" + uid, R"({"nickname":"Taken"})"_json).Refused());
    // The starting nickname, which no claim owns, may begin a profile, and go no further.
    EXPECT_TRUE(Merge("user_profiles/" + uid, R"({"nickname":"모험가","power":5})"_json).Ok());
    // Sending the stored nickname along again is allowed, as it changes nothing; another one is
    // refused, also for the owner.
    EXPECT_TRUE(Merge("user_profiles/" + uid, R"({"nickname":"모험가","power":6})"_json).Ok());
    EXPECT_TRUE(Merge("user_profiles/" + uid, R"({"nickname":"Taken"})"_json).Refused());
    EXPECT_TRUE(Merge("user_profiles/" + other, R"({"nickname":"모험가"})"_json).Refused());
    EXPECT_TRUE(Merge("user_profiles/" + other, level).Refused());
    EXPECT_TRUE(Merge("user_profiles/" + uid + "/extra/a", level).Refused());
    EXPECT_TRUE(Merge("global_mails/a", level).Refused());
    EXPECT_TRUE(Find({"mailbox/" + other + "/mails"}).Refused());
    EXPECT_TRUE(Merge(mails + "/gift", R"({"items":[{"key":2,"count":500}]})"_json).Refused());
    // The list holds just the user's two profiles, in the order of their ids: the refused merges
    // into the other user's profile left nothing behind.
    EXPECT_EQ(Ids({"user_profiles"}), uid + uid + "_s2");
}

}  // namespace
}  // namespace vorlane
