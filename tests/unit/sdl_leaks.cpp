// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Leak reports that belong to system libraries, not to the game.
#include "sdl_dbus_leak.h"
