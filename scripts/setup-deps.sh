#!/usr/bin/env bash
# Installs the Debian 12 packages that mobconv needs, only those missing, in
# two steps: what building and running it takes, and, with --test, what only
# its tests take. Uses sudo when not run as root.
# Usage: scripts/setup-deps.sh [--test]
set -euo pipefail

# Building and running: the compilers, the command line's parser, Qt for the
# window, dpkg-shlibdeps and file for the Debian package's dependencies, and a
# Japanese font for the window's texts (the window falls back on it when its
# design font is missing).
run_packages=(
  cmake ninja-build g++ pkg-config
  libcli11-dev
  qt6-base-dev libgl-dev
  dpkg-dev file
  fonts-ipafont-gothic
  qt6-translations-l10n libc-l10n
)
# Testing only: GoogleTest, the fuzzing compiler and its runtime, the source
# formatter, Xvfb and ImageMagick for the picture of the real window, and
# lintian for the Debian packages.
test_packages=(
  libgtest-dev
  clang libclang-rt-14-dev clang-format
  xvfb xauth x11-utils imagemagick xdotool
  locales
  lintian
)

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  sudo=(sudo)
fi
updated=no

# Installs those of the named packages that are missing; $1 names the set.
install_missing() {
  local set=$1
  shift
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  ((${#missing[@]} > 0)) || return 0
  echo "Installing ($set): ${missing[*]}"
  if [[ $updated == no ]]; then
    "${sudo[@]}" apt-get update
    updated=yes
  fi
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -o DPkg::Lock::Timeout=600 \
    --no-install-recommends "${missing[@]}"
}

case "${1:-}" in
  "") install_missing "build and run" "${run_packages[@]}" ;;
  --test)
    install_missing "build and run" "${run_packages[@]}"
    install_missing "tests" "${test_packages[@]}"
    # The Japanese locale that the window and the command line are tested under.
    if ! locale -a 2>/dev/null | grep -ix 'ja_JP\.utf-\?8' >/dev/null; then
      "${sudo[@]}" localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
    fi
    ;;
  *) echo "usage: $0 [--test]" >&2; exit 2 ;;
esac
