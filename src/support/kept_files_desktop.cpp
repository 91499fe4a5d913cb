// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The desktop's kept files are on the disk once replaced: nothing more to do.
#include "support/kept_files.h"

void file_replaced(const std::string &) {}
