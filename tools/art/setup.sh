#!/usr/bin/env bash
# Installs what the picture generator needs besides the game's own packages:
# rsvg-convert (SVG to PNG), Debian's python with PIL and numpy, and pngquant for the
# large backgrounds. Then run: /usr/bin/python3 tools/art/generate.py
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$here/../../scripts/setup.sh" librsvg2-bin python3-pil python3-numpy pngquant fonts-liberation fonts-dejavu-core
