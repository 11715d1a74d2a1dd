#!/usr/bin/env bash
# Takes a screenshot of the real Windows window under wine: a private Xvfb
# display and a wine prefix of its own (so that it never disturbs a running
# test's), the program started, its window found by its class and saved as a
# PNG, and everything stopped again.
#
#   scripts/screenshot-windows.sh PATH/TO/mobconv.exe OUTPUT.png
#
# Needs wine, Xvfb, xwininfo (x11-utils) and import (imagemagick).
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 PATH/TO/mobconv.exe OUTPUT.png" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
if [ -z "${MOBCONV_SCREENSHOT_DISPLAY:-}" ]; then
  MOBCONV_SCREENSHOT_DISPLAY=1 exec bash "$here/with-xvfb.sh" bash "$0" "$@"
fi
program="$(realpath "$1")"
output="$2"
for tool in wine xwininfo import; do
  command -v "$tool" >/dev/null || { echo "screenshot-windows: $tool is not installed" >&2; exit 2; }
done

prefix=$(mktemp -d)
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
}
trap 'cleanup || true' EXIT

# Wine now and then fails at once while other wine programs start beside it:
# the fresh prefix is prepared once more before giving up.
if ! bash "$here/wine-display.sh" "$prefix" >/dev/null; then
  echo "screenshot-windows: preparing the wine prefix failed; once more" >&2
  bash "$here/wine-display.sh" "$prefix" >/dev/null
fi
WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=ja_JP.UTF-8 \
  wine "$program" >"$prefix/program.log" 2>&1 &
program_pid=$!

# The main window is wine's top-level X window of the program with the
# window's caption; wine names its X windows' class after the program.
window=""
for _ in $(seq 300); do
  window=$(xwininfo -root -children 2>/dev/null |
    awk '/"mobconv.exe"/ && !/ 1x1\+/ && !/Default IME/ {print $1; exit}')
  if [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable'; then
    break
  fi
  window=""
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "screenshot-windows: the window of $program did not appear on $DISPLAY" >&2
  cat "$prefix/program.log" >&2
  exit 1
fi

# Let the first paint finish before the picture is taken; 24-bit, since wine's
# window content is no palette picture.
sleep 2
import -display "$DISPLAY" -window "$window" PNG24:"$output"
echo "screenshot-windows: saved $output"
