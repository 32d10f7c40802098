"""The table generator's checks catch faults, and the shipped rows keep the rules that the game relies on."""
import copy
import json
import re
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "tables"))

import checks  # noqa: E402
import documents  # noqa: E402
from build_tables import DEFAULT_DATA, build  # noqa: E402

SHIPPED = build(DEFAULT_DATA)
TABLES = SHIPPED.tables


def findings(check, table, key, **fields):
    """What a check says about the shipped data with one row changed, and the other rows of its table left out."""
    db = copy.copy(SHIPPED)
    db.tables = TABLES | {table: {key: TABLES[table].get(key, {}) | fields}}
    return " ".join(message for found, _, message, *_ in check(db) if found == table)


class Checks(unittest.TestCase):
    def test_shipped_data_is_sound(self):
        self.assertEqual(SHIPPED.errors, [])

    def test_bad_values_are_refused(self):
        targets = checks.reference_targets(SHIPPED)
        for table, field, value, expected in (
                ("Item", "Retenion_Effect_Index", 7, "missing BuffData"),
                ("Item", "ItemName", "Nope", "missing TextKey"),
                ("Item", "ItemIcon", "nope", "missing sprite"), ("Monster", "Prefabs", "Nope", "missing model"),
                ("Stage", "StagePrefabs", "RH_BG_099_c01", "missing map"),
                ("Skill", "SkillAnimation", "nope", "missing clip"), ("Skill", "Sound", "999", "missing sound"),
                ("Reward", "ItemKey", 99, "missing item"), ("Stage", "BossGold", 2 ** 31, "too large"),
                ("Stage", "BossGold", 1.5, "is no int")):
            with self.subTest(field=field):
                self.assertIn(expected, checks.value_fault(checks.TABLES[table].fields[field], value, targets))

    def test_bad_rows_are_refused(self):
        for check, table, key, fields, expected in (
                (checks.check_parallel_lists, "Item", 10001, dict(AbilityValue=[1]), "differ in length"),
                (checks.check_item_keys, "Material", 3500, {}, "outside"),
                (checks.check_item_keys, "Ticket", 2030, {}, "also in Material"),
                (checks.check_item_keys, "Monster", 101001, {}, "also in Party"),
                (checks.check_texts, "TextKey", "Dia", dict(Eng="{0} of {1:#,0}", Description="{0}"), "placeholders"),
                (checks.check_texts, "TextKey", "Dia", dict(Eng="다이아 {0}", Description="다이아 {0}"), "still in Korean"),
                (checks.check_texts, "TitleTextKey", "Title_UI_Start", dict(TitleTextEng=""), "both English"),
                (checks.check_texts, "TextKey", "Dia", dict(Eng="Diamond", Description="Blue Diamond"), "still in English"),
                (checks.check_texts, "TextKey", "Dia", dict(Eng="[ffd700]Dia[-]", Description="[ffd700]다이아"), "colour"),
                (checks.check_map_spawns, "Dungeon", 1001, dict(StagePrefabs="RH_BG_003_c01"), "differ from"),
                (checks.check_open_grades, "Reward", "GachaLv_Equip_1", dict(ItemKey=[901]), "grade 9, which players"),
                (checks.check_open_grades, "Drops", 100101, dict(DropsItemIndex=[2308]), "grade 9, which players"),
                (checks.check_open_grades, "DispatchDungeon", 10101, dict(rewardItemKey=[801]), "grade 8"),
                (checks.check_open_grades, "Stage", 1010101, dict(RestReward=[1, 901]), "item 901"),
                (checks.check_box_grades, "UseItem", 630008, dict(UseItemGrade=7), "lose 801"),
                (checks.check_box_grades, "UseItem", 630008, dict(UseItmeValue=8), "lose 801")):
            with self.subTest(expected):
                self.assertIn(expected, findings(check, table, key, **fields))

    def test_a_box_may_hold_and_a_reward_may_pay_what_is_not_open(self):
        for table, key, fields in (("Drops", 610002, dict(DropsItemIndex=[901])),
                                   ("Reward", "GachaLv_Equip_1", dict(ItemKey=[2504]))):
            with self.subTest(table=table):
                self.assertEqual(findings(checks.check_open_grades, table, key, **fields), "")

    def test_findings_name_file_and_line_and_the_first_text_wins(self):
        with tempfile.TemporaryDirectory() as scratch:
            data = Path(shutil.copytree(DEFAULT_DATA, Path(scratch) / "data"))
            (data / "texts" / "zz.tsv").write_text("# comment\nDia\tLater\t나중\nOdd\t{0}\t{1}\n", encoding="utf-8")
            db = build(data)
        self.assertEqual(len(db.errors), 1)
        self.assertIn("zz.tsv:3: TextKey Odd", db.errors[0])
        self.assertTrue(any("zz.tsv:2" in warning for warning in db.warnings))
        self.assertEqual(db.tables["TextKey"]["Dia"], TABLES["TextKey"]["Dia"])

    def test_a_translation_keeps_the_english_placeholders_and_markup(self):
        english = "[ffd700]{0:N0}[-] gold for [b]{1}[/b]"
        for translated, expected in (
                ("[b]{1}[/b]: [ffd700]{0:N0}[-] Gold", ""),
                ("[ffd700]{0}[-] Gold für [b]{1}[/b]", "placeholders of TitleTextDe"),
                ("[ffd700]{0:N0}[-] Gold für [b]{1}[/b] {1}", "placeholders of TitleTextDe"),
                ("[ffd700]{0:N0} Gold für [b]{1}[/b]", "markup of TitleTextDe"),
                ("[ff0000]{0:N0}[-] Gold für [b]{1}[/b]", "markup of TitleTextDe"),
                ("{0:N0} Gold für {1}", "markup of TitleTextDe")):
            with self.subTest(translated):
                found = findings(checks.check_translations, "TextKey", "Zz_Gold", Eng=english, TitleTextDe=translated)
                self.assertEqual(found, expected and f"the {expected} differ from the English text")

    def test_translations_fill_their_column_and_name_their_line(self):
        with tempfile.TemporaryDirectory() as scratch:
            data = Path(shutil.copytree(DEFAULT_DATA, Path(scratch) / "data"))
            (data / "texts" / "zz.tsv").write_text("Zz_Gold\t{0} gold\t{0} 골드\n", encoding="utf-8")
            (data / "texts" / "de").mkdir(exist_ok=True)
            (data / "texts" / "de" / "zz.tsv").write_text(
                "# comment\nZz_Gold\t{0} Gold\nZz_None\tNichts\nZz_Gold\tGold: {0}\n", encoding="utf-8")
            (data / "texts" / "title" / "zz.tsv").write_text("Zz_Start\tStart\t시작\n", encoding="utf-8")
            (data / "texts" / "title" / "ja").mkdir(exist_ok=True)
            (data / "texts" / "title" / "ja" / "zz.tsv").write_text("Zz_Start\t{9}\n", encoding="utf-8")
            with (data / "texts" / "glossary.tsv").open("a", encoding="utf-8") as glossary:
                glossary.write("Zz_Gold\t{0} Gold\t{0} 골드" + "\t{0} Or" * 14 + "\n")
            db = build(data)
        self.assertEqual(db.tables["TextKey"]["Zz_Gold"]["TitleTextDe"], "{0} Gold")
        self.assertEqual(db.tables["TextKey"]["Goods_1_n"]["TitleTextFr"], "Or")
        self.assertEqual(len(db.errors), 4, db.errors)
        self.assertIn("glossary.tsv:", db.errors.pop(0))
        self.assertIn("de/zz.tsv:3: there is no text Zz_None", db.errors[0])
        self.assertIn("de/zz.tsv:4: Zz_Gold is already translated at", db.errors[1])
        self.assertIn("title/ja/zz.tsv:1: TitleTextKey Zz_Start: the placeholders of TitleTextJp", db.errors[2])

    def test_a_content_just_opened_is_named_alone_in_every_language(self):
        # Its pattern is its slot alone, which the generator fills with the word of each language's file.
        rows = TABLES["TextKey"]
        self.assertEqual(rows["OpenChallengeBoss_Open"]["Eng"], "Challenge Bosses")
        self.assertEqual(rows["OpenChallengeBoss_Open"]["TitleTextDe"], "Boss-Herausforderungen")
        self.assertEqual(rows["OpenEqAwaken_Open"]["TitleTextRu"], "Пробуждение снаряжения")
        languages = [column for column in rows["OpenArena_Lock"] if column not in ("Eng", "Description")]
        self.assertEqual(len(languages), 14, languages)
        # Every content's name, in every language: the rift's name comes from a pattern of another name ("rift"),
        # which once left it in English alone.
        self.assertEqual(rows["OpenCrystal_Open"]["TitleTextFr"], "La Faille")
        for key in (key for key in rows if key.endswith("_Open")):
            with self.subTest(key):
                self.assertEqual([column for column in languages if not rows[key].get(column)], [], key)

    def test_patterns_fill_their_texts_in_each_language_from_translated_parts(self):
        with tempfile.TemporaryDirectory() as scratch:
            data = Path(shutil.copytree(DEFAULT_DATA, Path(scratch) / "data"))
            # Only what the test writes: the shipped patterns and chapters' names are left out.
            shutil.rmtree(data / "tables" / "phrases", ignore_errors=True)
            (data / "tables" / "phrases").mkdir()
            (data / "texts" / "de" / "chapters.tsv").unlink(missing_ok=True)
            (data / "tables" / "phrases" / "de.tsv").write_text(
                "# comment\nmagic_stone\tMagiestein (<grade>)\nequipment\t<set>-<kind>\nstage\t<chapter> <number>\n"
                "Recruit's\tRekruten\nSword\tSchwert\ngear_box\tTruhe (<kind>)\nNope\tNein\n"
                "series_ember\tGlut\nseries_ember\tAsche\nDefeat <goal> monsters\t<goal> Monster besiegen\n", encoding="utf-8")
            (data / "texts" / "de").mkdir(exist_ok=True)
            (data / "texts" / "de" / "zz.tsv").write_text("Stage_1010102_n\tGrünmulde zwei\n", encoding="utf-8")
            db = build(data)
        rows = db.tables["TextKey"]
        self.assertEqual(rows["Matarial_2302_n"]["TitleTextDe"], "Magiestein (Rar)")
        self.assertEqual(rows["Item_sword_1_n"]["TitleTextDe"], "Rekruten-Schwert")
        # The pattern of another table, named by its English.
        self.assertEqual(rows["GuideQuest_1_n"]["TitleTextDe"], "5 Monster besiegen")
        # A part without a word of its own leaves the whole text in English, and a text's own translation wins.
        self.assertNotIn("TitleTextDe", rows["Item_gloves_1_n"])
        self.assertNotIn("TitleTextDe", rows["Stage_1010101_n"])
        self.assertEqual(rows["Stage_1010102_n"]["TitleTextDe"], "Grünmulde zwei")
        self.assertNotIn("TitleTextFr", rows["Matarial_2302_n"])
        self.assertEqual(len(db.errors), 3, db.errors)
        self.assertIn("de.tsv:7: the slots of 'gear_box' differ", db.errors[0])
        self.assertIn("de.tsv:8: there is no phrase 'Nope'", db.errors[1])
        self.assertIn("de.tsv:10: 'series_ember' is already translated at", db.errors[2])


class ShippedRows(unittest.TestCase):
    def test_keys_that_the_code_names_exist(self):
        for table, keys in dict(
                Item=[10001, 20001, 40001, 50001, 60001, 70001, 11807, 80506, 80516, 80526, 80536],
                Skill=[1010101, 1020101, 1030101, 1060101, 1120601, 1090051], Party=[109005, 209006, 201001],
                Material=[2030, 2300, 2308, 2400, 2500, 2501, 2503, 2504, 2505, 2506, 2507, 2508, 2509],
                Ticket=[3001, 3004, 3101, 3108, 3301, 3401, 3402], UseItem=[690050], BuffData=[53701, 53809],
                Monster=[3000000, 9411002, 1300021, 1300022, 2200005], Dungeon=[5001, 5403, 9001, 9002, 9101, 9105],
                Stage=[1010101, 1040101, 2030101, 3040101, 4040101, 5030101, 6030101], Attendance=[40001, 40002],
                CostumeItem=[*range(810308, 810318), *range(810501, 810505)], ProductionItem=[341010, 351010],
                BM=[800101, 800201, 800501, 800546, 800832]).items():
            self.assertEqual([key for key in keys if key not in TABLES[table]], [], table)

    def test_texts_that_the_code_names_exist(self):
        # A key that names no row shows as an empty label, or as the key itself.
        names = re.compile(r'(?:\bGetText|UISystem::Toast|SetTextKey)\("([^"{}]+)"|"(\w+)"_key|Wording::Key\("([^"]+)"\)')
        title_names = re.compile(r'GetTitleText\("([^"]+)"')
        missing = []
        for source in sorted((ROOT / "src").rglob("*.[ch]*")):
            code = re.sub(r"//[^\n]*", "", source.read_text(encoding="utf-8"))
            for match in names.finditer(code):
                key = next(name for name in match.groups() if name)
                if key not in TABLES["TextKey"] and key not in TABLES["TitleTextKey"]:
                    missing.append(f"{source.relative_to(ROOT)}: {key}")
            missing += [f"{source.relative_to(ROOT)}: {key}" for key in title_names.findall(code)
                        if key not in TABLES["TitleTextKey"]]
        self.assertEqual(missing, [])

    def test_a_number_keeps_its_percent_sign_on_its_line(self):
        # German, Spanish and French set a space before the sign: a plain one lets a line break leave "%" alone on
        # the next line ("Beuterate +50" and then "%"), so it is a no-break space.
        parted = re.compile(r"[0-9}] %")
        for table in ("TextKey", "TitleTextKey"):
            for key, row in TABLES[table].items():
                for column, text in row.items():
                    if isinstance(text, str) and parted.search(text):
                        self.fail(f"{table} {key} {column}: {text!r}")

    def test_the_keys_that_carry_their_own_wording_name_rows(self):
        # UiText::Get falls back to its inline Korean or English, so a key without a row would show English to
        # every other language.
        # UiText::Title reads the title's table, which is there before the game's.
        keyed = re.compile(r'UiText::(Get|Title)\(\s*"(\w+)"\s*,')
        tables = {"Get": "TextKey", "Title": "TitleTextKey"}
        # The same wording beside a key anywhere else: a helper of a screen's own, or a list of a key, a Korean and
        # an English text, which reaches the screen through UiText in the end.
        literal = r'("(?:[^"\\]|\\.)*"(?:\s*"(?:[^"\\]|\\.)*")*)'
        worded = re.compile(r'(?="([A-Za-z]\w*_\w+)"\s*,\s*' + literal + r'\s*,\s*' + literal + ")")
        hangul = re.compile("[\uac00-\ud7a3]")
        missing = []
        for source in sorted((ROOT / "src").rglob("*.[ch]*")):
            code = re.sub(r"//[^\n]*", "", source.read_text(encoding="utf-8"))
            where = source.relative_to(ROOT)
            missing += [f"{where}: {key}" for kind, key in keyed.findall(code) if key not in TABLES[tables[kind]]]
            if where.parts[1] != "game":
                continue
            missing += [f"{where}: {key}" for key, korean, _ in worded.findall(code)
                        if hangul.search(korean) and key not in TABLES["TextKey"] and key not in TABLES["TitleTextKey"]]
        self.assertEqual(sorted(set(missing)), [])

    def test_the_coupon_results_name_rows(self):
        code = (ROOT / "src/game/content/shop/coupons/CouponService.cpp").read_text(encoding="utf-8")
        keys = re.findall(r'\{"\w*",\s*"(\w+)",\s*"', code)
        self.assertGreaterEqual(len(keys), 8)
        self.assertEqual([key for key in keys if key not in TABLES["TextKey"]], [])

    def test_worlds_begin_at_the_chapters_that_the_map_expects(self):
        first_chapters = {row["Dfficulty"]: row["Chapter"] for row in reversed(TABLES["Stage"].values())}
        self.assertEqual(sorted(first_chapters.values()), [1, 8, 14, 21, 28, 34, 41])

    def test_only_a_chapters_last_boss_is_tougher_and_by_its_world_or_hurdle(self):
        knob = SHIPPED.balance.knob
        worlds = {row.int("world"): row for row in SHIPPED.source("worlds")}
        hurdles = {row.int("chapter") for row in SHIPPED.source("chapters") if row.int("hurdle")}
        ends = {row["Chapter"]: key for key, row in TABLES["Stage"].items()}
        self.assertEqual(sorted(hurdles), [3, 9, 13])
        for key, row in TABLES["Stage"].items():
            health = (1 + row["BossLv"] / 10) / (1 + row["MonsterLv"] / 10)  # a level adds a tenth of the base
            if ends[row["Chapter"]] != key:
                self.assertEqual(row["BossLv"], row["MonsterLv"], key)
                continue
            world = worlds[row["Dfficulty"]]
            expected = knob("hurdle_boss_toughness") if row["Chapter"] in hurdles else (
                world.float("end_boss") if world["end_boss"] else knob("chapter_boss_toughness"))
            self.assertAlmostEqual(health, expected, delta=0.01 * expected, msg=key)
        self.assertEqual(worlds[5].float("end_boss"), 1)  # the month's last chapters hold no day at their end

    def test_every_summon_grade_with_odds_has_candidates(self):
        summonable = [row for row in TABLES["Item"].values() if row.get("isSummon")]

        def gear(jobs, types):
            return {row["ItemGrade"] for row in summonable if row["Job"] in jobs and row["ItemType"] in types}

        def companions(jobs):
            return {row["Grade"] for row in TABLES["Party"].values() if row["Job"] in jobs}

        pools = [gear([1], [1]), gear([1], [2, 3, 4]), gear([1], [5, 6]),
                 {row["SkillTier"] for row in TABLES["Skill"].values() if row["SkillUse"] == 1},
                 companions([1, 2, 3]), gear([2, 3, 4, 5], [1, 5, 6]), companions([9]), gear([6], [5, 6])]
        for key, row in TABLES["Gacha"].items():
            drawn = {grade for grade, odds in enumerate(row["ItemRate"], 1) if odds}
            self.assertLessEqual(drawn, pools[row["Type"] - 1] - {9}, key)  # 9 would let immortal companions out
            self.assertAlmostEqual(sum(row["ItemRate"]), 100)

    def test_no_ability_falls_where_the_item_power_rises(self):
        """A grade's worst gloves with less critical rate than the grade below's best: auto-equip would take them."""
        db = copy.copy(SHIPPED)
        db.tables = TABLES | {"Item": TABLES["Item"] | {40801: TABLES["Item"][40801] | dict(AbilityValue=[4800000, 14])}}
        found = [message for table, key, message, *_ in checks.check_gear_order(db)]
        self.assertEqual(found, ["ability 9 is 14, less than the 18 of 40706, a weaker item"])
        self.assertEqual(list(checks.check_gear_order(SHIPPED)), [])

    def test_the_best_gear_keeps_its_power_in_32_bits(self):
        columns = {1: "atk", 2: "maxHp", 4: "def"}
        for key, item in TABLES["Item"].items():
            step = TABLES["EnhancementData"][item["Enhancement"]]
            total = sum(value + 200 * step[columns[ability]]
                        for ability, value in zip(item["Ability"], item["AbilityValue"]) if ability in columns)
            self.assertLess(total * 21 / 10, 2 ** 31, key)

    def test_hero_skills_are_cast_from_within_their_reach(self):
        for key, skill in TABLES["Skill"].items():
            if skill["SkillUse"] == 1 and skill["DamageCoefficient"] > 0:
                self.assertTrue(0 < skill["SkillRadius"] <= skill["SkillRange"], key)

    def test_a_document_keeps_order_and_64_bit_values(self):
        rows = {2: dict(NeedExp=2 ** 62 + 1), 1: dict(NeedExp=0)}
        document = json.loads(documents.to_json("Exp", rows))
        self.assertEqual(list(document["value"].values()), [dict(key=2, NeedExp=2 ** 62 + 1), dict(key=1)])


if __name__ == "__main__":
    unittest.main()
