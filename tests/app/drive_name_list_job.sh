#!/bin/bash
# Drives the real window as a user would, on the display that
# scripts/screenshot.sh set up: presses リストの作成 with the prompt still in
# its field, which shows the failure box, closes it, types SOURCE into the
# field, presses the button again, which shows the information box, and
# closes that too. Prints each box's caption as "failure: CAPTION" and
# "information: CAPTION".
#
#   drive_name_list_job.sh SOURCE   (DISPLAY, MOBCONV_WINDOW and MOBCONV_PID set)
set -euo pipefail
source=$1

# Designed places in the window's client area: the field mob_jp and Button1
# of GroupBox1.
field=(100 42)
button=(410 42)

# The visible window of the program that is not the main window.
box_window() {
  local w
  for _ in $(seq 100); do
    for w in $(xdotool search --onlyvisible --pid "$MOBCONV_PID" 2>/dev/null || true); do
      [ "$w" -eq $((MOBCONV_WINDOW)) ] || { echo "$w"; return 0; }
    done
    sleep 0.1
  done
  echo "drive: no box appeared" >&2
  return 1
}

# The caption as the window system has it, _NET_WM_NAME in quotes ("" when
# empty), or <no caption> when the window has none.
caption() {
  local line value
  line=$(xprop -id "$1" _NET_WM_NAME)
  case $line in
    *=*)
      value=${line#*=}
      value=${value# }
      echo "${value:-\"\"}"
      ;;
    *) echo "<no caption>" ;;
  esac
}

close_box() {
  xdotool windowfocus --sync "$1" key Return
  for _ in $(seq 100); do
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' || return 0
    sleep 0.1
  done
  echo "drive: the box did not close" >&2
  return 1
}

click() { xdotool mousemove --sync --window "$MOBCONV_WINDOW" "$1" "$2" click 1; }

click "${button[@]}"
box=$(box_window)
echo "failure: $(caption "$box")"
close_box "$box"

xdotool windowfocus --sync "$MOBCONV_WINDOW"
click "${field[@]}"
xdotool key ctrl+a type --delay 5 "$source"
click "${button[@]}"
box=$(box_window)
echo "information: $(caption "$box")"
close_box "$box"
