/*
 * Checks a store of typed values by key: what counts as a change, what a flush writes and what a
 * reload brings back. Setters change the values in memory; a flush writes them all as one JSON
 * object and keeps the previous file as a backup; a reload drops what was not flushed and reads
 * the file again, or the backup where the file is damaged. Injected file errors show which steps
 * touch the disk. The store is shared by the whole process, so each test must leave it empty for
 * the next.
 */
#include "platform/Preferences.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "base/Format.h"
#include "base/Json.h"
#include "base/RunState.h"
#include "base/ScopeGuard.h"
#include "base/Strings.h"
#include "platform/Files.h"
#include "platform/FolderSyncs.h"
#include "platform/PreferenceRevision.h"
#include "platform/PreferencesText.h"

namespace vorlane {
namespace {

class PreferencesTest : public testing::Test {
protected:
    void TearDown() override {
        // The injector goes first, as the deletions could fail under it, and the reload comes
        // last, so that it finds no file to take values from.
        Files::SetFaultInjector({});
        for (const std::string& name : Files::List("")) Files::Delete(name);
        Preferences::Reload();
    }

    static void FailEveryFileOperation() {
        Files::SetFaultInjector([](FileOperation, const std::string&) { return FileError::DiskFull; });
    }
};

TEST_F(PreferencesTest, ANewRunInTheSameProcessStartsFromAnEmptyFolder) {
    Preferences::SetInt("flushed", 1);
    ASSERT_TRUE(Preferences::Flush());
    // One value is in the file and one in memory alone, so the new run has to drop both.
    Preferences::SetInt("unflushed", 2);
    RunState::StartNewRun();
    EXPECT_TRUE(Preferences::Keys().empty());
}

TEST_F(PreferencesTest, TheRevisionMovesOnWithEveryChangeAndOnlyThen) {
    // Tells only whether the revision differs, not by how much, so one change may move it by more
    // than one.
    const auto moves = [](auto&& change) {
        const std::uint64_t before = Preferences::Revision();
        change();
        return Preferences::Revision() != before;
    };
    EXPECT_TRUE(moves([] { Preferences::SetInt("a", 1); }));
    EXPECT_FALSE(moves([] { Preferences::SetInt("a", 1); }));
    // The type is part of the value: a float 1 over an int 1 is a change, though the numbers are
    // equal.
    EXPECT_TRUE(moves([] { Preferences::SetFloat("a", 1); }));
    EXPECT_FALSE(moves([] { Preferences::GetInt("a"); }));
    EXPECT_FALSE(moves([] { Preferences::Flush(); }));
    EXPECT_TRUE(moves([] { Preferences::DeleteKey("a"); }));
    EXPECT_FALSE(moves([] { Preferences::DeleteKey("a"); }));
    // The only key set here is already gone, and the wipe moves the revision all the same.
    EXPECT_TRUE(moves([] { Preferences::DeleteAll(); }));
    EXPECT_TRUE(moves([] { Preferences::Reload(); }));
    EXPECT_TRUE(moves([] { RunState::StartNewRun(); }));
}

// A key's own revision moves with every change of that key, whatever the other keys do, and stands while it is only
// read or set to what it holds.
TEST_F(PreferencesTest, AKeysRevisionMovesOnWithEveryChangeOfItsValue) {
    // Made before the key exists and kept for the whole test, so it has to follow the key through
    // deletion, wipe, reload and a new run.
    const PreferenceRevision start("TOffer_starter_u1");
    const auto moves = [&start](auto&& change) {
        const std::uint64_t before = start.Now();
        change();
        return start.Now() != before;
    };
    // The second round starts with 200 other keys in the store, so the revision must still be this
    // key's own after the store has grown.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(moves([] { Preferences::SetString("TOffer_starter_u1", "100"); }));
        EXPECT_FALSE(moves([] { Preferences::SetString("TOffer_starter_u1", "100"); }));
        EXPECT_FALSE(moves([] { Preferences::GetString("TOffer_starter_u1"); }));
        EXPECT_FALSE(moves([] { Preferences::Flush(); }));
        EXPECT_TRUE(moves([] { Preferences::SetInt("TOffer_starter_u1", 100); }));
        EXPECT_TRUE(moves([] { Preferences::DeleteKey("TOffer_starter_u1"); }));
        EXPECT_FALSE(moves([] { Preferences::DeleteKey("TOffer_starter_u1"); }));
        EXPECT_TRUE(moves([] { Preferences::SetFloat("TOffer_starter_u1", 2); }));
        EXPECT_TRUE(moves([] { Preferences::DeleteAll(); }));
        // The flush above left "100" in the file, so the reload brings the key back after the
        // wipe. The new run below then takes it away again, which is a change too.
        EXPECT_TRUE(moves([] { Preferences::Reload(); }));
        EXPECT_TRUE(moves([] { RunState::StartNewRun(); }));
        // Others' changes between the rounds leave what it says of this key true.
        for (int i = 0; i < 200; ++i) Preferences::SetInt(Concat("other", i), round);
    }
}

TEST_F(PreferencesTest, OnlyFlushedValuesOutlastTheRunAndKeepTheirTypes) {
    Preferences::SetInt("int", -3);
    // A whole number, so the file's text has to tell it from an int; otherwise the reload would
    // bring it back as one.
    Preferences::SetFloat("float", 2);
    Preferences::SetString("text", "7\n한");
    ASSERT_TRUE(Preferences::Flush());
    Preferences::SetInt("unflushed", 1);
    Preferences::Reload();

    EXPECT_EQ(Preferences::Keys(), (std::vector<std::string>{"float", "int", "text"}));
    EXPECT_EQ(Preferences::GetInt("int"), -3);
    EXPECT_EQ(Preferences::GetFloat("float"), 2);
    EXPECT_EQ(Preferences::GetString("text"), "7\n한");
    // A getter does not convert from another type but gives its fallback: 9 for the float read as
    // an int, "other" for the int read as a string.
    EXPECT_EQ(Preferences::GetInt("float", 9), 9);
    EXPECT_EQ(Preferences::GetString("int", "other"), "other");
    EXPECT_TRUE(Files::List("", "*.json*").empty());
}

TEST_F(PreferencesTest, EachFlushWritesTheWholeObjectAsItStandsThen) {
    // The file as a writer of the whole object would print it, after each of these changes and its flush.
    std::map<std::string, Json> expected;
    // Each change builds on what the ones before it left in the store and in the map, so their
    // order matters.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"the first values",
         [&] {
             Preferences::SetInt("b", 1);
             Preferences::SetFloat("a", 0.5F);
             Preferences::SetString("c \"quoted\"\n한", "x\ty");
             expected = {{"b", 1}, {"a", 0.5F}, {"c \"quoted\"\n한", "x\ty"}};
         }},
        {"one changed",
         [&] {
             Preferences::SetInt("b", 2);
             expected["b"] = 2;
         }},
        {"one of another kind",
         [&] {
             Preferences::SetString("a", "now text");
             expected["a"] = "now text";
         }},
        {"one added first in order",
         [&] {
             // "0" sorts before the letters, so the new member goes in front of those that earlier
             // flushes have written.
             Preferences::SetInt("0", -7);
             expected["0"] = -7;
         }},
        {"one deleted",
         [&] {
             Preferences::DeleteKey("c \"quoted\"\n한");
             expected.erase("c \"quoted\"\n한");
         }},
        {"all deleted, then one set",
         [&] {
             Preferences::DeleteAll();
             Preferences::SetInt("b", 3);
             expected = {{"b", 3}};
         }},
        {"set and set back",
         [&] {
             // The value ends where it began, so the file must still read as it did after the case
             // before.
             Preferences::SetInt("b", 4);
             Preferences::SetInt("b", 3);
         }},
    };
    for (const auto& [name, change] : changes) {
        change();
        ASSERT_TRUE(Preferences::Flush()) << name;
        // The map hands out its keys sorted, which is also the order the file must have: set as b,
        // a, c, the first values print as a, b, c.
        Json document = Json::Object();
        for (const auto& [key, value] : expected) document.Set(key, value);
        EXPECT_EQ(Files::Read(Preferences::kFileName), document.Dump()) << name;
    }
    Preferences::Reload();
    EXPECT_EQ(Preferences::Keys(), std::vector<std::string>{"b"});
    EXPECT_EQ(Preferences::GetInt("b"), 3);
}

TEST_F(PreferencesTest, FlushTouchesNoFileWhenNothingChanged) {
    Preferences::SetInt("key", 1);
    Preferences::Flush();
    // From here on a file operation would fail, so a flush that succeeds shows that it needed
    // none.
    FailEveryFileOperation();

    Preferences::SetInt("key", 1);
    Preferences::DeleteKey("absent");
    EXPECT_TRUE(Preferences::Flush());
    // Set and set back before the flush: the file holds it already, as a read tells.
    Files::SetFaultInjector([](FileOperation operation, const std::string&) {
        // Only reads pass, so the next flush can succeed by finding its content in the file
        // already, but not by writing it again.
        return operation == FileOperation::Read ? FileError::None : FileError::DiskFull;
    });
    Preferences::SetInt("key", 2);
    Preferences::SetInt("key", 1);
    EXPECT_TRUE(Preferences::Flush());
    EXPECT_FALSE(Preferences::HasUnflushedChanges());
    // The same number as a float prints differently from the int in the file, so this flush has to
    // write, and fails.
    Preferences::SetFloat("key", 1);
    EXPECT_FALSE(Preferences::Flush());
}

TEST_F(PreferencesTest, AHeldFlushWritesNothingUntilTheLastHoldEnds) {
    Preferences::SetString("GUID", "guest");
    Preferences::Flush();
    const auto stored = [] { return Files::Read("preferences.dat").value_or(""); };
    {
        const Preferences::FlushHold outer;
        {
            const Preferences::FlushHold inner;
            Preferences::DeleteKey("GUID");
            // Succeeds without writing: the hold only puts the flush off until it ends.
            EXPECT_TRUE(Preferences::Flush());
        }
        // The end of the inner hold must not write while the outer one lasts, or the file would
        // for a moment lack the GUID.
        EXPECT_TRUE(Contains(stored(), "guest"));
        Preferences::SetString("GUID", "guest");
        Preferences::SetInt("gold", 0);
    }
    // No flush was asked for after gold was set. The one put off earlier runs at the end of the
    // outer hold and writes the values as they stand by then.
    EXPECT_TRUE(Contains(stored(), "guest") && Contains(stored(), "gold"));
}

TEST_F(PreferencesTest, ValuesGiveEachValueAsItsGetterDoesInTheKeysOrder) {
    // A fraction that the file holds more finely than a float is given as GetFloat gives it.
    ASSERT_TRUE(Files::Write(Preferences::kFileName, R"({"speed":0.1,"b":3,"a":"text","c":-2.5})"));
    // The file was written past the store, which knows nothing of it until it reloads.
    Preferences::Reload();
    Preferences::SetInt("d", 4);
    const Json values = Preferences::Values();
    std::vector<std::string> keys;
    for (const auto& [key, value] : values.Members()) keys.push_back(key);
    EXPECT_EQ(keys, Preferences::Keys());
    EXPECT_EQ(values["speed"].AsFloat(), Preferences::GetFloat("speed"));
    // Compared as text too: the double 0.1 and the float nearest to it, about 0.1000000015, are
    // the same once read as a float, but print differently.
    EXPECT_EQ(values["speed"].Dump(), Json(Preferences::GetFloat("speed")).Dump());
    EXPECT_EQ(values["b"], Json(3));
    EXPECT_EQ(values["a"], Json("text"));
    EXPECT_EQ(values["d"], Json(4));
}

TEST_F(PreferencesTest, EachKeyReadsWhatWasLastSetUnderItWhileOthersComeAndGo) {
    // Keys that share their first letters, added, deleted, added again, through a reload, a flush and a wipe: each read
    // gives what a plain map of the same steps holds, and the keys stay in their order.
    std::map<std::string, int> model;
    const auto expectModel = [&] {
        std::vector<std::string> keys;
        for (const auto& [key, value] : model) keys.push_back(key);
        // The keys sort as text, not by their numbers: key_10 comes before key_2.
        EXPECT_EQ(Preferences::Keys(), keys);
        for (int i = 0; i < 40; ++i) {
            const std::string key = Format("key_{0}", i);
            const auto found = model.find(key);
            EXPECT_EQ(Preferences::HasKey(key), found != model.end()) << key;
            // No key is ever set to -1, so the fallback cannot be taken for a held value.
            EXPECT_EQ(Preferences::GetInt(key, -1), found != model.end() ? found->second : -1) << key;
        }
    };
    for (int i = 0; i < 40; i += 2) {
        Preferences::SetInt(Format("key_{0}", i), i);
        model[Format("key_{0}", i)] = i;
    }
    // Takes away 7 of the 20 even keys: 0, 6, 12 and so on up to 36.
    for (int i = 0; i < 40; i += 6) {
        Preferences::DeleteKey(Format("key_{0}", i));
        model.erase(Format("key_{0}", i));
    }
    // An odd key that was never set: its deletion must change nothing.
    Preferences::DeleteKey("key_1");
    expectModel();
    ASSERT_TRUE(Preferences::Flush());
    Preferences::Reload();
    expectModel();
    // Of these 14 keys, the 7 even ones were deleted above and come back with a new value, as
    // key_6 with 106, and the 7 odd ones are new. With the 13 that stayed, the store then holds
    // 27.
    for (int i = 0; i < 40; i += 3) {
        Preferences::SetInt(Format("key_{0}", i), 100 + i);
        model[Format("key_{0}", i)] = 100 + i;
    }
    expectModel();
    Preferences::DeleteAll();
    model.clear();
    expectModel();
    Preferences::SetInt("key_7", 7);
    model["key_7"] = 7;
    expectModel();
}

TEST_F(PreferencesTest, SeveralValuesReadTogetherAreThoseThatEachKeysOwnReadsGive) {
    // Each type under each reading, keys absent, repeated and out of the store's order, and a value the file cannot
    // keep.
    ASSERT_TRUE(Files::Write(Preferences::kFileName,
                             R"({"text":"words","empty":"","number":12,"big":4000000000,"fraction":-2.5,"list":[1]})"));
    Preferences::Reload();
    Preferences::SetInt("set", -7);
    const std::vector<std::string_view> keys = {"number", "absent", "text", "fraction", "empty",
                                                "big",    "list",   "set",  "text"};
    std::vector<std::pair<std::string_view, std::string>> strings;
    std::vector<std::pair<std::string_view, int>> ints;
    for (const std::string_view key : keys) {
        // Reading several at once leaves out the keys that are not held, while a held value of
        // another type stays in with its getter's fallback.
        if (!Preferences::HasKey(key)) continue;
        strings.emplace_back(key, Preferences::GetString(key));
        ints.emplace_back(key, Preferences::GetInt(key));
    }
    // Of the nine keys asked for, "absent" and the value that cannot be kept drop out, and "text"
    // counts twice.
    EXPECT_EQ(strings.size(), 7u);
    EXPECT_EQ(Preferences::GetStrings(keys), strings);
    EXPECT_EQ(Preferences::GetInts(keys), ints);
    EXPECT_TRUE(Preferences::GetStrings({}).empty());
}

TEST_F(PreferencesTest, ThePrintedValuesAreTheValuesWithOneNumberSetAsTheyPrint) {
    // Fractions finer than a float, a whole number past an int, and texts that need escapes, read from the file.
    ASSERT_TRUE(Files::Write(Preferences::kFileName, R"({"speed":0.1,"fine":0.30000000000000004,"big":9000000000,)"
                                                     R"("a\"q":"line\nnext \u00e9 \u0001","m":-2.5,"z":7})"));
    Preferences::Reload();
    const auto expected = [](std::string_view key, int value) {
        // Goes the long way, through a whole JSON object, so that the printed text can be compared
        // with it byte for byte.
        Json values = Preferences::Values();
        values.Set(key, value);
        return values.Dump();
    };
    // A key that is kept, first, in the middle and last, and one that is not.
    for (const char* key : {"a\"q", "m", "z", "absent"}) {
        // The kept keys sort as a"q, big, fine, m, speed, z; "absent" would come second, between
        // a"q and big.
        EXPECT_EQ(PrintedPreferencesWith(key, 12), expected(key, 12)) << key;
    }
    // Each member's text follows its value's changes, and a new member joins in its place.
    Preferences::SetFloat("speed", 0.25f);
    Preferences::SetString("m", "now text");
    // Goes between m and speed, so members on both sides of it must keep their text.
    Preferences::SetInt("n", -3);
    EXPECT_EQ(PrintedPreferencesWith("z", -1), expected("z", -1));
    Preferences::DeleteKey("a\"q");
    EXPECT_EQ(PrintedPreferencesWith("id", 5), expected("id", 5));
    Preferences::DeleteAll();
    // With no other member there must be no comma left over.
    EXPECT_EQ(PrintedPreferencesWith("id", 1), R"({"id":1})");
}

TEST_F(PreferencesTest, WhatAFlushLetsGoWaitsForTheSyncOfItsFolder) {
    // The listener drops what only the flushed values may replace, as a restore's journal: where the store's new name
    // waits for its folder's sync, so does it, and it runs once for each flush that wrote.
    static int heard = 0;
    // A static keeps its count when the test is repeated in one process, so it starts from zero
    // here. Being static, it also needs no capture in the listener.
    heard = 0;
    Preferences::SetWrittenListener([] { ++heard; });
    // The store would keep the listener beyond this test; the guard takes it off even where an
    // assertion returns early.
    const ScopeGuard quiet([] { Preferences::SetWrittenListener(nullptr); });
    {
        const FolderSyncs outer;
        {
            const FolderSyncs inner;
            Preferences::SetInt("gold", 1);
            ASSERT_TRUE(Preferences::Flush());
            // Another value, so that the second flush has something to write and counts as well.
            Preferences::SetInt("gold", 2);
            ASSERT_TRUE(Preferences::Flush());
        }
        EXPECT_EQ(heard, 0) << "an inner scope's end syncs nothing";
        ASSERT_TRUE(Preferences::Flush());
        EXPECT_EQ(heard, 0) << "a flush that wrote nothing is not heard";
    }
    // Two flushes wrote within the scope, so its end calls the listener twice, not once for the
    // one sync.
    EXPECT_EQ(heard, 2);
    Preferences::SetInt("gold", 3);
    ASSERT_TRUE(Preferences::Flush());
    EXPECT_EQ(heard, 3) << "with no scope open, at once";
}

TEST_F(PreferencesTest, ChangesSurviveAFailedFlush) {
    Preferences::SetInt("gold", 5);
    FailEveryFileOperation();
    EXPECT_EQ(Preferences::Flush().error, FileError::DiskFull);

    Files::SetFaultInjector({});
    // The failed flush must leave the change pending. If it counted as written, this flush would
    // succeed without writing, and the reload below would lose the 5.
    EXPECT_TRUE(Preferences::Flush());
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("gold"), 5);
}

TEST_F(PreferencesTest, AStoreGoneMeanwhileIsWrittenAgainAndTheNextFlushKeepsItAsTheBackup) {
    Preferences::SetInt("gold", 1);
    ASSERT_TRUE(Preferences::Flush());
    // Deleted without the store being told, so the next flush has no old file to turn into a
    // backup and must still land.
    Files::Delete("preferences.dat");

    Preferences::SetInt("gold", 2);
    EXPECT_TRUE(Preferences::Flush());
    EXPECT_EQ(Files::Read("preferences.dat"), "{\"gold\":2}");
    Preferences::SetInt("gold", 3);
    EXPECT_TRUE(Preferences::Flush());
    EXPECT_EQ(Files::Read("preferences.dat"), "{\"gold\":3}");
    // The backup holds 2 and not 1: it is the file that the flush before wrote, not the one that
    // was deleted.
    EXPECT_EQ(Files::Read("preferences.bak"), "{\"gold\":2}");
    // The staging file has become the store, so nothing stays under its name.
    EXPECT_FALSE(Files::Exists("preferences.tmp"));
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("gold"), 3);
}

TEST_F(PreferencesTest, ADamagedStoreFallsBackOnThePreviousFlushAndIsSetAside) {
    // Cut short, or a folder in its place: either is set aside, and the flushes go on.
    for (const bool folder : {false, true}) {
        // Two flushes fill both files: the second leaves 2 in the store and 1 in the backup, so
        // the fallback below must read 1.
        for (const int gold : {1, 2}) {
            Preferences::SetInt("gold", gold);
            Preferences::Flush();
        }
        // Clears what the round before set aside, so that the checks below see only this round's.
        Files::Delete("preferences.damaged");
        if (folder) {
            Files::Delete("preferences.dat");
            ASSERT_TRUE(Files::CreateDirectory("preferences.dat"));
        } else {
            Files::Write("preferences.dat", "{\"gold\":");
        }
        Preferences::Reload();

        EXPECT_EQ(Preferences::GetInt("gold"), 1);
        Preferences::SetInt("gold", 3);
        EXPECT_TRUE(Preferences::Flush());
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("gold"), 3);
        // What was set aside keeps its kind: a folder in the second round, a file with the cut
        // text in the first.
        EXPECT_EQ(Files::DirectoryExists("preferences.damaged"), folder);
        if (!folder) EXPECT_EQ(Files::Read("preferences.damaged"), "{\"gold\":");
    }
}

TEST_F(PreferencesTest, ThreadsMayWriteAndFlushTogether) {
    const auto count = [](const char* key) {
        for (int i = 0; i < 100; ++i) {
            // Reading and setting are two steps, so two threads counting under one key could lose
            // an addition. Each thread has a key of its own, and only the store and its file are
            // shared.
            Preferences::SetInt(key, Preferences::GetInt(key) + 1);
            Preferences::Flush();
        }
    };
    std::thread timer(count, "playTime");
    count("gold");
    timer.join();

    // Each thread flushes after its last addition, so once both are done the file must hold 100
    // for both keys; the reload makes the checks read from there and not from memory.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("playTime"), 100);
    EXPECT_EQ(Preferences::GetInt("gold"), 100);
}

}  // namespace
}  // namespace vorlane
