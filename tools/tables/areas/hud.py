"""The HUD's and the menu's entries: where each stands, what it opens and the content that gates it."""
PLACES = {place: place for place in ("dock", "shortcuts", "menu")}
SHOWN = {"yes": True, "no": False}


def build(db):
    for record in db.source("hud_entries"):
        place = record.choice("place", PLACES)
        node = record["node"]
        db.add("HudEntry", record, f"{place}/{node}", Place=place, Node=node, Spot=cell(record, "spot"),
               Sprite=record["sprite"], Text=record["text"], Window=cell(record, "window"),
               Lock=cell(record, "lock"), Hidden=not record.choice("shown", SHOWN))


def cell(record, column):
    """A cell's content, or "" for one that names nothing."""
    return "" if record[column] == "-" else record[column]
