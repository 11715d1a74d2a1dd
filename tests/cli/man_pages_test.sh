#!/usr/bin/env bash
# The manual pages as man shows them: rendered without a single warning of
# groff's (-ww) or man's, set ragged right, their synopsis naming every
# option of each command, and their examples run as they stand, on the
# sample data where the package installs it (here the source's copy).
# Usage: man_pages_test.sh BUILD_DIR SOURCE_DIR PACKAGED_DOCDIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
docdir=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "man_pages_test: $*" >&2; exit 1; }

for page in "$build/man/mobconv-cli.1" "$build/man/ja/mobconv-cli.1"; do
  [[ -s "$page" ]] || fail "$page was not made"
  grep -qx '\.ad l' "$page" || fail "$page is not set ragged right"
  warnings=$(groff -man -ww -z -Tutf8 -Kutf8 "$page" 2>&1 || true)
  [[ -z "$warnings" ]] || fail "$page: groff warns:"$'\n'"$warnings"
  for width in 80 60; do
    warnings=$(LANG=ja_JP.UTF-8 MANWIDTH=$width man --warnings -l "$page" 2>&1 >"$scratch/rendered" || true)
    [[ -z "$warnings" ]] || fail "$page at $width columns: man warns:"$'\n'"$warnings"
  done
  MANWIDTH=200 man -l "$page" 2>/dev/null >"$scratch/wide"
  for command in names convert survey; do
    grep -qE "^ +mobconv-cli \[-q\] $command .*\[--dir DIR\] \[--threads N\]$" "$scratch/wide" ||
      fail "$page: the synopsis of $command lacks an option"
  done
  # The examples: the lines of the pages' nofill blocks that run a command.
  sed -n 's/^ \{14\}\(cp\|mkdir\|mobconv-cli\) /\1 /p' "$scratch/wide" >"$scratch/examples"
  grep -q "^cp -r $docdir/examples \.$" "$scratch/examples" ||
    fail "$page: the examples do not start from the installed sample data"
  run="$scratch/run-$(basename "$(dirname "$page")")"
  mkdir "$run"
  sed "s|$docdir/examples|$source/examples|" "$scratch/examples" >"$scratch/commands"
  (cd "$run" && PATH="$build/cli:$PATH" bash -e "$scratch/commands" >/dev/null 2>&1) ||
    fail "$page: its examples do not run:"$'\n'"$(cat "$scratch/commands")"
  [[ -s "$run/out/mobReport.txt" && -s "$run/out/mob_jp_stat_db.txt" ]] ||
    fail "$page: its examples leave no outputs"
done
# The window's pages: rendered without warnings, ragged right.
for page in "$build/man/mobconv.1" "$build/man/ja/mobconv.1"; do
  [[ -e "$page" ]] || continue
  grep -qx '\.ad l' "$page" || fail "$page is not set ragged right"
  warnings=$(groff -man -ww -z -Tutf8 -Kutf8 "$page" 2>&1 || true)
  [[ -z "$warnings" ]] || fail "$page: groff warns:"$'\n'"$warnings"
  for width in 80 60; do
    warnings=$(LANG=ja_JP.UTF-8 MANWIDTH=$width man --warnings -l "$page" 2>&1 >/dev/null || true)
    [[ -z "$warnings" ]] || fail "$page at $width columns: man warns:"$'\n'"$warnings"
  done
done
echo "man_pages_test: every manual page renders without warnings, and the command line's examples run"
