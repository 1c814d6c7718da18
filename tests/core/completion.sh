#!/usr/bin/env bash
# skelvane-cli's bash completion as bash runs it: the words of a command line in COMP_WORDS,
# the completion function called, and COMPREPLY checked. Names with spaces stay whole, and
# restore is offered the backup runs of the game folder.
# Usage: completion.sh SKELVANE_CLI_PAGES
set -u
pages=${1:?usage: completion.sh SKELVANE_CLI_PAGES}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$pages" completion "$work/completion.bash" || exit 1
# shellcheck source=/dev/null
. "$work/completion.bash"

mkdir -p "$work/games/UFO Defense/skelvane-backups/2024-05-01_10-00-00" \
    "$work/games/UFO Defense/skelvane-backups/before the mission" \
    "$work/games/skelvane-backups/2023-01-01_09-00-00" "$work/games/Other"
touch "$work/games/doc ü.json" "$work/games/UFO Defense/skelvane-backups/stray file"
cd "$work/games" || exit 1

passed=0
failed=0
# expect "what" "expected, one a line" word...: the last word is the one completed.
expect()
{
    local what=$1 expected=$2
    shift 2
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _skelvane_cli
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort)
    expected=$(printf '%s\n' "$expected" | LC_ALL=C sort)
    if [[ $got == "$expected" ]]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        printf 'FAIL: %s\n  expected: %s\n  got:      %s\n' "$what" "${expected//$'\n'/ | }" "${got//$'\n'/ | }"
    fi
}

expect "a game folder with a space, after --game" "UFO Defense" skelvane-cli --game U
expect "a document with a space and a letter beyond ASCII" "doc ü.json" skelvane-cli diff 1 doc
expect "the runs of the current folder" $'--help\n2023-01-01_09-00-00' skelvane-cli restore ""
expect "the runs of the folder --game names, names with spaces whole" \
    $'--help\n2024-05-01_10-00-00\nbefore the mission' skelvane-cli --game "UFO\\ Defense" restore ""
expect "the runs of the folder --game names after the command" "before the mission" \
    skelvane-cli restore --game "'UFO Defense'" be
expect "a run typed with its space escaped" "before the mission" skelvane-cli --game "UFO\\ Defense" restore "before\\ t"
expect "after the run, its files" "--help" skelvane-cli restore 2023-01-01_09-00-00 --
expect "the commands" "restore" skelvane-cli res

echo "completion: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
