// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Program entry: everything happens in zarnok_main so that tests can link the game library.
#include "core/game.h"

int main(int argc, char **argv) {
    return zarnok_main(argc, argv);
}
