#!/bin/bash
# keltra as users get it, building and trying Windows programs under Wine:
# installed with "cmake --install" into a fresh prefix and, with --package,
# as the Debian package (dpkg -i, as root; removed at the end). Each builds
# and runs a program in a folder outside the source and build trees for
# Linux and for Windows. Windows runs use a fresh Wine prefix, which the
# first run makes, and a display of their own (xvfb-run) when there is none.
#
#   tests/install/windows.sh [--package] BUILD_DIR
#
# BUILD_DIR is a Linux build whose install takes the cross-built Windows
# engine (its cache entry KELTRA_WINDOWS_ENGINE; default build-win/).
set -u
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

package=
[ "${1:-}" = --package ] && { package=1; shift; }
build=$(realpath "$1")

tmp=$(mktemp -d /tmp/keltra-install.XXXXXX)
cleanup() {
    WINEPREFIX=$tmp/wineprefix /usr/lib/wine/wineserver -k >/dev/null 2>&1
    rm -rf "$tmp"
}
trap cleanup EXIT
unset KELTRA_RT KELTRA_WINE64 WINEDEBUG WINEDLLOVERRIDES
export WINEPREFIX=$tmp/wineprefix
fail=0
bad() { echo "FAIL install/$*"; fail=1; }

# A program that answers its input.
mkdir -p "$tmp/work"
cat >"$tmp/work/echo.kb" <<'EOF'
DEF s: STRING
INPUT "name? ", s
PRINT "hello, ", s
END
EOF
want="name? hello, Ada"

# Both targets of one installed keltra; NAME says which install.
try() {
    local name=$1 keltra=$2
    (
        cd "$tmp/work" || exit 1
        rm -f echo echo.exe
        "$keltra" --version | sed 's/^/    /'
        "$keltra" build echo.kb -o echo && out=$(echo Ada | ./echo) && [ "$out" = "$want" ] ||
            { echo "  linux build: '${out:-}'"; exit 1; }
        "$keltra" build --target windows echo.kb -o echo.exe ||
            { echo "  windows build failed"; exit 1; }
        start=$(date +%s)
        out=$(echo Ada | "$keltra" run --target windows echo.kb 2>"$tmp/err")
        status=$?
        out=$(printf '%s' "$out" | tr -d '\r')
        echo "    windows run: status $status, $(($(date +%s) - start)) s"
        [ $status = 0 ] && [ "$out" = "$want" ] && [ ! -s "$tmp/err" ] ||
            { echo "  windows run: '$out'"; sed 's/^/    /' "$tmp/err" | head -20; exit 1; }
    ) && echo "pass install/$name" || bad "$name"
}

prefix=$tmp/prefix
if cmake --install "$build" --prefix "$prefix" >/dev/null &&
   [ -f "$prefix/lib/keltra/keltra-rt.exe" ]; then
    try prefix "$prefix/bin/keltra"
else
    bad "prefix (cmake --install, or no Windows engine in it)"
fi

# The package, installed as on a fresh machine.
if [ -n "$package" ]; then
    if (cd "$tmp" && cpack --config "$build/CPackConfig.cmake" -B "$tmp/package" >"$tmp/cpack.log" 2>&1); then
        deb=$(ls "$tmp"/package/keltra_*.deb)
        echo "    $(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
        dpkg-deb -c "$deb" | awk '{print "    " $6}' | grep -E 'bin/|lib/keltra/'
        if dpkg -i "$deb" >/dev/null; then
            for f in /usr/bin/keltra /usr/lib/keltra/keltra-rt; do
                ldd "$f" | sed "s|^|    $f: |"
            done
            try package /usr/bin/keltra
            dpkg -r keltra >/dev/null
        else
            bad "package (dpkg -i)"
        fi
    else
        sed 's/^/    /' "$tmp/cpack.log"
        bad "package (cpack)"
    fi
fi
exit $fail
