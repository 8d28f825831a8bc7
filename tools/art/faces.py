"""Cards drawn the way the game's table renderer draws them: a white rounded card with a
black outline, the rank at the top left, the suit at the top right, and either a large
suit symbol standing on the bottom edge (style 0) or, for Jacks, Queens and Kings in
style 1, the court art in the lower right. Used for the face-style previews and the
mock table; all sizes follow the table geometry of a 720-wide portrait screen."""

import base64
import os

import svgkit as K

SYMBOLS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]
ASCENT = 0.905   # Liberation Sans, which stands in for Arial


class CardGeometry:
    """The card numbers the table layout derives from the card width."""

    def __init__(self, card_width=720 * 7 / 53):
        self.cw = card_width
        self.ch = 1.5 * card_width
        self.label = int(self.ch / 3 - 2)
        self.n = (self.label * 3) // 4
        self.radius = 0.1 * card_width
        self.W = int(self.cw + 2)      # content size of a card layer
        self.H = int(self.ch + 2)


def _data_uri(path):
    with open(path, "rb") as f:
        return "data:image/png;base64," + base64.b64encode(f.read()).decode("ascii")


class Pictures:
    """Reads the generated pictures once, as data URIs for embedding."""

    def __init__(self, res_dir):
        self.res_dir = res_dir
        self._cache = {}

    def uri(self, name):
        if name not in self._cache:
            self._cache[name] = _data_uri(os.path.join(self.res_dir, name))
        return self._cache[name]

    def size(self, name):
        from PIL import Image
        with Image.open(os.path.join(self.res_dir, name)) as im:
            return im.size


def _image(uri, x, y, w, h, opacity=None):
    op = f' opacity="{opacity}"' if opacity is not None else ""
    return (f'<image x="{x:.2f}" y="{y:.2f}" width="{w:.2f}" height="{h:.2f}" preserveAspectRatio="none" '
            f'xlink:href="{uri}"{op}/>')


def card_face(card, style, g, pics):
    """SVG elements of a card face in the layer's own box (W x H, y pointing down)."""
    suit, rank = card // 13, card % 13 + 1
    W, H = g.W, g.H
    out = K.rrect(0, H - g.ch, g.cw, g.ch, g.radius, fill="#FFFFFF")
    out += K.rrect(0, H - g.ch, g.cw, g.ch, g.radius, fill="none", stroke="#000000", stroke_width=2)
    colour = "#FF0000" if suit in (1, 2) else "#000000"
    out += (f'<text x="2" y="{ASCENT * g.label:.2f}" font-family="Liberation Sans, Arial" '
            f'font-size="{g.label}" fill="{colour}">{SYMBOLS[rank - 1]}</text>')
    suit_pic = f"suit{min(suit, 3)}.png"
    out += _image(pics.uri(suit_pic), W - 2 - g.n, 2, g.n, g.n)
    if rank < 11 or style == 0:
        w = int(g.cw - g.n + 20)
        pw, ph = pics.size(suit_pic)
        h = w * ph / pw
        out += _image(pics.uri(suit_pic), W / 2 - w / 2, H - 5 - h, w, h)
    elif style == 1:
        art = f"card_{suit}_{rank}.png"
        w = int(g.cw - g.n)
        pw, ph = pics.size(art)
        h = w * ph / pw
        out += _image(pics.uri(art), W - 6 - w, H - 6 - h, w, h)
    return out


def card_back(g, pics, back="custom_cardbg_00.png"):
    """SVG elements of a card back: white card and outline under the back picture."""
    H = g.H
    out = K.rrect(0, H - g.ch, g.cw, g.ch, g.radius, fill="#FFFFFF")
    out += K.rrect(0, H - g.ch, g.cw, g.ch, g.radius, fill="none", stroke="#000000", stroke_width=2)
    out += _image(pics.uri(back), 0, H - g.ch, g.cw, g.ch)
    return out


def preview_svg(card, style, pics, scale=3):
    """A face-style preview: one card, outline included, at scale times its 720-screen size.
    Returns the SVG and its pixel size."""
    g = CardGeometry()
    x0, y0, w, h = -1, g.H - g.ch - 1, g.cw + 2, g.ch + 2
    pw, ph = round(w * scale), round(h * scale)
    return K.doc(pw, ph, card_face(card, style, g, pics), view=f"{x0} {y0:.3f} {w:.3f} {h:.3f}"), pw, ph
