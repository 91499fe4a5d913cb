// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Files replaced whole: written beside the old one, flushed to the disk, then renamed over it.
#pragma once

#include <string>

// Makes the directories up to path's own, then replaces path with data: a crash or a full disk
// leaves either the old file or the new one, never a part. False with the reason otherwise.
bool replace_file(const std::string &path, const std::string &data, std::string &reason);

// The file's whole text; false with the reason when it cannot be read (missing: ENOENT in
// missing, so a caller can tell it from a fault). Files over limit bytes are refused.
bool read_text_file(const std::string &path, size_t limit, std::string &text, std::string &reason,
                    bool &missing);

// $VAR when it is set to an absolute path, else $HOME/home_part; "" without either.
std::string xdg_directory(const char *var, const char *home_part);
