#include <gmock/gmock.h>

#include "base/Format.h"
#include "game/app/server/LocalWipe.h"
#include "game/app/title/LoginKeys.h"
#include "game/foundation/save/AccountWipe.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using ::testing::AnyOf;

constexpr const char* kGuest = "guest-7";

/// What a wipe takes, and the sign-in that some wipes keep.
struct Held {
    std::int64_t stat = 0;
    std::uint64_t gold = 0;
    std::string guid;
    bool operator==(const Held&) const = default;
};

void PrintTo(const Held& held, std::ostream* out) {
    *out << Concat("{stat ", held.stat, ", gold ", held.gold, ", guid '", held.guid, "'}");
}

struct Wipe {
    const char* name;
    std::function<void()> run;
    /// Who is signed in once it is done.
    const char* guidAfter;
};

/// Fails each file operation of a wipe and every one after it, as a kill there would leave the disk, and starts again:
/// the next start must find the old account whole or the wipe whole, whichever moment it was.
class WipeFaultSweepTest : public GameTest {
protected:
    static Held Now() {
        return {
            .stat = Account().StatList.at(0), .gold = Account().Gold, .guid = Preferences::GetString(LoginKeys::kGuid)};
    }

    static void Play() {
        Preferences::SetString(LoginKeys::kGuid, kGuest);
        Account().StatList.at(0) = 7;
        Store().SaveStatList();
        Account().Gold = 7;
        Store().SaveGoods();
        Store().SaveAll();
    }

    /// False when the wipe ended before it came to that operation.
    static bool WipeFailingFrom(const Wipe& wipe, int failing) {
        int operations = 0;
        Files::SetFaultInjector([&](FileOperation, const std::string& path) {
            if (path.find("/logs/") != std::string::npos) return FileError::None;
            return operations++ >= failing ? FileError::DiskFull : FileError::None;
        });
        wipe.run();
        Files::SetFaultInjector({});
        return operations > failing;
    }

    static std::vector<Wipe> Wipes() {
        return {{"a withdrawal", [] { Store().DeleteAllLocalData(); }, ""},
                {"a sign-out", [] { Store().ClearLocalForLogout(); }, ""},
                {"a wipe that keeps the sign-in", [] { WipeKeepingSignIn("wipe: "); }, kGuest},
                {"a switch of account", [] { WipeSigningInAs(LoginKeys::kGoogle, "google-8"); }, "google-8"}};
    }
};

TEST_F(WipeFaultSweepTest, AKillAtAnyMomentOfAWipeLeavesTheOldAccountOrTheWipeWhole) {
    const Held fresh = Now();
    for (const Wipe& wipe : Wipes()) {
        int failing = 0;
        for (;; ++failing) {
            Play();
            const Held before = Now();
            const Held wiped{.stat = fresh.stat, .gold = fresh.gold, .guid = wipe.guidAfter};
            const bool reached = WipeFailingFrom(wipe, failing);
            TakeLoggedErrors();
            KillAndReload();
            TakeLoggedErrors();

            const std::string where = Concat(wipe.name, ", cut from ", failing);
            if (!reached) {
                EXPECT_EQ(Now(), wiped) << where;
                break;
            }
            EXPECT_THAT(Now(), AnyOf(before, wiped)) << where;
            // Once started again, nothing is left for a later start to finish.
            EXPECT_FALSE(Files::Exists(AccountWipe::NotePath())) << where;
            KillAndReload();
            EXPECT_THAT(Now(), AnyOf(before, wiped)) << where;
        }
        EXPECT_GT(failing, 3) << wipe.name;
    }
}

}  // namespace
}  // namespace vorlane
