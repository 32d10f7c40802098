/*
 * Checks how table documents become rows: which texts a table takes, what a refused one leaves
 * behind, and what the different loads read, log and report. The fixture gathers log lines in a
 * list and can point the resources at a folder of its own, so a test either hands text straight to
 * the converter or ships a file and goes through the loader. Tables, loader flags and the language
 * preference are reached statically and outlast a single load, so tests empty or set what they are
 * about to look at. Later tests compare routes to the same rows: streamed text, a parsed JSON tree
 * and a row image. The last test covers rows derived from a dungeon row.
 */
#include "game/foundation/tables/DataTableLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <tuple>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "base/JsonMapping.h"
#include "base/Log.h"
#include "base/Strings.h"
#include "engine/Resources.h"
#include "game/foundation/tables/RowImage.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/tables/TextColumns.h"
#include "game/foundation/util/Utility.h"
#include "platform/DataFolder.h"
#include "platform/Preferences.h"
#include "support/TestTables.h"

namespace vorlane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// Lets the calling thread read files whatever their permissions, as far as the process may; off for root it makes
/// them hold.
void SetFileRightsOverride(bool on) {
    // A pid of 0 means the calling thread. Linux keeps capabilities per thread, so one thread can
    // give up its right while the others keep theirs.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> rights{};
    if (syscall(SYS_capget, &header, rights.data()) != 0) return;
    // Both capabilities have numbers below 32, so their bits lie in the first of the two 32-bit
    // words of this version, and only rights[0] has to change.
    constexpr std::uint32_t kOverride = (1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH);
    // Only the effective set changes. The permitted set keeps the bits, which is what lets a later
    // call with true raise them again; masking with permitted keeps the request within what the
    // kernel grants, so a process without the right asks for nothing new.
    rights[0].effective =
        on ? rights[0].effective | (rights[0].permitted & kOverride) : rights[0].effective & ~kOverride;
    syscall(SYS_capset, &header, rights.data());
}

class DataTableLoaderTest : public testing::Test {
protected:
    // Remembers the folder and the sink that were in force, as both are settings of the whole
    // process. From here on each log line lands in the list, so a test can demand an exact number
    // of them.
    DataTableLoaderTest()
        : shipped(Resources::Folder()),
          formerSink(Log::SetSink([this](LogLevel, std::string_view message) { logged.emplace_back(message); })) {}

    // The next test of the process reads the shipped documents again, and logs where it did before.
    ~DataTableLoaderTest() override {
        // The sink captures this fixture, so it has to go before the members are destroyed; a line
        // logged later would otherwise be written into a dead list.
        Log::SetSink(formerSink);
        Resources::SetFolder(shipped);
        // The overload with an error code does not throw for a file system error, which matters in
        // a destructor. A test that shipped nothing has no such folder, and that is no error
        // either.
        std::error_code ignored;
        std::filesystem::remove_all(DataFolder::PathOf("resources"), ignored);
    }

    /// Writes a document into a resource folder of the test's own.
    void Ship(const std::string& file, std::string_view text) {
        // From the first call on, resources come from the test's folder, so a document that the
        // test did not ship counts as missing. A test that needs the real documents must not call
        // this before it loads them.
        Resources::SetFolder(DataFolder::PathOf("resources"));
        const auto path = Resources::Folder() / "ScriptTables/DataTables" / (file + ".json");
        std::filesystem::create_directories(path.parent_path());
        // Opening truncates, so shipping the same name again replaces the document. The temporary
        // stream closes at the end of the statement, so the whole text is in the file before the
        // caller starts a load.
        std::ofstream(path) << text;
    }

    // Takes the text past the resource folder and tells whether the converter accepted it. True
    // does not mean that a table changed: a name that no table has is accepted too.
    static bool Convert(std::string_view text) { return DataTableLoader::FromTextConvert(text); }

    const std::filesystem::path shipped;
    // Must stay declared before formerSink: members are initialised in the order of declaration,
    // and the initialiser of formerSink installs a sink that appends to this list.
    std::vector<std::string> logged;
    const Log::Sink formerSink;
};

// Key 9 comes twice. Its second row takes the place of the first, so position 0 holds NeedExp 7
// and key 2 stays at position 1. The number 18446744073709551615 is the largest 64-bit one and
// would lose digits on a way through a double. The field that the row does not know is skipped.
TEST_F(DataTableLoaderTest, KeepsDocumentOrderAndWideNumbers) {
    EXPECT_EQ(Tables::Exp::Get(1), nullptr);
    SetTable("Exp",
             R"({"9": {"NeedExp": 1}, "2": {"NeedExp": 18446744073709551615, "unknown": []}, "9": {"NeedExp": 7}})");

    auto& rows = Tables::Exp::data();
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows.at(0).NeedExp, 7U);
    EXPECT_EQ(rows.IndexOf(2), 1);
    EXPECT_EQ(Tables::Exp::Get(2)->NeedExp, UINT64_MAX);
}

TEST_F(DataTableLoaderTest, OnlyAGoodDocumentReplacesItsTable) {
    SetTable("Item", R"({"10001": {"SellPrice": 5}})");
    const Tables::Item* held = Tables::Item::Get(10001);

    // The row 10002 is good by itself, but the key "sword" is no number, and one bad row refuses
    // the whole document. The check for 10002 below shows that nothing of it was kept.
    EXPECT_FALSE(Convert(R"({"name": "Item", "value": {"10002": {}, "sword": {}}})"));
    EXPECT_FALSE(Convert(R"({"name": "Item", "value": {"10002": {"Ability": 3}}})"));
    // Names are matched by case: "item" is no table, so the text is accepted and ignored. Had it
    // matched Item, its empty value would have removed row 10001.
    EXPECT_TRUE(Convert(R"({"name": "item", "value": {}})"));
    // This document is accepted as well, yet its row is not loaded: the table is still empty
    // below.
    EXPECT_TRUE(Convert(R"({"name": "Interchangeitem", "value": {"1": {}}})"));
    EXPECT_EQ(Tables::Item::Get(10001), held);
    EXPECT_EQ(Tables::Item::Get(10002), nullptr);
    EXPECT_TRUE(Tables::Interchangeitem::data().empty());

    // A document without a value counts as one with no rows, so it empties the table instead of
    // being refused.
    EXPECT_TRUE(Convert(R"({"name": "Item"})"));
    // The table is empty now, but the row held since the start can still be read. Code that keeps
    // a pointer to a row across a reload relies on this, and goes on seeing the old values.
    EXPECT_TRUE(Tables::Item::data().empty());
    EXPECT_EQ(held->SellPrice, 5) << "a row outlives its table's reload";
}

TEST_F(DataTableLoaderTest, ABrokenTitleDocumentIsLoggedAndHoldsNothingUp) {
    // The broken document lies in the same folder as the good one, and the load must go on past
    // it. The exact match on the log below also demands that the good document logs nothing.
    Ship("TitleScene/Broken", "{");
    Ship("TitleScene/TitleTextKey", R"({"name": "TitleTextKey", "value": {"Start": {"TitleTextEng": "Go"}}})");
    DataTableLoader::LoadTitleSceneTable();

    // The flag is set although one document failed, so whatever waits for the title's tables is
    // not held up by it.
    EXPECT_TRUE(DataTableLoader::LoadedTitleSceneTable);
    EXPECT_NE(Tables::TitleTextKey::Get("Start"), nullptr);
    EXPECT_THAT(logged, ElementsAre(HasSubstr("Broken")));
}

// The full load keeps every table that converts, but fails at its end, naming them, when any did not.
TEST_F(DataTableLoaderTest, TheFullLoadFailsForABrokenTableOnly) {
    struct Case {
        const char* what;
        const char* file;  // besides a good Define; none for a table that is not shipped
        const char* text;
        // Whether the load's task must end faulted. The same value decides what Loaded must be, as
        // the two are opposites.
        bool fails;
        // Defaults to true, so that only the case about file permissions has to name it.
        bool readable = true;
    };
    for (const auto& [what, file, text, fails, readable] : {
             Case{"not shipped", nullptr, nullptr, false},
             Case{"shipped but not readable", "Stage", R"({"name": "Stage", "value": {}})", true, false},
             Case{"rows that do not convert", "Ability", R"({"name": "Ability", "value": {"one": {}}})", true},
             Case{"garbage", "Stage", "garbage", true},
             Case{"broken but deferred", "InGamePrice", "{", false},
             Case{"named after no table", "Notes", R"({"name": "Notes", "value": 3})", false},
         }) {
        // Each case starts from an empty folder; otherwise the broken file of the case before
        // would make this one fail too.
        std::filesystem::remove_all(DataFolder::PathOf("resources"));
        // Define is shipped in each case as the table that must survive. Its 7.9 is read back
        // through Int as 7, so the fraction is cut off and not rounded up to 8.
        Ship("Define", R"({"name": "Define", "value": {"Need": {"value": 7.9}}})");
        if (file) Ship(file, text);
        // Empties Define, so that the 7 found after the load comes from this load and not from the
        // case before.
        Tables::Define::Install();
        logged.clear();
        // The flag stays set from an earlier good load, so it is cleared to let the check below
        // show what this load did.
        DataTableLoader::Loaded = false;
        if (!readable) {
            std::filesystem::permissions(Resources::Folder() / "ScriptTables/DataTables" / Concat(file, ".json"),
                                         std::filesystem::perms::none);
            // Permissions do not hold for root, unless the thread that reads gives up its right to pass over them.
            DataTableLoader::FullLoadFault = [] { SetFileRightsOverride(false); };
        }

        const Task load = DataTableLoader::LoadAllFromResourcesAsync();
        // Waits for the load to end. The checks on tables, flag and log below need all of its work
        // to be done.
        load.Join();
        // The hook is static and would run in later loads too, so it is removed before anything
        // can fail or leave the loop.
        DataTableLoader::FullLoadFault = nullptr;
        // Rights belong to a thread, so this gives them back to the test's own thread, should the
        // hook have run on it.
        SetFileRightsOverride(true);
        EXPECT_EQ(load.IsFaulted(), fails) << what;
        EXPECT_EQ(DataTableLoader::Loaded, !fails) << what;
        EXPECT_EQ(Tables::Define::Int("Need", 0), 7) << what << ": the tables that convert are kept";
        // A fault names the table in two places, the task's error and the log. The cases that must
        // not fail skip this, as one of them has a null file.
        if (fails) {
            EXPECT_THAT(load.Error(), HasSubstr(file)) << what;
            EXPECT_THAT(logged, testing::Contains(HasSubstr(file))) << what;
        }
    }
    // The broken InGamePrice did not fail the full load because that load leaves deferred tables
    // alone; it is still empty after all the cases.
    EXPECT_TRUE(Tables::InGamePrice::data().empty());
}

TEST_F(DataTableLoaderTest, DeferredTablesLoadLaterOrOnFirstUseAndAMissingOneIsNamedOnce) {
    Ship("InGamePrice", R"({"name": "InGamePrice", "value": {"Cost": {"demandGoodsQty": 3}}})");
    DataTableLoader::LoadAllFromResourcesAsync().Join();
    // The document is shipped and good, so an empty table here shows that the full load left it
    // for later.
    EXPECT_TRUE(Tables::InGamePrice::data().empty());

    // The deferred load finds neither list of prohibited words and names each of them. The load by
    // name after it asks for one of them again and must add no line, so the log holds two entries
    // and not three.
    DataTableLoader::LoadDeferredAsync().Join();
    DataTableLoader::LoadTableByName("ProhibitedWords_Nick");
    EXPECT_THAT(logged, ElementsAre(HasSubstr("ProhibitedWords_Nick"), HasSubstr("ProhibitedWords_Chat")))
        << "a document that is not shipped is named once";
    // Marks the loaded row with a 0 where the document says 3. If either call below read the
    // document again, the 3 would come back.
    Tables::InGamePrice::Get("Cost")->SetQtyOverride(0);
    DataTableLoader::EnsureDeferredTable("InGamePrice");
    DataTableLoader::EnsureInGamePriceLoaded();
    EXPECT_EQ(Tables::InGamePrice::Get("Cost")->demandGoodsQty, 0) << "a loaded table is left alone";

    // Emptying the table makes it count as not loaded, so the next call does read the document and
    // the 3 returns.
    Tables::InGamePrice::Install();
    DataTableLoader::EnsureInGamePriceLoaded();
    EXPECT_EQ(Tables::InGamePrice::Get("Cost")->demandGoodsQty, 3);
}

// A by-name load, as before every popup, does not read a broken document again; the deferred load, which is retried,
// does.
TEST_F(DataTableLoaderTest, ABrokenDeferredTableIsNotedOnceUntilTheDeferredLoadReadsItAgain) {
    Ship("InGamePrice", "garbage{");
    DataTableLoader::LoadDeferredAsync().Join();
    // The deferred load counts as done even with a broken table; the failure is kept in
    // BrokenTables instead.
    EXPECT_TRUE(DataTableLoader::DeferredLoaded);
    EXPECT_THAT(DataTableLoader::BrokenTables(), ElementsAre("InGamePrice"));
    // With the call after the loop, the broken table is asked for six more times, yet the log
    // holds only the line of the first read.
    for (int popup = 0; popup < 5; ++popup) DataTableLoader::EnsureInGamePriceLoaded();
    DataTableLoader::EnsureDeferredTable("InGamePrice");
    EXPECT_EQ(std::ranges::count_if(
                  logged, [](const std::string& line) { return line.find("InGamePrice") != std::string::npos; }),
              1);

    // A good document lies there now, but the table is still noted as broken, so the load by name
    // passes it over and the table stays empty. Only the deferred load tries again, and its
    // success also clears the note.
    Ship("InGamePrice", R"({"name": "InGamePrice", "value": {"Cost": {"demandGoodsQty": 3}}})");
    DataTableLoader::EnsureInGamePriceLoaded();
    EXPECT_TRUE(Tables::InGamePrice::data().empty());
    DataTableLoader::LoadDeferredAsync().Join();
    EXPECT_EQ(Tables::InGamePrice::Get("Cost")->demandGoodsQty, 3);
    EXPECT_THAT(DataTableLoader::BrokenTables(), testing::IsEmpty());
}

// What a battle does not read is checked by the full load, and read from its document only when it is first asked for.
TEST_F(DataTableLoaderTest, ATableLeftForItsFirstReadIsCheckedByTheFullLoadAndLoadedOnceWhenRead) {
    // The whole test rests on this table being one that waits for its first read. If it is taken
    // off that list, the build stops here instead of the test failing for an unclear reason.
    static_assert(std::ranges::find(DataTableLoader::FirstReadTables, "EnhancementData") !=
                  DataTableLoader::FirstReadTables.end());
    // Gives the table a row with atk 1 before the load. The document says 5, so the two values
    // tell the old row from the new one.
    SetTable("EnhancementData", R"({"1": {"atk": 1}})");
    const Tables::EnhancementData* held = Tables::EnhancementData::Get(1);
    Ship("EnhancementData", R"({"name": "EnhancementData", "value": {"1": {"atk": 5}, "2": {"def": 2}}})");

    DataTableLoader::LoadAllFromResourcesAsync().Join();
    EXPECT_TRUE(DataTableLoader::Loaded);
    logged.clear();
    // Asking for the rows is what loads them: the one row from before gives way to the two of the
    // document.
    EXPECT_EQ(Tables::EnhancementData::data().size(), 2U);
    EXPECT_EQ(Tables::EnhancementData::Get(1)->atk, 5);
    EXPECT_EQ(held->atk, 1) << "a row read before stays where it was";
    // Each also holds for an empty log, so this only forbids lines about anything but the first
    // read.
    EXPECT_THAT(logged, testing::Each(HasSubstr("at its first read")));

    // Readers on several threads at once wait for the one load, and all see every row.
    Ship("EnhancementData", R"({"name": "EnhancementData", "value": {"1": {}, "2": {}, "3": {"atk": 3}}})");
    // Marks the table to be loaded again at its next read, which is now made by eight threads
    // together.
    DataTableLoader::LeaveForFirstRead("EnhancementData");
    // Sized before the threads start, since they hold references to its elements and growth would
    // move them. Each thread writes an element of its own, so no lock is needed.
    std::vector<std::size_t> seen(8);
    std::vector<std::thread> readers;
    for (std::size_t& count : seen) readers.emplace_back([&count] { count = Tables::EnhancementData::data().size(); });
    for (std::thread& reader : readers) reader.join();
    EXPECT_THAT(seen, testing::Each(3U));
    EXPECT_EQ(Tables::EnhancementData::Get(3)->atk, 3);

    // A broken one fails the full load as any other does, and its table keeps what it had.
    Ship("EnhancementData", R"({"name": "EnhancementData", "value": {"one": {}}})");
    // The key "one" is no number. The full load finds this while it checks the document, without
    // waiting for a first read, and the three rows loaded before stay in the table.
    const Task load = DataTableLoader::LoadAllFromResourcesAsync();
    load.Join();
    EXPECT_THAT(load.Error(), HasSubstr("EnhancementData"));
    EXPECT_THAT(DataTableLoader::BrokenTables(), ElementsAre("EnhancementData"));
    EXPECT_EQ(Tables::EnhancementData::data().size(), 3U);
}

// A table left for its first read again, as a second full load leaves it, while other threads read it: none of them
// finds it empty, and it is not left empty with nothing to load.
TEST_F(DataTableLoaderTest, ATableLeftAgainWhileOthersReadItIsNeverReadAsEmpty) {
    Ship("EnhancementData", R"({"name": "EnhancementData", "value": {"1": {"atk": 5}}})");
    DataTableLoader::LeaveForFirstRead("EnhancementData");
    std::atomic<bool> leaving = true;
    std::atomic<int> emptyReads = 0;
    std::vector<std::thread> readers;
    for (int reader = 0; reader < 4; ++reader) {
        readers.emplace_back([&] {
            while (leaving) {
                // The document has one row, so any other size is a read that fell between the mark
                // and the load.
                if (Tables::EnhancementData::data().size() != 1) ++emptyReads;
            }
        });
    }
    // Each round marks the table again while four threads read it, which gives a gap between the
    // two steps many chances to show.
    for (int again = 0; again < 2000; ++again) DataTableLoader::LeaveForFirstRead("EnhancementData");
    leaving = false;
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(emptyReads, 0);
    // The last mark may come after the readers' last look, so this read may have to do the load
    // itself; a mark that got lost would leave the table empty here.
    EXPECT_EQ(Tables::EnhancementData::data().size(), 1U);
}

// A player reads one language of the sixteen: the game's own texts keep English, Korean and the language in use, and
// another language is read from the document when a text is first asked for in it.
TEST_F(DataTableLoaderTest, TheGamesTextsHoldTheLanguageInUseAndReadAnotherWhenThePlayerSwitches) {
    // Only the preference changes; no load is called. The next GetText has to notice the new
    // language and fetch its column.
    const auto speak = [](SystemLanguage language) {
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
    };
    // Must come before the load, which looks at the language in use to decide which columns it
    // keeps.
    speak(SystemLanguage::German);
    Ship("TextKey", R"({"name": "TextKey", "value": {
        "Hi": {"key": "Hi", "Description": "안녕", "Eng": "Hello", "Jp": "こんにちは", "TitleTextDe": "Hallo"},
        "Bye": {"key": "Bye", "Description": "잘 가", "Eng": "Bye", "Jp": "", "TitleTextFr": "Salut"}}})");
    DataTableLoader::LoadTableByName("TextKey");
    // A reference, not a copy: the checks below see through it that a language read later is
    // written into this same row.
    const Tables::TextKey& hi = *Tables::TextKey::Get("Hi");
    EXPECT_EQ(hi.key, "Hi");
    EXPECT_EQ(hi.Description, "안녕");
    EXPECT_EQ(hi.Eng, "Hello");
    EXPECT_EQ(hi.TitleTextDe, "Hallo");
    EXPECT_TRUE(hi.Jp.empty()) << "left in the document";
    EXPECT_FALSE(Tables::TextColumns::Holds(&Tables::TextKey::Jp));
    EXPECT_EQ(Utility::GetText("Hi"), "Hallo");

    speak(SystemLanguage::Japanese);
    EXPECT_EQ(Utility::GetText("Hi"), "こんにちは");
    EXPECT_EQ(&hi, Tables::TextKey::Get("Hi")) << "read into the rows that are held";
    EXPECT_EQ(Utility::GetText("Bye"), "Bye") << "an empty cell reads as English";
    speak(SystemLanguage::French);
    EXPECT_EQ(Utility::GetText("Bye"), "Salut");
    EXPECT_EQ(hi.Jp, "こんにちは") << "a language read before stays";
    EXPECT_EQ(hi.TitleTextDe, "Hallo");
    EXPECT_THAT(logged, testing::IsEmpty());

    // A document gone by the time of the switch is logged, and its texts read as English.
    std::filesystem::remove(Resources::Folder() / "ScriptTables/DataTables/TextKey.json");
    // Russian has not been read yet, so its texts need the document that has just been removed.
    // Two texts are asked for and one line is logged: the failed read is not reported for each
    // text.
    speak(SystemLanguage::Russian);
    EXPECT_EQ(Utility::GetText("Hi"), "Hello");
    EXPECT_EQ(Utility::GetText("Bye"), "Bye");
    EXPECT_THAT(logged, ElementsAre(HasSubstr("texts")));

    // Rows from any other document hold every column they are given.
    ASSERT_TRUE(
        Convert(R"({"name": "TextKey", "value": {"Hi": {"key": "Hi", "Eng": "Hello", "TitleTextRu": "Привет"}}})"));
    EXPECT_EQ(Utility::GetText("Hi"), "Привет");
    // Russian is still the language in use while this table is set, and the switch to Italian
    // comes after it. That "Ciao" is found shows that the rows kept a column that nobody had asked
    // for.
    SetTable("TextKey", R"({"Hi": {"key": "Hi", "Eng": "Hello", "TitleTextIt": "Ciao"}})");
    speak(SystemLanguage::Italian);
    EXPECT_EQ(Utility::GetText("Hi"), "Ciao");
}

TEST_F(DataTableLoaderTest, OnlyTheTextsThatRowsKeepMustBeUtf8) {
    Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(SystemLanguage::German));
    // Builds a document with one row, whose key, English text and Japanese text the caller
    // chooses. The bytes go in as given, so a caller can put a broken one into any of the three.
    const auto texts = [](std::string_view key, std::string_view english, std::string_view japanese) {
        return Concat(R"({"name": "TextKey", "value": {")", key, R"(": {"key": "Hi", "Description": "안녕", "Eng": ")",
                      english, R"(", "Jp": ")", japanese, R"(", "TitleTextDe": "Hallo"}}})");
    };
    // A broken byte in a language that the load leaves out costs that language alone, when a player switches to it.
    Ship("TextKey", texts("Hi", "Hello", "\\u3053\\u3093\xFF"));
    DataTableLoader::LoadTableByName("TextKey");
    EXPECT_THAT(logged, testing::IsEmpty());
    EXPECT_EQ(Utility::GetText("Hi"), "Hallo");
    Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(SystemLanguage::Japanese));
    // The switch has to read the Japanese column, meets the broken byte and drops the column, so
    // the text falls back to English, with one line in the log.
    EXPECT_EQ(Utility::GetText("Hi"), "Hello");
    EXPECT_THAT(logged, ElementsAre(HasSubstr("texts")));

    // In a text that is kept, or a key, it breaks the document, whichever way the bytes are cut.
    for (const char* broken : {"\xFF", "\xC0\x80", "\xED\xA0\x80", "\\u0041\xE3\x81"}) {
        EXPECT_FALSE(Convert(texts("Hi", broken, "x"))) << broken;
        EXPECT_FALSE(Convert(texts(broken, "Hello", "x"))) << broken;
    }
    // The rule holds for other tables too. The literal is in three pieces because a raw one would
    // not turn \xFF into a byte; the value is RH followed by that byte.
    EXPECT_FALSE(Convert(R"({"name": "Stage", "value": {"1": {"key": 1, "StagePrefabs": "RH)"
                         "\xFF"
                         R"("}}})"));
    // Good bytes must come through unchanged. C++ leaves two backslashes in the document, JSON
    // reads them as one, and the three bytes after the space are one whole character.
    ASSERT_TRUE(Convert(texts("Hi", "He\\\\llo \xE2\x9C\x93", "x")));
    EXPECT_EQ(Tables::TextKey::Get("Hi")->Eng, "He\\llo \xE2\x9C\x93");
}

TEST_F(DataTableLoaderTest, EveryShippedDocumentConverts) {
    // Nothing was shipped by this test, so the folder is still the real one. A document that is
    // refused shows up as a line in the log.
    LoadShippedTables();
    EXPECT_THAT(logged, testing::IsEmpty());
}

// Joins the rows of the given tables as JSON text, in the order of the types and of the rows, so
// two dumps are equal only if order and values both are.
template <class... Rows>
std::string Dump() {
    std::string text;
    const auto append = [&](auto& rows) {
        for (const auto& row : rows) text += ToJsonText(row);
    };
    (append(Rows::data()), ...);
    return text;
}

TEST_F(DataTableLoaderTest, StreamedRowsEqualConvertedOnes) {
    using namespace Tables;
    // One dump function for both routes, so the same tables are compared in the same order.
    const auto dump = Dump<Item, Goods, Ticket, Skill, Crystal, Dungeon, Stage, StageSpawn, TextKey>;
    LoadShippedTables();
    // The languages that the load left in the document, each read in as a switch to it would.
    for (const auto column :
         {&TextKey::Jp, &TextKey::TitleTextZh_chs, &TextKey::TitleTextZh_cht, &TextKey::TitleTextDe,
          &TextKey::TitleTextFr, &TextKey::TitleTextEs, &TextKey::TitleTextId, &TextKey::TitleTextVi,
          &TextKey::TitleTextTh, &TextKey::TitleTextPt, &TextKey::TitleTextTr, &TextKey::TitleTextRu,
          &TextKey::TitleTextHi, &TextKey::TitleTextIt}) {
        // The second route keeps every column it is given, so all languages have to be in the rows
        // before the first dump; otherwise the texts would differ for that reason alone.
        TextColumns::Require(column);
    }
    const std::string streamed = dump();

    for (const char* name :
         {"Item", "Goods", "Ticket", "Skill", "Crystal", "Dungeon", "Stage", "StageSpawn", "TextKey"}) {
        const std::string text = Resources::Read(Concat("ScriptTables/DataTables/", name)).value();
        // Parses the whole document into a JSON tree and replaces the table from that, where the
        // load above streamed the text straight into rows.
        ASSERT_TRUE(DataTableLoader::FromJsonConvert(Json::Parse(text).value()));
    }
    // Compared inside EXPECT_TRUE, so a failure does not print two dumps of whole tables.
    EXPECT_TRUE(streamed == dump());
}

/// A table's rows, every field by its bits and each row's place under its key, and a way to empty it.
struct ImagedTable {
    std::string_view name;
    // Plain function pointers are enough, as the lambdas below capture nothing; this lets tables
    // of different row types stand in one array.
    std::string (*dump)();
    void (*empty)();

    template <class Row>
    static ImagedTable Of(std::string_view name) {
        return {name,
                [] {
                    // The image writer serves as the dump here: it takes fields by their bits, so
                    // a difference that JSON text might round away still shows.
                    Tables::RowImageWriter bits;
                    for (const Row& row : Row::data()) {
                        row.VisitJsonFields([&](const auto&... field) { (bits.Field(field), ...); });
                        // Looks the row up by its own key and writes the position found. A table
                        // with the right rows but a wrong index gives a different dump.
                        bits.Number(Row::data().IndexOf(row.key));
                    }
                    return bits.Finish({});
                },
                [] { Row::Install(); }};
    }
};

// Each name must equal the last part of its document's path, since the test below finds the table
// by it. A newly shipped table needs an entry here, or that test fails at the lookup and at the
// count.
const ImagedTable kImagedTables[] = {ImagedTable::Of<Tables::Ability>("Ability"),
                                     ImagedTable::Of<Tables::ADBuffData>("ADBuffData"),
                                     ImagedTable::Of<Tables::Advent>("Advent"),
                                     ImagedTable::Of<Tables::Attendance>("Attendance"),
                                     ImagedTable::Of<Tables::Awake>("Awake"),
                                     ImagedTable::Of<Tables::BM>("BM"),
                                     ImagedTable::Of<Tables::BuffData>("BuffData"),
                                     ImagedTable::Of<Tables::Character>("Character"),
                                     ImagedTable::Of<Tables::CharacterProfile>("CharacterProfile"),
                                     ImagedTable::Of<Tables::Collection_Combination>("Collection_Combination"),
                                     ImagedTable::Of<Tables::Collection_Enhance>("Collection_Enhance"),
                                     ImagedTable::Of<Tables::Collection_knowledge>("Collection_knowledge"),
                                     ImagedTable::Of<Tables::Collection_title>("Collection_title"),
                                     ImagedTable::Of<Tables::Collector>("Collector"),
                                     ImagedTable::Of<Tables::Condition>("Condition"),
                                     ImagedTable::Of<Tables::CostumeItem>("CostumeItem"),
                                     ImagedTable::Of<Tables::Crystal>("Crystal"),
                                     ImagedTable::Of<Tables::Define>("Define"),
                                     ImagedTable::Of<Tables::DispatchDungeon>("DispatchDungeon"),
                                     ImagedTable::Of<Tables::Drops>("Drops"),
                                     ImagedTable::Of<Tables::Dungeon>("Dungeon"),
                                     ImagedTable::Of<Tables::EnchantCost>("EnchantCost"),
                                     ImagedTable::Of<Tables::EnhancementData>("EnhancementData"),
                                     ImagedTable::Of<Tables::Exp>("Exp"),
                                     ImagedTable::Of<Tables::Gacha>("Gacha"),
                                     ImagedTable::Of<Tables::Goods>("Goods"),
                                     ImagedTable::Of<Tables::GuideQuest>("GuideQuest"),
                                     ImagedTable::Of<Tables::Hallows>("Hallows"),
                                     ImagedTable::Of<Tables::HudEntry>("HudEntry"),
                                     ImagedTable::Of<Tables::InGamePrice>("InGamePrice"),
                                     ImagedTable::Of<Tables::Item>("Item"),
                                     ImagedTable::Of<Tables::Jewel>("Jewel"),
                                     ImagedTable::Of<Tables::JewelCost>("JewelCost"),
                                     ImagedTable::Of<Tables::Job>("Job"),
                                     ImagedTable::Of<Tables::Manager>("Manager"),
                                     ImagedTable::Of<Tables::Material>("Material"),
                                     ImagedTable::Of<Tables::Monster>("Monster"),
                                     ImagedTable::Of<Tables::MonsterIncrease>("MonsterIncrease"),
                                     ImagedTable::Of<Tables::Party>("Party"),
                                     ImagedTable::Of<Tables::Piece>("Piece"),
                                     ImagedTable::Of<Tables::PopUpStore>("PopUpStore"),
                                     ImagedTable::Of<Tables::ProductionItem>("ProductionItem"),
                                     ImagedTable::Of<Tables::ProhibitedWords_Chat>("ProhibitedWords_Chat"),
                                     ImagedTable::Of<Tables::ProhibitedWords_Nick>("ProhibitedWords_Nick"),
                                     ImagedTable::Of<Tables::PropertyCounter>("PropertyCounter"),
                                     ImagedTable::Of<Tables::Quest>("Quest"),
                                     ImagedTable::Of<Tables::RankReward>("RankReward"),
                                     ImagedTable::Of<Tables::Reward>("Reward"),
                                     ImagedTable::Of<Tables::Skill>("Skill"),
                                     ImagedTable::Of<Tables::Stage>("Stage"),
                                     ImagedTable::Of<Tables::StageSpawn>("StageSpawn"),
                                     ImagedTable::Of<Tables::StatReinforce>("StatReinforce"),
                                     ImagedTable::Of<Tables::TextKey>("TextKey"),
                                     ImagedTable::Of<Tables::Ticket>("Ticket"),
                                     ImagedTable::Of<Tables::TipGuide>("TipGuide"),
                                     ImagedTable::Of<Tables::TitleTextKey>("TitleTextKey"),
                                     ImagedTable::Of<Tables::UseItem>("UseItem")};

// The build's image of each shipped document must give the very rows that the document's load gives, to the bit.
TEST_F(DataTableLoaderTest, EveryShippedDocumentsRowImageHoldsItsRows) {
    int compared = 0;
    for (const std::string& path : Resources::List("ScriptTables/DataTables")) {
        SCOPED_TRACE(path);
        const std::string text = Resources::Read(Concat(path, ".json")).value();
        const std::optional<std::string> image = Resources::Read(Tables::RowImagePathOf(path));
        ASSERT_TRUE(image.has_value()) << "every shipped document streams into rows, and has an image";
        const auto* table = std::ranges::find(kImagedTables, Resources::NameOf(path), &ImagedTable::name);
        ASSERT_NE(table, std::end(kImagedTables));

        // Loads from the text, dumps, empties the table, then loads from the image and dumps
        // again. The emptying matters: without it an image load that did nothing would leave the
        // document's rows and seem to match.
        ASSERT_TRUE(DataTableLoader::FromTextConvert(text));
        const std::string fromDocument = table->dump();
        table->empty();
        ASSERT_TRUE(DataTableLoader::FromRowImageConvert(*image, text));
        EXPECT_TRUE(table->dump() == fromDocument);
        // The check alone must agree with the conversion that has just succeeded on the same image
        // and text.
        EXPECT_TRUE(DataTableLoader::FromRowImageCheck(*image, text));
        ++compared;
    }
    // One more than the array has entries, because one table's name appears under two paths. The
    // count also fails if the listing is empty, in which case the loop would prove nothing.
    EXPECT_EQ(compared, std::ssize(kImagedTables) + 1) << "the title's texts too, and its copy of the nicknames' words";
}

// An image is taken only for the text it was made of, whole: otherwise the document is read, and its rows are the
// document's.
TEST_F(DataTableLoaderTest, ARowImageStandsInOnlyForTheVeryTextItWasMadeOf) {
    // Key 1 comes twice, with 3 and then 7, and key 2 has 4, so the rows read 7, 4.
    const std::string made = R"({"name": "StageSpawn", "value": {
        "1": {"MonsterIndex": [1, 2], "MonsterCount": 3, "MonsterSpawnRate": [50, 100]},
        "2": {"MonsterCount": 4}, "1": {"MonsterCount": 7}}})";
    // Differs from the first text in one digit, the 4 that became 5. The length is the same, so
    // comparing sizes would not tell the two apart.
    const std::string changed = R"({"name": "StageSpawn", "value": {
        "1": {"MonsterIndex": [1, 2], "MonsterCount": 3, "MonsterSpawnRate": [50, 100]},
        "2": {"MonsterCount": 5}, "1": {"MonsterCount": 7}}})";
    const std::string image = DataTableLoader::RowImageOf(made).value();
    const auto counts = [] {
        std::vector<int> counts;
        for (const Tables::StageSpawn& row : Tables::StageSpawn::data()) counts.push_back(row.MonsterCount);
        return counts;
    };

    ASSERT_TRUE(DataTableLoader::FromRowImageConvert(image, made));
    EXPECT_THAT(counts(), ElementsAre(7, 4)) << "a key given again keeps its place, and its last row";
    // The second row for key 1 replaces the first as a whole. The list [1, 2] of the first is
    // gone, not merged in.
    EXPECT_TRUE(Tables::StageSpawn::Get(1)->MonsterIndex.empty());

    // Flips one bit near the end and leaves the size alone, so only a look at the content can find
    // it.
    std::string damaged = image;
    damaged[damaged.size() - 3] ^= 1;
    // In turn: a text of equal length with other content, a text with a space added, an image with
    // a flipped bit, one a byte short, one a byte long, an empty one, and a whole image that
    // belongs to another table.
    const std::string cases[][2] = {{image, changed},
                                    {image, made + " "},
                                    {damaged, made},
                                    {image.substr(0, image.size() - 1), made},
                                    {image + '\0', made},
                                    {"", made},
                                    {DataTableLoader::RowImageOf(R"({"name": "Goods", "value": {}})").value(), made}};
    for (const auto& [which, text] : cases) {
        // Starts each case with an empty table, so a row found afterwards could only come from the
        // refused image.
        Tables::StageSpawn::Install();
        EXPECT_FALSE(DataTableLoader::FromRowImageConvert(which, text));
        EXPECT_FALSE(DataTableLoader::FromRowImageCheck(which, text));
        EXPECT_TRUE(Tables::StageSpawn::data().empty()) << "no table changed";
    }
    // The value stands before the name here, so the table is not yet known when the rows come by.
    // Such a text can still be converted, but it gets no image.
    EXPECT_FALSE(DataTableLoader::RowImageOf(R"({"value": {"1": {"MonsterCount": 4}}, "name": "StageSpawn"})"))
        << "a document that does not stream into rows has none";

    // Through the loader: an image of another text beside the document leaves the document's rows.
    Ship("StageSpawn", changed);
    const auto imagePath = Resources::Folder() / Tables::RowImagePathOf("ScriptTables/DataTables/StageSpawn");
    std::filesystem::create_directories(imagePath.parent_path());
    // The image says 7, 4 and the document 7, 5, so the rows show which of them the loader used.
    // Binary mode keeps the bytes as they are.
    std::ofstream(imagePath, std::ios::binary) << image;
    DataTableLoader::LoadTableByName("StageSpawn");
    EXPECT_THAT(counts(), ElementsAre(7, 5));
    EXPECT_THAT(logged, ElementsAre(HasSubstr("image")));
    // Now the image fits the document. The rows are the same by either route, so it is the
    // unchanged size of the log that shows the image was not turned down.
    std::ofstream(imagePath, std::ios::binary | std::ios::trunc) << DataTableLoader::RowImageOf(changed).value();
    Tables::StageSpawn::Install();
    DataTableLoader::LoadTableByName("StageSpawn");
    EXPECT_THAT(counts(), ElementsAre(7, 5));
    EXPECT_EQ(logged.size(), 1U);
}

// A load of the game's texts from their image keeps the columns that a load of the document keeps.
TEST_F(DataTableLoaderTest, TheTextsImageKeepsTheLanguagesThatTheDocumentsLoadKeeps) {
    // Set before the load, so that German is kept and Japanese is left out, as in a load of the
    // document.
    Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(SystemLanguage::German));
    const std::string text = R"({"name": "TextKey", "value": {
        "Hi": {"key": "Hi", "Description": "안녕", "Eng": "Hello", "Jp": "こんにちは", "TitleTextDe": "Hallo"}}})";
    Ship("TextKey", text);
    const auto imagePath = Resources::Folder() / Tables::RowImagePathOf("ScriptTables/DataTables/TextKey");
    std::filesystem::create_directories(imagePath.parent_path());
    const std::string image = DataTableLoader::RowImageOf(text).value();
    std::ofstream(imagePath, std::ios::binary) << image;
    DataTableLoader::LoadTableByName("TextKey");
    const Tables::TextKey& hi = *Tables::TextKey::Get("Hi");
    EXPECT_EQ(hi.Eng, "Hello");
    EXPECT_EQ(hi.TitleTextDe, "Hallo");
    EXPECT_TRUE(hi.Jp.empty());
    EXPECT_FALSE(Tables::TextColumns::Holds(&Tables::TextKey::Jp));
    Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(SystemLanguage::Japanese));
    EXPECT_EQ(Utility::GetText("Hi"), "こんにちは");
    // An image that was turned down would have left a line, as would a failed read of the Japanese
    // column, so both steps went through.
    EXPECT_THAT(logged, testing::IsEmpty());

    // A switch reads its column from the image too, but only from one made of the document as it stands.
    constexpr int kFrench = 7;
    // One space more in the text, or one byte less in the image, is enough for a single column to
    // be refused, just as for whole rows.
    EXPECT_FALSE(DataTableLoader::FromRowImageColumn(image, Concat(text, " "), kFrench));
    EXPECT_FALSE(DataTableLoader::FromRowImageColumn(image.substr(0, image.size() - 1), text, kFrench));
    const std::string french = R"({"name": "TextKey", "value": {"Hi": {"key": "Hi", "TitleTextFr": "Salut"}}})";
    // This image comes from a document that has only the French text. Its column goes into the row
    // already held, and the English text, which that document lacks, is not wiped.
    ASSERT_TRUE(DataTableLoader::FromRowImageColumn(DataTableLoader::RowImageOf(french).value(), french, kFrench));
    EXPECT_EQ(hi.TitleTextFr, "Salut");
    EXPECT_EQ(hi.Eng, "Hello") << "the other columns stay";
}

// Row 1 has the fields in one order and row 2 in another, row 3 gives a list twice, and row 4 has
// longer lists than the rows before. Nothing may carry over from one row to the next.
TEST_F(DataTableLoaderTest, RowsMayOrderAndRepeatTheirFieldsAsTheyLike) {
    ASSERT_TRUE(Convert(R"({"name": "StageSpawn", "value": {
        "1": {"MonsterIndex": [1, 2], "MonsterCount": 3, "MonsterSpawnRate": [50, 100]},
        "2": {"MonsterCount": 4, "MonsterIndex": [], "MonsterSpawnRate": [100]},
        "3": {"MonsterIndex": [5], "MonsterIndex": [6, 7, 8], "MonsterCount": 5},
        "4": {"MonsterIndex": [9], "MonsterCount": 6, "MonsterSpawnRate": [10, 20, 30]}}})"));

    const auto spawn = [](int key) {
        const Tables::StageSpawn& row = *Tables::StageSpawn::Get(key);
        return std::tuple(row.MonsterIndex, row.MonsterSpawnRate, row.MonsterCount);
    };
    using List = std::vector<int>;
    EXPECT_EQ(spawn(1), std::tuple(List{1, 2}, List{50, 100}, 3));
    EXPECT_EQ(spawn(2), std::tuple(List{}, List{100}, 4));
    // The list given twice holds the last one, 6, 7, 8, with no 5 in front. The rate that the row
    // leaves out is empty and not the 100 of row 2.
    EXPECT_EQ(spawn(3), std::tuple(List{6, 7, 8}, List{}, 5));
    EXPECT_EQ(spawn(4), std::tuple(List{9}, List{10, 20, 30}, 6));
}

TEST_F(DataTableLoaderTest, AHandWrittenDocumentMayBeLooser) {
    // Looser forms that must still give 4: the name after the value, a number as a string, null
    // for a list, an unknown field with nested content, and 4.0 for a whole number.
    for (const char* text : {R"({"value": {"1": {"MonsterCount": 4}}, "name": "StageSpawn"})",
                             R"({"name": "StageSpawn", "value": {"1": {"MonsterCount": "4", "MonsterIndex": null}}})",
                             R"({"name": "StageSpawn", "value": {"1": {"note": {"a": [[]]}, "MonsterCount": 4.0}}})"}) {
        // Empties the table, so that each text has to bring the row itself and cannot pass on the
        // row of the one before.
        Tables::StageSpawn::Install();
        ASSERT_TRUE(Convert(text)) << text;
        EXPECT_EQ(Tables::StageSpawn::Get(1)->MonsterCount, 4) << text;
    }
    // Shapes that must be refused: a list for the rows, a list or a number for one row,
    // 5000000000, which is above the largest int of 2147483647, a list for a number, an object
    // within a list of numbers, and an object left open.
    for (const char* rows :
         {"[]", R"({"1": [[]]})", R"({"1": 2})", R"({"1": {"MonsterCount": 5000000000}})",
          R"({"1": {"MonsterCount": [1]}})", R"({"1": {"MonsterIndex": [{}]}})", R"({"1": {"key": 1)"}) {
        EXPECT_FALSE(Convert(Concat(R"({"name": "StageSpawn", "value": )", rows, "}"))) << rows;
    }
}

TEST(DungeonRowTest, DerivedRowsLeaveTheTableAlone) {
    SetTable("Dungeon", R"({"1": {"Type": 1, "MonsterLv": 4, "MonsterLvIncrease": 2, "BossLv": 9, "BossAtkLv": 8,
                                  "TimeLimit": 30, "SpawnGroup": [5], "StagePrefabs": "cave"},
                            "2": {"Type": 5, "Floor": 3, "BossIndex": 77, "BossLv": 1, "StagePrefabs": "peak"}})");
    const Tables::Dungeon* row = Tables::Dungeon::Get(1);

    // The type 1 and boss level 9 come from row 1, the boss 77 and the prefab "peak" from row 2.
    // The 0 leaves the boss level at 9, while 500 replaces the attack level of 8.
    const auto rift = row->CrystalCloneWithBoss(Tables::Dungeon::Get(2))->CrystalWithBossLv(0, 500);
    EXPECT_EQ(std::tuple(rift->Type, rift->BossIndex, rift->StagePrefabs, rift->BossLv, rift->BossAtkLv),
              std::tuple(1, 77, "peak", 9, 500));

    // Keeps the monster level 4 and the time limit 30, but sets the key to 0, the type to 7 and
    // the level increase to 0, and drops the spawn group.
    const auto tower = row->TowerClone();
    EXPECT_EQ(std::tuple(tower->key, tower->Type, tower->MonsterLv, tower->MonsterLvIncrease, tower->TimeLimit),
              std::tuple(0, 7, 4, 0, 30));
    EXPECT_THAT(tower->ClearReward, ElementsAre("__tower_none__"));
    EXPECT_TRUE(tower->SpawnGroup.empty());
    // Row 1 still has 8 and "cave" although the derived row got 500 and "peak": the changes went
    // into copies, which matters because each reader of the table shares this row.
    EXPECT_EQ(std::tuple(row->BossAtkLv, row->StagePrefabs), std::tuple(8, "cave"));
}

}  // namespace
}  // namespace vorlane
