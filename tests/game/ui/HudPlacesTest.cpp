#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/Format.h"
#include "game/battle/hud/CharacterInfoTag.h"
#include "game/foundation/tables/HudTables.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/ContentGate.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/GetItemSlot.h"
#include "game/ui/hud/HudEntries.h"
#include "game/ui/layout/Lanes.h"
#include "game/ui/popups/ToastPlace.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"
#include "support/BattleTest.h"
#include "support/Languages.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScreenFit.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

constexpr std::pair<int, int> kUpright[] = {{720, 1280}, {720, 1600}, {720, 1080}, {768, 1024}, {1000, 1100}};
constexpr std::pair<int, int> kLying[] = {{1280, 720}, {1600, 720}, {1920, 800}};

/// The lying shapes, then the upright ones.
std::vector<std::pair<int, int>> EveryShape() {
    std::vector<std::pair<int, int>> shapes(std::begin(kLying), std::end(kLying));
    shapes.insert(shapes.end(), std::begin(kUpright), std::end(kUpright));
    return shapes;
}

/// The texts that a tap on the bare battle's HUD raises as a toast, besides the locks' own: the chat's switch of
/// language, the skills' pages and slots, the arena's automatic play, a boss ticket given back, a save, an ad that is
/// not there, the network's delay and the notices that did not come.
constexpr const char* kBattleToasts[] = {
    "UI_Chat_ToastOriginal",     "UI_Chat_ToastTranslated", "UI_SKILL_Deployment",   "UI_SKILL_SERIES_CHECK",
    "txt_LockSkillSlot_1",       "UI_SKILL_CHANGE_MESSAGE", "UI_SKILL_SAVE_MESSAGE", "UI_Arena_AutoOnly",
    "UI_BOSS_TICKET_REFUND",     "UI_GAME_SAVE_MESSAGE",    "UI_AD_NOT_AVAILABLE",   "Error_Network_Delayed",
    "UI_Notice_Error_Message_1",
};

struct Read {
    std::string what;
    Rect box;
};

std::string Shape(int width, int height) {
    return Format("{0}x{1}", width, height);
}

std::string Where(const Rect& box) {
    return Format("({0}, {1}, {2} x {3})", box.x, box.y, box.width, box.height);
}

/// The battle in one of the sixteen languages, its HUD laid out in it from the start, with the rift open as the shipped
/// server has it: upright the chat stands on the rift's button, and the feed of gains on the chat.
class HudPlacesTest : public BareBattleTest, public ::testing::WithParamInterface<SystemLanguage> {
protected:
    HudPlacesTest() {
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(GetParam()));
        Utility::langForNotice = Utility::GetLangForNotice();
        EnterWithTheWholeHud(true);
        const Ref<Node> rift = Ui().node->FindDeep("WorldBossBtn");
        EXPECT_TRUE(rift && RunUntil([&] { return rift->ActiveInHierarchy(); }, 30)) << "the rift's button shows";
        // The fight stands still: no stage's end, whose field's name and result would come over the HUD.
        Session().SetGameSpeed(0);
    }

    /// The bare battle: the offers that a signed-in player's first minutes bring close.
    static void CloseThePopups() {
        for (int tries = 0; tries < 5 && Ui().TopPopup(); ++tries) {
            Ui().ClosePopup(Ui().TopPopup());
            RunUntil([] { return !Ui().TopPopup(); }, 5);
        }
    }

    static void ToShape(int width, int height) {
        Resize(width, height);
        CloseThePopups();
        // The upright blocks are placed twice a second.
        RunSeconds(1);
        CloseThePopups();
    }

    static std::string OpenWindows() {
        std::string open;
        for (const Ref<UIPopup>& popup : Ui().PopupList) {
            if (popup && popup->node->ActiveInHierarchy()) open += Concat(popup->ClassName(), " ");
        }
        return open;
    }

    /// What the player reads and taps on the HUD: each shown button whole and each shown label's words, but for what
    /// lies within `apart` and the tags over the field's figures, which go where the figures do.
    static std::vector<Read> ReadOnTheHud(const Ref<Node>& apart) {
        std::vector<Read> read;
        const auto keep = [&](const Ref<Node>& node) {
            if (apart && node->IsWithin(apart)) return false;
            const Ref<UiElement> element = UiElement::Of(node);
            if (!element || !element->IsVisible()) return false;
            for (Ref<Node> up = node; up; up = up->Parent()) {
                if (up->Get<CharacterInfoTag>()) return false;
            }
            return true;
        };
        for (const Ref<Label>& label : Ui().node->GetAllInChildren<Label>(Search::ActiveOnly)) {
            if (label->PlainText().empty() || !keep(label->node)) continue;
            read.push_back({Concat(label->node->Path(), " \"", label->PlainText(), "\""),
                            ConvertBox(label->PrintedBox(), label->node, nullptr)});
        }
        for (const Ref<Button>& button : Ui().node->GetAllInChildren<Button>(Search::ActiveOnly)) {
            if (keep(button->node)) read.push_back({button->node->Path(), UiElement::Of(button->node)->WorldBox()});
        }
        return read;
    }

    /// The feed's rows as they stand: each row's cell and the words of its name.
    static std::vector<Read> FeedRows() {
        std::vector<Read> rows;
        for (const Ref<GetItemSlot>& row : Ui().GetItemGrid->node->GetAllInChildren<GetItemSlot>()) {
            const Ref<Label> name = row->TargetItemNameTxt;
            Rect box = UiElement::Of(row->TargetItemSlot->node)->WorldBox();
            box = box.Union(ConvertBox(name->PrintedBox(), name->node, nullptr));
            rows.push_back({Concat("the feed's row \"", name->PlainText(), "\""), box});
        }
        return rows;
    }

    static void FillTheFeed() {
        for (int row = 0; row < UiManager::GET_ITEM_SLOT_MAX; ++row) Ui().SetAddGoodsUI(Tables::Goods::Get(2), 1);
        RunSeconds(0.5);
    }

    /// Every text a toast over the bare battle may show in the language shown, the locks' too.
    static std::vector<std::string> BattleToasts() {
        std::vector<std::string> texts;
        for (const Tables::Manager& row : Tables::Manager::data()) {
            if (!row.LockText.empty()) texts.push_back(UiManager::GetText(row.LockText));
        }
        for (const char* key : kBattleToasts) texts.push_back(UiManager::GetText(key));
        std::erase_if(texts, [](const std::string& text) { return text.empty(); });
        std::ranges::sort(texts);
        texts.erase(std::ranges::unique(texts).begin(), texts.end());
        return texts;
    }

    /// Fails for each of `texts` whose toast leaves the screen or lies over any of `read`.
    static void ExpectToastsClear(const std::vector<std::string>& texts, const std::vector<Read>& read,
                                  const std::string& where) {
        UISystem& system = *UISystem::Instance;
        const Ref<UiElement> toast = UiElement::Of(system.SysmsgBGObj);
        std::string tallest;
        float tallestHeight = 0;
        for (const std::string& text : texts) {
            system.SetMsg(text);
            RunFrames(1);
            ASSERT_TRUE(toast->IsVisible()) << where;
            const Rect box = toast->WorldBox();
            EXPECT_EQ(UiScreen::Box().Intersection(box), box) << where << ": \"" << text << "\" leaves the screen";
            EXPECT_FALSE(system.MsgTxt->IsCut()) << where << ": \"" << text << "\"";
            for (const Read& each : read) {
                EXPECT_FALSE(box.Overlaps(each.box)) << where << ": \"" << text << "\" at " << Where(box)
                                                     << " lies over " << each.what << " at " << Where(each.box);
            }
            if (box.height > tallestHeight) {
                tallestHeight = box.height;
                tallest = text;
            }
        }
        // The picture shows the toast of the most lines.
        system.SetMsg(tallest);
        RunFrames(1);
        Shot(Concat("toast-", where));
    }
};

// Upright the feed of gains keeps to its band, between what stands above it (the profile's block with the offers'
// columns, the stage's rows) and the chat below, in every shape: fewer rows where the band is short, as on a squarer
// screen, where the feed stands on the chat high up, and all five where there is room.
TEST_P(HudPlacesTest, TheFeedOfGainsKeepsToItsBandInEveryShape) {
    for (const auto [width, height] : kUpright) {
        const std::string shape = Shape(width, height);
        ToShape(width, height);
        FillTheFeed();
        const std::vector<Read> rows = FeedRows();
        ASSERT_FALSE(rows.empty()) << shape;
        if (width == 720 && height >= 1280) EXPECT_EQ(rows.size(), UiManager::GET_ITEM_SLOT_MAX) << shape;
        const std::vector<Read> read = ReadOnTheHud(Ui().GetItemGrid->node);
        for (const Read& row : rows) {
            EXPECT_EQ(UiScreen::Box().Intersection(row.box), row.box) << shape << ": " << row.what;
            for (const Read& each : read) {
                EXPECT_FALSE(row.box.Overlaps(each.box)) << shape << ": " << row.what << " at " << Where(row.box)
                                                         << " lies over " << each.what << " at " << Where(each.box);
            }
        }
        // New rows push the oldest out, and the feed stays as high.
        FillTheFeed();
        EXPECT_EQ(FeedRows().size(), rows.size()) << shape;
        Shot(Concat("feed-", shape));
        ASSERT_TRUE(RunUntil([] { return FeedRows().empty(); }, 5)) << shape;
    }
    Resize(1280, 720);
}

// Over the bare battle every toast the HUD raises, the locks' ones at their longest, lies on none of the HUD's
// captions, buttons and words, nor on the feed at its most rows, lying and upright: it takes more lines where its lane
// is narrow.
TEST_P(HudPlacesTest, EveryToastOverTheBattleCoversNothingThePlayerReads) {
    const std::vector<std::string> texts = BattleToasts();
    ASSERT_GT(texts.size(), 20);
    for (const auto [width, height] : EveryShape()) {
        const std::string shape = Shape(width, height);
        ToShape(width, height);
        ASSERT_EQ(ToastPlace::LaneOver(), Lane::Toast) << shape << ": " << OpenWindows();
        // The feed's rows come and go with every gain: upright on a squarer screen, where the feed stands on the chat
        // beside the toast, a long name's end may lie under it for its second.
        FillTheFeed();
        ExpectToastsClear(texts, ReadOnTheHud(Ui().GetItemGrid->node), shape);
    }
    Resize(1280, 720);
}

// Over the open menu, whose locked entries tell what opens them, the locks' toasts at their longest hide none of the
// menu's entries and none of the HUD beside it, lying and upright.
TEST_P(HudPlacesTest, TheLocksToastsOverTheOpenMenuHideNoneOfIt) {
    std::vector<std::string> texts;
    for (const Tables::HudEntry* entry : HudEntries::Of("menu")) {
        if (const std::string text = ContentGate::LockText(entry->Lock); !text.empty()) texts.push_back(text);
    }
    ASSERT_GT(texts.size(), 10);
    for (const auto [width, height] : EveryShape()) {
        const std::string shape = Shape(width, height);
        ToShape(width, height);
        Ui().OnClickMenuPop();
        RunSeconds(0.5);
        ASSERT_EQ(ToastPlace::LaneOver(), Lane::ToastOverMenu) << shape << ": " << OpenWindows();
        // What the menu's frame hides is out of sight.
        const Rect menu = UiElement::Of(Ui().MenuObj)->WorldBox();
        std::vector<Read> read = ReadOnTheHud(Ui().MenuObj);
        for (Read& each : read) {
            // A piece that reaches out under the menu's foot shows only there.
            const bool across = each.box.Min().x >= menu.Min().x && each.box.Max().x <= menu.Max().x;
            if (across && each.box.Max().y > menu.Min().y && each.box.Min().y >= menu.Min().y - 1) each.box = {};
            if (across && each.box.Max().y > menu.Min().y && each.box.Min().y < menu.Min().y) {
                each.box = Rect::FromCorners(each.box.Min(), {each.box.Max().x, menu.Min().y});
            }
        }
        std::erase_if(read, [](const Read& each) { return each.box.IsEmpty(); });
        for (const Rect& box : ToastPlace::ReadOnScreen()) read.push_back({"the menu", box});
        ExpectToastsClear(texts, read, Concat("menu-", shape));
        Ui().OnClickMenuClose();
        RunSeconds(0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, HudPlacesTest, ::testing::ValuesIn(kGameLanguages),
                         [](const auto& info) { return std::string(kLanguageCodes[info.index]); });

}  // namespace
}  // namespace vorlane
