#!/usr/bin/env bash
# Makes a wine prefix draw its windows on the current DISPLAY as the window
# tests and pictures want them: restarts the prefix's persistent wine server
# (the desktop process binds to the display it was started with), maps the
# window's font "ＭＳ Ｐゴシック" to IPAPGothic, lets wine draw the captions and
# frames itself and keeps the window manager out (there is none: wine would
# wait for it on every window that closes).
#   wine-display.sh PREFIX
set -euo pipefail
# The steps below keep wine's chatter out; a step that fails still says so.
trap 'echo "wine-display: \"$BASH_COMMAND\" failed with status $?" >&2' ERR
[ $# -eq 1 ] || { echo "usage: $0 PREFIX" >&2; exit 2; }
[ -n "${DISPLAY:-}" ] || { echo "wine-display: no DISPLAY" >&2; exit 2; }
export WINEPREFIX="$(realpath "$1")" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=ja_JP.UTF-8
unset LC_ALL LC_CTYPE LC_MESSAGES LANGUAGE
mkdir -p "$WINEPREFIX"

wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
wineserver -p
wine wineboot --init >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' /d IPAPGothic /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
echo "wine-display: $WINEPREFIX on $DISPLAY"
