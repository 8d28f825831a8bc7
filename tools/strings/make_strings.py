#!/usr/bin/env python3
"""Writes the game's string files resources/i18n/strings-<lang>.xml from tools/strings/strings.tsv.

The table holds one row per text key and one column per language, so a translator sees every
language of a text side by side and a missing translation is an empty cell. Run it after editing
the table; `--check` only reports whether the committed files match the table (exit 1 if not).
Needs nothing but Python 3's standard library.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
TABLE = os.path.join(HERE, "strings.tsv")
OUT_DIR = os.path.join(ROOT, "resources", "i18n")
LANGUAGES = ["en", "fr", "de", "es", "it", "pt"]
NAMES = {"en": "English", "fr": "French", "de": "German", "es": "Spanish",
         "it": "Italian", "pt": "Portuguese (Brazil)"}


def read_table(path):
    """Returns a list of ("group", title) and ("text", key, {lang: text}) entries."""
    entries, seen = [], set()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if line.startswith("## "):
                entries.append(("group", line[3:].strip()))
                continue
            if not line or line.startswith("#"):
                continue
            cells = line.split("\t")
            if len(cells) != 1 + len(LANGUAGES):
                sys.exit(f"{path}:{number}: expected {1 + len(LANGUAGES)} tab-separated cells, got {len(cells)}")
            key = cells[0]
            if key in seen:
                sys.exit(f"{path}:{number}: key {key!r} appears twice")
            if not cells[1]:
                sys.exit(f"{path}:{number}: key {key!r} has no English text")
            seen.add(key)
            entries.append(("text", key, dict(zip(LANGUAGES, cells[1:]))))
    return entries


def render(entries, language):
    if language == "en":
        about = ("This is also the fall-back for every other language, so it holds every text\n"
                 "  the game shows.")
    else:
        about = "A key missing here is shown in English."
    lines = [
        '<?xml version="1.0" encoding="utf-8"?>',
        "<!--",
        f"  Quillmere string table: {NAMES[language]}. {about}",
        "  Written by tools/strings/make_strings.py from tools/strings/strings.tsv: edit the table,",
        "  not this file. Each element's \"name\" is the key the code looks up; its text is shown",
        "  as written.",
        "-->",
        "<resources>",
    ]
    first = True
    for entry in entries:
        if entry[0] == "group":
            if not first:
                lines.append("")
            lines.append(f"    <!-- {entry[1]} -->")
            first = False
            continue
        _, key, texts = entry
        if texts[language]:
            lines.append(f'    <string name="{key}">{texts[language]}</string>')
    lines.append("</resources>")
    return "\n".join(lines) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    entries = read_table(TABLE)
    stale = []
    for language in LANGUAGES:
        path = os.path.join(OUT_DIR, f"strings-{language}.xml")
        text = render(entries, language)
        current = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if current == text:
            continue
        stale.append(path)
        if not check:
            os.makedirs(OUT_DIR, exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if check and stale:
        print("out of date with the table: " + ", ".join(os.path.relpath(p, ROOT) for p in stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
