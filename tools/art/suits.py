"""The four suit shapes, drawn in a 100 x 100 box, and the suit pictures made from them."""

import svgkit as K

# Each shape is a list of SVG elements without fill, so the caller chooses the paint.
_HEART = ("M50,93 C47,89 36,80 24,69 C11,57 3,46 3,31 C3,16 14,5 28,5 "
          "C38,5 46,11 50,21 C54,11 62,5 72,5 C86,5 97,16 97,31 "
          "C97,46 89,57 76,69 C64,80 53,89 50,93 Z")
_DIAMOND = ("M50,2 C58,17 71,34 86,50 C71,66 58,83 50,98 "
            "C42,83 29,66 14,50 C29,34 42,17 50,2 Z")
_SPADE = ("M50,3 C46,10 35,22 23,33 C11,44 4,53 4,65 C4,78 14,86 26,86 "
          "C36,86 43,81 47,74 C46,84 42,91 33,96 L67,96 C58,91 54,84 53,74 "
          "C57,81 64,86 74,86 C86,86 96,78 96,65 C96,53 89,44 77,33 "
          "C65,22 54,10 50,3 Z")
_CLUB_STEM = "M47,62 C47,80 43,89 33,96 L67,96 C57,89 53,80 53,62 Z"


def elements(suit, paint):
    """SVG elements of one suit shape (0 clubs, 1 diamonds, 2 hearts, 3 spades) with the given paint attributes."""
    if suit == 0:
        return (f'<g {paint}><circle cx="50" cy="27" r="22"/><circle cx="26" cy="60" r="22"/>'
                f'<circle cx="74" cy="60" r="22"/><circle cx="50" cy="52" r="12"/>'
                f'<path d="{_CLUB_STEM}"/></g>')
    d = {1: _DIAMOND, 2: _HEART, 3: _SPADE}[suit]
    return f'<path d="{d}" {paint}/>'


def colours(suit):
    """Top, bottom and rim colours of a suit's gradient."""
    if K.is_red(suit):
        return "#F23A4A", "#C8102E", "#9E0C24"
    return "#3A4058", "#151826", "#0B0D15"


def symbol_svg(suit, size=256, pad=0.03):
    """The suit symbol filling a square picture, with a soft gradient and a fine highlight."""
    top, bottom, rim = colours(suit)
    defs = K.linear("g", [(0, top), (1, bottom)], 0, 0, 0, 100, user=True)
    defs += K.linear("h", [(0, "#FFFFFF", 0.30), (0.45, "#FFFFFF", 0.0)], 0, 0, 0, 100, user=True)
    s = 1 - 2 * pad
    t = f'translate({size * pad},{size * pad}) scale({size * s / 100})'
    body = (f'<g transform="{t}">'
            + elements(suit, 'fill="url(#g)"')
            + elements(suit, 'fill="url(#h)"')
            + '</g>')
    return K.doc(size, size, body, defs)


def symbol(suit, size=256):
    """The suit picture as an RGBA image."""
    return K.render(symbol_svg(suit, size), size, size)


def spark_svg(suit, size=64):
    """A soft glowing suit spark for the foundation burst: light core, coloured glow."""
    glow = "#FF6B7A" if K.is_red(suit) else "#9FB4FF"
    core = "#FFE3E6" if K.is_red(suit) else "#EEF2FF"
    defs = (f'<filter id="b" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="3.2"/></filter>'
            + K.radial("c", [(0, "#FFFFFF"), (0.55, core), (1, glow)], 50, 50, 50, user=True))
    inner = 0.52
    t_glow = f'translate({size * 0.16},{size * 0.16}) scale({size * 0.68 / 100})'
    t_core = f'translate({size * (1 - inner) / 2},{size * (1 - inner) / 2}) scale({size * inner / 100})'
    body = (f'<g filter="url(#b)" opacity="0.9" transform="{t_glow}">'
            + elements(suit, f'fill="{glow}"') + '</g>'
            + f'<g transform="{t_core}">' + elements(suit, 'fill="url(#c)"') + '</g>')
    return K.doc(size, size, body, defs)


def spark(suit, size=64):
    """The spark picture as an RGBA image."""
    return K.render(spark_svg(suit, size), size, size)
