#pragma once

// Shown texts and word lists. Look texts up through `Utility::GetText`, which picks the player's language.

#include "game/foundation/tables/Table.h"
#include "game/foundation/tables/TableText.h"

namespace vorlane::Tables {

/// A text of the game in sixteen languages. A text that is not written is empty.
struct TextKey : NamedTable<TextKey> {
    TableText key;
    TableText Description;  ///< Korean.
    TableText Eng;          ///< English, and the fallback for every empty cell.
    TableText Jp;
    TableText TitleTextZh_chs;
    TableText TitleTextZh_cht;
    TableText TitleTextDe;
    TableText TitleTextFr;
    TableText TitleTextEs;
    TableText TitleTextId;
    TableText TitleTextVi;
    TableText TitleTextTh;
    TableText TitleTextPt;
    TableText TitleTextTr;
    TableText TitleTextRu;
    TableText TitleTextHi;
    TableText TitleTextIt;

    VORLANE_JSON_FIELDS(key, Description, Eng, Jp, TitleTextZh_chs, TitleTextZh_cht, TitleTextDe, TitleTextFr,
                        TitleTextEs, TitleTextId, TitleTextVi, TitleTextTh, TitleTextPt, TitleTextTr, TitleTextRu,
                        TitleTextHi, TitleTextIt);
};

/// A text of the title and loading scenes. Loaded before every other table.
struct TitleTextKey : NamedTable<TitleTextKey> {
    TableText key;
    TableText TitleTextKor;
    TableText TitleTextEng;
    TableText TitleTextJp;
    TableText TitleTextZh_chs;
    TableText TitleTextZh_cht;
    TableText TitleTextDe;
    TableText TitleTextFr;
    TableText TitleTextEs;
    TableText TitleTextId;
    TableText TitleTextVi;
    TableText TitleTextTh;
    TableText TitleTextPt;
    TableText TitleTextTr;
    TableText TitleTextRu;
    TableText TitleTextHi;
    TableText TitleTextIt;

    VORLANE_JSON_FIELDS(key, TitleTextKor, TitleTextEng, TitleTextJp, TitleTextZh_chs, TitleTextZh_cht, TitleTextDe,
                        TitleTextFr, TitleTextEs, TitleTextId, TitleTextVi, TitleTextTh, TitleTextPt, TitleTextTr,
                        TitleTextRu, TitleTextHi, TitleTextIt);
};

/// A word that nicknames may not contain, in eight languages.
struct ProhibitedWords_Nick : NamedTable<ProhibitedWords_Nick> {
    std::string key;
    std::string Kr;
    std::string Eng;
    std::string Jp;
    std::string S_Cn;
    std::string T_Cn;
    std::string De;
    std::string Es;
    std::string Fr;

    VORLANE_JSON_FIELDS(key, Kr, Eng, Jp, S_Cn, T_Cn, De, Es, Fr);
};

/// A word that chat lines may not contain, in eight languages.
struct ProhibitedWords_Chat : NamedTable<ProhibitedWords_Chat> {
    std::string key;
    std::string Kr;
    std::string Eng;
    std::string Jp;
    std::string S_Cn;
    std::string T_Cn;
    std::string De;
    std::string Es;
    std::string Fr;

    VORLANE_JSON_FIELDS(key, Kr, Eng, Jp, S_Cn, T_Cn, De, Es, Fr);
};

/// The tips from which the death panel picks one.
struct TipGuide : Table<TipGuide> {
    int key = 0;
    std::vector<std::string> TipGuide_TipText;
    int TipGuide_BM = 0;
    int TipGuide_BM_EndStage = 0;

    VORLANE_JSON_FIELDS(key, TipGuide_TipText, TipGuide_BM, TipGuide_BM_EndStage);
};

}  // namespace vorlane::Tables
