#!/usr/bin/env bash
# Makes the packages in dist/ and checks each one:
#   - dist/mobconv-VERSION-Linux.tar.gz from the default preset: one folder
#     mobconv-VERSION-Linux/ with the window, the command line, the readmes,
#     LICENSE, CHANGELOG.md and examples/, unpacked and its three jobs run;
#   - dist/mobconv_VERSION_ARCH.deb from the same build: the system layout
#     under /usr with its dependencies found from the programs' libraries,
#     listed with dpkg-deb;
#   - dist/mobconv-VERSION-Windows.zip from the windows preset (mingw-w64):
#     the same folder with the .exe files, README.txt and LICENSE.txt for
#     Notepad and no Markdown, checked for every file it must hold.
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
# the package's file name.
cpack_into_dist() {
  local build=$1 generator=$2 made
  rm -rf "$work/cpack-$generator"
  cpack --config "$build/CPackConfig.cmake" -G "$generator" -B "$work/cpack-$generator" >/dev/null
  made=$(find "$work/cpack-$generator" -maxdepth 1 -type f \( -name '*.tar.gz' -o -name '*.zip' -o -name '*.deb' \))
  [[ -n "$made" ]] || fail "cpack -G $generator made nothing"
  mv "$made" dist/
  basename "$made"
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

deb=$(cpack_into_dist build/default DEB)
echo "package: dist/$deb"
dpkg-deb -c "dist/$deb" >"$work/deb-files"
for file in ./usr/bin/mobconv ./usr/bin/mobconv-cli ./usr/share/man/man1/mobconv-cli.1 \
            ./usr/share/man/ja/man1/mobconv-cli.1 \
            ./usr/share/doc/mobconv/README.md ./usr/share/doc/mobconv/README.ja.md \
            ./usr/share/doc/mobconv/LICENSE ./usr/share/doc/mobconv/CHANGELOG.md \
            ./usr/share/doc/mobconv/examples/mob_names.txt; do
  grep -q " $file\$" "$work/deb-files" || fail "the Debian package lacks $file"
done
dpkg-deb -I "dist/$deb" >"$work/deb-info"
for dependency in libc6 libstdc++6 libqt6widgets6 qt6-qpa-plugins; do
  grep -q "^ Depends:.*\b$dependency\b" "$work/deb-info" || fail "the Debian package does not depend on $dependency"
done
mkdir -p "$work/deb"
dpkg-deb -x "dist/$deb" "$work/deb"
"$work/deb/usr/bin/mobconv-cli" --version >/dev/null || fail "the packaged mobconv-cli does not run"

# What package.sh built is all that `cmake --install` needs.
cmake --install build/default --prefix "$work/installed" >/dev/null
[[ -x "$work/installed/bin/mobconv-cli" && -s "$work/installed/share/man/man1/mobconv-cli.1" ]] ||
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
