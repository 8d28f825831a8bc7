"""The documentation pictures of resources/gameRes: a labelled contact sheet of every
picture and a mock table that puts backgrounds, cards and menus together at 720 x 1280."""

import os

from PIL import Image, ImageDraw, ImageFont

import faces
import svgkit as K

FONT_PATHS = ["/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"]
BOLD_PATHS = ["/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
              "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"]


def _font(size, bold=False):
    for p in (BOLD_PATHS if bold else FONT_PATHS):
        if os.path.exists(p):
            return ImageFont.truetype(p, size)
    return ImageFont.load_default()


def _checker(w, h, a=(74, 84, 104), b=(86, 97, 119), step=10):
    im = Image.new("RGB", (w, h), a)
    d = ImageDraw.Draw(im)
    for y in range(0, h, step):
        for x in range(0, w, step):
            if (x // step + y // step) % 2:
                d.rectangle([x, y, x + step - 1, y + step - 1], fill=b)
    return im.convert("RGBA")


def contact_sheet(res_dir, names, out_path, cols=10, cell=(156, 182), thumb=136):
    """Every picture fitted into a labelled cell on a checkerboard, in manifest order."""
    cw, ch = cell
    rows = (len(names) + cols - 1) // cols
    top = 64
    sheet = Image.new("RGBA", (cols * cw + 24, top + rows * ch + 16), (30, 34, 46, 255))
    d = ImageDraw.Draw(sheet)
    d.text((14, 16), f"Quillmere pictures: resources/gameRes ({len(names)} files)", font=_font(26, True),
           fill=(255, 255, 255))
    label_font = _font(12)
    group_font = _font(11, True)
    last_group = None
    for i, (name, group) in enumerate(names):
        x, y = 12 + (i % cols) * cw, top + (i // cols) * ch
        box = _checker(thumb, thumb)
        with Image.open(os.path.join(res_dir, name)) as im:
            im = im.convert("RGBA")
            size = im.size
            im.thumbnail((thumb, thumb), Image.LANCZOS)
            box.alpha_composite(im, ((thumb - im.width) // 2, (thumb - im.height) // 2))
        sheet.alpha_composite(box, (x + (cw - thumb) // 2, y + 14))
        if group != last_group:
            d.text((x + (cw - thumb) // 2, y), group.upper(), font=group_font, fill=(240, 190, 78))
            last_group = group
        label = name if d.textlength(name, font=label_font) < cw - 6 else name[:-4]
        d.text((x + cw // 2, y + 14 + thumb + 4), label, font=label_font, fill=(235, 238, 245), anchor="ma")
        d.text((x + cw // 2, y + 14 + thumb + 18), f"{size[0]}x{size[1]}", font=_font(10),
               fill=(150, 160, 180), anchor="ma")
    sheet = sheet.convert("RGB")
    K.save(sheet, out_path, palette=True, opaque=True)


def _table_layout(width=720, height=1280, top_bar=96):
    """Pile centres of a right-handed portrait table, as the table geometry computes them."""
    H = height - top_bar
    g = faces.CardGeometry(width * 7 / 53)
    cw, ch = g.cw, g.ch
    hgap, vgap = cw / 14, ch / 14
    row_gap = 7.5 * vgap
    content_w = 7 * cw + 6 * hgap
    L = (width - content_w) / 2
    M = (H - 6 * ch) / 3
    S = cw + hgap
    tl = {i: (L + i * S, M) for i in range(4)}
    tl[12] = (L + 6 * S, M)
    tl[11] = (L + 4.5 * S, M)
    for k in range(7):
        tl[4 + k] = (L + k * S, M + ch + row_gap)
    centres = {}
    for i, (x, y) in tl.items():
        ex, ey = x + cw / 2 + 1, H - y - g.label + ch / 2 + 1
        centres[i] = (ex, height - ey)      # to picture coordinates, y down, table area = whole screen
    return g, centres


def mock_table(res_dir, pics, out_path, scale=1, background="custom_gamebg_00.png", back_picture="custom_cardbg_00.png"):
    """A table in play: background, spots, a few piles in face style 1, score bar and menu."""
    W, Hs = 720, 1280
    g, c = _table_layout()
    body = faces._image(pics.uri(background), 0, 0, W, Hs)

    def spot(centre, foundation):
        ox, oy = int(centre[0] - g.cw / 2 - 1), int(centre[1] - g.ch / 2 - 1)
        out = K.rrect(ox, oy, g.cw, g.ch, g.radius, fill="none", stroke="#FFFFFF", stroke_opacity=0.5, stroke_width=2)
        if foundation:
            side = int(g.cw - g.n + 20)
            out += faces._image(pics.uri("deck_A.png"), ox + (g.cw - side) / 2, oy + (g.ch - side) / 2, side, side,
                                opacity=round(100 / 255, 3))
        return out

    for i in range(4):
        body += spot(c[i], True)
    for i in range(4, 11):
        body += spot(c[i], False)

    def place(centre, content):
        x, y = centre[0] - g.W / 2, centre[1] - g.H / 2
        return f'<g transform="translate({x:.2f},{y:.2f})">{content}</g>'

    def face(card):
        return faces.card_face(card, 1, g, pics)

    def back():
        return faces.card_back(g, pics, back_picture)

    card = lambda suit, rank: suit * 13 + rank - 1
    body += place(c[0], face(card(0, 1)))
    body += place(c[2], face(card(2, 1)))
    body += place((c[2][0] + 0, c[2][1]), face(card(2, 2)))
    body += place(c[11], face(card(1, 7)))
    body += place((c[12][0] - 2, c[12][1] - 2), back()) + place(c[12], back())
    piles = [[card(3, 13)], [card(2, 12)], [card(0, 11), card(2, 10)], [card(3, 9), card(1, 8)],
             [card(2, 13)], [card(0, 5), card(2, 4), card(3, 3)], [card(1, 12), card(3, 11)]]
    for k, up in enumerate(piles):
        x, y = c[4 + k]
        for _ in range(k):
            body += place((x, y), back())
            y += g.ch / 5
        for cv in up:
            body += place((x, y), face(cv))
            y += g.ch / 3
    # score bar
    body += faces._image(pics.uri("top_bar.png"), 0, 0, W, 96)
    font = "Liberation Sans, DejaVu Sans"
    for i, (cap, val) in enumerate((("Moves", "24"), ("Points", "135"), ("Time", "03:42"))):
        x = 120 + i * 240
        body += (f'<text x="{x}" y="36" font-family="{font}" font-size="20" fill="#FFFFFF" fill-opacity="0.7" '
                 f'text-anchor="middle">{cap}</text>'
                 f'<text x="{x}" y="70" font-family="{font}" font-size="32" font-weight="bold" fill="#FFFFFF" '
                 f'text-anchor="middle">{val}</text>')
    # bottom menu
    body += faces._image(pics.uri("bottom_bar.png"), 0, Hs - 150, W, 150)
    for i, (icon, label) in enumerate((("menu_stats.png", "Stats"), ("menu_settings.png", "Settings"),
                                       ("draw1.png", "Game"), ("menu_hint.png", "Hint"), ("menu_undo.png", "Undo"))):
        x = 72 + i * 144
        body += faces._image(pics.uri(icon), x - 34, Hs - 118, 68, 68)
        body += (f'<text x="{x}" y="{Hs - 24}" font-family="{font}" font-size="22" fill="#FFFFFF" '
                 f'text-anchor="middle">{label}</text>')
    svg = K.doc(W * scale, Hs * scale, body, view=f"0 0 {W} {Hs}")
    img = K.render(svg, W * scale, Hs * scale)
    K.save(img, out_path, palette=True, opaque=True)


def _dialog_frame(pics, title, px=30, py=150):
    """The dimmed table with a dialog body and its title bar."""
    W, H = 720, 1280
    font = "Liberation Sans, DejaVu Sans"
    b = faces._image(pics.uri("README_mock_table.png"), 0, 0, W, H)
    b += f'<rect width="{W}" height="{H}" fill="#000000" opacity="0.47"/>'
    b += faces._image(pics.uri("dialog_panel.png"), px, py, 660, 980)
    b += faces._image(pics.uri("dialog_title.png"), px + 12, py + 8, 636, 110)
    b += (f'<text x="{W / 2}" y="{py + 78}" font-family="{font}" font-size="38" font-weight="bold" fill="#FFFFFF" '
          f'text-anchor="middle">{title}</text>')
    return b


def mock_dialogs(pics, out_path):
    """The settings and customisation screens side by side, to judge the dialog pieces together."""
    W, H = 720, 1280
    px, py = 30, 150
    font = "Liberation Sans, DejaVu Sans"
    img = faces._image
    # settings: header strips, rows, switches and the close button
    b = _dialog_frame(pics, "Settings", px, py)
    b += img(pics.uri("btn_close.png"), px + 560, py + 14, 88, 88)
    y = py + 140
    rows = [("h", "Game"), ("s", "Left-handed", False), ("s", "Sound", True), ("h", "Custom"),
            ("r", "Table background"), ("r", "Card face"), ("r", "Card back"), ("h", "Information"),
            ("r", "More games")]
    for kind, label, *on in rows:
        if kind == "h":
            b += img(pics.uri("list_header.png"), px + 20, y, 620, 72)
            b += (f'<text x="{px + 60}" y="{y + 46}" font-family="{font}" font-size="26" font-weight="bold" '
                  f'fill="{K.BLUE}">{label}</text>')
            y += 72
            continue
        b += img(pics.uri("list_row.png"), px + 20, y, 620, 100)
        b += f'<text x="{px + 50}" y="{y + 58}" font-family="{font}" font-size="30" fill="{K.INK}">{label}</text>'
        if kind == "s":
            b += img(pics.uri("checkbox_mask.png" if on[0] else "checkbox_bg.png"), px + 520, y + 20, 100, 55)
        else:
            b += (f'<path d="M{px + 590},{y + 34} l14,16 l-14,16" fill="none" stroke="{K.GREY}" stroke-width="5" '
                  f'stroke-linecap="round"/>')
        y += 94
    left = K.render(K.doc(W, H, b), W, H)
    # customisation: tabs, tiles, highlight and the confirm button
    b = _dialog_frame(pics, "Custom", px, py)
    for i, (label, selected) in enumerate((("Table", True), ("Card face", False), ("Card back", False))):
        x = px + 24 + i * 206
        b += img(pics.uri("tab_select.png" if selected else "tab_unselect.png"), x, py + 130, 200, 76)
        colour = "#FFFFFF" if selected else K.BLUE
        b += (f'<text x="{x + 100}" y="{py + 178}" font-family="{font}" font-size="26" fill="{colour}" '
              f'text-anchor="middle">{label}</text>')
    for k in range(6):
        cx, cy = px + 330 + (k % 3 - 1) * 205, py + 390 + (k // 3) * 330
        name = "sel_custom.png" if k == 0 else f"custom_gamebg_{k - 1:02d}.png"
        b += img(pics.uri(name), cx - 85, cy - 150, 170, 300)
        if k == 1:
            b += img(pics.uri("bg_light.png"), cx - 92.5, cy - 157.5, 185, 315)
    b += img(pics.uri("btn_confirm.png"), W / 2 - 150, py + 830, 300, 100)
    b += (f'<text x="{W / 2}" y="{py + 890}" font-family="{font}" font-size="32" font-weight="bold" fill="#FFFFFF" '
          f'text-anchor="middle">OK</text>')
    right = K.render(K.doc(W, H, b), W, H)
    both = Image.new("RGB", (2 * W, H))
    both.paste(left.convert("RGB"), (0, 0))
    both.paste(right.convert("RGB"), (W, 0))
    K.save(both, out_path, palette=True, opaque=True)
