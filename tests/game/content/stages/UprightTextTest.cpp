#include "StagesTest.h"

#include "engine/Screen.h"
#include "game/app/services/UIAdvBuff.h"
#include "game/app/settings/UISetting.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/hero/UISkill.h"
#include "game/content/hero/UISummonRenewal.h"
#include "game/content/hero/UIUpgrade.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/stages/UIBoss.h"
#include "game/content/stages/UIChapterGoal.h"
#include "game/content/stages/UIDispatch.h"
#include "game/content/stages/UIDungeon.h"
#include "game/content/stages/UIQuicklyBattleReward.h"
#include "game/content/stages/UIRestReward.h"
#include "game/content/stages/UIWorldMapRenewal.h"
#include "game/modes/arcade/MiniGameRemote.h"
#include "game/modes/arcade/UIMiniGameHub.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"
#include "widgets/UiPlayer.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

/// The visible labels of a popup that show smaller than the theme's smallest text, with the size they show at.
std::vector<std::string> SmallTexts(Ref<UIPopup> popup) {
    std::vector<std::string> small;
    for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
        if (sight.isButton || !sight.node->IsWithin(popup->node)) continue;
        const Ref<Label> label = sight.node->Get<Label>();
        if (!label) continue;
        const float shown = ShownFontSize(*label);
        if (shown < kSmallestShownFont) small.push_back(Format("{0} at {1:0.0}", sight.text, shown));
    }
    return small;
}

/// The visible labels and buttons of a popup that reach past the screen's sides or bottom, or into the frame's bar,
/// which is that many units high.
std::vector<std::string> CutTexts(Ref<UIPopup> popup, float barUnits) {
    const Vec2 screen = Screen::Size();
    const float bar = barUnits * UiScreen::PixelsPerUnit();
    constexpr float kSlack = 0.5f;
    std::vector<std::string> cut;
    for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
        if (!sight.node->IsWithin(popup->node)) continue;
        const Rect& r = sight.rect;  // From the top left.
        if (r.Min().x < -kSlack || r.Max().x > screen.x + kSlack || r.Max().y > screen.y + kSlack ||
            r.Min().y < bar - kSlack) {
            cut.push_back(Format("{0} at {1:0},{2:0} {3:0}x{4:0}", sight.node->Name(), r.x, r.y, r.width, r.height));
        }
    }
    return cut;
}

/// The buttons of a popup, its close buttons among them, that reach past the screen's edges, where a tap may miss
/// them; the cells of a list, which scrolls them into sight, aside.
std::vector<std::string> ButtonsOffScreen(Ref<UIPopup> popup) {
    constexpr float kSlack = 0.5f;
    const Rect screen = UiScreen::Box();
    std::vector<std::string> off;
    for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
        if (!sight.isButton || !sight.node->IsWithin(popup->node) || sight.node->GetInParents<ScrollView>()) continue;
        const Ref<UiElement> element = UiElement::Of(sight.node);
        if (!element || element->Size().x >= screen.width) continue;  // A dim.
        const Rect box = element->WorldBox();
        if (box.Min().x < screen.Min().x - kSlack || box.Max().x > screen.Max().x + kSlack ||
            box.Min().y < screen.Min().y - kSlack || box.Max().y > screen.Max().y + kSlack) {
            off.push_back(
                Format("{0} at {1:0},{2:0} {3:0}x{4:0}", sight.node->Path(), box.x, box.y, box.width, box.height));
        }
    }
    return off;
}

/// The visible labels of a popup whose box a shown padlock lies over.
std::vector<std::string> PadlockedTexts(Ref<UIPopup> popup) {
    std::vector<std::string> covered;
    for (const Ref<Sprite>& lock : popup->node->GetAllInChildren<Sprite>()) {
        if (lock->SpriteName() != "ui_lock" || !lock->node->ActiveInHierarchy() || lock->FinalAlpha() <= 0) continue;
        // Only what a list's window shows of it.
        Rect shown = lock->WorldBox();
        if (const Ref<ScrollView> view = lock->node->GetInParents<ScrollView>()) {
            shown = shown.Intersection(UiElement::Of(view->node->Parent())->WorldBox());
            if (shown.IsEmpty()) continue;
        }
        for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
            const Ref<Label> label = sight.node->Get<Label>();
            if (!label || sight.text.empty() || !sight.node->IsWithin(popup->node)) continue;
            if (label->WorldBox().Overlaps(shown)) covered.push_back(sight.text + " under " + lock->node->Path());
        }
    }
    return covered;
}

/// The pieces of a popup's shown title bars that reach past the sides of their window, as a window left at another
/// width draws its bar's line across the screen.
std::vector<std::string> SpillingTitleBars(Ref<UIPopup> popup) {
    constexpr float kSlack = 0.5f;
    std::vector<std::string> spilling;
    for (const Ref<UiElement>& element : popup->node->GetAllInChildren<UiElement>()) {
        const Ref<Node> bar = element->node;
        if (bar->Name() != "TitleBar" || !bar->ActiveInHierarchy()) continue;
        const Rect window = UiElement::Of(bar->Parent())->WorldBox();
        for (const char* part : {"Sheen", "Divider", "Title"}) {
            const Rect box = UiElement::Of(bar->Find(part))->WorldBox();
            if (box.Min().x < window.Min().x - kSlack || box.Max().x > window.Max().x + kSlack) {
                spilling.push_back(
                    Format("{0}/{1} {2:0} wide in {3:0}", bar->Parent()->Name(), part, box.width, window.width));
            }
        }
    }
    return spilling;
}

std::vector<std::string> NoTaps() {
    return {};
}

/// A stage screen, and the taps that show one of its inner panels.
struct Screen {
    Ref<UIPopup> (*popup)();
    std::function<std::vector<std::string>()> taps = NoTaps;
    /// Whether its padlocks must keep clear of its texts.
    bool padlocks = false;
    /// Whether every button outside its lists must lie wholly on the screen.
    bool reachable = false;
};

class UprightTextTest : public StagesTest, public ::testing::WithParamInterface<bool> {
protected:
    /// Opens each screen lying, upright and lying again, and names every text that shows too small, every title bar
    /// wider than its window, and every text that lies under a padlock where the screen asks; with
    /// `upright` set, also every label or button cut by the screen's edge or the frame's bar.
    void Look(const std::vector<Screen>& screens, std::vector<Vec2> sizes = {{1280, 720}, {720, 1600}, {1280, 720}},
              std::optional<float> bar = std::nullopt, int stage = 3020111) {
        if (GetParam()) SpeakKorean();
        Reach(stage);
        PassGuide();  // a player this far on has opened every screen
        EnterBattle();
        if (stocked) Stock();
        for (const Screen& screen : screens) {
            for (const Vec2 size : sizes) {
                Resize(static_cast<int>(size.x), static_cast<int>(size.y));
                const Ref<UIPopup> popup = screen.popup();
                Open(popup);
                RunSeconds(0.5);
                for (const std::string& target : screen.taps()) {
                    player.Tap(target);
                    RunSeconds(0.5);
                }
                EXPECT_THAT(SmallTexts(popup), ::testing::IsEmpty())
                    << popup->node->Name() << " at " << size.x << " x " << size.y;
                EXPECT_THAT(SpillingTitleBars(popup), ::testing::IsEmpty())
                    << popup->node->Name() << " at " << size.x << " x " << size.y;
                if (screen.reachable) {
                    EXPECT_THAT(ButtonsOffScreen(popup), ::testing::IsEmpty())
                        << popup->node->Name() << " at " << size.x << " x " << size.y;
                }
                if (screen.padlocks) {
                    EXPECT_THAT(PadlockedTexts(popup), ::testing::IsEmpty())
                        << popup->node->Name() << " at " << size.x << " x " << size.y;
                }
                if (bar) {
                    EXPECT_THAT(CutTexts(popup, UiScreen::IsPortrait() ? *bar : 0), ::testing::IsEmpty())
                        << popup->node->Name() << " at " << size.x << " x " << size.y;
                }
                Ui().ClosePopup(popup);
                Settle();
            }
        }
    }

    /// Fills the bag and the purse, and holds the battle still, so that no result comes over a screen.
    static void Stock() {
        Session().SetGameSpeed(0);
        for (const auto& [key, count] :
             std::vector<std::pair<int, int>>{{1, 100'000'000}, {10001, 12}, {10103, 1}, {101002, 4}}) {
            AsSetup([&] { GameManager::GetReward({key}, {count}, ""); });
        }
        RunSeconds(1);
        Ui().CloseAllPopup();
        Settle();
    }

    bool stocked = false;
};

TEST_P(UprightTextTest, TheExpeditionAreaReadsAtFullSizeBothWays) {
    Look({{[] { return Ref<UIPopup>(UIDispatch::Instance); }, [] { return std::vector<std::string>{"Area1_1"}; }}});
}

/// Both heights of an upright phone, and back.
const std::vector<Vec2> kUprightSizes = {{1280, 720}, {720, 1280}, {720, 1600}, {1280, 720}};
/// What the frame's bar takes from the top of an upright screen.
constexpr float kUprightBar = 120;

/// Upright screens of every shape, the short ones that are wider than 9:16 among them, and landscape.
const std::vector<Vec2> kEveryShape = {{720, 1152}, {768, 1024}, {1024, 1280}, {720, 1280}, {720, 1600}, {1280, 720}};

TEST_P(UprightTextTest, TheExpeditionsReadAtFullSizeOnEveryShape) {
    const auto popup = [] { return Ref<UIPopup>(UIDispatch::Instance); };
    const auto taps = [](std::vector<std::string> targets) { return [targets] { return targets; }; };
    Look({{popup},
          {popup, taps({"Area1_1"})},
          {popup, taps({"Area1_1", "SelectParty"})},
          {popup, taps({"Tabs/Tab1"})},
          {popup, taps({"Tabs/Tab1", "Area2_1", "SelectParty"})}},
         kEveryShape);
}

TEST_P(UprightTextTest, TheWorldMapFitsAndReadsAtFullSizeBothWays) {
    const auto map = [] { return Ref<UIPopup>(UIWorldMapRenewal::Instance); };
    const auto row = [](int stageKey) {
        const Tables::Stage& stage = *Tables::Stage::Get(stageKey);
        return Format("{0}. {1}", stage.Zone, UiManager::GetText(stage.StageName));
    };
    const auto unfold = [&] { return std::vector<std::string>{row(3020110), "Cell/Portrait"}; };
    Look({{map, NoTaps, true}, {map, unfold, true}}, kUprightSizes, kUprightBar);
}

TEST_P(UprightTextTest, TheWorldMapFitsAndReadsAtFullSizeOnEveryShape) {
    const auto map = [] { return Ref<UIPopup>(UIWorldMapRenewal::Instance); };
    const auto row = [](int stageKey) {
        const Tables::Stage& stage = *Tables::Stage::Get(stageKey);
        return Format("{0}. {1}", stage.Zone, UiManager::GetText(stage.StageName));
    };
    const auto unfold = [&] { return std::vector<std::string>{row(3020110), "Cell/Portrait"}; };
    const auto lastChapter = [] { return std::vector<std::string>{"Chapters/Tabs/Tab6"}; };
    Look({{map, NoTaps, true}, {map, unfold, true}, {map, lastChapter, true}}, kEveryShape, kUprightBar);
}

TEST_P(UprightTextTest, EveryWorldsChapterNamesReadOnTheMapBothWays) {
    const auto map = [] { return Ref<UIPopup>(UIWorldMapRenewal::Instance); };
    std::vector<Screen> worlds;
    for (int tab = 0; tab < 7; ++tab) {
        worlds.push_back({map, [tab] { return std::vector<std::string>{Format("Worlds/Tab{0}", tab)}; }, true});
    }
    // From the last stage every world is open.
    int last = 0;
    for (const Tables::Stage& stage : Tables::Stage::data()) last = stage.key;
    Look(worlds, kUprightSizes, kUprightBar, last);
}

TEST_P(UprightTextTest, TheDungeonLobbyFitsAndReadsAtFullSizeBothWays) {
    const auto lobby = [] { return Ref<UIPopup>(UIDungeon::Instance); };
    const auto floor = [] { return std::vector<std::string>{"Dungeon3/Picture"}; };
    const auto monsters = [] { return std::vector<std::string>{"Dungeon2/Picture", "Details/Tabs/Tab1"}; };
    Look({{lobby}, {lobby, floor}, {lobby, monsters}}, kUprightSizes, kUprightBar);
}

TEST_P(UprightTextTest, TheBossLobbyFitsAndReadsAtFullSizeBothWays) {
    Look({{[] { return Ref<UIPopup>(UIBoss::Instance); }, NoTaps, true}}, kUprightSizes, kUprightBar);
}

TEST_P(UprightTextTest, TheLockedBossesKeepTheirNamesClearOfThePadlocksBothWays) {
    // In the first chapter every boss but the first is locked.
    Look({{[] { return Ref<UIPopup>(UIBoss::Instance); }, NoTaps, true}}, kUprightSizes, kUprightBar, 1010105);
}

TEST_P(UprightTextTest, TheChapterGoalsFitAndReadAtFullSizeBothWays) {
    Look({{[] { return Ref<UIPopup>(UIChapterGoal::Instance); }}}, kUprightSizes, 0);
}

TEST_P(UprightTextTest, TheBagItsDetailsAndItsSellPanelReadAtFullSizeUpright) {
    const auto gear = [] {
        UIInventory::Instance->OnClickEquipInven();
        return Ref<UIPopup>(UIInventory::Instance);
    };
    const auto bag = [] {
        UIInventory::Instance->OnClickEtcInven();
        return Ref<UIPopup>(UIInventory::Instance);
    };
    const auto details = [] { return std::vector<std::string>{"x 12"}; };
    // Another sword than the one worn: the two views stand side by side.
    const auto compared = [this] {
        if (!UIInventory::IsWornByAnyone(UIInventory::GetItem(10001))) {
            player.Tap("x 12");
            player.Tap("PutOn/Equip");
            RunSeconds(0.5);
        }
        // The second place of the list holds the other sword.
        std::vector<Rect> cells;
        for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
            if (sight.isButton && sight.node->Path().ends_with("Equipment/List/View/Grid/Cell"))
                cells.push_back(sight.rect);
        }
        player.TapAt(cells.at(1).Center());
        return std::vector<std::string>{};
    };
    const auto selling = [] { return std::vector<std::string>{"AlldisassemblyBtn"}; };
    stocked = true;
    Look({{gear}, {gear, details}, {gear, compared}, {gear, selling}, {bag}}, kUprightSizes, 0);
}

TEST_P(UprightTextTest, TheGrowthAndSettingsWindowsReadAtFullSizeUpright) {
    const auto tab = [](std::string path) { return [path] { return std::vector<std::string>{path}; }; };
    const auto upgrade = [] { return Ref<UIPopup>(UIUpgrade::Instance); };
    const auto hero = [] { return Ref<UIPopup>(UICharInfo::Instance); };
    const auto settings = [] { return Ref<UIPopup>(UISetting::Instance); };
    stocked = true;
    Look({{upgrade},
          {upgrade, tab("Tabs/Tab1")},
          {upgrade, tab("Tabs/Tab2")},
          {hero},
          {hero, tab("Hero/Profile")},
          {hero, tab("Window/Details")},
          {[] { return Ref<UIPopup>(UIAdvBuff::Instance); }},
          {[] { return Ref<UIPopup>(UIQuicklyBattleReward::Instance); }},
          {[] { return Ref<UIPopup>(UIRestReward::Instance); }},
          {settings},
          {settings, tab("Tabs/Tab1")},
          {settings, tab("Tabs/Tab2")},
          {settings, tab("Tabs/Tab3")}},
         kUprightSizes, 0);
}

TEST_P(UprightTextTest, ACompanionsDetailsReadAtFullSizeUpright) {
    const auto allies = [] { return Ref<UIPopup>(UICharInfo::Instance); };
    const auto companion = [] {
        UICharInfo::Instance->OnClickColleageBtn();
        RunSeconds(0.5);
        return std::vector<std::string>{UiManager::GetText(Tables::Party::Get(101002)->Name)};
    };
    const auto skill = [=] {
        std::vector<std::string> taps = companion();
        taps.emplace_back("Detail/Pages/Tab1");
        return taps;
    };
    stocked = true;
    Look({{allies, companion}, {allies, skill}}, kUprightSizes, 0);
}

TEST_P(UprightTextTest, TheSummonScreenFitsAndReadsAtFullSizeBothWays) {
    const auto summon = [] { return Ref<UIPopup>(UISummonRenewal::Instance); };
    const auto pet = [] { return std::vector<std::string>{"Types/Tabs/Tab7"}; };
    Look({{summon}, {summon, pet}}, kUprightSizes, kUprightBar);
}

TEST_P(UprightTextTest, TheSkillsRatesProfileAndBagPanelsReadAtFullSizeBothWays) {
    const auto taps = [](std::vector<std::string> paths) { return [paths] { return paths; }; };
    const auto skills = [] { return Ref<UIPopup>(UISkill::Instance); };
    const auto summon = [] { return Ref<UIPopup>(UISummonRenewal::Instance); };
    const auto hero = [] { return Ref<UIPopup>(UICharInfo::Instance); };
    const auto bag = [] {
        UIInventory::Instance->OnClickEtcInven();
        return Ref<UIPopup>(UIInventory::Instance);
    };
    stocked = true;
    Look({{skills},
          {skills, taps({"Grid/1010101"})},
          {summon, taps({"Level/Rates"})},
          {hero, taps({"Hero/Profile", "ProfilePage/Picture"})},
          {hero, taps({"Hero/Profile", "ProfilePage/Title"})},
          {hero, taps({"Hero/Profile", "ProfilePage/Rename"})},
          {bag, taps({"Etc/JewelTab"})},
          {bag, taps({"Etc/UseItemTab"})},
          {[] { return Ref<UIPopup>(UIDispatch::Instance); }, taps({"Tabs/Tab1"})}},
         kUprightSizes, 0);
}

/// Upright screens as squat as 3:4 and 4:5 and a little squatter than a phone, and a lying one of 4:3, each at a pixel
/// to a unit.
const std::vector<Vec2> kSquatSizes = {{1280, 720}, {720, 1152}, {720, 960}, {768, 960}, {1280, 960}, {1280, 720}};

TEST_P(UprightTextTest, TheSkillsSettingsGoalsAndBagHelpKeepInSightOnSquatScreens) {
    const auto taps = [](std::vector<std::string> paths) { return [paths] { return paths; }; };
    const auto skills = [] { return Ref<UIPopup>(UISkill::Instance); };
    const auto settings = [] { return Ref<UIPopup>(UISetting::Instance); };
    stocked = true;
    Look({{skills, NoTaps, false, true},
          {skills, taps({"Grid/1010101"}), false, true},
          {skills, taps({"List/Properties"}), false, true},
          {settings, NoTaps, false, true},
          {settings, taps({"Tabs/Tab1"}), false, true},
          {settings, taps({"Tabs/Tab2"}), false, true},
          {settings, taps({"Tabs/Tab3"}), false, true},
          {[] { return Ref<UIPopup>(UIChapterGoal::Instance); }, NoTaps, false, true},
          {[] {
               // The help is the equipment bag's.
               UIInventory::Instance->OnClickEquipInven();
               return Ref<UIPopup>(UIInventory::Instance);
           },
           taps({"HelpTabOffImg"}), false, true}},
         kSquatSizes, 0);
}

TEST_P(UprightTextTest, TheBossAndDungeonPanesAreDraggedToTheirFootOnSquatScreens) {
    const auto within = [](std::vector<std::string> off, std::string_view pane) {
        std::erase_if(off, [pane](const std::string& path) { return path.find(pane) == std::string::npos; });
        return off;
    };
    struct Stacked {
        Ref<UIPopup> (*popup)();
        std::vector<std::string> taps;
        std::string top;   ///< The upper pane, whole before any drag.
        std::string foot;  ///< A button at the lower pane's foot, which a drag brings into sight.
        std::string grip;  ///< What the drag starts on, clear of the lists that would keep it.
    };
    const std::vector<Stacked> screens = {
        {[] { return Ref<UIPopup>(UIBoss::Instance); }, {}, "/Bosses/", "Ranking/Own/Ranker", "Bosses/Tabs/Tab0"},
        {[] { return Ref<UIPopup>(UIDungeon::Instance); },
         {"Dungeon1/Picture"},
         "/Panes/Floors/",
         "Details/Enter",
         "Details/Tabs/Tab1"},
    };
    if (GetParam()) SpeakKorean();
    Reach(3020111);
    EnterBattle();
    PassGuide();
    for (const Stacked& screen : screens) {
        for (const Vec2 size : kSquatSizes) {
            Resize(static_cast<int>(size.x), static_cast<int>(size.y));
            const Ref<UIPopup> popup = screen.popup();
            Open(popup);
            RunSeconds(0.5);
            for (const std::string& target : screen.taps) {
                player.Tap(target);
                RunSeconds(0.5);
            }
            const std::string at = Format("{0} at {1} x {2}", popup->node->Name(), size.x, size.y);
            EXPECT_THAT(SmallTexts(popup), ::testing::IsEmpty()) << at;
            EXPECT_THAT(within(ButtonsOffScreen(popup), screen.top), ::testing::IsEmpty()) << at;
            // A drag up, further than any overflow.
            const std::vector<UiPlayer::Sight> sights = UiPlayer::Look();
            const auto grip = std::ranges::find_if(
                sights, [&](const UiPlayer::Sight& sight) { return sight.node->Path().ends_with(screen.grip); });
            ASSERT_NE(grip, sights.end()) << at;
            player.Drag(grip->rect.Center(), grip->rect.Center() - Vec2(0, size.y));
            RunSeconds(0.5);
            EXPECT_THAT(within(ButtonsOffScreen(popup), screen.foot), ::testing::IsEmpty()) << at;
            EXPECT_TRUE(std::ranges::any_of(UiPlayer::Look(), [&](const UiPlayer::Sight& sight) {
                return sight.node->Path().ends_with(screen.foot);
            })) << at;
            Ui().ClosePopup(popup);
            Settle();
        }
    }
}

// Where the guide points at the dungeon's Enter below the screen's foot, the panes come up by themselves to show it;
// a drag of the player's own afterwards is not undone.
TEST_P(UprightTextTest, TheDungeonsPanesComeUpToTheButtonTheGuidePointsAt) {
    if (GetParam()) SpeakKorean();
    Reach(3020111);
    EnterBattle();
    PassGuide();
    for (const Vec2 size : {Vec2(768, 1024)}) {
        Resize(static_cast<int>(size.x), static_cast<int>(size.y));
        Open(Ref<UIPopup>(UIDungeon::Instance));
        RunSeconds(0.5);
        player.Tap("Dungeon1/Picture");
        RunSeconds(0.5);
        const std::string at = Format("{0} x {1}", size.x, size.y);
        const auto enterInSight = [] {
            return std::ranges::any_of(UiPlayer::Look(), [](const UiPlayer::Sight& sight) {
                return sight.node->Path().ends_with("Details/Enter");
            });
        };
        ASSERT_FALSE(enterInSight()) << at << ": the button lies below the foot before any drag";

        UIDungeon::Instance->ActiveGuideMission2ndArrow(0);
        RunSeconds(0.5);
        EXPECT_TRUE(enterInSight()) << at;
        EXPECT_FALSE(std::ranges::any_of(
            ButtonsOffScreen(Ref<UIPopup>(UIDungeon::Instance)),
            [](const std::string& path) { return path.find("Details/Enter") != std::string::npos; }))
            << at << ": the button is whole";

        const std::vector<UiPlayer::Sight> sights = UiPlayer::Look();
        const auto grip = std::ranges::find_if(
            sights, [](const UiPlayer::Sight& sight) { return sight.node->Path().ends_with("Details/Tabs/Tab1"); });
        ASSERT_NE(grip, sights.end()) << at;
        player.Drag(grip->rect.Center(), grip->rect.Center() + Vec2(0, size.y));
        RunSeconds(0.5);
        EXPECT_FALSE(enterInSight()) << at << ": the player's drag back down holds";
        Ui().ClosePopup(Ref<UIPopup>(UIDungeon::Instance));
        Settle();
    }
}

TEST_P(UprightTextTest, TheArcadeHubsTabsReadAtFullSizeBothWays) {
    // Every game open, so that the cards take two rows upright, each with its rewards and daily tiers.
    const std::int64_t now = MiniGameRemote::NowMs();
    const Json tiers = *Json::Parse(R"([{"from": 1, "to": 1, "count": 30}, {"from": 2, "to": 0, "count": 5}])");
    Json game = Json::Object({{"enabled", true}, {"dailyRank", tiers}, {"rank", tiers}});
    game.Set("goals", *Json::Parse(R"([{"total": 50, "count": 7}, {"total": 500, "count": 70}])"));
    MiniGameRemote::OnChanged(Json::Object(
        {{"enabled", true},
         {"eventId", "winter"},
         {"start", now - 3'600'000},
         {"end", now + 86'400'000},
         {"currencyKey", 2505},
         {"games", Json::Object({{"flappy", game}, {"homerun", game}, {"treechop", game}, {"giftstack", game}})}}));
    const auto hub = [] { return Ref<UIPopup>(UIMiniGameHub::Instance); };
    const auto taps = [](std::vector<std::string> targets) { return [targets] { return targets; }; };
    Look({{hub, NoTaps, false, true},
          {hub, taps({"Game card 2", "Tab 1"}), false, true},
          {hub, taps({"Game card 1", "Tab 1"}), false, true},
          {hub, taps({"Game card 2", "Tab 2"}), false, true},
          {hub, taps({"Game card 1", "Tab 2"}), false, true}},
         kUprightSizes);
}

INSTANTIATE_TEST_SUITE_P(Languages, UprightTextTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Korean" : "English"; });

}  // namespace
}  // namespace vorlane
