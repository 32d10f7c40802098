#pragma once

#include <array>

#include "platform/Device.h"

namespace vorlane {

/// The sixteen languages the game is written in, English first. A test that looks at a screen in every language
/// walks this list.
inline constexpr std::array<SystemLanguage, 16> kGameLanguages = {SystemLanguage::English,
                                                                  SystemLanguage::Korean,
                                                                  SystemLanguage::Japanese,
                                                                  SystemLanguage::ChineseSimplified,
                                                                  SystemLanguage::ChineseTraditional,
                                                                  SystemLanguage::German,
                                                                  SystemLanguage::Spanish,
                                                                  SystemLanguage::French,
                                                                  SystemLanguage::Indonesian,
                                                                  SystemLanguage::Vietnamese,
                                                                  SystemLanguage::Thai,
                                                                  SystemLanguage::Portuguese,
                                                                  SystemLanguage::Turkish,
                                                                  SystemLanguage::Russian,
                                                                  SystemLanguage::Hindi,
                                                                  SystemLanguage::Italian};

/// Their short names, in the same order, as a test of each language is named.
inline constexpr std::array<const char*, 16> kLanguageCodes = {"en", "ko", "ja", "zh_chs", "zh_cht", "de", "es", "fr",
                                                               "id", "vi", "th", "pt",     "tr",     "ru", "hi", "it"};

}  // namespace vorlane
