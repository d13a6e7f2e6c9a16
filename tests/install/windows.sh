#!/bin/bash
# keltra as users get it, building and trying Windows programs under Wine:
# installed with "cmake --install" into a fresh prefix and, with --package,
# as the Debian package installed with dpkg -i into a fresh Debian root
# (mmdebstrap, minimal variant, the host's release; needs root and the
# network). Each builds and runs programs in a folder outside the source
# and build trees for Linux and for Windows; the package's root first
# shows the one-line note of a missing wine64, then gets wine64 from apt.
# Windows runs use a fresh Wine prefix, which the first run makes, and a
# display of their own (xvfb-run) when there is none.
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
    [ -x "$root/usr/lib/wine/wineserver" ] && in_root /usr/lib/wine/wineserver -k >/dev/null 2>&1
    # Never delete through a mount left in the root.
    if grep -qF " $tmp/" /proc/mounts; then
        echo "left $tmp: something is still mounted in it"
    else
        rm -rf "$tmp"
    fi
}
trap cleanup EXIT
root=$tmp/root
unset KELTRA_RT KELTRA_WINE64 WINEDEBUG WINEDLLOVERRIDES
fail=0
bad() { echo "FAIL install/$*"; fail=1; }
seconds() { echo "$(($(date +%s) - $1)) s"; }

# The programs, written into WORK: one answers its input, one opens a
# window and says whether it got a client area (it gets none without a
# display).
programs() {
    mkdir -p "$1"
    cat >"$1/echo.kb" <<'EOF'
DEF s: STRING
INPUT "name? ", s
PRINT "hello, ", s
END
EOF
    cat >"$1/window.kb" <<'EOF'
DEF w: WINDOW
DEF x: INT
DEF y: INT
DEF cx: INT
DEF cy: INT
GOTO main
SUB onevent
RETURN 0
LABEL main
OPENWINDOW w, 40, 40, 240, 120, 0, 0, "keltra run", onevent
GETCLIENTRECT w, x, y, cx, cy
PRINT "client area ", cx > 0, cy > 0
CLOSEWINDOW w
END
EOF
}
want="name? hello, Ada"

# Both targets of one installed keltra: NAME says which install, and the
# rest is the command that runs a command in its work folder.
try() {
    local name=$1 out status start
    shift
    (
        "$@" sh -c 'command -v keltra && keltra --version' | sed 's/^/    /'
        out=$(echo Ada | "$@" sh -c 'keltra build echo.kb -o echo && ./echo')
        [ "$out" = "$want" ] || { echo "  linux build and run: '$out'"; exit 1; }
        "$@" keltra build --target windows echo.kb -o echo.exe ||
            { echo "  windows build failed"; exit 1; }
        start=$(date +%s)
        out=$(echo Ada | "$@" keltra run --target windows echo.kb 2>"$tmp/err")
        status=$?
        out=$(printf '%s' "$out" | tr -d '\r')
        echo "    windows run, making the Wine prefix: status $status, $(seconds "$start")"
        [ $status = 0 ] && [ "$out" = "$want" ] && [ ! -s "$tmp/err" ] ||
            { echo "  windows run: '$out'"; sed 's/^/    /' "$tmp/err" | head -20; exit 1; }
        start=$(date +%s)
        out=$("$@" keltra run --target windows window.kb </dev/null 2>"$tmp/err" | tr -d '\r')
        echo "    windowed program: $out, $(seconds "$start")"
        [ "$out" = "client area 1 1 " ] && [ ! -s "$tmp/err" ] ||
            { sed 's/^/    /' "$tmp/err" | head -20; exit 1; }
    ) && echo "pass install/$name" || bad "$name"
}

# Runs a command in the prefix's work folder with the installed keltra first on PATH.
in_prefix() { (cd "$tmp/work" && PATH=$tmp/prefix/bin:$PATH WINEPREFIX=$tmp/wineprefix "$@"); }

prefix=$tmp/prefix
programs "$tmp/work"
if cmake --install "$build" --prefix "$prefix" >/dev/null &&
   [ -f "$prefix/lib/keltra/keltra-rt.exe" ]; then
    try prefix in_prefix
else
    bad "prefix (cmake --install, or no Windows engine in it)"
fi
[ -z "$package" ] && exit $fail

# The package in a fresh Debian root. Commands run there in a mount
# namespace of their own (its /proc goes with its last process) and reach
# the display through its abstract socket.
in_root() {
    unshare --mount-proc --root="$root" --wd=/work \
        env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        DISPLAY="$DISPLAY" XAUTHORITY=/xauthority "$@"
}
if ! command -v mmdebstrap >/dev/null; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends mmdebstrap >/dev/null
fi
(cd "$tmp" && cpack --config "$build/CPackConfig.cmake" -B "$tmp/package" >"$tmp/cpack.log" 2>&1) ||
    { sed 's/^/    /' "$tmp/cpack.log"; bad "package (cpack)"; exit $fail; }
deb=$(ls "$tmp"/package/keltra_*.deb)
echo "    $(basename "$deb"): Depends: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -c "$deb" | awk '{print "    " $6}' | grep -E 'bin/|lib/keltra/'

start=$(date +%s)
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
# The package lists stay, so that apt in the root installs wine64 later.
if ! mmdebstrap --variant=minbase --skip=cleanup/apt/lists "$release" "$root" \
        >"$tmp/mmdebstrap.log" 2>&1; then
    sed 's/^/    /' "$tmp/mmdebstrap.log" | tail -20
    bad "package (no fresh $release root)"
    exit $fail
fi
echo "    fresh $release root: $(du -sm "$root" | cut -f1) MB, $(seconds "$start")"
cp "$deb" "$root/tmp/"
cp /etc/resolv.conf "$root/etc/resolv.conf"
[ -f "${XAUTHORITY:-$HOME/.Xauthority}" ] && cp "${XAUTHORITY:-$HOME/.Xauthority}" "$root/xauthority"
programs "$root/work"
(
    in_root dpkg -i "/tmp/$(basename "$deb")" >"$tmp/dpkg.log" 2>&1 ||
        { sed 's/^/    /' "$tmp/dpkg.log"; echo "  dpkg -i failed"; exit 1; }
    in_root ldd /usr/bin/keltra /usr/lib/keltra/keltra-rt | sed 's/^/    /'
    out=$(in_root keltra run --target windows echo.kb 2>&1 </dev/null)
    status=$?
    [ $status = 1 ] && [ "$(echo "$out" | wc -l)" = 1 ] && [[ $out == *"apt-get install"*wine64* ]] ||
        { echo "  without wine64: status $status, '$out'"; exit 1; }
    echo "    without wine64: $out"
    start=$(date +%s)
    in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends wine64 \
        >"$tmp/apt.log" 2>&1 || { tail -20 "$tmp/apt.log"; echo "  apt-get install wine64 failed"; exit 1; }
    echo "    wine64 in the root: $(seconds "$start")"
) || bad "package (install)"
[ $fail = 0 ] && try package in_root
exit $fail
