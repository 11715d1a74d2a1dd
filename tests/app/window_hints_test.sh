#!/bin/bash
# The real program as the window system sees it, under scripts/screenshot.sh:
# started plainly and with Qt's own options on its command line, which it
# must not take (-reverse would mirror the layout, -qwindowtitle replace the
# caption, -style another look). Checks the caption, the picture (the same
# as without arguments, so not mirrored and in the same style), the
# taskbar's label (the icon name and the class carry the title), and the
# frame that the window manager is asked for: the Motif hints' functions
# without minimise and maximise, and a fixed size.
#
#   window_hints_test.sh PATH/TO/mobconv PATH/TO/screenshot.sh
set -euo pipefail
program=$(realpath "$1")
screenshot=$(realpath "$2")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
caption='英語版モンスタのデータを日本語化するコンバーター'
failed=0
check() { # NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "FAIL $1: expected [$2], got [$3]" >&2
    failed=1
  else
    echo "ok $1: $3"
  fi
}

# What the window system has of the window, one line per property.
cat >"$work/read.sh" <<'READ'
#!/bin/bash
set -euo pipefail
xprop -id "$MOBCONV_WINDOW" _NET_WM_NAME _NET_WM_ICON_NAME WM_CLASS _MOTIF_WM_HINTS WM_NORMAL_HINTS
READ

for arguments in "" "-reverse -qwindowtitle Hello -style fusion"; do
  name=${arguments:-"no arguments"}
  # The program under its own name, so its title stays "mobconv".
  mkdir -p "$work/bin"
  cp "$program" "$work/bin/mobconv"
  printf '#!/bin/bash\nexec %q %s\n' "$work/bin/mobconv" "$arguments" >"$work/start"
  chmod +x "$work/start"
  props=$(bash "$screenshot" "$work/start" "$work/shot.png" bash "$work/read.sh")
  echo "$props"
  value() { grep "^$1" <<<"$props" | head -n1 | sed 's/^[^=]*= *//'; }
  check "$name: caption" "\"$caption\"" "$(value _NET_WM_NAME)"
  check "$name: taskbar label" '"mobconv"' "$(value _NET_WM_ICON_NAME)"
  check "$name: class" '"mobconv", "mobconv"' "$(value WM_CLASS)"
  # flags, functions, decorations: functions given, minimise (0x8) and maximise (0x10) not.
  read -r flags functions _ <<<"$(value _MOTIF_WM_HINTS | tr -d ',')"
  check "$name: functions given" 1 $((flags & 1))
  check "$name: no minimise or maximise" 0 $((functions & 0x18))
  check "$name: close" 32 $((functions & 0x20))
  check "$name: smallest size" "486 by 346" "$(sed -n 's/.*minimum size: //p' <<<"$props")"
  check "$name: largest size" "486 by 346" "$(sed -n 's/.*maximum size: //p' <<<"$props")"
  if [ -z "$arguments" ]; then
    cp "$work/shot.png" "$work/plain.png"
  else
    # The same picture as without arguments, but for a blink of the cursor
    # (a mirrored layout or another style changes tens of thousands of pixels).
    differ=$(compare -metric AE "$work/plain.png" "$work/shot.png" null: 2>&1 || true)
    check "$name: looks as without arguments" yes "$([ "${differ%% *}" -lt 100 ] && echo yes || echo "no, $differ pixels differ")"
  fi
done
exit $failed
