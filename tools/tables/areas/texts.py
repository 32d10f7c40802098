"""The screens' texts, their translations and the lists of banned words."""
import re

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
# One word for each currency, stat and grade in every language; it translates the texts that are that word.
GLOSSARY = "glossary.tsv"
# The patterns of tables/phrases.tsv in the other languages, a file for each: tables/phrases/<language>.tsv.
PHRASES = "phrases"
SLOT = re.compile(r"<\w+>")


def build(db):
    for folder, table, english, korean in TEXT_FOLDERS:
        for path in sorted((db.folder / folder).glob("*.tsv")):
            if path.name == GLOSSARY:
                continue
            for key, text in read_texts(path):
                if key in db.tables[table]:
                    db.warnings.append(f"{text.where}: the text {key} is already defined at {db.origins[table, key]}")
                else:
                    db.add(table, text, key, **{korean: text.ko, english: text.en})
    # Last, so that the texts that other areas made from their rows are translated too.
    read_glossary(db, db.folder / "texts" / GLOSSARY)
    for folder, table, _, _ in TEXT_FOLDERS:
        for code, game_column, title_column in LANGUAGES:
            column = game_column if table == "TextKey" else title_column
            for path in sorted((db.folder / folder / code).glob("*.tsv")):
                translate(db, table, column, path)
    # After every other translation, as the patterns are filled with the translated names of rows.
    for code, column, _ in LANGUAGES:
        translate_phrases(db, code, column)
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


def read_glossary(db, path):
    """A header of "keys", "en", "ko" and the language folders, then a line for each term: the keys of the texts
    that are the term, separated by spaces, and the term in each language."""
    if not path.is_file():
        return
    lines = read_lines(path)
    header, where = next(lines, ([], path))
    columns = {code: column for code, column, _ in LANGUAGES}
    if header[:3] != ["keys", "en", "ko"] or set(header[3:]) != set(columns) or len(header) != len(columns) + 3:
        raise DataError(where, "the glossary's header should read: keys, en, ko and the fourteen language folders")
    for cells, where in lines:
        if len(cells) != len(header) or not all(cell.strip() for cell in cells):
            raise DataError(where, "a term needs its keys and a word in every language")
        term = dict(zip(header, map(unescape, cells)))
        for key in term["keys"].split():
            row = db.tables["TextKey"].get(key)
            if row is None:
                db.errors.append(f"{where}: there is no text {key}")
            elif (row["Eng"], row["Description"]) != (term["en"], term["ko"]):
                db.errors.append(f"{where}: the English or Korean word of {key} differs from its text")
            else:
                for code, column in columns.items():
                    set_translation(db, "TextKey", key, column, term[code], where)


def translate(db, table, column, path):
    """Fills one language's column from a file of key and text. The checks compare each text with the English."""
    for cells, where in read_lines(path):
        if len(cells) != 2 or not cells[1].strip():
            raise DataError(where, "a translation's line should read: key, text, with a tab between them")
        key, text = cells
        if key not in db.tables[table]:
            db.errors.append(f"{where}: there is no text {key} to translate")
        else:
            set_translation(db, table, key, column, unescape(text), where)


def set_translation(db, table, key, column, text, where):
    if (table, key, column) in db.origins:
        db.errors.append(f"{where}: {key} is already translated at {db.origins[table, key, column]}")
    else:
        db.tables[table][key][column] = text
        db.origins[table, key, column] = where


def read_phrases(db, code):
    """The patterns in one language, by their name (an id of phrases.tsv, or the English of a pattern of another
    table, or of a word that fills a slot), each with the line that it comes from."""
    path = db.folder / "tables" / PHRASES / f"{code}.tsv"
    english = {name: unescape(record["text_en"]) for name, record in db.index("phrases").items()}
    for text in db.phrased.values():
        for name, words in parts(text):
            english.setdefault(name, words)
    patterns = {}
    if not path.is_file():
        return patterns
    for cells, where in read_lines(path):
        if len(cells) != 2 or not cells[1].strip():
            raise DataError(where, "a pattern's line should read: id or English, text, with a tab between them")
        name, text = unescape(cells[0]), unescape(cells[1])
        if name in patterns:
            db.errors.append(f"{where}: '{name}' is already translated at {patterns[name][1]}")
        elif name not in english:
            db.errors.append(f"{where}: there is no phrase '{name}', nor a pattern or a slot that it fills")
        elif sorted(SLOT.findall(text)) != sorted(SLOT.findall(english[name])):
            db.errors.append(f"{where}: the slots of '{name}' differ from the English pattern's")
        else:
            patterns[name] = text, where
    return patterns


def parts(text):
    """(name, English) of the patterns that a text is made from and of the texts that fill their slots."""
    name, slots = text.phrase
    yield name, name
    for value in slots.values():
        if isinstance(value, Text):
            yield from parts(value) if value.phrase else ((value.en, value.en),)


def translate_phrases(db, code, column):
    """Fills the language's column of each text made from a pattern that has no translation of its own, from the
    pattern in that language and the translations of what fills its slots: the text of the same English and
    Korean, or the word of the language's file. A text with a part still untranslated stays in English whole,
    rather than half in one language and half in another."""
    patterns = read_phrases(db, code)
    rows = db.tables["TextKey"]
    known = {}
    for row in rows.values():
        if row.get(column):
            known.setdefault((row["Eng"], row["Description"]), row[column])
    made = {}
    for text in db.phrased.values():
        made.setdefault((text.en, text.ko), text)

    def fill(text, filling=()):
        """`filling` holds the texts whose slots are being filled: a pattern that is its slot alone ("<name>") makes
        a text of the same English and Korean as the word in its slot, which is then the word, not that text; a
        pattern of another name that makes the same text ("rift" for "The Rift") still fills the slot."""
        if (text.en, text.ko) in known:
            return known[text.en, text.ko]
        if text.phrase is None and (text.en, text.ko) in made:
            same = made[text.en, text.ko]
            if not any(same is outer for outer in filling):
                text = same
        if text.phrase is None:
            return patterns[text.en][0] if text.en in patterns else None
        phrase_id, slots = text.phrase
        if phrase_id not in patterns:
            return None
        filled = patterns[phrase_id][0]
        for name, value in slots.items():
            value = fill(value, (*filling, text)) if isinstance(value, Text) else str(value)
            if value is None:
                return None
            filled = filled.replace(f"<{name}>", value)
        return filled

    for key, text in db.phrased.items():
        if not rows[key].get(column):
            filled = fill(text)
            if filled is not None:
                where = patterns[text.phrase[0]][1] if text.phrase[0] in patterns else text.where
                set_translation(db, "TextKey", key, column, filled, where)
