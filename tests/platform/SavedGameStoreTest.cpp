/*
 * Drives saved games through their asynchronous calls: a helper starts a request, runs frames, and
 * returns what the callback stored, so a test reads in a straight line.
 */
#include "platform/SavedGameStore.h"

#include "platform/Files.h"
#include "support/EngineTest.h"

namespace vorlane {
namespace {

class SavedGameStoreTest : public EngineTest {
protected:
    static void SignIn() {
        SavedGameStore::Activate();
        SavedGameStore::Authenticate({});
    }

    static std::optional<SavedGame> Open(const std::string& name) {
        std::optional<SavedGame> opened;
        SavedGameStore::Open(name, [&](std::optional<SavedGame> game) { opened = std::move(game); });
        RunFrames();
        return opened;
    }

    static std::optional<std::string> Read(const SavedGame& game) {
        std::optional<std::string> read;
        SavedGameStore::Read(game, [&](std::optional<std::string> bytes) { read = std::move(bytes); });
        RunFrames();
        return read;
    }
};

TEST_F(SavedGameStoreTest, KeepsBytesAndDescription) {
    SignIn();
    // A slot never written still opens, and its content reads as empty bytes instead of nullopt.
    SavedGame game = Open("slot").value();
    EXPECT_EQ(Read(game), "");

    game.description = "first";
    SavedGameStore::Commit(game, "\xff binary");
    EXPECT_EQ(Open("slot").value().description, "first");
    // A handle opened before the commit reads the new bytes, 0xff included.
    EXPECT_EQ(Read(game), "\xff binary");
}

TEST_F(SavedGameStoreTest, RefusesTheSignedOutBadNamesAndDamage) {
    EXPECT_FALSE(Open("slot"));
    SignIn();
    EXPECT_FALSE(Open("../slot"));

    SavedGameStore::Commit({.name = "slot"}, "data");
    // Cuts the stored file to a lone brace, so Open meets a damaged slot and not a missing one,
    // which would open.
    Files::Write("savedgames/slot.sav", "{");
    EXPECT_FALSE(Open("slot"));
}

}  // namespace
}  // namespace vorlane
