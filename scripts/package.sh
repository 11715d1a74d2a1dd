#!/usr/bin/env bash
# Makes the portable archives in dist/, each holding one folder
# mobconv-VERSION-PLATFORM/ with the window, the command line, README.md,
# LICENSE and examples/:
#   - dist/mobconv-VERSION-Linux.tar.gz from the default preset, checked by
#     unpacking it and running the three jobs on its examples;
#   - dist/mobconv-VERSION-Windows.zip from the windows preset (mingw-w64),
#     checked for every file it must hold.
# The version and the names come from CMake (CPack), nothing here.
set -euo pipefail
cd "$(dirname "$0")/.."

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p dist

# The archive name (without its extension) that CPack gives the build in $1.
archive_name() {
  sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$1/CPackConfig.cmake"
}

# Packs the portable folder of the build in $1 with the CPack generator $2
# into dist/, leaves the archive unpacked in $work/$4 and checks that it
# holds exactly one folder of the archive's name.
pack() {
  local build=$1 generator=$2 extension=$3 unpacked=$4 name
  name=$(archive_name "$build")
  cpack --config "$build/CPackConfig.cmake" -G "$generator" -B "$work/cpack-$unpacked" >/dev/null
  mv "$work/cpack-$unpacked/$name.$extension" "dist/$name.$extension"
  mkdir -p "$work/$unpacked"
  (cd "$work/$unpacked" && cmake -E tar xf "$OLDPWD/dist/$name.$extension")
  if [[ "$(ls -A "$work/$unpacked")" != "$name" ]]; then
    echo "package: dist/$name.$extension does not hold just the folder $name/" >&2
    exit 1
  fi
  echo "package: dist/$name.$extension"
}

echo "=== Linux ==="
bash scripts/setup-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target mobconv mobconv-cli
pack build/default TGZ tar.gz linux
bash scripts/check-program-folder.sh "$work/linux/$(archive_name build/default)"

echo "=== Windows ==="
# The cross compilers and the Windows builds of the libraries.
bash scripts/setup-windows.sh
cmake --preset windows >/dev/null
cmake --build build/windows
pack build/windows ZIP zip windows
folder="$work/windows/$(archive_name build/windows)"
for file in mobconv.exe mobconv-cli.exe README.md LICENSE CHANGELOG.md examples/mob_names.txt examples/database; do
  [[ -e "$folder/$file" ]] || { echo "package: the Windows archive lacks $file" >&2; exit 1; }
done
