"""The eight summons: their odds and prices at each level, the levels' steps and their rewards."""
from balance import tidy
from keys import DIAMOND

LEVELS = 50
PULLS = {"OneGachaCost": 1, "TenGachaCost": 10, "ThirtyGachaCost": 30}
ODDS_DIGITS = 3
TICKETS_PER_LEVEL = 5


def build(db):
    for record in db.source("summons"):
        kind, ticket = record.int("type"), db.item_key(record, record["ticket"])
        costs = {field: [count, count * record.int("price")] for field, count in PULLS.items()}
        for level in range(1, LEVELS + 1):
            db.add("Gacha", record, 10000 + 1000 * kind + level, Type=kind + 1, GachaCostType=[ticket, DIAMOND],
                   ItemRate=odds(db, level, record.int("top_grade")), **costs)
            db.price(record, f"{record['prices']}GachaLvCost_{level}", "diamond", 0, demandExpQty=step(db, level))
            if level < LEVELS:
                db.reward(record, f"GachaLv_{record['rewards']}_{level}", [(ticket, TICKETS_PER_LEVEL * (level + 1))])


def step(db, level):
    """Summons that a level takes. The first is free: at level 0 an account would find no odds."""
    return 0 if level == 1 else tidy(db.balance.knob("summon_level_base") *
                                     level ** db.balance.knob("summon_level_power"), 2)


def odds(db, level, top_grade):
    """Percent for each grade from 1, adding up to 100: each open grade is a fixed share of the one below."""
    first, last = db.balance.knob("summon_odds_first"), db.balance.knob("summon_odds_last")
    ratio = first + (last - first) * (level - 1) / (LEVELS - 1)
    weights = [ratio ** grade if 0 < db.balance.grade(grade).int("summon_level") <= level else 0
               for grade in range(1, top_grade + 1)]
    percents = [round(100 * weight / sum(weights), ODDS_DIGITS) for weight in weights]
    percents[0] = round(100 - sum(percents[1:]), ODDS_DIGITS)
    return percents
