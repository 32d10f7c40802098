#include <gmock/gmock.h>

#include <map>
#include <set>

#include "game/content/collections/CollectionPanels.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/missions/LockContentManager.h"
#include "game/foundation/tables/HudTables.h"
#include "game/foundation/tables/Tables.h"
#include "game/modes/arcade/UIMiniGameHub.h"
#include "game/ui/ContentGate.h"
#include "game/ui/UiManager.h"
#include "game/ui/Windows.h"
#include "game/ui/hud/HudEntries.h"
#include "game/ui/popups/UISystem.h"
#include "support/BattleTest.h"
#include "widgets/Label.h"
#include "widgets/UiPlayer.h"

namespace vorlane {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

std::vector<std::string> Names(const std::vector<Ref<UIPopup>>& popups) {
    std::vector<std::string> names;
    for (const Ref<UIPopup>& popup : popups) names.push_back(popup ? popup->ClassName() : "-");
    return names;
}

class WindowsTest : public UiTest {};

TEST_F(WindowsTest, TheRegistrationsGiveThePopupManagersListsAndTheFramesLooks) {
    EXPECT_THAT(Names(Windows::Overlays()),
                UnorderedElementsAre("UIChoicePopup", "UISystemPopup", "UISystemMsg", "UIItemResultPopup",
                                     "UIItemSmallResultPopup", "UIFullPopupHelp", "UIStageReward", "UIRewardEventPanel",
                                     "UIRankerInfo"));
    EXPECT_THAT(Windows::BattleCovers(), ElementsAre(UIMiniGameHub::Instance));
    EXPECT_THAT(Names(Windows::StartUpOffers()), ElementsAre("UIRestReward", "UIAttendance", "UIBmAdPopup"));
    const std::vector<Ref<UIPopup>> guide = Windows::GuideDestinations();
    ASSERT_EQ(guide.size(), static_cast<std::size_t>(GUIDE_MISSION_MOVING::FAST_BATTLE));
    EXPECT_TRUE(std::ranges::none_of(guide, [](const Ref<UIPopup>& popup) { return !popup; }));

    // The collection's back closes every one of its panels; a frame without a window shows every goods.
    EXPECT_EQ(Windows::PopupsOf(FULL_POPUP_TYPE::COLLECTION).size(), 7U);
    EXPECT_THAT(Windows::PopupsOf(FULL_POPUP_TYPE::SUMMON), ElementsAre(Windows::Find("UISummonRenewal")));
    EXPECT_EQ(Windows::LookOf(FULL_POPUP_TYPE::SUMMON).goods, FrameGoods::kTicket);
    EXPECT_EQ(Windows::LookOf(FULL_POPUP_TYPE::MANUFACTURING).goods, FrameGoods::kEvery);
    EXPECT_EQ(Windows::LookOf(FULL_POPUP_TYPE::COLLECTION).goods, FrameGoods::kGold | FrameGoods::kMemoryPieces);
    Open(UICollection_Truth::Instance);
    EXPECT_EQ(Windows::LookOf(FULL_POPUP_TYPE::COLLECTION).goods, FrameGoods::kGold | FrameGoods::kFlashbackOrbs);

    // Of the two crafting windows that share a frame, its back closes the one that shows.
    EXPECT_THAT(Windows::PopupsOf(FULL_POPUP_TYPE::RELIC_MANUFACTURING), ::testing::IsEmpty());
    Open(Windows::Find("UIManufacturingJewel"));
    EXPECT_THAT(Names(Windows::PopupsOf(FULL_POPUP_TYPE::RELIC_MANUFACTURING)), ElementsAre("UIManufacturingJewel"));
}

// The HUD names no window: a new level reaches the character window through its registration's answer, which follows
// it only while the window is open.
TEST_F(WindowsTest, ALevelShownReachesTheCharacterWindowThroughItsAnswer) {
    const Ref<UICharInfo> info = UICharInfo::Instance;
    Open(info);
    Account().AddExp(static_cast<int>(Tables::Exp::Get(2)->NeedExp));
    ASSERT_EQ(Account().Level, 2);
    EXPECT_THAT(info->CharLevelNameTxt->Text(), ::testing::StartsWith("Lv.2 "));

    UiManager::Instance->ClosePopup(info);
    Settle();
    ASSERT_FALSE(info->IsOpen());
    Account().AddExp(static_cast<int>(Tables::Exp::Get(3)->NeedExp - Tables::Exp::Get(2)->NeedExp));
    ASSERT_EQ(Account().Level, 3);
    EXPECT_THAT(info->CharLevelNameTxt->Text(), ::testing::StartsWith("Lv.2 "));
}

TEST_F(WindowsTest, EveryEntryOpensARegisteredWindowAndTheEntriesOfOneWindowShareItsLock) {
    std::map<std::string, std::string> locks;
    std::set<std::string> keys;
    for (const Tables::HudEntry& row : Tables::HudEntry::data()) {
        EXPECT_TRUE(keys.insert(row.Place + row.Node).second) << row.key;
        if (row.Window.empty()) continue;
        EXPECT_TRUE(Windows::Find(row.Window)) << row.key;
        const auto [known, added] = locks.emplace(row.Window, row.Lock);
        EXPECT_EQ(known->second, row.Lock) << row.key;
    }
}

/// A new guest's first battle: the guide has opened nothing yet.
class GatedEntriesTest : public BareBattleTest {
protected:
    GatedEntriesTest() {
        EnterBattle();
        FinishSetUp();
        Settle();
    }
};

TEST_F(GatedEntriesTest, EveryGatedWindowIsRefusedWithItsLockTextAtEveryEntryUntilItsGateOpens) {
    std::vector<Ref<UIPopup>> gated;
    for (const Ref<UIPopup>& window : Windows::All()) {
        const std::string lock = HudEntries::LockOf(window);
        // The guild's and the rift's gate fails open for an account whose age is unknown, as a test's is.
        if (ContentGate::IsOpen(lock)) continue;
        gated.push_back(window);
        SCOPED_TRACE(window->ClassName());
        Ui().OpenEntry(window);
        Settle();
        EXPECT_FALSE(window->IsOpen());
        const std::string text = LockContentManager::LockTxt(lock);
        ASSERT_FALSE(text.empty());
        EXPECT_TRUE(UiPlayer::Sees(text)) << text;
        RunSeconds(3);
    }
    // The menu's Dungeons, Enhance, Relics and the rest, the Dark Market and the missions.
    EXPECT_GE(gated.size(), 14U);

    PassGuide();
    LockContentManager::Instance->SetLockBtns();
    for (const std::string name : {"UIDungeon", "UIEnhancement", "UICollection_Knewledge", "UIRanking", "UIBoss"}) {
        const Ref<UIPopup> window = Windows::Find(name);
        Ui().OpenEntry(window);
        Settle();
        EXPECT_TRUE(window->IsOpen()) << name;
        window->ManagerClosePopup();
        Settle();
    }
}

}  // namespace
}  // namespace vorlane
