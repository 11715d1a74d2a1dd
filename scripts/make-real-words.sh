#!/usr/bin/env bash
# Writes tests/support/real_words.h: a few words of each kind (katakana
# names, kanji words, mixed phrases, full-width and half-width forms)
# gathered from this system's Japanese message catalogues, for the tests of
# inputs saved in other encodings. Run it again to gather afresh; the header
# is kept in the tree so that the tests need no catalogues.
# Usage: scripts/make-real-words.sh [words-per-kind]   (default 6)
set -euo pipefail
cd "$(dirname "$0")/.."
count="${1:-6}"
cmake --preset default -DMOBCONV_BUILD_BENCH=ON >/dev/null
cmake --build --preset default --target mobconv-bench-utf8-real >&2
build/default/bench/mobconv-bench-utf8-real --words "$count" > tests/support/real_words.h.part
clang-format -i tests/support/real_words.h.part --style=file --assume-filename=tests/support/real_words.h
mv tests/support/real_words.h.part tests/support/real_words.h
