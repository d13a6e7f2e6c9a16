#!/bin/bash
# An installed keltra: "cmake --install" into a fresh prefix, then the
# installed front end, in a folder outside the source and build trees,
# builds and runs programs with the engines installed with it. Windows
# runs go through a stand-in for Wine's loader that records how it was
# called (tests/install/windows.sh runs real ones under Wine).
# usage: prefix.sh BUILD_DIR SOURCE_DIR
set -u
build=$1 root=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
unset KELTRA_RT KELTRA_WINE64 WINEDEBUG WINEDLLOVERRIDES
fail=0
bad() { echo "FAIL: $*"; fail=1; }

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" ||
    { cat "$tmp/install.log"; echo "FAIL: cmake --install"; exit 1; }
keltra=$prefix/bin/keltra
for f in bin/keltra lib/keltra/keltra-rt share/man/man1/keltra.1 share/doc/keltra/language.md \
         share/bash-completion/completions/keltra; do
    [ -f "$prefix/$f" ] || bad "not installed: $f"
done

# A Windows engine for the runs below when none was cross-built: the
# smallest PE32+ file the front end takes (headers and one code section).
if [ ! -f "$prefix/lib/keltra/keltra-rt.exe" ]; then
    perl -e '
        my $pe = "\0" x 0x600;
        sub put { my ($at, $fmt, @v) = @_; my $b = pack($fmt, @v); substr($pe, $at, length $b) = $b; }
        put(0, "a2", "MZ"); put(0x3C, "V", 0x40); put(0x40, "a4", "PE\0\0");
        put(0x44, "vv", 0x8664, 1); put(0x54, "v", 240);
        put(0x58, "v", 0x20B); put(0x78, "VV", 0x1000, 0x200); put(0x90, "VV", 0x2000, 0x400);
        put(0xC4, "V", 16); put(0x148, "a8VVVV", ".text", 0x100, 0x1000, 0x200, 0x400);
        print $pe;' >"$prefix/lib/keltra/keltra-rt.exe"
fi

work=$tmp/work
mkdir -p "$work"
cp "$root/examples/hello.kb" "$work/"
cd "$work" || exit 1

# The version names the installed engine, which carries the same version.
"$keltra" --version >version.txt || bad "--version failed"
version=$(sed -n 's/^keltra //p' version.txt)
[ -n "$version" ] || bad "--version names no version: $(cat version.txt)"
grep -qxF "linux engine:   $prefix/lib/keltra/keltra-rt, $version" version.txt ||
    bad "--version does not name the installed Linux engine: $(cat version.txt)"
grep -qF "windows engine: $prefix/lib/keltra/keltra-rt.exe" version.txt ||
    bad "--version does not name the installed Windows engine: $(cat version.txt)"

# Linux: build, and build-and-run, from the installed engine.
"$keltra" build hello.kb -o hello || bad "build"
./hello >hello.out 2>&1 && cmp -s hello.out "$root/examples/hello.out" || bad "built program's output"
"$keltra" run hello.kb >run.out 2>&1 && cmp -s run.out "$root/examples/hello.out" || bad "run's output"
"$keltra" build --target windows hello.kb -o hello.exe && [ "$(head -c2 hello.exe)" = MZ ] ||
    bad "build --target windows"

# Windows runs: the stand-in loader records its arguments and Wine's
# settings and whether its output is a terminal, makes the prefix when
# asked (with noise that must not show), writes a line, copies its input
# to its output and exits with status 3.
cat >loader <<'EOF'
#!/bin/bash
printf '%s\n' "$*" >>"$LOG"
if [ "$1" = wineboot ]; then
    echo "prefix noise"; echo "prefix noise" >&2; touch "$WINEPREFIX/system.reg"; exit 0
fi
printf 'WINEDEBUG=%s WINEDLLOVERRIDES=%s\n' "$WINEDEBUG" "$WINEDLLOVERRIDES" >>"$LOG"
head -c2 "$1" >>"$LOG"; echo >>"$LOG"
if [ -t 1 ]; then echo "output: terminal" >>"$LOG"; else echo "output: no terminal" >>"$LOG"; fi
echo "program output"
cat
exit 3
EOF
chmod +x loader
export KELTRA_WINE64=$work/loader LOG=$work/loader.log WINEPREFIX=$work/wineprefix DISPLAY=:99
mkdir -p "$WINEPREFIX"
runs() { rm -f "$LOG"; echo "typed input" | TMPDIR=$work/t "$keltra" run --target windows hello.kb; }
mkdir -p t
runs >win.out 2>win.err
status=$?
[ $status = 3 ] || bad "exit status of a Windows run: $status, want 3"
[ "$(cat win.out)" = "$(printf 'program output\ntyped input')" ] || bad "standard input and output of a Windows run: $(cat win.out)"
[ -s win.err ] && bad "a Windows run wrote to standard error: $(cat win.err)"
lines=$(cat "$LOG")
want="wineboot --init
$work/t/keltra-run-??????.exe
WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
MZ
output: no terminal"
# shellcheck disable=SC2053
[[ $lines == $want ]] || bad "loader calls: got '$lines', want '$want'"
[ -z "$(ls t)" ] || bad "a Windows run left its executable: $(ls t)"
runs >/dev/null 2>&1
grep -q wineboot "$LOG" && bad "the prefix was made again"

# On a terminal the program writes into a pipe (a Windows program would
# open a console window of its own otherwise) and keltra passes it on.
rm -f "$LOG"
out=$(script -qec "$keltra run --target windows hello.kb </dev/null; echo status \$?" /dev/null | tr -d '\r')
[ "$out" = "$(printf 'program output\nstatus 3')" ] || bad "run on a terminal: '$out'"
grep -qx "output: no terminal" "$LOG" || bad "the program's output was the terminal itself"

# Without a display the run goes on, with a note that windows cannot show.
msg=$(echo | DISPLAY= WAYLAND_DISPLAY= "$keltra" run --target windows hello.kb 2>&1 >/dev/null)
[ "$msg" = "keltra: no display (DISPLAY is not set): the program's windows and dialogs cannot show" ] ||
    bad "run without a display: '$msg'"

# Without the loader: one line that says what to install, nothing run.
msg=$(KELTRA_WINE64=$work/none "$keltra" run --target windows hello.kb 2>&1)
status=$?
[ $status = 1 ] && [ "$(echo "$msg" | wc -l)" = 1 ] && [[ $msg == *"apt-get install --no-install-recommends wine64"* ]] ||
    bad "missing loader: status $status, '$msg'"

# The reference and the manual page come from the installed keltra.
"$keltra" reference | cmp -s - "$prefix/share/doc/keltra/language.md" || bad "language.md differs"
if command -v man >/dev/null; then
    page=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/keltra.1" 2>man.err)
    for want in "keltra build" "--target linux|windows" "Statements and functions" PRINT FORSTART \
                EVENT_MESSAGE; do
        [[ $page == *"$want"* ]] || bad "the manual page lacks '$want'"
    done
    [ -s man.err ] && bad "man warns: $(cat man.err)"
fi

[ $fail = 0 ] && echo "install: all checks passed"
exit $fail
