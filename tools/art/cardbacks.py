"""Twenty-one card backs at card aspect 2:3: a white card edge, a coloured field with its
own pattern, a fine frame and, on most, a centre medallion."""

import math
import random

import suits
import svgkit as K

WIDTH, HEIGHT = 320, 480
RADIUS = 32          # the game rounds cards by a tenth of their width
INSET = 13


def _pattern(pid, w, h, content, transform=""):
    t = f' patternTransform="{transform}"' if transform else ""
    return (f'<pattern id="{pid}" width="{w}" height="{h}" patternUnits="userSpaceOnUse"{t}>'
            f'{content}</pattern>')


def _lattice(fg, op=0.35, step=28):
    c = f'<path d="M0,0 L{step},{step} M{step},0 L0,{step}" stroke="{fg}" stroke-width="2.2" opacity="{op}"/>'
    c += f'<circle cx="{step / 2}" cy="{step / 2}" r="2.6" fill="{fg}" opacity="{op + 0.15}"/>'
    return _pattern("p", step, step, c)


def _dots(fg, op, step, r, offset=True):
    c = f'<circle cx="{step / 4}" cy="{step / 4}" r="{r}" fill="{fg}" opacity="{op}"/>'
    if offset:
        c += f'<circle cx="{step * 3 / 4}" cy="{step * 3 / 4}" r="{r}" fill="{fg}" opacity="{op}"/>'
    return _pattern("p", step, step, c)


def _suits_grid(fg, op, step=40, only=None):
    c = ""
    for i, (x, y) in enumerate(((0, 0), (step / 2, 0), (0, step / 2), (step / 2, step / 2))):
        s = only if only is not None else (0, 2, 1, 3)[i]
        c += (f'<g transform="translate({x + step * 0.1},{y + step * 0.1}) scale({step * 0.3 / 100})">'
              + suits.elements(s, f'fill="{fg}" opacity="{op}"') + '</g>')
    return _pattern("p", step, step, c)


def _waves(fg, op, step=26):
    c = (f'<path d="M0,{step / 2} C{step / 4},0 {step * 3 / 4},0 {step},{step / 2} '
         f'S{step * 7 / 4},{step} {step * 2},{step / 2}" fill="none" stroke="{fg}" stroke-width="3" opacity="{op}"/>')
    return _pattern("p", step, step, c)


def _chevrons(fg, op, step=30):
    c = (f'<path d="M0,{step * 0.7} L{step / 2},{step * 0.2} L{step},{step * 0.7}" fill="none" '
         f'stroke="{fg}" stroke-width="5" opacity="{op}" stroke-linejoin="miter"/>')
    return _pattern("p", step, step, c)


def _hexes(fg, op, r=16):
    w, h = r * math.sqrt(3), r * 3
    def hexa(cx, cy):
        pts = " ".join(f"{cx + r * math.cos(math.radians(a + 30)):.2f},{cy + r * math.sin(math.radians(a + 30)):.2f}"
                       for a in range(0, 360, 60))
        return f'<polygon points="{pts}" fill="none" stroke="{fg}" stroke-width="2" opacity="{op}"/>'
    c = hexa(0, 0) + hexa(w, 0) + hexa(w / 2, h / 2) + hexa(0, h) + hexa(w, h)
    return _pattern("p", w, h, c)


def _scallops(fg, op, step=30):
    r = step / 2
    c = "".join(f'<circle cx="{x}" cy="{y}" r="{rr}" fill="none" stroke="{fg}" stroke-width="2" opacity="{op}"/>'
                for x, y in ((0, 0), (step, 0), (r, r), (0, step), (step, step)) for rr in (r, r * 0.6))
    return _pattern("p", step, step, c)


def _quatrefoil(fg, op, step=36):
    q = step / 4
    c = "".join(f'<circle cx="{step / 2 + dx}" cy="{step / 2 + dy}" r="{q}" fill="{fg}" opacity="{op}"/>'
                for dx, dy in ((-q, 0), (q, 0), (0, -q), (0, q)))
    c += f'<circle cx="0" cy="0" r="{q * 0.5}" fill="{fg}" opacity="{op}"/>'
    c += f'<circle cx="{step / 2}" cy="{step / 2}" r="{q * 0.45}" fill="#FFFFFF" opacity="{op * 0.8}"/>'
    return _pattern("p", step, step, c)


def _plaid(fg, fg2, op):
    c = (f'<rect x="0" y="14" width="48" height="10" fill="{fg}" opacity="{op}"/>'
         f'<rect x="14" y="0" width="10" height="48" fill="{fg}" opacity="{op}"/>'
         f'<rect x="0" y="36" width="48" height="3" fill="{fg2}" opacity="{op + 0.2}"/>'
         f'<rect x="36" y="0" width="3" height="48" fill="{fg2}" opacity="{op + 0.2}"/>')
    return _pattern("p", 48, 48, c)


def _herringbone(fg, op, step=16):
    c = (f'<path d="M0,0 L{step / 2},{step / 2} L0,{step} M{step / 2},0 L{step},{step / 2} L{step / 2},{step}" '
         f'fill="none" stroke="{fg}" stroke-width="3" opacity="{op}"/>')
    return _pattern("p", step, step, c, "rotate(90)")


def _triangles(colours, step=40):
    rnd = random.Random(17)
    c = ""
    for j in range(0, 15):
        for i in range(-1, 9):
            x, y = i * step, j * step * 0.866
            off = (j % 2) * step / 2
            c += f'<polygon points="{x + off},{y} {x + off + step},{y} {x + off + step / 2},{y + step * 0.866}" fill="{rnd.choice(colours)}"/>'
            c += f'<polygon points="{x + off + step / 2},{y + step * 0.866} {x + off + step * 1.5},{y + step * 0.866} {x + off + step},{y}" fill="{rnd.choice(colours)}"/>'
    return c


def _leaves(fg, op, step=44):
    leaf = "M0,-14 C8,-8 8,8 0,14 C-8,8 -8,-8 0,-14 Z"
    c = "".join(f'<path d="{leaf}" transform="translate({x},{y}) rotate({r})" fill="{fg}" opacity="{op}"/>'
                for x, y, r in ((11, 11, 45), (33, 33, -45), (33, 11, -45), (11, 33, 45)))
    return _pattern("p", step, step, c)


def _stars(fg, count, seed, big=False):
    rnd = random.Random(seed)
    out = ""
    for _ in range(count):
        x, y = rnd.uniform(20, WIDTH - 20), rnd.uniform(20, HEIGHT - 20)
        r = rnd.uniform(1.2, 3.4 if not big else 5)
        out += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="{fg}" opacity="{rnd.uniform(0.4, 0.95):.2f}"/>'
    return out


def _star_path(cx, cy, r, points=5, inner=0.45):
    pts = []
    for i in range(points * 2):
        rr = r if i % 2 == 0 else r * inner
        a = math.pi * i / points - math.pi / 2
        pts.append(f"{cx + rr * math.cos(a):.2f},{cy + rr * math.sin(a):.2f}")
    return "M" + " L".join(pts) + " Z"


# Each design: field colours (top, bottom), frame colour, pattern builder, medallion kind.
DESIGNS = [
    ("#2F7FD0", "#0B4C94", "#FFFFFF", lambda: _lattice("#FFFFFF"), ("suit", 3)),
    ("#E23A46", "#A4132A", "#FFFFFF", lambda: _lattice("#FFFFFF"), ("suit", 2)),
    ("#1FA36A", "#0A6641", "#FFE7A0", lambda: _dots("#FFFFFF", 0.28, 24, 3.2), ("suit", 0)),
    ("#223A78", "#101C45", "#F0BE4E", None, ("star", None)),
    ("#7E4BC4", "#4A2385", "#F3D7FF", lambda: _quatrefoil("#FFFFFF", 0.18), ("ring", None)),
    ("#15A3A8", "#0A6670", "#FFFFFF", lambda: _waves("#FFFFFF", 0.35), ("suit", 1)),
    ("#FF9A3C", "#E0541E", "#FFF2D6", "rays", ("sun", None)),
    ("#23232B", "#0E0E12", "#F0BE4E", lambda: _scallops("#F0BE4E", 0.45), ("deco", None)),
    ("#F0567A", "#B81F4E", "#FFFFFF", lambda: _suits_grid("#FFFFFF", 0.22, 34, 2), ("suit", 2)),
    ("#2E6B3E", "#173F24", "#F6E7B8", lambda: _plaid("#C43B3B", "#F6E7B8", 0.35), None),
    ("#67B9F2", "#2F86D6", "#FFFFFF", lambda: _dots("#FFFFFF", 0.55, 32, 6), ("suit", 1)),
    ("#8E1F36", "#5A0F20", "#F0BE4E", lambda: _chevrons("#F0BE4E", 0.35), ("suit", 3)),
    ("#1A2350", "#070B22", "#9FB4FF", "constellation", None),
    ("#1E9E80", "#0C5E4D", "#D6FFF2", lambda: _hexes("#FFFFFF", 0.35), ("ring", None)),
    ("#F4CF62", "#C98E1C", "#7A4A10", "concentric", ("suit", 1)),
    ("#5D6B80", "#343D4D", "#E6ECF5", lambda: _herringbone("#FFFFFF", 0.2), ("suit", 0)),
    ("#2049B8", "#0E2670", "#FFFFFF", lambda: _suits_grid("#FFFFFF", 0.2, 44), ("suit", 3)),
    ("#FF7A6B", "#E0434E", "#FFFFFF", "triangles", None),
    ("#4B3FB0", "#261E70", "#E7E2FF", "mandala", None),
    ("#7C8C34", "#4B5A1A", "#F7F0C8", lambda: _leaves("#F7F0C8", 0.3), ("suit", 0)),
    ("#FF8FA3", "#7C6CF0", "#FFFFFF", "stripes", ("star", None)),
]


def _field_extra(kind, top, bottom, frame, x, y, w, h):
    cx, cy = WIDTH / 2, HEIGHT / 2
    if kind == "rays":
        out = ""
        for i in range(24):
            a0, a1 = math.radians(i * 15), math.radians(i * 15 + 7.5)
            R = 400
            out += (f'<path d="M{cx},{cy} L{cx + R * math.cos(a0):.1f},{cy + R * math.sin(a0):.1f} '
                    f'L{cx + R * math.cos(a1):.1f},{cy + R * math.sin(a1):.1f} Z" fill="#FFFFFF" opacity="0.16"/>')
        return out
    if kind == "constellation":
        rnd = random.Random(5)
        pts = [(rnd.uniform(x + 20, x + w - 20), rnd.uniform(y + 20, y + h - 20)) for _ in range(14)]
        pts.sort(key=lambda p: p[1])
        out = _stars("#FFFFFF", 90, 9)
        for a, b in zip(pts, pts[1:]):
            out += f'<line x1="{a[0]:.1f}" y1="{a[1]:.1f}" x2="{b[0]:.1f}" y2="{b[1]:.1f}" stroke="{frame}" stroke-width="1.6" opacity="0.55"/>'
        out += "".join(f'<circle cx="{p[0]:.1f}" cy="{p[1]:.1f}" r="4.5" fill="{frame}"/>'
                       f'<circle cx="{p[0]:.1f}" cy="{p[1]:.1f}" r="9" fill="{frame}" opacity="0.25"/>' for p in pts)
        return out
    if kind == "concentric":
        return "".join(K.rrect(x + d, y + d, w - 2 * d, h - 2 * d, max(4, 20 - d / 3), fill="none",
                               stroke="#FFFFFF" if i % 2 else frame, stroke_width=3, opacity=0.35)
                       for i, d in enumerate(range(12, 150, 12)))
    if kind == "triangles":
        return (_triangles(["#FF7A6B", "#FF9A7B", "#E0434E", "#FFB38A", "#F25C5C"]))
    if kind == "mandala":
        out = ""
        for i, r in enumerate(range(150, 10, -14)):
            out += f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{frame}" stroke-width="{2 if i % 2 else 4}" opacity="0.4"/>'
        for i in range(16):
            a = math.radians(i * 22.5)
            out += (f'<ellipse cx="{cx + 110 * math.cos(a):.1f}" cy="{cy + 110 * math.sin(a):.1f}" rx="20" ry="8" '
                    f'transform="rotate({i * 22.5} {cx + 110 * math.cos(a):.1f} {cy + 110 * math.sin(a):.1f})" '
                    f'fill="{frame}" opacity="0.35"/>')
        for corner in ((x, y), (x + w, y), (x, y + h), (x + w, y + h)):
            out += "".join(f'<circle cx="{corner[0]}" cy="{corner[1]}" r="{r}" fill="none" stroke="{frame}" '
                           f'stroke-width="3" opacity="0.3"/>' for r in (40, 60, 80))
        return out
    if kind == "stripes":
        out = ""
        cols = ["#FF8FA3", "#FFB36B", "#FFE07A", "#7FE0A8", "#6EC8FF", "#8F8CF5"]
        for i in range(-12, 20):
            out += (f'<rect x="{i * 28}" y="-200" width="28" height="900" fill="{cols[i % 6]}" '
                    f'transform="rotate(30 {cx} {cy})"/>')
        return out
    return ""


def _medallion(kind, top, bottom, frame):
    if kind is None:
        return ""
    cx, cy = WIDTH / 2, HEIGHT / 2
    what, arg = kind
    out = ""
    if what == "suit":
        out += f'<circle cx="{cx}" cy="{cy}" r="58" fill="{bottom}" stroke="{frame}" stroke-width="5"/>'
        out += f'<circle cx="{cx}" cy="{cy}" r="48" fill="none" stroke="{frame}" stroke-width="1.6" opacity="0.7"/>'
        out += (f'<g transform="translate({cx - 30},{cy - 30}) scale(0.6)">'
                + suits.elements(arg, f'fill="{frame}"') + '</g>')
    elif what == "star":
        out += f'<circle cx="{cx}" cy="{cy}" r="56" fill="{bottom}" stroke="{frame}" stroke-width="5"/>'
        out += f'<path d="{_star_path(cx, cy, 40)}" fill="{frame}"/>'
    elif what == "ring":
        out += f'<circle cx="{cx}" cy="{cy}" r="62" fill="none" stroke="{frame}" stroke-width="6"/>'
        out += f'<circle cx="{cx}" cy="{cy}" r="50" fill="{bottom}" stroke="{frame}" stroke-width="2"/>'
        for s in range(4):
            dx, dy = ((0, -22), (22, 0), (0, 22), (-22, 0))[s]
            out += (f'<g transform="translate({cx + dx - 12},{cy + dy - 12}) scale(0.24)">'
                    + suits.elements((0, 1, 3, 2)[s], f'fill="{frame}"') + '</g>')
    elif what == "sun":
        out += f'<circle cx="{cx}" cy="{cy}" r="50" fill="{frame}"/>'
        out += f'<circle cx="{cx}" cy="{cy}" r="38" fill="{top}"/>'
        out += f'<circle cx="{cx}" cy="{cy}" r="26" fill="{frame}"/>'
    elif what == "deco":
        out += f'<path d="M{cx},{cy - 80} L{cx + 54},{cy} L{cx},{cy + 80} L{cx - 54},{cy} Z" fill="{bottom}" stroke="{frame}" stroke-width="5"/>'
        out += f'<path d="M{cx},{cy - 58} L{cx + 38},{cy} L{cx},{cy + 58} L{cx - 38},{cy} Z" fill="none" stroke="{frame}" stroke-width="2"/>'
        out += (f'<g transform="translate({cx - 20},{cy - 20}) scale(0.4)">'
                + suits.elements(3, f'fill="{frame}"') + '</g>')
    return out


def cardback_svg(index):
    """The card back with the given number 0 to 20."""
    top, bottom, frame, pattern, medal = DESIGNS[index]
    x, y, w, h = INSET, INSET, WIDTH - 2 * INSET, HEIGHT - 2 * INSET
    defs = K.linear("f", [(0, top), (1, bottom)], 0, 0, 0.6, 1)
    defs += K.radial("v", [(0.55, "#000000", 0), (1, "#000000", 0.28)])
    defs += f'<clipPath id="clip">{K.rrect(x, y, w, h, RADIUS - INSET + 6)}</clipPath>'
    if callable(pattern):
        defs += pattern()
    body = K.rrect(1, 1, WIDTH - 2, HEIGHT - 2, RADIUS, fill="#FFFFFF", stroke="#C9CED8", stroke_width=2)
    body += '<g clip-path="url(#clip)">'
    body += f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="url(#f)"/>'
    if callable(pattern):
        body += f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="url(#p)"/>'
    elif pattern:
        body += _field_extra(pattern, top, bottom, frame, x, y, w, h)
    if index == 3:
        body += _stars("#FFFFFF", 70, 3) + "".join(
            f'<path d="{_star_path(px, py, r)}" fill="{frame}" opacity="0.85"/>'
            for px, py, r in ((70, 90, 10), (250, 120, 7), (80, 380, 8), (240, 400, 11), (160, 70, 6), (160, 410, 6)))
    body += f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="url(#v)"/>'
    body += '</g>'
    body += K.rrect(x + 9, y + 9, w - 18, h - 18, 14, fill="none", stroke=frame, stroke_width=3, opacity=0.9)
    body += K.rrect(x + 15, y + 15, w - 30, h - 30, 10, fill="none", stroke=frame, stroke_width=1.2, opacity=0.6)
    body += _medallion(medal, top, bottom, frame)
    return K.doc(WIDTH, HEIGHT, body, defs)


def cardback(index):
    """The card back as an RGBA image."""
    return K.render(cardback_svg(index), WIDTH, HEIGHT)
