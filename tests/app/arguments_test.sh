#!/usr/bin/env bash
# The window program's --version and --help, with no display at all: they
# print on stdout, the usage in the user's language, and exit with 0; any
# other argument is not taken, and the program goes on to its window (here:
# no display, exit 1).
# Usage: arguments_test.sh PATH/TO/mobconv VERSION
set -euo pipefail
program=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "arguments_test: $*" >&2; cat "$work/out" "$work/err" >&2 2>/dev/null; exit 1; }

# Runs the program without a display in the locale $1 with the arguments
# after it; leaves its status in $status.
run() {
  local locale=$1
  shift
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANGUAGE LC_ALL="$locale" LANG="$locale" \
    "$program" "$@" >"$work/out" 2>"$work/err" || status=$?
}

run C.UTF-8 --version
[[ $status -eq 0 ]] || fail "--version: exit status $status"
[[ "$(cat "$work/out")" == "mobconv $version" ]] || fail "--version printed something else"
[[ ! -s "$work/err" ]] || fail "--version wrote to stderr"

for flag in --help -h; do
  run C.UTF-8 "$flag"
  [[ $status -eq 0 ]] || fail "$flag: exit status $status"
  [[ "$(head -n 1 "$work/out")" == "Usage: mobconv [--help | --version]" ]] || fail "$flag: no English usage"
  grep -q 'mobconv-cli' "$work/out" || fail "$flag: the usage does not point to mobconv-cli"
  run ja_JP.UTF-8 "$flag"
  [[ $status -eq 0 ]] || fail "$flag in Japanese: exit status $status"
  [[ "$(head -n 1 "$work/out")" == "使い方: mobconv [--help | --version]" ]] || fail "$flag: no Japanese usage"
done

run C.UTF-8 --versions
[[ $status -eq 1 ]] || fail "--versions: exit status $status, not the window's 1 for no display"
[[ ! -s "$work/out" ]] || fail "--versions printed something"
run C.UTF-8 names x.txt
[[ $status -eq 1 && ! -s "$work/out" ]] || fail "the window took the command line's arguments"
echo "arguments_test: --version and --help answer without a display; nothing else is taken"
