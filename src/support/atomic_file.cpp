// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Files replaced whole, whole-file reads, and the XDG base directories.
#include "support/atomic_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/kept_files.h"

// Replaces files whole by writing a temporary beside the target and renaming it over, so a reader
// opens either the old contents or the new. replace_file runs the order: directories, atomic_open,
// atomic_append, atomic_commit, with atomic_discard after a failed write or commit. The
// atomic_file carries the descriptor, target and temporary name between these steps. Callers that
// read, merge and write hold lock_beside around the whole cycle.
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
    // Parents come first: for /a/b/c with just /a present, the recursion stops at /a, then /a/b
    // and /a/b/c are made.
    if (dir != "/" && dir != "." && !make_directories(parent_of(dir), reason)) {
        return false;
    }
    // Another process may make the directory after the stat above, so EEXIST counts as success.
    if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
        reason = "cannot make " + dir + ": " + strerror(errno);
        return false;
    }
    return true;
}

// With the signal ignored, a write past the file size limit fails with EFBIG instead of ending the
// process, and atomic_append can report it.
void ignore_file_size_signal() {
    signal(SIGXFSZ, SIG_IGN);
}

// Read once: setting the umask to read it is not safe while other threads make files.
static mode_t new_file_mode() {
    static const mode_t mask = [] {
        const mode_t m = umask(0);
        umask(m);
        return m;
    }();
    // A umask of 022 gives 0644, and 077 gives 0600.
    return 0644 & ~mask;
}

// Reads errno, so it must be called before another library call can change it.
static std::string failure(const char *what, const std::string &name) {
    return std::string("cannot ") + what + " " + name + ": " + strerror(errno);
}

bool atomic_open(atomic_file &file, const std::string &path, std::string &reason) {
    file = atomic_file{};
    // The temporary sits in the target's directory because rename cannot cross file systems.
    std::string temp = path + ".XXXXXX";
    const int fd = mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0) {
        reason = failure("write", temp);
        return false;
    }
    // mkstemp makes the file private; the file it replaces was not.
    fchmod(fd, new_file_mode());
    file.fd = fd;
    file.path = path;
    file.temp = temp;
    return true;
}

bool atomic_append(atomic_file &file, const void *data, size_t size, std::string &reason) {
    const auto *bytes = static_cast<const char *>(data);
    size_t done = 0;
    while (done < size) {
        // A write may take fewer bytes than asked: if 4096 of 5000 go out, the next pass sends the
        // remaining 904.
        const ssize_t n = write(file.fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A write that returns 0 sets no errno, so one is supplied for the message.
            errno = n == 0 ? ENOSPC : errno;
            reason = failure("write", file.temp);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool atomic_commit(atomic_file &file, std::string &reason) {
    // The data is flushed before the rename; otherwise a crash could leave the final name on
    // incomplete contents.
    if (fsync(file.fd) != 0) {
        reason = failure("write", file.temp);
        atomic_close(file);
        return false;
    }
    const int closed = close(file.fd);
    // Cleared before the result is checked, so atomic_close cannot close the same number again.
    file.fd = -1;
    if (closed != 0) {
        reason = failure("write", file.temp);
        return false;
    }
    if (rename(file.temp.c_str(), file.path.c_str()) != 0) {
        reason = "cannot rename " + file.temp + " to " + file.path + ": " + strerror(errno);
        return false;
    }
    // The rename itself reaches the disk with the directory. A file system that cannot flush a
    // directory has the file all the same.
    const int dir_fd = open(parent_of(file.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
        fsync(dir_fd);
        close(dir_fd);
    }
    // The temporary name is gone after the rename; an empty temp gives atomic_discard nothing to
    // unlink.
    file.temp.clear();
    return true;
}

void atomic_close(atomic_file &file) {
    if (file.fd >= 0) {
        close(file.fd);
        file.fd = -1;
    }
}

void atomic_discard(atomic_file &file) {
    atomic_close(file);
    if (!file.temp.empty()) {
        unlink(file.temp.c_str());
        file.temp.clear();
    }
}

bool replace_file(const std::string &path, const std::string &data, std::string &reason) {
    atomic_file file;
    if (!make_directories(parent_of(path), reason) || !atomic_open(file, path, reason)) {
        return false;
    }
    if (!atomic_append(file, data.data(), data.size(), reason) || !atomic_commit(file, reason)) {
        atomic_discard(file);
        return false;
    }
    file_replaced(path);
    return true;
}

int lock_beside(const std::string &path, std::string &reason) {
    if (!make_directories(parent_of(path), reason)) {
        return -1;
    }
    // The lock needs its own file: the rename puts a new file at path, and a lock on the old one
    // would no longer keep others out.
    const std::string name = path + ".lock";
    const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, new_file_mode());
    if (fd < 0) {
        reason = failure("lock", name);
        return -1;
    }
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            reason = failure("lock", name);
            close(fd);
            return -1;
        }
    }
    return fd;
}

void unlock_beside(int lock) {
    if (lock >= 0) {
        close(lock); // the lock goes with the descriptor
    }
}

bool read_text_file(const std::string &path, size_t limit, std::string &text, std::string &reason,
                    bool &missing) {
    missing = false;
    text.clear();
    // Without O_NONBLOCK, opening a FIFO with no writer would hang before the regular-file check
    // could reject it.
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
        // Checked after each append, so exactly limit bytes pass and at most one buffer is read
        // beyond it.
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
    // A relative value is passed over: XDG_DATA_HOME=data with HOME=/home/u gives
    // /home/u/.local/share.
    if (value && value[0] == '/') {
        return value;
    }
    const char *home = getenv("HOME");
    if (home && home[0] == '/') {
        return std::string(home) + "/" + home_part;
    }
    return "";
}
