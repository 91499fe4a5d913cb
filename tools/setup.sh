#!/bin/sh
# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
# Sets up a fresh Debian machine for Zarnok, builds it, and then plays it or runs every test.
#   tools/setup.sh play   install what is missing, build, start the game from build/game
#   tools/setup.sh test   install what is missing, build (plain, ThreadSanitizer, Address+UB
#                         sanitizers, the web page) and run every test under a virtual X display
#   tools/setup.sh web    install what is missing, build the page into build-web/ and serve it
#                         on 127.0.0.1 (ZNK_WEB_PORT, 8000 by default)
set -eu

top=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-play}
jobs=$(nproc 2>/dev/null || echo 2)

install_packages() {
    missing=""
    for pkg in $(grep -v '^#' "$top/tools/debian-packages.txt"); do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $pkg"
        fi
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update || true
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
}

# build DIR [cmake options...]: configure and build every target of one build tree.
build() {
    dir=$1
    shift
    cmake -S "$top" -B "$dir" "$@"
    cmake --build "$dir" -j "$jobs"
}

# The licence of every file by the REUSE rules: the tracked files of a git checkout, or without
# one a copy of the tree with the build trees and packaging leftovers left out.
check_licences() {
    if git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        reuse --root "$top" lint
        return
    fi
    copy=$(mktemp -d)
    tar -C "$top" --exclude='./build*' --exclude=__pycache__ --exclude=./debian/zarnok \
        --exclude=./debian/.debhelper --exclude=./debian/files --exclude='./debian/*.substvars' \
        --exclude=./debian/debhelper-build-stamp -cf - . | tar -C "$copy" -xf -
    status=0
    reuse --root "$copy" lint || status=$?
    rm -rf "$copy"
    return $status
}

run_tests() {
    dir=$1
    shift
    (cd "$dir" && ctest --output-on-failure --timeout 900 "$@")
}

# The page: Debian's emscripten through the "web" preset; its libraries are built once per
# Debian version (tools/web/build-libs.sh) and kept in the user's cache directory.
build_web() {
    (cd "$top" && cmake --preset web)
    cmake --build "$top/build-web" -j "$jobs"
}

install_packages

case "$mode" in
web)
    build_web
    port=${ZNK_WEB_PORT:-8000}
    echo "Zarnok in the browser: http://127.0.0.1:$port/ (Ctrl+C ends the server)"
    exec python3 -m http.server --bind 127.0.0.1 --directory "$top/build-web/page" "$port"
    ;;
play)
    build "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cd "$top/build/game"
    exec ./zarnok
    ;;
test)
    # The plain tree also runs the page's tests in Chromium, against build-web/.
    build "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZNK_WEB_DIR="$top/build-web"
    build_web
    build "$top/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZNK_SANITIZE=thread
    # Its demo play-back fuzz run starts from the plain tree's level demos.
    build "$top/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZNK_SANITIZE=address \
        -DZNK_FUZZ=ON -DZNK_FUZZ_DEMO_SEEDS="$top/build/demos" -DCMAKE_C_COMPILER=clang \
        -DCMAKE_CXX_COMPILER=clang++
    # The folders stay in layers: no include of a layer above, no circle, SDL_mixer and GL
    # only through their own headers.
    python3 "$top/tools/layers.py"
    # The house format stays applied to every C++ file.
    find "$top/src" "$top/tests" "$top/tools" -name '*.cpp' -o -name '*.h' |
        xargs clang-format --dry-run --Werror
    check_licences
    export SDL_AUDIODRIVER=dummy
    export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    # One virtual display for the whole run; whole-program sessions take it one at a time.
    # The bad-input table (label badinput) runs with the plain and the AddressSanitizer
    # programs, the soak with the two sanitizer builds, the installed game and its package
    # (label package) with the plain tree only. The golden demos (label golden) run in the
    # plain tree's first step and in the AddressSanitizer tree's.
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" sh -eu -c '
        cd "$1/build" && ctest --output-on-failure --timeout 900 -j 2 -LE "e2e|soak|fuzz"
        cd "$1/build" && ctest --output-on-failure --timeout 900 -L e2e
        cd "$1/build-tsan" && ctest --output-on-failure --timeout 900 -j 2 \
            -LE "e2e|tools|fuzz|badinput|package|golden"
        cd "$1/build-asan" && ctest --output-on-failure --timeout 900 -j 2 -LE "e2e|tools|package"
    ' sh "$top"
    echo "All tests passed."
    ;;
*)
    echo "usage: $0 play|test|web" >&2
    exit 2
    ;;
esac
