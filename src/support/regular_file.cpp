// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Files opened without ever waiting: regular files only, within a size bound.
#include "support/regular_file.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Opens a file by path and checks the opened descriptor before handing it on, then reads from it
// in chunks into a byte vector. The open is the one gate: both readers go through it, so type and
// size are settled before the first byte is read. Failures leave their text in this per-thread
// buffer, which stays as it was on success, so it means something only right after a failed call.
static thread_local char reason[160] = "";

__attribute__((format(printf, 1, 2))) static void set_reason(const char *format, ...) {
    va_list args;
    va_start(args, format);
    vsnprintf(reason, sizeof(reason), format, args);
    va_end(args);
}

const char *last_file_error() {
    return reason;
}

int open_regular_file(const char *path, int64_t limit) {
    if (!path) {
        set_reason("no file name");
        return -1;
    }
    // Non-blocking, so that opening a FIFO nobody writes to returns at once.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        set_reason("%s", strerror(errno));
        return -1;
    }
    struct stat info {};
    // Asks about the descriptor, not the path, so the file checked is the file later read even if
    // the path is replaced meanwhile.
    if (fstat(fd, &info) != 0) {
        // Taken before close, which may change errno.
        set_reason("%s", strerror(errno));
        close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        set_reason("not a regular file");
        close(fd);
        return -1;
    }
    if (info.st_size > limit) {
        set_reason("file of %lld bytes is larger than the %lld bytes the game can use",
                   static_cast<long long>(info.st_size), static_cast<long long>(limit));
        close(fd);
        return -1;
    }
    // Reads from a regular file never wait; the flag only mattered for the open.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool read_regular_file(const char *path, int64_t limit, size_t read_max,
                       std::vector<uint8_t> &out) {
    const int file = open_regular_file(path, limit);
    if (file < 0) {
        return false;
    }
    // Cleared only after the open succeeded: a refused file leaves out untouched, while a failed
    // read leaves the bytes read so far.
    out.clear();
    uint8_t chunk[65536];
    while (out.size() < read_max) {
        const size_t want =
            read_max - out.size() < sizeof(chunk) ? read_max - out.size() : sizeof(chunk);
        const ssize_t n = read(file, chunk, want);
        if (n > 0) {
            out.insert(out.end(), chunk, chunk + n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            set_reason("%s", strerror(errno));
            close(file);
            return false;
        }
    }
    close(file);
    return true;
}

bool read_whole_file(const char *path, int64_t limit, std::vector<uint8_t> &out) {
    return read_regular_file(path, limit, SIZE_MAX, out);
}
