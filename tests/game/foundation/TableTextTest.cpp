/*
 * Checks that TableText gives back exactly the text it was given, alone, beside very long texts
 * and when several threads store at once. The last test goes through DataTableLoader, whose
 * streamed and converted ways of reading a document must fill the TextKey table alike.
 */
#include "game/foundation/tables/TableText.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/Json.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/TextTables.h"

namespace vorlane {
namespace {

using Tables::TableText;

TEST(TableTextTest, KeepsEveryTextWholeWhateverItsLength) {
    // Beside one longer than a block of the store, whose short neighbours must still be intact.
    const std::string huge(300 * 1024, 'x');
    // The length is passed because a plain C string would end at the zero byte and leave only "a".
    const std::string withZero("a\0b", 3);
    const std::vector<std::string> texts = {
        "", "a", "전투", withZero, huge, "after the long one", std::string(15, 'y')};
    // All texts are stored before the first is compared, so one that overwrote an earlier
    // neighbour shows.
    std::vector<TableText> stored;
    for (const std::string& text : texts) stored.emplace_back(text);

    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(stored[i].view(), texts[i]) << i;
        EXPECT_EQ(stored[i].size(), texts[i].size()) << i;
        // The terminator belongs just past the full length: at index 3 for the text with a zero
        // inside, not at its index 1.
        EXPECT_EQ(stored[i].c_str()[texts[i].size()], '\0') << i;
    }
    EXPECT_TRUE(stored[0].empty());
    EXPECT_STREQ(stored[0].c_str(), "");

    // Assigning to or clearing a copy must leave the text it was copied from unchanged.
    TableText copy = stored[2];
    EXPECT_EQ(copy, stored[2]);
    copy = "other";
    EXPECT_EQ(copy, "other");
    EXPECT_EQ(stored[2], "전투");
    copy.clear();
    EXPECT_TRUE(copy.empty());
}

TEST(TableTextTest, ThreadsStoringAtOnceEachKeepTheirOwn) {
    constexpr int kThreads = 4;
    constexpr int kTexts = 20000;
    // The outer vector has its full size before the threads start, and each thread appends to its
    // own element only. The vectors therefore need no lock.
    std::vector<std::vector<TableText>> stored(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kTexts; ++i)
                stored[t].emplace_back("thread " + std::to_string(t) + " text " + std::to_string(i));
        });
    }
    for (std::thread& thread : threads) thread.join();

    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kTexts; ++i) {
            // Stops at the first mismatch, where EXPECT could report up to 80,000.
            ASSERT_EQ(stored[t][i], "thread " + std::to_string(t) + " text " + std::to_string(i));
        }
    }
}

TEST(TableTextTest, ADocumentsTextsReadTheSameStreamedOrConverted) {
    // Escapes make the streamed reader gather a text from pieces; an empty cell stays empty.
    const std::string document = R"({"name":"TextKey","value":{
        "A":{"key":"A","Description":"가\"나\"","Eng":"line\nnext \u00e9","Jp":""},
        "B":{"key":"B","Eng":"plain"}}})";
    // The same expectations run for both readers: true streams the text, false converts a parsed
    // document.
    for (const bool streamed : {true, false}) {
        ASSERT_TRUE(streamed ? DataTableLoader::FromTextConvert(document)
                             : DataTableLoader::FromJsonConvert(Json::Parse(document).value()));
        const Tables::TextKey& a = *Tables::TextKey::Get("A");
        EXPECT_EQ(a.key, "A");
        EXPECT_EQ(a.Description, "가\"나\"");
        EXPECT_EQ(a.Eng, "line\nnext \xc3\xa9");
        EXPECT_TRUE(a.Jp.empty());
        EXPECT_EQ(Tables::TextKey::Get("B")->Eng, "plain");
        EXPECT_TRUE(Tables::TextKey::Get("B")->Description.empty());
    }
}

}  // namespace
}  // namespace vorlane
