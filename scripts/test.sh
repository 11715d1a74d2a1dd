#!/usr/bin/env bash
# Sets up what is missing, then builds and tests the presets: the optimised
# build and the AddressSanitizer + UndefinedBehaviorSanitizer build, then the
# Windows build under wine (whose example outputs must equal the Linux
# build's byte for byte), makes and checks the packages, and runs every fuzz
# target for a short while (about a minute in all).
# CI (CI=true) treats compiler warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh --test

werror=OFF
if [[ "${CI:-}" == "true" ]]; then
  werror=ON
fi

echo "=== format ==="
# Every C++ source as .clang-format lays it out.
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
for preset in default asan; do
  echo "=== preset: $preset ==="
  cmake --preset "$preset" -DMOBCONV_WERROR="$werror"
  cmake --build --preset "$preset"
  ctest --preset "$preset" | tee -a "$log"
done

echo "=== preset: windows (mingw-w64, tests under wine) ==="
bash scripts/setup-windows.sh
cmake --preset windows -DMOBCONV_WERROR="$werror"
cmake --build --preset windows
# Wine needs a display for the window's tests: a private Xvfb, with the wine
# prefix's server restarted on it, and stopped again afterwards.
MOBCONV_TEST_LOG="$log" bash scripts/with-xvfb.sh bash -c '
  set -euo pipefail
  bash scripts/wine-display.sh build/windows/wine-prefix
  status=0
  ctest --preset windows | tee -a "$MOBCONV_TEST_LOG" || status=$?
  WINEPREFIX="$PWD/build/windows/wine-prefix" wineserver -k || true
  exit "$status"'
# The example outputs run without a display, on a prefix booted afresh.
bash scripts/setup-windows.sh
bash scripts/compare-examples.sh build/default/cli/mobconv-cli build/windows/cli/mobconv-cli.exe \
  build/windows/wine-prefix
# The wine server that setup-windows.sh left running for the tests.
WINEPREFIX="$PWD/build/windows/wine-prefix" wineserver -k || true

echo "=== packages ==="
# The archives and the Debian package made from the builds above (only their
# programs are built again, and only if changed), unpacked and checked.
bash scripts/package.sh

echo "=== fuzz ==="
MOBCONV_WERROR="$werror" bash scripts/fuzz.sh 12

# One closing line for all presets (ctest exits non-zero on any failure, so
# reaching this line means none failed).
total=0
for count in $(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log"); do
  total=$((total + count))
done
skipped=$(grep -c '(Skipped)' "$log" || true)
echo "tests: $((total - skipped)) passed, 0 failed, ${skipped} skipped"
