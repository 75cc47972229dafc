#!/usr/bin/env bash
# Runs a program of the Windows build under Wine, quietly: the cross build's emulator for build-time
# tools, test discovery and ctest. Each ctest display gets a Wine prefix of its own, so tests
# running at once never share a wineserver, a desktop or a keyboard focus.
set -euo pipefail

export WINEDEBUG=${WINEDEBUG:--all}
# No .NET or Gecko installers while a prefix is made.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
wine=${ZQ6_WINE:-/usr/lib/wine/wine64}
base=${ZQ6_WINE_PREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/zq6-wine/prefix}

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
            "$wine" wineboot --init >/dev/null 2>&1
            wineserver -w
            touch "$WINEPREFIX/.zq6-ready"
        fi
    ) 9>"$WINEPREFIX.lock"
fi

exec "$wine" "$@"
