#!/usr/bin/env bash
# Makes the packages in dist/ and checks each one:
#   - dist/mobconv-VERSION-Linux.tar.gz from the default preset: one folder
#     mobconv-VERSION-Linux/ with the window, the command line, the readmes,
#     LICENSE, CHANGELOG.md and examples/, unpacked and its three jobs run;
#   - dist/mobconv-cli_VERSION_ARCH.deb and dist/mobconv_VERSION_ARCH.deb
#     from the same build: the system layout under /usr, the command line and
#     the window apart, with their dependencies found from the programs'
#     libraries; checked by tests/packaging/debian_packages_test.sh (lintian,
#     their files and dependencies, the hardening, the unpacked programs run);
#   - dist/mobconv-VERSION-Windows.zip from the windows preset (mingw-w64):
#     the same folder with the .exe files, README.txt and LICENSE.txt for
#     Notepad and no Markdown, checked for every file it must hold and for the
#     programs' hardening.
# It builds only what it packs, and stops the wine server that the Windows
# set-up starts. Afterwards `cmake --install build/default` works too, and is
# checked. The version and the names come from CMake (CPack), nothing here.
set -euo pipefail
cd "$(dirname "$0")/.."

work="$(mktemp -d)"
prefix="$PWD/build/windows/wine-prefix"
cleanup() {
  rm -rf "$work"
  if [[ -d "$prefix" ]] && command -v wineserver >/dev/null; then
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  fi
}
trap cleanup EXIT
mkdir -p dist
fail() { echo "package: $*" >&2; exit 1; }

# The archive name (without its extension) that CPack gives the build in $1.
archive_name() {
  sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$1/CPackConfig.cmake"
}

# Packs the build in $1 with the CPack generator $2 into dist/ and prints
# the packages' file names, one a line.
cpack_into_dist() {
  local build=$1 generator=$2 made
  rm -rf "$work/cpack-$generator"
  cpack --config "$build/CPackConfig.cmake" -G "$generator" -B "$work/cpack-$generator" >/dev/null
  made=$(find "$work/cpack-$generator" -maxdepth 1 -type f \( -name '*.tar.gz' -o -name '*.zip' -o -name '*.deb' \) | sort)
  [[ -n "$made" ]] || fail "cpack -G $generator made nothing"
  while read -r file; do
    mv "$file" dist/
    basename "$file"
  done <<<"$made"
}

# Packs the portable folder of the build in $1 with the generator $2, leaves
# it unpacked in $work/$3 and checks that it holds exactly one folder of the
# archive's name.
pack() {
  local build=$1 generator=$2 unpacked=$3 name file
  name=$(archive_name "$build")
  file=$(cpack_into_dist "$build" "$generator")
  mkdir -p "$work/$unpacked"
  (cd "$work/$unpacked" && cmake -E tar xf "$OLDPWD/dist/$file")
  [[ "$(ls -A "$work/$unpacked")" == "$name" ]] || fail "dist/$file does not hold just the folder $name/"
  echo "package: dist/$file"
}

echo "=== Linux ==="
bash scripts/setup-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target mobconv mobconv-cli
pack build/default TGZ linux
bash scripts/check-program-folder.sh "$work/linux/$(archive_name build/default)"

debs=$(cpack_into_dist build/default DEB)
cli_deb=$(grep '^mobconv-cli_' <<<"$debs") || fail "cpack -G DEB made no mobconv-cli package"
window_deb=$(grep '^mobconv_' <<<"$debs") || fail "cpack -G DEB made no mobconv package"
echo "package: dist/$cli_deb"
echo "package: dist/$window_deb"
bash tests/packaging/debian_packages_test.sh "dist/$cli_deb" "dist/$window_deb"

# What package.sh built is all that `cmake --install` needs.
cmake --install build/default --prefix "$work/installed" >/dev/null
[[ -x "$work/installed/bin/mobconv-cli" && -s "$work/installed/share/man/man1/mobconv-cli.1.gz" &&
   -s "$work/installed/share/applications/mobconv.desktop" ]] ||
  fail "cmake --install after package.sh left its files out"

echo "=== Windows ==="
# The cross compilers and the Windows builds of the libraries.
bash scripts/setup-windows.sh
cmake --preset windows >/dev/null
cmake --build build/windows --target mobconv mobconv-cli notepad_readme
pack build/windows ZIP windows
folder="$work/windows/$(archive_name build/windows)"
for file in mobconv.exe mobconv-cli.exe README.txt LICENSE.txt examples/mob_names.txt \
            examples/database; do
  [[ -e "$folder/$file" ]] || fail "the Windows archive lacks $file"
done
bash tests/packaging/notepad_text_test.sh "$folder/README.txt" build/windows/generated/README.txt
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' build/windows/CPackConfig.cmake)
bash tests/packaging/zip_texts_test.sh "$version" "$folder/README.txt" "$folder/LICENSE.txt" "$folder"
bash tests/packaging/hardening_test.sh --objdump x86_64-w64-mingw32-objdump \
  "$folder/mobconv.exe" "$folder/mobconv-cli.exe"
