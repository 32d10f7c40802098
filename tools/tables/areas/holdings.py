"""The plain things an account holds: goods, materials, tickets and pieces; also the constants and shared names."""
from keys import GRADES, MERCENARY_PIECE, PET_PIECE, SKILL_PIECE, magic_stone_key, relic_piece_key

GRADE_PIECES = {"mercenary_piece": MERCENARY_PIECE, "pet_piece": PET_PIECE, "skill_piece": SKILL_PIECE}
OPTION_CODE_TO_LABEL = 900


def build(db):
    add_goods(db)
    add_materials(db)
    add_tickets(db)
    add_pieces(db)
    add_shared_names(db)
    for record in db.source("constants"):
        for name, value in record.numbered("key", record.floats("value")):
            db.add("Define", record, name, value=value)


def locations(*names):
    """Text keys of the places where a thing is found; the game parses them to link there."""
    return [f"Get_Location_{name}" for name in names]


def register(db, record):
    """Makes the record's id usable in bundles, and returns its key."""
    db.item_ids[record["id"]] = record.int("key")
    return record.int("key")


def add_goods(db):
    for record in db.source("goods"):
        key = register(db, record)
        db.add("Goods", record, key, DisplayType=record.int("listed") == 1, GoodsIcon=f"goods_{record['id']}",
               GoodsName=db.text(f"Goods_{key}_n", record.text("name")),
               GoodsDescription=db.text(f"UI_Goods_List_Description{key}", record.text("description")))


def add_material(db, origin, key, name, description, **fields):
    # The game builds some of these names itself, spelt so.
    db.add("Material", origin, key, MaterialName=db.text(f"Matarial_{key}_n", name), MaterialIcon=f"Matarial_{key}_i",
           MaterialDescription=db.text(f"Matarial_{key}_d", description), **fields)


def add_materials(db):
    for record in db.source("materials"):
        add_material(db, record, register(db, record), record.text("name"), record.text("description"),
                     MaterialGrade=record.int("grade"), SellCost=record.int("sell"),
                     GetLocation=locations(*record.words("locations")))
    for number in GRADES:
        grade = db.balance.grade(number)
        db.item_ids[f"magic_stone_{number}"] = magic_stone_key(number)
        add_material(db, grade, magic_stone_key(number), db.phrase("magic_stone", grade=grade.text("name")),
                     db.phrase("magic_stone_about", grade=grade.text("name")), MaterialGrade=number,
                     SellCost=grade.int("sell"), GetLocation=locations("Stage", "4"))


def add_tickets(db):
    for record in db.source("tickets"):
        key = register(db, record)
        db.add("Ticket", record, key, TicketType=record.int("type"), TicketGrade=record.int("grade"), DisplayType=1,
               TicketName=db.text(f"Ticket_{key}_n", record.text("name")), TicketIcon=f"ticket_{record['id']}",
               TicketDescription=db.text(f"Ticket_{key}_d", record.text("description")))


def add_piece(db, origin, key, grade, icon, phrase, slots):
    db.add("Piece", origin, key, PieceGrade=grade, PieceIcon=icon,
           PieceName=db.text(f"Piece_{key}_n", db.phrase(phrase, **slots)),
           PieceDescription=db.text(f"Piece_{key}_d", db.phrase(f"{phrase}_about", **slots)))


def add_pieces(db):
    for phrase, base in GRADE_PIECES.items():
        for number in GRADES:
            grade = db.balance.grade(number)
            add_piece(db, grade, base + number, number, f"{phrase}_{number}", phrase, {"grade": grade.text("name")})
    for relic in db.source("relics"):
        add_piece(db, relic, relic_piece_key(relic), relic.int("grade"), f"relic_piece_{relic['key']}", "relic_piece",
                  {"name": relic.text("name")})


def add_shared_names(db):
    for grade in db.source("grades"):
        db.text(f"UI_GRADE_TITLE_{grade['grade']}", grade.text("name"))
        db.text(f"UI_INVENTORY_ITEM_GRADE_{grade['grade']}", grade.text("name"))
    labelled = set()
    for stat in db.source("stats"):
        db.text(f"StatIndex_{stat['number']}", stat.text("name"))
        code = stat.int("code")
        if code and code not in labelled:
            labelled.add(code)
            db.text(f"Collection_Retenion_Effect_{code + OPTION_CODE_TO_LABEL}", stat.text("name"))
