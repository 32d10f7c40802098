#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "game/foundation/util/ShownEnglish.h"
#include "platform/Device.h"
#include "platform/Preferences.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using ShownEnglishTest = GameTest;
using Words = std::vector<std::string>;

void Choose(SystemLanguage language) {
    Preferences::SetInt("LANGUAGE", static_cast<int>(language));
}

TEST_F(ShownEnglishTest, OnlyALanguageOfAnotherScriptCanTellEnglish) {
    for (const SystemLanguage language : {SystemLanguage::Russian, SystemLanguage::Japanese, SystemLanguage::Thai,
                                          SystemLanguage::Korean, SystemLanguage::Hindi}) {
        Choose(language);
        EXPECT_TRUE(ShownEnglish::Applies()) << EnumName(language);
    }
    for (const SystemLanguage language :
         {SystemLanguage::English, SystemLanguage::German, SystemLanguage::Vietnamese}) {
        Choose(language);
        EXPECT_FALSE(ShownEnglish::Applies()) << EnumName(language);
    }
}

TEST_F(ShownEnglishTest, FindsTheWordsThatNeitherTheLanguagesTextsNorTheFixedLiteralsHold) {
    Choose(SystemLanguage::Russian);
    const ShownEnglish russian;
    const struct {
        const char* shown;
        Words english;
    } cases[] = {
        {"Забрать", {}},
        {"Near", {"Near"}},
        {"Claim Забрать Claim, Today's Goal", {"Claim", "Today", "Goal"}},
        // The fixed literals and the words that the language's own texts keep, such as the hero's name.
        {"Lv.12 Искатель", {}},
        {"Vorlane атакует", {}},
        {"Без эффектов: ВЫКЛ", {}},
        // The summons' banner and its effect switch speak the language as every other text does.
        {"MERCENARY\nEQUIPMENT", {"MERCENARY", "EQUIPMENT"}},
        {"Без эффектов OFF", {"OFF"}},
        {"Сила ★★☆☆☆\nHP ×1.1\nАТК ×1", {}},
        // Ids and codes, other languages in Latin letters, and single letters are no English words.
        {"LOCAL_2EFE76F2005F", {}},
        {"+ 300Exp x10 1.2K", {}},
        {"Français Türkçe Tiếng Việt", {}},
        // A unit that the language writes in its own letters is English here.
        {"60 FPS", {"FPS"}},
    };
    for (const auto& [shown, english] : cases) EXPECT_EQ(russian.Words(shown), english) << shown;

    // Where the language's texts keep the unit, it is the language's own.
    Choose(SystemLanguage::Japanese);
    EXPECT_EQ(ShownEnglish().Words("60 FPS"), Words{});
    EXPECT_EQ(ShownEnglish().Words("受け取るClaim"), Words{"Claim"});
}

}  // namespace
}  // namespace vorlane
