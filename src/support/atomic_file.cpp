// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Files replaced whole, whole-file reads, and the XDG base directories.
#include "support/atomic_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/kept_files.h"

static std::string parent_of(const std::string &path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

static bool make_directories(const std::string &dir, std::string &reason) {
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            return true;
        }
        reason = dir + " is not a directory";
        return false;
    }
    if (dir != "/" && dir != "." && !make_directories(parent_of(dir), reason)) {
        return false;
    }
    if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
        reason = "cannot make " + dir + ": " + strerror(errno);
        return false;
    }
    return true;
}

static bool write_all(int fd, const std::string &data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The new text in a file of its own, on the disk before it replaces anything.
static bool write_new_file(const std::string &temp, const std::string &data, std::string &reason) {
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = "cannot write " + temp + ": " + strerror(errno);
        return false;
    }
    const bool ok = write_all(fd, data) && fsync(fd) == 0;
    const int saved = errno;
    if (close(fd) != 0 || !ok) {
        reason = "cannot write " + temp + ": " + strerror(ok ? errno : saved);
        return false;
    }
    return true;
}

bool replace_file(const std::string &path, const std::string &data, std::string &reason) {
    const std::string dir = parent_of(path);
    if (!make_directories(dir, reason)) {
        return false;
    }
    const std::string temp = path + ".new";
    if (!write_new_file(temp, data, reason)) {
        unlink(temp.c_str());
        return false;
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        reason = "cannot rename " + temp + " to " + path + ": " + strerror(errno);
        unlink(temp.c_str());
        return false;
    }
    // The rename itself reaches the disk with the directory.
    const int dir_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
        fsync(dir_fd);
        close(dir_fd);
    }
    file_replaced(path);
    return true;
}

bool read_text_file(const std::string &path, size_t limit, std::string &text, std::string &reason,
                    bool &missing) {
    missing = false;
    text.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        missing = errno == ENOENT;
        reason = strerror(errno);
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        reason = "not a regular file";
        close(fd);
        return false;
    }
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            reason = strerror(errno);
            close(fd);
            return false;
        }
        if (n == 0) {
            break;
        }
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > limit) {
            reason = "larger than " + std::to_string(limit) + " bytes";
            close(fd);
            return false;
        }
    }
    close(fd);
    return true;
}

std::string xdg_directory(const char *var, const char *home_part) {
    const char *value = getenv(var);
    if (value && value[0] == '/') {
        return value;
    }
    const char *home = getenv("HOME");
    if (home && home[0] == '/') {
        return std::string(home) + "/" + home_part;
    }
    return "";
}
