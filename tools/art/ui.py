"""Pictures of the screens: menu icons, draw-mode pictures, switches, tabs, highlights,
dialog panels, buttons, rows, the win panel, splash and application icon."""

import math

import court
import suits
import svgkit as K

FONT = "Liberation Sans, DejaVu Sans, sans-serif"


def _icon_doc(body, defs="", size=128):
    """A white menu glyph on a transparent square with a soft shadow for contrast."""
    defs += K.shadow_filter("sh", dy=3, blur=3, opacity=0.35)
    return K.doc(size, size, f'<g filter="url(#sh)">{body}</g>', defs, "0 0 128 128")


def _w(width=10):
    return f'fill="none" stroke="#FFFFFF" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"'


def icon_stats():
    body = (K.rrect(22, 64, 20, 40, 5, fill="#FFFFFF") + K.rrect(54, 40, 20, 64, 5, fill="#FFFFFF")
            + K.rrect(86, 20, 20, 84, 5, fill="#FFFFFF")
            + f'<line x1="14" y1="114" x2="114" y2="114" {_w(7)}/>')
    return _icon_doc(body)


def icon_settings():
    cx = cy = 64
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4) - math.pi / teeth / 4
        r = 50 if (i % 4) in (1, 2) else 38
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    body = (f'<path d="M{" L".join(pts)} Z M{cx + 17},{cy} A17,17 0 1 0 {cx - 17},{cy} '
            f'A17,17 0 1 0 {cx + 17},{cy} Z" fill="#FFFFFF" fill-rule="evenodd" stroke="#FFFFFF" '
            f'stroke-width="4" stroke-linejoin="round"/>')
    return _icon_doc(body)


def icon_hint():
    body = (f'<path d="M64,12 C40,12 26,30 26,50 C26,66 36,74 42,84 C45,89 46,92 46,96 L82,96 '
            f'C82,92 83,89 86,84 C92,74 102,66 102,50 C102,30 88,12 64,12 Z" fill="#FFFFFF"/>'
            f'<line x1="48" y1="106" x2="80" y2="106" {_w(8)}/>'
            f'<line x1="54" y1="118" x2="74" y2="118" {_w(8)}/>'
            f'<path d="M52,48 C52,40 58,34 66,34" fill="none" stroke="{K.GOLD}" stroke-width="7" stroke-linecap="round"/>')
    return _icon_doc(body)


def icon_undo():
    body = (f'<path d="M36,52 L84,52 C100,52 112,64 112,80 C112,96 100,108 84,108 L48,108" {_w(12)}/>'
            f'<path d="M46,26 L18,52 L46,78 Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="6" stroke-linejoin="round"/>')
    return _icon_doc(body)


def icon_redo():
    """The undo arrow turned to point forward."""
    body = (f'<g transform="translate(128,0) scale(-1,1)">'
            f'<path d="M36,52 L84,52 C100,52 112,64 112,80 C112,96 100,108 84,108 L48,108" {_w(12)}/>'
            f'<path d="M46,26 L18,52 L46,78 Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="6" stroke-linejoin="round"/>'
            f'</g>')
    return _icon_doc(body)


def _mini_card(x, y, w, h, angle, suit, pivot):
    px, py = pivot
    t = f'rotate({angle} {px} {py})'
    s = w * 0.5
    return (f'<g transform="{t}">' + K.rrect(x, y, w, h, w * 0.14, fill="#FFFFFF", stroke="#1D2231",
                                              stroke_width=3, stroke_opacity=0.35)
            + f'<g transform="translate({x + (w - s) / 2},{y + (h - s) / 2}) scale({s / 100})">'
            + suits.elements(suit, f'fill="{K.RED if K.is_red(suit) else K.INK}"') + '</g></g>')


def draw1():
    return _icon_doc(_mini_card(36, 18, 56, 84, 0, 3, (64, 110)))


def draw3():
    body = (_mini_card(36, 22, 52, 78, -18, 0, (62, 118)) + _mini_card(38, 20, 52, 78, 0, 1, (64, 118))
            + _mini_card(40, 22, 52, 78, 18, 2, (66, 118)))
    return _icon_doc(body)


def icon_game():
    body = (_mini_card(30, 24, 52, 78, -12, 3, (56, 116)) + _mini_card(46, 22, 52, 78, 10, 2, (72, 116)))
    return _icon_doc(body)


def deck_a():
    """The mark of an empty foundation: an A in a ring, white (the game draws it faint)."""
    body = (f'<circle cx="128" cy="128" r="112" fill="none" stroke="#FFFFFF" stroke-width="10"/>'
            f'<circle cx="128" cy="128" r="96" fill="none" stroke="#FFFFFF" stroke-width="3" opacity="0.8"/>'
            f'<path d="M128,52 L184,196 L158,196 L146,164 L110,164 L98,196 L72,196 Z M128,96 L117,142 L139,142 Z" '
            f'fill="#FFFFFF" fill-rule="evenodd"/>')
    return K.doc(256, 256, body)


def sel_custom():
    """The gallery tile: a picture with a plus, on a quiet neutral card."""
    w, h = 340, 600
    defs = (K.linear("bg", [(0, "#F4F6FA"), (1, "#D9DEE8")])
            + K.linear("sky", [(0, "#7CC3FF"), (1, "#CFE8FF")])
            + K.shadow_filter("sh", dy=4, blur=6, opacity=0.25))
    body = K.rrect(2, 2, w - 4, h - 4, 30, fill="url(#bg)", stroke="#C3CAD6", stroke_width=3)
    body += K.rrect(22, 22, w - 44, h - 44, 20, fill="none", stroke="#AEB6C4", stroke_width=3,
                    stroke_dasharray="14 10")
    fx, fy, fw, fh = 70, 200, 200, 160
    body += (f'<g filter="url(#sh)">' + K.rrect(fx, fy, fw, fh, 18, fill="#FFFFFF") + '</g>'
             + K.rrect(fx + 12, fy + 12, fw - 24, fh - 24, 10, fill="url(#sky)")
             + f'<circle cx="{fx + 140}" cy="{fy + 50}" r="16" fill="{K.GOLD}"/>'
             + f'<path d="M{fx + 12},{fy + fh - 12} L{fx + 70},{fy + 70} L{fx + 110},{fy + 112} L{fx + 135},{fy + 90} '
               f'L{fx + fw - 12},{fy + fh - 12} Z" fill="#3FA45B"/>'
             + f'<path d="M{fx + 12},{fy + fh - 12} L{fx + 70},{fy + 70} L{fx + 120},{fy + fh - 12} Z" fill="#2C7D44"/>')
    bx, by = fx + fw - 6, fy + fh - 6
    body += (f'<circle cx="{bx}" cy="{by}" r="42" fill="{K.BLUE_LIGHT}" stroke="#FFFFFF" stroke-width="8"/>'
             f'<path d="M{bx - 20},{by} L{bx + 20},{by} M{bx},{by - 20} L{bx},{by + 20}" {_w(10)}/>')
    return K.doc(w, h, body, defs)


def switch(on):
    """The settings switch: a rounded track with a knob, blue and right when on."""
    w, h = 132, 72
    track = f"url(#on)" if on else "#C7CDD8"
    defs = (K.linear("on", [(0, "#3C9BEE"), (1, K.BLUE)])
            + K.linear("knob", [(0, "#FFFFFF"), (1, "#EEF1F6")])
            + K.shadow_filter("sh", dy=2, blur=2.5, opacity=0.35))
    kx = w - 36 if on else 36
    body = K.rrect(4, 6, w - 8, h - 12, (h - 12) / 2, fill=track)
    body += K.rrect(4, 6, w - 8, h - 12, (h - 12) / 2, fill="none", stroke="#000000", stroke_width=1.5,
                    stroke_opacity=0.12)
    body += f'<g filter="url(#sh)"><circle cx="{kx}" cy="{h / 2}" r="25" fill="url(#knob)"/></g>'
    if on:
        body += f'<path d="M26,36 L34,44 L48,28" {_w(6)}/>'
    return K.doc(w, h, body, defs)


def tab(selected):
    """A tab of the customisation screen; the selected one is filled blue for white text."""
    w, h = 220, 84
    if selected:
        defs = K.linear("t", [(0, "#2C86DA"), (1, K.BLUE)]) + K.shadow_filter("sh", dy=3, blur=3, opacity=0.3)
        body = f'<g filter="url(#sh)">' + K.rrect(6, 6, w - 12, h - 16, (h - 16) / 2, fill="url(#t)") + '</g>'
    else:
        defs = ""
        body = K.rrect(7, 7, w - 14, h - 18, (h - 18) / 2, fill=K.SKY, stroke="#A9C8EA", stroke_width=2.5)
    return K.doc(w, h, body, defs)


def highlight(w, h, radius):
    """A glowing gold frame drawn around the selected tile; its centre stays clear."""
    defs = (f'<filter id="glow" x="-10%" y="-10%" width="120%" height="120%">'
            f'<feGaussianBlur stdDeviation="7"/></filter>'
            + K.linear("gd", [(0, K.GOLD_LIGHT), (0.5, K.GOLD), (1, "#F29E2E")]))
    pad = 14
    body = (f'<g filter="url(#glow)">' + K.rrect(pad, pad, w - 2 * pad, h - 2 * pad, radius, fill="none",
                                                  stroke="#FFC94A", stroke_width=12) + '</g>'
            + K.rrect(pad, pad, w - 2 * pad, h - 2 * pad, radius, fill="none", stroke="url(#gd)", stroke_width=9)
            + K.rrect(pad + 5, pad + 5, w - 2 * pad - 10, h - 2 * pad - 10, radius - 4, fill="none",
                      stroke="#FFFFFF", stroke_width=2, opacity=0.8))
    # a check badge in the top-right corner
    bx, by = w - pad - 22, pad + 22
    body += (f'<circle cx="{bx}" cy="{by}" r="20" fill="url(#gd)" stroke="#FFFFFF" stroke-width="4"/>'
             f'<path d="M{bx - 9},{by} L{bx - 2},{by + 7} L{bx + 10},{by - 6}" {_w(5)}/>')
    return K.doc(w, h, body, defs)


def panel(w, h, radius=36):
    """A dialog body: white card with a faint top-to-bottom tint and a soft edge."""
    defs = K.linear("p", [(0, "#FFFFFF"), (1, "#EEF2F8")]) + K.shadow_filter("sh", dy=6, blur=8, opacity=0.3)
    body = (f'<g filter="url(#sh)">' + K.rrect(12, 8, w - 24, h - 28, radius, fill="url(#p)") + '</g>'
            + K.rrect(12, 8, w - 24, h - 28, radius, fill="none", stroke="#FFFFFF", stroke_width=2))
    return K.doc(w, h, body, defs)


def title_bar(w, h, radius=36):
    """The title bar of a dialog: blue, rounded on top to sit on the panel's top edge."""
    defs = K.linear("t", [(0, "#2C86DA"), (1, K.BLUE)])
    r = radius
    body = (f'<path d="M0,{r} A{r},{r} 0 0 1 {r},0 L{w - r},0 A{r},{r} 0 0 1 {w},{r} L{w},{h} L0,{h} Z" fill="url(#t)"/>'
            f'<path d="M{r * 0.6},{h * 0.18} L{w - r * 0.6},{h * 0.18}" stroke="#FFFFFF" stroke-width="2" opacity="0.25"/>'
            f'<rect x="0" y="{h - 4}" width="{w}" height="4" fill="{K.BLUE_DARK}" opacity="0.5"/>')
    # suit pips at both ends of the bar
    for i, (x, s) in enumerate(((r + 4, 3), (w - r - 40, 2))):
        body += (f'<g transform="translate({x},{h / 2 - 18}) scale(0.36)" opacity="0.3">'
                 + suits.elements(s, 'fill="#FFFFFF"') + '</g>')
    return K.doc(w, h, body, defs)


def button(kind, w=300, h=100):
    """A pill button: blue (primary), green (confirm) or white (secondary)."""
    tops = {"primary": ("#3C9BEE", K.BLUE, K.BLUE_DARK), "confirm": ("#4CC77A", "#1F9A52", "#137038"),
            "secondary": ("#FFFFFF", "#E4EAF3", "#A9B4C6"), "gold": (K.GOLD_LIGHT, K.GOLD, K.GOLD_DARK)}
    top, bottom, edge = tops[kind]
    defs = (K.linear("b", [(0, top), (1, bottom)]) + K.shadow_filter("sh", dy=4, blur=3, opacity=0.3)
            + K.linear("gl", [(0, "#FFFFFF", 0.45), (1, "#FFFFFF", 0)]))
    r = (h - 20) / 2
    body = (f'<g filter="url(#sh)">' + K.rrect(8, 6, w - 16, h - 20, r, fill=edge) + '</g>'
            + K.rrect(8, 6, w - 16, h - 24, r, fill="url(#b)")
            + K.rrect(20, 10, w - 40, (h - 24) * 0.42, r * 0.6, fill="url(#gl)"))
    return K.doc(w, h, body, defs)


def close_button():
    s = 96
    defs = K.linear("b", [(0, "#FFFFFF"), (1, "#DDE5F0")]) + K.shadow_filter("sh", dy=3, blur=3, opacity=0.35)
    body = (f'<g filter="url(#sh)"><circle cx="48" cy="46" r="38" fill="url(#b)"/></g>'
            f'<path d="M34,32 L62,60 M62,32 L34,60" fill="none" stroke="{K.BLUE}" stroke-width="9" stroke-linecap="round"/>')
    return K.doc(s, s, body, defs)


def list_row(w=620, h=112):
    """A settings or menu row: a white rounded strip with a hairline edge."""
    body = (K.rrect(4, 4, w - 8, h - 10, 22, fill="#FFFFFF", stroke="#D3DAE6", stroke_width=2)
            + K.rrect(4, h - 12, w - 8, 4, 2, fill="#000000", opacity="0.04"))
    return K.doc(w, h, body)


def list_header(w=620, h=72):
    """A section header of the settings list: a quiet blue strip with a gold tick."""
    body = (K.rrect(4, 6, w - 8, h - 12, 16, fill="#DCEBFA")
            + K.rrect(18, 20, 8, h - 40, 4, fill=K.GOLD))
    return K.doc(w, h, body)


def menu_item(w=640, h=120):
    """An entry of the game menu that slides up from the bottom."""
    defs = K.linear("m", [(0, "#FFFFFF"), (1, "#EEF3FA")]) + K.shadow_filter("sh", dy=3, blur=3, opacity=0.22)
    body = (f'<g filter="url(#sh)">' + K.rrect(10, 8, w - 20, h - 22, 26, fill="url(#m)") + '</g>'
            + K.rrect(10, 8, w - 20, h - 22, 26, fill="none", stroke="#C9D6E8", stroke_width=2))
    return K.doc(w, h, body, defs)


def bar(w, h, top):
    """The score bar (top) or the menu bar (bottom): a dark translucent band fading into the table."""
    if top:
        defs = K.linear("g", [(0, "#000000", 0.55), (0.75, "#000000", 0.32), (1, "#000000", 0)])
    else:
        defs = K.linear("g", [(0, "#000000", 0), (0.25, "#000000", 0.35), (1, "#000000", 0.6)])
    body = f'<rect width="{w}" height="{h}" fill="url(#g)"/>'
    return K.doc(w, h, body, defs)


def win_panel(w=620, h=600):
    """The result panel of a won game: deep navy glass with a gold rim."""
    defs = (K.linear("p", [(0, "#22306A"), (1, "#101833")])
            + K.linear("gd", [(0, K.GOLD_LIGHT), (0.5, K.GOLD), (1, K.GOLD_DARK)])
            + K.shadow_filter("sh", dy=8, blur=10, opacity=0.45))
    body = (f'<g filter="url(#sh)">' + K.rrect(16, 12, w - 32, h - 36, 40, fill="url(#p)") + '</g>'
            + K.rrect(16, 12, w - 32, h - 36, 40, fill="none", stroke="url(#gd)", stroke_width=6)
            + K.rrect(28, 24, w - 56, h - 60, 30, fill="none", stroke="#FFFFFF", stroke_width=1.5, opacity=0.25))
    for i in range(3):
        y = 200 + i * 96
        body += f'<line x1="60" y1="{y}" x2="{w - 60}" y2="{y}" stroke="#FFFFFF" stroke-width="1.5" opacity="0.15"/>'
    return K.doc(w, h, body, defs)


def win_ribbon(w=640, h=170):
    """The banner across the top of the win panel, with a star."""
    defs = (K.linear("r", [(0, "#F5535E"), (1, "#B5122B")])
            + K.linear("rd", [(0, "#9C0E22"), (1, "#6E0818")])
            + K.linear("gd", [(0, K.GOLD_LIGHT), (0.5, K.GOLD), (1, K.GOLD_DARK)])
            + K.shadow_filter("sh", dy=5, blur=5, opacity=0.35))
    body = (f'<path d="M10,70 L90,70 L90,140 L10,140 L40,105 Z" fill="url(#rd)"/>'
            f'<path d="M{w - 10},70 L{w - 90},70 L{w - 90},140 L{w - 10},140 L{w - 40},105 Z" fill="url(#rd)"/>'
            f'<g filter="url(#sh)"><path d="M70,50 C220,28 {w - 220},28 {w - 70},50 L{w - 70},130 '
            f'C{w - 220},108 220,108 70,130 Z" fill="url(#r)"/></g>'
            f'<path d="M70,60 C220,38 {w - 220},38 {w - 70},60" fill="none" stroke="#FFFFFF" stroke-width="2" opacity="0.35"/>')
    cx = w / 2
    pts = []
    for i in range(10):
        rr = 40 if i % 2 == 0 else 17
        a = math.pi * i / 5 - math.pi / 2
        pts.append(f"{cx + rr * math.cos(a):.1f},{42 + rr * math.sin(a):.1f}")
    body += f'<path d="M{" L".join(pts)} Z" fill="url(#gd)" stroke="#FFFFFF" stroke-width="4" stroke-linejoin="round"/>'
    return K.doc(w, h, body, defs)


def star(filled=True, s=96):
    """A best-result star for the win panel and the statistics."""
    defs = K.linear("gd", [(0, K.GOLD_LIGHT), (0.5, K.GOLD), (1, K.GOLD_DARK)])
    pts = []
    for i in range(10):
        rr = 44 if i % 2 == 0 else 19
        a = math.pi * i / 5 - math.pi / 2
        pts.append(f"{48 + rr * math.cos(a):.1f},{50 + rr * math.sin(a):.1f}")
    fill = "url(#gd)" if filled else "none"
    body = f'<path d="M{" L".join(pts)} Z" fill="{fill}" stroke="{K.GOLD_DARK}" stroke-width="3" stroke-linejoin="round"/>'
    return K.doc(s, s, body, defs)


def emblem(size=512, backdrop=True):
    """The game's emblem: an ace of spades and a king's heart fanned on green felt."""
    defs = (K.linear("felt", [(0, "#2AA35E"), (1, "#0E5A31")])
            + K.linear("gd", [(0, K.GOLD_LIGHT), (0.5, K.GOLD), (1, K.GOLD_DARK)])
            + K.linear("card", [(0, "#FFFFFF"), (1, "#EEF1F6")])
            + K.shadow_filter("sh", dy=10, blur=12, opacity=0.4)
            + K.radial("shine", [(0, "#FFFFFF", 0.35), (1, "#FFFFFF", 0)], 0.35, 0.2, 0.6))
    body = ""
    if backdrop:
        body += K.rrect(16, 16, 480, 480, 110, fill="url(#felt)")
        body += K.rrect(16, 16, 480, 480, 110, fill="url(#shine)")
        body += K.rrect(34, 34, 444, 444, 94, fill="none", stroke="url(#gd)", stroke_width=8)
    def card(x, angle, suit, letter, big):
        colour = K.RED if K.is_red(suit) else K.INK
        out = (f'<g transform="rotate({angle} 256 640)"><g filter="url(#sh)">'
               + K.rrect(x, 112, 180, 270, 22, fill="url(#card)", stroke="#C9CED8", stroke_width=3) + '</g>'
               + f'<text x="{x + 38}" y="176" text-anchor="middle" font-family="{FONT}" font-weight="bold" '
                 f'font-size="56" fill="{colour}">{letter}</text>'
               + f'<g transform="translate({x + 19},{186}) scale(0.38)">' + suits.elements(suit, f'fill="{colour}"') + '</g>')
        if big:
            out += f'<g transform="translate({x + 40},{196}) scale(1.0)">' + suits.elements(suit, f'fill="{colour}"') + '</g>'
        else:
            art = court.court_svg(suit, 13).replace(f'width="{court.WIDTH}" height="{court.HEIGHT}"',
                                                   f'x="{x + 50}" y="176" width="124" height="191"', 1)
            out += art
        return out + '</g>'
    body += card(166, 11, 3, "A", True) + card(166, -11, 2, "K", False)
    return K.doc(size, size, body, defs, "0 0 512 512")


# The splash's flat felt colour: the picture fades into it at its edge, and the layout fills
# the rest of any screen with it.
SPLASH_EDGE = "#07361F"


def splash_bg(size=1280):
    """The splash screen's glow: deep felt green brightening towards the middle, where the
    emblem sits, with a faint ring of suits and two gold circles. Square and shown at one
    design unit a pixel, so the ring stays round on every screen; from the inscribed circle
    outwards it is the flat SPLASH_EDGE, which the layout puts round it."""
    defs = (K.radial("g", [(0, "#23945A"), (0.45, "#0F5E36"), (1, SPLASH_EDGE)], 0.5, 0.5, 0.5)
            + K.linear("gd", [(0, K.GOLD_LIGHT), (1, K.GOLD_DARK)]))
    body = f'<rect width="{size}" height="{size}" fill="url(#g)"/>'
    c = size / 2
    for i in range(24):
        a = 2 * math.pi * i / 24
        x, y = c + 280 * math.cos(a), c + 280 * math.sin(a)
        body += (f'<g transform="translate({x - 15:.1f},{y - 15:.1f}) scale(0.3)" opacity="0.12">'
                 + suits.elements(i % 4, 'fill="#FFFFFF"') + '</g>')
    body += f'<circle cx="{c}" cy="{c}" r="240" fill="none" stroke="url(#gd)" stroke-width="2" opacity="0.35"/>'
    body += f'<circle cx="{c}" cy="{c}" r="320" fill="none" stroke="url(#gd)" stroke-width="1.5" opacity="0.2"/>'
    return K.doc(size, size, body, defs)
