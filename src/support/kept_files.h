// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Files the program keeps across runs: the page writes each one back to the browser's storage
// once it is replaced whole; the desktop's are on the disk already.
#pragma once

#include <string>

// Called after path has been replaced whole.
void file_replaced(const std::string &path);
