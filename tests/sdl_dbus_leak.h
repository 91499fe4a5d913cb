// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// SDL's start-up opens a D-Bus connection whose buffers libdbus keeps until the process ends;
// LeakSanitizer would count them as the game's own leaks. Include in one file per test program.
#pragma once

extern "C" const char *__lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
