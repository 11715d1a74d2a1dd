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
exec wine "$@"
