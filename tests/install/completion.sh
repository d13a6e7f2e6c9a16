#!/bin/bash
# The bash completion of keltra: what it offers after each kind of word.
# usage: completion.sh COMPLETION_SCRIPT
set -u
export LC_ALL=C          # the order the offers are compared in
# shellcheck source=/dev/null
source "$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
mkdir src
touch a.kb b.kb notes.txt src/c.kb
fail=0

# Each case: the words typed so far (the last is being completed) and
# the offers, sorted and joined by blanks.
while IFS='|' read -r words want; do
    read -ra COMP_WORDS <<<"$words"
    [[ $words == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _keltra
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//')
    [ "$got" = "$want" ] || { echo "FAIL: '$words': got '$got', want '$want'"; fail=1; }
done <<'CASES'
keltra |--help --version build check dump reference run tokens
keltra b|build
keltra r|reference run
keltra -|--help --version
keltra build |a.kb b.kb src
keltra build s|src
keltra run --target |linux windows
keltra run --target w|windows
keltra build --resource |bitmap, cursor, icon, rcdata, rtimage,
keltra build --resource rc|rcdata,
keltra build --resource rcdata,X|
keltra build -|--engine --resource --target --tokens -Werror -Wno-undeclared -Wno-unused -Wno-windows -o -w
keltra run --|--engine --resource --target --tokens
keltra build -Wno-u|-Wno-undeclared -Wno-unused
keltra check |a.kb b.kb src
keltra check -|--target -Werror -Wno-undeclared -Wno-unused -Wno-windows -w
keltra tokens -|-o
keltra build --tokens |a.kb b.kb notes.txt src
keltra build a.kb -o n|notes.txt
keltra dump n|notes.txt
keltra reference |
CASES

complete -p keltra | grep -q -- '-F _keltra' || { echo "FAIL: not registered"; fail=1; }
[ $fail = 0 ] && echo "completion: all cases pass"
exit $fail
