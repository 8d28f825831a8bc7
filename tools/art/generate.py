#!/usr/bin/python3
"""Makes every picture under resources/gameRes/ from source, plus the contact sheet and
the mock screens of its README. Run tools/art/setup.sh once, then:
    /usr/bin/python3 tools/art/generate.py [--only SUBSTRING] [--jobs N]
The output is deterministic: the same sources give the same pictures."""

import argparse
import os
import sys
from multiprocessing import Pool

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import cardbacks  # noqa: E402
import court  # noqa: E402
import faces  # noqa: E402
import sheet  # noqa: E402
import suits  # noqa: E402
import svgkit as K  # noqa: E402
import tables  # noqa: E402
import ui  # noqa: E402
from PIL import Image  # noqa: E402

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "gameRes"))


def _svg(builder, w, h):
    return lambda: K.render(builder(), w, h)


def _thumbnail(builder, w, h):
    """A picture made whole, then reduced to the size of its tile on the appearance screen: the
    screen shows forty of them and should not hold forty table backgrounds to do it."""
    return lambda: builder().resize((w, h), Image.LANCZOS)


def _thumbnail_of(name, w, h):
    """A tile of a picture that is not made here (the face-style previews the game draws)."""
    return lambda: Image.open(os.path.join(OUT, name)).convert("RGBA").resize((w, h), Image.LANCZOS)


def manifest():
    """Every picture as (file name, group, builder, save options), in contact-sheet order."""
    m = []
    for s in range(4):
        m.append((f"suit{s}.png", "Suits", lambda s=s: suits.symbol(s, 256), {}))
    for s in range(4):
        for r in (11, 12, 13):
            m.append((f"card_{s}_{r}.png", "Court art", lambda s=s, r=r: court.court(s, r, 1), {}))
    m.append(("deck_A.png", "Table marks", _svg(ui.deck_a, 256, 256), {}))
    for s in range(4):
        m.append((f"ps_suit{s}.png", "Table marks", lambda s=s: suits.spark(s, 64), {}))
    for i in range(21):
        m.append((f"custom_cardbg_{i:02d}.png", "Card backs", lambda i=i: cardbacks.cardback(i), {}))
    for i in range(tables.COUNT):
        m.append((f"custom_gamebg_{i:02d}.png", "Table backgrounds", lambda i=i: tables.background(i),
                  {"palette": True, "opaque": True}))
    m.append(("sel_custom.png", "Customisation", _svg(ui.sel_custom, 340, 600), {}))
    # The tiles of the appearance screen, at their size on a 720-wide screen.
    m.append(("tiles/sel_custom.png", "Appearance tiles", _svg(ui.sel_custom, 170, 300), {}))
    for i in range(tables.COUNT):
        m.append((f"tiles/custom_gamebg_{i:02d}.png", "Appearance tiles",
                  _thumbnail(lambda i=i: tables.background(i), 170, 300), {"opaque": True}))
    for i in range(21):
        m.append((f"tiles/custom_cardbg_{i:02d}.png", "Appearance tiles",
                  _thumbnail(lambda i=i: cardbacks.cardback(i), 144, 222), {}))
    for name in ("face_k.png", "face_a.png", "face_k_king.png"):
        m.append((f"tiles/{name}", "Appearance tiles", _thumbnail_of(name, 150, 230), {}))
    m.append(("bg_light.png", "Customisation", _svg(lambda: ui.highlight(370, 630, 26), 370, 630), {}))
    m.append(("bg_light1.png", "Customisation", _svg(lambda: ui.highlight(670, 490, 30), 670, 490), {}))
    m.append(("tab_select.png", "Customisation", _svg(lambda: ui.tab(True), 220, 84), {}))
    m.append(("tab_unselect.png", "Customisation", _svg(lambda: ui.tab(False), 220, 84), {}))
    m.append(("checkbox_bg.png", "Settings", _svg(lambda: ui.switch(False), 132, 72), {}))
    m.append(("checkbox_mask.png", "Settings", _svg(lambda: ui.switch(True), 132, 72), {}))
    m.append(("draw1.png", "Menu", _svg(ui.draw1, 128, 128), {}))
    m.append(("draw3.png", "Menu", _svg(ui.draw3, 128, 128), {}))
    for name, fn in (("stats", ui.icon_stats), ("settings", ui.icon_settings), ("game", ui.icon_game),
                     ("hint", ui.icon_hint), ("undo", ui.icon_undo), ("redo", ui.icon_redo)):
        m.append((f"menu_{name}.png", "Menu", _svg(fn, 128, 128), {}))
    m.append(("top_bar.png", "Menu", _svg(lambda: ui.bar(720, 96, True), 720, 96), {}))
    m.append(("bottom_bar.png", "Menu", _svg(lambda: ui.bar(720, 150, False), 720, 150), {}))
    m.append(("dialog_panel.png", "Dialogs", _svg(lambda: ui.panel(660, 980), 660, 980), {}))
    m.append(("dialog_title.png", "Dialogs", _svg(lambda: ui.title_bar(636, 110), 636, 110), {}))
    m.append(("alert_panel.png", "Dialogs", _svg(lambda: ui.panel(620, 440), 620, 440), {}))
    m.append(("btn_primary.png", "Dialogs", _svg(lambda: ui.button("primary"), 300, 100), {}))
    m.append(("btn_confirm.png", "Dialogs", _svg(lambda: ui.button("confirm"), 300, 100), {}))
    m.append(("btn_secondary.png", "Dialogs", _svg(lambda: ui.button("secondary"), 300, 100), {}))
    m.append(("btn_gold.png", "Dialogs", _svg(lambda: ui.button("gold"), 300, 100), {}))
    m.append(("btn_close.png", "Dialogs", _svg(ui.close_button, 96, 96), {}))
    m.append(("list_row.png", "Dialogs", _svg(ui.list_row, 620, 112), {}))
    m.append(("list_header.png", "Dialogs", _svg(ui.list_header, 620, 72), {}))
    m.append(("menu_item.png", "Dialogs", _svg(ui.menu_item, 640, 120), {}))
    m.append(("win_panel.png", "Win", _svg(ui.win_panel, 620, 600), {}))
    m.append(("win_ribbon.png", "Win", _svg(ui.win_ribbon, 640, 170), {}))
    m.append(("star_on.png", "Win", _svg(lambda: ui.star(True), 96, 96), {}))
    m.append(("star_off.png", "Win", _svg(lambda: ui.star(False), 96, 96), {}))
    m.append(("splash_bg.png", "Splash", _svg(ui.splash_bg, 1280, 1280), {"palette": True, "opaque": True}))
    m.append(("splash_icon.png", "Splash", _svg(lambda: ui.emblem(512, False), 512, 512), {}))
    m.append(("app_icon.png", "Splash", _svg(lambda: ui.emblem(512, True), 512, 512), {}))
    # The window's own icon, which the window manager shows in its task list and switcher: a
    # small one, as those show it (the desktop file's icon is the large one above); handed to
    # the display server at every start, so its size is paid for before the window opens.
    m.append(("window_icon.png", "Splash", _svg(lambda: ui.emblem(512, True), 128, 128), {}))
    return m


# Face-style previews: drawn by the game (tools/table-preview); listed here for the contact sheet.
PREVIEWS = [("face_k.png", 2 * 13 + 12, 0), ("face_a.png", 3 * 13 + 0, 0), ("face_k_king.png", 2 * 13 + 12, 1)]


def _make(name):
    """Builds and writes one picture; run in a worker, so it looks the entry up by name."""
    for n, _, builder, opts in manifest():
        if n == name:
            K.save(builder(), os.path.join(OUT, name), **opts)
    return name


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--only", default="", help="make only pictures whose name contains this")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--no-sheet", action="store_true", help="skip the contact sheet and mock screens")
    ap.add_argument("--sketch-previews", action="store_true",
                    help="also redraw face_*.png from the drawing rules (the game's own drawing is the reference)")
    args = ap.parse_args()
    todo = [e[0] for e in manifest() if args.only in e[0]]
    with Pool(args.jobs) as pool:
        for name in pool.imap_unordered(_make, todo):
            print("made", name)
    pics = faces.Pictures(OUT)
    # The game draws these itself now (build/tools/quillmere-table-preview --face-previews);
    # the sketches from the drawing rules are only made on request.
    if args.sketch_previews:
        for name, card, style in PREVIEWS:
            if args.only in name or not args.only:
                svg, w, h = faces.preview_svg(card, style, pics)
                K.save(K.render(svg, w, h), os.path.join(OUT, name))
                print("made", name)
    if not args.no_sheet:
        groups = [(n, g) for n, g, _, _ in manifest()] + [(n, "Face-style previews") for n, _, _ in PREVIEWS]
        sheet.contact_sheet(OUT, groups, os.path.join(OUT, "README_contact_sheet.png"))
        sheet.mock_table(OUT, pics, os.path.join(OUT, "README_mock_table.png"))
        sheet.mock_dialogs(faces.Pictures(OUT), os.path.join(OUT, "README_mock_dialogs.png"))
        print("made contact sheet and mock screens")


if __name__ == "__main__":
    main()
