"""Reads the sprite recipes of data/sprites, and the shapes that they name."""
import dataclasses
import difflib
import json

from palettes import parse_palette

# Simple shapes that the icon set lacks, in its own 512 x 512 box.
OWN_SHAPES = {
    "x-close": "M128 72l128 128L384 72l56 56-128 128 128 128-56 56-128-128-128 128-56-56 128-128L72 128z",
    "x-check": "M48 276l62-62 92 92L408 88l62 60-266 284z",
    "x-plus": "M208 64h96v144h144v96H304v144h-96V304H64v-96h144z",
    "x-minus": "M64 208h384v96H64z",
    "x-right": "M168 48l216 208-216 208-62-64 150-144-150-144z",
    "x-left": "M344 48L128 256l216 208 62-64-150-144 150-144z",
    "x-up": "M256 56l200 216H336v184H176V272H56z",
    "x-down": "M256 456L56 240h120V56h160v184h120z",
    "x-play": "M128 64l304 192-304 192z",
    "x-star": "M256 28l70 150 164 20-121 113 32 163-145-81-145 81 32-163L22 198l164-20z",
    "x-menu": "M64 88h384v76H64zm0 130h384v76H64zm0 130h384v76H64z",
    "x-gem": "M140 72h232l108 128-224 256L32 200zm14 30L88 186h92l30-84zm148 0l30 84h92l-66-84zM96 216l122 142-38-142z",
    "x-letter-a": "M200 40h112l160 416H360l-28-84H180l-28 84H40zm56 108l-48 144h96z",
    "x-letter-b": "M96 48h192a112 108 0 0 1 66 198 116 112 0 0 1-58 218H96zm100 80v84h72a42 42 0 0 0 0-84zm0 164v92h80a46 46 0 0 0 0-92z",
    "x-letter-c": "M440 124l-72 64a108 120 0 1 0 0 136l72 64a204 212 0 1 1 0-264z",
    "x-letter-d": "M88 48h152a208 208 0 0 1 0 416H88zm104 88v240h44a108 120 0 0 0 0-240z",
    "x-letter-e": "M112 48h296v84H216v80h168v84H216v84h192v84H112z",
    "x-letter-s": "M412 88l-40 80C310 122 204 116 204 170c0 62 220 34 220 174 0 150-234 150-332 76l40-84c70 56 188 68 188 10 0-64-220-36-220-174C100 30 314 18 412 88z",
}


class RecipeError(Exception):
    pass


@dataclasses.dataclass(frozen=True)
class Recipe:
    name: str
    atlas: str
    style: str
    shape: str
    light: str
    dark: str
    options: dict
    source: str  # file:line, for messages

    def number(self, option, default):
        return float(self.options.get(option, default))

    def size(self, width, height):
        """The size in layout units: the "size=WxH" option, or else the style's own."""
        return tuple(int(side) for side in self.options.get("size", f"{width}x{height}").split("x"))

    def palette(self, option, default):
        return parse_palette(self.options[option]) if option in self.options else default


class Shapes:
    """The icon set's drawings by name."""

    def __init__(self, icon_file):
        icon_set = json.loads(icon_file.read_text())
        bodies = {name: icon["body"].replace(' fill="currentColor"', "") for name, icon in icon_set["icons"].items()}
        bodies |= {name: bodies[alias["parent"]] for name, alias in icon_set["aliases"].items()}
        bodies |= {name: f'<path fill-rule="evenodd" d="{path}"/>' for name, path in OWN_SHAPES.items()}
        self._bodies = bodies

    def __getitem__(self, name):
        if name not in self._bodies:
            similar = difflib.get_close_matches(name, self._bodies, 5, 0.5)
            raise ValueError(f'no shape "{name}"; similar: {" ".join(similar)}')
        return self._bodies[name]


def read_recipes(folder):
    for path in sorted(folder.glob("*.tsv")):
        for number, line in enumerate(path.read_text().splitlines(), 1):
            if line.strip() and not line.startswith("#"):
                yield _parse_line(line, f"{path}:{number}")


def _parse_line(line, source):
    fields = line.split()
    if len(fields) < 5:
        raise RecipeError(f"{source}: a recipe is: name, atlas, style, shape, palette, options")
    name, atlas, style, shape, palette = fields[:5]
    options = {key: value for key, _, value in (option.partition("=") for option in fields[5:])}
    try:
        return Recipe(name, atlas, style, shape, *parse_palette(palette), options, source)
    except ValueError as error:
        raise RecipeError(f"{source}: {error}") from None
