#!/usr/bin/env python3
"""Draws every recipe of data/sprites and packs the pictures into atlas pages.

Drawn pictures are kept by content, so a run draws only what changed.
"""
import argparse
import dataclasses
import hashlib
import io
import json
import math
import pathlib
import re
import shutil
import subprocess
import sys

import numpy
from PIL import Image

from recipes import RecipeError, Shapes, read_recipes
from styles import STYLES

PAGE_SIDE = 4096
GUTTER = 2  # pixels of repeated edge around each sprite, so that filtering never reads a neighbour
SHEET_SIZE = 200  # pictures drawn by one run of the SVG renderer
READY_PICTURE_SCALE = 1.5
OPAQUE_SIDE = 8  # pixels that an opaque part must measure each way to be worth recording
# Equal slices of a turn around a sprite's middle, in each of which its reach is found. Few: a software device shades
# each block of pixels along a triangle's edges once for every triangle that meets it, so that a fan of thin slices
# costs more than the clear pixels it spares (the HUD's moving shapes took 1.4 ms a frame with 12, 2 ms with 64).
REACH_SLICES = 12
REACH_MARGIN = 2  # pixels around those that are not clear, which filtering and smaller levels of detail read
REACH_MOST = 0.9  # of a sprite's rectangle: a reach that covers more is not worth its triangles


@dataclasses.dataclass
class Sprite:
    atlas: str
    file: pathlib.Path
    scale: float
    border: tuple = None
    reach: bool = False  # whether to find where it is not clear (see reach_of)


def bleed(image):
    """Gives clear pixels their neighbours' colour: filtering would otherwise darken soft edges."""
    pixels = numpy.array(image, dtype=numpy.float32)
    height, width = pixels.shape[:2]
    weighted = numpy.dstack([pixels[..., :3] * pixels[..., 3:], pixels[..., 3:]])
    padded = numpy.pad(weighted, ((2, 2), (2, 2), (0, 0)))
    rows = sum(padded[y:y + height] for y in range(5))
    around = sum(rows[:, x:x + width] for x in range(5))
    clear = (pixels[..., 3] == 0) & (around[..., 3] > 0)
    pixels[clear, :3] = around[clear, :3] / around[clear, 3:]
    return Image.fromarray(pixels.round().astype(numpy.uint8))


def _clipped(polygon, low=-1.0, high=1.0):
    """The part of a convex polygon inside the square from low to high on both axes."""
    for axis, bound, keep in ((0, low, 1), (0, high, -1), (1, low, 1), (1, high, -1)):
        kept = []
        for index, point in enumerate(polygon):
            after = polygon[(index + 1) % len(polygon)]
            inside, after_inside = (point[axis] - bound) * keep >= 0, (after[axis] - bound) * keep >= 0
            if inside:
                kept.append(point)
            if inside != after_inside:
                # From the same end either way round, so that two polygons that share the edge share the point.
                near, far = sorted((point, after))
                t = (bound - near[axis]) / (far[axis] - near[axis])
                kept.append(tuple(p + (q - p) * t for p, q in zip(near, far)))
        polygon = kept
        if not polygon:
            break
    return polygon


def reach_of(image):
    """Triangles that cover every pixel of a sprite that is not clear, as a flat list of corners (x, y, x, y, ...) from
    the top left in shares of its size, or None where they would not spare a fifth of its rectangle. An effect's glow,
    rays or ring drawn as them paints only where it shows. In each of REACH_SLICES slices of a turn around the middle,
    they reach from the nearest such pixel to the farthest."""
    height, width = image.shape[:2]
    shown = numpy.pad(image[..., 3] > 0, REACH_MARGIN)
    side = 2 * REACH_MARGIN + 1
    shown = numpy.any([shown[y:y + height, x:x + width] for y in range(side) for x in range(side)], axis=0)
    rows, columns = numpy.nonzero(shown)
    if len(rows) == 0:
        return None
    # Each pixel's square, with the middle of the sprite at 0 and its edges at -1 and 1.
    left, right = columns * 2.0 / width - 1, (columns + 1) * 2.0 / width - 1
    top, bottom = rows * 2.0 / height - 1, (rows + 1) * 2.0 / height - 1
    corners = [(x, y) for x in (left, right) for y in (top, bottom)]
    angles = numpy.stack([numpy.arctan2(y, x) for x, y in corners])
    # A square across the negative x axis has corners on both sides of the turn's seam.
    seam = angles.max(axis=0) - angles.min(axis=0) > math.pi
    angles[:, seam] = numpy.where(angles[:, seam] < 0, angles[:, seam] + 2 * math.pi, angles[:, seam])
    first, last = angles.min(axis=0), angles.max(axis=0)
    farthest = numpy.stack([numpy.hypot(x, y) for x, y in corners]).max(axis=0)
    nearest = numpy.hypot(numpy.clip(0, left, right), numpy.clip(0, top, bottom))
    around = nearest == 0  # the square holds the middle, and meets every slice

    step = 2 * math.pi / REACH_SLICES
    reach = []  # each slice's nearest and farthest, or None
    for index in range(REACH_SLICES):
        start = -math.pi + index * step
        meets = around.copy()
        for turn in (-2 * math.pi, 0, 2 * math.pi):
            meets |= (first < start + step + turn) & (last > start + turn)
        reach.append((nearest[meets].min(), farthest[meets].max() / math.cos(step / 2)) if meets.any() else None)
    # Slices side by side end on their common edge at the same corners, or a pixel on it could fall between them.
    edges = []
    for index in range(REACH_SLICES):
        sides = [part for part in (reach[index - 1], reach[index]) if part]
        angle = -math.pi + index * step
        edges.append((math.cos(angle), math.sin(angle), min(part[0] for part in sides) if sides else 0,
                      max(part[1] for part in sides) if sides else 0))
    triangles, area = [], 0.0
    for index in range(REACH_SLICES):
        if not reach[index]:
            continue
        (x0, y0, inner0, outer0), (x1, y1, inner1, outer1) = edges[index], edges[(index + 1) % REACH_SLICES]
        polygon = [(inner0 * x0, inner0 * y0), (inner1 * x1, inner1 * y1), (outer1 * x1, outer1 * y1),
                   (outer0 * x0, outer0 * y0)]
        polygon = [point for index, point in enumerate(polygon) if point != polygon[index - 1]]
        polygon = _clipped(polygon)
        for middle in range(1, len(polygon) - 1):
            triangle = (polygon[0], polygon[middle], polygon[middle + 1])
            (ax, ay), (bx, by), (cx, cy) = triangle
            area += abs((bx - ax) * (cy - ay) - (cx - ax) * (by - ay)) / 2
            triangles += [round((coordinate + 1) / 2, 4) for point in triangle for coordinate in point]
    return triangles if area < REACH_MOST * 4 else None


def opaque_inside(image):
    """A large upright rectangle of fully opaque pixels, as (x, y, width, height) from the top left, or None. Widgets
    leave out what lies under it. Shrinks the bounds of the opaque pixels, a side at a time, past whichever of its four
    edges holds the most pixels that are not opaque, until none is left inside."""
    opaque = image[..., 3] == 255
    if not opaque.any():
        return None
    rows, columns = numpy.flatnonzero(opaque.any(axis=1)), numpy.flatnonzero(opaque.any(axis=0))
    top, bottom, left, right = int(rows[0]), int(rows[-1]) + 1, int(columns[0]), int(columns[-1]) + 1
    # Sums of the pixels that are not opaque over every rectangle from the top left, so that each edge costs four reads.
    holes = numpy.zeros((opaque.shape[0] + 1, opaque.shape[1] + 1), numpy.int64)
    holes[1:, 1:] = (~opaque).cumsum(axis=0).cumsum(axis=1)
    holes = holes.tolist()

    def count(y0, y1, x0, x1):
        return holes[y1][x1] - holes[y0][x1] - holes[y1][x0] + holes[y0][x0]

    while top < bottom and left < right and count(top, bottom, left, right):
        edges = [(count(top, top + 1, left, right), 0), (count(bottom - 1, bottom, left, right), 1),
                 (count(top, bottom, left, left + 1), 2), (count(top, bottom, right - 1, right), 3)]
        side = max(edges)[1]
        if side == 0:
            top += 1
        elif side == 1:
            bottom -= 1
        elif side == 2:
            left += 1
        else:
            right -= 1
    if bottom - top < OPAQUE_SIDE or right - left < OPAQUE_SIDE:
        return None
    return left, top, right - left, bottom - top


def shelve(sizes, side, gap):
    """Lays boxes out in rows, tallest first. Answers (page, x, y) for each key of `sizes`."""
    places, page, x, y, row_height = {}, 0, 0, 0, 0
    for key, (width, height) in sorted(sizes.items(), key=lambda entry: -entry[1][1]):
        if x + width + 2 * gap > side:
            x, y, row_height = 0, y + row_height, 0
        if y + height + 2 * gap > side:
            page, x, y, row_height = page + 1, 0, 0, 0
        places[key] = (page, x + gap, y + gap)
        x, row_height = x + width + 2 * gap, max(row_height, height + 2 * gap)
    return places


def skyline(sizes, side, gap):
    """Packs boxes tallest first, each as low as it goes and then as far left, onto the outline of those below it, so
    that short boxes fill the room under a tall one's row. Answers (page, x, y) for each key of `sizes`."""
    places, page, outline = {}, 0, [(0, 0, side)]  # the outline: (x, y, width) steps from left to right
    for key, (width, height) in sorted(sizes.items(), key=lambda entry: (-entry[1][1], -entry[1][0], str(entry[0]))):
        width, height = width + 2 * gap, height + 2 * gap
        best = None
        for start, (x, _, _) in enumerate(outline):
            if x + width > side:
                break
            top, reach, index = 0, x, start
            while reach < x + width:
                top = max(top, outline[index][1])
                reach = outline[index][0] + outline[index][2]
                index += 1
            if best is None or (top, x) < best[:2]:
                best = (top, x)
        if best is None or best[0] + height > side:
            page, outline, best = page + 1, [(0, 0, side)], (0, 0)
        top, x = best
        places[key] = (page, x + gap, top + gap)
        # The box's top replaces the outline under it; what sticks out to its right stays.
        kept = []
        for step_x, step_y, step_width in outline:
            end = step_x + step_width
            if end <= x or step_x >= x + width:
                kept.append((step_x, step_y, step_width))
                continue
            if step_x < x:
                kept.append((step_x, step_y, x - step_x))
            if end > x + width:
                kept.append((x + width, step_y, end - x - width))
        kept.append((x, top + height, width))
        kept.sort()
        outline = []
        for step in kept:
            if outline and outline[-1][1] == step[1] and outline[-1][0] + outline[-1][2] == step[0]:
                outline[-1] = (outline[-1][0], step[1], outline[-1][2] + step[2])
            else:
                outline.append(step)
    return places


def draw_sheet(pictures):
    """Renders pictures, given by the file each goes to, side by side in one SVG document."""
    places = shelve({file: picture.pixels for file, picture in pictures.items()}, PAGE_SIDE, 1)
    for page in {place[0] for place in places.values()}:
        boxes = {file: (x, y, x + pictures[file].pixels[0], y + pictures[file].pixels[1])
                 for file, (on_page, x, y) in places.items() if on_page == page}
        body = "".join(f'<g transform="translate({box[0]} {box[1]}) scale({pictures[file].scale})">'
                       + "".join(pictures[file].elements).replace("@", f"p{index}-") + "</g>"
                       for index, (file, box) in enumerate(boxes.items()))
        width, height = (max(box[side] for box in boxes.values()) for side in (2, 3))
        svg = f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">{body}</svg>'
        png = subprocess.run(["rsvg-convert"], input=svg.encode(), stdout=subprocess.PIPE, check=True).stdout
        sheet = Image.open(io.BytesIO(png)).convert("RGBA")
        for file, box in boxes.items():
            staging = file.with_suffix(".tmp")
            bleed(sheet.crop(box)).save(staging, "PNG", compress_level=1)
            staging.replace(file)


def draw_recipes(folder, shapes, cache):
    sprites, sources, to_draw, faults = {}, {}, {}, []
    for recipe in read_recipes(folder):
        try:
            if recipe.name in sources:
                raise ValueError(f'"{recipe.name}" is already drawn by {sources[recipe.name]}')
            if recipe.style not in STYLES:
                raise ValueError(f'no style "{recipe.style}"; there are {" ".join(STYLES)}')
            picture = STYLES[recipe.style](recipe, shapes)
        except ValueError as error:
            faults.append(f"{recipe.source}: {error}")
            continue
        file = cache / f"{hashlib.sha1(repr(picture).encode()).hexdigest()}.png"
        sources[recipe.name] = recipe.source
        sprites[recipe.name] = Sprite(recipe.atlas, file, picture.scale, picture.border, "reach" in recipe.options)
        if not file.exists():
            to_draw[file] = picture
    if faults:
        raise RecipeError("\n".join(faults))

    cache.mkdir(parents=True, exist_ok=True)
    waiting = list(to_draw.items())
    for start in range(0, len(waiting), SHEET_SIZE):
        draw_sheet(dict(waiting[start:start + SHEET_SIZE]))
    return sprites


def ready_pictures(folder):
    """Pictures that another tool has rendered, as <atlas>/<name>.png."""
    return {file.stem: Sprite(file.parent.name, file, READY_PICTURE_SCALE) for file in sorted(folder.glob("*/*.png"))}


def write_pages(images, places, out):
    """Writes each page, and each picture of the first page as a piece of its own with its gutter, in a folder named
    after the page: the game packs the pieces that it draws into a page of its own, and never reads the first page
    whole. `places` is keyed by a file and its group. Returns the pages' names and each piece's number by its key."""
    names, pieces = [], {}
    folder = out / "page0"
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for page in range(1 + max(place[0] for place in places.values())):
        on_page = {key: place[1:] for key, place in places.items() if place[0] == page}
        height = max(y + images[key[0]].shape[0] for key, (_, y) in on_page.items()) + GUTTER
        width = max(x + images[key[0]].shape[1] for key, (x, _) in on_page.items()) + GUTTER
        pixels = numpy.zeros((-(-height // 16) * 16, -(-width // 16) * 16, 4), numpy.uint8)
        for key, (x, y) in on_page.items():
            padded = numpy.pad(images[key[0]], ((GUTTER, GUTTER), (GUTTER, GUTTER), (0, 0)), "edge")
            pixels[y - GUTTER:y - GUTTER + padded.shape[0], x - GUTTER:x - GUTTER + padded.shape[1]] = padded
            if page == 0:
                pieces[key] = len(pieces)
                Image.fromarray(padded).save(folder / f"{pieces[key]}.png", compress_level=1)
        names.append(f"page{page}.png")
        Image.fromarray(pixels).save(out / names[-1], compress_level=1)
    return names, pieces


# What a battle frame draws, found by tracing the sprites of the HUD over a battle: the HUD's own groups, the items
# that the field drops and the HUD counts, the team's portraits, the buffs and the stage's result. They share the first
# page, which stays on the device all through a battle; everything else goes to pages that only its screens hold.
BATTLE_ATLASES = ("Theme", "Hud", "Battle", "ItemSlotAtlas", "SkillIconAtlas", "SkillGradeAtlas", "ProgressAtlas",
                  "ItemIconAtlas")
BATTLE_PREFIXES = ("cha_a_0", "cha_skin_", "mer_a_", "pet_a_", "st_cha_", "result_", "arena_lose001")
# Item icons of kinds that no kill drops and no battle shows (the jewels themselves, the relics and their pieces, the
# shop's products, the companions' and skills' pieces): their screens bring them on pages of their own, where the first
# page held them through every battle. The boxes that drop them stay with the battle.
NOT_IN_BATTLE = re.compile(r"jewel_\d|product_|relic_|(mercenary|pet|skill)_piece_")

# Pictures that a screen draws apart from the rest of their group, each set on pages of its own, so that the screen
# brings these and not all of their group's pages:
# - the boss challenges, the bosses' portraits and no monster's;
# - the expeditions, three figures and six areas of the kind of companion on show;
# - the rest and quick battle rewards, their banners;
# - the skills, the boss challenges, the world map and the rankings, the elements' marks, the ranks, the monsters'
#   grounds and the level board's chapter mark;
# - the world map its flags and chests, the chapter's goal its grounds, and the sleep screen its box and locks, each
#   apart from the dungeons' pictures;
# - the upgrades and the skills, a button, the talents' icons and a heading of the growth screens;
# - the summons, their circle and the card and ground of the kind on show, one kind at a time;
# - the guide's talk over the battle, her figure, apart from the companions' figures.
OWN_PAGES = {
    "Bosses": ("boss_",),
    "ExpeditionMercenaries": ("mer_stand_001", "mer_stand_002", "mer_stand_003"),
    "ExpeditionPets": ("pet_stand_001", "pet_stand_002", "pet_stand_003"),
    "ExpeditionMercenaryAreas": ("dis_mapbg_a",),
    "ExpeditionPetAreas": ("dis_mapbg_b",),
    "RewardBanners": ("rest_banner", "fast_battle_banner"),
    "StageMarks": ("icon_att_", "rank_num_", "dun_list_mbg", "icon_chapter_"),
    "WorldMapMarks": ("map_flag", "icon_zone001", "com_box_029"),
    "ChapterGoal": ("bg_chapter_", "goal_hurdle"),
    "SleepScreen": ("sleep_box", "lock_s_bg"),
    "GrowthMarks": ("com_btn_038", "st_g_", "skill_paper"),
    "SummonCircle": ("summon_sigil", "summon_ring", "summon_level_badge"),
    "GuideTalk": ("npc_guide_stand",),
    **{f"Summons{kind}": (f"summons_card00{kind}", f"summons_m_bg00{kind}") for kind in range(1, 9)},
}


def arrange(sizes, groups):
    """Icons and the theme's pieces alternate on every screen, and a change of page costs a draw call, so a battle's
    pictures come first and together. Every other group has pages of its own, cut to what it fills: a screen holds
    the pages of what it draws and no more, and most screens draw one group beside the battle's. `sizes` and `groups`
    are keyed alike, by a file and the group that it is laid out for ("" for what a battle draws)."""
    places, first = {}, 0
    for group in sorted(set(groups.values())):
        laid = skyline({key: size for key, size in sizes.items() if groups[key] == group}, PAGE_SIDE, GUTTER)
        places |= {key: (first + page, x, y) for key, (page, x, y) in laid.items()}
        first += 1 + max(page for page, _, _ in laid.values())
    return places


def battle_draws(name, sprite):
    if NOT_IN_BATTLE.match(name):
        return False
    return sprite.atlas in BATTLE_ATLASES or name.startswith(BATTLE_PREFIXES)


def page_group(name, sprite):
    """The pages that a sprite goes to: "" for the first, which a battle draws, or a group's own."""
    if battle_draws(name, sprite):
        return ""
    return next((group for group, prefixes in OWN_PAGES.items() if name.startswith(prefixes)), sprite.atlas)


def file_groups(sprites):
    """The groups whose pages each file goes to. A picture that a battle draws lies on the first page alone, where any
    screen finds it; one that two screens' groups share, such as a mark that the world map and the guild's emblems both
    use, is laid out on each group's pages, so that neither screen brings the other's."""
    groups = {}
    for name, sprite in sorted(sprites.items()):
        groups.setdefault(sprite.file, set()).add(page_group(name, sprite))
    return {file: {""} if "" in found else found for file, found in groups.items()}


def pack(sprites, out):
    files = dict.fromkeys(sprite.file for sprite in sprites.values())
    images = {file: numpy.array(Image.open(file).convert("RGBA")) for file in files}
    groups = file_groups(sprites)
    laid_out = {(file, group): group for file, found in groups.items() for group in found}
    sizes = {key: (images[key[0]].shape[1], images[key[0]].shape[0]) for key in laid_out}
    places = arrange(sizes, laid_out)

    def key_of(name, sprite):
        found = groups[sprite.file]
        return sprite.file, "" if "" in found else page_group(name, sprite)

    opaque = {file: opaque_inside(image) for file, image in images.items()}
    # Opaque white all over, gutter included: the widgets paint its tint alone, with no texture to read.
    plain = {file: bool((image == 255).all()) for file, image in images.items()}
    entries = {}
    for name, sprite in sprites.items():
        key = key_of(name, sprite)
        page, x, y = places[key]
        entries[name] = {"atlas": sprite.atlas, "page": page, "rect": [x, y, *sizes[key]], "scale": sprite.scale}
        if sprite.border:
            entries[name]["border"] = [round(side * sprite.scale) for side in sprite.border]
        if opaque[sprite.file]:
            entries[name]["opaque"] = list(opaque[sprite.file])
        if plain[sprite.file]:
            entries[name]["plain"] = True
        if sprite.reach and (reach := reach_of(images[sprite.file])):
            entries[name]["reach"] = reach

    out.mkdir(parents=True, exist_ok=True)
    pages, pieces = write_pages(images, places, out)
    for name, sprite in sprites.items():
        if key_of(name, sprite) in pieces:
            entries[name]["piece"] = pieces[key_of(name, sprite)]
    index = {"pages": pages, "sprites": entries}
    (out / "atlases.json").write_text(json.dumps(index, separators=(",", ":")))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--recipes", type=pathlib.Path, default=pathlib.Path("data/sprites"))
    parser.add_argument("--icons", type=pathlib.Path, required=True, help="the icon set's JSON file")
    parser.add_argument("--cache", type=pathlib.Path, required=True, help="where drawn pictures are kept")
    parser.add_argument("--pictures", type=pathlib.Path, required=True, help="ready pictures, as ATLAS/NAME.png")
    parser.add_argument("--out", type=pathlib.Path, required=True)
    arguments = parser.parse_args()
    try:
        sprites = draw_recipes(arguments.recipes, Shapes(arguments.icons), arguments.cache)
    except RecipeError as error:
        sys.exit(str(error))
    pack(sprites | ready_pictures(arguments.pictures), arguments.out)


if __name__ == "__main__":
    main()
