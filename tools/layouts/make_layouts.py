#!/usr/bin/env python3
"""Writes the game's layout files (resources/<Screen>.csb, JSON in the engine's layout format)
from the one description below.

Each screen is a function returning its widget tree; the helpers keep the common pieces (the
dialog panel, the title bar, the pill buttons with their label "txt") alike on every screen.
Coordinates are design units with y growing upwards, relative to the parent's lower-left
corner; the pictures' usable areas are listed in resources/gameRes/README.md. Run it after
changing a screen; `--check` only reports whether the committed files match (exit 1 if not).
Needs nothing but Python 3's standard library.
"""
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT_DIR = os.path.join(ROOT, "resources")

BOLD = "Arial Bold"
REGULAR = "Arial"
WHITE = [255, 255, 255]
INK = [38, 50, 72]            # message text on the white panel
BLUE_INK = [23, 96, 170]      # label of the white (secondary) button

# The pill buttons are 300 x 100 pictures whose pill face is 284 x 76 at (8, 6) from the top:
# its middle is 56 units above the picture's bottom edge, not 50.
BUTTON_SIZE = (300, 100)
PILL_MIDDLE = 56 / 100


def text(name, value, position, size, font=REGULAR, color=WHITE, **extra):
    node = {"kind": "text", "name": name, "text": value, "font": font, "fontSize": size,
            "textColor": color, "position": position}
    node.update(extra)
    return node


def button(name, picture, position, size, label, label_size, label_color):
    """A pill button with its label child "txt" centred on the pill face."""
    w, h = size
    return {"kind": "button", "name": name, "picture": "gameRes/" + picture, "size": [w, h],
            "position": position,
            "children": [text("txt", label, [w / 2, round(h * PILL_MIDDLE, 1)], label_size, BOLD, label_color)]}


def alert_view():
    """The alert: a 620 x 440 panel (its card 596 x 412, 12 in from the sides, 20 up from the
    bottom) with the blue title bar across its top, the message in the middle and, along the
    bottom, either one wide button or a pair (negative left, positive right)."""
    card_left, card_bottom, card_width, card_height = 12, 20, 596, 412
    card_top = card_bottom + card_height
    middle = card_left + card_width / 2
    title_height = 103                     # the 636 x 110 bar scaled to the card's width
    button_y = 84                          # centre of the button pictures
    pair_size = (270, 90)
    pair_offset = 140                      # each button's centre from the panel's middle
    message_top = card_top - title_height - 14
    message_bottom = button_y - BUTTON_SIZE[1] / 2 + BUTTON_SIZE[1] * PILL_MIDDLE + 76 / 2 + 14
    return {
        "kind": "layout", "name": "root", "size": ["100%", "100%"],
        "children": [{
            "kind": "image", "name": "bg", "picture": "gameRes/alert_panel.png",
            "position": ["50%", "50%"],
            "children": [
                {"kind": "image", "name": "topbg", "picture": "gameRes/dialog_title.png",
                 "size": [card_width, title_height], "anchor": [0.5, 1], "position": [middle, card_top],
                 "children": [text("Text_1", "Notice", ["50%", "54%"], 38, BOLD, WHITE)]},
                text("Text_87", "", [middle, round((message_top + message_bottom) / 2, 1)], 28, REGULAR, INK,
                     wrapWidth=card_width - 60, textAlign="center"),
                button("positive_single", "btn_primary.png", [middle, button_y], BUTTON_SIZE, "OK", 34,
                       WHITE),
                button("negative", "btn_secondary.png", [middle - pair_offset, button_y], pair_size,
                       "Cancel", 30, BLUE_INK),
                button("positive", "btn_primary.png", [middle + pair_offset, button_y], pair_size, "OK", 30,
                       WHITE),
            ],
        }],
    }


# The tall dialog the full screens share: the panel's card is 636 x 952, 12 in from the sides and
# 20 up from the bottom, with the 110-high blue title bar across its top.
TALL_CARD_LEFT, TALL_CARD_BOTTOM, TALL_CARD_WIDTH, TALL_CARD_HEIGHT = 12, 20, 636, 952
TALL_CARD_TOP = TALL_CARD_BOTTOM + TALL_CARD_HEIGHT
TALL_MIDDLE = TALL_CARD_LEFT + TALL_CARD_WIDTH / 2
TALL_TITLE_HEIGHT = 110


def tall_dialog(title, contents):
    """The root of a full screen: the tall panel "bg" with its title bar "topbg" (title text
    "Text_1"), the round close button "closeBtn" at the bar's right end, then contents."""
    return {
        "kind": "layout", "name": "root", "size": ["100%", "100%"],
        "children": [{
            "kind": "image", "name": "bg", "picture": "gameRes/dialog_panel.png",
            "position": ["50%", "50%"],
            "children": [
                {"kind": "image", "name": "topbg", "picture": "gameRes/dialog_title.png",
                 "size": [TALL_CARD_WIDTH, TALL_TITLE_HEIGHT], "anchor": [0.5, 1],
                 "position": [TALL_MIDDLE, TALL_CARD_TOP],
                 "children": [text("Text_1", title, ["50%", "54%"], 38, BOLD, WHITE)]},
                {"kind": "button", "name": "closeBtn", "picture": "gameRes/btn_close.png", "size": [88, 88],
                 "position": [TALL_CARD_LEFT + TALL_CARD_WIDTH - 58, TALL_CARD_TOP - TALL_TITLE_HEIGHT / 2 + 2],
                 "zOrder": 2},
            ] + contents,
        }],
    }


def stats_view():
    """The statistics screen: the tall dialog panel (its card 636 x 952, 12 in from the sides,
    20 up from the bottom) with the blue title bar and a round close button at its right end,
    and below it one scrolling list: for each draw mode a section header and six rows (title on
    the left, value on the right), then the wide reset button."""
    list_width = 620
    list_top = TALL_CARD_TOP - TALL_TITLE_HEIGHT - 14
    list_bottom = TALL_CARD_BOTTOM + 18
    row_height, header_height = 92, 72
    # The row strip spans the picture's height less 4 above and 10 below (edge and shadow).
    row_middle = round(row_height / 2 + 1, 1)

    def header(name, label):
        return {"kind": "image", "name": name, "picture": "gameRes/list_header.png",
                "size": [list_width, header_height],
                "children": [text("title", label, [46, header_height / 2], 28, BOLD, BLUE_INK,
                                  anchor=[0, 0.5])]}

    def row(name, label):
        return {"kind": "image", "name": name, "picture": "gameRes/list_row.png",
                "size": [list_width, row_height],
                "children": [text("title", label, [30, row_middle], 30, REGULAR, INK, anchor=[0, 0.5]),
                             text("value_txt", "0", [list_width - 30, row_middle], 32, BOLD, BLUE_INK,
                                  anchor=[1, 0.5])]}

    def block(suffix):
        return [row("won" + suffix, "Won"), row("lost" + suffix, "Lost"),
                row("bestScore" + suffix, "Best Score"), row("bestTime" + suffix, "Best Time"),
                row("leastMoves" + suffix, "Fewest Moves"), row("gamesPlayed" + suffix, "Games Played")]

    # A wide raised strip rather than a pill, so that the longest translations of the label fit;
    # its label is red, since it erases for good.
    reset_ink = [196, 48, 48]
    reset_size = (list_width, 112)
    reset = {"kind": "button", "name": "resetBtn", "picture": "gameRes/menu_item.png",
             "size": list(reset_size),
             "children": [text("txt", "Reset Statistics", [reset_size[0] / 2, 58], 30, BOLD, reset_ink)]}
    return tall_dialog("Statistics", [
            {"kind": "listview", "name": "listview", "size": [list_width, list_top - list_bottom],
             "position": [TALL_MIDDLE, (list_top + list_bottom) / 2], "itemMargin": 2, "scrollBar": False,
             "children": [header("drawOne", "Draw One")] + block("")
             + [header("drawThree", "Draw Three")] + block("_0") + [reset]},
    ])


def setting_view():
    """The settings screen: the tall dialog panel with the blue title bar and the round close
    button, and below it one list: the left-hand and sound rows with their switches at the
    right end, the appearance header with the three entries that open the customisation
    screen, and the about header with the more-games and privacy entries. Entries carry a
    chevron at their right end; the rows themselves take touches."""
    list_width = 620
    list_top = TALL_CARD_TOP - TALL_TITLE_HEIGHT - 14
    list_bottom = TALL_CARD_BOTTOM + 18
    row_height, header_height = 92, 72
    row_middle = round(row_height / 2 + 1, 1)
    grey = [138, 148, 166]

    def header(name, label):
        return {"kind": "image", "name": name, "picture": "gameRes/list_header.png",
                "size": [list_width, header_height],
                "children": [text("title", label, [46, header_height / 2], 28, BOLD, BLUE_INK,
                                  anchor=[0, 0.5])]}

    def row(name, label, extra):
        return {"kind": "image", "name": name, "picture": "gameRes/list_row.png",
                "size": [list_width, row_height], "touchEnabled": True,
                "children": [text("title", label, [30, row_middle], 30, REGULAR, INK, anchor=[0, 0.5])]
                + extra}

    def switch(name):
        # The switch pictures are 132 x 72; shown at 110 x 60, their right end 24 in from the row's.
        return [{"kind": "button", "name": name, "picture": "gameRes/checkbox_bg.png", "size": [110, 60],
                 "position": [list_width - 24 - 55, row_middle]}]

    def entry(name, label):
        return row(name, label, [text("arrow", "\u203a", [list_width - 30, row_middle + 3], 52, REGULAR, grey,
                                      anchor=[1, 0.5])])

    items = [row("pref_left_hand", "Left-Handed Layout", switch("lefthandbtn")),
             row("pref_audio", "Sound", switch("audiobtn")),
             header("custom", "Appearance"),
             entry("pref_game_background", "Table Background"),
             entry("pref_card_face", "Card Faces"),
             entry("pref_card_background", "Card Backs"),
             header("information", "About"),
             entry("setting_googleplay", "More Games"),
             entry("settings_privacy", "Privacy Policy")]
    return tall_dialog("Settings", [
            {"kind": "listview", "name": "listview", "size": [list_width, list_top - list_bottom],
             "position": [TALL_MIDDLE, (list_top + list_bottom) / 2], "itemMargin": 2, "scrollBar": False,
             "children": items},
    ])


def custom_view():
    """The appearance screen: the tall dialog panel with the blue title bar and its round close
    button, a row of three tabs under the bar, the three tile lists laid over one area below
    them (only the active tab's is shown; the screen fills them) and the green confirm button
    along the bottom."""
    tab_size = (200, 76)                   # the 220 x 84 tab pictures, three across the card
    tab_step = 210
    tab_y = TALL_CARD_TOP - TALL_TITLE_HEIGHT - 20 - tab_size[1] / 2
    tab_ink = [7, 88, 164]
    confirm_y = TALL_CARD_BOTTOM + 64
    list_top = tab_y - tab_size[1] / 2 - 12
    list_bottom = confirm_y + BUTTON_SIZE[1] / 2 + 4

    def tab(name, label, x):
        return {"kind": "image", "name": name, "picture": "gameRes/tab_unselect.png",
                "size": list(tab_size), "position": [x, tab_y], "touchEnabled": True,
                "children": [text("txt", label, ["50%", "52%"], 28, BOLD, tab_ink)]}

    def tile_list(index):
        return {"kind": "listview", "name": "listview%d" % index, "size": [TALL_CARD_WIDTH, list_top - list_bottom],
                "position": [TALL_MIDDLE, (list_top + list_bottom) / 2], "scrollBar": False,
                "visible": index == 1}

    return tall_dialog("Appearance", [
            tab("tab1", "Background", TALL_MIDDLE - tab_step),
            tab("tab2", "Faces", TALL_MIDDLE),
            tab("tab3", "Backs", TALL_MIDDLE + tab_step),
            tile_list(1), tile_list(2), tile_list(3),
            dict(button("setBtn", "btn_confirm.png", [TALL_MIDDLE, confirm_y], BUTTON_SIZE, "Apply", 34, WHITE),
                 zOrder=2),
    ])


# The help screen's sections in list order: the rules' paragraphs, the score of each kind of move
# and the keys. Each name is also the localised key of its text. Keys are named in English here;
# the screen writes Ctrl, Shift, Space and Escape as the player's keyboard prints them. Two keys
# for one command stand on two lines, so that a longer name never breaks one of them.
HELP_RULES = ["help_rules_1", "help_rules_2", "help_rules_3", "help_rules_4"]
HELP_SCORES = [("help_score_foundation", "+10"), ("help_score_waste", "+5"), ("help_score_turn", "+5"),
               ("help_score_back", "\u221215"), ("help_score_recycle", "\u2212100")]
HELP_KEYS = [("help_key_help", "F1"), ("help_key_back", "Escape"), ("help_key_undo", "Ctrl+Z"),
             ("help_key_redo", "Ctrl+Shift+Z,\nCtrl+Y"), ("help_key_new", "Ctrl+N"), ("help_key_hint", "H"),
             ("help_key_draw", "Space"), ("help_key_full", "F11"), ("help_key_copy", "Ctrl+C"),
             ("help_key_paste", "Ctrl+V"), ("help_key_quit", "Ctrl+Q")]


def help_view():
    """The help screen: the tall dialog panel with the blue title bar and its round close
    button, and below it one scrolling list of three sections, each under a header: the rules in
    a few paragraphs (boxes "help_rules_N" whose text "txt" the screen wraps and whose height it
    fits to the text), the score of each kind of move (title left, points right) with a note
    below, and the keys (key left, what it does right)."""
    list_width = 620
    list_top = TALL_CARD_TOP - TALL_TITLE_HEIGHT - 14
    list_bottom = TALL_CARD_BOTTOM + 18
    row_height, header_height = 92, 72
    row_middle = round(row_height / 2 + 1, 1)
    key_column = 300                       # where the keys' descriptions start

    def header(name, label):
        return {"kind": "image", "name": name, "picture": "gameRes/list_header.png",
                "size": [list_width, header_height],
                "children": [text("title", label, [46, header_height / 2], 28, BOLD, BLUE_INK,
                                  anchor=[0, 0.5])]}

    def paragraph(name):
        # The screen gives the box its height and places the text 30 in from its top-left corner.
        return {"kind": "layout", "name": name, "size": [list_width, 60],
                "children": [text("txt", "", [30, 30], 27, REGULAR, INK, anchor=[0, 1],
                                  wrapWidth=list_width - 60, textAlign="left")]}

    def score_row(name, points):
        return {"kind": "image", "name": name, "picture": "gameRes/list_row.png",
                "size": [list_width, row_height],
                "children": [text("title", "", [30, row_middle], 27, REGULAR, INK, anchor=[0, 0.5],
                                  wrapWidth=list_width - 190, textAlign="left"),
                             text("value_txt", points, [list_width - 30, row_middle], 32, BOLD, BLUE_INK,
                                  anchor=[1, 0.5])]}

    def key_row(name, key):
        return {"kind": "image", "name": name, "picture": "gameRes/list_row.png",
                "size": [list_width, row_height],
                "children": [text("key_txt", key, [30, row_middle], 26, BOLD, BLUE_INK, anchor=[0, 0.5],
                                  wrapWidth=key_column - 50, textAlign="left"),
                             text("title", "", [key_column, row_middle], 26, REGULAR, INK, anchor=[0, 0.5],
                                  wrapWidth=list_width - key_column - 24, textAlign="left")]}

    items = ([header("rules", "Rules")] + [paragraph(name) for name in HELP_RULES]
             + [header("scoring", "Scoring")] + [score_row(name, points) for name, points in HELP_SCORES]
             + [paragraph("help_score_note")]
             + [header("keys", "Keys")] + [key_row(name, key) for name, key in HELP_KEYS])
    return tall_dialog("Help", [
            {"kind": "listview", "name": "listview", "size": [list_width, list_top - list_bottom],
             "position": [TALL_MIDDLE, (list_top + list_bottom) / 2], "itemMargin": 2, "scrollBar": False,
             "children": items},
    ])


# The game scene's menu entries, in the bottom menu's order: name stem, icon, label.
MENU_ENTRIES = [("menu_stats", "menu_stats.png", "Stats"),
                ("menu_settings", "menu_settings.png", "Settings"),
                ("menu_game", "draw1.png", "Game"),
                ("menu_hint", "menu_hint.png", "Hint"),
                ("menu_undo", "menu_undo.png", "Undo"),
                ("menu_redo", "menu_redo.png", "Redo")]

GOLD_INK = [255, 214, 102]    # best results on the navy win panel
PALE_INK = [196, 208, 234]    # row names on the navy win panel
CAPTION_INK = [206, 222, 212]  # captions of the score bar
SPLASH_EDGE = [7, 54, 31]     # the felt round the splash picture, which fades into it


def score_bar():
    """The score bar "top": a dark band across the top of the safe area, its top edge on the
    parent's top, with moves, points and time in three columns (caption above, value below)."""
    height = 96
    columns = [("score_moves", "Moves", "0"), ("score_points", "Score", "0"), ("score_time", "Time", "0:00")]
    children = [{"kind": "image", "name": "topBarBg", "picture": "gameRes/top_bar.png",
                 "size": ["100%", height], "position": ["50%", "50%"], "zOrder": -1}]
    for i, (name, caption, value) in enumerate(columns):
        x = "%g%%" % round(100 * (2 * i + 1) / 6, 3)
        children.append(text(name + "_title", caption, [x, 70], 24, REGULAR, CAPTION_INK))
        children.append(text(name, value, [x, 34], 36, BOLD, WHITE))
    return {"kind": "layout", "name": "top", "size": ["100%", height], "anchor": [0.5, 1],
            "position": ["50%", "100%"], "zOrder": 5, "children": children}


def bottom_menu():
    """The bottom menu "bottom": six entries 120 wide across a 720-wide strip centred on the
    screen (on a wide screen they stay together in the middle), over a dark band that runs past
    both screen edges. Each entry takes touches over its whole strip; its button holds the icon
    and, below it, the label "txt"."""
    width, height = 720, 150
    entry_width, icon = 120, 84
    entries = []
    for i, (stem, picture, label) in enumerate(MENU_ENTRIES):
        entries.append({
            "kind": "layout", "name": stem, "size": [entry_width, height], "touchEnabled": True,
            "position": [entry_width * i + entry_width / 2, height / 2],
            "children": [{"kind": "button", "name": stem + "_btn", "picture": "gameRes/" + picture,
                          "size": [icon, icon], "position": [entry_width / 2, 96],
                          "children": [text("txt", label, [icon / 2, -18], 22, REGULAR, WHITE)]}]})
    band = {"kind": "image", "name": "bottomBarBg", "picture": "gameRes/bottom_bar.png",
            "size": [8 * width, height], "position": [width / 2, height / 2], "zOrder": -1}
    return {"kind": "layout", "name": "bottom", "size": [width, height], "anchor": [0.5, 0],
            "position": ["50%", 0], "zOrder": 5, "children": [band] + entries}


def win_view():
    """The win panel "winView" over the whole table area, closed. Its rows "winViewContent"
    hang from their top edge (the game places it below the tableau's top): the red banner with
    the headline over the navy panel, a header row naming the best column, the score, time and
    moves rows (name, this game, best) in the bands the panel picture marks every 96, and the
    two buttons below the panel."""
    width, height = 640, 800
    panel_bottom = 100                     # the 620 x 600 panel, its body 24 up from its edge
    middle = width / 2
    name_x, value_x, best_x = 64, 352, 522
    # Bands of the panel picture: its lines lie 200, 296 and 392 from its top.
    row_y = {"winTitleRow": 448, "winScoreRow": 352, "winTimeRow": 256, "winMovesRow": 160}

    def row(name, label):
        y = panel_bottom + row_y[name]
        cells = [text("winRowBest", "", [best_x, 0], 34, BOLD, GOLD_INK)]
        if label is not None:
            cells = [text("winRowProperty", label, [name_x, 0], 30, REGULAR, PALE_INK, anchor=[0, 0.5]),
                     text("winRowValue", "0", [value_x, 0], 40, BOLD, WHITE)] + cells
        return {"kind": "layout", "name": name, "size": [width, 0], "position": [middle, y], "children": cells}

    pair = (280, 90)
    buttons = [button("menu_new_game_win", "btn_confirm.png", [middle - 150, 50], pair, "New Game", 28, WHITE),
               button("menu_replay_game_win", "btn_gold.png", [middle + 150, 50], pair, "Replay Deal", 28,
                      [96, 58, 0])]
    content = {
        "kind": "layout", "name": "winViewContent", "size": [width, height], "anchor": [0.5, 1],
        "position": ["50%", 1040],
        "children": [
            {"kind": "image", "name": "winPanel", "picture": "gameRes/win_panel.png", "size": [620, 600],
             "position": [middle, panel_bottom + 300]},
            {"kind": "image", "name": "winRibbon", "picture": "gameRes/win_ribbon.png", "size": [640, 170],
             "position": [middle, 695], "zOrder": 1},
            dict(text("winHeadline", "You Won!", [middle, 690], 40, BOLD, WHITE), zOrder=2),
            row("winTitleRow", None), row("winScoreRow", "Score"), row("winTimeRow", "Time"),
            row("winMovesRow", "Moves"),
        ] + buttons,
    }
    return {"kind": "layout", "name": "winView", "size": ["100%", "100%"], "position": ["50%", "50%"],
            "visible": False, "zOrder": 1, "children": [content]}


def game_scene():
    """The game scene: the table background, the table area "effectsView" (cards are added to it
    by the game) with the closed win panel, the score bar along the top, the bottom menu, and
    above everything the splash: felt over the whole screen (taking the touches while it shows)
    with the square splash picture and the game's name, and the emblem in the picture's ring of
    suits. The background's picture is the player's choice, which the game loads once it knows
    it (under the splash), so the layout names none."""
    return {
        "kind": "layout", "name": "root", "size": ["100%", "100%"],
        "children": [
            {"kind": "image", "name": "background", "size": ["100%", "100%"], "position": ["50%", "50%"]},
            {"kind": "layout", "name": "effectsView", "size": ["100%", "100%"], "position": ["50%", "50%"],
             "touchEnabled": True, "children": [win_view()]},
            score_bar(),
            bottom_menu(),
            {"kind": "layout", "name": "splash_bg", "size": ["100%", "100%"], "position": ["50%", "50%"],
             "background": SPLASH_EDGE, "zOrder": 100, "touchEnabled": True,
             "children": [{"kind": "image", "name": "splashGlow", "picture": "gameRes/splash_bg.png",
                           "size": [1280, 1280], "position": ["50%", "58%"]},
                          text("splashTitle", "Quillmere", ["50%", "27%"], 64, BOLD, WHITE)]},
            {"kind": "image", "name": "splash_icon", "picture": "gameRes/splash_icon.png", "size": [340, 340],
             "position": ["50%", "58%"], "zOrder": 101},
        ],
    }


def game_sub_pop_view():
    """The game menu: a list along the bottom edge of the screen, anchored at its bottom middle;
    the game fills it with entries and sizes it."""
    return {"kind": "layout", "name": "root", "size": ["100%", "100%"],
            "children": [{"kind": "listview", "name": "listview", "size": [720, 568], "anchor": [0.5, 0],
                          "position": ["50%", 0], "itemMargin": 2, "scrollBar": False}]}


def subpop_item():
    """One entry of the game menu, "item", copied for every place (and never laid out again, so
    every place is in units): the white strip, as wide as the portrait screen, with its label
    "txt" on the strip's face (which lies a little above the picture's bottom shadow)."""
    width, height = 720, 112
    return {"kind": "layout", "name": "root", "size": [width, height],
            "children": [{"kind": "image", "name": "item", "picture": "gameRes/menu_item.png",
                          "size": [width, height], "position": [width / 2, height / 2], "touchEnabled": True,
                          "children": [text("txt", "", [width / 2, 59], 34, BOLD, BLUE_INK)]}]}


# Every layout file of the game, by file name.
LAYOUTS = {
    "AlertView.csb": alert_view,
    "StatsView.csb": stats_view,
    "SettingView.csb": setting_view,
    "CustomView.csb": custom_view,
    "HelpView.csb": help_view,
    "GameScene.csb": game_scene,
    "GameSubPopView.csb": game_sub_pop_view,
    "subpopItem.csb": subpop_item,
}


def whole_numbers(value):
    """Writes 310.0 as 310, so the files read as they were meant."""
    if isinstance(value, float) and value.is_integer():
        return int(value)
    if isinstance(value, list):
        return [whole_numbers(v) for v in value]
    if isinstance(value, dict):
        return {k: whole_numbers(v) for k, v in value.items()}
    return value


def render(tree):
    document = {"format": "quillmere-layout", "version": 1, "root": whole_numbers(tree)}
    text = json.dumps(document, indent=2, ensure_ascii=False)
    # Short lists of numbers and percentages (positions, sizes, colours) on one line.
    text = re.sub(r"\[\s+([^\[\]{}]*?)\s+\]",
                  lambda m: "[" + ", ".join(part.strip() for part in m.group(1).split(",")) + "]", text)
    return text + "\n"


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for name, build in LAYOUTS.items():
        path = os.path.join(OUT_DIR, name)
        wanted = render(build())
        try:
            with open(path, encoding="utf-8") as f:
                current = f.read()
        except OSError:
            current = None
        if current == wanted:
            continue
        stale.append(name)
        if not check:
            with open(path, "w", encoding="utf-8") as f:
                f.write(wanted)
            print("wrote", os.path.relpath(path, ROOT))
    if check and stale:
        print("layout files differ from tools/layouts/make_layouts.py:", ", ".join(stale))
        print("run: python3 tools/layouts/make_layouts.py")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
