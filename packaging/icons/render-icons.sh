#!/usr/bin/env bash
# Renders the program's icon (assets/icons/skelvane.svg) to the PNG sizes that desktop menus
# look for. The PNGs are kept in the repository, so this runs only when the picture changes.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
svg="$here/../../assets/icons/skelvane.svg"

for size in 16 24 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio "$svg" --output "$here/skelvane-$size.png"
done
