#!/usr/bin/env bash
# A readme for Notepad: the byte-order mark of UTF-8, then the source's text
# with CR LF for every line end and no bare LF or CR.
# Usage: notepad_text_test.sh README.txt README.ja.md
set -euo pipefail
text=$1
source=$2
fail() { echo "notepad_text_test: $text: $*" >&2; exit 1; }

[[ "$(head -c 3 "$text" | od -An -tx1 | tr -d ' \n')" == efbbbf ]] || fail "no UTF-8 byte-order mark"
expected=$(mktemp)
trap 'rm -f "$expected"' EXIT
{ printf '\xEF\xBB\xBF'; sed 's/$/\r/' "$source"; } >"$expected"
cmp -s "$text" "$expected" || fail "is not $source with CR LF line ends"
iconv -f UTF-8 -t UTF-8 "$text" >/dev/null || fail "is not valid UTF-8"
echo "notepad_text_test: $text is $source for Notepad"
