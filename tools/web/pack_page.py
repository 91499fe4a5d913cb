#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
"""Compresses the page's engine files in place: index.js, index.wasm and index.data become
NAME.gz (gzip, the same bytes for the same input), which the page unpacks in the browser; a
plain static server (Python's among them) sends no compressed replies of its own.

    pack_page.py PAGE_DIR
"""

import gzip
import os
import sys

FILES = ("index.js", "index.wasm", "index.data")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: pack_page.py PAGE_DIR")
    page = sys.argv[1]
    for name in FILES:
        path = os.path.join(page, name)
        with open(path, "rb") as f:
            data = f.read()
        packed = gzip.compress(data, compresslevel=9, mtime=0)
        temp = path + ".gz.new"
        with open(temp, "wb") as f:
            f.write(packed)
        os.replace(temp, path + ".gz")
        os.remove(path)
        print("%s: %d bytes, %d packed" % (name, len(data), len(packed)))


if __name__ == "__main__":
    main()
