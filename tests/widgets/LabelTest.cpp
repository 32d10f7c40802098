#include <cmath>
#include <ranges>
#include <set>

#include "base/Unicode.h"
#include "engine/app/App.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "support/WidgetTest.h"
#include "widgets/UiPainter.h"
#include "widgets/text/GlyphAtlas.h"

namespace vorlane {
namespace {

using LabelTest = WidgetTest;

/// Labels drawn off screen, frame by frame on the virtual clock.
class GlyphPagesTest : public WidgetTest {
protected:
    GlyphPagesTest() { Graphics::OpenOffscreen(); }
    ~GlyphPagesTest() override { Graphics::Close(); }

    static void DrawFor(double seconds) {
        for (double passed = 0; passed < seconds; passed += App::FrameSeconds()) App::StepFrame(true);
    }
    /// The page that holds the first glyph of the text.
    static const Texture* PageOf(std::string_view text) {
        std::vector<ShapedGlyph> glyphs;
        Fonts::Shape(text, 0, text.size(), glyphs);
        return GlyphAtlas::Get().Find(glyphs.at(0).id).page;
    }
};

TEST(MarkupTest, StripsTagsAndKeepsOtherBrackets) {
    const std::pair<const char*, const char*> cases[] = {
        {"[ffD24a][Guild][-]", "[Guild]"}, {"[ Rift ] [Server 2] [Exit] []", "[ Rift ] [Server 2] [Exit] []"},
        {"[-]a[-][00ff00]open", "aopen"},  {"[b][i][u][s][c]x[/c][/s][/u][/i][/b]", "x"},
        {"[url=slot]here[/url]", "here"},  {"[[ff0000]red", "[red"},
        {"half [ff00", "half [ff00"},      {"[+12345] [-12345] [ggg000]", "[+12345] [-12345] [ggg000]"},
    };
    for (const auto& [text, plain] : cases) EXPECT_EQ(Markup::Strip(text), plain);
}

TEST(MarkupTest, ColoursNestAsAStack) {
    const StyledText text = Markup::Parse("a[ff0000]b[00ff00]c\n[-]d[-]e[-]f");
    EXPECT_EQ(text.StyleAt(0).rgb, std::nullopt);
    EXPECT_EQ(text.StyleAt(1).rgb, 0xff0000U);
    EXPECT_EQ(text.StyleAt(2).rgb, 0x00ff00U);
    EXPECT_EQ(text.StyleAt(4).rgb, 0xff0000U);
    EXPECT_EQ(text.StyleAt(6).rgb, std::nullopt);
}

TEST(FontsTest, CoverEveryLanguageAndSymbol) {
    for (const char32_t character : DecodeUtf8("Aéğệ Жя 한글 ひカ漢 简體 ภาษา हिन्दी ■※·−—–★☆∞▶◀▲▼●○×→₩✓✗✕•…°万億兆")) {
        EXPECT_TRUE(Fonts::Covers(character)) << EncodeUtf8({&character, 1});
    }
}

TEST(FontsTest, ShapesConjunctsEvenAfterLatin) {
    for (const std::string prefix : {"", "HP "}) {
        const std::string text = prefix + "क्ष";
        std::vector<ShapedGlyph> glyphs;
        Fonts::Shape(text, 0, text.size(), glyphs);
        EXPECT_EQ(glyphs.size(), prefix.size() + 1);
    }
}

TEST(GlyphAtlasTest, EveryGlyphReadsItsOwnFieldOnPagesWiderThanTheyAreHigh) {
    // More syllables than one page holds, so that later ones go to pages of their own.
    std::string text;
    for (char32_t syllable = U'\uAC00'; syllable < U'\uAC00' + 800; ++syllable) text += EncodeUtf8({&syllable, 1});
    std::vector<ShapedGlyph> glyphs;
    Fonts::Shape(text, 0, text.size(), glyphs);
    std::set<const Texture*> pages;
    for (const ShapedGlyph& glyph : glyphs) {
        const GlyphAtlas::Entry& entry = GlyphAtlas::Get().Find(glyph.id);
        const GlyphField field = Fonts::Rasterize(glyph.id);
        ASSERT_NE(entry.page, nullptr);
        pages.insert(entry.page);
        const float width = static_cast<float>(entry.page->Width()), height = static_cast<float>(entry.page->Height());
        ASSERT_EQ(std::lround((entry.uv.max.x - entry.uv.min.x) * width), field.width);
        ASSERT_EQ(std::lround((entry.uv.min.y - entry.uv.max.y) * height), field.height);
        // The field's top row is at the top of its place, where v is least.
        const auto left = static_cast<int>(std::lround(entry.uv.min.x * width));
        const auto top = static_cast<int>(std::lround(entry.uv.max.y * height));
        for (const auto [x, y] : {std::pair{0, 0},
                                  {field.width / 2, field.height / 2},
                                  {field.width - 1, field.height - 1},
                                  {field.width / 3, field.height * 2 / 3}}) {
            ASSERT_EQ(entry.page->GetPixel(left + x, top + y).a, field.pixels.at(y * field.width + x));
        }
    }
    EXPECT_GT(pages.size(), 1U);
}

TEST_F(GlyphPagesTest, APageOnTheDeviceKeepsOnlyItsFieldsTakesEachNewGlyphAloneAndIsGivenBackWhole) {
    // Frames with no text first: the device's compiler is let go at each frame's end, and the glyphs' program is
    // built after that.
    DrawFor(0.1);
    const Ref<Label> first = Theme::Body(root, "First", "Greenhollow Meadow", {-300, 100, 500, 60});
    DrawFor(0.2);
    const Texture* page = PageOf("Greenhollow");
    ASSERT_TRUE(page->OnDevice());
    EXPECT_FALSE(page->HoldsBytes()) << "the device holds the page's pixels, and its fields give them again";

    // Glyphs first drawn once the page is on the device go there alone.
    const Ref<Label> second = Theme::Body(root, "Second", "전투 보상 받기", {200, -100, 500, 60});
    DrawFor(0.2);
    ASSERT_EQ(PageOf("전"), page);
    EXPECT_FALSE(page->HoldsBytes());
    const TexturePtr added = Graphics::Capture();

    // Once nothing has drawn from it for a while the device lets the page go; drawn again, it is given back whole.
    first->node->SetActive(false);
    second->node->SetActive(false);
    DrawFor(25);
    ASSERT_FALSE(page->OnDevice());
    first->node->SetActive(true);
    second->node->SetActive(true);
    DrawFor(0.2);
    ASSERT_TRUE(page->OnDevice());
    const TexturePtr whole = Graphics::Capture();

    int differing = 0;
    int lettered = 0;
    const Color32 background = added->GetPixel(0, 0);
    for (int y = 0; y < added->Height(); ++y) {
        for (int x = 0; x < added->Width(); ++x) {
            differing += added->GetPixel(x, y) != whole->GetPixel(x, y) ? 1 : 0;
            lettered += added->GetPixel(x, y) != background ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(lettered, 500) << "both labels were drawn";
}

TEST(TextLayoutTest, WrapsWhereEachScriptAllows) {
    const auto secondLineOf = [](std::string_view text, float width) {
        TextLayout layout;
        layout.SetText(text, true);
        layout.Wrap({.width = width, .fontSize = 20});
        return layout.Text().plain.substr(layout.Glyphs().at(layout.Lines().at(1).begin).byte);
    };
    EXPECT_EQ(secondLineOf("brave knight", 100), "knight");
    EXPECT_EQ(secondLineOf("보상을 받았습니다", 110), "받았습니다");
    // Five glyphs wide "取る" would end the text alone: the line above gives it the word whole.
    EXPECT_EQ(secondLineOf("報酬を受け取る", 105), "受け取る");
    EXPECT_EQ(secondLineOf("a\r\nb", 100), "b");
    EXPECT_EQ(secondLineOf("00000000", 60), "000");
}

TEST_F(LabelTest, ShrinksUntilTheTextFitsAndRecovers) {
    const Ref<Label> label = Theme::Body(root, "Label", "Enhancement", {0, 0, 100, 60});
    EXPECT_LT(label->FinalFontSize(), label->FontSize());
    EXPECT_EQ(label->LineCount(), 1) << "a word is shrunk, not split";
    EXPECT_LE(label->PrintedSize().x, 100);

    label->SetText("OK");
    EXPECT_EQ(label->FinalFontSize(), label->FontSize());
}

TEST_F(LabelTest, ATightLineSpacingShrinksWithTheLetters) {
    const Ref<Label> label = Theme::Body(root, "Label", "a\nb", {0, 0, 200, 60}).Font(30);
    label->SetLineSpacing(-10);
    label->SetMaxLines(2);
    const float designed = label->PrintedSize().y / static_cast<float>(label->FinalFontSize());

    label->SetText("a\na second line far too long for the box");
    ASSERT_LT(label->FinalFontSize(), label->FontSize() * 2 / 3);
    EXPECT_GT(label->PrintedSize().y / static_cast<float>(label->FinalFontSize()), designed - 0.15f)
        << "the lines overlap more than at the size they were set for";
}

TEST_F(LabelTest, ClampsToItsBoxAndLineLimit) {
    const Ref<Label> label = Theme::Body(root, "Label", "a\nb\nc\nd", {0, 0, 100, 80}).Fit(Overflow::Clamp);
    EXPECT_EQ(label->LineCount(), 3);
    EXPECT_TRUE(label->IsCut());
    label->SetMaxLines(2);
    EXPECT_EQ(label->LineCount(), 2);
}

TEST_F(LabelTest, ThePrintedBoxIsWhereTheTextGoesAndLeavesABoxTooSmallForIt) {
    const Ref<Label> label = Theme::Body(root, "Label", "OK", {0, 0, 200, 40}).Left();
    const auto within = [](const Rect& inner, const Rect& outer) { return inner.Intersection(outer) == inner; };
    EXPECT_FLOAT_EQ(label->PrintedBox().x, label->LocalBox().x);
    EXPECT_FLOAT_EQ(std::ceil(label->PrintedBox().width), label->PrintedSize().x);
    EXPECT_TRUE(within(label->PrintedBox(), label->LocalBox()));
    label->align = TextAlign::Right;
    EXPECT_FLOAT_EQ(label->PrintedBox().Max().x, label->LocalBox().Max().x);

    label->SetOverflow(Overflow::Clamp);
    label->SetHeight(10);
    EXPECT_FLOAT_EQ(label->PrintedBox().height, static_cast<float>(label->FontSize()));
    EXPECT_FALSE(within(label->PrintedBox(), label->LocalBox()));
}

TEST_F(LabelTest, GrowsAtOnceEvenWhileHidden) {
    const Ref<Label> label = Theme::Body(root, "Label", "", {0, 0, 200, 30}).Hidden().Fit(Overflow::GrowHeight);
    label->SetText("one two three four five six seven eight nine ten");
    EXPECT_GT(label->Height(), 60);
    label->SetWidth(1000);
    EXPECT_EQ(label->Height(), 22);

    label->SetOverflow(Overflow::GrowFreely);
    EXPECT_EQ(label->Size(), label->Measure(label->Text()));
}

TEST_F(LabelTest, SurvivesBrokenTextInATinyBox) {
    const Ref<Label> label = Theme::Body(root, "Label", "\xff\xe2\x82 \n\n  \xf0x", {0, 0, 0, 0});
    EXPECT_EQ(label->LineCount(), 1);
}

TEST_F(LabelTest, FindsTheLinkUnderTheLastTouch) {
    const Ref<Label> label = Theme::Body(root, "Label", "[url=a]AAAA[/url] and [url=b]BBBB", {0, 0, 400, 30}).Cover();
    const std::pair<float, std::optional<std::string>> cases[] = {{-60, "a"}, {0, {}}, {60, "b"}, {180, {}}};
    for (const auto& [x, link] : cases) {
        player.TapAt(At(x, 0));
        EXPECT_EQ(label->LinkAtLastTouch(), link) << x;
    }
}

// A dark colour of the text gets the pale outline that it asks for; the light ones keep the dark outline.
TEST_F(LabelTest, DarkColoursOfATextTakeTheirOwnOutline) {
    const Ref<Label> label = Theme::Body(root, "Label", "[383040]D[-][3357D7]W[-][E54F2C]F[-]L", {0, 0, 400, 30});
    const Color pale = Color::Hex(0xa9b4d0);
    label->outlineOfDarkText = pale;
    DrawList2D list;
    UiPainter painter(list, {640, 360}, {1, 0}, {0, 1}, 1);
    label->Draw(painter);
    // Outlines first, then the glyphs, four vertices each.
    std::vector<Color32> outlines;
    for (std::size_t at = 0; at < 4 * 4; at += 4) outlines.push_back(list.Vertices()[at].corner.color);
    ASSERT_EQ(list.Vertices().size(), 8U * 4);
    EXPECT_EQ(outlines, (std::vector<Color32>{pale, pale, label->outlineColor, label->outlineColor}));
}

TEST_F(LabelTest, KeysGoThroughTheBinderAndMarkupCanBeOff) {
    Label::SetKeyBinder([](Ref<Label> label, std::string_view key) { label->SetText("[b]" + std::string(key)); });
    EXPECT_EQ(Theme::Body(root, "A", "OK"_key, {0, 0, 200, 30})->PlainText(), "OK");
    EXPECT_EQ(Theme::Body(root, "B", "OK"_key, {0, 0, 200, 30}).Literal()->PlainText(), "[b]OK");
}

// Japanese wraps between any two kana, but a line never begins with a small kana, the long vowel mark or a closing
// mark: the glyph before goes down with it. Only a box too narrow for three glyphs splits them anyway.
TEST(TextLayoutTest, AJapaneseLineNeverBeginsWithASmallKanaOrAClosingMark) {
    const std::string_view kNoStart[] = {"ょ", "ゃ", "ッ", "ョ", "ー", "。", "、", "」", "）"};
    for (const std::string_view text :
         {"ほうほうしましょう。", "武器召喚チケット", "ほうほうチョッキ", "ほうほうほ」です", "ほうほうほうー",
          "報酬（ダイヤ）を受け取りました、ほう。"}) {
        for (float width = 60; width <= 200; width += 20) {
            TextLayout layout;
            layout.SetText(text, true);
            layout.Wrap({.width = width + 1, .fontSize = 20});
            ASSERT_GT(layout.Lines().size(), 0u);
            for (const TextLayout::Line& line : layout.Lines() | std::views::drop(1)) {
                const std::string_view rest =
                    std::string_view(layout.Text().plain).substr(layout.Glyphs().at(line.begin).byte);
                for (const std::string_view mark : kNoStart) {
                    EXPECT_FALSE(rest.starts_with(mark)) << text << " at " << width << " wraps before " << mark;
                }
            }
        }
    }
}

// A Japanese paragraph never ends on a line of one or two characters ("す。"): the line above gives it the end of its
// own, so the paragraph keeps its lines, each within the box, and every glyph stays in its order.
TEST(TextLayoutTest, AJapaneseParagraphLeavesNoCharacterAloneOnItsLastLine) {
    for (const std::string_view text :
         {"召喚レベルが高いほど、高い等級が出ます。", "良い石ほど良いオプションが出ます。",
          "召喚レベルが高いほど、高い等級が出ます。\n良い石ほど良いオプションが出ます。"}) {
        for (float width = 100; width <= 420; width += 4) {
            TextLayout layout;
            layout.SetText(text, true);
            const bool fits = layout.Wrap({.width = width, .fontSize = 20});
            const auto& lines = layout.Lines();
            std::size_t next = 0;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const TextLayout::Line& line = lines[i];
                // A line feed is the one glyph between two lines.
                if (line.begin == next + 1) ++next;
                EXPECT_EQ(line.begin, next) << text << " at " << width;
                EXPECT_LE(line.width, width + 0.01f) << text << " at " << width;
                next = line.end;
                const bool endsParagraph =
                    line.end == layout.Glyphs().size() || layout.Text().plain[layout.Glyphs()[line.end].byte] == '\n';
                const bool wrappedAbove = i > 0 && lines[i - 1].end == line.begin;
                if (endsParagraph && wrappedAbove) {
                    EXPECT_GE(line.end - line.begin, 3u) << text << " at " << width << " ends alone on line " << i;
                }
            }
            EXPECT_EQ(next, layout.Glyphs().size()) << text << " at " << width;
            EXPECT_TRUE(fits) << text << " at " << width;
        }
    }
}

// The summons' hint eighteen glyphs wide, where "す。" alone would be its second line: the line takes the word
// "出ます。" whole from the line above, and the text keeps its size.
TEST(TextLayoutTest, TheSummonsHintEndsOnAWholeWordAtItsOwnSize) {
    TextLayout layout;
    layout.SetText("召喚レベルが高いほど、高い等級が出ます。", true);
    layout.ShrinkToFit({.width = 366, .height = 60, .fontSize = 20}, 16);
    EXPECT_EQ(layout.FontSize(), 20);
    ASSERT_EQ(layout.Lines().size(), 2u);
    EXPECT_FALSE(layout.IsCut());
    const std::string_view plain = layout.Text().plain;
    EXPECT_EQ(plain.substr(layout.Glyphs().at(layout.Lines().at(1).begin).byte), "出ます。");
}

// A Japanese line breaks between phrases, a word with the kana that end it, where a phrase fits on a line: the lock's
// toast never reads "クリアす / る". A phrase wider than its line still breaks where Japanese allows, and is not split.
TEST(TextLayoutTest, AJapaneseLineBreaksBetweenPhrases) {
    const std::vector<std::string_view> phrases = {"クリスタル", "鉱山：", "ガイドミッション", "38を",
                                                   "クリア",     "すると", "解放されます。"};
    std::string text;
    std::vector<std::size_t> phraseStarts;
    for (const std::string_view phrase : phrases) {
        phraseStarts.push_back(text.size());
        text += phrase;
    }
    // "ガイドミッション" is eight glyphs, 160 units wide at 20.
    for (float width = 161; width <= 420; width += 10) {
        TextLayout layout;
        layout.SetText(text, true);
        EXPECT_TRUE(layout.Wrap({.width = width, .fontSize = 20})) << width;
        for (const TextLayout::Line& line : layout.Lines() | std::views::drop(1)) {
            const std::size_t byte = layout.Glyphs().at(line.begin).byte;
            EXPECT_TRUE(std::ranges::find(phraseStarts, byte) != phraseStarts.end())
                << "at " << width << " a line begins inside a phrase: " << text.substr(byte);
        }
    }
    // Five glyphs wide, "解放されます。" breaks inside, and the text still fits without splitting a word.
    TextLayout narrow;
    narrow.SetText("解放されます。", true);
    EXPECT_TRUE(narrow.Wrap({.width = 101, .height = 100, .fontSize = 20}));
    EXPECT_EQ(narrow.Lines().size(), 2u);
}

// Hindi, as other scripts that part words by spaces, never ends a paragraph on one short word alone: the line above
// gives it its last word where both fit. Every glyph keeps its order, and the lines stay as many and within the box.
TEST(TextLayoutTest, AHindiParagraphEndsOnMoreThanOneShortWord) {
    const auto wordsOf = [](std::string_view line) { return std::ranges::count(line, ' ') + 1; };
    for (const std::string_view text :
         {"क्रिस्टल खदान: खोलने के लिए गाइड मिशन 38 पूरा करें।", "कृपया सर्वर 1 पर अपना खाता लिंक करें।"}) {
        int pulled = 0;
        for (float width = 120; width <= 420; width += 6) {
            TextLayout layout;
            layout.SetText(text, true);
            layout.Wrap({.width = width, .fontSize = 20});
            const auto& lines = layout.Lines();
            ASSERT_FALSE(lines.empty());
            const std::string_view plain = layout.Text().plain;
            const auto textOf = [&](const TextLayout::Line& line) {
                const std::size_t begin = layout.Glyphs().at(line.begin).byte;
                const std::size_t end =
                    line.end < layout.Glyphs().size() ? layout.Glyphs().at(line.end).byte : plain.size();
                return plain.substr(begin, end - begin);
            };
            std::size_t next = 0;
            for (const TextLayout::Line& line : lines) {
                EXPECT_GE(line.begin, next) << text << " at " << width;
                EXPECT_LE(line.width, width + 0.01f) << text << " at " << width;
                next = line.end;
            }
            EXPECT_EQ(next, layout.Glyphs().size()) << text << " at " << width;
            if (lines.size() < 2) continue;
            const std::string_view last = textOf(lines.back());
            const std::string_view above = textOf(lines[lines.size() - 2]);
            if (wordsOf(last) > 1) ++pulled;
            // One word alone is left only where it is long, or where the line above has one word to give.
            EXPECT_TRUE(wordsOf(last) > 1 || lines.back().width >= width / 3 || wordsOf(above) == 1)
                << text << " at " << width << " ends on \"" << last << "\" alone";
        }
        EXPECT_GT(pulled, 0) << text;
    }
    // A Latin paragraph keeps its lines as they are, a short last word too.
    bool latinAlone = false;
    for (float width = 200; width <= 400; width += 4) {
        TextLayout latin;
        latin.SetText("brave knight of the meadow ok", true);
        latin.Wrap({.width = width, .fontSize = 20});
        const std::string_view plain = latin.Text().plain;
        latinAlone = latinAlone || plain.substr(latin.Glyphs().at(latin.Lines().back().begin).byte) == "ok";
    }
    EXPECT_TRUE(latinAlone);
}

// A katakana word is wrapped as a word of a spaced script is: whole, on the next line, where it fits on one. Only a box
// too narrow for the word splits it, and a label shrinks its font first.
TEST(TextLayoutTest, AKatakanaWordStaysWholeOnItsLine) {
    const auto isKatakana = [](char32_t c) { return c >= U'\u30A1' && c <= U'\u30FF' && c != U'\u30FB'; };
    for (const std::string_view text :
         {"武器召喚チケットを受け取る", "ハンドシューズ・ブーツ", "召喚スクロールを使う", "装備のコレクション"}) {
        for (float width = 170; width <= 300; width += 10) {
            TextLayout layout;
            layout.SetText(text, true);
            layout.Wrap({.width = width, .fontSize = 20});
            const std::u32string wide = DecodeUtf8(layout.Text().plain);
            for (const TextLayout::Line& line : layout.Lines() | std::views::drop(1)) {
                const std::size_t at =
                    DecodeUtf8(layout.Text().plain.substr(0, layout.Glyphs().at(line.begin).byte)).size();
                EXPECT_FALSE(isKatakana(wide.at(at - 1)) && isKatakana(wide.at(at)))
                    << text << " at " << width << " splits its word at " << at;
            }
        }
    }
}

TEST_F(LabelTest, ALabelTooNarrowForAKatakanaWordShrinksItRatherThanSplitIt) {
    const Ref<Label> label = Theme::Body(root, "Word", "ハンドシューズ", {0, 0, 140, 60});
    label->SetFontSize(22);
    EXPECT_EQ(label->LineCount(), 1);
    EXPECT_LT(label->FinalFontSize(), 22);
    EXPECT_GE(label->FinalFontSize(), 16);

    // Where keeping it whole would take it under the least size that reads, it breaks as Japanese allows instead.
    label->SetSize({80, 60});
    EXPECT_GE(label->FinalFontSize(), 16);
    ASSERT_EQ(label->LineCount(), 2);
    EXPECT_FALSE(label->IsCut());
}

}  // namespace
}  // namespace vorlane
