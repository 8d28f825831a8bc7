#!/usr/bin/env python3
"""Fails when a source or header under the given folder includes a path with "../".

Each layer sees only its own folder and the folders below it on its include path; a relative
include walks out of that picture and compiles from any layer, so none is allowed.

Usage: relative_includes.py SRC_DIR
"""

import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]*)[>"]')
SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".c", ".inl"}


def relative_includes(root):
    """Yields (path, line number, included path) for every include that contains "../"."""
    for path in sorted(root.rglob("*")):
        if path.suffix not in SUFFIXES or not path.is_file():
            continue
        with path.open(encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if match and "../" in match.group(1):
                    yield path, number, match.group(1)


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    root = pathlib.Path(argv[1])
    if not root.is_dir():
        print(f"no such folder: {root}", file=sys.stderr)
        return 2
    found = list(relative_includes(root))
    for path, number, included in found:
        print(f"{path.relative_to(root.parent)}:{number}: relative include \"{included}\" "
              "reaches past the layer's include path")
    if found:
        print(f"{len(found)} relative include(s) under {root.name}/")
        return 1
    print(f"no relative include under {root.name}/")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
