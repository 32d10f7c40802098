/*
 * Tests the example gift popup in three ways: what claiming does to the account and the tabs,
 * whether its texts fit in both languages and window shapes, and whether the guide still quotes
 * its code. The fixture puts the texts in the table first, then creates the popup and fills it
 * with two unclaimed gifts. The guide test needs no popup and works on the source files alone.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "base/Format.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/TextTables.h"
#include "game/ui/InGameUi.h"
#include "game/ui/example/UIGift.h"
#include "support/UiTest.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {

class UIGiftTest : public UiTest {
protected:
    UIGiftTest() {
        // A popup of the game keeps its texts in data/texts/; the example brings its own.
        for (const auto& [key, english, korean] : std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"UI_GIFT", "Gifts", "선물함"},
                 {"UI_GIFT_NEW", "New", "새 선물"},
                 {"UI_GIFT_CLAIMED", "Claimed", "받은 선물"},
                 {"UI_GIFT_EMPTY", "No gifts here.", "선물이 없습니다."},
                 {"UI_GIFT_COUNT", "Gifts to claim: {0}", "받을 선물: {0}"},
                 {"UI_GIFT_CLAIM_ALL", "Claim All", "모두 받기"},
                 {"UI_GIFT_FROM_TEAM", "A thank-you from the team", "운영팀의 감사 선물"},
             }) {
            Tables::TextKey& row = Tables::TextKey::data().Put(key);
            row.Eng = english;
            row.Description = korean;
        }
        // The static Instance and the fixture's own reference name the same popup.
        gift = UIGift::Instance = UIPopup::Create<UIGift>(InGameUi::PopupLayer, POPUP_TYPE::Event);
        for (const auto& [goods, count] : {std::pair{GOODS_TYPE::GOLD, 5'000}, {GOODS_TYPE::DIA, 30}}) {
            gift->gifts.push_back(std::make_shared<GiftRecord>(static_cast<int>(goods), count, "UI_GIFT_FROM_TEAM"));
        }
    }

    // UIGift befriends the fixture, and friendship does not pass to the classes that TEST_F
    // derives from it, so the tests reach private widgets through these accessors.
    int Listed() const { return gift->list->Count(); }
    Ref<Button> ClaimButton() const { return gift->claimBtn; }

    /// Every shown label reads whole and at the theme's smallest size or larger.
    void ExpectReadable(const std::string& picture) const {
        for (const Ref<Label>& label : gift->node->GetAllInChildren<Label>(Search::ActiveOnly)) {
            // A label without text has nothing to cut or to measure.
            if (label->PlainText().empty()) continue;
            EXPECT_FALSE(label->IsCut()) << picture << ": " << label->PlainText();
            EXPECT_GE(ShownFontSize(*label), kSmallestShownFont) << picture << ": " << label->PlainText();
        }
    }

    Ref<UIGift> gift;
};

TEST_F(UIGiftTest, ClaimAllPaysEachGiftOnceAndMovesItToTheClaimedTab) {
    const std::int64_t gold = Account().Gold, diamonds = Account().Dia;
    Open(gift);
    EXPECT_EQ(Listed(), 2);
    EXPECT_TRUE(ClaimButton()->IsInteractable());

    player.Tap("Window/Claim");
    // The second tap must change nothing: the sums below allow for one payment of 5,000 gold and
    // 30 diamonds.
    player.Tap("Window/Claim");
    EXPECT_EQ(Account().Gold, gold + 5'000);
    EXPECT_EQ(Account().Dia, diamonds + 30);
    EXPECT_EQ(Listed(), 0);
    EXPECT_FALSE(ClaimButton()->IsInteractable());

    player.Tap("Claimed");
    // The claimed gifts are still in the box, so this tab lists both.
    EXPECT_EQ(Listed(), 2);
    EXPECT_FALSE(ClaimButton()->node->ActiveInHierarchy());
}

TEST_F(UIGiftTest, ReadsWholeInBothTurnsAndLanguages) {
    for (const bool korean : {false, true}) {
        // The language is not switched back, so English has to take the first turn.
        if (korean) SpeakKorean();
        for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1600}}) {
            // Names the picture after its case, such as gift-en-1280x720 or gift-ko-720x1600,
            // which also tells failures apart.
            const std::string picture = Format("gift-{0}-{1}x{2}", korean ? "ko" : "en", width, height);
            Resize(width, height);
            Open(gift);
            RunSeconds(0.5);
            Shot(picture);
            ExpectReadable(picture);
            gift->ManagerClosePopup();
            Settle();
        }
    }
}

// The guide to screens quotes this example; every line it shows must still be a line of the example's code.
TEST(UIGiftDocsTest, TheGuideQuotesTheExampleAsItIs) {
    const auto read = [](const std::string& path) {
        std::ifstream file(std::string(VORLANE_SOURCE_DIR) + "/" + path);
        // Does not stop the test: a file that cannot be opened is named here and then read as
        // empty text.
        EXPECT_TRUE(file) << path;
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    };
    const auto trimmed = [](std::string line) {
        // For a line of spaces alone the search gives npos, and erasing that many characters
        // leaves it empty, which the loop below skips.
        line.erase(0, line.find_first_not_of(' '));
        return line;
    };
    std::stringstream code;
    for (const char* file : {"UIGift.h", "UIGiftLayout.cpp", "UIGift.cpp"}) {
        code << read(std::string("tests/game/ui/example/") + file);
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(code, line);) lines.push_back(trimmed(line));

    const std::string guide = read("docs/screens.md");
    // The block may run over many lines but ends at the first backtick, so quoted code that holds
    // a backtick is not matched.
    const std::regex block("```cpp\\n([^`]*)```");
    int quoted = 0;
    // The iterator keeps pointers into the guide and to the pattern, so both are named variables
    // that outlive the loop.
    for (auto match = std::sregex_iterator(guide.begin(), guide.end(), block); match != std::sregex_iterator();
         ++match) {
        std::stringstream shown((*match)[1].str());
        for (std::string line; std::getline(shown, line);) {
            if (trimmed(line).empty() || trimmed(line) == "...") continue;
            // Lines are looked up one by one, without their indent, so the guide may leave lines
            // out, reorder them or indent them differently.
            EXPECT_THAT(lines, ::testing::Contains(trimmed(line))) << "docs/screens.md shows a line the example lacks";
            ++quoted;
        }
    }
    // Without this the test would pass when the pattern finds no block at all.
    EXPECT_GT(quoted, 10);
}

}  // namespace vorlane
