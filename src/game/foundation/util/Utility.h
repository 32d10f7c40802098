#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/OrderedMap.h"
#include "base/RunState.h"
#include "engine/Routine.h"
#include "platform/Device.h"

namespace vorlane {

class Json;

/// The three scenes of a run.
enum class SCENE { NONE = 0, TITLE = 1, LOADING = 2, INGAME = 3 };

/// Routines shared by the whole game: texts, big numbers, the word filter, and leaving the session.
class Utility {
public:
    /// Prohibited words by their first character.
    using WordIndex = OrderedMap<char32_t, std::vector<std::string>>;

    /// The preference that holds the player's language.
    static constexpr const char* kLanguageKey = "LANGUAGE";
    /// How many number groups a power text shows.
    static constexpr int POWER_MAX_GROUPS = 2;
    /// The decimals that `AsWritten` keeps.
    static constexpr int kWrittenDecimals = 4;

    /// Each scene sets this when it starts.
    static constinit inline SCENE nowScene = SCENE::TITLE;
    /// The language of notices, from `GetLangForNotice`; set at the title and when the language changes.
    static inline std::string langForNotice;
    /// Whether chat lines are checked for prohibited words. Nicknames always are.
    static constinit inline bool ChatFilterEnabled = true;
    static inline const bool kKept = RunState::Keep(nowScene, langForNotice, ChatFilterEnabled);

    // ---- Texts (UtilityTexts.cpp) ----

    /// The player's language, or the device's until one is chosen.
    static SystemLanguage Language();
    /// A `TextKey` text in the player's language, else in English; empty for an unknown key.
    static std::string GetText(std::string_view key);
    /// The same from `TitleTextKey`.
    static std::string GetTitleText(std::string_view key);
    /// The player's language as notices name it: "ko", "zh-chs", "en"...
    static std::string GetLangForNotice();
    /// The player's language as push topics name it: "ko", "zh_cn", "zh_tw", "en"...
    static std::string LanguagePushTopic();
    /// The player's language as chat names it: "ko", "zh-CN" for either Chinese script, "en"...
    static std::string LanguageChatCode();
    /// The tag beside a chatter without a rank, in the player's language.
    static std::string LanguageNewbieTag();
    /// A number already written, with the percent sign where the player's language sets it and spaced as it spaces
    /// it: "58.93%", "58,93 %" with a space that never breaks, "%58,93". Colour marks around the number stay on it.
    static std::string PercentText(std::string_view number);
    /// A share in percent written by the pattern, as `ToText` writes it, then with its sign: `PercentText(58.93,
    /// "#,0.00")`.
    static std::string PercentText(double percent, std::string_view pattern = "#,0.##");

    /// Fills a composite format; a malformed one is returned as it is.
    template <class... Args>
    static std::string FmtSafe(std::string_view format, const Args&... args) {
        return Format(format, args...);
    }

    // ---- Big numbers (UtilityNumbers.cpp) ----

    /// A table's float as the decimal that it stands for, for a text: 0.15f x 100 is 15.000001 as a float and
    /// shows as 15. No table value has more than four decimals.
    static double AsWritten(float value) { return RoundHalfEven(static_cast<double>(value), kWrittenDecimals); }

    /// The two highest groups in the units of the player's language: "12M 345K", "1억 2345만".
    static std::string ToPowerString(std::int64_t value);
    /// From this value on a real one is written in the language's largest units, "9Qi 223Qa", not as a whole number.
    static constexpr double kRealPowerFrom = 9e18;
    static std::string ToPowerString(double value);
    /// Whether the player's language counts big numbers in groups of ten thousand (만, 万), not of a thousand.
    static bool GroupsByTenThousand();
    template <std::integral T>
    static std::string ToPowerString(T value) {
        if (std::in_range<std::int64_t>(value)) return ToPowerString(static_cast<std::int64_t>(value));
        return ToPowerString(static_cast<double>(value));
    }

    /// A combat power as the interface shows it: scaled by the power model's unit, then grouped.
    static std::string PowerText(std::int64_t value);
    static std::string PowerText(double value);
    template <std::integral T>
    static std::string PowerText(T value) {
        if (std::in_range<std::int64_t>(value)) return PowerText(static_cast<std::int64_t>(value));
        return PowerText(static_cast<double>(value));
    }

    // ---- The word filter (UtilityWords.cpp) ----

    /// Whether the text contains a prohibited word, whatever its spacing and letter case.
    static bool HaveProhibitedWords(std::string_view text, bool isNickName);
    /// Loads the word tables and builds both indexes, once for each language that the player chooses.
    static void EnsureProhibitedLoaded();
    /// Rebuilds one index from the column of the player's language.
    static void SetProhibitedwordForNick();
    static void SetProhibitedwordForChat();
    static void SetDictionaryProhibited(WordIndex& index, const std::vector<std::string>& words);

    /// Keeps only letters, digits and white space, and drops lone Korean consonants and vowels.
    static std::string NickNameLimitChar(std::string_view text);
    /// Drops control characters.
    static std::string RemoveEmojiOfString(std::string_view text);

    // ---- Leaving the session (app/title/UtilitySession.cpp) ----

    static void QuitApplication();
    /// Stops the session, then starts the program again.
    static void RestartApplication();
    /// Halts the battle and cuts the account off from the network.
    static void InitInfo();
    /// Forgets the sign-in, waits a second, then runs `after`.
    static Routine SignOut(std::function<void()> after = nullptr);
    /// Signs the cloud user out, whatever the provider.
    static void SignOutFlatform();

    // ---- Members of JSON objects (include UtilityJson.h to call these) ----

    /// The member as a T; `fallback` when it is missing or does not convert.
    template <class T>
    static T GetValue(const Json& object, std::string_view key, T fallback = T());
    /// The member as a T; `fallback` when it is missing. Throws std::runtime_error when it does not convert.
    template <class T>
    static T GetDeserializedObject(const Json& object, std::string_view key, T fallback = T());
};

}  // namespace vorlane
