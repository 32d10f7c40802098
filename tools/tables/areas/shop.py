"""Shop products."""
from keys import DIAMOND

STORE = 1
MONTHLY_PAYMENT = 800201
DAILY_REWARD = 2
ATTENDANCE_PASSES, PASS_TABS, PASS_ROUNDS = (800501, 800502), range(1, 5), range(5)
PASS_PRICE, PASS_DIAMONDS = 11000, 1000
UNLISTED = [0, 0, 0]


def build(db):
    for record in db.source("products"):
        key = record.int("key")
        rewards = [db.reward(record, f"BMReward_{key}", db.bundle(record, "items"))]
        daily = ""
        if record["daily"] and key == MONTHLY_PAYMENT:
            daily = db.reward(record, f"BMDaily_{key}", db.bundle(record, "daily"))
        elif record["daily"]:
            # A pass's daily lines stand beside what it gives at once, marked as the mail of every day.
            bundle = db.bundle(record, "daily")
            rewards.append(db.add("Reward", record, f"BMDaily_{key}", ItemKey=[item for item, _ in bundle],
                                  ItemQty=[count for _, count in bundle], ItemRate=[100] * len(bundle),
                                  Reward_Types=[DAILY_REWARD] * len(bundle), Exp=0))
        db.add("BM", record, key, BM_SalesLocation_Tep=record.ints("tabs"), BMFree_PriceType=record.int("pay"),
               BM_Price=record.int("price"), BM_PID=record["store_id"], BM_PurchaseLimit=record.int("period"),
               BM_PurchaseCount=record.int("limit"), BM_Image=f"product_{key}", BM_MonthlyPayment=daily,
               BM_Hot_Ad=1 if record["hot"] == "1" else 0,
               BM_Name_Text=db.text(f"BM_{key}_n", record.text("name")),
               BM_Description_Text=db.text(f"BM_{key}_d", record.text("description")), BM_Rewards=rewards)
    add_premium_passes(db)


def add_premium_passes(db):
    """The pass screen computes these keys from its tab and round; the shop does not list them."""
    name, about = db.phrase("season_pass"), db.phrase("season_pass_about")
    tab_passes = [ATTENDANCE_PASSES[-1] + tab + 10 * round_number for round_number in PASS_ROUNDS for tab in PASS_TABS]
    for key in (*ATTENDANCE_PASSES, *tab_passes):
        db.add("BM", name, key, BM_SalesLocation_Tep=UNLISTED, BMFree_PriceType=STORE, BM_Price=PASS_PRICE,
               BM_PID=f"pass_{key}", BM_Image="product_pass", BM_Name_Text=db.text("BM_Pass_n", name),
               BM_Description_Text=db.text("BM_Pass_d", about),
               BM_Rewards=[db.reward(name, f"BMReward_{key}", [(DIAMOND, PASS_DIAMONDS)])])
