#!/usr/bin/env bash
# Sets up what is missing, then builds and tests both presets: the optimised
# build and the AddressSanitizer + UndefinedBehaviorSanitizer build.
# CI (CI=true) treats compiler warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh

werror=OFF
if [[ "${CI:-}" == "true" ]]; then
  werror=ON
fi

for preset in default asan; do
  echo "=== preset: $preset ==="
  cmake --preset "$preset" -DMOBCONV_WERROR="$werror"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
