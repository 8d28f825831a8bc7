"""Court-card art: twelve stylised busts (Jack, Queen, King of each suit) in the suit's
colours, each with its own headwear, hair and the object it carries."""

import math

import suits
import svgkit as K

WIDTH, HEIGHT = 260, 400
CX = 140
OUTLINE = "#2A1C22"
SKIN, SKIN_SHADE, CHEEK = "#F8DCC2", "#E4B48F", "#F39A9A"
STEEL, STEEL_DARK = "#E3E9F2", "#9AA6B8"
WOOD, WOOD_DARK = "#9A6534", "#6B4220"
LEAF, LEAF_DARK = "#3FA45B", "#24733A"

# Clothes per suit: robe, robe light, lining.
ROBES = {
    0: ("#1F3A33", "#2F5C50", "#3FA45B"),   # clubs: deep green-black with emerald
    1: ("#D23A2C", "#EE6A4E", "#F6B04A"),   # diamonds: vermilion with amber
    2: ("#C8102E", "#E8475C", "#F7B7C2"),   # hearts: crimson with rose
    3: ("#1C2233", "#34405E", "#6E8AC8"),   # spades: ink with steel blue
}

# Per figure: hair, beard (kings), headwear, carried object.
FIGURES = {
    (0, 11): dict(hair="#5A3A22", hat="beret", prop="branch"),
    (1, 11): dict(hair="#C9772E", hat="cap", prop="torch"),
    (2, 11): dict(hair="#E3B45A", hat="beret", prop="banner"),
    (3, 11): dict(hair="#2B2326", hat="cap", prop="spear"),
    (0, 12): dict(hair="#231B1E", hat="tiara", prop="tulip"),
    (1, 12): dict(hair="#E7BE62", hat="coronet", prop="fan"),
    (2, 12): dict(hair="#7A4526", hat="tiara", prop="rose"),
    (3, 12): dict(hair="#B9BCC8", hat="coronet", prop="spade_sceptre"),
    (0, 13): dict(hair="#6A4428", beard="#6A4428", hat="crown_arch", prop="orb_sceptre"),
    (1, 13): dict(hair="#B7602C", beard="#B7602C", hat="crown", prop="axe"),
    (2, 13): dict(hair="#D9D9DE", beard="#EDEDF2", hat="crown", prop="sword"),
    (3, 13): dict(hair="#2E2A2C", beard="#3A3436", hat="crown_arch", prop="halberd"),
}


def _o(w=3):
    return f'stroke="{OUTLINE}" stroke-width="{w}" stroke-linejoin="round" stroke-linecap="round"'


# ---------------------------------------------------------------- carried objects

def _shaft(x0, y0, x1, y1, colour, dark, w=10):
    return (f'<line x1="{x0}" y1="{y0}" x2="{x1}" y2="{y1}" stroke="{OUTLINE}" '
            f'stroke-width="{w + 6}" stroke-linecap="round"/>'
            f'<line x1="{x0}" y1="{y0}" x2="{x1}" y2="{y1}" stroke="{colour}" '
            f'stroke-width="{w}" stroke-linecap="round"/>'
            f'<line x1="{x0 + w * 0.22}" y1="{y0}" x2="{x1 + w * 0.22}" y2="{y1}" stroke="{dark}" '
            f'stroke-width="{w * 0.35}" stroke-linecap="round" opacity="0.6"/>')


def _bloom(cx, cy):
    """A rose seen from the side: a scalloped bloom with curled inner petals."""
    lobes = [(cx + 17 * math.cos(math.radians(a)), cy + 14 * math.sin(math.radians(a))) for a in range(-90, 270, 72)]
    circles = [(cx, cy, 18)] + [(x, y, 13) for x, y in lobes]
    out = "".join(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r + 1.5}" fill="{OUTLINE}"/>' for x, y, r in circles)
    out += "".join(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r}" fill="{K.RED}"/>' for x, y, r in circles)
    out += (f'<path d="M{cx - 14},{cy - 2} C{cx - 10},{cy + 14} {cx + 10},{cy + 14} {cx + 14},{cy - 2}" fill="none" '
            f'stroke="{K.RED_DARK}" stroke-width="3.5" stroke-linecap="round"/>'
            f'<path d="M{cx - 8},{cy - 8} C{cx - 4},{cy - 16} {cx + 8},{cy - 14} {cx + 8},{cy - 6} '
            f'C{cx + 8},{cy + 2} {cx - 4},{cy + 2} {cx - 2},{cy - 6}" fill="none" stroke="{K.RED_DARK}" '
            f'stroke-width="3" stroke-linecap="round"/>'
            f'<circle cx="{cx - 8}" cy="{cy - 12}" r="4" fill="#FFFFFF" opacity="0.35"/>')
    return out


def _prop(name, suit, robe):
    main, light, lining = robe
    gold = f'fill="url(#gold)" {_o()}'
    steel = f'fill="url(#steel)" {_o()}'
    if name == "sword":
        return ('<g transform="rotate(-6 48 300)">'
                f'<path d="M41,270 L41,70 L48,44 L55,70 L55,270 Z" {steel}/>'
                '<line x1="48" y1="70" x2="48" y2="262" stroke="#B8C3D3" stroke-width="3"/>'
                f'<rect x="18" y="268" width="60" height="13" rx="6" {gold}/>'
                f'<rect x="42" y="281" width="12" height="40" rx="4" fill="{WOOD_DARK}" {_o()}/>'
                f'<circle cx="48" cy="262" r="6" fill="{lining}" {_o(2)}/></g>')
    if name == "axe":
        return ('<g transform="translate(12,0) rotate(-4 50 300)">'
                + _shaft(50, 60, 50, 400, WOOD, WOOD_DARK)
                + f'<path d="M46,78 C20,70 6,88 8,118 C10,146 28,160 46,150 L46,128 '
                  f'C34,126 30,114 34,104 C38,96 44,96 46,98 Z" {steel}/>'
                + f'<path d="M54,86 L74,78 L74,122 L54,114 Z" {steel}/>'
                + f'<rect x="42" y="74" width="16" height="48" rx="4" {gold}/></g>')
    if name == "halberd":
        return ('<g transform="translate(10,0) rotate(-4 50 300)">'
                + _shaft(50, 70, 50, 400, WOOD, WOOD_DARK, 9)
                + f'<path d="M50,18 L59,62 L50,76 L41,62 Z" {steel}/>'
                + f'<path d="M46,86 C22,80 10,98 12,126 C26,116 38,116 46,122 Z" {steel}/>'
                + f'<path d="M54,90 L74,82 L68,100 L54,104 Z" {steel}/>'
                + f'<rect x="42" y="76" width="16" height="40" rx="4" {gold}/>'
                + f'<path d="M50,122 C60,132 58,150 52,158" fill="none" stroke="{lining}" stroke-width="5"/></g>')
    if name == "spear":
        return ('<g transform="rotate(-7 50 300)">'
                + _shaft(50, 80, 50, 400, WOOD, WOOD_DARK, 9)
                + f'<path d="M50,24 C62,46 64,70 50,96 C36,70 38,46 50,24 Z" {steel}/>'
                + '<line x1="50" y1="34" x2="50" y2="88" stroke="#B8C3D3" stroke-width="3"/>'
                + f'<rect x="43" y="94" width="14" height="14" rx="3" {gold}/>'
                + f'<path d="M44,108 C36,130 40,146 34,160 M56,108 C62,128 58,146 64,158" fill="none" '
                  f'stroke="{lining}" stroke-width="6" stroke-linecap="round"/></g>')
    if name == "orb_sceptre":
        return ('<g transform="rotate(-6 50 300)">'
                + _shaft(50, 100, 50, 400, K.GOLD, K.GOLD_DARK, 10)
                + f'<circle cx="50" cy="84" r="24" fill="url(#orb)" {_o()}/>'
                + f'<path d="M26,84 C34,92 66,92 74,84 M50,60 L50,108" fill="none" stroke="{K.GOLD}" stroke-width="5"/>'
                + f'<path d="M50,30 L50,58 M40,42 L60,42" stroke="{OUTLINE}" stroke-width="11" stroke-linecap="round"/>'
                + f'<path d="M50,30 L50,58 M40,42 L60,42" stroke="{K.GOLD}" stroke-width="6" stroke-linecap="round"/></g>')
    if name == "spade_sceptre":
        return ('<g transform="translate(8,0) rotate(-6 50 300)">'
                + _shaft(50, 100, 50, 400, K.GOLD, K.GOLD_DARK, 9)
                + '<g transform="translate(22,38) scale(0.56)">'
                + suits.elements(3, 'fill="url(#gold)" ' + _o(5)) + '</g>'
                + f'<circle cx="50" cy="104" r="9" {gold}/></g>')
    if name == "tulip":
        return ('<g transform="rotate(-6 50 300)">'
                f'<path d="M50,110 C48,200 54,300 50,400" fill="none" stroke="{OUTLINE}" stroke-width="12"/>'
                f'<path d="M50,110 C48,200 54,300 50,400" fill="none" stroke="{LEAF}" stroke-width="6"/>'
                f'<path d="M50,250 C20,230 14,190 22,160 C38,186 48,214 50,250 Z" fill="{LEAF}" {_o()}/>'
                f'<path d="M51,210 C76,196 84,166 80,140 C64,160 54,184 51,210 Z" fill="{LEAF_DARK}" {_o()}/>'
                f'<path d="M28,70 L38,92 L50,62 L62,92 L72,70 C76,100 70,120 50,122 C30,120 24,100 28,70 Z" '
                f'fill="url(#gold)" {_o()}/></g>')
    if name == "rose":
        return ('<g transform="translate(8,0) rotate(-6 50 300)">'
                f'<path d="M50,110 C46,200 54,300 50,400" fill="none" stroke="{OUTLINE}" stroke-width="12"/>'
                f'<path d="M50,110 C46,200 54,300 50,400" fill="none" stroke="{LEAF}" stroke-width="6"/>'
                f'<path d="M49,230 C22,222 12,196 16,172 C34,186 46,204 49,230 Z" fill="{LEAF}" {_o()}/>'
                f'<path d="M51,190 C74,180 84,156 82,134 C66,148 54,166 51,190 Z" fill="{LEAF_DARK}" {_o()}/>'
                + _bloom(50, 88)
                + '</g>')
    if name == "fan":
        import math
        px, py, r = 86, 394, 80
        a0, a1 = 198, 300
        def pt(a):
            return px + r * math.cos(math.radians(a)), py + r * math.sin(math.radians(a))
        (x0, y0), (x1, y1) = pt(a0), pt(a1)
        ribs = "".join(
            f'<line x1="{px}" y1="{py}" x2="{pt(a)[0]:.1f}" y2="{pt(a)[1]:.1f}" '
            f'stroke="{K.GOLD_DARK}" stroke-width="2.5"/>' for a in range(a0 + 17, a1, 17))
        return ('<g>'
                f'<path d="M{px},{py} L{x0:.1f},{y0:.1f} A{r},{r} 0 0 1 {x1:.1f},{y1:.1f} Z" fill="{lining}" {_o()}/>'
                + ribs +
                f'<path d="M{x0:.1f},{y0:.1f} A{r},{r} 0 0 1 {x1:.1f},{y1:.1f}" fill="none" stroke="{K.GOLD}" stroke-width="6"/>'
                f'<path d="M{x0:.1f},{y0:.1f} A{r},{r} 0 0 1 {x1:.1f},{y1:.1f}" fill="none" {_o(2)}/>'
                f'<circle cx="{px}" cy="{py}" r="9" fill="url(#gold)" {_o()}/></g>')
    if name == "branch":
        leaves = "".join(
            f'<g transform="translate({x},{y}) rotate({r}) scale(0.30)">'
            + suits.elements(0, f'fill="{LEAF}" ' + _o(8)) + '</g>'
            for x, y, r in ((22, 40, -12), (58, 92, 18), (10, 130, -28)))
        return ('<g transform="translate(12,0) rotate(-6 50 300)">'
                + _shaft(50, 70, 50, 400, WOOD, WOOD_DARK, 11)
                + f'<path d="M50,150 C40,140 32,150 26,146 M50,110 C60,106 66,112 72,106" fill="none" '
                  f'stroke="{WOOD_DARK}" stroke-width="6" stroke-linecap="round"/>'
                + leaves + '</g>')
    if name == "torch":
        return ('<g transform="rotate(-6 50 300)">'
                + _shaft(50, 120, 50, 400, WOOD, WOOD_DARK, 12)
                + f'<path d="M28,108 L72,108 L62,138 L38,138 Z" {gold}/>'
                + f'<path d="M50,20 C70,44 80,64 74,86 C70,100 60,108 50,108 C36,108 26,98 26,84 '
                  f'C26,66 40,60 42,40 C48,52 50,60 54,66 C56,52 54,36 50,20 Z" fill="url(#flame)" {_o()}/>'
                + '<path d="M50,64 C60,76 62,88 56,98 C52,104 44,104 42,96 C40,86 48,80 50,64 Z" fill="#FFF3B0"/></g>')
    if name == "banner":
        return ('<g transform="rotate(-4 44 300)">'
                + _shaft(44, 40, 44, 400, K.GOLD, K.GOLD_DARK, 8)
                + f'<circle cx="44" cy="36" r="8" {gold}/>'
                + f'<path d="M48,52 C70,46 86,60 108,52 L96,86 L108,120 C86,128 70,114 48,120 Z" '
                  f'fill="{main}" {_o()}/>'
                + '<g transform="translate(62,72) scale(0.28)">'
                + suits.elements(suit, 'fill="#FFFFFF"') + '</g></g>')
    raise ValueError(name)




# ---------------------------------------------------------------- the bust

def _robe(suit, rank, robe):
    main, light, lining = robe
    c = CX
    body = (f'<path d="M{c - 116},400 L{c - 116},356 C{c - 116},314 {c - 88},292 {c - 42},282 L{c + 42},282 '
            f'C{c + 88},292 {c + 116},314 {c + 116},356 L{c + 116},400 Z" fill="url(#robe)" {_o()}/>')
    if rank == 13:
        # an ermine cape over the shoulders
        body += (f'<path d="M{c - 112},346 C{c - 104},306 {c - 76},292 {c - 40},286 L{c + 40},286 '
                 f'C{c + 76},292 {c + 104},306 {c + 112},346 C{c + 92},328 {c + 68},318 {c + 40},316 '
                 f'L{c - 40},316 C{c - 68},318 {c - 92},328 {c - 112},346 Z" fill="#FBF7F0" {_o()}/>')
        body += "".join(f'<path d="M{x},{y} l-3,8 l3,-2 l3,2 Z" fill="{OUTLINE}"/>'
                        for x, y in ((50, 316), (78, 302), (c + 62, 302), (c + 90, 316), (c - 26, 296), (c + 26, 296)))
    # shirt opening, placket and emblem
    shirt = K.CREAM if rank == 11 else lining
    body += f'<path d="M{c - 36},284 L{c},338 L{c + 36},284 Z" fill="{shirt}" {_o()}/>'
    body += f'<rect x="{c - 13}" y="338" width="26" height="70" fill="url(#gold)" {_o()}/>'
    body += (f'<path d="M{c - 36},284 L{c},338 L{c + 36},284" fill="none" stroke="url(#gold)" '
             f'stroke-width="7" stroke-linejoin="round"/>')
    body += f'<circle cx="{c}" cy="370" r="22" fill="{K.CREAM}" {_o()}/>'
    emblem = "#C8102E" if K.is_red(suit) else "#1D2231"
    body += (f'<g transform="translate({c - 14},{356}) scale(0.28)">'
             + suits.elements(suit, f'fill="{emblem}"') + '</g>')
    if rank == 12:
        # a necklace for the queens
        body += (f'<path d="M{c - 34},288 C{c - 24},316 {c + 24},316 {c + 34},288" fill="none" '
                 f'stroke="{K.GOLD}" stroke-width="4"/>'
                 f'<circle cx="{c}" cy="312" r="6" fill="{K.GOLD_LIGHT}" {_o(2)}/>')
    # side shading and a sleeve fold
    body += (f'<path d="M46,400 C44,360 52,330 70,312" fill="none" stroke="{light}" stroke-width="5" '
             f'stroke-linecap="round" opacity="0.8"/>'
             f'<path d="M{c + 92},400 C{c + 94},360 {c + 86},330 {c + 70},312" fill="none" stroke="{light}" '
             f'stroke-width="5" stroke-linecap="round" opacity="0.8"/>')
    return body


def _head(fig, rank):
    c = CX
    hair = fig["hair"]
    out = ""
    if rank == 12:
        # long hair behind the head, down to the shoulders
        out += (f'<path d="M{c - 52},196 C{c - 60},128 {c + 60},128 {c + 52},196 L{c + 62},292 '
                f'C{c + 46},304 {c + 30},300 {c + 24},286 L{c - 24},286 C{c - 30},300 {c - 46},304 '
                f'{c - 62},292 Z" fill="{hair}" {_o()}/>')
    out += f'<rect x="{c - 17}" y="236" width="34" height="52" rx="8" fill="{SKIN_SHADE}" {_o()}/>'
    out += (f'<ellipse cx="{c - 47}" cy="206" rx="9" ry="14" fill="{SKIN}" {_o()}/>'
            f'<ellipse cx="{c + 47}" cy="206" rx="9" ry="14" fill="{SKIN}" {_o()}/>')
    out += f'<ellipse cx="{c}" cy="200" rx="48" ry="57" fill="url(#skin)" {_o()}/>'
    # face: brows, eyes, nose, cheeks, mouth
    brow = fig.get("beard", hair)
    out += (f'<path d="M{c - 28},182 Q{c - 18},174 {c - 8},181 M{c + 8},181 Q{c + 18},174 {c + 28},182" '
            f'fill="none" stroke="{brow}" stroke-width="5" stroke-linecap="round"/>'
            f'<path d="M{c - 28},182 Q{c - 18},174 {c - 8},181 M{c + 8},181 Q{c + 18},174 {c + 28},182" '
            f'fill="none" stroke="{OUTLINE}" stroke-width="1.5" stroke-linecap="round" opacity="0.5"/>')
    for dx in (-18, 18):
        out += (f'<ellipse cx="{c + dx}" cy="199" rx="6.5" ry="8" fill="#2B2233"/>'
                f'<circle cx="{c + dx + 2}" cy="196" r="2.2" fill="#FFFFFF"/>')
        if rank == 12:
            out += (f'<path d="M{c + dx - 9},193 Q{c + dx},186 {c + dx + 9},193" fill="none" '
                    f'stroke="#2B2233" stroke-width="3" stroke-linecap="round"/>')
    out += (f'<path d="M{c + 1},204 Q{c - 7},222 {c + 3},224" fill="none" stroke="{SKIN_SHADE}" '
            f'stroke-width="3.5" stroke-linecap="round"/>')
    out += (f'<circle cx="{c - 29}" cy="222" r="9" fill="{CHEEK}" opacity="0.45"/>'
            f'<circle cx="{c + 29}" cy="222" r="9" fill="{CHEEK}" opacity="0.45"/>')
    if rank == 12:
        out += (f'<path d="M{c - 11},237 Q{c},231 {c + 11},237 Q{c},247 {c - 11},237 Z" fill="#D8465C" '
                f'stroke="#A82E44" stroke-width="1.5"/>')
    else:
        out += (f'<path d="M{c - 11},236 Q{c},244 {c + 11},236" fill="none" stroke="#A8404F" '
                f'stroke-width="3.5" stroke-linecap="round"/>')
    if rank == 13:
        beard = fig["beard"]
        out += (f'<path d="M{c - 48},204 C{c - 50},254 {c - 26},292 {c},300 C{c + 26},292 {c + 50},254 '
                f'{c + 48},204 C{c + 40},230 {c + 26},244 {c + 14},244 C{c + 6},240 {c - 6},240 {c - 14},244 '
                f'C{c - 26},244 {c - 40},230 {c - 48},204 Z" fill="{beard}" {_o()}/>'
                f'<path d="M{c - 28},236 C{c - 18},224 {c - 6},226 {c},231 C{c + 6},226 {c + 18},224 {c + 28},236 '
                f'C{c + 16},234 {c + 6},240 {c},237 C{c - 6},240 {c - 16},234 {c - 28},236 Z" fill="{beard}" {_o(2.5)}/>'
                f'<path d="M{c - 8},252 Q{c},258 {c + 8},252" fill="none" stroke="{OUTLINE}" stroke-width="2.5" '
                f'stroke-linecap="round" opacity="0.6"/>'
                f'<path d="M{c - 22},262 C{c - 16},276 {c - 8},284 {c},288 M{c + 22},262 C{c + 16},276 {c + 8},284 {c},288" '
                f'fill="none" stroke="{OUTLINE}" stroke-width="2" opacity="0.25"/>')
    # hair over the forehead and at the temples
    if rank == 12:
        out += (f'<path d="M{c - 50},214 C{c - 56},144 {c + 56},144 {c + 50},214 C{c + 46},184 {c + 30},166 '
                f'{c + 4},170 C{c - 14},174 {c - 30},170 {c - 38},162 C{c - 44},176 {c - 46},194 {c - 50},214 Z" '
                f'fill="{hair}" {_o()}/>')
        out += (f'<circle cx="{c - 47}" cy="228" r="6" fill="{K.GOLD}" {_o(2)}/>'
                f'<circle cx="{c + 47}" cy="228" r="6" fill="{K.GOLD}" {_o(2)}/>')
    else:
        out += (f'<path d="M{c - 50},208 C{c - 54},148 {c + 54},148 {c + 50},208 L{c + 44},210 '
                f'C{c + 42},186 {c + 32},176 {c + 18},174 C{c},182 {c - 24},180 {c - 34},174 '
                f'C{c - 42},182 {c - 44},196 {c - 44},210 Z" fill="{hair}" {_o()}/>')
    return out


def _headwear(fig, suit, robe):
    main, light, lining = robe
    c = CX
    gold = f'fill="url(#gold)" {_o()}'
    kind = fig["hat"]
    if kind == "crown":
        pts = [(c - 52, 166), (c - 56, 104), (c - 30, 132), (c - 16, 92), (c, 124), (c + 16, 92),
               (c + 30, 132), (c + 56, 104), (c + 52, 166)]
        d = "M" + " L".join(f"{x},{y}" for x, y in pts) + " Z"
        out = f'<path d="{d}" {gold}/>'
        out += "".join(f'<circle cx="{x}" cy="{y}" r="6" fill="{K.GOLD_LIGHT}" {_o(2.5)}/>'
                       for x, y in pts[1:-1:2])
        out += f'<rect x="{c - 54}" y="144" width="108" height="24" rx="6" {gold}/>'
        out += "".join(f'<ellipse cx="{c + dx}" cy="156" rx="{rx}" ry="7" fill="{col}" {_o(2)}/>'
                       for dx, rx, col in ((-34, 6, "#3FA9F5"), (0, 9, K.RED), (34, 6, "#3FBF6F")))
        return out
    if kind == "crown_arch":
        out = (f'<path d="M{c - 50},152 C{c - 56},96 {c - 20},80 {c},80 C{c + 20},80 {c + 56},96 {c + 50},152 Z" '
               f'fill="{lining if suit == 3 else light}" {_o()}/>')
        out += (f'<path d="M{c - 50},152 C{c - 50},104 {c - 22},86 {c},84 C{c + 22},86 {c + 50},104 {c + 50},152" '
                f'fill="none" stroke="{OUTLINE}" stroke-width="15"/>'
                f'<path d="M{c - 50},152 C{c - 50},104 {c - 22},86 {c},84 C{c + 22},86 {c + 50},104 {c + 50},152" '
                f'fill="none" stroke="url(#gold)" stroke-width="9"/>'
                f'<path d="M{c},84 L{c},150" stroke="{OUTLINE}" stroke-width="13"/>'
                f'<path d="M{c},84 L{c},150" stroke="url(#gold)" stroke-width="7"/>')
        out += (f'<circle cx="{c}" cy="72" r="10" {gold}/>'
                f'<path d="M{c},48 L{c},64 M{c - 8},55 L{c + 8},55" stroke="{OUTLINE}" stroke-width="8" stroke-linecap="round"/>'
                f'<path d="M{c},48 L{c},64 M{c - 8},55 L{c + 8},55" stroke="{K.GOLD}" stroke-width="4" stroke-linecap="round"/>')
        out += f'<rect x="{c - 56}" y="142" width="112" height="26" rx="7" {gold}/>'
        out += "".join(f'<circle cx="{c + dx}" cy="155" r="{r}" fill="{col}" {_o(2)}/>'
                       for dx, r, col in ((-36, 5, K.WHITE), (-18, 5, K.WHITE), (0, 8, "#3FA9F5"),
                                          (18, 5, K.WHITE), (36, 5, K.WHITE)))
        return out
    if kind == "tiara":
        out = (f'<path d="M{c - 44},160 C{c - 36},140 {c - 20},130 {c - 14},128 L{c - 8},112 L{c},96 '
               f'L{c + 8},112 L{c + 14},128 C{c + 20},130 {c + 36},140 {c + 44},160 '
               f'C{c + 24},150 {c - 24},150 {c - 44},160 Z" {gold}/>')
        out += (f'<circle cx="{c}" cy="96" r="6" fill="{K.GOLD_LIGHT}" {_o(2)}/>'
                f'<ellipse cx="{c}" cy="134" rx="7" ry="9" fill="{lining if suit in (0, 3) else K.RED}" {_o(2)}/>'
                f'<circle cx="{c - 26}" cy="146" r="4" fill="{K.WHITE}" {_o(1.5)}/>'
                f'<circle cx="{c + 26}" cy="146" r="4" fill="{K.WHITE}" {_o(1.5)}/>')
        return out
    if kind == "coronet":
        # a small crown of five pearl-tipped points resting on the hair
        pts = [(c - 40, 160), (c - 44, 122), (c - 24, 140), (c - 12, 112), (c, 134), (c + 12, 112),
               (c + 24, 140), (c + 44, 122), (c + 40, 160)]
        d = "M" + " L".join(f"{x},{y}" for x, y in pts) + f" C{c + 20},152 {c - 20},152 {c - 40},160 Z"
        out = f'<path d="{d}" {gold}/>'
        out += "".join(f'<circle cx="{x}" cy="{y}" r="5" fill="{K.WHITE}" {_o(2)}/>' for x, y in pts[1:-1:2])
        out += f'<ellipse cx="{c}" cy="146" rx="6" ry="7" fill="{lining if suit == 3 else K.RED}" {_o(2)}/>'
        return out
    if kind == "beret":
        feather = lining if suit != 2 else K.WHITE
        out = (f'<path d="M{c + 30},136 C{c + 70},96 {c + 104},78 {c + 116},64 C{c + 112},96 {c + 86},126 '
               f'{c + 44},146 Z" fill="{feather}" {_o()}/>'
               f'<path d="M{c + 40},140 C{c + 70},112 {c + 92},90 {c + 112},68" fill="none" stroke="{OUTLINE}" '
               f'stroke-width="2" opacity="0.5"/>')
        out += (f'<path d="M{c - 58},160 C{c - 70},128 {c - 30},108 {c + 10},110 C{c + 56},112 {c + 76},134 '
                f'{c + 58},158 C{c + 30},150 {c - 30},150 {c - 58},160 Z" fill="{main}" {_o()}/>')
        out += f'<path d="M{c - 54},158 C{c - 24},148 {c + 26},148 {c + 56},156 L{c + 54},170 C{c + 24},162 {c - 24},162 {c - 52},172 Z" {gold}/>'
        out += f'<circle cx="{c + 34}" cy="160" r="7" fill="{K.GOLD_LIGHT}" {_o(2)}/>'
        return out
    if kind == "cap":
        out = (f'<path d="M{c - 50},158 C{c - 52},112 {c - 20},98 {c + 4},98 C{c + 36},98 {c + 54},118 {c + 52},158 Z" '
               f'fill="{main}" {_o()}/>'
               f'<path d="M{c - 16},102 C{c - 10},120 {c - 12},140 {c - 18},156" fill="none" stroke="{light}" stroke-width="5"/>')
        out += (f'<path d="M{c - 62},168 C{c - 40},150 {c + 40},148 {c + 66},160 C{c + 44},172 {c - 40},176 '
                f'{c - 62},168 Z" {gold}/>')
        out += (f'<path d="M{c + 38},118 C{c + 58},92 {c + 82},76 {c + 108},78 C{c + 92},96 {c + 74},108 {c + 48},128 Z" '
                f'fill="{lining}" {_o()}/>')
        return out
    raise ValueError(kind)


def court_svg(suit, rank):
    """The bust of one court card; rank 11 Jack, 12 Queen, 13 King."""
    fig = FIGURES[(suit, rank)]
    robe = ROBES[suit]
    main, light, _ = robe
    defs = (K.linear("gold", [(0, K.GOLD_LIGHT), (0.5, K.GOLD), (1, K.GOLD_DARK)])
            + K.linear("steel", [(0, "#FFFFFF"), (0.5, STEEL), (1, STEEL_DARK)], 0, 0, 1, 0)
            + K.linear("robe", [(0, light), (0.55, main), (1, main)])
            + K.radial("skin", [(0, "#FFEBD8"), (0.7, SKIN), (1, "#EFC8A6")], 0.45, 0.4, 0.6)
            + K.radial("orb", [(0, "#9FD4FF"), (0.6, "#2C86DA"), (1, "#0B3F7A")], 0.38, 0.35, 0.7)
            + K.linear("flame", [(0, "#FF5A2A"), (0.6, "#FF9A2A"), (1, "#FFD54A")]))
    body = (_prop(fig["prop"], suit, robe) if fig["prop"] != "fan" else "")
    body += _head(fig, rank)
    body += _robe(suit, rank, robe)
    # the beard falls over the cape, so kings draw the head again above the robe
    if rank == 13:
        body += _head(fig, rank)
    body += _headwear(fig, suit, robe)
    if fig["prop"] == "fan":
        body += _prop("fan", suit, robe)
    return K.doc(WIDTH, HEIGHT, body, defs)


def court(suit, rank, scale=1):
    """The court art as an RGBA image, at scale times the base size."""
    return K.render(court_svg(suit, rank), WIDTH * scale, HEIGHT * scale)
