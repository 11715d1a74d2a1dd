#!/usr/bin/env bash
# Makes this Debian 12 machine ready to cross-build mobconv for Windows and to
# test it under wine: installs what is missing (mingw-w64, wine, the locale
# tools), generates the ja_JP.UTF-8 locale (wine then runs with code page 932),
# cross-builds GoogleTest into build/windows-deps, and boots the wine prefix of
# build/windows with a persistent wine server, so that ctest does not pay for
# wine's start-up in every test. Every step is skipped when already done.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
deps="$root/build/windows-deps"
prefix="$root/build/windows/wine-prefix"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  sudo=(sudo)
fi

packages=(
  cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 locales
  googletest libcli11-dev
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
  echo "Generating the ja_JP.UTF-8 locale"
  "${sudo[@]}" localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi

# GoogleTest from Debian's source package, cross-built once.
if [[ ! -f "$deps/lib/cmake/GTest/GTestConfig.cmake" ]]; then
  echo "Cross-building GoogleTest into $deps"
  rm -rf "$deps-build"
  cmake -S /usr/src/googletest -B "$deps-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON >/dev/null
  cmake --build "$deps-build" >/dev/null
  cmake --install "$deps-build" >/dev/null
  rm -rf "$deps-build"
fi

# CLI11 is header-only: Debian's headers serve as they are. Only its folder is
# linked into the prefix, with Debian's package configuration beside it (it
# finds the headers relative to itself), so that the cross-build never sees
# the rest of /usr/include.
mkdir -p "$deps/include" "$deps/share/cmake"
ln -sfn /usr/include/CLI "$deps/include/CLI"
if [[ ! -d "$deps/share/cmake/CLI11" ]]; then
  cp -r /usr/share/cmake/CLI11 "$deps/share/cmake/CLI11"
fi

# The wine prefix, booted, with its server kept running for the tests.
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=ja_JP.UTF-8
mkdir -p "$prefix"
# Exits 2 when a server already runs for this prefix, which serves as well.
wineserver -p || [[ $? -eq 2 ]]
wine wineboot --init >/dev/null 2>&1
echo "wine prefix ready: $prefix"
