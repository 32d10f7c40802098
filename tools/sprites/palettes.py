"""Named colour pairs, light then dark, and a little colour arithmetic."""
import re

OUTLINE = "#10131f"

PALETTES = {
    # Plain colours
    "white": ("#ffffff", "#c9d2e6"), "grey": ("#aab2c2", "#565e72"), "black": ("#59607a", "#22263a"),
    "red": ("#ff8a7a", "#c42432"), "orange": ("#ffc46b", "#e0641a"), "yellow": ("#fff59a", "#f0b81c"),
    "lime": ("#dcf77e", "#6fb424"), "green": ("#9cf08a", "#259a4a"), "teal": ("#8af5dc", "#149a92"),
    "cyan": ("#b8f6ff", "#26aee0"), "blue": ("#8cc8ff", "#2a5fd6"), "navy": ("#3a4668", "#171c2e"),
    "purple": ("#d6a6ff", "#7436cc"), "pink": ("#ffbde0", "#e0458f"), "brown": ("#d9a874", "#7c4a28"),
    "crimson": ("#ff5f6d", "#7d0f2b"),
    # Materials
    "gold": ("#fff0a6", "#dc9420"), "silver": ("#ffffff", "#8e9bb5"), "bronze": ("#f5c690", "#a05a28"),
    "steel": ("#e2ebf7", "#66799a"), "wood": ("#dcae74", "#84532b"), "stone": ("#cfcabd", "#726d66"),
    "bone": ("#fffbea", "#bfae88"), "paper": ("#fff6d8", "#d6b678"), "diamond": ("#dafcff", "#2b9df0"),
    # Elements
    "fire": ("#ffe066", "#f03c16"), "water": ("#a6e4ff", "#1f6fe0"), "ice": ("#f0feff", "#58bdf0"),
    "wind": ("#d8ffdc", "#36c48e"), "earth": ("#ecc880", "#8c5a26"), "lightning": ("#fffcc2", "#f5c211"),
    "light": ("#ffffff", "#ffd76a"), "dark": ("#b98cf5", "#3d1c78"), "poison": ("#d2f562", "#5a2f9c"),
    # Grades, from common to immortal
    "grade1": ("#9aa3b5", "#444b5e"), "grade2": ("#7fd67a", "#1f6238"), "grade3": ("#6cb6ff", "#1d428f"),
    "grade4": ("#c18cff", "#4c2292"), "grade5": ("#ffc35c", "#9c4c10"), "grade6": ("#ff7a6e", "#8c1826"),
    "grade7": ("#6cf2e0", "#0e6670"), "grade8": ("#ff92d6", "#84196a"), "grade9": ("#fff3b0", "#b07d18"),
    "grade10": ("#e8dcff", "#2c1a66"),
}


def parse_palette(text):
    """A palette's name, "#light,#dark", or one "#colour" from which both are derived."""
    if text in PALETTES:
        return PALETTES[text]
    if re.fullmatch(r"#[0-9a-fA-F]{6},#[0-9a-fA-F]{6}", text):
        return tuple(text.split(","))
    if re.fullmatch(r"#[0-9a-fA-F]{6}", text):
        return lighter(text, 0.45), darker(text, 0.2)
    raise ValueError(f'no palette "{text}"; there are {" ".join(PALETTES)}, "#rrggbb" and "#light,#dark"')


def mix(first, second, share):
    """The colour that lies `share` of the way from the first to the second."""
    channels = (int(first[i:i + 2], 16) * (1 - share) + int(second[i:i + 2], 16) * share for i in (1, 3, 5))
    return "#" + "".join(f"{round(channel):02x}" for channel in channels)


def lighter(colour, share):
    return mix(colour, "#ffffff", share)


def darker(colour, share):
    return mix(colour, "#080a14", share)
