"""Small helpers shared by the picture generators: SVG documents, rendering
with rsvg-convert, PNG writing and the palette every picture draws from."""

import io
import os
import subprocess
import tempfile

from PIL import Image

# One palette for the whole set, so every picture belongs to the same game.
RED = "#D91E36"
RED_LIGHT = "#F04A5A"
RED_DARK = "#A8102A"
INK = "#1D2231"
INK_LIGHT = "#3B4360"
INK_DARK = "#0E111A"
GOLD = "#F0BE4E"
GOLD_LIGHT = "#FFE08A"
GOLD_DARK = "#B9821F"
CREAM = "#FFF9EF"
BLUE = "#0758A4"
BLUE_LIGHT = "#2C86DA"
BLUE_DARK = "#053E75"
SKY = "#E6F1FC"
GREY = "#8C94A6"
WHITE = "#FFFFFF"

SUIT_NAMES = ("clubs", "diamonds", "hearts", "spades")


def is_red(suit):
    """Diamonds and hearts are the red suits."""
    return suit in (1, 2)


def doc(width, height, body, defs="", view=None):
    """A complete SVG document of the given pixel size; view defaults to the same box."""
    vb = view or f"0 0 {width} {height}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" '
            f'xmlns:xlink="http://www.w3.org/1999/xlink" width="{width}" height="{height}" '
            f'viewBox="{vb}"><defs>{defs}</defs>{body}</svg>')


def render(svg, width, height):
    """Renders SVG text to a PIL RGBA image of exactly width x height."""
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg)
        path = f.name
    try:
        png = subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height),
                              "-f", "png", path], check=True, capture_output=True).stdout
    finally:
        os.unlink(path)
    return Image.open(io.BytesIO(png)).convert("RGBA")


def save(img, path, palette=False, opaque=False):
    """Writes a PNG; opaque drops the alpha channel, palette quantises big pictures with pngquant."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if opaque:
        img = img.convert("RGB")
    img.save(path, optimize=True)
    if palette:
        subprocess.run(["pngquant", "--force", "--skip-if-larger", "--strip", "--speed", "1",
                        "--quality", "70-95", "--output", path, path], check=False)


def linear(gid, stops, x1=0, y1=0, x2=0, y2=1, user=None):
    """A linear gradient; stops is a list of (offset, colour[, opacity])."""
    units = f' gradientUnits="userSpaceOnUse"' if user else ""
    s = "".join(f'<stop offset="{o}" stop-color="{c}"'
                + (f' stop-opacity="{rest[0]}"' if rest else "") + "/>"
                for o, c, *rest in stops)
    return f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}"{units}>{s}</linearGradient>'


def radial(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
    """A radial gradient; stops as for linear."""
    units = ' gradientUnits="userSpaceOnUse"' if user else ""
    f = f' fx="{fx}" fy="{fy}"' if fx is not None else ""
    s = "".join(f'<stop offset="{o}" stop-color="{c}"'
                + (f' stop-opacity="{rest[0]}"' if rest else "") + "/>"
                for o, c, *rest in stops)
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}"{f}{units}>{s}</radialGradient>'


def shadow_filter(fid, dy=4, blur=6, opacity=0.35):
    """A soft drop shadow filter."""
    return (f'<filter id="{fid}" x="-30%" y="-30%" width="160%" height="160%">'
            f'<feGaussianBlur in="SourceAlpha" stdDeviation="{blur}"/>'
            f'<feOffset dy="{dy}" result="b"/>'
            f'<feComponentTransfer><feFuncA type="linear" slope="{opacity}"/></feComponentTransfer>'
            f'<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')


def rrect(x, y, w, h, r, **attrs):
    """A rounded rectangle element."""
    a = " ".join(f'{k.replace("_", "-")}="{v}"' for k, v in attrs.items())
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" ry="{r}" {a}/>'
