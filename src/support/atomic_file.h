// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Files replaced whole: written beside the old one under a name of their own, flushed to the
// disk, then renamed over it.
#pragma once

#include <cstddef>
#include <string>

// A file being written to replace path: a temporary file of its own beside it (path.XXXXXX,
// made with O_EXCL, so no other writer ever opens it), renamed over path when it is done.
struct atomic_file {
    int fd = -1;
    std::string path;
    std::string temp;
};

// Opens the temporary file beside path (its mode as any new file's: 0644 less the umask).
// False with the reason (errno kept), nothing made, otherwise.
bool atomic_open(atomic_file &file, const std::string &path, std::string &reason);
// Appends size bytes. False with the reason (a full disk, EFBIG past a size limit; errno kept);
// the file is left open for atomic_discard or atomic_close.
bool atomic_append(atomic_file &file, const void *data, size_t size, std::string &reason);
// Flushes the temporary file to the disk, closes it and renames it over path, then flushes the
// directory (a file system that cannot, as the page's, still has the file: not a failure).
// False with the reason, the temporary file left in place, when it cannot.
bool atomic_commit(atomic_file &file, std::string &reason);
// Closes and removes the temporary file: nothing of this write is left.
void atomic_discard(atomic_file &file);
// Closes the temporary file and leaves it, with what was written, under its own name.
void atomic_close(atomic_file &file);

// The whole of a write through the above, the directories up to path's own made first: path
// holds either its old text or data, never a
// part, and no temporary file is left. False with the reason otherwise. Settings, scores and
// best runs are saved through it.
bool replace_file(const std::string &path, const std::string &data, std::string &reason);

// An advisory lock (flock) on path.lock, made beside path with its directories, held across a
// read and the write that follows it so that two programs take turns. The descriptor to give
// unlock_beside; -1 with the reason when there is no lock to take.
int lock_beside(const std::string &path, std::string &reason);
void unlock_beside(int lock);

// The game's writes past a size limit (ulimit -f) fail with EFBIG, as on a full disk, instead
// of the signal ending the program: SIGXFSZ ignored. Called at start-up.
void ignore_file_size_signal();

// The file's whole text; false with the reason when it cannot be read (missing: ENOENT in
// missing, so a caller can tell it from a fault). Files over limit bytes are refused.
bool read_text_file(const std::string &path, size_t limit, std::string &text, std::string &reason,
                    bool &missing);

// $VAR when it is set to an absolute path, else $HOME/home_part; "" without either.
std::string xdg_directory(const char *var, const char *home_part);
