"""The screens' texts and the lists of banned words."""
from schema import WORD_COLUMNS
from sources import DataError, Text, read_lines, unescape

# Folder under data/, table, and its English and Korean columns.
TEXT_FOLDERS = (("texts", "TextKey", "Eng", "Description"),
                ("texts/title", "TitleTextKey", "TitleTextEng", "TitleTextKor"))


def build(db):
    for folder, table, english, korean in TEXT_FOLDERS:
        for path in sorted((db.folder / folder).glob("*.tsv")):
            for key, text in read_texts(path):
                if key in db.tables[table]:
                    db.warnings.append(f"{text.where}: the text {key} is already defined at {db.origins[table, key]}")
                else:
                    db.add(table, text, key, **{korean: text.ko, english: text.en})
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
