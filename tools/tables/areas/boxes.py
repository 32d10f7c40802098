"""Boxes and coupons. A box draws from the drop group that has its own key."""
from keys import GRADES, HERO_JOB, QUALITIES, equipment_key, jewel_key

from .holdings import register

KINDS = {"all": 0, "random": 1, "choice": 2, "percent": 3, "power": 4}
EQUIPMENT_CONTENT, JEWEL_CONTENT = 1, 2
GRADED_BOXES = {"gear_box": 620000, "jewel_box": 630000}  # plus the grade: the game reads it off the last digit


def build(db):
    for record in db.source("boxes"):
        add_box(db, record, register(db, record), record.text("name"), record.text("description"),
                db.bundle(record, "contents"), UseItemIcon=f"box_{record['id']}", UseItemGrade=record.int("grade"),
                UseItemBoxType=record.choice("kind", KINDS), UseItmeValue=record.int("value"))
    for grade in GRADES:
        gear = [equipment_key(kind, grade, quality) for kind in db.source("equipment") for quality in QUALITIES
                if kind.int("job") == HERO_JOB]
        add_graded_box(db, "gear_box", grade, EQUIPMENT_CONTENT, gear)
        add_graded_box(db, "jewel_box", grade, JEWEL_CONTENT, [jewel_key(kind, grade) for kind in db.source("jewels")])


def add_drop_group(db, origin, key, entries):
    """Adds a group of (item, count, percent) entries and returns its key."""
    items, counts, rates = (list(column) for column in zip(*entries))
    return db.add("Drops", origin, key, DropsItemIndex=items, DropsItemCount=counts, DropsItemRate=rates,
                  DropsItemMaxCount=1)


def add_box(db, origin, key, name, description, contents, **fields):
    groups = [add_drop_group(db, origin, key, [(item, count, 100) for item, count in contents])] if contents else []
    db.add("UseItem", origin, key, UseItemName=db.text(f"UseItem_{key}_n", name),
           UseItemxDescription=db.text(f"UseItem_{key}_d", description), UseItemDrop=groups, **fields)


def add_graded_box(db, family, number, content, items):
    grade, key = db.balance.grade(number), GRADED_BOXES[family] + number
    db.item_ids[f"{family}_{number}"] = key
    add_box(db, grade, key, db.phrase(family, grade=grade.text("name")),
            db.phrase(f"{family}_about", grade=grade.text("name")), [(item, 1) for item in items],
            UseItemIcon=f"{family}_{number}", UseItemGrade=number, UseItemBoxType=KINDS["random"], UseItmeValue=content)
