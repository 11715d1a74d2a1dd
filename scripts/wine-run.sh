#!/usr/bin/env bash
# Runs a Windows program under wine in the build's own wine prefix, as a
# Japanese system (code page 932): wine-run.sh PREFIX PROGRAM [ARGS...].
# CMake runs every cross-built test through it.
set -euo pipefail
export WINEPREFIX="$1"
shift
export WINEDEBUG=-all
# No .NET or HTML engine: wine would offer to download them at first boot.
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=ja_JP.UTF-8
unset LC_ALL LC_CTYPE LC_MESSAGES LANGUAGE
# Every program run here is a test that prints before anything else (the
# test runner's first line). Now and then wine exits at once, silently and
# with a failure, before the program starts; only then is it run once more.
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
for attempt in 1 2; do
  set +e
  wine "$@" | tee "$out"
  status="${PIPESTATUS[0]}"
  set -e
  if [ "$status" -eq 0 ] || [ -s "$out" ]; then exit "$status"; fi
  echo "wine-run.sh: wine gave status $status before any output (attempt $attempt)" >&2
done
exit "$status"
