#!/bin/bash
# The fast paths against the handlers: every program under the folder given
# is built once and run twice, as the program tests run it (fresh scratch
# folder, its input and files), once as is and once with
# KELTRA_HANDLERS_ONLY set. Standard output, standard error (which holds an
# error report with its code and line), the exit status and the files the
# run left must be the same byte for byte.
# usage: handlers_diff.sh KELTRA KELTRA_RT FOLDER
set -u
unset KELTRA_HANDLERS_ONLY   # the first run of each program takes the fast paths
keltra=$1 rt=$2 folder=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
count=0

# Runs the built program into $tmp/$1 (stdout, stderr, status, work/).
run() {
    local out=$tmp/$1 base=$2
    rm -rf "$out"
    mkdir -p "$out/work"
    [ -d "$base.files" ] && cp -R "$base.files/." "$out/work/"
    local input=/dev/null
    [ -f "$base.in" ] && input=$base.in
    (cd "$out/work" && exec timeout "${KELTRA_RUN_TIMEOUT:-120}" "$tmp/prog") \
        <"$input" >"$out/stdout" 2>"$out/stderr"
    echo $? >"$out/status"
}

while IFS= read -r src; do
    base=${src%.kb}
    if ! "$keltra" build --engine "$rt" "$src" -o "$tmp/prog" >/dev/null 2>&1; then
        echo "FAIL: the front end did not build $src"
        fail=1
        continue
    fi
    run fast "$base"
    KELTRA_HANDLERS_ONLY=1 run handlers "$base"
    if ! diff -r "$tmp/fast" "$tmp/handlers" >"$tmp/diff"; then
        echo "FAIL: ${src#$folder/} differs (fast paths, handlers only):"
        head -40 "$tmp/diff"
        fail=1
    fi
    count=$((count + 1))
done < <(find "$folder" -name '*.kb' | sort)

[ "$count" -gt 0 ] || { echo "FAIL: no programs under $folder"; exit 1; }
echo "$count programs compared"
exit $fail
