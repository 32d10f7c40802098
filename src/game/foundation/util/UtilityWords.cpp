/*
 * Checks texts against the prohibited words of the player's language and strips unwanted
 * characters from what players type. A check first makes sure that the two indexes, one for
 * nicknames and one for chat, match the current language and tables, and rebuilds both if not. The
 * indexes live in one shared filter and group the words by first character, so that a whole group
 * can be passed over at once.
 */
#include <algorithm>

#include "base/Strings.h"
#include "base/Unicode.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/TextTables.h"
#include "game/foundation/util/Utility.h"

namespace vorlane {

namespace {

struct WordFilter {
    Utility::WordIndex prohibitedWordDic_Chat;
    Utility::WordIndex prohibitedWordDic_Nick;
    bool prohibitedBuilt = false;
    /// The language whose columns the indexes hold: a change of language in play must not leave its words unchecked.
    SystemLanguage builtLanguage = SystemLanguage::English;
    /// The row sets that the indexes were built from. Rows are never freed, so a reloaded table has a new address.
    const void* builtNickRows = nullptr;
    const void* builtChatRows = nullptr;
};

WordFilter& Filter() {
    static WordFilter filter;
    return filter;
}

// Both word tables name their columns alike, so one template serves them. A language without a
// case, such as Thai or Russian, is checked against the English words.
template <class Row>
std::string Row::* ColumnOf(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Korean: return &Row::Kr;
        case SystemLanguage::Japanese: return &Row::Jp;
        case SystemLanguage::ChineseSimplified: return &Row::S_Cn;
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseTraditional: return &Row::T_Cn;
        case SystemLanguage::German: return &Row::De;
        case SystemLanguage::Spanish: return &Row::Es;
        case SystemLanguage::French: return &Row::Fr;
        default: return &Row::Eng;
    }
}

template <class Row>
std::vector<std::string> WordsOfPlayersLanguage() {
    const auto column = ColumnOf<Row>(Utility::Language());
    std::vector<std::string> words;
    for (const Row& row : Row::data()) words.push_back(row.*column);
    return words;
}

// Works on code points, not bytes, so the predicate sees whole characters and no UTF-8 sequence is
// cut in half.
template <class Predicate>
std::string Without(std::string_view text, Predicate unwanted) {
    std::u32string codePoints = DecodeUtf8(text);
    std::erase_if(codePoints, unwanted);
    return EncodeUtf8(codePoints);
}

bool IsLoneJamo(char32_t codePoint) {
    // Composed syllables such as 가 lie far above this range and are not matched.
    return codePoint >= U'ㄱ' && codePoint <= U'ㅣ';
}

}  // namespace

bool Utility::HaveProhibitedWords(std::string_view text, bool isNickName) {
    // Comes before the loading, so chat with its filter off never causes the word tables to be
    // read.
    if (!isNickName && !ChatFilterEnabled) return false;
    EnsureProhibitedLoaded();

    // Spacing cannot split a word: "b a d" is searched as "bad".
    const std::string squeezed = Without(text, IsWhiteSpace);
    const auto occurs = [&](std::string_view part) { return ContainsIgnoreCase(squeezed, part); };
    for (const auto& [first, words] : isNickName ? Filter().prohibitedWordDic_Nick : Filter().prohibitedWordDic_Chat) {
        // If a group's first character occurs nowhere in the text, none of its words can, and the
        // longer searches are skipped.
        if (occurs(EncodeUtf8({&first, 1})) && std::ranges::any_of(words, occurs)) return true;
    }
    return false;
}

void Utility::EnsureProhibitedLoaded() {
    WordFilter& filter = Filter();
    if (filter.prohibitedBuilt && filter.builtLanguage == Language() &&
        filter.builtNickRows == &Tables::ProhibitedWords_Nick::data() &&
        filter.builtChatRows == &Tables::ProhibitedWords_Chat::data()) {
        return;
    }

    // The rows must be there before the two builds below read them.
    if (Tables::ProhibitedWords_Nick::data().empty()) DataTableLoader::EnsureDeferredTable("ProhibitedWords_Nick");
    if (Tables::ProhibitedWords_Chat::data().empty()) DataTableLoader::EnsureDeferredTable("ProhibitedWords_Chat");
    SetProhibitedwordForNick();
    SetProhibitedwordForChat();
    filter.builtLanguage = Language();
    // Taken after loading and building, so that the addresses noted are those of the rows in use
    // now.
    filter.builtNickRows = &Tables::ProhibitedWords_Nick::data();
    filter.builtChatRows = &Tables::ProhibitedWords_Chat::data();
    filter.prohibitedBuilt = true;
}

void Utility::SetProhibitedwordForNick() {
    SetDictionaryProhibited(Filter().prohibitedWordDic_Nick, WordsOfPlayersLanguage<Tables::ProhibitedWords_Nick>());
}

void Utility::SetProhibitedwordForChat() {
    SetDictionaryProhibited(Filter().prohibitedWordDic_Chat, WordsOfPlayersLanguage<Tables::ProhibitedWords_Chat>());
}

void Utility::SetDictionaryProhibited(WordIndex& index, const std::vector<std::string>& words) {
    // A rebuild after a change of language must not keep the earlier words.
    index.clear();
    for (const std::string& word : words) {
        // An empty cell has no first character to file it under, and an empty word would be found
        // in every text.
        if (word.empty()) continue;
        std::size_t offset = 0;
        index[NextCodePoint(word, offset)].push_back(word);
    }
}

std::string Utility::NickNameLimitChar(std::string_view text) {
    // Lone consonants and vowels count as letters in Unicode, so they need a test of their own:
    // "ㅋㅋ민수 1!" becomes "민수 1".
    return Without(text, [](char32_t c) { return IsLoneJamo(c) || !(IsLetterOrDigit(c) || IsWhiteSpace(c)); });
}

std::string Utility::RemoveEmojiOfString(std::string_view text) {
    return Without(text, IsControl);
}

}  // namespace vorlane
