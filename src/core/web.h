// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The web build's own pieces: glibc's rand() sequence and the browser's storage of the kept
// files.
#pragma once

// Whether a write-back of the kept files to the browser's storage is under way or due; the page
// ends only once it is done.
bool storage_busy();
