// SPDX-FileCopyrightText: 2027 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// What a module keeps made from the loaded pictures, texts or sounds (a layer, a palette, a
// table of picture pointers) it releases itself: it registers its release once, and shut-down's
// free_assets runs every registered release, so no list of caches has to be remembered.
#pragma once

// Registers a release, run by release_kept_assets in the order of registration. Returns true so
// a module can register from the initialiser of a file-static constant.
bool release_with_assets(void (*release)());

// Runs every registered release once.
void release_kept_assets();
