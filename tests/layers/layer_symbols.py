#!/usr/bin/env python3
"""Fails when a layer's object files use a symbol that only a layer it may not use defines.

All layers link into one library, so a hand-written declaration of a higher layer's function
links without complaint; the object files still show it. For every layer the undefined symbols
of its objects (nm) are looked up among the symbols the layers define: a symbol that the layer
itself or a layer below it defines is fine, one that no layer defines comes from outside (the
C++ library, SDL, ...), and one that only other layers define crosses the wall.

Usage: layer_symbols.py NM LAYER=BELOW,BELOW,...:OBJECT,OBJECT,... [LAYER=...]
"""

import subprocess
import sys


def read_symbols(nm, objects):
    """The (defined, undefined) sets of global symbol names of the object files."""
    defined, undefined = set(), set()
    if not objects:
        return defined, undefined
    listing = subprocess.run([nm, "-P", "-A"] + objects, check=True, capture_output=True, text=True).stdout
    for line in listing.splitlines():
        # "file.o: name type [value size]"; with -A the file name comes first.
        _, _, rest = line.rpartition(": ")
        fields = rest.split()
        if len(fields) < 2:
            continue
        name, kind = fields[0], fields[1]
        if kind in ("U", "w", "v"):
            undefined.add(name)
        elif kind.isupper() or kind == "u":
            defined.add(name)
    return defined, undefined


def parse_layer(argument):
    name, _, rest = argument.partition("=")
    below, _, objects = rest.partition(":")
    return name, [b for b in below.split(",") if b], [o for o in objects.split(",") if o]


def demangle(names):
    try:
        return subprocess.run(["c++filt"], input="\n".join(names), check=True, capture_output=True,
                              text=True).stdout.splitlines()
    except (OSError, subprocess.CalledProcessError):
        return names


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    nm = argv[1]
    layers = [parse_layer(a) for a in argv[2:]]
    below = {name: set(b) for name, b, _ in layers}
    symbols = {name: read_symbols(nm, objects) for name, _, objects in layers}
    definers = {}
    for name, (defined, _) in symbols.items():
        for symbol in defined:
            definers.setdefault(symbol, set()).add(name)

    crossings = 0
    for name, (defined, undefined) in symbols.items():
        allowed = below[name] | {name}
        wrong = sorted(s for s in undefined - defined if s in definers and not definers[s] & allowed)
        for symbol, readable in zip(wrong, demangle(wrong)):
            owners = ", ".join(sorted(definers[symbol]))
            print(f"layer {name} uses {readable}, which only {owners} defines")
        crossings += len(wrong)
    if crossings:
        print(f"{crossings} use(s) across the layer wall")
        return 1
    print(f"{len(layers)} layers: every symbol a layer uses comes from itself, a layer below or outside")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
