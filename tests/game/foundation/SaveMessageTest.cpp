#include <gmock/gmock.h>

#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "support/BattleTest.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class SaveMessageTest : public BattleTest {
protected:
    /// Fails the writes of the files whose names end so, as a full disk would.
    static void FailWritesOf(std::string_view ending) {
        Files::SetFaultInjector([ending](FileOperation operation, const std::string& file) {
            return operation == FileOperation::Write && file.ends_with(ending) ? FileError::DiskFull : FileError::None;
        });
    }

    static std::string Toast() { return UISystem::Instance->MsgTxt->PlainText(); }

    static void EarnGold() {
        AccountManager::Instance()->Gold += 1;
        LocalDataManager::Instance()->SaveGoods();
    }
};

TEST_F(SaveMessageTest, AFullDiskTellsThePlayerOnceARunAlsoWhenOnlyTheBalancesFail) {
    // Balances live in the preferences, which may fail alone: when no list changed, or when only small files fit.
    FailWritesOf("preferences.tmp");
    EarnGold();
    EarnGold();
    EXPECT_THAT(Toast(), HasSubstr("check your device storage"));
    EXPECT_EQ(LocalDataManager::SaveFailCount(), 2);
    EXPECT_EQ(LocalDataManager::LastSaveFailFile(), "preferences.dat");
    const std::vector<std::string> errors = TakeLoggedErrors();
    EXPECT_EQ(std::ranges::count_if(
                  errors,
                  [](const std::string& line) { return line.find("저장 실패(preferences.dat)") != std::string::npos; }),
              1);

    UISystem::Instance->MsgTxt->SetText("");
    FailWritesOf(".json.tmp");
    LocalDataManager::Instance()->SaveAll();
    EXPECT_THAT(Toast(), IsEmpty());
    EXPECT_THAT(TakeLoggedErrors(), Contains(HasSubstr("저장 실패(items.json)")));

    Files::SetFaultInjector({});
    EarnGold();
    Preferences::Reload();
    EXPECT_EQ(LocalDataManager::LoadLong(LocalDataManager::KEY_GOLD),
              static_cast<std::int64_t>(AccountManager::Instance()->Gold));
}

TEST_F(SaveMessageTest, AnActionWhoseJournalCannotBeWrittenTellsThePlayer) {
    // Its files then land one by one, and a kill among them would keep part of it.
    FailWritesOf("save.pending.tmp");
    {
        const auto whole = SaveTransaction::Scope();
        AccountManager::Instance()->StatList.at(0) = 5;
        LocalDataManager::Instance()->SaveStatList();
        EarnGold();
    }
    Files::SetFaultInjector({});
    EXPECT_THAT(Toast(), HasSubstr("check your device storage"));
    EXPECT_EQ(LocalDataManager::LastSaveFailFile(), "save.pending");
    EXPECT_THAT(TakeLoggedErrors(), Contains(HasSubstr("저장 기록을 쓰지 못해")));
    EXPECT_EQ(LocalDataManager::Instance()->LoadStatList()->at(0), 5);
}

}  // namespace
}  // namespace vorlane
