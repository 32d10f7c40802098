"""The sprite packer gives each screen's pictures pages of their own, so that a screen brings only what it draws."""
import json
import sys
import tempfile
import unittest
from pathlib import Path

import numpy
from PIL import Image

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "sprites"))

from build_sprites import REACH_MARGIN, REACH_MOST, Sprite, pack, reach_of  # noqa: E402

# name: atlas. The side of each picture tells them apart.
FIXTURE = {
    "ui_panel": "Theme", "mer_a_001a": "PortraitAtlas", "boss_lich": "PortraitAtlas", "boss_roc": "PortraitAtlas",
    "mon_slime": "PortraitAtlas", "mon_wolf": "PortraitAtlas", "mer_stand_001": "MercenaryStandAtlas",
    "mer_stand_004": "MercenaryStandAtlas", "npc_guide_stand": "MercenaryStandAtlas", "pet_stand_003": "PetStandAtlas", "pet_stand_010": "PetStandAtlas",
    "dis_mapbg_a001": "Dispatch", "dis_mapbg_b001": "Dispatch", "dis_clock": "Dispatch", "rest_banner": "Dispatch", "rest_banner_upright": "Dispatch",
    "fast_battle_banner": "Dispatch", "icon_att_002": "Stages", "rank_num_001": "Stages",
    "dun_list_mbg001": "Stages", "dun_lobby_list001": "Stages", "map_flag": "Stages",
    "sleep_box": "Stages", "arena_lose001": "Stages", "summons_card001": "Growth", "summons_m_bg001": "Growth",
    "summons_card002": "Growth", "summon_sigil": "Growth", "summon_level_badge": "Growth", "com_btn_038": "Growth",
    "st_g_001": "Growth", "skill_paper": "Growth", "goods_gold": "ItemIconAtlas", "equip_sword_1": "ItemIconAtlas",
    "jewel_box_1": "ItemIconAtlas", "jewel_101": "ItemIconAtlas", "relic_700101": "ItemIconAtlas",
    "relic_piece_700101": "ItemIconAtlas", "product_800001": "ItemIconAtlas", "pet_piece_001": "ItemIconAtlas",
    "guild_emblem_sym_00": "Guild",
}
# Pictures drawn alike share one file: name: (atlas, the name whose file it shares).
SHARED = {"guild_emblem_flag_00": ("Guild", "map_flag"), "guild_emblem_shape_00": ("Guild", "ui_panel")}


class Pages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        temporary = tempfile.TemporaryDirectory()
        cls.addClassCleanup(temporary.cleanup)
        folder = Path(temporary.name)
        sprites = {}
        for number, (name, atlas) in enumerate(FIXTURE.items()):
            file = folder / f"{name}.png"
            Image.fromarray(numpy.full((8 + number, 8 + number, 4), 255, numpy.uint8)).save(file)
            sprites[name] = Sprite(atlas, file, 1.5)
        for name, (atlas, twin) in SHARED.items():
            sprites[name] = Sprite(atlas, sprites[twin].file, 1.5)
        pack(sprites, folder / "out")
        index = json.loads((folder / "out" / "atlases.json").read_text())
        cls.pages = {}
        for name, entry in index["sprites"].items():
            cls.pages.setdefault(entry["page"], set()).add(name)
        cls.page_of = {name: entry["page"] for name, entry in index["sprites"].items()}
        cls.index, cls.out = index, folder / "out"

    def together(self, *names):
        return self.pages[self.page_of[names[0]]]

    def test_each_screen_finds_its_pictures_apart_from_their_group(self):
        for names in (("ui_panel", "mer_a_001a", "arena_lose001",  # what a battle draws, its defeat included,
                       "goods_gold", "equip_sword_1", "jewel_box_1",  # and what its kills drop,
                       "guild_emblem_shape_00"),  # and a picture that another screen shares with it
                      # A picture shared by two screens' groups lies on each one's pages: the world map's flag does
                      # not bring the guild's emblems.
                      ("guild_emblem_sym_00", "guild_emblem_flag_00"),
                      ("jewel_101", "relic_700101", "relic_piece_700101", "product_800001", "pet_piece_001"),
                      ("boss_lich", "boss_roc"),  # the boss challenges
                      ("mon_slime", "mon_wolf"),
                      ("mer_stand_001",), ("dis_mapbg_a001",),  # the expeditions' mercenaries
                      ("pet_stand_003",), ("dis_mapbg_b001",),  # and pets
                      ("mer_stand_004",), ("pet_stand_010",), ("dis_clock",),
                      ("npc_guide_stand",),  # the guide's talk over the battle, apart from the companions' figures
                      ("rest_banner", "rest_banner_upright", "fast_battle_banner"),
                      ("icon_att_002", "rank_num_001", "dun_list_mbg001"),  # the skills' and boss challenges' marks
                      ("dun_lobby_list001",), ("map_flag",), ("sleep_box",),  # the dungeons, world map, sleep
                      ("summons_card001", "summons_m_bg001"), ("summons_card002",),  # one kind of summons at a time
                      ("summon_sigil", "summon_level_badge"),
                      ("com_btn_038", "st_g_001", "skill_paper")):  # the upgrades' and skills' few
            with self.subTest(names=names):
                self.assertEqual(self.together(*names), set(names))

    def test_the_battle_comes_first(self):
        self.assertEqual(self.page_of["ui_panel"], 0)

    def test_a_shared_picture_shows_the_same_pixels_on_each_page(self):
        for name, (_, twin) in SHARED.items():
            with self.subTest(name=name):
                pictures = []
                for each in (name, twin):
                    entry = self.index["sprites"][each]
                    x, y, width, height = entry["rect"]
                    page = numpy.array(Image.open(self.out / self.index["pages"][entry["page"]]))
                    pictures.append(page[y:y + height, x:x + width])
                numpy.testing.assert_array_equal(*pictures)

    def test_each_picture_of_the_first_page_has_a_piece_of_its_own_as_the_page_holds_it(self):
        page = numpy.array(Image.open(self.out / "page0.png"))
        for name, entry in self.index["sprites"].items():
            with self.subTest(name=name):
                if entry["page"] != 0:
                    self.assertNotIn("piece", entry)
                    continue
                x, y, width, height = entry["rect"]
                piece = numpy.array(Image.open(self.out / "page0" / f"{entry['piece']}.png"))
                # With the gutter of repeated edge around it.
                self.assertEqual(piece.shape, (height + 4, width + 4, 4))
                numpy.testing.assert_array_equal(piece, page[y - 2:y + height + 2, x - 2:x + width + 2])


def _inside(points, triangles):
    """Whether each point lies in any of the triangles, edges included."""
    hit = numpy.zeros(len(points), bool)
    for (ax, ay), (bx, by), (cx, cy) in triangles:
        sides = [(points[:, 0] - qx) * (py - qy) - (px - qx) * (points[:, 1] - qy)
                 for (px, py), (qx, qy) in (((ax, ay), (bx, by)), ((bx, by), (cx, cy)), ((cx, cy), (ax, ay)))]
        negative = numpy.any([side < -1e-9 for side in sides], axis=0)
        positive = numpy.any([side > 1e-9 for side in sides], axis=0)
        hit |= ~(negative & positive)
    return hit


class Reach(unittest.TestCase):
    """A sprite with a reach is drawn only inside its triangles, which must hold every pixel that filtering reads."""

    @staticmethod
    def picture(shape, side=96):
        y, x = numpy.mgrid[0:side, 0:side]
        u, v = (x + 0.5) / side * 2 - 1, (y + 0.5) / side * 2 - 1
        alpha = numpy.zeros((side, side), numpy.uint8)
        alpha[shape(u, v, numpy.hypot(u, v), numpy.arctan2(v, u))] = 200
        image = numpy.zeros((side, side, 4), numpy.uint8)
        image[..., 3] = alpha
        return image

    def test_the_triangles_hold_every_pixel_that_shows_and_its_margin(self):
        shapes = {
            "ring": lambda u, v, r, a: (r > 0.8) & (r < 0.9),
            "spokes": lambda u, v, r, a: (r < 1) & (numpy.abs(((a + numpy.pi / 6) % (numpy.pi / 3)) - numpy.pi / 6) < 0.1),
            # Off the middle, across the seam where the turn starts again.
            "blob": lambda u, v, r, a: numpy.hypot(u + 0.6, v - 0.05) < 0.3,
            "corner": lambda u, v, r, a: (u > 0.7) & (v < -0.7),
        }
        for name, shape in shapes.items():
            with self.subTest(shape=name):
                image = self.picture(shape)
                side = image.shape[0]
                corners = reach_of(image)
                self.assertIsNotNone(corners)
                triangles = numpy.array(corners).reshape(-1, 3, 2)
                rows, columns = numpy.nonzero(image[..., 3])
                for dy in range(-REACH_MARGIN, REACH_MARGIN + 1):
                    for dx in range(-REACH_MARGIN, REACH_MARGIN + 1):
                        points = numpy.stack([(columns + dx + 0.5) / side, (rows + dy + 0.5) / side], axis=1)
                        points = points[(points >= 0).all(axis=1) & (points <= 1).all(axis=1)]
                        self.assertTrue(_inside(points, triangles).all(), f"{dx}, {dy}")
                # Far less than the whole rectangle, and nothing beyond it.
                area = sum(abs((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])) / 2 for a, b, c in triangles)
                self.assertLess(area, REACH_MOST)
                self.assertTrue(((triangles >= 0) & (triangles <= 1)).all())

    def test_a_picture_that_shows_almost_everywhere_has_none(self):
        for shape in (lambda u, v, r, a: r < 2, lambda u, v, r, a: r < 1.3, lambda u, v, r, a: r < 0):
            self.assertIsNone(reach_of(self.picture(shape)))


if __name__ == "__main__":
    unittest.main()
