#include <gmock/gmock.h>

#include <map>
#include <set>

#include "game/content/collections/CollectionPanels.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/content/crafting/UIRelicManufacturing.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/missions/LockContentManager.h"
#include "game/content/smithy/UIEnchant.h"
#include "game/content/smithy/UIEnhancement.h"
#include "game/content/smithy/UIGem.h"
#include "game/content/smithy/UIRune.h"
#include "game/foundation/tables/HudTables.h"
#include "game/foundation/tables/Tables.h"
#include "game/modes/arcade/UIMiniGameHub.h"
#include "game/ui/ContentGate.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/Windows.h"
#include "game/ui/hud/HudEntries.h"
#include "game/ui/popups/UISystem.h"
#include "support/BattleTest.h"
#include "widgets/Label.h"
#include "widgets/UiElement.h"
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
    // The menu's Dungeons, Enhance, Relics and the rest, the Dark Market and the missions, the summon and the shop, and
    // the windows reached only inside another.
    EXPECT_GE(gated.size(), 19U);
    for (const std::string name :
         {"UISummonRenewal", "UIPayShop", "UIRune", "UIGem", "UIRelicManufacturing", "UIEnchant", "UIJewel"}) {
        EXPECT_EQ(std::ranges::count(gated, Windows::Find(name)), 1) << name;
    }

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

// News of a content that the player cannot open yet would lead nowhere: the red dot of a locked entry stays out of
// sight above its lock, whatever its feature says, and shows once the lock has gone.
TEST_F(GatedEntriesTest, ALockedEntryShowsNoRedDotAboveItsLock) {
    Ui().OnClickMenuPop();
    const Ref<Node> dots[] = {Ui().CollectionNewObj, Ui().RankingNewObj, Ui().ArenaNewObj};
    const auto news = [&] {
        for (const Ref<Node>& dot : dots) SetShown(dot, true);
        RunFrames(2);
    };
    news();
    Shot("locked-dots");
    for (const Ref<Node>& dot : dots) {
        SCOPED_TRACE(dot->Parent()->Name());
        EXPECT_TRUE(dot->ActiveInHierarchy());
        EXPECT_FALSE(UiElement::Of(dot)->Enabled());
    }

    PassGuide();
    LockContentManager::Instance->SetLockBtns();
    news();
    for (const Ref<Node>& dot : dots) EXPECT_TRUE(UiElement::Of(dot)->Enabled()) << dot->Parent()->Name();
}

// The smithy's tabs and crafting's relic tab lead to windows that no entry of the HUD opens: each carries the lock of
// its window's content, which a tap answers with the lock's text, until the content opens; then the tab switches.
TEST_F(GatedEntriesTest, ATabToAShutWindowIsLockedAndSaysWhatOpensIt) {
    struct Case {
        Ref<UIPopup> from;
        const char* tab;
        Ref<UIPopup> to;
    };
    const Case cases[] = {{UIEnhancement::Instance, "RuneTab", UIRune::Instance},
                          {UIEnhancement::Instance, "GemTab", UIGem::Instance},
                          {UIEnhancement::Instance, "EnchantTab", UIEnchant::Instance},
                          {UIManufacturingJewel::Instance, "CraftTabs/Tab1", UIRelicManufacturing::Instance}};
    const auto openOn = [&](const Case& each) {
        Ui().CloseAllPopup();
        Settle();
        Open(each.from);
        // A tab by its name, or by its strip's and its own.
        const std::string_view name = each.tab;
        const std::size_t slash = name.find('/');
        Ref<Node> tab = each.from->node->FindDeep(name.substr(0, slash));
        if (tab && slash != std::string_view::npos) tab = tab->Find(name.substr(slash + 1));
        EXPECT_TRUE(tab) << each.tab;
        return tab;
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.tab);
        const Ref<Node> tab = openOn(each);
        if (!tab) continue;
        const Ref<Node> lock = tab->Find("Lock");
        ASSERT_TRUE(lock && lock->ActiveInHierarchy());
        player.Tap(lock->Path());
        Settle();
        EXPECT_FALSE(each.to->IsOpen());
        const std::string text = LockContentManager::LockTxt(HudEntries::LockOf(each.to));
        ASSERT_FALSE(text.empty());
        EXPECT_TRUE(UiPlayer::Sees(text)) << text;
        RunSeconds(3);
        // No way round the lock: the page's own switch refuses as well.
        UISmithy* smithy = dynamic_cast<UISmithy*>(each.from.Get());
        if (smithy && each.to == UIRune::Instance) smithy->OnClickRune();
        EXPECT_FALSE(each.to->IsOpen());
    }

    PassGuide();
    LockContentManager::Instance->SetLockBtns();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.tab);
        const Ref<Node> tab = openOn(each);
        if (!tab) continue;
        EXPECT_FALSE(tab->Find("Lock")->ActiveSelf());
        player.Tap(tab->Path());
        Settle();
        EXPECT_TRUE(each.to->IsOpen());
    }
}

}  // namespace
}  // namespace vorlane
