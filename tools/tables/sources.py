"""Reads the tab-separated files of data/. Every value remembers its file and line, for error messages."""
import re
from typing import NamedTuple

ESCAPES = {"\\n": "\n", "\\t": "\t", "\\s": " "}
NUMBERED = re.compile(r"\{(\d+)\.\.(\d+)\}")


class DataError(Exception):
    """A fault in the data that makes it pointless to go on."""

    def __init__(self, where, message):
        super().__init__(f"{where}: {message}")


class Text(NamedTuple):
    """One text in both written languages. A text made from a pattern keeps the pattern's name (its id in
    phrases.tsv, or else its English) and its slots, from which the other languages fill the same pattern in their
    own words."""
    en: str
    ko: str
    where: str
    phrase: tuple = None

    def fill(self, **slots):
        """Replaces each <slot> with a number, or with another text in the same language."""
        en, ko = self.en, self.ko
        for name, value in slots.items():
            is_text = isinstance(value, Text)
            en = en.replace(f"<{name}>", value.en if is_text else str(value))
            ko = ko.replace(f"<{name}>", value.ko if is_text else str(value))
        return Text(en, ko, self.where, (self.en, slots))


class Record:
    """One line of a file that has a header."""

    def __init__(self, cells, where):
        self.cells = cells
        self.where = where

    def __getitem__(self, column):
        if column not in self.cells:
            raise DataError(self.where, f"there is no column '{column}'")
        return self.cells[column]

    def int(self, column):
        return self._convert(int, column, self[column])

    def float(self, column):
        return self._convert(float, column, self[column])

    def words(self, column):
        return self[column].split()

    def ints(self, column):
        return [self._convert(int, column, word) for word in self.words(column)]

    def floats(self, column):
        return [self._convert(float, column, word) for word in self.words(column)]

    def text(self, name):
        """The text in the columns <name>_en and <name>_ko."""
        return Text(unescape(self[f"{name}_en"]), unescape(self[f"{name}_ko"]), self.where)

    def choice(self, column, options):
        """The entry of `options` that the cell names."""
        return self.lookup(self[column], options, column)

    def lookup(self, name, options, what):
        if name not in options:
            raise DataError(self.where, f"unknown {what} '{name}'")
        return options[name]

    def numbered(self, column, values):
        """Pairs the keys that "Name_{1..3}" stands for (or a plain key) with one of `values` each."""
        pattern = self[column]
        span = NUMBERED.search(pattern)
        keys = [pattern]
        if span:
            keys = [pattern.replace(span[0], str(number)) for number in range(int(span[1]), int(span[2]) + 1)]
        if len(keys) != len(values):
            raise DataError(self.where, f"{len(keys)} keys but {len(values)} values")
        return list(zip(keys, values))

    def _convert(self, kind, column, word):
        try:
            return kind(word)
        except ValueError:
            raise DataError(self.where, f"'{word}' in column '{column}' is no {kind.__name__}") from None


def unescape(cell):
    for escape, character in ESCAPES.items():
        cell = cell.replace(escape, character)
    return cell


def read_lines(path):
    """Yields (cells, where) for each line that is neither blank nor a comment."""
    if not path.is_file():
        raise DataError(path, "the file is missing")
    for number, line in enumerate(path.read_text(encoding="utf-8").split("\n"), 1):
        if line.strip() and not line.startswith("#"):
            yield line.split("\t"), f"{path}:{number}"


def read_records(path):
    """The lines under the header. Empty cells at a line's end may be left out."""
    lines = read_lines(path)
    header, _ = next(lines, ([], None))
    records = []
    for cells, where in lines:
        if len(cells) > len(header):
            raise DataError(where, f"{len(cells)} cells under {len(header)} columns")
        cells += [""] * (len(header) - len(cells))
        records.append(Record(dict(zip(header, cells)), where))
    return records
