#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks that the editor, its launcher, its
# command-line companion, their manual pages, the menu entry, the icons, the AppStream metainfo,
# the README and the copyright file are in their standard places and valid.
# Usage: check-install.sh CMAKE BUILD_DIR APP_ID
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 CMAKE BUILD_DIR APP_ID" >&2
    exit 2
fi
cmake=$1
build=$2
id=$3

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null; then
        echo "FAIL: $tool is not installed (run ./scripts/install-deps)" >&2
        exit 1
    fi
done

prefix=$(mktemp -d "${TMPDIR:-/tmp}/skelvane-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT

if ! log=$("$cmake" --install "$build" --prefix "$prefix" 2>&1); then
    echo "$log" >&2
    echo "FAIL: cmake --install $build --prefix $prefix failed" >&2
    exit 1
fi

for program in skelvane skelvane-launcher skelvane-cli; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is missing or not executable"
done
# The companion needs no display: it answers at once, as installed. So does the editor's help,
# from a folder without a game.
if [ -x "$prefix/bin/skelvane-cli" ]; then
    "$prefix/bin/skelvane-cli" --help >/dev/null 2>&1 || fail "bin/skelvane-cli --help fails"
fi
for option in --help --version; do
    if [ -x "$prefix/bin/skelvane" ] &&
        ! (cd "$prefix" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/skelvane" $option >/dev/null 2>&1); then
        fail "bin/skelvane $option fails without a display"
    fi
done

# A manual page for each program, compressed, that man reads without a warning.
for program in skelvane skelvane-launcher skelvane-cli; do
    page="$prefix/share/man/man1/$program.1.gz"
    if [ ! -f "$page" ]; then
        fail "share/man/man1/$program.1.gz is missing"
    elif ! gzip -t "$page" 2>/dev/null; then
        fail "share/man/man1/$program.1.gz is not a gzip file"
    elif [ "$(zcat "$page" | head -n1 | cut -d' ' -f1-3)" != ".TH $(echo "${program^^}" | sed 's/-/\\-/g') 1" ]; then
        # The title is the program's name in capitals, its hyphens written as roff's.
        fail "share/man/man1/$program.1.gz does not start with its .TH line"
    fi
    if [ -f "$page" ] && command -v man >/dev/null; then
        warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null || true)
        [ -z "$warnings" ] || fail "man warns about share/man/man1/$program.1.gz:"$'\n'"$warnings"
    fi
done

# The companion's bash completion, made from its command line, where bash-completion finds it.
completion="$prefix/share/bash-completion/completions/skelvane-cli"
if [ ! -f "$completion" ]; then
    fail "share/bash-completion/completions/skelvane-cli is missing"
elif ! bash -n "$completion" || ! grep -q 'complete .*-F _skelvane_cli skelvane-cli' "$completion"; then
    fail "share/bash-completion/completions/skelvane-cli is no bash completion of skelvane-cli"
fi

# The player's documentation: the README, and every picture it shows.
readme="$prefix/share/doc/skelvane/README.md"
if [ -f "$readme" ]; then
    while IFS= read -r picture; do
        [ -f "$prefix/share/doc/skelvane/$picture" ] || fail "share/doc/skelvane/$picture, shown by the README, is missing"
    done < <(grep -o '](docs/[^)]*\.png)' "$readme" | sed 's/^](//; s/)$//')
else
    fail "share/doc/skelvane/README.md is missing"
fi

desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"

if [ -f "$desktop" ]; then
    if ! out=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$out" ]; then
        fail "desktop-file-validate rejects share/applications/$id.desktop:"$'\n'"$out"
    fi
    grep -qx 'Exec=skelvane-launcher' "$desktop" || fail "the menu entry does not run skelvane-launcher"
    grep -qx "Icon=$id" "$desktop" || fail "the menu entry's icon is not $id"
else
    fail "share/applications/$id.desktop is missing"
fi

if [ -f "$metainfo" ]; then
    if ! out=$(appstreamcli validate --no-net "$metainfo" 2>&1); then
        fail "appstreamcli validate rejects share/metainfo/$id.metainfo.xml:"$'\n'"$out"
    fi
    grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not name $id.desktop as its launchable"
    # The validator only mentions these in passing, but software centres need them.
    for element in '<metadata_license>' '<project_license>' '<content_rating' '<url type="homepage">' '<release '; do
        grep -qF "$element" "$metainfo" || fail "the metainfo has no $element element"
    done
else
    fail "share/metainfo/$id.metainfo.xml is missing"
fi

# Debian's machine-readable copyright file: the format line first, every file under the project's
# own GPL-3+, whose text it points to on the system rather than carrying it.
copyright="$prefix/share/doc/skelvane/copyright"
if [ -f "$copyright" ]; then
    head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "share/doc/skelvane/copyright does not start with the copyright format's Format: line"
    grep -qx 'Files: \*' "$copyright" || fail "share/doc/skelvane/copyright has no Files: * paragraph"
    [ "$(grep -c '^License: GPL-3+$' "$copyright")" -ge 2 ] ||
        fail "share/doc/skelvane/copyright does not license its files under GPL-3+ with a License: GPL-3+ paragraph"
    grep -qF '"/usr/share/common-licenses/GPL-3"' "$copyright" ||
        fail "share/doc/skelvane/copyright does not point to /usr/share/common-licenses/GPL-3"
    # Every line of a paragraph's text is a continuation line, starting with a space.
    if bad=$(grep -nvE '^([A-Z][A-Za-z-]*:( .*)?| .+|)$' "$copyright"); then
        fail "share/doc/skelvane/copyright has lines that are neither fields nor continuations:"$'\n'"$bad"
    fi
else
    fail "share/doc/skelvane/copyright is missing"
fi

# Width and height are the big-endian words at bytes 16 to 23 of a PNG file.
png_size() {
    local w1 w2 w3 w4 h1 h2 h3 h4
    read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$1")
    echo "$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))x$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))"
}

icons="$prefix/share/icons/hicolor"
for size in 16 24 32 48 64 128 256; do
    png="$icons/${size}x${size}/apps/$id.png"
    if [ ! -f "$png" ]; then
        fail "icon share/icons/hicolor/${size}x${size}/apps/$id.png is missing"
    elif [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
        fail "icon share/icons/hicolor/${size}x${size}/apps/$id.png is not a PNG file"
    elif [ "$(png_size "$png")" != "${size}x${size}" ]; then
        fail "icon share/icons/hicolor/${size}x${size}/apps/$id.png is $(png_size "$png") pixels"
    fi
done
svg="$icons/scalable/apps/$id.svg"
if [ ! -f "$svg" ]; then
    fail "icon share/icons/hicolor/scalable/apps/$id.svg is missing"
elif ! grep -q '<svg' "$svg"; then
    fail "icon share/icons/hicolor/scalable/apps/$id.svg is not an SVG picture"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) of the installed files failed" >&2
    exit 1
fi
echo "Installed files are complete and valid."
