// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The tests' temporary directory: private, and removed with everything written into it (also
// what a test made read-only).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace ztest {

class temp_dir {
  public:
    temp_dir() {
        char pattern[] = "/tmp/znk-test-XXXXXX";
        const char *made = mkdtemp(pattern);
        path_ = made ? made : "/tmp";
    }
    ~temp_dir() {
        if (path_ != "/tmp") {
            const std::string cmd = "chmod -R u+w '" + path_ + "'; rm -rf '" + path_ + "'";
            (void)system(cmd.c_str());
        }
    }
    temp_dir(const temp_dir &) = delete;
    temp_dir &operator=(const temp_dir &) = delete;
    // Writes bytes to name (subdirectories made as needed); gives the full path.
    std::string write(const std::string &name, const void *data, size_t size) const {
        const std::string full = path_ + "/" + name;
        const size_t slash = full.find_last_of('/');
        std::string cmd = "mkdir -p '" + full.substr(0, slash) + "'";
        (void)system(cmd.c_str());
        FILE *f = fopen(full.c_str(), "wb");
        if (f) {
            if (size) {
                fwrite(data, 1, size, f);
            }
            fclose(f);
        }
        return full;
    }
    std::string write(const std::string &name, const std::string &text) const {
        return write(name, text.data(), text.size());
    }
    // The whole file at name ("" when there is none).
    std::string read(const std::string &name) const {
        std::ifstream in(path_ + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    const std::string &path() const {
        return path_;
    }

  private:
    std::string path_;
};

} // namespace ztest
