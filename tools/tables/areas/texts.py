"""The screens' texts, their translations and the lists of banned words."""
from schema import WORD_COLUMNS
from sources import DataError, Text, read_lines, unescape

# Folder under data/, table, and its English and Korean columns.
TEXT_FOLDERS = (("texts", "TextKey", "Eng", "Description"),
                ("texts/title", "TitleTextKey", "TitleTextEng", "TitleTextKor"))

# The other fourteen languages: the folder of their files beside the English and Korean ones, and their columns
# in the game's and the title's table.
LANGUAGES = (("ja", "Jp", "TitleTextJp"), ("zh-chs", "TitleTextZh_chs", "TitleTextZh_chs"),
             ("zh-cht", "TitleTextZh_cht", "TitleTextZh_cht"), ("de", "TitleTextDe", "TitleTextDe"),
             ("fr", "TitleTextFr", "TitleTextFr"), ("es", "TitleTextEs", "TitleTextEs"),
             ("id", "TitleTextId", "TitleTextId"), ("vi", "TitleTextVi", "TitleTextVi"),
             ("th", "TitleTextTh", "TitleTextTh"), ("pt", "TitleTextPt", "TitleTextPt"),
             ("tr", "TitleTextTr", "TitleTextTr"), ("ru", "TitleTextRu", "TitleTextRu"),
             ("hi", "TitleTextHi", "TitleTextHi"), ("it", "TitleTextIt", "TitleTextIt"))


def build(db):
    for folder, table, english, korean in TEXT_FOLDERS:
        for path in sorted((db.folder / folder).glob("*.tsv")):
            for key, text in read_texts(path):
                if key in db.tables[table]:
                    db.warnings.append(f"{text.where}: the text {key} is already defined at {db.origins[table, key]}")
                else:
                    db.add(table, text, key, **{korean: text.ko, english: text.en})
    # Last, so that the texts that other areas made from their rows are translated too.
    for folder, table, _, _ in TEXT_FOLDERS:
        for code, game_column, title_column in LANGUAGES:
            column = game_column if table == "TextKey" else title_column
            for path in sorted((db.folder / folder / code).glob("*.tsv")):
                translate(db, table, column, path)
    for number, record in enumerate(db.source("banned_words"), 1):
        words = {column: record[column] for column in WORD_COLUMNS.split()}
        db.add("ProhibitedWords_Nick", record, str(number), **words)
        if record.int("chat"):
            db.add("ProhibitedWords_Chat", record, str(number), **words)


def read_texts(path):
    for cells, where in read_lines(path):
        if len(cells) != 3:
            raise DataError(where, "a text's line should read: key, English, Korean, with tabs between them")
        key, english, korean = cells
        yield key, Text(unescape(english), unescape(korean), where)


def translate(db, table, column, path):
    """Fills one language's column from a file of key and text. The checks compare each text with the English."""
    for cells, where in read_lines(path):
        if len(cells) != 2 or not cells[1].strip():
            raise DataError(where, "a translation's line should read: key, text, with a tab between them")
        key, text = cells
        row = db.tables[table].get(key)
        if row is None:
            db.errors.append(f"{where}: there is no text {key} to translate")
        elif (table, key, column) in db.origins:
            db.errors.append(f"{where}: {key} is already translated at {db.origins[table, key, column]}")
        else:
            row[column] = unescape(text)
            db.origins[table, key, column] = where
