#!/usr/bin/env bash
# Cross-builds, static for MinGW-w64, the libraries that the Windows build needs and Debian ships
# only for Linux: the image and audio codecs that Debian's JUCE leaves out, GoogleTest and Google
# Benchmark. Sources are Debian's own source packages at pinned versions; the result lives in a
# cache outside the repository and is reused while its stamp matches.
#
#   scripts/windows-libs.sh [cache folder]     prints the prefix folder on its last line
set -euo pipefail

cache=${1:-${ZQ6_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zq6-windows}}
prefix="$cache/prefix"
host=x86_64-w64-mingw32
export CC=$host-gcc-posix CXX=$host-g++-posix AR=$host-ar RANLIB=$host-ranlib

# Source package = version, in build order (vorbis needs ogg, png needs zlib).
sources=(
    "zlib=1:1.2.13.dfsg-1"
    "libpng1.6=1.6.39-2+deb12u5"
    "libjpeg-turbo=1:2.1.5-2"
    "libogg=1.3.5-3"
    "libvorbis=1.3.7-1"
    "flac=1.4.2+ds-2"
    "benchmark=1.7.1-1"
)
stamp_text=$(printf '%s\n' "${sources[@]}" "googletest $(dpkg-query -W -f='${Version}' googletest)" "$($CXX --version | head -1)")

if [ -f "$prefix/.stamp" ] && [ "$(cat "$prefix/.stamp")" = "$stamp_text" ]; then
    echo "$prefix"
    exit 0
fi

jobs=$(nproc)
work="$cache/work"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
log="$cache/build.log"
: > "$log"

step() { echo "windows-libs: $*" >&2; }

fetch() {
    local spec=$1
    (cd "$work" && apt-get source -q "$spec" >> "$log" 2>&1) || {
        echo "apt-get source $spec failed; see $log (is a deb-src entry configured?)" >&2
        exit 1
    }
}

src_dir() { find "$work" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -1; }

cmake_cross() {
    local source=$1 build=$2
    shift 2
    cmake -S "$source" -B "$build" -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=AMD64 \
        -DCMAKE_C_COMPILER=$CC -DCMAKE_CXX_COMPILER=$CXX -DCMAKE_RC_COMPILER=$host-windres \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >> "$log" 2>&1
    cmake --build "$build" --parallel "$jobs" >> "$log" 2>&1
    cmake --install "$build" >> "$log" 2>&1
}

configure_cross() {
    (cd "$1" && shift && ./configure --host=$host --prefix="$prefix" --enable-static --disable-shared \
        CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" "$@" >> "$log" 2>&1 \
        && make -j"$jobs" >> "$log" 2>&1 && make install >> "$log" 2>&1)
}

for spec in "${sources[@]}"; do
    fetch "$spec"
done

step zlib
dir=$(src_dir zlib)
# The dfsg tarball has no win32 makefile; the portable configure takes the MinGW host.
(cd "$dir" && CHOST=$host ./configure --static --prefix="$prefix" >> "$log" 2>&1 \
    && make -j"$jobs" libz.a >> "$log" 2>&1 && make install >> "$log" 2>&1)

step libpng
configure_cross "$(src_dir libpng1.6)" --disable-tools

step libjpeg-turbo
dir=$(src_dir libjpeg-turbo)
cmake_cross "$dir" "$dir/build" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
# The framework's loader reaches into the library's internal header, and includes it where
# <windows.h> may or may not have declared boolean already: the same typedef either way.
cp "$dir/jpegint.h" "$prefix/include/"
sed -i -e '/#ifndef __RPCNDR_H__/,/#endif/{/#ifndef __RPCNDR_H__/d;/#endif/d}' "$prefix/include/jconfig.h"
grep -q '^typedef unsigned char boolean;' "$prefix/include/jconfig.h"

step libogg
configure_cross "$(src_dir libogg)"

step libvorbis
configure_cross "$(src_dir libvorbis)" --disable-docs --disable-examples --disable-oggtest

step flac
# Its autotools files would need regenerating after Debian's patches; its CMake build does not.
dir=$(src_dir flac)
cmake_cross "$dir" "$dir/build" -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
    -DBUILD_DOCS=OFF -DWITH_OGG=OFF -DINSTALL_MANPAGES=OFF -DWITH_STACK_PROTECTOR=OFF

step googletest
cmake_cross /usr/src/googletest "$work/googletest-build" -Dgtest_disable_pthreads=OFF -DBUILD_GMOCK=OFF

step benchmark
cmake_cross "$(src_dir benchmark)" "$work/benchmark-build" -DBENCHMARK_ENABLE_TESTING=OFF \
    -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_INSTALL=ON -DGIT_VERSION=1.7.1

rm -rf "$work"
printf '%s' "$stamp_text" > "$prefix/.stamp"
echo "$prefix"
