#!/usr/bin/env bash
# Builds the fuzz preset and runs every libFuzzer target for a while on a copy
# of its seed corpus (the seeds in the repository stay as they are). Fails when
# a target finds a crash, a sanitizer report, a broken property or a hang;
# the input that did it is kept in build/fuzz/artifacts/.
# Usage: scripts/fuzz.sh [seconds-per-target]   (default 15)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-15}"
targets=(fuzz_lines fuzz_records fuzz_name_list fuzz_jobs fuzz_text_input fuzz_chunks)

# CI turns compiler warnings into errors here too (MOBCONV_WERROR=ON).
cmake --preset fuzz -DMOBCONV_WERROR="${MOBCONV_WERROR:-OFF}"
cmake --build --preset fuzz

artifacts="build/fuzz/artifacts"
mkdir -p "$artifacts"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

status=0
for target in "${targets[@]}"; do
  echo "=== $target: ${seconds} s ==="
  cp -r "tests/fuzz/corpus/$target" "$work/$target"
  if ! "build/fuzz/tests/fuzz/$target" "$work/$target" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
      -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
      2> "$work/$target.log"; then
    status=1
    echo "$target FAILED; its log:" >&2
    tail -n 60 "$work/$target.log" >&2
  fi
  grep -E '^stat::(number_of_executed_units|new_units_added)|^Done ' "$work/$target.log" || true
done
exit "$status"
