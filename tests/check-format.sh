#!/usr/bin/env bash
# Checks every C++ source of the tree against the repository's .clang-format, or with --fix
# rewrites them. In a git checkout the files are every tracked C++ file wherever it lies;
# elsewhere (a source archive) every C++ file outside the build folders.
set -euo pipefail
usage="usage: check-format.sh CLANG_FORMAT SOURCE_FOLDER [--fix]"
clang_format=${1:?$usage}
root=${2:?$usage}
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.cc' '*.cxx')
else
    mapfile -d '' files < <(find . -path './build*' -prune -o -type f \
        \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' -o -name '*.cxx' \) -print0)
fi
if [ "${#files[@]}" -eq 0 ]; then
    echo "no C++ sources found under $root" >&2
    exit 1
fi
if [ "${3:-}" = --fix ]; then
    exec "$clang_format" -i "${files[@]}"
fi
exec "$clang_format" --dry-run --Werror "${files[@]}"
