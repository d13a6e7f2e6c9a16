#!/bin/bash
# The front end's own behaviour: source errors, the token path, dump,
# resources and the language reference.
# usage: front_end.sh KELTRA KELTRA_RT
set -u
keltra=$1 rt=$2
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
fail=0
check() {   # check NAME COMMAND...: the command must succeed
    local name=$1; shift
    if ! "$@"; then echo "FAIL: $name"; fail=1; fi
}

# Source errors: file:line:column and no executable written.
while IFS='|' read -r src want; do
    printf '%b' "$src" >bad.kb
    rm -f out
    msg=$("$keltra" build --engine "$rt" bad.kb -o out 2>&1) && { echo "FAIL: built $src"; fail=1; }
    [ -e out ] && { echo "FAIL: $src left an executable"; fail=1; }
    [ "$msg" = "$want" ] || { echo "FAIL: $src: got '$msg', want '$want'"; fail=1; }
done <<'CASES'
PRINT 1\nPRINT "abc|bad.kb:2:7: error: text literal without its closing quote
x = {S256}|bad.kb:1:5: error: statement code beyond 255
x = {C512}|bad.kb:1:5: error: constant index beyond 511
x = {X00}|bad.kb:1:5: error: a raw byte is {X} and two hex digits, not 00
CASES

# Keywords, constants, escapes, comma compaction and line ends, byte for byte.
printf 'print "a , b" , x\t,  y[1, 2]\r\n  Sin(x), rec.print, EVENT_WINDOW\n; c , d\nx{LF}\n{S7}{C497}{X7F}{NOEOL}\n' >t.kb
check tokens "$keltra" tokens t.kb -o t.tok
printf '\377\340\340 "a , b",x,y[1, 2]\r\n  \377\345\357(x),rec.print,\376\344\350\r\n; c , d\r\nx\n\377\340\347\376\377\341\177\0' >want.tok
check "tokenised bytes" cmp t.tok want.tok

# The token path binds the bytes unchanged; dump reads them back exactly.
printf '\377\340\340 "x"\r\n' >raw.tok
check "build --tokens" "$keltra" build --engine "$rt" --tokens raw.tok -o raw.exe
"$keltra" dump raw.exe >raw.kb
"$keltra" tokens raw.kb -o raw2.tok
printf '\0' >>raw.tok
check "dump of a token build" cmp raw.tok raw2.tok

# Resources travel with the executable, and a failed build leaves nothing.
printf 'abc' >data.bin
printf 'PRINT "r"\n' >r.kb
check "build with a resource" "$keltra" build --engine "$rt" --resource rcdata,MYDATA,data.bin r.kb -o res.exe
"$keltra" build --engine "$rt" --resource rcdata,X,missing.bin r.kb -o none.exe 2>/dev/null &&
    { echo "FAIL: built with a missing resource file"; fail=1; }
[ -e none.exe ] && { echo "FAIL: a failed build left an executable"; fail=1; }

# An image without its NUL still runs: the loader appends one.
printf '\r\n\377\357\351' >nonul.tok
check "build without NUL" "$keltra" build --engine "$rt" --tokens nonul.tok -o nonul.exe
./nonul.exe >nonul.out 2>nonul.err
check "exit status 0" test $? -eq 0
printf 'An error has occured\nLine number: 2\nPlease contact the program vendor\n70\n' >want.err
check "report of an image without NUL" cmp nonul.err want.err

# The bare engine has no program; a damaged archive or a stripped copy is
# no program either: each says so in one line and ends with status 0.
cp "$rt" bare.exe
head -c -3 nonul.exe >cut.exe
chmod +x cut.exe
strip -o stripped.exe nonul.exe
for exe in bare.exe cut.exe stripped.exe; do
    ./$exe >missing.out 2>missing.err
    check "$exe exits with 0" test $? -eq 0
    check "$exe prints nothing" test ! -s missing.out
    check "$exe says its program is missing" grep -q "^keltra-rt: this executable holds no program" missing.err
    check "$exe says it in one line" test "$(wc -l <missing.err)" -eq 1
done

# A built program needs no libffi beside the C library: it runs from a
# fresh folder with an empty environment.
printf 'DECLARE "libc.so.6", abs(n: INT), INT\nabs -7\nPRINT SYSTEM_INT0\n' >ffi.kb
check "build of a library call" "$keltra" build --engine "$rt" ffi.kb -o ffi.exe
check "no libffi among the libraries it needs" sh -c "! readelf -d ffi.exe | grep NEEDED | grep -q libffi"
mkdir fresh && cp ffi.exe fresh/
check "runs with env -i from a fresh folder" test "$(cd fresh && env -i ./ffi.exe)" = "7 "
# A library path whose libffi is unusable: the loader would stop at it
# if the program, or anything it loads, needed libffi.
mkdir noffi && : >noffi/libffi.so.8 && : >noffi/libffi.so
check "runs where libffi cannot be loaded" \
    test "$(cd fresh && env -i LD_LIBRARY_PATH="$tmp/noffi" ./ffi.exe 2>&1)" = "7 "
check "no libffi among everything it loads" sh -c "! ldd ffi.exe | grep -q libffi"

# Files that are no source or no program are named so, in one line.
for cmd in "run /bin/ls" "build /bin/ls -o x.exe" "dump /bin/ls" "dump $rt"; do
    out=$("$keltra" $cmd 2>&1)
    check "keltra $cmd fails" test $? -ne 0
    check "keltra $cmd says why in one line" test "$(echo "$out" | wc -l)" -eq 1
done
check "run of a binary names it" sh -c "'$keltra' run /bin/ls 2>&1 | grep -q 'is an executable, not a source file'"
check "dump of the bare engine names it" sh -c "'$keltra' dump '$rt' 2>&1 | grep -q 'without a Keltra program'"
# Tokeniser errors stop after a bound too.
for i in $(seq 1 30); do echo 'PRINT "open'; done >quotes.kb
check "tokeniser errors stop after 20" test "$("$keltra" tokens quotes.kb -o q.tok 2>&1 | wc -l)" -eq 21

# --help and -h print the usage and succeed.
for opt in --help -h; do
    check "keltra $opt" sh -c "'$keltra' $opt | grep -q '^usage:'"
done

# run explains an engine error: the report, then its meaning and the
# source line, and a failing status; the program itself keeps status 0.
printf 'DEF d: INT\nd = 0\nPRINT 1 / d\n' >div.kb
"$keltra" run --engine "$rt" div.kb >div.out 2>div.err
check "run of a failing program fails" test $? -eq 1
printf 'An error has occured\nLine number: 3\nPlease contact the program vendor\n8\nkeltra: error 8 at line 3: division by zero (usually: a / b or a %% b with b equal to 0)\n    3 | PRINT 1 / d\n' >want.err
check "run explains the report" cmp div.err want.err
"$keltra" build --engine "$rt" div.kb -o div.exe && ./div.exe 2>div2.err
check "the built program exits with 0" test $? -eq 0
check "the built program keeps the bare report" test "$(tail -1 div2.err)" = 8

# run passes the program's exit status and standard streams through.
printf 'END\n' >end.kb
check "run" "$keltra" run --engine "$rt" end.kb

# The reference's error table names every code the engine can set, and
# every statement of the table has a row with its arguments.
"$keltra" reference >ref.md
sed -n '/^## Error codes/,/^## Named constants/p' ref.md >codes.md
for code in $(sed -n 's/^ *ERR_[A-Z_]* = \([0-9]*\),.*/\1/p' "$here/../src/engine/errors.h"); do
    [ "$code" = 0 ] && continue
    grep -q "^| $code | [^|]" codes.md || { echo "FAIL: error code $code is not in the reference"; fail=1; }
done
rows=$(sed -n '/^## Statements and functions by topic/,/^## Error codes/p' ref.md | grep -c '^| `[A-Z0-9]*` .*| `\|^| `[A-Z0-9]*` .*| none |')
slots=$(grep -c '^    {[ 0-9]*, "[A-Z]' "$here/../tools/statements.cpp")
check "every statement has a row with its arguments ($rows of $slots)" test "$rows" -eq "$slots"

# The language reference is the one the tables make.
"$keltra" reference >ref.md
check "docs/language.md is current (run: keltra reference >docs/language.md)" \
    cmp ref.md "$here/../docs/language.md"
exit $fail
