// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Fuzz target: arbitrary bytes read as a demo file. Bytes that do not start like a demo are
// also read as the entries after a well-formed header, so the search reaches the entry reader
// without having to find the header first.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "level/demo_file.h"

namespace {

// Reads bytes as a demo and checks what a reader may rely on.
void read_as_demo(const uint8_t *bytes, size_t size) {
    demo d;
    std::string error;
    if (!parse_demo(bytes, size, d, error)) {
        if (error.empty()) {
            abort(); // every refusal carries a reason for the player
        }
        return;
    }
    if (d.header.level_path.empty() || d.header.level_path.size() > 255 ||
        d.header.version > demo_format_version) {
        abort();
    }
    for (const demo_entry &e : d.entries) {
        (void)e.input.left;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    read_as_demo(data, size);
    if (size >= sizeof(demo_magic) && memcmp(data, demo_magic, sizeof(demo_magic)) == 0) {
        return 0;
    }
    demo_header h{};
    h.version = demo_format_version;
    h.frames_per_tick = demo_frames_per_tick;
    h.level_path = "level/level1.zlv";
    std::vector<uint8_t> bytes = encode_demo_header(h);
    bytes.insert(bytes.end(), data, data + size);
    read_as_demo(bytes.data(), bytes.size());
    return 0;
}
