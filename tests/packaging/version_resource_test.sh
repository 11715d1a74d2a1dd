#!/usr/bin/env bash
# The version resource of a built Windows program, read back from the .exe
# with windres: the version of the project line in both its number and its
# texts, the product, a Japanese description, the copyright, its own file
# name, and the icon beside it.
# Usage: version_resource_test.sh WINDRES PROGRAM.exe VERSION
set -euo pipefail
windres=$1
program=$2
version=$3
fail() { echo "version_resource_test: $(basename "$program"): $*" >&2; exit 1; }

rc=$("$windres" -J coff -O rc -i "$program") || fail "windres cannot read the resources"
numbers="${version//./, }, 0"
grep -qx " FILEVERSION $numbers" <<<"$rc" || fail "no FILEVERSION $numbers"
grep -qx " PRODUCTVERSION $numbers" <<<"$rc" || fail "no PRODUCTVERSION $numbers"
value() { grep -q "^ *VALUE \"$1\", $2\$" <<<"$rc" || fail "no $1 $2"; }
value FileVersion "\"$version\""
value ProductVersion "\"$version\""
value ProductName '"mobconv"'
value OriginalFilename "\"$(basename "$program")\""
value LegalCopyright '"Copyright (c) 2026 the mobconv authors (MIT License)"'
# "モンスターデータベースを日本語化するツール" at its start, in UTF-16.
value FileDescription 'L"\\x30e2\\x30f3\\x30b9\\x30bf\\x30fc\\x30c7\\x30fc\\x30bf\\x30d9\\x30fc\\x30b9\\x3092\\x65e5\\x672c\\x8a9e\\x5316\\x3059\\x308b\\x30c4\\x30fc\\x30eb.*"'
grep -q '/\* RT_GROUP_ICON \*/' <<<"$rc" || fail "no icon"
echo "version_resource_test: $(basename "$program") $version"
