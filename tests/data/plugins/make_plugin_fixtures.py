#!/usr/bin/python3
"""Writes the plug-in tests' descriptions with their CRC trailer, using the description
fixture generator's own trailer code.

  make_plugin_fixtures.py OUTPUT_DIR SOURCE.xml...
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from make_descriptions import with_trailer, write  # noqa: E402


def main():
    out = sys.argv[1]
    for source in sys.argv[2:]:
        with open(source, "rb") as f:
            write(os.path.join(out, os.path.basename(source)), with_trailer(f.read()))


if __name__ == "__main__":
    main()
