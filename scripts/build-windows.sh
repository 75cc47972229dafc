#!/usr/bin/env bash
# Cross-builds ZQ-6 for Windows x86-64 on Debian 12: the VST3 bundle (stripped), zq6-render.exe,
# the test programs and the benchmark into build/windows, and the release archive
# build/windows/ZQ-6-1.0.0-win64.zip. Programs of the build run under Wine.
#
#   scripts/build-windows.sh [--no-tests]
set -euo pipefail
cd "$(dirname "$0")/.."

tests=ON
[ "${1:-}" = "--no-tests" ] && tests=OFF

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

scripts/install-deps.sh
packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 wine dpkg-dev zip)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# The cross-built libraries come from Debian's source packages, which need a deb-src entry.
sources_list=/etc/apt/sources.list.d/zq6-deb-src.sources
need_update=0
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | "${sudo_cmd[@]}" tee "$sources_list" >/dev/null
    need_update=1
fi
if [ "${#missing[@]}" -gt 0 ] || [ "$need_update" -eq 1 ]; then
    "${sudo_cmd[@]}" apt-get update
fi
if [ "${#missing[@]}" -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

prefix=$(scripts/windows-libs.sh | tail -1)

# ccache hits across checkouts in other folders.
export CCACHE_BASEDIR="$PWD"

build=build/windows
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DZQ6_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DZQ6_BUILD_TESTS="$tests" -DZQ6_BUILD_BENCHMARKS="$tests"
cmake --build "$build" --parallel "$(nproc)"
# The build ran its baker and test listings under Wine; nothing of it stays behind.
scripts/wine-run.sh --stop

bundle="$build/ZQ6_artefacts/Release/VST3/ZQ-6.vst3"
x86_64-w64-mingw32-strip --strip-unneeded "$bundle/Contents/x86_64-win/ZQ-6.vst3"

archive="$PWD/$build/ZQ-6-1.0.0-win64.zip"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp -r "$bundle" "$stage/"
cp docs/INSTALL-windows.txt "$stage/INSTALL.txt"
rm -f "$archive"
(cd "$stage" && zip -qr -X "$archive" ZQ-6.vst3 INSTALL.txt)
echo "Windows VST3: $bundle"
echo "Release archive: $archive"
