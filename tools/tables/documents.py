"""Writes the tables as the JSON documents that the game loads."""
import json

# Where a table's documents go, if not simply at the top: the title scene loads its own folder first.
FOLDERS = {"TitleTextKey": ["TitleScene"], "ProhibitedWords_Nick": [".", "TitleScene"]}
FLOAT_DIGITS = 7


def compact(value):
    """Cuts floats to the digits that single precision keeps."""
    if isinstance(value, list):
        return [compact(entry) for entry in value]
    if isinstance(value, float):
        return int(value) if value.is_integer() else float(f"{value:.{FLOAT_DIGITS}g}")
    return value


def to_json(name, rows):
    """One row a line. Zeros and empty strings are left out: they are what a missing member reads as."""
    encode = json.JSONEncoder(ensure_ascii=False, separators=(",", ":")).encode
    lines = []
    for key, fields in rows.items():
        members = {field: compact(value) for field, value in fields.items() if value or value == []}
        lines.append(f"{encode(str(key))}:{encode({'key': key, **members})}")
    return '{"name":"' + name + '","value":{\n' + ",\n".join(lines) + "\n}}\n"


def write_all(db, out):
    for name, rows in db.tables.items():
        content = to_json(name, rows)
        for folder in FOLDERS.get(name, ["."]):
            (out / folder).mkdir(parents=True, exist_ok=True)
            (out / folder / f"{name}.json").write_text(content, encoding="utf-8")
