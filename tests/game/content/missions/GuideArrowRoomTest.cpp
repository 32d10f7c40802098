#include <gmock/gmock.h>

#include "base/Format.h"

#include "game/content/missions/GuideArrowFx.h"
#include "game/content/missions/GuideArrowRoom.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiParts.h"
#include "support/BattleTest.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// A card whose title takes both its lines, with words and a reward's button under it, and a button with a checkbox's
/// label just above its middle: the guide's arrows point at the title and at the button.
class GuideBoard : public UIPopup {
public:
    Ref<Node> titleArrow;
    Ref<Node> buttonArrow;

private:
    void BuildLayout() override {
        const auto card = Theme::Clickable(Theme::Area(this, "Card", {-300, 0, 300, 500}));
        const auto title = Theme::Heading(card, "Title", "A Training Ground of the Old Kingdom", {0, -34, 272, 60});
        title.Font(24);
        Theme::Caption(card, "Description", "Cut through every wave and its boss before the time runs out.",
                       {0, -90, 272, 52})
            .Font(16);
        Theme::MainButton(card, "Reward", "9", {-40, -156, 64, 64});
        titleArrow = UiParts::GuideArrow(title);

        const auto enter = Theme::MainButton(this, "Enter", "Enter (3/1)", {200, -200, 340, 60});
        Theme::Caption(this, "AutoNext", "Climb on by itself", {200, -156, 240, 32}).Font(20);
        buttonArrow = UiParts::GuideArrow(enter);
    }
};

/// A strip as the stage's at the top of the HUD: a button under a line of text that runs across its whole top, under a
/// title, which leave an arrow no room above it. The guide's arrow hangs on a bare anchor in the button's middle, as
/// the HUD's do.
class GuideStrip : public UIPopup {
public:
    Ref<Node> arrow;

private:
    void BuildLayout() override {
        Theme::Heading(this, "Title", "1-1 A Meadow of the Old Kingdom", {0, 124, 360, 40}).Font(24);
        Theme::Caption(this, "Wave", "Wave 1/3        (1 more)", {0, 88, 360, 24}).Font(20);
        const auto repeat = Theme::SecondButton(this, "Repeat", "Repeating", {0, 52, 160, 44});
        arrow = UiParts::GuideArrow(repeat.Object()->AddChild("GuideAnchor"));
        arrow->SetLocalPosition(Vec3::Zero);
    }
};

class GuideArrowRoomTest : public BareBattleTest {
protected:
    GuideArrowRoomTest() {
        // An early quest, under which the arrows show a ring and a pressing finger.
        Account().GuideQuestList = {std::make_shared<GuideQuestInfo>(GuideQuestInfo{2, 0, 0})};
        EnterBattle();
        Session().SetGameSpeed(0);
    }

    /// The words of the board's labels, in the world's units, but those under `gone`.
    static std::vector<std::pair<std::string, Rect>> Words(const Ref<Node>& board, const Ref<Node>& gone = nullptr) {
        std::vector<std::pair<std::string, Rect>> words;
        for (const Ref<Label>& label : board->GetAllInChildren<Label>(Search::ActiveOnly)) {
            if (label->PlainText().empty() || (gone && label->node->IsWithin(gone))) continue;
            words.emplace_back(label->PlainText(), ConvertBox(label->PrintedBox(), label->node, nullptr));
        }
        return words;
    }

    /// Fails wherever, over two of the tap's loops, the arrow's icon, the finger or the ring at up to its full size lie
    /// over a word or the reward's button.
    static void ExpectHidesNoWord(const Ref<Node>& board, const Ref<Node>& arrow, const std::string& where,
                                  const Ref<Node>& gone = nullptr) {
        std::vector<std::pair<std::string, Rect>> kept = Words(board, gone);
        if (const Ref<Node> reward = board->Find("Card/Reward")) {
            kept.emplace_back("the reward", UiElement::Of(reward)->WorldBox());
        }
        const Ref<Node> fx = arrow->Find(GuideArrowFx::FX_NAME);
        ASSERT_TRUE(fx && fx->ActiveInHierarchy()) << where;
        for (int step = 0; step < 44; ++step) {
            RunSeconds(0.05);
            std::vector<std::pair<std::string, Rect>> shown = {
                {"the arrow", WidgetBounds(arrow->Find("Icon"), nullptr)},
                {"the finger", WidgetBounds(fx->Find("Finger"), nullptr)}};
            if (fx->Find("Ring")->LocalScale().x <= 1)
                shown.emplace_back("the ring", WidgetBounds(fx->Find("Ring"), nullptr));
            for (const auto& [what, box] : shown) {
                for (const auto& [word, wordBox] : kept) {
                    EXPECT_FALSE(box.Overlaps(wordBox)) << where << ": " << what << " on \"" << word << "\"";
                }
            }
            if (::testing::Test::HasFailure()) return;
        }
    }
};

TEST_F(GuideArrowRoomTest, TheArrowAndTheTapPointAtTheirTargetAndHideNoneOfItsWordsNorTheWordsBeside) {
    ASSERT_TRUE(GuideArrowFx::EarlyGuide());
    const Ref<GuideBoard> board = UIPopup::Create<GuideBoard>(InGameUi::PopupLayer);
    // Shown as the manager shows a popup, by its direct children.
    for (const Ref<Node>& child : board->node->Children()) child->SetActive(true);
    RunFrames(2);
    for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        Resize(width, height);
        for (const Ref<Node>& arrow : {board->titleArrow, board->buttonArrow}) {
            SetShown(arrow, true);
            GuideArrowFx::Emphasize(arrow);
            RunFrames(2);
            const std::string where = Format("{0}x{1} {2}", width, height, arrow->Parent()->Name());
            ExpectHidesNoWord(board->node, arrow, where);
            // Still at its target: the arrow's tip on the target's top edge or just above it, the tap on or beside it.
            const Rect target = UiElement::Of(arrow->Parent())->WorldBox();
            const Vec3 tip = arrow->Position();
            EXPECT_GE(tip.x, target.x) << where;
            EXPECT_LE(tip.x, target.Max().x) << where;
            EXPECT_GE(tip.y, target.Max().y - 1) << where;
            EXPECT_LE(tip.y, target.Max().y + 60) << where;
            const Vec3 tap = arrow->Find(GuideArrowFx::FX_NAME)->Position();
            EXPECT_LE(Vec2::Distance({tap.x, tap.y}, target.Center()), target.Size().Length() / 2 + 140) << where;
            SetShown(arrow, false);
        }
    }
}

// Where the words over a button leave the arrow no room above it, it turns and points at the button from beside it, or
// below it, hiding no word; once they are gone it points down at it again, above its caption.
TEST_F(GuideArrowRoomTest, WithNoRoomAboveTheArrowPointsFromBesideTheButtonAndTurnsBackOnceThereIs) {
    const Ref<GuideStrip> strip = UIPopup::Create<GuideStrip>(InGameUi::PopupLayer);
    for (const Ref<Node>& child : strip->node->Children()) child->SetActive(true);
    RunFrames(2);
    const Ref<Node> icon = strip->arrow->Find("Icon");
    const Ref<Node> button = strip->node->Find("Repeat");
    for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        Resize(width, height);
        strip->node->Find("Title")->SetActive(true);
        strip->node->Find("Wave")->SetActive(true);
        SetShown(strip->arrow, true);
        GuideArrowFx::Emphasize(strip->arrow);
        RunFrames(2);
        const std::string where = Format("{0}x{1}", width, height);
        ExpectHidesNoWord(strip->node, strip->arrow, where);
        // Turned, its tip at the button's edge or a little off it, and its icon beside the button, as it dips into its
        // target's edge with its bob no further than it does from above.
        const Rect target = UiElement::Of(button)->WorldBox();
        const Vec3 tip = strip->arrow->Position();
        EXPECT_NE(icon->LocalEulerAngles().z, 0) << where;
        EXPECT_FALSE(target.Contains(WidgetBounds(icon, nullptr).Center())) << where;
        const float off = std::max({target.x - tip.x, tip.x - target.Max().x, target.y - tip.y, 0.0f});
        EXPECT_LE(off, 60) << where << ": the tip lies " << off << " off the button";
        EXPECT_LE(tip.y, target.Max().y + 1) << where;

        strip->node->Find("Title")->SetActive(false);
        strip->node->Find("Wave")->SetActive(false);
        RunSeconds(GuideArrowRoom::kSecondsBetweenLooks + 0.1);
        ExpectHidesNoWord(strip->node, strip->arrow, where + " without the words above");
        EXPECT_NEAR(icon->LocalEulerAngles().z, 0, 0.01) << where;
        EXPECT_GE(WidgetBounds(icon, nullptr).Center().y, target.Center().y) << where << ": it points down again";
        SetShown(strip->arrow, false);
    }
}

// A page laid over the card and faded out, as the dungeon's floors are once the player steps back to the lobby, hides
// nothing any more: its words are gone, and the arrow and the tap keep off the card's own words as before.
TEST_F(GuideArrowRoomTest, APageFadedOutOverTheCardLeavesItsWordsOut) {
    const Ref<GuideBoard> board = UIPopup::Create<GuideBoard>(InGameUi::PopupLayer);
    const auto page = Theme::Area(board, "Page", {-300, 0, 320, 520});
    for (int row = 0; row < 10; ++row) {
        Theme::Caption(page, Format("Row{0}", row), "Floor 1 Power 1K 220 Current", {0, 230.0f - 50 * row, 300, 40});
    }
    for (const Ref<Node>& child : board->node->Children()) child->SetActive(true);
    TweenAlpha::Begin(page.Object(), 0.1f, 0);
    RunSeconds(0.3);
    for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        Resize(width, height);
        SetShown(board->titleArrow, true);
        GuideArrowFx::Emphasize(board->titleArrow);
        RunFrames(2);
        ExpectHidesNoWord(board->node, board->titleArrow, Format("{0}x{1}", width, height), page.Object());
        SetShown(board->titleArrow, false);
    }
}

}  // namespace
}  // namespace vorlane
