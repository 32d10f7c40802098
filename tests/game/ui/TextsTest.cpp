/*
 * Checks how texts are looked up: by key and language in UiManager, with a fallback wording in
 * UiText, and as composed lines of stat bonuses. Lookups read the shared text table and the stored
 * language, so a test changes those first and compares the returned strings.
 */
#include <gmock/gmock.h>

#include <utility>
#include <vector>

#include "engine/Missing.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using UiTextsTest = GameTest;

TEST_F(UiTextsTest, ALanguageWithoutTheTextFallsBackToEnglishAndLogsAreKorean) {
    // Every language has its word for this one now; a text that one of them lacks is made here, once the language's
    // texts are read in.
    Preferences::SetInt("LANGUAGE", 21);  // Italian
    EXPECT_EQ(UiManager::GetText("Yes"), "Sì");
    // The row is shared and const; the cast allows its Italian text to be emptied, so that the
    // next lookup has to fall back.
    const_cast<Tables::TextKey*>(Tables::TextKey::Get("Yes"))->TitleTextIt.clear();
    EXPECT_EQ(UiManager::GetText("Yes"), "Yes");
    EXPECT_EQ(UiManager::GetText("Yes", true), "예");
    // Three results joined, so that a single comparison fails if one of them is not empty. The
    // grades 0 and 12 below are checked in the same way.
    EXPECT_EQ(UiManager::GetText("0") + UiManager::GetText("") + UiManager::GetText("NoSuchKey"), "");
    EXPECT_EQ(UiManager::GetGradeColor(3, "{0}"), "[5b92f3]{0}[-]");
    EXPECT_EQ(UiManager::GetGradeColor(0, "a") + UiManager::GetGradeColor(12, "a"), "");
}

TEST_F(UiTextsTest, AWordingBesideAKeyWithoutARowIsReportedAndAnOptionalTextIsNot) {
    // The wording shows English to every other language, which scripted runs fail on.
    Missing::Take();
    EXPECT_EQ(UiText::Get("NoSuchKey", "없음", "None"), "None");
    EXPECT_EQ(UiText::Get("", "없음", "None"), "None");
    EXPECT_EQ(UiText::Optional("NoSuchKey"), "");
    EXPECT_EQ(Missing::Take(), std::vector<std::string>{"text \"NoSuchKey\""});
    // The key has a row, so its text wins over the wording, here empty, and nothing is reported.
    EXPECT_EQ(UiText::Get("Yes", "", ""), UiManager::GetText("Yes"));
    EXPECT_EQ(UiText::Optional("Yes"), UiManager::GetText("Yes"));
    EXPECT_TRUE(Missing::Take().empty());
}

TEST_F(UiTextsTest, TheEquipmentHelpSendsThePlayerToScreensByTheirOwnNames) {
    // Each help paragraph, and the labels of the tab, window and buttons that it points to.
    const std::vector<std::pair<const char*, std::vector<const char*>>> pointers = {
        {"UI_EQ_HELP_COSTUME", {"UI_CHARINFO_HERO"}},
        {"UI_EQ_HELP_NOTE", {"UI_CHARINFO_TITLE", "UI_CHARINFO_DETAILS"}},
        {"UI_EQ_HELP_DUP", {"HUD_ALLIES"}},
        {"UI_EQ_HELP_SUB_DUP", {"HUD_ALLIES"}},
    };
    for (const bool korean : {false, true}) {
        for (const auto& [help, labels] : pointers) {
            for (const char* label : labels) {
                EXPECT_THAT(UiManager::GetText(help, korean), ::testing::HasSubstr(UiManager::GetText(label, korean)))
                    << help << " names " << label << (korean ? " in Korean" : "");
            }
        }
    }
}

TEST_F(UiTextsTest, RetentionLinesGrowWithLevelAndAwakening) {
    Tables::BuffData buff;
    buff.referenceStat = {1, 2};
    buff.coefficientMin = {0.1f, 1000};
    buff.AddCoefficient = {0.01f, 0};
    buff.AwakeningCoefficient = {0.005f, 0};
    buff.AddcoefficientValue = {0, 10};
    buff.AwakeningcoefficientValue = {0, 100};
    const std::string first = UiManager::GetText("StatIndex_1");
    const std::string second = UiManager::GetText("StatIndex_2");

    MercenaryInfo mercenary;
    mercenary.Level = 5;
    mercenary.AwakenCount = 1;
    // At level 5 with one awakening the second stat is 1000 + 5 x 10 + 1 x 100 = 1,150. The first
    // is 0.1 + 5 x 0.01 + 1 x 0.005 = 0.155, cut to 0.1 and not rounded up.
    EXPECT_EQ(UiManager::ReturnRetentionOptionTxt(mercenary, &buff),
              first + " [71f33e]0.1[-]\n" + second + " [71f33e]1,150[-]");

    // With this type the same 0.155 reads as 15.5 percent, and only the first stat is listed.
    buff.valueType = 1;
    EXPECT_EQ(UiManager::ReturnRetentionOptionTxt(SkillInfo{.level = 5, .AwakenCount = 1}, &buff),
              first + " [71f33e]15.5[-]%");
    EXPECT_EQ(UiManager::ReturnRetentionOptionTxt(InvenItem(), &buff), "");
    EXPECT_EQ(UiManager::ReturnRetentionOptionTxt(InvenItem(), nullptr), "");
    // The four calls above log one error between them.
    EXPECT_EQ(TakeLoggedErrors().size(), 1U);
}

}  // namespace
}  // namespace vorlane
