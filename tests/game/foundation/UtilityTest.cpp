/*
 * Tests the helpers that turn numbers, keys and words into what the player reads, then a few small
 * tools: JSON reading, rounded waits, signing out, singletons and a dictionary rebuilt from lists.
 * Most text tests first store a language through Speak and then call the helper, which looks that
 * preference up. Tables set by a test supply the texts and the prohibited words. The language, the
 * tables and several flags are shared state and not locals, so a test sets what it depends on
 * before it checks.
 */
#include "game/foundation/util/Utility.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/Format.h"
#include "engine/FrameLoop.h"
#include "game/actions/NetworkManager.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/util/SerializableDictionary.h"
#include "game/foundation/util/Singleton.h"
#include "game/foundation/util/UiString.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/UtilityJson.h"
#include "game/foundation/util/WaitCache.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/GameTest.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

// Stores the language under the key that Utility reads. The next call already follows it, so a
// test can switch languages midway.
void Speak(SystemLanguage language) {
    Preferences::SetInt(Utility::kLanguageKey, ToInt(language));
}

// A power text keeps the two highest groups that are not zero and cuts the rest off without
// rounding. 12,345,678 gives "12M 345K" and drops 678, while 1e12 + 5 skips the empty groups
// between and gives "1T 5". Korean and Chinese group by four digits: 123,456,789 is 1억 2345만, with
// 6789 dropped. Negative values and NaN show as "0".
TEST(UtilityTest, PowerTextsShowTheTwoHighestGroups) {
    using enum SystemLanguage;
    const struct {
        SystemLanguage language;
        double value;
        const char* text;
    } cases[] = {
        {English, -4, "0"},
        {English, NAN, "0"},
        {English, 999.9, "999"},
        {English, 12'345'678, "12M 345K"},
        {English, 1e12 + 5, "1T 5"},
        {English, 1e15, "1,000T"},
        {English, 9e18, "9Qi"},
        {English, 9.5e18, "9Qi 500Qa"},
        {English, INFINITY, "∞"},
        {Korean, 123'456'789, "1억 2345만"},
        {Korean, 1e8, "1억"},
        {Korean, 2.5e20, "2해 5000경"},
        {Chinese, 12'340'000, "1,234萬"},
    };
    for (const auto& [language, value, text] : cases) {
        Speak(language);
        EXPECT_EQ(Utility::ToPowerString(value), text);
    }
    Speak(English);
    // A signed whole number stays with T as its highest unit: 9,223,372,036,854,775,807 is
    // 9,223,372 trillion and 36 billion. The double 9.5e18 above moves on to Qi and Qa.
    EXPECT_EQ(Utility::ToPowerString(INT64_MAX), "9,223,372T 36B");

    // Gold and experience are unsigned: beyond the signed range they take the real form, whole.
    for (const auto& [language, text] : {std::pair(English, "18Qi 446Qa"), {Korean, "1,844경 6744조"}}) {
        Speak(language);
        // UINT64_MAX is about 1.8447e19. That is 18Qi 446Qa by thousands, and 1,844 times 1e16
        // plus 6744 times 1e12 in Korean units.
        EXPECT_EQ(Utility::ToPowerString(UINT64_MAX), text);
        EXPECT_EQ(Utility::PowerText(UINT64_MAX), text);
    }
}

TEST(UtilityTest, TextsFallBackToEnglishAndThenToTheCaller) {
    SetTable(
        "TextKey",
        R"({"Hi": {"Description": "안녕", "Eng": "Hello", "TitleTextZh_cht": "你好"}, "Bye": {"Description": "잘 가"}})");

    // Neither language has a text in these rows. "Hi" falls back to its Eng column, and "Bye",
    // which has only the Korean Description, falls back to the caller's English text.
    for (const SystemLanguage language : {SystemLanguage::Japanese, SystemLanguage::Chinese}) {
        Speak(language);
        EXPECT_EQ(UiText::Get("Hi", "ko", "en"), "Hello");
        EXPECT_EQ(UiText::Get("Bye", "ko", "en"), "en");
    }
    // The loop left the language at Chinese, which has no notice code of its own and so gives
    // "en".
    EXPECT_EQ(Utility::GetLangForNotice(), "en");
    Speak(SystemLanguage::ChineseTraditional);
    EXPECT_EQ(Utility::GetText("Hi"), "你好");
    Speak(SystemLanguage::Korean);
    EXPECT_EQ(Utility::GetText("Hi"), "안녕");
    // For a key without a row the spoken language picks between the caller's two texts, so Korean
    // gets the first.
    EXPECT_EQ(UiText::Get("Unknown", "ko", "en"), "ko");
    // The rows above do not hold this key, and the text comes back in English although Korean is
    // set.
    EXPECT_EQ(Utility::GetTitleText("Title_UI_Network_Delayed"), "Network Error. \nPlease try again in a moment.");
}

TEST(UtilityTest, EachServiceNamesTheLanguageByItsOwnCodes) {
    using enum SystemLanguage;
    struct Case {
        SystemLanguage language;
        const char* notice;
        const char* push;
        const char* chat;
        const char* newbie;
    };
    // The services cover different languages. Hindi and Italian have notice and chat codes but get
    // "en" as push topic, and plain Chinese counts as Chinese only for chat. The last case casts a
    // bare number, which gets English everywhere.
    for (const Case& c :
         {Case{Korean, "ko", "ko", "ko", "뉴비"}, Case{ChineseSimplified, "zh-chs", "zh_cn", "zh-CN", "新手"},
          Case{ChineseTraditional, "zh-cht", "zh_tw", "zh-CN", "新手"}, Case{Chinese, "en", "en", "zh-CN", "Newbie"},
          Case{Portuguese, "pt", "pt", "pt", "Novato"}, Case{Hindi, "hi", "en", "hi", "Newbie"},
          Case{Italian, "it", "en", "it", "Newbie"}, Case{English, "en", "en", "en", "Newbie"},
          Case{static_cast<SystemLanguage>(1), "en", "en", "en", "Newbie"}}) {
        Speak(c.language);
        EXPECT_EQ(Utility::GetLangForNotice(), c.notice) << ToInt(c.language);
        EXPECT_EQ(Utility::LanguagePushTopic(), c.push) << ToInt(c.language);
        EXPECT_EQ(Utility::LanguageChatCode(), c.chat) << ToInt(c.language);
        EXPECT_EQ(Utility::LanguageNewbieTag(), c.newbie) << ToInt(c.language);
    }
}

TEST(UtilityTest, NumbersInGroupsReadAsEachLanguageWritesThemAndTheRestStayPlain) {
    using enum SystemLanguage;
    struct Case {
        SystemLanguage language;
        const char* thousands;  ///< 1234
        const char* millions;   ///< 1234567
        const char* decimals;   ///< 1234.5 with grouping
    };
    // Spanish marks thousands only from five digits on, so 1234 stays plain and 12345 becomes
    // "12.345". French and Russian group with a no-break space, which an ordinary space would not
    // match. Hindi groups the last three digits and then pairs, as in 12,34,567.
    for (const Case& c : {
             Case{English, "1,234", "1,234,567", "1,234.50"},
             Case{Korean, "1,234", "1,234,567", "1,234.50"},
             Case{Japanese, "1,234", "1,234,567", "1,234.50"},
             Case{ChineseSimplified, "1,234", "1,234,567", "1,234.50"},
             Case{ChineseTraditional, "1,234", "1,234,567", "1,234.50"},
             Case{Thai, "1,234", "1,234,567", "1,234.50"},
             Case{German, "1.234", "1.234.567", "1.234,50"},
             Case{Italian, "1.234", "1.234.567", "1.234,50"},
             Case{Portuguese, "1.234", "1.234.567", "1.234,50"},
             Case{Turkish, "1.234", "1.234.567", "1.234,50"},
             Case{Indonesian, "1.234", "1.234.567", "1.234,50"},
             Case{Vietnamese, "1.234", "1.234.567", "1.234,50"},
             Case{Spanish, "1234", "1.234.567", "1234,50"},
             Case{French, "1\u00A0234", "1\u00A0234\u00A0567", "1\u00A0234,50"},
             Case{Russian, "1\u00A0234", "1\u00A0234\u00A0567", "1\u00A0234,50"},
             Case{Hindi, "1,234", "12,34,567", "1,234.50"},
         }) {
        Speak(c.language);
        const int language = ToInt(c.language);
        EXPECT_EQ(Format("{0:#,0}", 1234), c.thousands) << language;
        EXPECT_EQ(Format("{0:N0}", 1234567), c.millions) << language;
        EXPECT_EQ(Format("{0:N2}", 1234.5), c.decimals) << language;
        // The minus sign stays directly before the digits, after the text that precedes the
        // placeholder.
        EXPECT_EQ(Format("x {0:#,0}", -1234567), std::string("x -") + c.millions) << language;
        // Plain numbers, as the rates and the texts that are read back, keep the point and no marks.
        EXPECT_EQ(Format("{0:0.#}", 1234.5), "1234.5") << language;
        EXPECT_EQ(Format("{0}|{1:F2}", 1234567, 0.5), "1234567|0.50") << language;
        // Under a thousand a whole number takes no mark, and reads as the same number given as a fraction.
        for (const int small : {0, 7, 999, 1000, -1, -999, -1000}) {
            // Compares the whole-number path with the floating-point one on both sides of the
            // first mark, at 999 and 1000, and for the negatives.
            EXPECT_EQ(Format("{0:#,0}", small), Format("{0:#,0}", static_cast<double>(small))) << language << small;
        }
    }
    Speak(Hindi);
    EXPECT_EQ(Format("{0:#,0}", 1234567890), "1,23,45,67,890");
    Speak(Spanish);
    EXPECT_EQ(Format("{0:#,0}", 12345), "12.345");
    // The language is a stored preference, so it would otherwise stay Spanish once this test ends.
    Speak(English);
}

TEST(UtilityTest, ATitleLabelWaitsForItsText) {
    UiString::Install();
    const Ref<Label> label = Node::Create("Caption")->Add<Label>();
    // The key is given with spaces, while the table row below is named "TouchToStart".
    label->SetTextKey("Touch To Start");
    FrameLoop::Step(0.02, false);
    EXPECT_EQ(label->Text(), "Loading Text");

    SetTable("TitleTextKey", R"({"TouchToStart": {"TitleTextEng": "Go"}})");
    // The label takes its text on the next frame once the row and this flag are set, without a
    // second SetTextKey.
    DataTableLoader::LoadedTitleSceneTable = true;
    FrameLoop::Step(0.02, false);
    EXPECT_EQ(label->Text(), "Go");
}

// Gives each test one nickname list and one chat list, with words in columns by language. The
// second argument of HaveProhibitedWords picks the list: true for nicknames, false for chat.
class WordFilterTest : public testing::Test {
protected:
    WordFilterTest() {
        // The flag is static and one test turns it off, so it is set again for each test.
        Utility::ChatFilterEnabled = true;
        SetTable("ProhibitedWords_Nick", R"({"1": {"Eng": "abc", "T_Cn": "壞蛋"}, "2": {"Kr": "바보"}})");
        SetTable("ProhibitedWords_Chat", R"({"1": {"Eng": "Ärger", "T_Cn": "笨蛋"}})");
    }
};

TEST_F(WordFilterTest, IgnoresSpacingAndCase) {
    Speak(SystemLanguage::English);
    // Without its space and in lower case the text is "xabcx", which holds "abc". A hyphen is not
    // skipped, so "ab-c" passes, and the Korean word passes because English is set.
    EXPECT_TRUE(Utility::HaveProhibitedWords("xAB cx", true));
    EXPECT_FALSE(Utility::HaveProhibitedWords("ab-c 바보", true));
    // Case is ignored beyond ASCII too: the list has "Ärger" with a capital.
    EXPECT_TRUE(Utility::HaveProhibitedWords("viel är ger", false));

    // The switch turns off the chat check alone; nicknames are still checked.
    Utility::ChatFilterEnabled = false;
    EXPECT_FALSE(Utility::HaveProhibitedWords("ärger", false));
    EXPECT_TRUE(Utility::HaveProhibitedWords("abc", true));
}

TEST_F(WordFilterTest, AChangeOfLanguageChecksTheNewLanguagesWords) {
    Speak(SystemLanguage::English);
    // This call makes the English words the ones last used, so the second check fails if they are
    // kept after the language changes.
    EXPECT_FALSE(Utility::HaveProhibitedWords("바보야", true));
    Speak(SystemLanguage::Korean);
    EXPECT_TRUE(Utility::HaveProhibitedWords("바보야", true));
}

TEST_F(WordFilterTest, TraditionalChineseUsesItsOwnLists) {
    Speak(SystemLanguage::ChineseTraditional);
    EXPECT_TRUE(Utility::HaveProhibitedWords("大壞蛋", true));
    EXPECT_TRUE(Utility::HaveProhibitedWords("笨蛋", false));
}

TEST(UtilityTest, CleansNicknamesAndChatLines) {
    // Whole Hangul syllables, Latin letters, digits and spaces stay. The single jamo ㄱ and ㅣ and
    // the exclamation mark go.
    EXPECT_EQ(Utility::NickNameLimitChar("가ㄱ나! Z9ㅣ"), "가나 Z9");
    // Tabs and line breaks are removed, while this emoji stays.
    EXPECT_EQ(Utility::RemoveEmojiOfString("a\tb\n😀"), "ab😀");
}

TEST(UtilityTest, OnlyTheStrictJsonReaderFailsOnABadMember) {
    const Json object = Json::Object({{"count", 4}, {"word", "many"}});
    EXPECT_EQ(Utility::GetValue(object, "count", 1), 4);
    // A member of the wrong type gives the fallback here; the strict reader below throws for the
    // same member.
    EXPECT_EQ(Utility::GetValue(object, "word", 1), 1);
    // Keys are case-sensitive, so "Count" is absent, and even the strict reader answers an absent
    // key with the fallback.
    EXPECT_EQ(Utility::GetDeserializedObject(object, "Count", 1), 1);
    EXPECT_THROW(Utility::GetDeserializedObject(object, "word", 1), std::runtime_error);
}

TEST(UtilityTest, WaitsAreRoundedToSteps) {
    // The steps are 0.05 seconds, and a half goes to the even step: 0.025 is half a step and
    // becomes 0, 0.075 is one and a half and becomes two. A negative wait becomes 0.
    for (const auto& [asked, given] : {std::pair(-1.0F, 0.0F), {0.025F, 0.0F}, {0.075F, 0.1F}, {0.26F, 0.25F}}) {
        EXPECT_FLOAT_EQ(WaitCache::Get(asked).seconds, given) << asked;
    }
}

using SignOutTest = BareGameTest;

TEST_F(SignOutTest, ForgetsTheUserAtOnceAndGoesOnASecondLater) {
    SignInAsGuest();
    Preferences::SetString("LOGIN_PLATFORM", "guest");
    // Set to true first, so that finding it false later shows that signing out cleared it.
    NetworkManager::Instance()->canUseNetwork = true;

    bool wentOn = false;
    StartGlobal(Utility::SignOut([&] { wentOn = true; }));
    // Stops short of the full second: the user is already gone, but the callback must not have
    // run. The next 0.2 seconds pass the mark.
    RunSeconds(0.9);
    EXPECT_EQ(Cloud::Auth().CurrentUser(), nullptr);
    EXPECT_EQ(Preferences::GetString("LOGIN_PLATFORM"), "");
    EXPECT_FALSE(NetworkManager::Instance()->canUseNetwork);
    EXPECT_FALSE(wentOn);
    RunSeconds(0.2);
    EXPECT_TRUE(wentOn);
}

class Treasury : public SingletonGameObject<Treasury> {};

TEST(SingletonTest, KeepsExactlyOneInstance) {
    // Existing only looks, while Instance creates the object when there is none, on a node named
    // after the class.
    EXPECT_FALSE(Treasury::Existing());
    const Ref<Treasury> first = Treasury::Instance();
    EXPECT_EQ(first->node->Name(), "Treasury");

    const Ref<Node> duplicate = Node::Create("Second");
    duplicate->Add<Treasury>();
    // The second component takes its whole node with it, so the reference to that node turns
    // false.
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(Treasury::Instance(), first);

    first->node->Destroy();
    // Once the instance is destroyed, asking again makes a new one instead of returning the dead
    // one.
    EXPECT_TRUE(Treasury::Instance());
    EXPECT_EQ(Scene::FindAll<Treasury>().size(), 1U);
}

TEST(SerializableDictionaryTest, RebuildsUpToARepeatedKey) {
    SerializableDictionary<int, char> letters;
    letters.Add(9, 'z');
    // Four keys stand against no values yet, so the rebuild is refused and the entry under 9
    // stays.
    letters.g_InspectorKeys = {1, 2, 2, 3};
    letters.OnAfterDeserialize();
    EXPECT_EQ(letters.Keys(), std::vector{9}) << "lists of unequal length change nothing";

    letters.g_InspectorValues = {'a', 'b', 'c', 'd'};
    letters.OnAfterDeserialize();
    // The rebuild replaces the old entry and stops at the second 2, keeping 1 with 'a' and 2 with
    // 'b'. Key 3 comes after the repeat and is left out.
    EXPECT_EQ(letters.Values(), (std::vector{'a', 'b'}));
}

}  // namespace
}  // namespace vorlane
