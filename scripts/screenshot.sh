#!/bin/bash
# Takes a screenshot of the real window: starts a private Xvfb display (with
# with-xvfb.sh), runs the program on it, waits until its window is mapped,
# saves the window as a PNG and stops both again.
#
#   scripts/screenshot.sh PATH/TO/mobconv OUTPUT.png [COMMAND [ARG...]]
#
# With a COMMAND, runs it after the picture is taken, while the program still
# runs, with DISPLAY, MOBCONV_WINDOW (the main window's id) and MOBCONV_PID
# set, and exits with its status: so tests drive the real window as started
# here. The program runs in the current folder.
#
# Needs Xvfb, xwininfo (x11-utils) and import (imagemagick). Exits non-zero
# with a message when the window does not appear.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 PATH/TO/mobconv OUTPUT.png [COMMAND [ARG...]]" >&2
  exit 2
fi
program=$1
output=$2
shift 2
[ -x "$program" ] || { echo "screenshot: $program is not an executable" >&2; exit 2; }
for tool in Xvfb xwininfo import; do
  command -v "$tool" >/dev/null || { echo "screenshot: $tool is not installed" >&2; exit 2; }
done

# On a private display of its own.
if [ -z "${MOBCONV_SCREENSHOT_DISPLAY:-}" ]; then
  MOBCONV_SCREENSHOT_DISPLAY=1 exec bash "$(dirname "$0")/with-xvfb.sh" \
    bash "$0" "$program" "$output" "$@"
fi

work=$(mktemp -d)
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  rm -rf "$work"
}
trap 'cleanup || true' EXIT

QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
program_pid=$!

# The main window is the mapped top-level window of 486x346 pixels.
window=""
for _ in $(seq 200); do
  kill -0 "$program_pid" 2>/dev/null || break
  window=$(xwininfo -root -children 2>/dev/null | awk '/ 486x346\+/ {print $1; exit}')
  if [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable'; then
    break
  fi
  window=""
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "screenshot: the window of $program did not appear on $DISPLAY" >&2
  cat "$work/program.log" >&2
  exit 1
fi

# Let the first paint finish before the picture is taken.
sleep 1
import -display "$DISPLAY" -window "$window" "$output"
echo "screenshot: saved $output"

if [ $# -gt 0 ]; then
  MOBCONV_WINDOW=$window MOBCONV_PID=$program_pid "$@"
fi
