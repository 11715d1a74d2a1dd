#!/usr/bin/env bash
# Checks that every test of a configured build carries exactly one area
# label, so that `ctest -L AREA` runs each area whole and no test twice, and
# prints how many tests each area has.
# Usage: bash scripts/check-test-labels.sh [BUILD_DIR]   (default build/default)
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build/default}"
areas=(records jobs cli form qt win32 reliability differential fuzz packaging)

names() {  # the test names that `ctest -N` lists with the given arguments
  ctest --test-dir "$dir" -N "$@" | sed -n 's/^ *Test *#[0-9]*: //p' | sort
}

all="$(mktemp)"
labelled="$(mktemp)"
trap 'rm -f "$all" "$labelled"' EXIT
names >"$all"
for area in "${areas[@]}"; do
  names -L "^${area}\$" | tee -a "$labelled" | wc -l | xargs printf '%-13s %s\n' "$area"
done
status=0
if unlabelled="$(comm -23 "$all" <(sort -u "$labelled"))" && [[ -n "$unlabelled" ]]; then
  echo "tests without an area label:" >&2
  echo "$unlabelled" >&2
  status=1
fi
if twice="$(sort "$labelled" | uniq -d)" && [[ -n "$twice" ]]; then
  echo "tests under more than one area label:" >&2
  echo "$twice" >&2
  status=1
fi
exit "$status"
