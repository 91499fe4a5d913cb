#!/bin/sh
# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
# Builds SDL2, SDL2_ttf, SDL2_mixer, freetype and harfbuzz as static WebAssembly libraries from
# Debian's own source packages, with Debian's emscripten. Emscripten's "ports" would download
# sources, which this project never does.
#   tools/web/build-libs.sh DIR LIST   one folder per library and Debian version under
#                                      DIR/emscripten-VERSION, each with include/ and lib/ (a
#                                      folder already built is kept); LIST, a CMake file, names
#                                      the folders
# Each library's own configure step is skipped: its source list is compiled directly (SDL2
# with the SDL_config_emscripten.h it ships), which takes a tenth of the time SDL2's CMake
# configure spends probing the compiler.
set -eu

out=${1:?usage: build-libs.sh DIR LIST}
list_file=${2:?usage: build-libs.sh DIR LIST}
export NODE_PATH=/usr/share/nodejs
out="$out/emscripten-$(emcc -dumpversion)"
mkdir -p "$out"
out=$(cd "$out" && pwd)
jobs=${ZNK_JOBS:-$(nproc 2>/dev/null || echo 2)}
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# apt-get source needs deb-src lines: the same archives and suites as the binary lines.
ensure_sources() {
    apt-cache showsrc libsdl2 >/dev/null 2>&1 && apt-cache showsrc libsdl2 | grep -q '^Package:' &&
        return 0
    list=/etc/apt/sources.list.d/zarnok-deb-src.sources
    echo "Adding deb-src lines for the suites in the apt sources ($list)"
    tmp=$(mktemp)
    for s in /etc/apt/sources.list.d/*.sources; do
        [ -f "$s" ] && [ "$s" != "$list" ] || continue
        sed -e 's/^Types:.*$/Types: deb-src/' "$s" >>"$tmp"
        echo >>"$tmp"
    done
    if [ -f /etc/apt/sources.list ]; then
        legacy=$(sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list)
        if [ -n "$legacy" ]; then
            echo "$legacy" | $sudo tee /etc/apt/sources.list.d/zarnok-deb-src.list >/dev/null
        fi
    fi
    [ -s "$tmp" ] && $sudo cp "$tmp" "$list" && $sudo chmod 644 "$list"
    rm -f "$tmp"
    $sudo apt-get update
}

# The Debian version apt would fetch for a source package, from its .dsc name.
source_version() {
    apt-get source --print-uris "$1" 2>/dev/null |
        sed -n "s/.* $1_\([^ ]*\)\.dsc .*/\1/p" | head -n 1
}

# fetch PKG VERSION WORK: unpacks the source package into WORK and prints its directory.
fetch() {
    rm -rf "$3"
    mkdir -p "$3"
    (cd "$3" && apt-get source -q "$1=$2" >fetch.log 2>&1) || {
        cat "$3/fetch.log" >&2
        exit 1
    }
    find "$3" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# compile OBJDIR FLAGS... -- SOURCES...: every source to an object, in parallel.
compile() {
    objdir=$1
    shift
    mkdir -p "$objdir"
    flags=""
    while [ "$1" != "--" ]; do
        flags="$flags '$1'"
        shift
    done
    shift
    for src in "$@"; do
        echo "$src"
    done | xargs -P "$jobs" -I{} sh -c "obj=\"$objdir/\$(echo '{}' | tr / _).o\"; \
        emcc -O2 $flags -c '{}' -o \"\$obj\" || exit 255"
}

archive() {
    mkdir -p "$(dirname "$1")"
    rm -f "$1"
    emar rcs "$1" "$2"/*.o
}

build_sdl2() {
    dir=$(fetch libsdl2 "$1" "$work/sdl2")
    cd "$dir"
    srcs=$(ls src/*.c src/atomic/*.c src/audio/*.c src/audio/emscripten/*.c \
        src/audio/dummy/*.c src/audio/disk/*.c src/cpuinfo/*.c src/dynapi/*.c src/events/*.c \
        src/file/*.c src/filesystem/emscripten/*.c src/haptic/*.c src/haptic/dummy/*.c \
        src/hidapi/SDL_hidapi.c src/joystick/*.c src/joystick/emscripten/*.c src/libm/*.c \
        src/loadso/dlopen/*.c src/locale/*.c src/locale/emscripten/*.c src/misc/*.c \
        src/misc/emscripten/*.c src/power/*.c src/power/emscripten/*.c src/render/*.c \
        src/render/opengles2/*.c src/render/software/*.c src/sensor/*.c src/sensor/dummy/*.c \
        src/stdlib/*.c src/thread/*.c src/thread/generic/*.c src/timer/*.c \
        src/timer/unix/*.c src/video/*.c src/video/emscripten/*.c src/video/yuv2rgb/*.c)
    # shellcheck disable=SC2086
    compile "$work/sdl2-obj" -Iinclude -Isrc -Wno-everything -- $srcs
    archive "$2/lib/libSDL2.a" "$work/sdl2-obj"
    mkdir -p "$2/include/SDL2"
    cp include/*.h "$2/include/SDL2/"
}

build_freetype() {
    dir=$(fetch freetype "$1" "$work/freetype")
    cd "$dir"
    # Only the modules a TrueType font needs; the rest of freetype's default list is left out.
    mkdir -p "$work/ftconfig"
    cat >"$work/ftconfig/znk_ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
    compile "$work/freetype-obj" -Iinclude "-I$work/ftconfig" -DFT2_BUILD_LIBRARY \
        "-DFT_CONFIG_MODULES_H=<znk_ftmodule.h>" -Wno-everything -- \
        src/base/ftsystem.c src/base/ftinit.c src/base/ftdebug.c src/base/ftbase.c \
        src/base/ftbbox.c src/base/ftglyph.c src/base/ftbitmap.c src/base/ftstroke.c \
        src/base/ftsynth.c src/base/ftmm.c src/autofit/autofit.c src/truetype/truetype.c \
        src/sfnt/sfnt.c src/smooth/smooth.c src/psnames/psnames.c src/gzip/ftgzip.c
    archive "$2/lib/libfreetype.a" "$work/freetype-obj"
    mkdir -p "$2/include"
    cp -r include/ft2build.h include/freetype "$2/include/"
}

build_harfbuzz() {
    dir=$(fetch harfbuzz "$1" "$work/harfbuzz")
    cd "$dir"
    # The files its one-file build (src/harfbuzz.cc) includes, compiled side by side.
    srcs=$(sed -n 's/^#include "\(.*\.cc\)"$/src\/\1/p' src/harfbuzz.cc)
    # shellcheck disable=SC2086
    compile "$work/harfbuzz-obj" -fno-exceptions -fno-rtti -DHAVE_FREETYPE \
        "-I$freetype_dir/include" -Wno-everything -- $srcs
    archive "$2/lib/libharfbuzz.a" "$work/harfbuzz-obj"
    mkdir -p "$2/include/harfbuzz"
    cp src/*.h "$2/include/harfbuzz/"
}

# Text is shaped by harfbuzz, as Debian's own SDL2_ttf does it, so that glyphs stand where the
# desktop game puts them (its kerning comes from the font's GPOS table).
build_ttf() {
    dir=$(fetch libsdl2-ttf "$1" "$work/ttf")
    cd "$dir"
    compile "$work/ttf-obj" "-I$sdl2_dir/include/SDL2" "-I$freetype_dir/include" \
        "-I$harfbuzz_dir/include/harfbuzz" -DTTF_USE_HARFBUZZ=1 -Wno-everything -- SDL_ttf.c
    archive "$2/lib/libSDL2_ttf.a" "$work/ttf-obj"
    mkdir -p "$2/include/SDL2"
    cp SDL_ttf.h "$2/include/SDL2/"
}

build_mixer() {
    dir=$(fetch libsdl2-mixer "$1" "$work/mixer")
    cd "$dir"
    # WAV effects and the MP3 soundtrack, through the dr_mp3 decoder it bundles.
    compile "$work/mixer-obj" "-I$sdl2_dir/include/SDL2" -Iinclude -Isrc -Isrc/codecs \
        -DMUSIC_WAV -DMUSIC_MP3_DRMP3 -Wno-everything -- \
        src/mixer.c src/music.c src/utils.c src/effect_position.c src/effect_stereoreverse.c \
        src/effects_internal.c src/codecs/load_aiff.c src/codecs/load_voc.c \
        src/codecs/mp3utils.c src/codecs/music_wav.c src/codecs/music_drmp3.c
    archive "$2/lib/libSDL2_mixer.a" "$work/mixer-obj"
    mkdir -p "$2/include/SDL2"
    cp include/SDL_mixer.h "$2/include/SDL2/"
}

# one NAME SOURCE-PACKAGE: the folder of that library at apt's version, built when missing.
one() {
    version=$(source_version "$2")
    if [ -z "$version" ]; then
        echo "No Debian source package $2 to be had" >&2
        exit 1
    fi
    dest="$out/$1-$version"
    if [ ! -f "$dest/built" ]; then
        echo "Building $1 $version for the web into $dest" >&2
        # Built aside and moved into place whole, so a build stopped half-way leaves nothing
        # that looks finished.
        part="$dest.part.$$"
        rm -rf "$part"
        work="$out/work/$1.$$"
        "build_$1" "$version" "$part"
        rm -rf "$work"
        touch "$part/built"
        rm -rf "$dest"
        mv "$part" "$dest"
    fi
    echo "$dest"
}

ensure_sources
sdl2_dir=$(one sdl2 libsdl2 | tail -n 1)
freetype_dir=$(one freetype freetype | tail -n 1)
harfbuzz_dir=$(one harfbuzz harfbuzz | tail -n 1)
ttf_dir=$(one ttf libsdl2-ttf | tail -n 1)
mixer_dir=$(one mixer libsdl2-mixer | tail -n 1)
rmdir "$out/work" 2>/dev/null || true
# The folders the web build links.
printf 'set(ZNK_WEB_LIB_DIRS "%s;%s;%s;%s;%s")\n' "$sdl2_dir" "$freetype_dir" "$harfbuzz_dir" \
    "$ttf_dir" "$mixer_dir" >"$list_file"
