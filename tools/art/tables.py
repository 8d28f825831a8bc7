"""Twenty table backgrounds, 1080 x 1920 portrait: felts, woods, stones, gradients and
quiet patterns. Each is calm where the cards lie and keeps its detail away from the edges,
since the game scales it to cover screens of any shape."""

import math

import numpy as np
from PIL import Image, ImageFilter

import suits
import svgkit as K

WIDTH, HEIGHT = 1080, 1920


def _rgb(hexcolour):
    h = hexcolour.lstrip("#")
    return np.array([int(h[i:i + 2], 16) for i in (0, 2, 4)], dtype=np.float32) / 255.0


def _smooth_noise(rng, cells_x, cells_y, w=WIDTH, h=HEIGHT):
    """Value noise: a coarse random grid resized smoothly to the picture size, in [-1, 1]."""
    small = (rng.random((cells_y, cells_x)) * 255).astype(np.uint8)
    big = Image.fromarray(small, "L").resize((w, h), Image.BICUBIC)
    return np.asarray(big, dtype=np.float32) / 127.5 - 1.0


def _fbm(rng, base, octaves=5, w=WIDTH, h=HEIGHT, stretch=(1, 1)):
    total = np.zeros((h, w), np.float32)
    amp, norm = 1.0, 0.0
    for o in range(octaves):
        cx = max(2, int(base * 2 ** o * stretch[0]))
        cy = max(2, int(base * 2 ** o * stretch[1] * h / w))
        total += amp * _smooth_noise(rng, cx, cy, w, h)
        norm += amp
        amp *= 0.5
    return total / norm


def _grid():
    y, x = np.mgrid[0:HEIGHT, 0:WIDTH].astype(np.float32)
    return x / WIDTH, y / HEIGHT


def _spotlight(strength=0.28, cy=0.42):
    """Light from above the middle of the table, darker towards the corners."""
    u, v = _grid()
    d = np.sqrt(((u - 0.5) * 1.2) ** 2 + ((v - cy) * 0.75) ** 2)
    return 1.0 + strength * 0.45 - strength * np.clip(d / 0.75, 0, 1.4) ** 1.6


def _to_image(rgb):
    return Image.fromarray((np.clip(rgb, 0, 1) * 255 + 0.5).astype(np.uint8), "RGB")


def felt(colour, seed, light=0.30):
    """A woven cloth: fine grain, a faint cloudiness and soft light from above."""
    rng = np.random.default_rng(seed)
    base = _rgb(colour)
    grain = rng.normal(0, 1, (HEIGHT // 2, WIDTH // 2)).astype(np.float32)
    grain = np.asarray(Image.fromarray(((grain * 40) + 128).clip(0, 255).astype(np.uint8), "L")
                       .resize((WIDTH, HEIGHT), Image.BILINEAR), np.float32) / 128.0 - 1.0
    cloud = _fbm(rng, 3, 5)
    shade = _spotlight(light) * (1 + 0.05 * cloud + 0.08 * grain)
    return _to_image(base[None, None, :] * shade[..., None])


def wood(light, dark, seed, planks=4):
    """Vertical planks with long streaks of grain, a few rings and fine seams."""
    rng = np.random.default_rng(seed)
    u, v = _grid()
    plank = np.floor(u * planks).astype(int)
    offs = rng.random(planks + 1)[plank] * 40
    warp = _fbm(rng, 3, 4, stretch=(1, 0.2))
    streak = _fbm(rng, 60, 3, stretch=(1, 0.03))
    ring = np.sin((u * planks * 3.5 + warp * 1.6 + offs) * math.pi * 2)
    ring = np.sign(ring) * np.abs(ring) ** 0.35
    t = 0.5 + 0.16 * ring + 0.34 * streak + 0.12 * warp
    t = np.clip(t, 0, 1)[..., None]
    rgb = _rgb(dark) * (1 - t) + _rgb(light) * t
    tone = (rng.random(planks + 1)[plank] - 0.5) * 0.12
    rgb = rgb * (1 + tone[..., None])
    seam = np.abs((u * planks) - np.round(u * planks)) * WIDTH / planks
    rgb = rgb * np.where(seam < 1.5, 0.5, np.where(seam < 3.5, 0.82, 1.0))[..., None]
    return _to_image(rgb * _spotlight(0.34)[..., None])


def stone(colour, seed, veins=None):
    """A smooth stone slab; with veins for marble."""
    rng = np.random.default_rng(seed)
    n = _fbm(rng, 3, 6)
    speck = _fbm(rng, 200, 2)
    rgb = _rgb(colour)[None, None, :] * (1 + 0.12 * n + 0.05 * speck)[..., None]
    if veins is not None:
        u, v = _grid()
        for freq, warp, sharp, strength in ((1.1, 0.55, 14, 0.5), (2.3, 0.35, 24, 0.3)):
            t = (u * freq + v * freq * 1.7 + warp * _fbm(rng, 2.5, 6)) * math.pi * 2
            vein = np.clip(1 - np.abs(np.sin(t)) * sharp, 0, 1) ** 1.2
            vein = np.asarray(Image.fromarray((vein * 255).astype(np.uint8), "L")
                              .filter(ImageFilter.GaussianBlur(1.6)), np.float32) / 255 * strength
            rgb = rgb * (1 - vein[..., None]) + _rgb(veins)[None, None, :] * vein[..., None]
    return _to_image(rgb * _spotlight(0.26)[..., None])


def gradient(stops, seed, angle=0.0):
    """A soft multi-colour gradient, with a little dither against banding."""
    rng = np.random.default_rng(seed)
    u, v = _grid()
    t = v * math.cos(angle) + (u - 0.5) * math.sin(angle)
    t = np.clip(t, 0, 1)
    cols = [_rgb(c) for _, c in stops]
    offs = [o for o, _ in stops]
    rgb = np.zeros((HEIGHT, WIDTH, 3), np.float32)
    for ch in range(3):
        rgb[..., ch] = np.interp(t, offs, [c[ch] for c in cols])
    rgb = rgb * _spotlight(0.22)[..., None]
    rgb += rng.uniform(-0.6, 0.6, (HEIGHT, WIDTH, 1)).astype(np.float32) / 255.0
    return _to_image(rgb)


def overlay(img, svg_body, defs=""):
    """Draws SVG on top of a background picture."""
    top = K.render(K.doc(WIDTH, HEIGHT, svg_body, defs), WIDTH, HEIGHT)
    out = img.convert("RGBA")
    out.alpha_composite(top)
    return out.convert("RGB")


def _pattern_fill(content, w, h, opacity, transform=""):
    t = f' patternTransform="{transform}"' if transform else ""
    defs = f'<pattern id="p" width="{w}" height="{h}" patternUnits="userSpaceOnUse"{t}>{content}</pattern>'
    return defs, f'<rect width="{WIDTH}" height="{HEIGHT}" fill="url(#p)" opacity="{opacity}"/>'


def _damask():
    leaf = ("M60,10 C75,35 95,45 110,60 C95,75 75,85 60,110 C45,85 25,75 10,60 C25,45 45,35 60,10 Z "
            "M60,34 C68,48 78,54 86,60 C78,66 68,72 60,86 C52,72 42,66 34,60 C42,54 52,48 60,34 Z")
    c = (f'<path d="{leaf}" fill="#FFFFFF" fill-rule="evenodd"/>'
         f'<path d="{leaf}" transform="translate(60,60) scale(0.5) translate(60,60)" fill="#FFFFFF" fill-rule="evenodd"/>'
         f'<circle cx="0" cy="0" r="6" fill="#FFFFFF"/><circle cx="120" cy="0" r="6" fill="#FFFFFF"/>'
         f'<circle cx="0" cy="120" r="6" fill="#FFFFFF"/><circle cx="120" cy="120" r="6" fill="#FFFFFF"/>')
    return _pattern_fill(c, 120, 120, 0.055)


def _suit_tiles():
    c = ""
    for i, (x, y) in enumerate(((20, 20), (110, 20), (65, 100), (155, 100))):
        c += (f'<g transform="translate({x},{y}) scale(0.34)">'
              + suits.elements((0, 1, 2, 3)[i], 'fill="#FFFFFF"') + '</g>')
    return _pattern_fill(c, 180, 160, 0.075)


def _pinstripe():
    return _pattern_fill('<rect width="3" height="40" fill="#FFFFFF"/>', 40, 40, 0.07, "rotate(35)")


def _hexes():
    r = 44
    w, h = r * math.sqrt(3), r * 3
    def hexa(cx, cy):
        pts = " ".join(f"{cx + r * math.cos(math.radians(a + 30)):.2f},{cy + r * math.sin(math.radians(a + 30)):.2f}"
                       for a in range(0, 360, 60))
        return f'<polygon points="{pts}" fill="none" stroke="#FFFFFF" stroke-width="3"/>'
    return _pattern_fill(hexa(0, 0) + hexa(w, 0) + hexa(w / 2, h / 2) + hexa(0, h) + hexa(w, h), w, h, 0.085)


def _dots():
    return _pattern_fill('<circle cx="18" cy="18" r="5" fill="#FFFFFF"/><circle cx="54" cy="54" r="5" fill="#FFFFFF"/>',
                         72, 72, 0.08)


def _waves():
    c = ('<path d="M0,40 C40,10 80,10 120,40 S200,70 240,40" fill="none" stroke="#FFFFFF" stroke-width="4"/>'
         '<path d="M0,80 C40,50 80,50 120,80 S200,110 240,80" fill="none" stroke="#FFFFFF" stroke-width="2"/>')
    return _pattern_fill(c, 240, 80, 0.07)


def _stars_overlay(seed, count=260):
    rng = np.random.default_rng(seed)
    out = ""
    for _ in range(count):
        x, y = rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT * 0.9)
        r = rng.uniform(0.8, 2.6)
        out += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.2f}" fill="#FFFFFF" opacity="{rng.uniform(0.15, 0.7):.2f}"/>'
    return out


def aurora(seed):
    """Night sky with soft curtains of light over the upper half, fading out where the tableau lies."""
    rng = np.random.default_rng(seed)
    img = gradient([(0, "#041226"), (0.7, "#0A2A40"), (1, "#0C3346")], seed)
    rgb = np.asarray(img, np.float32) / 255.0
    u, v = _grid()
    streaks = 0.6 + 0.4 * _fbm(rng, 24, 3, stretch=(1, 0.02))
    light = np.zeros_like(u)
    for centre, amp, phase, height, colour in ((0.26, 0.05, 0.3, 0.10, "#3CF2B0"), (0.36, 0.04, 2.1, 0.07, "#7F6BFF")):
        y0 = centre + amp * np.sin(u * 5.0 + phase) + 0.02 * np.sin(u * 13 + phase * 2)
        d = v - y0
        curtain = np.where(d < 0, np.exp(-(d / height) ** 2), np.exp(-(d / (height * 0.5)) ** 2))
        band = curtain * streaks * 0.55
        rgb = rgb + band[..., None] * _rgb(colour)[None, None, :]
    return _to_image(rgb)


def granite(colour, seed):
    """A polished granite: a dark ground with fine flecks of lighter and darker stone."""
    rng = np.random.default_rng(seed)
    base = _rgb(colour)[None, None, :] * (1 + 0.08 * _fbm(rng, 4, 5))[..., None]
    fleck = _smooth_noise(rng, WIDTH // 3, HEIGHT // 3) * 0.5 + 0.5
    fine = rng.random((HEIGHT, WIDTH)).astype(np.float32)
    light = np.clip((fleck - 0.80) * 8, 0, 1) * 0.30 + (fine > 0.985) * 0.2
    dark = np.clip((0.22 - fleck) * 8, 0, 1) * 0.35
    warm = np.clip(1 - np.abs(fleck - 0.5) * 40, 0, 1) * (_smooth_noise(rng, WIDTH // 9, HEIGHT // 9) > 0.2)
    rgb = base * (1 + light - dark)[..., None]
    rgb = rgb * (1 - 0.25 * warm[..., None]) + 0.25 * warm[..., None] * _rgb("#9A6E62")[None, None, :]
    return _to_image(rgb * _spotlight(0.26)[..., None])


def background(index):
    """Background number index (0 to 19) as an RGB image."""
    if index == 0:
        return felt("#176B3C", 100)
    if index == 1:
        return felt("#1F5FA8", 101)
    if index == 2:
        return felt("#8E1F2E", 102)
    if index == 3:
        return felt("#137C7A", 103)
    if index == 4:
        return felt("#5B3391", 104)
    if index == 5:
        return felt("#2C3A5E", 105, 0.34)
    if index == 6:
        return wood("#C99A62", "#8E5F33", 106)
    if index == 7:
        return wood("#6E4327", "#3A2112", 107, 5)
    if index == 8:
        return granite("#45434C", 108)
    if index == 9:
        return stone("#3F4B45", 109, veins="#C9D3CC")
    if index == 10:
        return gradient([(0, "#2B1E5C"), (0.55, "#A8386E"), (1, "#F08A4B")], 110)
    if index == 11:
        return gradient([(0, "#06365E"), (0.6, "#0B6E8A"), (1, "#15A3A0")], 111)
    if index == 12:
        return overlay(gradient([(0, "#05061A"), (0.6, "#141A4A"), (1, "#2B2F7A")], 112), _stars_overlay(12))
    if index == 13:
        return aurora(113)
    if index == 14:
        defs, body = _damask()
        return overlay(felt("#1B6B4E", 114, 0.26), body, defs)
    if index == 15:
        defs, body = _suit_tiles()
        return overlay(gradient([(0, "#13254D"), (1, "#1C3A6E")], 115), body, defs)
    if index == 16:
        defs, body = _pinstripe()
        return overlay(felt("#6B1B2C", 116, 0.26), body, defs)
    if index == 17:
        defs, body = _hexes()
        return overlay(gradient([(0, "#0C4A4E"), (1, "#116066")], 117), body, defs)
    if index == 18:
        defs, body = _dots()
        return overlay(felt("#6A5646", 118, 0.26), body, defs)
    if index == 19:
        defs, body = _waves()
        return overlay(gradient([(0, "#0D2F6B"), (1, "#1556A0")], 119), body, defs)
    raise ValueError(index)


COUNT = 20
