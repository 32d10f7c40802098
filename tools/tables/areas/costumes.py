"""Costumes, the looks of wings and mounts, and profile pictures."""
from balance import tidy

from . import buffs
from .equipment import ability_value, enhancement_base

WING_PART, MOUNT_PART = 1, 2
PICTURE, BORDER = 1, 2
FIRST_PICTURE, FIRST_BORDER = 2000001, 2001001


def build(db):
    for record in db.source("costumes"):
        add_costume(db, record)
    for wing in db.source("wings"):
        # The wing item carries the stats; this row only lets the hero show it.
        db.add("CostumeItem", wing, wing.int("costume"), ItemGrade=wing.int("grade"), Part=WING_PART, Ability=[],
               AbilityValue=[], Retenion_Effect_Index=[], ItemName=f"Item_{wing['key']}_n",
               ItemDescription=f"Item_{wing['key']}_d", ItemIcon=f"equip_wing_{wing['key']}")
    add_profiles(db)


def add_costume(db, record):
    key, grade = record.int("key"), record.int("grade")
    portrait = db.art.portrait(record) if record["model"] else ""
    attack = db.index("abilities")["attack"]
    # A mount changes only what is shown: it has no ability, and its popup says it is for looks only.
    cosmetic = record.int("part") == MOUNT_PART
    db.add("CostumeItem", record, key, ItemGrade=grade, Part=record.int("part"), VoiceSet=record.int("voice"),
           Ability=[] if cosmetic else [attack.int("key")],
           AbilityValue=[] if cosmetic else [tidy(ability_value(db, attack, grade, "minor"))],
           Enhancement=enhancement_base(grade, "minor"),
           Retenion_Effect_Index=[buffs.add_holding(db, record, key, record["holding"], record.float("value"))],
           ItemName=db.text(f"Costume_{key}_n", record.text("name")), ItemIcon=portrait or f"costume_{key}",
           ItemDescription=db.text(f"Costume_{key}_d", record.text("description")), ProfileImg=portrait)


def add_profiles(db):
    """All pictures come before all borders: the profile screen splits the table there."""
    listed = db.source("profiles")
    pictures = [(record, record["sprite"], 0) for record in listed if record["kind"] == "picture"]
    pictures += [(record, db.art.portrait(record), record.int("key")) for record in db.source("costumes")
                 if record["model"]]
    borders = [(record, record["sprite"], 0) for record in listed if record["kind"] == "border"]
    for classification, first_key, entries in ((PICTURE, FIRST_PICTURE, pictures), (BORDER, FIRST_BORDER, borders)):
        for key, (origin, sprite, costume) in enumerate(entries, first_key):
            db.add("CharacterProfile", origin, key, Profile_Classification=classification, Profile_Icon=sprite,
                   Profile_Unlock_Item=costume)
