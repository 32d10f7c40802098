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
