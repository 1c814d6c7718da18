#!/usr/bin/env bash
# Checks that no include runs from a lower layer of src/ to a higher one: the core
# (standard library only) includes only the core, the command-line companion only the
# core, and neither the widget kit nor the editors include the window that composes them.
set -euo pipefail
src=${1:?usage: check-layers.sh SRC_FOLDER}
status=0
report() {
    echo "$1"
    status=1
}
while IFS= read -r line; do report "core reaches out: $line"; done < <(
    grep -Hn '^#include "' "$src"/core/* | grep -v '#include "core/' || true)
while IFS= read -r line; do report "core uses Qt: $line"; done < <(
    grep -Hn '^#include <Q' "$src"/core/* || true)
# The command-line companion stands on the core alone, without Qt.
while IFS= read -r line; do report "cli reaches past the core: $line"; done < <(
    grep -Hn '^#include "' "$src"/cli/* | grep -v '#include "\(core\|cli\)/' || true)
while IFS= read -r line; do report "cli uses Qt: $line"; done < <(
    grep -Hn '^#include <Q' "$src"/cli/* || true)
for folder in app fixed saved soldiers bases ufopaedia; do
    while IFS= read -r line; do report "$folder reaches the window: $line"; done < <(
        grep -Hn '^#include "window/' "$src/$folder"/* || true)
done
while IFS= read -r line; do report "the kit reaches an editor: $line"; done < <(
    grep -Hn '^#include "\(fixed\|saved\|soldiers\|bases\|ufopaedia\)/' "$src"/app/* || true)
exit $status
