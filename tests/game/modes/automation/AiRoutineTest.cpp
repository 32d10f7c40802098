#include <gmock/gmock.h>

#include <algorithm>
#include <iostream>
#include <optional>

#include "base/Json.h"
#include "game/content/shop/TimedOfferPopup.h"
#include "game/content/events/EventPopupManager.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/events/FirstDays.h"
#include "game/content/stages/UIBoss.h"
#include "game/modes/market/UIRoultteGame.h"
#include "game/modes/market/UIShop.h"
#include "game/content/stages/UIRestReward.h"
#include "game/foundation/tables/Tables.h"
#include "game/modes/automation/AiDailyMode.h"
#include "game/social/guild/GuildManager.h"
#include "platform/cloud/Cloud.h"
#include "support/BattleTest.h"

namespace vorlane {
namespace {

/// A signed-in player past the guide, hunting on the first stages, with automated play's runner made.
class AiRoutineTest : public BareBattleTest {
protected:
    void Start() {
        PassGuide();
        uid = SignInAsGuest();
    }
    void Enter() {
        EnterBattle();
        FinishSetUp();
        Settle();
        AiDailyMode::Ensure();
    }
    static AiDailyMode& Runner() { return *AiDailyMode::_inst; }
    static bool Logged(std::string_view start) {
        return std::ranges::any_of(Runner()._log, [&](const std::string& line) { return line.starts_with(start); });
    }
    std::string uid;
};

// The game prompts a timed offer by itself once the screen is free, and it stays until it is answered: the mode
// neither waits on it for as long as the player is away nor buys anything, and closes it with the windows that the
// game opened.
TEST_F(AiRoutineTest, ATimedOfferThatTheGameOpenedHoldsNothingBackAndIsClosedUnbought) {
    Start();
    Enter();
    ASSERT_TRUE(RunUntil([] { return TimedOfferPopup::Instance->IsOpen(); }, 60)) << "the game's own prompt";
    RunSeconds(AiDailyMode::INPUT_QUIET_SECONDS + 1);
    EXPECT_TRUE(AiDailyMode::AnyAutoPopupOpen());

    const TimedOffers::Offer* offer = TimedOfferPopup::Instance->Offer();
    ASSERT_TRUE(offer);
    AiDailyMode::Run();
    ASSERT_TRUE(RunUntil([] { return !TimedOfferPopup::Instance->IsOpen(); }, 120)) << AiDailyMode::WaitReason;
    EXPECT_TRUE(RunUntil([] { return AiDailyMode::Running; }, 60)) << "the mode goes on with its work";
    EXPECT_TRUE(TimedOffers::IsActive(offer)) << "still on offer, unbought";
    TakeLoggedErrors();
}

TEST_F(AiRoutineTest, Explore) {
    Start();
    AccountManager& account = Account();
    account.Dia = 1'000'000;
    account.AddLocalRewardMail("ai_routine", "UI_AI_OPT_TITLE", {1}, {500});
    account.accessTime = 100000;
    account.pendingOfflineRestMin = 3;
        if (account.SummonCountList.empty()) account.SummonCountList.resize(3);
    account.SummonCountList[0] = 100000;
    account.DungeonSRankList = {1, 1, 1, 1};
    for (const int key : {101001, 101002, 101003, 102001}) account.AddMercenary(key, 1, false);
    account.SetBestStage(Tables::Collection_title::Get(1)->Title_unlock_Value);
    Cloud::Client().OperatorSet("config/spendRewards/events/e",
                                Json::Parse(R"({"tiers": [{"krw": 10, "items": [{"key": 2, "count": 100}]}]})").value());
    Cloud::Client().OperatorSet("payments/" + uid + "/t", Json::Parse(R"({"krw": 10, "at": 5})").value());
    Cloud::Client().OperatorSet("event_popups/ai", Json::Parse(R"({"active": true, "id": "ai", "order": 1, "mode": "image",
        "imageRes": "MiniGame/homerun/clay.png", "title": {"en": "Winter"}, "body": {"en": "A new event"}})").value());
    Enter();
    FirstDays::D().guildPrompted = true;
    if (const Ref<UIRoultteGame> roulette = UIShop::Instance->node->GetInChildren<UIRoultteGame>(Search::All)) {
        account.SpinRouletteCount = roulette->CostumeBoxNeed() * 2;
    }
    RunSeconds(2);
    std::cerr << "rest " << UIRestReward::Instance->totalMin << " banner " << EventPopupManager::ImagePopupOpen() << "\n";
    GuildManager::Instance();
    ASSERT_TRUE(RunUntil([] { return GuildManager::Instance()->ConfigLoaded; }, 90));
    {
        std::optional<std::string> word;
        GuildManager::Instance()->Create("Autumn", "", false, 0, [&](const std::string& w) { word = w; });
        ASSERT_TRUE(RunUntil([&] { return word.has_value(); }, 60));
        std::cerr << "guild " << *word << " in " << GuildManager::InGuild() << "\n";
    }
    for (const auto& row : Tables::Dungeon::data()) {
        if (row.key > 5000 && row.key < 6000) UIBoss::MarkBossCleared(row.key);
    }
    {
        int last = 0;
        for (const auto& row : Tables::GuideQuest::data()) last = std::max(last, row.key);
        account.GuideQuestList = {std::make_shared<GuideQuestInfo>(GuideQuestInfo{last, 1000000, 0})};
        account.isFinishGuideMission = false;
        UIGuideMisstion::Instance->index = 0;
        UIGuideMisstion::Instance->SetQuest();
        std::cerr << "guide " << last << " complete " << UIGuideMisstion::Instance->isComplete << "\n";
    }

    RunSeconds(3);
    for (AiDailyMode::Work& item : Runner()._work) std::cerr << item.name << " " << Runner().HasWork(item) << "\n";
    AiDailyMode::Run();
    for (int i = 0; i < 120; ++i) {
        RunSeconds(10);
        std::cerr << "t" << i << " " << AiDailyMode::WaitReason << " step " << AiDailyMode::CurrentStep << " popups";
        for (const auto& p : Ui().PopupList) std::cerr << " " << (p ? p->ClassName() : "null");
        std::cerr << "\n";
    }
    for (const auto& line : Runner()._log) std::cerr << "LOG " << line << "\n";
    for (AiDailyMode::Work& item : Runner()._work) std::cerr << item.name << " " << Runner().HasWork(item) << " f" << item.failures << "\n";
    for (auto& e : TakeLoggedErrors()) std::cerr << "ERR " << e << "\n";
}

}  // namespace
}  // namespace vorlane
