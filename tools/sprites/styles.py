"""The drawing styles. Each turns a recipe into a small SVG picture, measured in layout units."""
import dataclasses
import math
import random

from palettes import OUTLINE, PALETTES, darker, lighter, mix

STYLES = {}


@dataclasses.dataclass
class Picture:
    width: int
    height: int
    scale: float = 2  # pixels a unit
    border: tuple = None  # left, top, right, bottom, when the sprite is sliced
    elements: list = dataclasses.field(default_factory=list)

    @property
    def pixels(self):
        return round(self.width * self.scale), round(self.height * self.scale)

    def add(self, *elements):
        self.elements += elements
        return self

    def linear(self, *stops, across=False):
        """Defines a gradient from top to bottom and answers the paint that uses it."""
        return self._gradient("linearGradient", f'x2="{int(across)}" y2="{int(not across)}"', stops)

    def radial(self, *stops, y=0.5, radius=0.5):
        return self._gradient("radialGradient", f'cy="{y}" r="{radius}"', stops)

    def box(self, inset, radius, fill, top=0, bottom=0, extra=""):
        """A rounded rectangle, `inset` inside the picture's edge, and further in at the top and bottom."""
        return self.add(f'<rect x="{inset}" y="{inset + top}" width="{self.width - 2 * inset}" '
                        f'height="{self.height - 2 * inset - top - bottom}" rx="{max(radius - inset, 0)}" '
                        f'fill="{fill}" {extra}/>')

    def _gradient(self, kind, geometry, stops):
        # "@" becomes a prefix of the picture's own when many pictures share one sheet.
        name = f"@{len(self.elements)}"
        tags = ""
        for index, stop in enumerate(stops):
            colour, opacity = stop if isinstance(stop, tuple) else (stop, 1)
            tags += f'<stop offset="{index / (len(stops) - 1):.3f}" stop-color="{colour}" stop-opacity="{opacity}"/>'
        self.add(f'<{kind} id="{name}" {geometry}>{tags}</{kind}>')
        return f"url(#{name})"


def style(function):
    STYLES[function.__name__] = function
    return function


def _place(body, x, y, side, recipe=None):
    """Centres a shape of the icon set on (x, y), `side` units across."""
    turn = recipe.number("rotate", 0) if recipe else 0
    mirror = -1 if recipe and "flip" in recipe.options else 1
    return (f'<g transform="translate({x} {y}) rotate({turn}) scale({mirror * side / 512} {side / 512}) '
            f'translate(-256 -256)">{body}</g>')


def _outlined(picture, shape, light, dark, outline=46):
    paint = picture.linear(lighter(light, 0.35), light, mix(light, dark, 0.6), dark)
    edge = mix(dark, OUTLINE, 0.82)
    picture.add(f'<g fill="{edge}" stroke="{edge}" stroke-width="{outline}" stroke-linejoin="round">{shape}</g>',
                f'<g fill="{paint}">{shape}</g>')


def _emblem(picture, recipe, shapes, share, colours):
    """The recipe's shape in the middle of the picture, with its glow, badge and pips."""
    side = min(picture.width, picture.height)
    x, y = picture.width / 2, picture.height / 2
    if glow := recipe.palette("glow", None):
        paint = picture.radial((glow[0], 1), (glow[0], 0.8), (glow[1], 0.45), (glow[1], 0))
        picture.add(f'<circle cx="{x}" cy="{y}" r="{side / 2}" fill="{paint}"/>')
    _outlined(picture, _place(shapes[recipe.shape], x, y, side * share, recipe), *colours)
    if badge := recipe.options.get("badge"):
        shape = _place(shapes[badge], x + side * 0.24, y + side * 0.24, side * 0.44)
        _outlined(picture, shape, *recipe.palette("badgecolour", PALETTES["white"]), outline=80)
    pips = int(recipe.number("pips", 0))
    for pip in range(pips):
        shape = _place(shapes["x-star"], x + (pip - (pips - 1) / 2) * side * 0.18, y + side * 0.38, side * 0.19)
        _outlined(picture, shape, *PALETTES["gold"], outline=110)
    return picture


def _ground(picture, radius, light, dark):
    picture.box(0, radius, OUTLINE)
    picture.box(1, radius, picture.linear(lighter(light, 0.35), mix(light, dark, 0.6)))
    return picture.box(3, radius, picture.radial(mix(light, dark, 0.2), dark, darker(dark, 0.45), y=0.42, radius=0.8))


@style
def icon(recipe, shapes):
    return _emblem(Picture(*recipe.size(64, 64), scale=1.5), recipe, shapes, 0.88, (recipe.light, recipe.dark))


@style
def glyph(recipe, shapes):
    picture = Picture(*recipe.size(48, 48))
    side = min(picture.width, picture.height) * 0.94
    shape = _place(shapes[recipe.shape], picture.width / 2, picture.height / 2, side, recipe)
    return picture.add(f'<g fill="{recipe.light}">{shape}</g>')


def _on_ground(recipe, shapes, roundness, share):
    picture = Picture(*recipe.size(64, 64), scale=1.5)
    ground = recipe.palette("ground", (mix(recipe.light, recipe.dark, 0.5), darker(recipe.dark, 0.35)))
    _ground(picture, min(picture.width, picture.height) * roundness, *ground)
    return _emblem(picture, recipe, shapes, share, (lighter(recipe.light, 0.5), mix(recipe.light, recipe.dark, 0.45)))


@style
def tile(recipe, shapes):
    return _on_ground(recipe, shapes, 0.16, 0.76)


@style
def medal(recipe, shapes):
    return _on_ground(recipe, shapes, 0.5, 0.64)


@style
def frame(recipe, shapes):
    picture = Picture(*recipe.size(80, 80), scale=1.5, border=(14, 14, 14, 14))
    return _ground(picture, recipe.number("radius", 11), recipe.light, recipe.dark)


@style
def border(recipe, shapes):
    """A hollow frame to lay over a picture, with the shape as an ornament in its corners."""
    picture = Picture(*recipe.size(80, 80), scale=1.5)
    radius = recipe.number("radius", 12)
    picture.box(3, radius, "none", extra=f'stroke="{OUTLINE}" stroke-width="6"')
    picture.box(3, radius, "none", extra=f'stroke="{picture.linear(recipe.light, recipe.dark)}" stroke-width="3.6"')
    if recipe.shape != "-":
        for x in (11, picture.width - 11):
            _outlined(picture, _place(shapes[recipe.shape], x, 11, 19), recipe.light, recipe.dark, outline=80)
    return picture


def _sliced(recipe, width, height, radius):
    radius = recipe.number("radius", radius)
    width, height = recipe.size(width, height)
    across, down = min(radius + 4, width / 2 - 1), min(radius + 4, height / 2 - 1)
    return Picture(width, height, border=(across, down, across, down)), radius


@style
def panel(recipe, shapes):
    picture, radius = _sliced(recipe, 48, 48, 10)
    fill = picture.linear(recipe.light, recipe.dark)
    edge = recipe.palette("edge", None)
    if not edge:
        return picture.box(0, radius, fill, extra=f'opacity="{recipe.number("alpha", 1)}"')
    width = recipe.number("line", 1.5)
    picture.box(width / 2, radius, fill, extra=f'opacity="{recipe.number("alpha", 1)}"')
    return picture.box(width / 2, radius, "none", extra=f'stroke="{picture.linear(*edge)}" stroke-width="{width}"')


@style
def button(recipe, shapes):
    picture, radius = _sliced(recipe, 56, 56, 11)
    picture.box(0, radius, darker(recipe.dark, 0.75))
    picture.box(1.5, radius, darker(recipe.dark, 0.32))
    picture.box(1.5, radius, lighter(recipe.light, 0.55), bottom=4)
    return picture.box(1.5, radius, picture.linear(recipe.light, recipe.dark), top=1.5, bottom=3.5)


def _ridge(rng, picture, base, height, peaks, jagged):
    """The outline of a range of hills or mountains."""
    step = picture.width / peaks
    points = [(i * step / 2, base - height * (rng.uniform(0.5, 1) if i % 2 else rng.uniform(0, 0.3)))
              for i in range(-1, 2 * peaks + 3)]
    if jagged:
        path = "".join(f"L{x:.1f} {y:.1f}" for x, y in points)
    else:
        path = "".join(f"Q{x:.1f} {y:.1f} {(x + x2) / 2:.1f} {(y + y2) / 2:.1f}"
                       for (x, y), (x2, y2) in zip(points, points[1:]))
    return f"M{-step} {picture.height}V{base}{path}V{picture.height}z"


@style
def scene(recipe, shapes):
    """A layered landscape in the palette's colours, with the shape as its landmark."""
    picture = Picture(*recipe.size(320, 180), scale=recipe.number("scale", 1))
    width, height = picture.width, picture.height
    rng = random.Random(recipe.shape + recipe.light + recipe.dark)
    x = width * recipe.number("at", 0.68)
    picture.add('<clipPath id="@clip">').box(0, recipe.number("radius", 0), "#000").add("</clipPath>")
    picture.add('<g clip-path="url(#@clip)">')
    picture.box(0, 0, picture.linear(mix(recipe.light, recipe.dark, 0.7), recipe.light, lighter(recipe.light, 0.5)))
    sun = picture.radial(("#ffffff", 0.9), (recipe.light, 0.45), (recipe.light, 0))
    picture.add(f'<circle cx="{x}" cy="{height * 0.42}" r="{height * 0.7}" fill="{sun}"/>')
    peaks = max(2, round(2.2 * width / height))
    for layer, shade in enumerate((0.4, 0.68, 1.0)):
        colour = mix(recipe.light, recipe.dark, shade)
        path = _ridge(rng, picture, height * (0.68 + 0.11 * layer), height * (0.36 - 0.1 * layer), peaks, layer < 2)
        picture.add(f'<path d="{path}" fill="{picture.linear(colour, darker(colour, 0.22))}"/>')
    if recipe.shape != "-":
        landmark = _place(shapes[recipe.shape], x, height * 0.55, min(width, height) * 0.68, recipe)
        _outlined(picture, landmark, lighter(recipe.light, 0.4), mix(recipe.light, recipe.dark, 0.6), outline=26)
    front = _ridge(rng, picture, height * 0.99, height * 0.14, peaks, False)
    return picture.add(f'<path d="{front}" fill="{darker(recipe.dark, 0.5)}"/>', "</g>")


def _rays(picture, colour):
    paint = picture.radial((colour, 0.95), (colour, 0.4), (colour, 0))
    middle, path = picture.width / 2, ""
    for ray in range(12):
        half = 0.13 if ray % 2 else 0.07
        ends = [(middle + middle * math.cos(angle), middle + middle * math.sin(angle))
                for angle in (ray * math.pi / 6 - half, ray * math.pi / 6 + half)]
        path += f"M{middle} {middle}" + "".join(f"L{x:.1f} {y:.1f}" for x, y in ends) + "z"
    return picture.add(f'<path d="{path}" fill="{paint}"/>')


def _shadow(picture, colour):
    picture.border = (28, 28, 28, 28)
    picture.add('<filter id="@blur" x="-1" y="-1" width="3" height="3"><feGaussianBlur stdDeviation="5"/></filter>')
    return picture.box(13, 23, colour, extra='filter="url(#@blur)"')


def _dot(picture, light, dark):
    picture.box(0, picture.width / 2, OUTLINE).box(1, picture.width / 2, "#ffffff")
    return picture.box(2.5, picture.width / 2, picture.radial(light, dark, y=0.3, radius=0.7))


@style
def plain(recipe, shapes):
    """Soft lights and bare geometry, mostly white, to be tinted."""
    picture = Picture(*recipe.size(64, 64), scale=recipe.number("scale", 2))
    side, colour = picture.width, recipe.light
    line = recipe.number("line", 4)
    forms = {
        "box": lambda: picture.box(0, 0, colour),
        "circle": lambda: picture.box(0.5, side / 2, colour),
        "ring": lambda: picture.box(line / 2 + 0.5, side / 2, "none", extra=f'stroke="{colour}" stroke-width="{line}"'),
        "glow": lambda: picture.box(0, 0, picture.radial((colour, 1), (colour, 0.55), (colour, 0.16), (colour, 0))),
        "fade": lambda: picture.box(0, 0, picture.linear((colour, 1), (colour, 0), across="across" in recipe.options)),
        "band": lambda: picture.box(0, 0, picture.linear((colour, 0), *[(colour, 1)] * 3, (colour, 0), across=True)),
        "sparkle": lambda: picture.add(f'<path transform="scale({side / 64})" fill="{colour}" '
                                       'd="M32 1Q35 29 63 32Q35 35 32 63Q29 35 1 32Q29 29 32 1z"/>'),
        "rays": lambda: _rays(picture, colour),
        "shadow": lambda: _shadow(picture, colour),
        "dot": lambda: _dot(picture, recipe.light, recipe.dark),
    }
    if recipe.shape not in forms:
        raise ValueError(f'no plain shape "{recipe.shape}"; there are {" ".join(forms)}')
    return forms[recipe.shape]()
