#!/usr/bin/env bash
# Builds what the benchmark needs in the default preset and runs it, printing
# the Markdown tables. Arguments go to mobconv-bench, for example
#   bench/run.sh --sizes 10k,100k --runs 5
# (see bench/README.md). Data and outputs go to build/default/bench-data
# unless --work names another folder; 1M records take about 2 GB there.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh >&2   # the default preset configures the tests too, so GoogleTest is needed
cmake --preset default -DMOBCONV_BUILD_BENCH=ON >/dev/null
cmake --build --preset default --target mobconv-cli mobconv-bench mobconv-bench-gen >&2
# The Windows build, where the windows preset is configured, so that the
# runner times it from the same source as the Linux build.
if [[ -f build/windows/build.ninja ]]; then
  cmake --build --preset windows --target mobconv-cli >&2
fi

echo "Commit: $(git rev-parse --short HEAD 2>/dev/null || echo unknown)$(git diff --quiet HEAD 2>/dev/null || echo ' (with local changes)')"
echo
exec build/default/bench/mobconv-bench "$@"
