#pragma once

// Shown texts and word lists. Look texts up through `Utility::GetText`, which picks the player's language.

#include "game/foundation/tables/Table.h"

namespace vorlane::Tables {

/// A text of the game in sixteen languages.
struct TextKey : NamedTable<TextKey> {
    std::string key;
    std::string Description;  ///< Korean.
    std::string Eng;          ///< English, and the fallback for every empty cell.
    std::string Jp;
    std::string TitleTextZh_chs;
    std::string TitleTextZh_cht;
    std::string TitleTextDe;
    std::string TitleTextFr;
    std::string TitleTextEs;
    std::string TitleTextId;
    std::string TitleTextVi;
    std::string TitleTextTh;
    std::string TitleTextPt;
    std::string TitleTextTr;
    std::string TitleTextRu;
    std::string TitleTextHi;
    std::string TitleTextIt;

    VORLANE_JSON_FIELDS(key, Description, Eng, Jp, TitleTextZh_chs, TitleTextZh_cht, TitleTextDe, TitleTextFr,
                        TitleTextEs, TitleTextId, TitleTextVi, TitleTextTh, TitleTextPt, TitleTextTr, TitleTextRu,
                        TitleTextHi, TitleTextIt);
};

/// A text of the title and loading scenes. Loaded before every other table.
struct TitleTextKey : NamedTable<TitleTextKey> {
    std::string key;
    std::string TitleTextKor;
    std::string TitleTextEng;
    std::string TitleTextJp;
    std::string TitleTextZh_chs;
    std::string TitleTextZh_cht;
    std::string TitleTextDe;
    std::string TitleTextFr;
    std::string TitleTextEs;
    std::string TitleTextId;
    std::string TitleTextVi;
    std::string TitleTextTh;
    std::string TitleTextPt;
    std::string TitleTextTr;
    std::string TitleTextRu;
    std::string TitleTextHi;
    std::string TitleTextIt;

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
