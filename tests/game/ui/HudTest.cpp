#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>

#include "base/Enum.h"
#include "base/Format.h"
#include "base/ScopeGuard.h"
#include "engine/FrameLoop.h"
#include "engine/app/App.h"
#include "game/app/AppSettings.h"
#include "game/app/services/UIAdvBuff.h"
#include "game/battle/hud/CharacterInfoTag.h"
#include "game/battle/hud/UIBossTag.h"
#include "game/battle/hud/UiBossBuffTag.h"
#include "game/content/collections/UICollection.h"
#include "game/content/events/CoinBoost.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/hero/UISkill.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/GuideMissionHud.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/shop/TimedOfferPopup.h"
#include "game/content/stages/UIStageReward.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/automation/AiModeHudButton.h"
#include "game/social/guild/ChatManager.h"
#include "game/stats/power/PowerPreview.h"
#include "game/ui/SetShown.h"
#include "game/ui/cells/GetItemSlot.h"
#include "game/ui/hud/AdBuffEntry.h"
#include "game/ui/hud/GuideBannerTop.h"
#include "game/ui/hud/HudOverlayRule.h"
#include "game/ui/hud/HudTitleBand.h"
#include "game/ui/hud/ShortcutRows.h"
#include "game/ui/layout/Lanes.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/popups/UISystemPopup.h"
#include "platform/Application.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/BattleTest.h"
#include "support/Languages.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/TouchArea.h"
#include "widgets/Tween.h"
#include "widgets/UiElement.h"
#include "widgets/UiInput.h"
#include "widgets/UiPlayer.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

using ::testing::HasSubstr;

/// The running first stage, with automatic battle off.
class HudTest : public BareBattleTest {
protected:
    HudTest() : HudTest(false) {}

    /// With `riftOpen`, the rift is open, as the shipped server has it: its button shows at the right, and upright the
    /// chat stands on it.
    explicit HudTest(bool riftOpen) { EnterWithTheWholeHud(riftOpen); }

    /// "Mission complete!" over the bare battle in each of those shapes, on none of what the player reads; with
    /// `thenTheFieldsName`, a stage's clear completes the quest again and the banner waits for the field's name.
    static void ExpectTheCompletedBannerCoversNothingRead(std::span<const std::pair<int, int>> shapes,
                                                          bool thenTheFieldsName = true);

    /// Fails for each of the HUD's shown texts, buttons and buffs' icons that `placed` lies over.
    static void ExpectCoversNothingRead(const Rect& placed, const std::string& where) {
        std::vector<Ref<Node>> read;
        for (const Ref<Label>& label : Ui().node->GetAllInChildren<Label>(Search::ActiveOnly)) {
            if (!label->Text().empty()) read.push_back(label->node);
        }
        for (const Ref<Button>& button : Ui().node->GetAllInChildren<Button>(Search::ActiveOnly)) {
            read.push_back(button->node);
        }
        for (const Ref<Node>& icon : Ui().BuffSlotTrans->Children()) {
            if (icon->ActiveInHierarchy()) read.push_back(icon);
        }
        for (const Ref<Node>& piece : read) {
            const Ref<UiElement> element = UiElement::Of(piece);
            if (!element || !element->IsVisible()) continue;
            EXPECT_FALSE(element->WorldBox().Overlaps(placed)) << where << ": the banner lies over " << piece->Path();
        }
    }

    static std::vector<std::string> Feed() {
        std::vector<std::string> rows;
        for (const auto& row : Ui().GetItemGrid->node->GetAllInChildren<GetItemSlot>()) {
            rows.push_back(row->TargetItemNameTxt->PlainText());
        }
        return rows;
    }

    /// A mission under way, whose banner shows over the popups, and which the battle beneath does not complete.
    static void StartAMissionUnderWay() {
        UIGuideMisstion& guide = *UIGuideMisstion::Instance;
        Account().isFinishGuideMission = false;
        Tables::GuideQuest& mission = *Tables::GuideQuest::Get(Tables::GuideQuest::data().at(0).key);
        mission.GuideQuestValue = {1'000'000'000};
        guide.targetQuestTb = &mission;
        guide.targetQuestInfo = std::make_shared<GuideQuestInfo>(GuideQuestInfo{.questKey = guide.targetQuestTb->key});
        guide.isComplete = false;
        SetShown(Ui().GuideMissionInfoPanel, true);
    }

    /// Sets each captioned button of the rows inactive and active again, so that its caption reads its text again, and
    /// plays on while the rows look at their captions' room, twice a second.
    void ReadTheCaptionsAgain(std::initializer_list<Ref<Node>> rows) {
        for (const Ref<Node>& row : rows) {
            for (const Ref<Node>& button : row->Children()) {
                if (!button->ActiveSelf() || !button->Find<Label>("Label")) continue;
                button->SetActive(false);
                button->SetActive(true);
            }
        }
        player.Run(1.2);
    }

    /// Fails for every button on the screen that is covered or sticks out.
    static void ExpectButtonsReachable(const std::string& picture) {
        Shot(picture);
        for (const char* button : {"Character", "Summon", "Skill1", "Skill6", "Attack", "Auto", "Bag", "Preset1",
                                   "MenuBtn", "WorldMap", "AutoStage", "HideBtn", "Pet", "hud_ad_stone"}) {
            EXPECT_TRUE(UiPlayer::CanTap(button)) << button << " in " << picture;
        }
    }
};

// The gold's amount pops at each gain; a long one, which fills its pill already, pops no further than the coins' icon.
TEST_F(HudTest, TheGoldsPopStaysRightOfItsIcon) {
    const Ref<Label> amount = Ui().m_tGold;
    const Rect icon = UiElement::Of(amount->node->Parent()->Find("Icon"))->WorldBox();
    for (const std::uint64_t gold : {157ULL, 3'229'247'208ULL, 9'000'000'000'000'000'000ULL}) {
        SCOPED_TRACE(gold);
        Account().Gold = gold;
        Ui().SetGoldInfoText();
        const Rect popped = amount->WorldBox();
        const float printedLeft = popped.Max().x - amount->PrintedSize().x * amount->node->WorldScale().x;
        EXPECT_GT(printedLeft, icon.Max().x);
        if (gold < 1000) EXPECT_FLOAT_EQ(amount->node->LocalScale().x, 1.5F);
        RunSeconds(0.3F);
        EXPECT_FLOAT_EQ(amount->node->LocalScale().x, 1);
    }
}

// A grown account holds billions of each currency: upright, where the row has room, every amount stays readable and
// the pills keep apart. Back in landscape they are as they were laid out.
TEST_F(HudTest, CurrencyAmountsOfBillionsStayReadableUpright) {
    Account().Gold = 1'234'567'890;
    Account().Dia = 1'234'567'890;
    Account().PurifiedStone = 1'234'567'890;
    Ui().SetGoldInfoText();
    Ui().SetDiaInfoText();
    Ui().SetPuriInfoText();
    const std::vector<Ref<Label>> amounts{Ui().m_tGold, Ui().m_tDia, Ui().m_tPuri};
    std::vector<Rect> landscape;
    for (const Ref<Label>& amount : amounts) landscape.push_back(amount->node->Parent()->Get<Widget>()->WorldBox());
    for (const auto& [width, height] : {std::pair{720, 1280}, {720, 1600}}) {
        const std::string picture = Format("currencies-{0}x{1}", width, height);
        Resize(width, height);
        RunSeconds(1);
        Shot(picture);
        std::vector<Rect> pills;
        for (const Ref<Label>& amount : amounts) {
            EXPECT_GE(ShownFontSize(*amount), kSmallestShownFont) << picture << ": " << amount->node->Parent()->Name();
            EXPECT_FALSE(amount->IsCut()) << picture;
            const Rect pill = UiElement::Of(amount->node->Parent())->WorldBox();
            const Rect icon = UiElement::Of(amount->node->Parent()->Find("Icon"))->WorldBox();
            EXPECT_GT(amount->WorldBox().Max().x - amount->PrintedSize().x, icon.Max().x - 4) << picture;
            EXPECT_EQ(UiScreen::Box().Intersection(pill), pill) << picture;
            for (const Rect& other : pills) EXPECT_FALSE(pill.Overlaps(other)) << picture;
            pills.push_back(pill);
        }
        EXPECT_FALSE(WidgetBounds(Ui().LeftUpObj, nullptr).Overlaps(pills.front())) << picture;
        EXPECT_FALSE(Ui().m_tStage->node->Parent()->Get<Widget>()->WorldBox().Overlaps(pills.front())) << picture;
    }
    Resize(1280, 720);
    RunSeconds(1);
    for (std::size_t pill = 0; pill < amounts.size(); ++pill) {
        EXPECT_EQ(amounts[pill]->node->Parent()->Get<Widget>()->WorldBox(), landscape[pill]);
    }
}

// Beside the stage's title the pills have no room to spare: an amount too long for one, up to the balances' caps, takes
// the short form of big numbers rather than a font too small to read, and turning the screen fits it again.
TEST_F(HudTest, CurrencyAmountsUpToTheCapsStayReadableInEitherOrientationAndLanguage) {
    const auto expectReadable = [](const std::string& picture) {
        for (const Ref<Label>& amount : {Ui().m_tGold, Ui().m_tDia, Ui().m_tPuri}) {
            EXPECT_GE(ShownFontSize(*amount), kSmallestShownFont) << picture << ": " << amount->PlainText();
            EXPECT_FALSE(amount->IsCut()) << picture << ": " << amount->PlainText();
            EXPECT_EQ(amount->LineCount(), 1) << picture << ": " << amount->PlainText();
        }
    };
    const auto hold = [](std::uint64_t gold, std::int64_t diamonds, std::int64_t stones) {
        Account().Gold = gold;
        Account().Dia = diamonds;
        Account().PurifiedStone = stones;
        Ui().SetGoldInfoText();
        Ui().SetDiaInfoText();
        Ui().SetPuriInfoText();
    };
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();

    hold(1'234'567'890, 1'234'567'890, 987'654'321);
    EXPECT_EQ(Ui().m_tDia->PlainText(), "1B 234M");
    EXPECT_EQ(Ui().m_tPuri->PlainText(), "987M");
    Resize(720, 1280);
    RunSeconds(1);
    EXPECT_EQ(Ui().m_tDia->PlainText(), "1,234,567,890");
    EXPECT_EQ(Ui().m_tPuri->PlainText(), "987,654,321");
    Resize(1280, 720);
    RunSeconds(1);
    EXPECT_EQ(Ui().m_tDia->PlainText(), "1B 234M");

    for (const bool korean : {false, true}) {
        if (korean) {
            SpeakKorean();
            EnterBattle();
            FinishSetUp();
            Settle();
        }
        for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
            Resize(width, height);
            RunSeconds(1);
            for (const std::int64_t count :
                 {std::int64_t{999'999'999'999}, std::int64_t{1'000'000'000'000'000'000}, kMost}) {
                const std::string picture = Format("{0} {1}x{2} {3}", korean ? "ko" : "en", width, height, count);
                hold(std::numeric_limits<std::uint64_t>::max(), count, count);
                expectReadable(picture);
            }
        }
    }
    EXPECT_EQ(Ui().m_tDia->PlainText(), "922경 3372조");
}

// One amount reads alike in the gold's, the diamonds' and the stones' pills, though they are not as wide: the same
// grouping and the same short form, whole where every pill has room for it, and nothing cut.
TEST_F(HudTest, OneAmountReadsTheSameInEachCurrencysPill) {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    const struct {
        bool korean;
        bool upright;
        std::int64_t amount;
        const char* shown;
    } cases[] = {
        {false, false, 157, "157"},
        {false, false, 1'000'000, "1,000,000"},
        {false, false, 1'000'000'000'000, "1T"},
        {false, false, kMost, "9Qi"},
        {false, true, 1'000'000, "1,000,000"},
        {false, true, 1'000'000'000'000, "1T"},
        {false, true, kMost, "9Qi 223Qa"},
        {true, false, 157, "157"},
        {true, false, 1'000'000, "1,000,000"},
        {true, false, 1'000'000'000'000, "1조"},
        {true, false, kMost, "922경"},
        {true, true, 1'000'000'000'000, "1조"},
        {true, true, kMost, "922경 3372조"},
    };
    Hero().SetEnabled(false);
    bool korean = false;
    bool turned = false;
    for (const auto& [inKorean, upright, amount, shown] : cases) {
        if (inKorean != korean) {
            korean = inKorean;
            SpeakKorean();
            EnterBattle();
            FinishSetUp();
            Settle();
            Hero().SetEnabled(false);
        }
        const auto [width, height] = upright ? std::pair{720, 1280} : std::pair{1280, 720};
        if (upright != turned) {
            turned = upright;
            Resize(width, height);
            RunSeconds(0.5);
        }
        SCOPED_TRACE(Format("{0} {1}x{2} {3}", korean ? "ko" : "en", width, height, amount));
        Account().Gold = static_cast<std::uint64_t>(amount);
        Account().Dia = amount;
        Account().PurifiedStone = amount;
        Ui().SetGoldInfoText();
        Ui().SetDiaInfoText();
        Ui().SetPuriInfoText();
        RunSeconds(0.3);
        for (const Ref<Label>& pill : {Ui().m_tGold, Ui().m_tDia, Ui().m_tPuri}) {
            EXPECT_EQ(pill->PlainText(), shown) << pill->node->Parent()->Name();
            EXPECT_GE(ShownFontSize(*pill), kSmallestShownFont) << pill->node->Parent()->Name();
            EXPECT_FALSE(pill->IsCut()) << pill->node->Parent()->Name();
            EXPECT_EQ(pill->LineCount(), 1) << pill->node->Parent()->Name();
        }
    }

    // Gold is unsigned, and holds more than the others can: beyond their cap it still takes the same short form.
    Account().Gold = std::numeric_limits<std::uint64_t>::max();
    Ui().SetGoldInfoText();
    EXPECT_EQ(Ui().m_tGold->PlainText(), "1844경 6744조");
}

TEST_F(HudTest, GoldOfOneSecondMakesOneRowAndTheFeedKeepsFive) {
    Hero().SetEnabled(false);
    for (int drop = 0; drop < 10; ++drop) Ui().SetAddGoodsUI(Tables::Goods::Get(1), 150);
    Ui().SetAddGoodsUI(Tables::Goods::Get(1), -900);
    EXPECT_TRUE(Feed().empty());
    RunSeconds(1.2);
    EXPECT_THAT(Feed(), ::testing::ElementsAre("Gold x1,500"));

    for (int count = 1; count <= 5; ++count) Ui().SetAddGoodsUI(Tables::Goods::Get(2), count);
    ASSERT_EQ(Feed().size(), 5U);
    EXPECT_THAT(Feed().front(), ::testing::EndsWith("x1"));
    RunSeconds(3.2);
    EXPECT_TRUE(Feed().empty());
}

// Under the opaque sleep screen nothing sees the HUD: its amounts and its feed wait, and once it is lifted they show
// what they would have shown, the rows that would still stand living out the rest of their time.
TEST_F(HudTest, UnderTheSleepScreenTheAmountsAndTheFeedShowOnWakingWhatTheyWouldHaveShown) {
    Hero().SetEnabled(false);
    RunSeconds(3.2);
    ASSERT_TRUE(Feed().empty());
    Ui().OnClickSleepModeOn();
    AsSetup([&] { Account().AddGoods(1, 12'345); });
    AsSetup([&] { Account().AddGoods(2, 7); });
    Ui().SetAddGoodsUI(Tables::Goods::Get(2), 99);
    RunSeconds(3.5);
    for (int count = 1; count <= 3; ++count) Ui().SetAddGoodsUI(Tables::Goods::Get(2), count);
    EXPECT_TRUE(Feed().empty()) << "rows made under the sleep screen";
    RunSeconds(1);

    Ui().OnClickSleepModeOff();
    EXPECT_EQ(Ui().m_tGold->PlainText(), ToText(Account().Gold, "#,0"));
    EXPECT_EQ(Ui().m_tDia->PlainText(), ToText(Account().Dia, "#,0"));
    // The row of 99 had gone before the others came, and they have two seconds left.
    EXPECT_THAT(Feed(), ::testing::ElementsAre(::testing::EndsWith("x1"), ::testing::EndsWith("x2"),
                                               ::testing::EndsWith("x3")));
    RunSeconds(1.8);
    EXPECT_EQ(Feed().size(), 3U);
    RunSeconds(0.4);
    EXPECT_TRUE(Feed().empty());

    // The feed keeps its five newest.
    Ui().OnClickSleepModeOn();
    for (int count = 4; count <= 10; ++count) Ui().SetAddGoodsUI(Tables::Goods::Get(2), count);
    Ui().OnClickSleepModeOff();
    ASSERT_EQ(Feed().size(), 5U);
    EXPECT_THAT(Feed().front(), ::testing::EndsWith("x6"));
    EXPECT_THAT(Feed().back(), ::testing::EndsWith("x10"));
}

// The field's name rises in over the lower middle of the screen. Upright, on a screen not much taller than wide, that
// is where the feed's rows stand: the feed goes up above the name's way, and comes back down where it has room.
TEST_F(HudTest, TheFieldsNameComesInClearOfTheFeedInEitherOrientation) {
    Hero().SetEnabled(false);
    const Ref<Node> feed = Ui().GetItemGrid->node;
    const Vec3 landscapeFeed = feed->Position();
    const auto rows = [&] {
        std::vector<Rect> boxes;
        for (const auto& row : feed->GetAllInChildren<GetItemSlot>()) {
            if (row->node->ActiveInHierarchy()) boxes.push_back(UiElement::Of(row->node)->WorldBox());
        }
        return boxes;
    };
    const Ref<UiElement> name = UiElement::Of(Ui().StageNameObj);
    for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}, {720, 1440}, {720, 1600}, {1280, 720}}) {
        SCOPED_TRACE(Format("{0}x{1}", width, height));
        Resize(width, height);
        RunSeconds(1);
        Ui().UIAction(nullptr);
        int seen = 0;
        for (int tick = 0; tick < 90; ++tick) {
            // Rows live for three seconds: the feed is kept full all the way.
            if (tick % 10 == 0) {
                for (int row = 0; row < UiManager::GET_ITEM_SLOT_MAX; ++row) {
                    Ui().SetAddGoodsUI(Tables::Goods::Get(2), 10);
                }
            }
            RunSeconds(0.1);
            if (name->Alpha() <= UiElement::kInvisibleAlpha) continue;
            ++seen;
            ASSERT_EQ(rows().size(), UiManager::GET_ITEM_SLOT_MAX);
            for (const Rect& row : rows()) {
                ASSERT_FALSE(row.Overlaps(name->WorldBox())) << "tick " << tick;
                ASSERT_EQ(UiScreen::Box().Intersection(row), row) << "tick " << tick;
            }
            if (seen == 20) Shot(Format("name-and-feed-{0}x{1}", width, height));
        }
        EXPECT_GT(seen, 40);
        RunSeconds(3);
    }
    EXPECT_EQ(feed->Position(), landscapeFeed);
}

TEST_F(HudTest, CooldownsRunInRealSecondsAtTheNormalSpeed) {
    Ui().SkillTimerValue[0] = 10;
    RunSeconds(1);
    EXPECT_NEAR(Ui().SkillTimerValue[0], 9, 0.1);
    Session().SetGameSpeed(5.8f);
    RunSeconds(1);
    EXPECT_NEAR(Ui().SkillTimerValue[0], 7, 0.15);
    EXPECT_TRUE(Ui().m_SkillTimer[0]->node->ActiveSelf());

    player.Tap("Skill6");
    EXPECT_TRUE(UISkill::Instance->IsOpen()) << "an empty slot leads to the skills";
}

TEST_F(HudTest, TwoLevelsAtOncePlayOneShow) {
    Account().AddExp(static_cast<int>(Tables::Exp::Get(3)->NeedExp));
    EXPECT_EQ(Account().Level, 3);
    EXPECT_EQ(Ui().PlayerLevelTxt->Text(), "Lv.3");
    // No kill may bring the next level, which would play a show of its own.
    Hero().SetEnabled(false);
    RunSeconds(1.5);
    EXPECT_EQ(Ui().LevelValueTxt->Text(), "3");
    Shot("level-up");
    RunSeconds(3);
    EXPECT_FALSE(Ui().effAni->node->ActiveSelf());
}

// A quest that counts kills completes with the kill that brings a level: as the stage's boss comes and its bars send
// the show below the hero, the guide's banner that says so is out there in its lane, and the show keeps off it.
TEST_F(HudTest, TheLevelUpShowKeepsOffTheGuidesBanner) {
    const auto show = [] {
        std::vector<Rect> pieces;
        const Ref<Label> title = Ui().effAni->node->Find<Label>("Title");
        if (title->IsVisible()) {
            const Rect box = title->WorldBox();
            pieces.push_back(
                Rect::FromCenter(box.Center(), {title->PrintedSize().x * box.width / title->Width(), box.height}));
        }
        if (Ui().LevelUpTxtObj->ActiveInHierarchy()) pieces.push_back(UiElement::Of(Ui().LevelUpTxtObj)->WorldBox());
        return pieces;
    };
    const Ref<UiElement> banner = UiElement::Of(Ui().GuideQuestCompleteObj);
    StartAMissionUnderWay();
    for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        SCOPED_TRACE(Format("{0}x{1}", width, height));
        Resize(width, height);
        // The banner waits for the field's name.
        ASSERT_TRUE(RunUntil([] { return !UiElement::Of(Ui().StageNameObj)->IsVisible(); }, 10));
        RunSeconds(0.5F);
        const int next = Account().GetPlayerLevel() + 1;
        Account().AddExp(Tables::Exp::Get(next)->NeedExp - Account().Exp);
        Ui().bossTag->StartBossMatch();
        Ui().UpdateGuideMissionTxt(5, 5);
        int together = 0;
        for (int step = 0; step < 16; ++step) {
            RunSeconds(0.25F);
            if (step == 2) Shot(Format("level-up-guide-banner-{0}x{1}", width, height));
            const std::vector<Rect> pieces = show();
            if (pieces.empty() || !banner->IsVisible()) continue;
            ++together;
            for (const Rect& piece : pieces) EXPECT_FALSE(piece.Overlaps(banner->WorldBox())) << "at " << step;
        }
        EXPECT_GT(together, 0);
        Ui().bossTag->SetActive(false);
        Ui().bossBuffTag->SetActive(false);
        RunSeconds(3);
    }
}

// The hero floats the health that a level refills, and nothing when he is already whole.
TEST_F(HudTest, ALevelFloatsTheHealthItRefills) {
    const auto floated = [] {
        std::vector<std::string> texts;
        for (const Ref<Label>& label : Hero().tagControl.hpGaugeTag->DamageTextList) {
            if (!label->Text().empty()) texts.push_back(label->Text());
        }
        return texts;
    };
    Hero().HealthPoint = std::int64_t{1} << 50;
    Account().AddExp(static_cast<int>(Tables::Exp::Get(2)->NeedExp));
    ASSERT_EQ(Account().Level, 2);
    EXPECT_THAT(floated(), ::testing::IsEmpty());

    Hero().HealthPoint = 1;
    Account().AddExp(static_cast<int>(Tables::Exp::Get(3)->NeedExp - Tables::Exp::Get(2)->NeedExp));
    ASSERT_EQ(Account().Level, 3);
    EXPECT_THAT(floated(), ::testing::ElementsAre(Utility::ToPowerString(Hero().HealthPoint - 1)));
}

TEST_F(HudTest, AFeverDrainsAndRestoresTheSpeed) {
    const int full = Session().MaxFever;
    Account().AddFever(static_cast<float>(full) / 4);
    EXPECT_EQ(Ui().FeverPercentTxt->Text(), "25%");

    Account().AddFever(static_cast<float>(full));
    ASSERT_TRUE(Session().isFever);
    RunSeconds(0.6);
    Shot("fever");
    ASSERT_TRUE(RunUntil([] { return !Session().isFever; }, 60));
    EXPECT_EQ(Session().GameSpeed(), GameManager::kNormalSpeed);
    EXPECT_EQ(Session().MaxFever, full);
    EXPECT_EQ(Ui().FeverPercentTxt->Text(), "0%");
    EXPECT_FALSE(Ui().puriList.front()->ActiveSelf());
}

// Where no picture is made the gauge waits, and a look shows the share the fever last had, as every frame would.
TEST_F(HudTest, WhereNoPictureIsMadeTheFeverGaugeShowsItsLastShareAtALook) {
    const int full = Session().MaxFever;
    const auto percent = [full] {
        const float share = Account().Fever / static_cast<float>(full);
        return std::to_string(TruncToInt(share * 100)) + '%';
    };
    FrameLoop::SetPicturesMade(false);
    const ScopeGuard restore([] { FrameLoop::SetPicturesMade(true); });
    const std::string before = Ui().FeverPercentTxt->Text();
    Account().AddFever(static_cast<float>(full) / 4);
    EXPECT_EQ(Ui().FeverPercentTxt->Text(), before);
    FrameLoop::PrepareSight();
    EXPECT_EQ(Ui().FeverPercentTxt->Text(), "25%");

    Account().AddFever(static_cast<float>(full));
    ASSERT_TRUE(Session().isFever);
    for (const double seconds : {0.3, 1.1, 2.0}) {
        RunSeconds(seconds);
        FrameLoop::PrepareSight();
        EXPECT_EQ(Ui().FeverPercentTxt->Text(), percent());
        EXPECT_EQ(Ui().FeverSlider->FillAmount(), Account().Fever / static_cast<float>(full));
    }
    ASSERT_TRUE(RunUntil([] { return !Session().isFever; }, 60));
    FrameLoop::PrepareSight();
    EXPECT_EQ(Ui().FeverPercentTxt->Text(), "0%");
}

TEST_F(HudTest, AnAdBuffCountsDownAndIsNotRestartedWhileItRuns) {
    const Tables::ADBuffData* offer = &Tables::ADBuffData::data().at(0);
    Ui().OnClickADAttackSpeed(offer);
    ASSERT_TRUE(Session().isActiveAdvBuff_1);

    Account().AdvBuff1Time = 65.9f;
    RunFrames();
    EXPECT_EQ(Ui().atkTime->Text(), "01:05");
    Ui().OnClickADAttackSpeed(offer);
    EXPECT_LT(Account().AdvBuff1Time, 66);
    EXPECT_TRUE(Ui().BuffDescObj->ActiveSelf());

    Account().AdvBuff1Time = 0.1f;
    RunSeconds(0.3);
    EXPECT_FALSE(Session().isActiveAdvBuff_1);
    EXPECT_EQ(Preferences::GetFloat("DoubleAttackSpeed", -1), 0);
    EXPECT_TRUE(Ui().AdvBuffNewObj->ActiveSelf());
}

// The HUD's icon of a running buff describes it, under the icon; an icon of a buff that is off offers the ads.
TEST_F(HudTest, ARunningAdBuffsIconDescribesItAndAnIdleOneOffersTheAds) {
    const Ref<Node> attack = Ui().LeftUpObj->Find("AdBuffs/hud_ad_attack");
    const Ref<Node> gold = Ui().LeftUpObj->Find("AdBuffs/hud_ad_gold");
    Ui().OnClickADAttackSpeed(UIAdvBuff::Instance->ADBuffDataList.at(0));
    RunFrames();

    UiInput::SendClick(attack);
    RunFrames();
    ASSERT_TRUE(Ui().BuffDescObj->ActiveSelf());
    EXPECT_FALSE(UIAdvBuff::Instance->IsOpen());
    EXPECT_EQ(Ui().BuffName->PlainText(), UiManager::GetText(UIAdvBuff::Instance->ADBuffDataList.at(0)->Ad_Buff_Name));
    const Rect box = UiElement::Of(Ui().BuffDescObj)->WorldBox();
    EXPECT_LT(box.Max().y, UiElement::Of(Ui().atkTime->node)->WorldBox().Min().y) << "the countdown stays in view";
    Shot("ad_buff_described");

    UiInput::SendClick(attack);
    EXPECT_FALSE(Ui().BuffDescObj->ActiveSelf()) << "a second tap closes it";

    RunUntil([] { return Ui().isReadyOpenPopup; });
    UiInput::SendClick(gold);
    EXPECT_TRUE(UIAdvBuff::Instance->IsOpen());
}

// The hero's buffs and the boss's are described in boxes of one kind, which grow down to print a long text at its size.
TEST_F(HudTest, TheBuffBoxesGrowWithTheirTextAndCloseOnASecondTap) {
    Ui().bossBuffTag->SetActive(true);
    struct Box {
        Ref<Node> node;
        Ref<Label> text;
        std::function<void(const std::string& desc, int key)> show;
    };
    const Box boxes[] = {
        {Ui().BuffDescObj, Ui().BuffDesc,
         [](const std::string& desc, int key) { Ui().SetBuffDesc("HUD_FEVER", desc, key, "Tester"); }},
        {Ui().bossBuffTag->BuffDescObj, Ui().bossBuffTag->BuffDesc,
         [](const std::string& desc, int key) { Ui().bossBuffTag->SetBuffDesc("HUD_FEVER", desc, key, "Tester"); }},
    };
    for (const Box& box : boxes) {
        const Ref<Widget> frame = box.node->Get<Widget>();
        const float laidOut = frame->Height();
        const float top = frame->WorldBox().Max().y;
        box.show("1\n2\n3\n4\n5\n6\n7", 1);
        EXPECT_GT(frame->Height(), laidOut) << box.node->Name();
        EXPECT_EQ(frame->WorldBox().Max().y, top) << box.node->Name() << " grows downwards";
        EXPECT_EQ(box.text->FinalFontSize(), box.text->FontSize()) << box.node->Name();
        const Rect caster = UiElement::Of(box.node->Find("Caster"))->WorldBox();
        EXPECT_EQ(frame->WorldBox().Intersection(caster), caster) << box.node->Name() << "'s caster stays inside";

        box.show("1", 2);
        EXPECT_EQ(frame->Height(), laidOut) << box.node->Name();
        box.show("1", 2);
        EXPECT_FALSE(box.node->ActiveSelf()) << box.node->Name();
    }
}

TEST_F(HudTest, TheBuffBoxesCloseWithTheWindowsRedButtonInsideTheirFrames) {
    Ui().bossBuffTag->SetActive(true);
    const std::pair<Ref<Node>, std::function<void()>> boxes[] = {
        {Ui().BuffDescObj, [] { Ui().SetBuffDesc("HUD_FEVER", "1", 1, "Tester"); }},
        {Ui().bossBuffTag->BuffDescObj, [] { Ui().bossBuffTag->SetBuffDesc("HUD_FEVER", "1", 1, "Tester"); }},
    };
    for (const auto& [box, show] : boxes) {
        show();
        RunFrames();
        ASSERT_TRUE(box->ActiveSelf()) << box->Name();
        const Ref<Button> close = box->Find<Button>("Close");
        ASSERT_TRUE(close && close->face) << box->Name();
        EXPECT_EQ(close->face->SpriteName(), "ui_btn_red") << box->Name();
        const Rect face = close->face->WorldBox();
        EXPECT_EQ(UiElement::Of(box)->WorldBox().Intersection(face), face) << box->Name();
        UiInput::SendClick(close->node);
        EXPECT_FALSE(box->ActiveSelf()) << box->Name();
    }
}

// Only one buff is described at a time, the hero's or the boss's: upright their boxes would lie over each other.
TEST_F(HudTest, DescribingABuffClosesTheOtherBox) {
    Ui().bossBuffTag->SetActive(true);
    Ui().SetBuffDesc("HUD_FEVER", "1", 1, "Tester");
    Ui().bossBuffTag->SetBuffDesc("HUD_FEVER", "1", 1, "Tester");
    EXPECT_TRUE(Ui().bossBuffTag->BuffDescObj->ActiveSelf());
    EXPECT_FALSE(Ui().BuffDescObj->ActiveSelf());
    Ui().SetBuffDesc("HUD_FEVER", "1", 1, "Tester");
    EXPECT_TRUE(Ui().BuffDescObj->ActiveSelf());
    EXPECT_FALSE(Ui().bossBuffTag->BuffDescObj->ActiveSelf());
}

TEST_F(HudTest, TheBreakBarOfABossChallengeSaysWhatItIs) {
    Ui().BreakBarSlider->node->SetActive(true);
    RunFrames();
    const Ref<Label> caption = Ui().BreakBarSlider->label;
    EXPECT_EQ(caption->PlainText(), "Break");
    EXPECT_GE(caption->FinalFontSize(), 16);
    const Rect bar = WidgetBounds(Ui().BreakBarSlider->node, nullptr);
    EXPECT_EQ(bar.Intersection(caption->WorldBox()), caption->WorldBox());
}

TEST_F(HudTest, ThePowerBannerShowsTheChangeAndFades) {
    Session().CalculateTeamPower();
    Ui().TeamPowerUIRenewal(Hero().BeforeTeamPower() + 100);
    EXPECT_THAT(Ui().TeamPowerTxt->Text(), ::testing::EndsWith("[FF0000]-100▼[-]"));
    Account().AddFever(static_cast<float>(Session().MaxFever));
    RunSeconds(1.6);
    player.Tap("Buffs/Fever");
    Shot("power");
    RunSeconds(2);
    EXPECT_FALSE(Ui().TeamPowerTxt->IsVisible());
}

TEST_F(HudTest, ThePowerBannerStaysUnderAMessageThatWaitsForAnAnswer) {
    Session().CalculateTeamPower();
    UISystemPopup::Instance->SetPopup("", "Saved.");
    RunSeconds(0.5);
    Ui().TeamPowerUIRenewal(Hero().BeforeTeamPower() + 100);
    RunSeconds(0.8);
    EXPECT_FALSE(Ui().TeamPowerTxt->IsVisible());
    player.Tap("Confirm");
    RunSeconds(0.8);
    EXPECT_TRUE(Ui().TeamPowerTxt->IsVisible());
    EXPECT_THAT(Ui().TeamPowerTxt->Text(), ::testing::EndsWith("[FF0000]-100▼[-]"));

    // One that opens while the banner shows hides it until it closes.
    UISystemPopup::Instance->SetPopup("", "Saved.");
    RunSeconds(0.1);
    EXPECT_FALSE(Ui().TeamPowerTxt->IsVisible());
    player.Tap("Confirm");
    RunSeconds(0.1);
    EXPECT_TRUE(Ui().TeamPowerTxt->IsVisible());
}

TEST_F(HudTest, ThePortraitFollowsTheChosenPictureAndKeepsItsOwnForAnUnknownOne) {
    const Ref<Sprite> portrait = Ui().LeftUpObj->Find<Sprite>("Profile/MainCharImg");
    Account().CharacterProfileImage = "hud_boss";
    Account().CharacterProfileSideImage = "cha_img_border_001";
    RunSeconds(0.6);
    EXPECT_EQ(portrait->SpriteName(), "hud_boss");
    EXPECT_TRUE(Ui().LeftUpObj->Find("Profile/HudProfileBorder"));

    Account().CharacterProfileImage = "no_such_picture";
    RunSeconds(0.6);
    EXPECT_EQ(portrait->SpriteName(), "hud_boss");
}

TEST_F(HudTest, TheMenuClosesOnATapOutsideAndShowsNoDotWhenNothingWaits) {
    // Nothing waits in the collections or the check-in, whose entries the menu offers.
    for (auto& [kind, entries] : Account().collectionKnowledgeDic) {
        for (const auto& entry : entries) entry->slotSate = ToInt(COLLECTION_STATE::RECEIVED);
    }
    UICollection::RefreshMainCollectionNoti(true);
    EXPECT_TRUE(Ui().AttendanceNewObj->ActiveSelf()) << "today's check-in is open";
    Account().IsAttendance = true;
    Ui().RefreshMenuContentNoti();
    player.Tap("Menu");
    EXPECT_TRUE(HudOverlayRule::Hidden());
    EXPECT_TRUE(UiPlayer::CanTap("Settings"));
    EXPECT_FALSE(Ui().AttendanceNewObj->ActiveSelf());
    EXPECT_FALSE(Ui().MainMenuNewObj->ActiveSelf());
    Shot("menu");

    player.TapAt({400, 400});
    EXPECT_FALSE(HudOverlayRule::Hidden());

    // The menu's own button closes it too, though the catcher of taps beside the menu covers the whole screen.
    player.Tap("Menu");
    player.Tap("Menu");
    EXPECT_FALSE(Ui().MenuObj->ActiveSelf());

    // The back key closes it too, and asks nothing.
    player.Tap("Menu");
    Session().OnTouchBack();
    Settle();
    EXPECT_FALSE(Ui().MenuObj->ActiveSelf());
    EXPECT_TRUE(Ui().PopupList.empty());
}

// With every entry shown, as late in the game, the menu takes as many more columns as keep its rows within a short
// screen: no entry lies beyond the window's edge in either orientation.
// An ad buff's icon opens the blessings while its buff is not running, and describes the running buff otherwise: as an
// entry it names the blessings only while its tap would open them.
TEST_F(HudTest, AnAdBuffsIconLeadsToTheBlessingsWhileItsBuffIsNotRunning) {
    const std::vector<Ref<AdBuffEntry>> icons = Ui().node->GetAllInChildren<AdBuffEntry>();
    ASSERT_EQ(icons.size(), 4U);
    const Ref<UIPopup> blessings = UIAdvBuff::Instance;
    for (const Ref<AdBuffEntry>& icon : icons) EXPECT_EQ(icon->EntryWindow(), blessings) << icon->index;

    GameManager::Instance->isActiveAdvBuff_1 = true;
    EXPECT_FALSE(icons.front()->EntryWindow());
    EXPECT_EQ(icons.back()->EntryWindow(), blessings);
    player.Tap(icons.front()->node->Path());
    Settle();
    EXPECT_FALSE(blessings->IsOpen());
    player.Tap(icons.back()->node->Path());
    Settle();
    EXPECT_TRUE(blessings->IsOpen());
}

TEST_F(HudTest, EveryEntryOfAFullMenuIsInReachInEitherShape) {
    const Ref<Node> grid = Ui().MenuObj->GetInChildren<Grid>()->node;
    for (const Ref<Node>& entry : grid->Children()) entry->SetActive(true);
    ASSERT_GE(grid->ChildCount(), 27);
    for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}, {1280, 600}, {1000, 1000}}) {
        const std::string picture = Concat("full-menu-", width, "x", height);
        Resize(width, height);
        if (!Ui().MenuObj->ActiveSelf()) player.Tap("Menu");
        RunFrames();
        Shot(picture);
        int seen = 0;
        for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
            if (!sight.isButton || sight.node->Parent() != grid) continue;
            ++seen;
            EXPECT_FALSE(sight.outOfReach) << picture << ": " << sight.node->Name();
        }
        // The guild's and the rift's entries follow their features' own gates as the menu opens.
        EXPECT_EQ(seen,
                  std::ranges::count_if(grid->Children(), [](const Ref<Node>& entry) { return entry->ActiveSelf(); }))
            << picture;
        Ui().OnClickMenuClose();
    }
}

// A message of what the menu did, such as a save that failed, stands clear of the menu's entries and of the stage's
// displays beside it.
TEST_F(HudTest, AToastLeavesTheOpenMenusEntriesInSight) {
    for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        const std::string picture = Concat("toast-over-menu-", width, "x", height);
        Resize(width, height);
        Ui().OnClickMenuPop();
        UISystem::Instance->SetMsg("Saving failed. Please check your connection.");
        RunFrames();
        Shot(picture);

        const Ref<Node> toast = UISystem::Instance->SysmsgBGObj;
        ASSERT_TRUE(UiElement::Of(toast)->IsVisible()) << picture;
        const Rect box = UiElement::Of(toast)->WorldBox();
        std::vector<Ref<Button>> buttons = Ui().MenuObj->GetAllInChildren<Button>(Search::ActiveOnly);
        buttons.push_back(Ui().StageProgressObj->Find<Button>("AutoStage"));
        for (const Ref<Button>& button : buttons) {
            EXPECT_FALSE(box.Overlaps(UiElement::Of(button->node)->WorldBox()))
                << picture << ": " << button->node->Name();
        }
        EXPECT_FALSE(box.Overlaps(UiElement::Of(Ui().m_tStage->node)->WorldBox())) << picture;
        Ui().OnClickMenuClose();
    }
}

// The shortcuts that come and go with events wrap onto a line of their own where the top has no room for them all,
// and what hangs below the row goes down with it: no two of the HUD's buttons overlap, whichever of them show, in
// either orientation, with a rolling notice up.
TEST_F(HudTest, NoTwoHudButtonsOverlapWhicheverShortcutsShow) {
    const Ref<Node> corner = Ui().RightUpObj;
    // The gates would set the buttons back to what the events say.
    for (const char* gate : {"HellShopGate", "MiniGameGate", "SpendEventGate"}) {
        for (const Ref<Component>& part : corner->Find(gate)->GetAll<Component>()) part->SetEnabled(false);
    }
    const Ref<Node> row = corner->Find("Shortcuts");
    const std::array<Ref<Node>, 3> optional{row->Find("HellShop"), row->Find("MiniGame"), row->Find("SpendEvent")};
    Ui().SetNotice("The servers rest tonight from two to four.");
    for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}, {720, 1600}}) {
        Resize(width, height);
        for (int set = 0; set < 8; ++set) {
            const std::string picture = Format("shortcuts-{0}x{1}-{2}", width, height, set);
            for (std::size_t i = 0; i < optional.size(); ++i) {
                optional.at(i)->SetActive((set >> i & 1) != 0);
                HudOverlayRule::Apply(optional.at(i), true);
            }
            row->Get<Grid>()->Reposition();
            RunSeconds(1.5);
            std::vector<UiPlayer::Sight> buttons;
            for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
                if (!sight.isButton || !sight.node->IsWithin(Ui().node) || sight.rect.width <= 0) continue;
                // A catcher of taps across the window is behind the others on purpose.
                if (const Ref<TouchArea> area = sight.node->Get<TouchArea>();
                    area && area->WorldBox().Intersection(UiScreen::Box()) == UiScreen::Box()) {
                    continue;
                }
                buttons.push_back(sight);
            }
            for (std::size_t a = 0; a < buttons.size(); ++a) {
                for (std::size_t b = a + 1; b < buttons.size(); ++b) {
                    const UiPlayer::Sight &one = buttons[a], &two = buttons[b];
                    if (one.node->IsWithin(two.node) || two.node->IsWithin(one.node)) continue;
                    EXPECT_FALSE(one.rect.Overlaps(two.rect))
                        << picture << ": " << one.node->Path() << " and " << two.node->Path();
                }
            }
            if (set == 7) Shot(picture);
        }
    }
}

// The market's and the mini-games' shortcuts name them in a word or two that their caption holds at the theme's least
// size, in every language, lying and upright.
TEST_F(HudTest, TheMarketsAndTheMiniGamesCaptionsReadAtFullSizeInEveryLanguage) {
    using enum SystemLanguage;
    const Ref<Node> corner = Ui().RightUpObj;
    for (const char* gate : {"HellShopGate", "MiniGameGate"}) {
        for (const Ref<Component>& part : corner->Find(gate)->GetAll<Component>()) part->SetEnabled(false);
    }
    const Ref<Node> row = corner->Find("Shortcuts");
    for (const SystemLanguage language : kGameLanguages) {
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
        for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
            Resize(width, height);
            for (const char* name : {"HellShop", "MiniGame"}) {
                const Ref<Node> button = row->Find(name);
                button->SetActive(false);
                button->SetActive(true);  // Its caption reads its text again.
                RunFrames(1);
                const Ref<Label> caption = button->Find<Label>("Label");
                const std::string where =
                    Format("{0} {1}x{2} {3} \"{4}\"", static_cast<int>(language), width, height, name, caption->Text());
                EXPECT_GE(ShownFontSize(*caption), kSmallestShownFont) << where;
                EXPECT_FALSE(caption->IsCut()) << where;
            }
        }
    }
    Resize(1280, 720);
}

// The dock's and the shortcuts' captions hold their word at the theme's least size in every language, lying and
// upright, and keep clear of each other: a long word (the French events, the German summoning, the Russian shop) takes
// more room rather than a smaller size.
TEST_F(HudTest, TheDocksAndTheShortcutsCaptionsReadAtFullSizeApartInEveryLanguage) {
    constexpr float kLeastGap = 6;
    for (const SystemLanguage language : kGameLanguages) {
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
        for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
            Resize(width, height);
            const std::array rows = {Ui().RightUpObj->Find("Shortcuts"), Ui().CenterDown->Find("Dock/Buttons")};
            ReadTheCaptionsAgain({rows[0], rows[1]});
            for (const Ref<Node>& row : rows) {
                std::vector<std::pair<Rect, std::string>> printed;
                for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
                    const Ref<Node> button = sight.node->Parent();
                    if (!sight.printed || sight.node->Name() != "Label" || !button || button->Parent() != row) continue;
                    printed.emplace_back(*sight.printed, sight.text);
                }
                for (const Ref<Node>& button : row->Children()) {
                    const Ref<Label> caption = button->Find<Label>("Label");
                    if (!caption || !button->ActiveInHierarchy()) continue;
                    const std::string where = Format("{0} {1}x{2} {3} \"{4}\"", static_cast<int>(language), width,
                                                     height, button->Name(), caption->Text());
                    EXPECT_FALSE(caption->IsCut()) << where;
                    EXPECT_GE(ShownFontSize(*caption), kSmallestShownFont) << where;
                }
                for (std::size_t i = 0; i < printed.size(); ++i) {
                    for (std::size_t j = i + 1; j < printed.size(); ++j) {
                        const auto& [a, aText] = printed[i];
                        const auto& [b, bText] = printed[j];
                        if (a.Max().y <= b.y || b.Max().y <= a.y) continue;  // On lines of their own.
                        const float gap = std::max(b.x - a.Max().x, a.x - b.Max().x);
                        EXPECT_GE(gap, kLeastGap) << static_cast<int>(language) << " " << width << "x" << height
                                                  << " \"" << aText << "\" and \"" << bText << "\"";
                    }
                }
                // A button's dots, shown, keep off every caption: on a second line, off the one above it. The shop
                // has the badge of its new packages too.
                for (const Ref<Node>& button : row->Children()) {
                    for (const char* name : {"RedDot", "ShopNoti"}) {
                        const Ref<Node> dot = button->Find(name);
                        if (!dot || !button->ActiveInHierarchy()) continue;
                        const bool was = dot->ActiveSelf();
                        dot->SetActive(true);
                        const Rect box = WidgetBounds(dot, nullptr);
                        const Vec2 one = UiPlayer::PixelOf(box.Min()), two = UiPlayer::PixelOf(box.Max());
                        // A pixel's margin: a dot that meets a caption's edge touches it.
                        const Rect pixels = Rect::FromCorners({std::min(one.x, two.x) - 1, std::min(one.y, two.y) - 1},
                                                              {std::max(one.x, two.x) + 1, std::max(one.y, two.y) + 1});
                        dot->SetActive(was);
                        for (const auto& [caption, text] : printed) {
                            EXPECT_FALSE(pixels.Overlaps(caption))
                                << static_cast<int>(language) << " " << width << "x" << height << " " << button->Name()
                                << "'s " << name << " on \"" << text << "\"";
                        }
                    }
                }
            }
        }
    }
    Resize(1280, 720);
}

// The dock's button calls the bag by the title of the window that it opens, in either language.
TEST_F(HudTest, TheEquipmentButtonNamesTheWindowThatItOpens) {
    for (const bool korean : {false, true}) {
        if (korean) {
            SpeakKorean();
            EnterBattle();
            FinishSetUp();
            Settle();
        }
        const Ref<Label> caption = Ui().CenterDown->Find<Label>("Dock/Buttons/Equipment/Label");
        RunUntil([] { return Ui().isReadyOpenPopup; });
        player.Tap("Equipment");
        player.Run(0.5);
        ASSERT_TRUE(UIInventory::Instance->IsOpen()) << korean;
        EXPECT_EQ(caption->PlainText(), UIInventory::Instance->InvenTitleTxt->PlainText()) << korean;
        EXPECT_EQ(caption->FinalFontSize(), caption->FontSize()) << korean;
        Ui().CloseAllPopup();
        Settle();
    }
}

TEST_F(HudTest, TheMenuLeadsToTheStorePageAndTheCommunity) {
    const std::pair<const char*, std::string> links[] = {
        {"Rate Us", AppSettings::Current().StorePageUrl()},
        {"Community", AppSettings::Current().communityUrl},
    };
    for (const auto& [entry, url] : links) {
        if (!Ui().MenuObj->ActiveSelf()) player.Tap("Menu");
        player.Tap(entry);
        EXPECT_EQ(Application::LastOpenedUrl(), url) << entry;
    }
}

TEST_F(HudTest, HidingAndSleepingAreUndoneByTheirOwnControls) {
    player.Tap("HideBtn");
    EXPECT_FALSE(UiPlayer::CanTap("Menu"));
    // The banners that pass over the field stay hidden with the rest.
    Hero().SetEnabled(false);
    Account().AddExp(static_cast<int>(Tables::Exp::Get(2)->NeedExp));
    TweenAlpha::Begin(Ui().StageNameObj, 0, 1);
    Ui().bossTag->StartBossMatch();
    RunSeconds(1);
    ASSERT_TRUE(Ui().effAni->node->ActiveSelf());
    for (const Ref<Node>& banner : {Ui().effAni->node, Ui().LevelUpTxtObj, Ui().StageNameObj,
                                    Ui().bossTag->node->Find("Root/Bar"), Ui().bossTag->notiEnterBossAnim->node}) {
        EXPECT_FALSE(UiElement::Of(banner)->IsVisible()) << banner->Name();
    }
    player.Tap("HideBtn");
    EXPECT_TRUE(UiElement::Of(Ui().effAni->node)->IsVisible());

    player.Tap("SleepBtn");
    EXPECT_EQ(App::DrawInterval(), 3);
    EXPECT_FALSE(UiPlayer::CanTap("Menu"));
    Ui().OnClickSleepModeOff();
    EXPECT_EQ(App::DrawInterval(), 1);
    EXPECT_TRUE(UiPlayer::CanTap("Menu"));
}

TEST_F(HudTest, AdvancingTurnedOnWhileReplayingGoesToTheFrontierAtOnce) {
    const int first = Tables::Stage::data().at(0).key;
    Account().SetBestStage(Tables::Stage::data().at(2).key);
    Account().GameStage = first;

    UIStageReward::Instance->SetIsNextStage(true);
    EXPECT_EQ(Account().GameStage, Account().GetNextStage());
    EXPECT_EQ(Session().tempStage, first);
    ASSERT_TRUE(RunUntil([] { return !Ui().LoadingLock->ActiveSelf(); }, 20));
    EXPECT_EQ(Ui().AutoNextStageText->Text(), "Advancing");
    EXPECT_TRUE(Ui().StageProgressTimeObj->ActiveSelf());

    // The HUD's own button only flips the switch, which lasts to the next start.
    player.Tap("AutoStage");
    EXPECT_FALSE(UIStageReward::Instance->IsNextStage());
    EXPECT_EQ(Preferences::GetInt(UIStageReward::kNextStageKey, 1), 0);
    EXPECT_FALSE(Session().isNextClick);
    EXPECT_EQ(Ui().AutoNextStageText->Text(), "Repeating");
    EXPECT_FALSE(Ui().StageProgressTimeObj->ActiveSelf());
}

TEST_F(HudTest, ReachingTheGuideGoalSwapsTheBannersAndTheCompletedOneLeavesAfterThreeSeconds) {
    // The banners alone: the guide's own quest counts the battle's kills no more.
    UIGuideMisstion::Instance->targetQuestTb = nullptr;
    // The HUD hides the banners' panel while there is no guide to follow.
    SetShown(Ui().GuideMissionInfoPanel, true);
    Ui().GuideQuestInfoObj->SetActive(true);
    Ui().UpdateGuideMissionTxt(2, 5);
    EXPECT_THAT(Ui().GuideQuestInfoTxt->Text(), HasSubstr("2/5"));
    EXPECT_FALSE(Ui().GuideQuestCompleteObj->ActiveSelf());

    Ui().UpdateGuideMissionTxt(5, 5);
    EXPECT_FALSE(Ui().GuideQuestInfoObj->ActiveSelf());
    EXPECT_TRUE(Ui().GuideQuestCompleteObj->ActiveSelf());
    const auto height = [] { return Ui().GuideQuestCompleteObj->LocalPosition().y; };
    RunSeconds(0.5);
    const float shown = height();
    Shot("guide-complete");
    RunSeconds(2.5);
    EXPECT_EQ(height(), shown);
    RunSeconds(1.5);
    EXPECT_GT(height(), shown);  // Slid back up,
    EXPECT_FALSE(Ui().GuideQuestCompleteObj->ActiveSelf()) << "and hidden: nothing clips the lane it left";
}

TEST_F(HudTest, TheCompletedBannerFollowsItsLaneWhenTheScreenTurns) {
    UIGuideMisstion::Instance->targetQuestTb = nullptr;
    SetShown(Ui().GuideMissionInfoPanel, true);
    Ui().UpdateGuideMissionTxt(5, 5);
    RunSeconds(0.5);
    // How far its top lies from where its lane puts it, in the UI's units.
    const auto off = [] {
        const Ref<Node> panel = Ui().GuideMissionInfoPanel->node;
        const Rect screen = UiElement::Of(panel)->WorldBox();
        const float lane = PointOf(screen, Lanes::Of(Lane::GuideComplete).edge).y +
                           Lanes::Offset(Lane::GuideComplete).y * panel->WorldScale().y;
        return (UiElement::Of(Ui().GuideQuestCompleteObj)->WorldBox().Max().y - lane) / panel->WorldScale().y;
    };
    const float lying = UiElement::Of(Ui().GuideQuestCompleteObj)->WorldBox().Max().y;
    EXPECT_NEAR(off(), 0, 0.5f);
    Resize(720, 1600);
    RunSeconds(0.2);
    ASSERT_TRUE(Ui().GuideQuestCompleteObj->ActiveSelf());
    EXPECT_NEAR(off(), 0, 0.5f) << "upright it keeps to the upright lane";
    EXPECT_NE(UiElement::Of(Ui().GuideQuestCompleteObj)->WorldBox().Max().y, lying);
}

// Under the sleep screen nothing sees the guide's banner, which keeps where it lay while the screen turns; waking puts
// it in its lane before a frame shows it.
TEST_F(HudTest, TheGuideBannerWaitsUnderTheSleepScreenAndWakingPutsItInItsLane) {
    UIGuideMisstion::Instance->targetQuestTb = nullptr;
    SetShown(Ui().GuideMissionInfoPanel, true);
    Ui().GuideQuestInfoObj->SetActive(true);
    Ui().UpdateGuideMissionTxt(2, 5);
    RunSeconds(0.5);
    const auto place = [] { return Ui().GuideQuestInfoObj->LocalPosition(); };
    const Vec3 lying = place();

    player.Tap("SleepBtn");
    Resize(720, 1600);
    RunSeconds(1);
    EXPECT_EQ(place(), lying) << "it waits under the cover";
    Ui().OnClickSleepModeOff();
    const Vec3 woken = place();
    EXPECT_NE(woken, lying) << "in the upright lane";
    RunSeconds(0.5);
    EXPECT_EQ(place(), woken) << "where the frames after keep it";
}

// Under the sleep screen the shortcuts keep their places while the screen turns; the tap that wakes it lays them out in
// the turned screen's room before a frame shows them.
TEST_F(HudTest, TheShortcutsWaitUnderTheSleepScreenAndWakingLaysThemOut) {
    RunSeconds(0.5);
    const Ref<ShortcutRows> rows = Ui().MenuGridObj->Get<ShortcutRows>();
    ASSERT_TRUE(rows);
    const auto places = [&rows] {
        std::vector<Vec3> at;
        for (const Ref<Node>& cell : rows->Cells()) at.push_back(cell->LocalPosition());
        return at;
    };
    const std::vector<Vec3> lying = places();

    player.Tap("SleepBtn");
    Resize(720, 1600);
    RunSeconds(1);
    EXPECT_EQ(places(), lying) << "they wait under the cover";
    player.Tap("Tap anywhere to wake");
    ASSERT_FALSE(Ui().IsSleepMode);
    const std::vector<Vec3> woken = places();
    EXPECT_NE(woken, lying) << "upright, in the upright line's room";
    rows->Reposition();
    EXPECT_EQ(places(), woken) << "where laying them out afresh puts them";
}

// A tall window's title and close button stay in view while the guide's banner shows over it.
TEST_F(HudTest, TheGuideBannerComesDownUnderATallWindowsTitleBar) {
    StartAMissionUnderWay();
    RunUntil([] { return Ui().isReadyOpenPopup; });
    UiInput::SendClick(Ui().LeftUpObj->Find("AdBuffs/hud_ad_gold"));
    ASSERT_TRUE(UIAdvBuff::Instance->IsOpen());
    for (const auto [width, height] : {std::pair(1280, 720), std::pair(720, 1600)}) {
        Resize(width, height);
        RunFrames();
        Ui().SetGuideQuestInfo();
        RunSeconds(0.5);
        ASSERT_TRUE(Ui().GuideQuestInfoObj->ActiveSelf()) << width;
        const Ref<WindowFrame> window = UIAdvBuff::Instance->node->GetInChildren<WindowFrame>();
        const Rect bar = UiElement::Of(window->label->node->Parent())->WorldBox();
        const Rect banner = UiElement::Of(Ui().GuideQuestInfoObj)->WorldBox();
        const bool clear = banner.Max().y <= bar.Min().y + 0.5f || banner.Min().y >= bar.Max().y - 0.5f;
        EXPECT_TRUE(clear) << width << "x" << height << ": the banner lies over the title bar";
        Shot(Format("guide-under-title-{0}", width));
        RunSeconds(4);
    }
}

// Upright, the hero's window stands well below the top, and the banner keeps above it, off the window's tabs.
TEST_F(HudTest, UprightTheGuideBannerKeepsAboveAWindowThatLeavesItRoom) {
    StartAMissionUnderWay();
    Resize(720, 1280);
    RunUntil([] { return Ui().isReadyOpenPopup; });
    Ui().OpenPopup(UICharInfo::Instance);
    ASSERT_TRUE(RunUntil([] { return Ui().isReadyOpenPopup && UICharInfo::Instance->IsOpen(); }, 5));
    Ui().SetGuideQuestInfo();
    RunSeconds(0.5);
    ASSERT_TRUE(Ui().GuideQuestInfoObj->ActiveSelf());
    const Ref<WindowFrame> window = UICharInfo::Instance->node->GetInChildren<WindowFrame>();
    const Rect frame = UiElement::Of(window->label->node->Parent())->WorldBox();
    const Rect banner = UiElement::Of(Ui().GuideQuestInfoObj)->WorldBox();
    EXPECT_GE(banner.Min().y, frame.Max().y - 0.5f) << "the banner lies on the window";
    Shot("guide-above-window-upright");
    Resize(1280, 720);
}

// The stage's result, which opens by itself, shows its gains under its title, where the progress banner comes down:
// the banner waits for the result to close, and then slides in over the windows still open.
TEST_F(HudTest, TheProgressBannerWaitsForTheStagesResultAndThenShowsOverTheWindowsLeft) {
    StartAMissionUnderWay();
    RunUntil([] { return Ui().isReadyOpenPopup; });
    UiInput::SendClick(Ui().LeftUpObj->Find("AdBuffs/hud_ad_gold"));
    ASSERT_TRUE(UIAdvBuff::Instance->IsOpen());
    const Ref<Node> banner = Ui().GuideQuestInfoObj;
    const auto openResult = [] {
        ASSERT_TRUE(RunUntil([] { return Ui().isReadyOpenPopup; }, 5));
        Ui().OpenPopup(UIStageReward::Instance);
        ASSERT_TRUE(RunUntil([] { return UIStageReward::Instance->IsOpen(); }, 5));
        RunFrames(1);
    };
    const auto closeResult = [] {
        Ui().ClosePopup(UIStageReward::Instance);
        ASSERT_TRUE(RunUntil([] { return !UIStageReward::Instance->IsOpen(); }, 5));
    };

    // A new quest while the result is open: nothing until it closes.
    openResult();
    Ui().SetGuideQuestInfo();
    RunSeconds(0.5);
    EXPECT_FALSE(banner->ActiveSelf()) << "over the result's gains";
    closeResult();
    RunFrames(2);
    EXPECT_TRUE(banner->ActiveSelf()) << "over the window left open";
    RunSeconds(0.5);

    // One that is out when the result opens goes, and comes back after it.
    ASSERT_TRUE(banner->ActiveSelf());
    openResult();
    EXPECT_FALSE(banner->ActiveSelf());
    closeResult();
    RunFrames(2);
    EXPECT_TRUE(banner->ActiveSelf());

    // With no window left under the result, the guide's slot tells the quest: no banner.
    RunSeconds(5);
    Ui().ClosePopup(UIAdvBuff::Instance);
    ASSERT_TRUE(RunUntil([] { return !Ui().TopPopup(); }, 5));
    openResult();
    Ui().SetGuideQuestInfo();
    closeResult();
    RunFrames(2);
    EXPECT_FALSE(banner->ActiveSelf());
}

// A raid's or a boss fight's clock under the title stays readable while "Mission complete!" shows.
TEST_F(HudTest, TheCompletedBannerKeepsClearOfTheModesClock) {
    UIGuideMisstion::Instance->targetQuestTb = nullptr;
    SetShown(Ui().GuideMissionInfoPanel, true);
    SetShown(Ui().ModeTimeSlider, true);
    for (const auto [width, height] : {std::pair(1280, 720), std::pair(720, 1600)}) {
        Resize(width, height);
        RunFrames();
        Ui().UpdateGuideMissionTxt(5, 5);
        RunSeconds(0.5);
        ASSERT_TRUE(Ui().GuideQuestCompleteObj->ActiveSelf()) << width;
        const Rect clock = UiElement::Of(Ui().ModeTimeSlider->node)->WorldBox();
        const Rect banner = UiElement::Of(Ui().GuideQuestCompleteObj)->WorldBox();
        const bool clear = banner.Max().y <= clock.Min().y + 0.5f || banner.Min().y >= clock.Max().y - 0.5f;
        EXPECT_TRUE(clear) << width << "x" << height << ": the banner lies over the clock";
        Shot(Format("guide-complete-under-clock-{0}", width));
        ASSERT_TRUE(RunUntil([] { return !Ui().GuideQuestCompleteObj->ActiveSelf(); }, 6));
    }
}

// Over the bare battle "Mission complete!" lies over the open field, on none of the HUD's texts and buttons (the
// profile, the shortcuts' captions, the stage's rows, the boss's bars and buffs, the feed at its most rows, the chat),
// in each of those shapes, for its three seconds.
void HudTest::ExpectTheCompletedBannerCoversNothingRead(std::span<const std::pair<int, int>> shapes,
                                                        bool thenTheFieldsName) {
    UIGuideMisstion::Instance->targetQuestTb = nullptr;
    SetShown(Ui().GuideMissionInfoPanel, true);
    Session().SetGameSpeed(0);
    Ui().bossTag->SetActive(true);
    Ui().bossBuffTag->SetActive(true);
    const Ref<Node> banner = Ui().GuideQuestCompleteObj;
    for (const auto [width, height] : shapes) {
        const std::string shape = Format("{0}x{1}", width, height);
        Resize(width, height);
        // The bare battle: an offer that a stage's clear opened for a signed-in player closes.
        for (int tries = 0; tries < 5 && Ui().TopPopup(); ++tries) {
            Ui().ClosePopup(Ui().TopPopup());
            RunUntil([] { return !Ui().TopPopup(); }, 5);
        }
        for (int row = 0; row < UiManager::GET_ITEM_SLOT_MAX; ++row) Ui().SetAddGoodsUI(Tables::Goods::Get(2), 1);
        RunFrames();
        Ui().UpdateGuideMissionTxt(5, 5);
        RunSeconds(0.5);
        ASSERT_TRUE(banner->ActiveSelf()) << shape;
        const Rect placed = UiElement::Of(banner)->WorldBox();
        EXPECT_EQ(UiScreen::Box().Intersection(placed), placed) << shape << ": the banner leaves the screen";
        ExpectCoversNothingRead(placed, shape);
        Shot(Format("guide-complete-over-battle-{0}", shape));
        ASSERT_TRUE(RunUntil([&] { return !banner->ActiveSelf(); }, 6)) << shape;
        if (!thenTheFieldsName) {
            Ui().UpdateGuideMissionTxt(0, 5);  // under way again, for the next shape's completion
            continue;
        }
        // A stage's clear that completes the quest brings the next field's name in as well, upright through the
        // banner's lane: the banner waits for the name to go, and then has its three seconds.
        Ui().UIAction(nullptr);
        Ui().UpdateGuideMissionTxt(5, 5);
        const Ref<UiElement> name = UiElement::Of(Ui().StageNameObj);
        bool nameSeen = false;
        for (int tick = 0; tick < 100 && !banner->ActiveSelf(); ++tick) {
            RunSeconds(0.1);
            nameSeen = nameSeen || name->Alpha() > UiElement::kInvisibleAlpha;
        }
        EXPECT_TRUE(nameSeen) << shape;
        ASSERT_TRUE(banner->ActiveSelf()) << shape << ": once the name has gone";
        EXPECT_LE(name->Alpha(), UiElement::kInvisibleAlpha) << shape;
        RunSeconds(2.5);
        EXPECT_TRUE(banner->ActiveSelf()) << shape;
        ASSERT_TRUE(RunUntil([&] { return !banner->ActiveSelf(); }, 6)) << shape;
    }
}

// Without the rift's button the chat stands right on the skill pages' tabs: on a squarer screen the banner finds no
// band under it, and lies beside the feed's rows over the field.
TEST_F(HudTest, TheCompletedBannerOverTheBattleCoversNothingThePlayerReads) {
    ASSERT_FALSE(Ui().node->FindDeep("WorldBossBtn")->ActiveInHierarchy());
    constexpr std::pair<int, int> kShapes[] = {{1280, 720},  {1600, 720}, {1920, 800}, {768, 1024}, {720, 1080},
                                               {1000, 1100}, {720, 1152}, {720, 1280}, {720, 1440}, {720, 1600}};
    ExpectTheCompletedBannerCoversNothingRead(kShapes);
}

/// The battle with the rift open.
class HudWithTheRiftTest : public HudTest {
protected:
    HudWithTheRiftTest() : HudTest(true) {}

    /// A hot time's icons in the buffs' row, which upright on a squarer screen stands under the chat. The hot time's
    /// check, which would hide them again, runs on the battle's clock: the tests stop it.
    static void ShowTheHotTimesIcons() {
        for (const Ref<Node>& icon : Ui().HotTimeBuffIcons) icon->SetActive(true);
        Ui().BuffGrid->Reposition();
    }

    /// The power's banner over the battle upright: on the screen, its words whole at a readable size, and over none of
    /// what the player reads or taps.
    static void ExpectThePowerBannerCoversNothingRead(const std::string& where) {
        const Rect placed = UiElement::Of(Ui().TeamPowerObj)->WorldBox();
        EXPECT_EQ(UiScreen::Box().Intersection(placed), placed) << where << ": the banner leaves the screen";
        ExpectCoversNothingRead(placed, where);
        const Ref<Label> words = Ui().TeamPowerTxt;
        EXPECT_GE(ShownFontSize(*words), kSmallestShownFont) << where;
        EXPECT_FALSE(words->IsCut()) << where;
        EXPECT_EQ(placed.Intersection(words->WorldBox()), words->WorldBox()) << where << ": the words leave the band";
    }
};

// Upright the chat stands on the rift's button and the feed on the chat. On a squarer screen that leaves no room
// between the feed and the chat, and the banner lies under the chat, left of the rift's button.
// Upright "Mission complete!", the power's banner and the bare battle's toast may all take the room just above the
// chat: a locked button's toast raised while a banner is out lies above it, and one that shows when a banner comes out
// rises off it, on the screen, in every upright shape.
TEST_F(HudWithTheRiftTest, ALockedButtonsToastAndTheBannersHideNoneTheOther) {
    const Ref<Node> rift = Ui().node->FindDeep("WorldBossBtn");
    ASSERT_TRUE(rift && RunUntil([&] { return rift->ActiveInHierarchy(); }, 30)) << "the rift's button shows";
    UIGuideMisstion::Instance->targetQuestTb = nullptr;
    SetShown(Ui().GuideMissionInfoPanel, true);
    Session().SetGameSpeed(0);
    const Ref<Node> complete = Ui().GuideQuestCompleteObj;
    const Ref<Node> power = Ui().TeamPowerObj;
    const Ref<Node> toast = UISystem::Instance->SysmsgBGObj;
    // Two lines in the toast's lane, as the rift's lock reads in several languages.
    const std::string lock = "The Rift: complete guide mission 240 to unlock, as the guide's missions open it.";
    enum class Out { CompleteThenToast, ToastThenComplete, PowerThenToast, BothThenToast };
    constexpr std::pair<int, int> kShapes[] = {{720, 1280}, {720, 1600}, {720, 1080}, {768, 1024}, {1000, 1100}};
    for (const auto [width, height] : kShapes) {
        for (const Out out :
             {Out::CompleteThenToast, Out::ToastThenComplete, Out::PowerThenToast, Out::BothThenToast}) {
            const std::string where = Format("{0}x{1}, case {2}", width, height, static_cast<int>(out));
            Resize(width, height);
            for (int tries = 0; tries < 5 && Ui().TopPopup(); ++tries) {
                Ui().ClosePopup(Ui().TopPopup());
                RunUntil([] { return !Ui().TopPopup(); }, 5);
            }
            if (out == Out::ToastThenComplete) UISystem::Instance->SetMsg(lock);
            if (out != Out::PowerThenToast) Ui().UpdateGuideMissionTxt(5, 5);
            if (out == Out::PowerThenToast || out == Out::BothThenToast) {
                Session().CalculateTeamPower();
                Ui().TeamPowerUIRenewal(Hero().BeforeTeamPower() - 123'456'789'012);
            }
            RunSeconds(0.5);
            if (out != Out::ToastThenComplete) {
                UISystem::Instance->SetMsg(lock);
                RunSeconds(0.1);
            }
            ASSERT_TRUE(UiElement::Of(toast)->IsVisible()) << where;
            const Rect placed = UiElement::Of(toast)->WorldBox();
            for (const Ref<Node>& banner : {complete, power}) {
                if (!UiElement::Of(banner)->IsVisible()) continue;
                EXPECT_FALSE(placed.Overlaps(UiElement::Of(banner)->WorldBox())) << where << ": on " << banner->Name();
            }
            EXPECT_EQ(out != Out::PowerThenToast, complete->ActiveSelf()) << where;
            EXPECT_EQ(UiScreen::Box().Intersection(placed), placed) << where << ": the toast leaves the screen";
            ASSERT_TRUE(RunUntil([&] { return !complete->ActiveSelf() && !Ui().TeamPowerTxt->IsVisible(); }, 8))
                << where;
            Ui().UpdateGuideMissionTxt(0, 5);
            RunUntil([&] { return !UiElement::Of(toast)->IsVisible(); }, 6);
        }
    }
}

TEST_F(HudWithTheRiftTest, TheCompletedBannerOverTheBattleCoversNothingThePlayerReads) {
    const Ref<Node> rift = Ui().node->FindDeep("WorldBossBtn");
    ASSERT_TRUE(rift && RunUntil([&] { return rift->ActiveInHierarchy(); }, 30)) << "the rift's button shows";
    constexpr std::pair<int, int> kShapes[] = {{1280, 720}, {768, 1024}, {720, 1080}, {1000, 1100},
                                               {720, 1152}, {720, 1200}, {720, 1280}, {720, 1600}};
    // A stage's clear opens an offer for the signed-in player, which the banner waits behind: the field's name is the
    // plain battle's test.
    ExpectTheCompletedBannerCoversNothingRead(kShapes, false);

    // Beside the buffs' icons it is narrower, and holds its words at the theme's least size in every language.
    using enum SystemLanguage;
    Resize(768, 1024);
    const Ref<Node> banner = Ui().GuideQuestCompleteObj;
    const Ref<Label> label = banner->Find<Label>("Label");
    for (const SystemLanguage language : kGameLanguages) {
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
        Ui().UpdateGuideMissionTxt(5, 5);
        RunSeconds(0.5);
        ASSERT_TRUE(banner->ActiveSelf());
        const std::string where = Format("{0} \"{1}\"", static_cast<int>(language), label->Text());
        EXPECT_LT(UiElement::Of(banner)->Size().x, kGuideBannerWidth) << where;
        EXPECT_GE(ShownFontSize(*label), kSmallestShownFont) << where;
        EXPECT_FALSE(label->IsCut()) << where;
        // And at the narrowest it may take, beside more icons.
        FitGuideBannerWidth(banner, kCompletedBannerLeastWidth);
        RunFrames(1);
        EXPECT_GE(ShownFontSize(*label), kSmallestShownFont) << where << " at its narrowest";
        EXPECT_FALSE(label->IsCut()) << where << " at its narrowest";
        ASSERT_TRUE(RunUntil([&] { return !banner->ActiveSelf(); }, 6));
        Ui().UpdateGuideMissionTxt(0, 5);
    }

    // Each title with its quest's goal, reached: the widest that its count reads.
    std::vector<std::pair<std::string, int>> titles;
    for (const Tables::GuideQuest& quest : Tables::GuideQuest::data()) {
        const int goal = quest.GuideQuestValue.empty() ? 0 : quest.GuideQuestValue.front();
        for (const std::string& title : quest.GuideQuestName) {
            if (std::ranges::find(titles, std::pair(title, goal)) == titles.end()) titles.emplace_back(title, goal);
        }
    }
    // A new quest's banner there has no room for its whole width beside the hot time's icons: it takes two lines of
    // a narrower banner, over none of what the player reads or taps, its words whole at their size.
    Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(SystemLanguage::English));
    ShowTheHotTimesIcons();
    StartAMissionUnderWay();
    GuideMissionHud::AnnounceStart();
    RunSeconds(0.5);
    const Ref<Node> progress = Ui().GuideQuestInfoObj;
    ASSERT_TRUE(progress->ActiveSelf());
    const Rect placed = UiElement::Of(progress)->WorldBox();
    EXPECT_EQ(UiScreen::Box().Intersection(placed), placed);
    ExpectCoversNothingRead(placed, "a new quest's banner at 768x1024");
    const Ref<Label> words = progress->Find<Label>("Label");
    constexpr float kQuestFont = 20 - 0.01f;
    EXPECT_FALSE(words->IsCut()) << words->Text();
    EXPECT_GE(ShownFontSize(*words), kQuestFont) << words->Text();
    Shot("guide-progress-over-battle-768x1024");

    // At the narrowest that two lines may be, every quest's title reads whole at its size, in every language.
    FitGuideBannerWidth(progress, kProgressBannerLeastWidth, kProgressBannerTwoLineHeight);
    ASSERT_GT(titles.size(), 50U);
    for (const SystemLanguage language : kGameLanguages) {
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
        int cut = 0;
        for (const auto& [title, goal] : titles) {
            words->SetText(Format("[dfbea0]{0}[-]([fff5ec]{1}/{2}[-])", UiManager::GetText(title), goal, goal));
            if (words->IsCut() || ShownFontSize(*words) < kQuestFont) {
                ADD_FAILURE() << static_cast<int>(language) << " \"" << words->Text() << "\"";
                if (++cut > 3) break;
            }
        }
    }
    Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(SystemLanguage::English));
    Resize(1280, 720);
}

// The power's banner has two places: over the battle its own, below the middle, at its full size, and upright, where
// that lies on the chat's strip, the nearest room that covers nothing the player reads or taps; over a popup the strip
// at the top edge, shrunk, and under the guide's banner while one is out there. In neither does it lie on a guide's
// banner, lying or upright, a squarer screen's too, nor over a popup on its window's title.
TEST_F(HudWithTheRiftTest, ThePowerBannerKeepsToItsPlacesBesideTheGuidesBanners) {
    const Ref<Node> power = Ui().TeamPowerObj;
    const Ref<Node> complete = Ui().GuideQuestCompleteObj;
    const Ref<Node> progress = Ui().GuideQuestInfoObj;
    const auto box = [](const Ref<Node>& piece) { return UiElement::Of(piece)->WorldBox(); };
    const auto showPower = [&] {
        Session().CalculateTeamPower();
        Ui().TeamPowerUIRenewal(Hero().BeforeTeamPower() + 100);
        RunSeconds(0.6);
        ASSERT_TRUE(Ui().TeamPowerTxt->IsVisible());
    };
    const auto closePopups = [] {
        for (int tries = 0; tries < 5 && Ui().TopPopup(); ++tries) {
            Ui().ClosePopup(Ui().TopPopup());
            RunUntil([] { return !Ui().TopPopup(); }, 5);
        }
    };
    Session().SetGameSpeed(0);  // no stage's end, whose field's name the banner would wait for
    ShowTheHotTimesIcons();
    for (const auto [width, height] :
         {std::pair(1280, 720), std::pair(1920, 800), std::pair(720, 1280), std::pair(720, 1600), std::pair(720, 1152),
          std::pair(720, 1080), std::pair(768, 1024), std::pair(1000, 1100)}) {
        const std::string shape = Format("{0}x{1}", width, height);
        Resize(width, height);
        for (int row = 0; row < UiManager::GET_ITEM_SLOT_MAX; ++row) Ui().SetAddGoodsUI(Tables::Goods::Get(2), 1);
        // The offers that a signed-in player's first minutes bring close: the bare battle.
        RunSeconds(2);
        closePopups();

        // Over the battle, with "Mission complete!" out.
        UIGuideMisstion::Instance->targetQuestTb = nullptr;
        SetShown(Ui().GuideMissionInfoPanel, true);
        Ui().UpdateGuideMissionTxt(0, 5);
        Ui().UpdateGuideMissionTxt(5, 5);
        showPower();
        ASSERT_TRUE(complete->ActiveSelf()) << shape;
        if (width > height) {
            EXPECT_EQ(power->LocalPosition(), Ui().teamPowerHome) << shape;
            EXPECT_EQ(power->LocalScale(), Vec3::One) << shape;
        } else {
            ExpectThePowerBannerCoversNothingRead(shape);
        }
        EXPECT_FALSE(box(power).Overlaps(box(complete))) << shape << ": on \"Mission complete!\"";
        Shot(Format("power-beside-complete-{0}", shape));
        ASSERT_TRUE(RunUntil([&] { return !complete->ActiveSelf() && !Ui().TeamPowerTxt->IsVisible(); }, 8)) << shape;

        // Over a popup, under the guide's progress banner, and in its place at the top when that has gone.
        StartAMissionUnderWay();
        closePopups();
        RunUntil([] { return Ui().isReadyOpenPopup; });
        UiInput::SendClick(Ui().LeftUpObj->Find("AdBuffs/hud_ad_gold"));
        ASSERT_TRUE(RunUntil([] { return UIAdvBuff::Instance->IsOpen(); }, 5)) << shape;
        Ui().SetGuideQuestInfo();
        RunSeconds(0.5);
        showPower();
        ASSERT_TRUE(progress->ActiveSelf()) << shape;
        EXPECT_LT(power->LocalScale().x, 1) << shape;
        EXPECT_FALSE(box(power).Overlaps(box(progress))) << shape << ": on the guide's banner";
        const Ref<WindowFrame> window = UIAdvBuff::Instance->node->GetInChildren<WindowFrame>();
        ASSERT_TRUE(window && window->label) << shape;
        EXPECT_FALSE(box(power).Overlaps(box(window->label->node))) << shape << ": on the window's title";
        EXPECT_EQ(UiScreen::Box().Intersection(box(power)), box(power)) << shape << ": on the screen";
        Shot(Format("power-under-progress-{0}", shape));
        ASSERT_TRUE(RunUntil([&] { return !progress->ActiveSelf(); }, 8)) << shape;
        showPower();
        EXPECT_NEAR(box(power).Max().y, box(Ui().GuideMissionInfoPanel->node).Max().y, 0.5f)
            << shape << ": at the top edge once the guide's banner has gone";
        ASSERT_TRUE(RunUntil([&] { return !Ui().TeamPowerTxt->IsVisible(); }, 8)) << shape;
        closePopups();
    }
    Resize(1280, 720);
}

// Upright the power's words are as long as the language and the change make them: in every language, with a grown
// hero's change, beside "Mission complete!" and the hot time's icons, the banner finds room over none of what the
// player reads or taps, in every upright shape.
TEST_F(HudWithTheRiftTest, ThePowerBannerUprightCoversNothingReadInEveryLanguage) {
    const Ref<Node> power = Ui().TeamPowerObj;
    const Ref<Node> complete = Ui().GuideQuestCompleteObj;
    Session().SetGameSpeed(0);
    ShowTheHotTimesIcons();
    UIGuideMisstion::Instance->targetQuestTb = nullptr;
    SetShown(Ui().GuideMissionInfoPanel, true);
    for (const auto [width, height] : {std::pair(720, 1280), std::pair(720, 1600), std::pair(720, 1080),
                                       std::pair(768, 1024), std::pair(1000, 1100)}) {
        Resize(width, height);
        RunSeconds(2);
        for (int tries = 0; tries < 5 && Ui().TopPopup(); ++tries) {
            Ui().ClosePopup(Ui().TopPopup());
            RunUntil([] { return !Ui().TopPopup(); }, 5);
        }
        for (int row = 0; row < UiManager::GET_ITEM_SLOT_MAX; ++row) Ui().SetAddGoodsUI(Tables::Goods::Get(2), 1);
        for (const SystemLanguage language : kGameLanguages) {
            Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
            const std::string where = Format("{0}x{1} in {2}", width, height, static_cast<int>(language));
            Ui().UpdateGuideMissionTxt(0, 5);
            Ui().UpdateGuideMissionTxt(5, 5);
            Session().CalculateTeamPower();
            Ui().TeamPowerUIRenewal(Hero().BeforeTeamPower() - 123'456'789'012);
            RunSeconds(0.6);
            ASSERT_TRUE(complete->ActiveSelf()) << where;
            ASSERT_TRUE(Ui().TeamPowerTxt->IsVisible()) << where;
            ExpectThePowerBannerCoversNothingRead(where);
            EXPECT_FALSE(UiElement::Of(power)->WorldBox().Overlaps(UiElement::Of(complete)->WorldBox()))
                << where << ": on \"Mission complete!\"";
            if (language == SystemLanguage::Russian) Shot(Format("power-upright-{0}x{1}-ru", width, height));
            ASSERT_TRUE(RunUntil([&] { return !complete->ActiveSelf() && !Ui().TeamPowerTxt->IsVisible(); }, 8))
                << where;
        }
    }
    Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(SystemLanguage::English));
    Resize(1280, 720);
}

// Over the open menu "Mission complete!" shows as over the battle, on none of the menu's entries, its close button or
// what the HUD shows beside the menu, lying and upright, where the menu leaves room only in the cells that its last
// row leaves free: the catcher of taps around the menu is nothing read.
TEST_F(HudWithTheRiftTest, TheCompletedBannerOverTheOpenMenuHidesNoneOfIt) {
    UIGuideMisstion::Instance->targetQuestTb = nullptr;
    SetShown(Ui().GuideMissionInfoPanel, true);
    Session().SetGameSpeed(0);
    const Ref<Node> banner = Ui().GuideQuestCompleteObj;
    for (const auto [width, height] : {std::pair(1280, 720), std::pair(720, 1280), std::pair(768, 1024),
                                       std::pair(720, 1080), std::pair(1000, 1100)}) {
        const std::string shape = Format("{0}x{1}", width, height);
        Resize(width, height);
        // An offer for a signed-in player comes up a moment after the battle is entered: it is let come up,
        // then closed, since over a popup the banner waits.
        RunSeconds(1);
        for (int tries = 0; tries < 5 && Ui().TopPopup(); ++tries) {
            Ui().ClosePopup(Ui().TopPopup());
            RunUntil([] { return !Ui().TopPopup(); }, 5);
        }
        Ui().OnClickMenuPop();
        RunSeconds(0.5);
        Ui().UpdateGuideMissionTxt(5, 5);
        RunSeconds(0.5);
        ASSERT_TRUE(banner->ActiveSelf()) << shape;
        const Rect placed = UiElement::Of(banner)->WorldBox();
        EXPECT_EQ(UiScreen::Box().Intersection(placed), placed) << shape << ": the banner leaves the screen";
        const Rect menu = UiElement::Of(Ui().MenuObj)->WorldBox();
        for (const Ref<Label>& label : Ui().node->GetAllInChildren<Label>(Search::ActiveOnly)) {
            const Ref<UiElement> element = UiElement::Of(label->node);
            if (label->Text().empty() || !element->IsVisible()) continue;
            // What the menu's frame lies over is out of sight.
            const Rect box = element->WorldBox();
            if (!label->node->IsWithin(Ui().MenuObj) && menu.Intersection(box) == box) continue;
            EXPECT_FALSE(box.Overlaps(placed)) << shape << ": the banner lies over " << label->node->Path();
        }
        for (const Ref<Button>& button : Ui().MenuObj->GetAllInChildren<Button>(Search::ActiveOnly)) {
            const Ref<UiElement> element = UiElement::Of(button->node);
            if (!element->IsVisible() || element->WorldBox().Intersection(UiScreen::Box()) == UiScreen::Box()) continue;
            EXPECT_FALSE(element->WorldBox().Overlaps(placed))
                << shape << ": the banner lies over " << button->node->Path();
        }
        Shot(Format("guide-complete-over-menu-{0}", shape));
        ASSERT_TRUE(RunUntil([&] { return !banner->ActiveSelf(); }, 6)) << shape;
        Ui().UpdateGuideMissionTxt(0, 5);
        Ui().OnClickMenuClose();
        RunSeconds(0.5);
    }
    Resize(1280, 720);
}

// Upright the field's name rises in through the room that the power's banner may take over the battle: a banner that
// shows as a stage starts keeps off the name over its whole way in, in every upright shape.
TEST_F(HudWithTheRiftTest, ThePowerBannerUprightKeepsOffTheFieldsName) {
    const Ref<Node> power = Ui().TeamPowerObj;
    const Ref<UiElement> name = UiElement::Of(Ui().StageNameObj);
    Session().SetGameSpeed(0);
    for (const auto [width, height] : {std::pair(720, 1280), std::pair(720, 1600), std::pair(720, 1080),
                                       std::pair(768, 1024), std::pair(1000, 1100)}) {
        const std::string shape = Format("{0}x{1}", width, height);
        Resize(width, height);
        RunSeconds(1);
        for (int tries = 0; tries < 5 && Ui().TopPopup(); ++tries) {
            Ui().ClosePopup(Ui().TopPopup());
            RunUntil([] { return !Ui().TopPopup(); }, 5);
        }
        Session().CalculateTeamPower();
        Ui().TeamPowerUIRenewal(Hero().BeforeTeamPower() - 123'456);
        RunSeconds(0.3);
        Ui().UIAction(nullptr);
        bool both = false;
        for (int tick = 0; tick < 40; ++tick) {
            RunSeconds(0.1);
            if (!Ui().TeamPowerTxt->IsVisible() || name->Alpha() <= UiElement::kInvisibleAlpha) continue;
            both = true;
            const Rect band = UiElement::Of(power)->WorldBox();
            EXPECT_FALSE(band.Overlaps(name->WorldBox())) << shape << " at " << tick << ": on the field's name";
            if (tick == 12) Shot(Format("power-and-fields-name-{0}", shape));
        }
        EXPECT_TRUE(both) << shape << ": the banner and the name showed together";
        ASSERT_TRUE(RunUntil([&] { return !Ui().TeamPowerTxt->IsVisible(); }, 8)) << shape;
    }
    Resize(1280, 720);
}

// "Mission complete!" would lie over the top of a popup's window, its tabs, goods or title: it waits for the popups.
TEST_F(HudTest, TheCompletedBannerWaitsForTheOpenPopupsToClose) {
    UIGuideMisstion::Instance->targetQuestTb = nullptr;
    SetShown(Ui().GuideMissionInfoPanel, true);
    RunUntil([] { return Ui().isReadyOpenPopup; });
    const auto openAdBuffs = [] {
        UiInput::SendClick(Ui().LeftUpObj->Find("AdBuffs/hud_ad_gold"));
        ASSERT_TRUE(UIAdvBuff::Instance->IsOpen());
    };
    const auto closeAdBuffs = [] {
        Ui().ClosePopup(UIAdvBuff::Instance);
        ASSERT_TRUE(RunUntil([] { return !Ui().TopPopup(); }, 5));
    };

    // Reached under a popup: nothing shows until it closes, and then the banner slides in for its three seconds.
    openAdBuffs();
    Ui().UpdateGuideMissionTxt(5, 5);
    RunSeconds(1);
    EXPECT_FALSE(Ui().GuideQuestCompleteObj->ActiveSelf());
    closeAdBuffs();
    RunFrames(2);
    EXPECT_TRUE(Ui().GuideQuestCompleteObj->ActiveSelf());
    RunSeconds(1);
    Shot("guide-complete-after-popup");

    // Out over the battle when a popup opens: it leaves with the popup's coming, and is back once it has gone.
    openAdBuffs();
    RunFrames(2);
    EXPECT_FALSE(Ui().GuideQuestCompleteObj->ActiveSelf());
    RunSeconds(5);
    closeAdBuffs();
    RunFrames(2);
    EXPECT_TRUE(Ui().GuideQuestCompleteObj->ActiveSelf()) << "its three seconds start again";
    ASSERT_TRUE(RunUntil([] { return !Ui().GuideQuestCompleteObj->ActiveSelf(); }, 6));

    // A mission that is no longer complete by the time the popups close is not announced.
    openAdBuffs();
    Ui().UpdateGuideMissionTxt(5, 5);
    Ui().UpdateGuideMissionTxt(0, 5);
    closeAdBuffs();
    RunFrames(2);
    EXPECT_FALSE(Ui().GuideQuestCompleteObj->ActiveSelf());
}

TEST_F(HudTest, HotTimeBuffsLastAsLongAsTheirWindow) {
    Tables::Attendance& morning = *Tables::Attendance::Get(40001);
    Tables::Attendance& evening = *Tables::Attendance::Get(40002);
    evening.Event_End_Time = 0;
    const auto keepsPromises = [] {
        // The two hot-time icons promise more gold and more drops, in either window.
        for (const BUFF_STAT promised : {BUFF_STAT::GOLD, BUFF_STAT::DROPRATE}) {
            EXPECT_GT(Hero().BuffValueCalculation(1, promised, PlayerControl::Instance), 1) << ToInt(promised);
        }
    };
    const auto buffCount = [] {
        std::size_t count = 0;
        for (const auto& [stat, states] : Hero().BuffList) count += states.size();
        return count;
    };
    morning.Event_Start_Time = morning.Event_End_Time = 0;
    Ui().HotTimeChecker();
    const std::size_t before = buffCount();

    morning.Event_End_Time = 24 * 60;
    Ui().HotTimeChecker();
    Ui().HotTimeChecker();
    EXPECT_TRUE(Account().IsAMHotTime);
    EXPECT_EQ(buffCount(), before + morning.Buff_Index.size());
    keepsPromises();

    morning.Event_End_Time = 0;
    Ui().HotTimeChecker();
    EXPECT_EQ(buffCount(), before);
    EXPECT_FALSE(Ui().HotTimeBuffIcons.front()->ActiveSelf());

    evening.Event_Start_Time = 0;
    evening.Event_End_Time = 24 * 60;
    Ui().HotTimeChecker();
    EXPECT_TRUE(Account().IsPMHotTime);
    keepsPromises();
}

TEST_F(HudTest, ATapStopsOrRestartsTheNoticeAndANewOneStartsAtTheEdge) {
    Ui().SetNotice("Double drops all weekend in every dungeon!");
    RunSeconds(2);
    EXPECT_LT(Ui().rollingValue, 125);

    player.Tap("RollingNoticeBG");
    EXPECT_FALSE(Ui().IsRolling);
    EXPECT_FALSE(Ui().RollingNoticeTxt->node->ActiveSelf());
    player.Tap("RollingNoticeBG");
    EXPECT_TRUE(Ui().IsRolling);
    // The tap itself takes a few frames.
    EXPECT_NEAR(Ui().rollingValue, 125, 5);

    RunSeconds(2);
    Ui().SetNotice("Rift boss in ten minutes");
    EXPECT_EQ(Ui().rollingValue, 125);
    RunSeconds(0.1);
    EXPECT_EQ(Ui().RollingNoticeTxt->PlainText(), "Rift boss in ten minutes");
}

TEST_F(HudTest, AKickStopsTheGameBehindANoticeThatTheBackKeyCannotClose) {
    Ui().KickOrBlock = 3;
    RunSeconds(0.5);
    EXPECT_EQ(Session().GameSpeed(), 0);
    Session().OnTouchBack();
    EXPECT_TRUE(UISystemPopup::Instance->IsOpen());
    EXPECT_THAT(UISystemPopup::Instance->DescriptionTxt->Text(), HasSubstr("restart"));
}

TEST_F(HudTest, EveryButtonIsReachableInBothOrientations) {
    JoinCompanion(101001);
    for (int slot = 0; slot < 4; ++slot) {
        const Tables::Skill& skill = Tables::Skill::data().at(slot * 3);
        Account().AddSkill(&skill, 1, false);
        Account().joinDictionary[0].at(slot) = skill.key;
    }
    Hero().GetSkillInfo();
    Ui().SetSkillInfo();
    player.Tap("Auto");
    Ui().OnClickADGold(&Tables::ADBuffData::data().at(2));
    Ui().SetNotice("Double drops all weekend in every dungeon!");
    AsSetup([&] { Account().AddGoods(GOODS_TYPE::GOLD, 12'345'678); });
    AsSetup([&] { Account().AddGoods(GOODS_TYPE::DIA, 4'200); });
    RunSeconds(6);
    ExpectButtonsReachable("landscape");
    const Vec3 skillsAt = Ui().RightDownObj->Position();

    SpeakKorean();
    EnterBattle();
    FinishSetUp();
    Resize(720, 1600);
    Ui().SetNotice("이번 주말에는 모든 던전 보상이 두 배!");
    Ui().OfflineIndicatorObj->SetActive(true);
    RunSeconds(9);
    ExpectButtonsReachable("portrait");

    Resize(1280, 720);
    EXPECT_EQ(Ui().RightDownObj->Position(), skillsAt);
}

// Between the shapes that the design was drawn for, upright and wide, the HUD's buttons and bars keep clear of each
// other and of the screen's edges.
TEST_F(HudTest, NoTwoPiecesOfTheHudMeetAtAnyShapeOfWindow) {
    RunSeconds(6);
    // The fight stands still, so that the stage's own boss, whose bars slide in from above the screen, never comes.
    Session().SetGameSpeed(0);
    // As on a boss stage, whose bars hang from the top of the screen.
    Ui().bossTag->SetActive(true);
    Ui().bossBuffTag->SetActive(true);
    for (const auto& [width, height] : std::initializer_list<std::pair<int, int>>{{1024, 1280},
                                                                                  {1000, 1100},
                                                                                  {999, 1000},
                                                                                  {768, 1024},
                                                                                  {1000, 1000},
                                                                                  {720, 1152},
                                                                                  {720, 1280},
                                                                                  {720, 1600},
                                                                                  {1920, 800},
                                                                                  {1600, 720},
                                                                                  {1280, 720}}) {
        Resize(width, height);
        // The feed of gains at its most rows.
        for (int row = 0; row < UiManager::GET_ITEM_SLOT_MAX; ++row) Ui().SetAddGoodsUI(Tables::Goods::Get(2), 1);
        RunSeconds(1);
        const std::string picture = Format("hud-{0}x{1}", width, height);
        Shot(picture);

        std::vector<std::pair<Ref<Node>, Rect>> pieces;
        for (const Ref<Button>& button : Ui().node->GetAllInChildren<Button>(Search::ActiveOnly)) {
            // The wave's tap area lies over the stage's rows.
            if (button->node != Ui().WaveObj)
                pieces.emplace_back(button->node, UiElement::Of(button->node)->WorldBox());
        }
        for (const Ref<Node>& bar : {Ui().m_tStage->node->Parent(), Ui().StageProgressObj, Ui().GetItemUIGrid()->node,
                                     Ui().FeverSlider->node->Parent(), Ui().LeftUpObj->Find("Profile"),
                                     Ui().bossTag->node->Find("Root/Bar"), Ui().bossBuffTag->BuffSlotTrans}) {
            pieces.emplace_back(bar, WidgetBounds(bar, nullptr));
        }
        for (auto piece = pieces.begin(); piece != pieces.end(); ++piece) {
            EXPECT_EQ(UiScreen::Box().Intersection(piece->second), piece->second)
                << picture << ": " << piece->first->Name();
            for (auto other = std::next(piece); other != pieces.end(); ++other) {
                // A button on a bar is a part of it.
                if (piece->first->IsWithin(other->first) || other->first->IsWithin(piece->first)) continue;
                EXPECT_FALSE(piece->second.Overlaps(other->second))
                    << picture << ": " << piece->first->Name() << " and " << other->first->Name();
            }
        }
    }
}

// Upright, two rows of timed offers reach down beside the stage's title, their lowest countdowns under their icons: the
// boss's bars hang below them, clear of the feed of gains beneath, so that a countdown reads whole over the fight.
TEST_F(HudTest, UprightTheBossBarsHangBelowTwoRowsOfOffersAndAboveTheFeed) {
    Session().SetGameSpeed(0);
    Ui().bossTag->SetActive(true);
    Ui().bossBuffTag->SetActive(true);
    Resize(720, 1280);
    const Ref<Node> column = Ui().LeftUpObj->Find("TimedOffers");
    // Four offers of a new player, as his first hours bring them, held there.
    column->Get<TimedOfferHud>()->SetEnabled(false);
    std::vector<Ref<Node>> offers;
    for (const Ref<Node>& offer : column->Children()) {
        if (offers.size() == 4) break;
        offers.push_back(offer);
        offer->SetActive(true);
        offer->Find<Label>("Time")->SetText("6d 23h");
    }
    ASSERT_EQ(offers.size(), 4u);
    column->Get<Grid>()->Reposition();
    for (int row = 0; row < UiManager::GET_ITEM_SLOT_MAX; ++row) Ui().SetAddGoodsUI(Tables::Goods::Get(2), 1);
    RunSeconds(1);
    Shot("boss-under-offers-720x1280");

    const Ref<Node> bar = Ui().bossTag->node->Find("Root/Bar");
    std::vector<Rect> barParts;
    for (const Ref<UiElement>& part : bar->GetAllInChildren<UiElement>(Search::ActiveOnly)) {
        const Ref<Label> label = part->node->Get<Label>();
        if (label && label->Text().empty()) continue;
        barParts.push_back(label ? ConvertBox(label->PrintedBox(), label->node, nullptr) : part->WorldBox());
    }
    ASSERT_FALSE(barParts.empty());
    for (const Ref<Node>& offer : offers) {
        ASSERT_TRUE(offer->ActiveInHierarchy()) << offer->Name();
        const Ref<Label> time = offer->Find<Label>("Time");
        const Rect caption = ConvertBox(time->PrintedBox(), time->node, nullptr);
        for (const Rect& part : barParts) {
            EXPECT_FALSE(caption.Overlaps(part)) << offer->Name() << "'s countdown under the boss's bar";
        }
    }
    const Rect bars = WidgetBounds(bar, nullptr, Search::All);
    const Rect feed = WidgetBounds(Ui().GetItemUIGrid()->node, nullptr);
    EXPECT_FALSE(WidgetBounds(Ui().bossBuffTag->node, nullptr).Overlaps(feed)) << "the boss's buffs over the feed";
    EXPECT_LT(feed.Max().x, bars.Max().x) << "the bars stay in the middle, not aside of the feed";
    Resize(1280, 720);
}

// Upright, the missions' cards under the shortcuts reach down beside the boss's bars, which hang below the offers: the
// bars keep left of the cards in every language, and lying they keep their middle.
TEST_F(HudTest, UprightTheBossBarsKeepLeftOfTheMissionsCards) {
    Session().SetGameSpeed(0);
    Ui().bossTag->SetActive(true);
    Ui().bossBuffTag->SetActive(true);
    const Ref<Node> column = Ui().LeftUpObj->Find("TimedOffers");
    column->Get<TimedOfferHud>()->SetEnabled(false);
    int shown = 0;
    for (const Ref<Node>& offer : column->Children()) {
        if (shown++ == 4) break;
        offer->SetActive(true);
        offer->Find<Label>("Time")->SetText("6d 23h");
    }
    column->Get<Grid>()->Reposition();
    const Ref<Node> missions = Ui().RightUpObj->Find("UnderShortcuts/Missions");
    const Ref<Node> bar = Ui().bossTag->node->Find("Root/Bar");
    for (const SystemLanguage language :
         {SystemLanguage::English, SystemLanguage::German, SystemLanguage::Russian, SystemLanguage::Japanese}) {
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
        for (const auto [width, height] : {std::pair{720, 1280}, {1280, 720}}) {
            Resize(width, height);
            RunSeconds(1);
            const std::string where = Format("{0} at {1}x{2}", static_cast<int>(language), width, height);
            const Rect cards = WidgetBounds(missions, nullptr);
            ASSERT_GT(cards.width, 1) << where << ": the missions' cards show";
            for (const Ref<UiElement>& part : bar->GetAllInChildren<UiElement>(Search::ActiveOnly)) {
                const Ref<Label> label = part->node->Get<Label>();
                if (label && label->Text().empty()) continue;
                const Rect box = label ? ConvertBox(label->PrintedBox(), label->node, nullptr) : part->WorldBox();
                EXPECT_FALSE(box.Overlaps(cards)) << where << ": " << part->node->Name() << " under the missions";
            }
            const Rect bars = WidgetBounds(bar, nullptr, Search::All);
            EXPECT_GE(bars.Min().x, -static_cast<float>(width) / 2) << where << ": the bars stay on the screen";
        }
    }
    Shot("boss-beside-missions-1280x720");
}

// Lying, the boss's bars hang beside the shortcuts' second line, whose left end lies further in where the first line's
// captions are long (the French events'): the line keeps a gap from them in every language.
TEST_F(HudTest, TheShortcutsLowerLinesKeepClearOfTheBossBarsInEveryLanguage) {
    constexpr float kLeastGap = 6;
    Session().SetGameSpeed(0);
    Ui().bossTag->SetActive(true);
    const Ref<Node> bar = Ui().bossTag->node->Find("Root/Bar");
    const Ref<Node> corner = Ui().RightUpObj;
    // The market's, the mini-games' and the spending event's buttons, which their events show, make the second line.
    for (const char* gate : {"HellShopGate", "MiniGameGate", "SpendEventGate"}) {
        for (const Ref<Component>& part : corner->Find(gate)->GetAll<Component>()) part->SetEnabled(false);
    }
    const Ref<Node> row = corner->Find("Shortcuts");
    for (const char* name : {"HellShop", "MiniGame", "SpendEvent"}) {
        row->Find(name)->SetActive(true);
        HudOverlayRule::Apply(row->Find(name), true);
    }
    for (const SystemLanguage language : kGameLanguages) {
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
        for (const auto [width, height] : {std::pair{1280, 720}, {1600, 720}, {1920, 800}}) {
            Resize(width, height);
            ReadTheCaptionsAgain({row});
            const Rect boss = WidgetBounds(bar, nullptr);
            for (const Ref<Node>& button : row->Children()) {
                if (!button->ActiveInHierarchy() || !button->Get<Button>()) continue;
                const Rect box = UiElement::Of(button)->WorldBox();
                if (box.Min().y >= boss.Max().y || box.Max().y <= boss.Min().y) continue;
                EXPECT_GE(box.x - boss.Max().x, kLeastGap)
                    << static_cast<int>(language) << " " << width << "x" << height << " " << button->Name();
            }
        }
    }
    Resize(1280, 720);
}

// Every shortcut and its caption keep off the stage's title, its wave and counters, the profile, the ad buffs and
// each other in every language, lying and upright, with the buttons that events bring or without the spending event's:
// upright a long word (the French events and shop) takes the room beside the profile rather than a third line that
// would come down on the title.
TEST_F(HudTest, TheShortcutsKeepOffTheTitleAndEachOtherInEveryLanguage) {
    Session().SetGameSpeed(0);
    const Ref<Node> corner = Ui().RightUpObj;
    for (const char* gate : {"HellShopGate", "MiniGameGate", "SpendEventGate"}) {
        for (const Ref<Component>& part : corner->Find(gate)->GetAll<Component>()) part->SetEnabled(false);
    }
    const Ref<Node> row = corner->Find("Shortcuts");
    const auto pixels = [](const Ref<Node>& piece) {
        const Rect box = WidgetBounds(piece, nullptr);
        const Vec2 one = UiPlayer::PixelOf(box.Min()), two = UiPlayer::PixelOf(box.Max());
        return Rect::FromCorners({std::min(one.x, two.x), std::min(one.y, two.y)},
                                 {std::max(one.x, two.x), std::max(one.y, two.y)});
    };
    const std::array<std::pair<const char*, Ref<Node>>, 5> others{{
        {"the title", Ui().m_tStage->node->Parent()},
        {"the wave", Ui().WaveObj},
        {"the counters", Ui().StageProgressObj},
        {"the profile", Ui().LeftUpObj->Find("Profile")},
        {"the ad buffs", Ui().LeftUpObj->Find("AdBuffs")},
    }};
    for (const bool spending : {true, false}) {
        for (const char* name : {"HellShop", "MiniGame", "SpendEvent"}) {
            row->Find(name)->SetActive(spending || std::string_view(name) != "SpendEvent");
            HudOverlayRule::Apply(row->Find(name), true);
        }
        for (const SystemLanguage language : kGameLanguages) {
            Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
            for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}, {720, 1600}}) {
                Resize(width, height);
                ReadTheCaptionsAgain({row});
                const std::string where = Format("{0} {1}x{2}{3}", static_cast<int>(language), width, height,
                                                 spending ? " with the spending event" : "");
                // Each shortcut's button and its printed caption, by button.
                std::vector<std::pair<Ref<Node>, Rect>> pieces;
                for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
                    if (!sight.node->IsWithin(row) || sight.node == row) continue;
                    Ref<Node> button = sight.node;
                    while (button->Parent() != row && button->Parent()->Name() != "MenuLift") button = button->Parent();
                    if (sight.isButton && sight.node == button) pieces.emplace_back(button, sight.rect);
                    if (sight.printed && sight.node->Name() == "Label" && sight.node->Parent() == button) {
                        pieces.emplace_back(button, *sight.printed);
                        EXPECT_FALSE(sight.cut) << where << " \"" << sight.text << "\"";
                        EXPECT_GE(sight.font.value_or(0), kSmallestShownFont) << where << " \"" << sight.text << "\"";
                    }
                }
                ASSERT_GE(pieces.size(), 14u) << where;
                for (std::size_t a = 0; a < pieces.size(); ++a) {
                    for (std::size_t b = a + 1; b < pieces.size(); ++b) {
                        if (pieces[a].first == pieces[b].first) continue;
                        EXPECT_FALSE(pieces[a].second.Overlaps(pieces[b].second))
                            << where << ": " << pieces[a].first->Name() << " and " << pieces[b].first->Name();
                    }
                }
                for (const auto& [what, other] : others) {
                    if (!other->ActiveInHierarchy()) continue;
                    const Rect box = pixels(other);
                    for (const auto& [button, piece] : pieces) {
                        EXPECT_FALSE(piece.Overlaps(box)) << where << ": " << button->Name() << " on " << what;
                    }
                }
                EXPECT_LE(row->Get<ShortcutRows>()->Lines(), 3) << where;
                if (language == SystemLanguage::French && !spending && height > width) Shot("shortcuts-french-upright");
            }
        }
    }
    Resize(1280, 720);
}

// The row of offers stands under the companions and ad buffs upright, and under the chat's strip lying; with a
// two-line offer, the feed of gains at its most rows and the title on its band, none of them meets another.
TEST_F(HudTest, TheOffersKeepClearOfTheRowsAboveThemAndOfTheFeedAlsoUnderTheTitlesBand) {
    SignInAsGuest();
    const std::int64_t now = CoinBoost::NowMs();
    Cloud::Client().OperatorSet(
        "config/coinBoost",
        Json::Object({{"on", true}, {"mul", 2}, {"start", now - 3'600'000}, {"end", now + 3'600'000}}));
    const auto coinOffer = [] { return Ui().LeftUpObj->Find("TimedOffers/Offer_coinboost"); };
    ASSERT_TRUE(RunUntil([&] { return coinOffer() && coinOffer()->ActiveInHierarchy(); }, 20));
    const auto expectClear = [&](const std::string& picture) {
        for (int row = 0; row < UiManager::GET_ITEM_SLOT_MAX; ++row) Ui().SetAddGoodsUI(Tables::Goods::Get(2), 1);
        RunSeconds(1);
        Shot(picture);
        ASSERT_EQ(coinOffer()->GetInChildren<Label>()->LineCount(), 2) << picture;
        std::vector<std::pair<std::string, Rect>> pieces = {
            {"offers", WidgetBounds(Ui().LeftUpObj->Find("TimedOffers"), nullptr)},
            {"ad buffs", WidgetBounds(Ui().LeftUpObj->Find("AdBuffs"), nullptr)},
            {"companions", WidgetBounds(Ui().MercenaryUIObj, nullptr)},
            {"feed", WidgetBounds(Ui().GetItemUIGrid()->node, nullptr)},
            {"profile", WidgetBounds(Ui().LeftUpObj->Find("Profile"), nullptr)},
        };
        // Upright the chat stands at the bottom, beside the skills, and the feed above it.
        pieces.emplace_back("chat", WidgetBounds(ChatManager::Instance->ChatBgCloseObj, nullptr));
        const auto box = [](const Rect& r) { return Format("({0}, {1}, {2} x {3})", r.x, r.y, r.width, r.height); };
        for (auto piece = pieces.begin(); piece != pieces.end(); ++piece) {
            for (auto other = std::next(piece); other != pieces.end(); ++other) {
                EXPECT_FALSE(piece->second.Overlaps(other->second))
                    << picture << ": " << piece->first << " " << box(piece->second) << " and " << other->first << " "
                    << box(other->second);
            }
        }
        // No offer's caption, whose text may be wider or deeper than its cell, meets another offer's caption or
        // picture.
        struct Offer {
            std::string name;
            Rect caption, picture;
        };
        std::vector<Offer> offers;
        for (const Ref<Node>& offer : Ui().LeftUpObj->Find("TimedOffers")->Children()) {
            if (!offer->ActiveSelf()) continue;
            const Ref<Label> time = offer->Find("Time")->Get<Label>();
            offers.push_back({offer->Name(), ConvertBox(time->PrintedBox(), time->node, nullptr),
                              WidgetBounds(offer->Find("Picture"), nullptr)});
        }
        EXPECT_GE(offers.size(), 2u) << picture;
        for (const Offer& one : offers) {
            for (const Offer& other : offers) {
                if (&one == &other) continue;
                EXPECT_FALSE(one.caption.Overlaps(other.caption) || one.caption.Overlaps(other.picture))
                    << picture << ": " << one.name << "'s caption " << box(one.caption) << " and " << other.name << " "
                    << box(other.caption) << " " << box(other.picture);
            }
        }
    };
    expectClear("offers-landscape");
    EXPECT_EQ(Feed().size(), static_cast<std::size_t>(UiManager::GET_ITEM_SLOT_MAX)) << "a full feed fits under them";
    Cloud::Client().OperatorSet("config/combat/powerV2",
                                Json::Object({{"enabled", true}, {"official", false}, {"showDps", true}}));
    ASSERT_TRUE(RunUntil([] { return PowerPreview::ShowExpectedDps && !PowerPreview::Suffix().empty(); }, 20));
    Account().StatList.at(0) += 5000;
    Ui().SetPlayerRankPower();
    ASSERT_TRUE(HudTitleBand::OnBand(Ui().PlayerRankPowerTxt));
    expectClear("offers-landscape-band");
    Resize(720, 1600);
    expectClear("offers-portrait-band");
    EXPECT_EQ(Feed().size(), static_cast<std::size_t>(UiManager::GET_ITEM_SLOT_MAX));
    Resize(1280, 720);
    expectClear("offers-landscape-band-again");
    EXPECT_LT(Feed().size(), static_cast<std::size_t>(UiManager::GET_ITEM_SLOT_MAX))
        << "lying under the band, the feed keeps the rows that fit below the offers";
    // The Korean times left are wider than their icons.
    SpeakKorean();
    expectClear("offers-landscape-ko");
    Resize(720, 1600);
    expectClear("offers-portrait-ko");
}

TEST_F(HudTest, TheTitleKeepsBothLinesReadableWithThePowerPreview) {
    SignInAsGuest();
    Cloud::Client().OperatorSet("config/combat/powerV2",
                                Json::Object({{"enabled", true}, {"official", false}, {"showDps", true}}));
    ASSERT_TRUE(RunUntil([] { return PowerPreview::ShowExpectedDps && !PowerPreview::Suffix().empty(); }, 20));
    Account().NickName = "Stormbreaker";
    Account().StatList.at(0) += 5000;
    // As on a boss stage, whose bars hang from the top of the screen.
    Ui().bossTag->SetActive(true);
    Ui().bossBuffTag->SetActive(true);
    const Ref<Label> title = Ui().PlayerRankPowerTxt;
    const auto expectReadable = [&](const std::string& picture) {
        Ui().SetPlayerRankPower();
        RunSeconds(1);
        Shot(picture);
        const Rect box = title->WorldBox();
        EXPECT_EQ(title->LineCount(), 2) << picture;
        EXPECT_GE(ShownFontSize(*title), kSmallestShownFont) << picture << ": " << title->PlainText();
        EXPECT_FALSE(title->IsCut()) << picture;
        EXPECT_EQ(UiScreen::Box().Intersection(box), box) << picture;
        for (const Ref<Node>& other :
             {Ui().MercenaryUIObj, Ui().LeftUpObj->Find("AdBuffs"), Ui().LeftUpObj->Find("Profile/Hp"),
              Ui().m_tStage->node, Ui().bossTag->node->Find("Root/Bar"), Ui().bossBuffTag->node}) {
            EXPECT_FALSE(box.Overlaps(WidgetBounds(other, nullptr))) << picture << ": " << other->Name();
        }
        // The banner that announces the boss keeps clear of the boss's buffs, wherever the bars went.
        Ui().bossTag->PlayBossImg();
        RunSeconds(0.5);
        const Ref<Node> banner = Ui().bossTag->notiEnterBossAnim->node;
        EXPECT_FALSE(WidgetBounds(banner->Find("Band"), nullptr)
                         .Overlaps(WidgetBounds(Ui().bossBuffTag->BuffSlotTrans, nullptr)))
            << picture;
        EXPECT_EQ(UiScreen::Box().Intersection(WidgetBounds(banner->Find("Band"), nullptr)).height,
                  WidgetBounds(banner->Find("Band"), nullptr).height)
            << picture;
    };
    expectReadable("title-landscape");
    Resize(720, 1600);
    expectReadable("title-portrait");
    SpeakKorean();
    expectReadable("title-portrait-ko");
    Resize(1280, 720);
    expectReadable("title-landscape-ko");

    // Without the preview the title goes back into the card, and the rows below it with it.
    const float rowsWithBand = Ui().MercenaryUIObj->Position().y;
    Account().NickName = "Kim";
    Cloud::Client().OperatorSet("config/combat/powerV2/showDps", false);
    Cloud::Client().OperatorSet("config/combat/powerV2/official", true);
    ASSERT_TRUE(RunUntil([] { return PowerPreview::Suffix().empty(); }, 20));
    Ui().SetPlayerRankPower();
    EXPECT_FALSE(HudTitleBand::OnBand(title));
    EXPECT_TRUE(Ui().LeftUpObj->Find("Profile")->Get<Widget>()->WorldBox().Overlaps(title->WorldBox()));
    EXPECT_FLOAT_EQ(Ui().MercenaryUIObj->Position().y,
                    rowsWithBand + HudTitleBand::BAND_HEIGHT + HudTitleBand::BAND_GAP);
}

// Upright the damage meter's button stands beside the automated play's, their discs on one line, and their captions
// stand on one line too; lying, where the meter stands above, its caption keeps off the automated play's disc. Each
// caption keeps off the other's disc in both shapes.
TEST_F(HudTest, TheMetersAndTheAutomatedPlaysCaptionsStandOnOneLineUpright) {
    const Ref<Node> meter = Ui().node->FindDeep("DpsMeterButton");
    const Ref<Node> ai = Ui().node->FindDeep("AiModeBtn");
    ASSERT_TRUE(meter && ai);
    const Ref<Label> meterCaption = meter->Find<Label>("Label");
    const Ref<Label> aiCaption = ai->Find<Label>(AiModeHudButton::TEXT_NAME);
    ASSERT_TRUE(meterCaption && aiCaption);
    const auto printed = [](const Ref<Label>& label) { return ConvertBox(label->PrintedBox(), label->node, nullptr); };
    for (const SystemLanguage language :
         {SystemLanguage::English, SystemLanguage::French, SystemLanguage::Japanese, SystemLanguage::German}) {
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
        for (const auto& [width, height] : {std::pair{720, 1280}, {1280, 720}, {720, 1280}}) {
            Resize(width, height);
            RunFrames(2);
            const std::string where = Format("{0} at {1}x{2}: \"{3}\" and \"{4}\"", static_cast<int>(language), width,
                                             height, meterCaption->PlainText(), aiCaption->PlainText());
            const Rect meterDisc = UiElement::Of(meter)->WorldBox();
            const Rect aiDisc = UiElement::Of(ai)->WorldBox();
            if (height > width) {
                ASSERT_NEAR(meterDisc.Center().y, aiDisc.Center().y, 0.5f) << where << ": the discs stand on one line";
                EXPECT_NEAR(UiElement::Of(meterCaption->node)->WorldBox().Center().y,
                            UiElement::Of(aiCaption->node)->WorldBox().Center().y, 0.5f)
                    << where;
            }
            EXPECT_FALSE(printed(meterCaption).Overlaps(aiDisc)) << where;
            EXPECT_FALSE(printed(aiCaption).Overlaps(meterDisc)) << where;
            EXPECT_FALSE(printed(meterCaption).Overlaps(printed(aiCaption))) << where;
        }
    }
    Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(SystemLanguage::English));
    Resize(1280, 720);
}

// The round buttons at the bottom right (sleep, bag, automatic battle) keep their captions at the theme's least size
// in every language, lying and upright.
TEST_F(HudTest, TheRoundButtonsCaptionsReadAtFullSizeInEveryLanguage) {
    for (const SystemLanguage language : kGameLanguages) {
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
        for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
            Resize(width, height);
            for (const char* name : {"SleepBtn", "Bag", "Auto"}) {
                const Ref<Node> button = Ui().RightDownObj->Find(name);
                ASSERT_TRUE(button) << name;
                const Ref<Label> caption = button->Find<Label>("Label");
                ASSERT_TRUE(caption) << name;
                button->SetActive(false);
                button->SetActive(true);  // Its caption reads its text again.
                RunFrames(1);
                const std::string where =
                    Format("{0} {1}x{2} {3} \"{4}\"", static_cast<int>(language), width, height, name, caption->Text());
                EXPECT_GE(ShownFontSize(*caption), kSmallestShownFont) << where;
                EXPECT_FALSE(caption->IsCut()) << where;
            }
        }
    }
    Resize(1280, 720);
}

}  // namespace
}  // namespace vorlane
