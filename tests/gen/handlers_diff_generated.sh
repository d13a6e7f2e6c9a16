#!/bin/bash
# The fast paths against the handlers on generated programs: COUNT programs
# made by make-programs from seeds SEED, SEED+1, ..., then compared by
# handlers_diff.sh as it compares the program suite. The same seeds give
# the same programs, so a failure is repeated by running this again
# (KELTRA_GEN_KEEP=FOLDER keeps the programs there).
# usage: handlers_diff_generated.sh KELTRA KELTRA_RT [COUNT [SEED]]
set -u
here=$(cd "$(dirname "$0")" && pwd)
folder=${KELTRA_GEN_KEEP:-}
if [ -z "$folder" ]; then
  folder=$(mktemp -d)
  trap 'rm -rf "$folder"' EXIT
fi
python3 "$here/make-programs" -n "${3:-200}" -s "${4:-1}" "$folder" || exit 1
bash "$here/../handlers_diff.sh" "$1" "$2" "$folder"
