#!/usr/bin/env bash
# The window started with no display and no Qt platform chosen: it says so on
# stderr in both languages and exits with 1, not Qt's abort (134); it writes
# nothing to stdout.
# Usage: no_display_test.sh PATH/TO/mobconv
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" >"$work/out" 2>"$work/err" || status=$?
fail() { echo "no_display_test: $*" >&2; cat "$work/err" >&2; exit 1; }
[[ $status -eq 1 ]] || fail "exit status $status, not 1"
[[ ! -s "$work/out" ]] || fail "it wrote to stdout"
grep -q '^mobconv: ウィンドウを表示できるディスプレイがありません' "$work/err" || fail "no Japanese line"
grep -q '^mobconv: no display to show the window on' "$work/err" || fail "no English line"
echo "no_display_test: the window says that it has no display"
