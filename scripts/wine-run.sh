#!/usr/bin/env bash
# Runs a program of the Windows build under Wine, quietly: the cross build's emulator for build-time
# tools, test discovery and ctest. Each ctest display gets a Wine prefix of its own, so tests
# running at once never share a wineserver, a desktop or a keyboard focus. Each prefix's wineserver
# stays a while after its last program ends, so that the next one starts at once.
#
#   scripts/wine-run.sh program.exe [arguments]
#   scripts/wine-run.sh --warm program.exe [arguments]
#                                       the same, and the prefix's wineserver stays until --stop: run
#                                       a GUI program so before ctest, with its output elsewhere, and
#                                       the programs Wine starts beside it (desktop, services) never
#                                       hold a test's output open
#   scripts/wine-run.sh --stop          ends the wineservers of all these prefixes
set -euo pipefail

export WINEDEBUG=${WINEDEBUG:--all}
# No .NET or Gecko installers while a prefix is made.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
wine=${ZQ6_WINE:-/usr/lib/wine/wine64}
base=${ZQ6_WINE_PREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/zq6-wine/prefix}

if [ "${1:-}" = "--stop" ]; then
    for prefix in "$base" "$base"-display*; do
        [ -f "$prefix/system.reg" ] && WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    done
    exit 0
fi

persist=${ZQ6_WINE_PERSIST_SECONDS:-30}
if [ "${1:-}" = "--warm" ]; then
    persist=
    shift
fi

if [ -n "${CTEST_RESOURCE_GROUP_0_DISPLAY:-}" ]; then
    number=${CTEST_RESOURCE_GROUP_0_DISPLAY#id:}
    number=${number%%,*}
    export DISPLAY=":$number"
    export WINEPREFIX="$base-display$number"
else
    export WINEPREFIX="$base"
fi

if [ ! -f "$WINEPREFIX/.zq6-ready" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/.zq6-ready" ]; then
            "$wine" wineboot --init </dev/null >/dev/null 2>&1
            wineserver -w
            touch "$WINEPREFIX/.zq6-ready"
        fi
    ) 9>"$WINEPREFIX.lock"
fi

# Debian's wineserver command ends the server with its last program (-p0); the last -p counts. It is
# started here, apart from the program's output, when none runs yet.
wineserver -p"$persist" </dev/null >/dev/null 2>&1 || true
exec "$wine" "$@"
