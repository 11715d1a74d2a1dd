#!/usr/bin/env bash
# One version everywhere it is shipped: the project line's version is the
# newest release of the CHANGELOG and of the Japanese history in README.txt,
# the one that the readmes' archive and package names carry, the one in the
# manual pages' footers and, where the build made them, in both Windows
# manifests; and no manifest source spells a version of its own.
# Usage: version_strings_test.sh VERSION SOURCE_DIR BUILD_DIR
set -euo pipefail
version=$1
source=$2
build=$3
fail() { echo "version_strings_test: $*" >&2; exit 1; }

newest=$({ grep -m1 -E '^## [0-9]+\.[0-9]+\.[0-9]+' "$source/CHANGELOG.md" || true; } | cut -d' ' -f2)
[[ "$newest" == "$version" ]] || fail "CHANGELOG.md's newest release is '$newest', not $version"

history=$(awk '$0 == "■ 更新履歴" { on = 1; next } /^■ / { on = 0 } on' "$source/docs/windows/README.txt.in")
newest=$({ grep -m1 -E '^[0-9]+\.[0-9]+\.[0-9]+ ' <<<"$history" || true; } | cut -d' ' -f1)
[[ "$newest" == "$version" ]] || fail "README.txt's newest release is '$newest', not $version"
# The release's date is the CHANGELOG's.
date=$(grep -m1 -E "^## $version" "$source/CHANGELOG.md" | grep -oE '[0-9]{4}-[0-9]{2}-[0-9]{2}' || true)
grep -qxF "$version ($date)" <<<"$history" || fail "README.txt dates $version otherwise than CHANGELOG.md ($date)"

# Archive and package names in the readmes and docs.
while IFS= read -r found; do
  [[ "${found##*[-_]}" == "$version" ]] || fail "a shipped text names another version: $found"
done < <(cd "$source" && grep -rnoE 'mobconv[-_][0-9]+\.[0-9]+\.[0-9]+' README.md README.ja.md \
           docs examples 2>/dev/null || true)

for manifest in app/win32/mobconv.manifest.in cli/mobconv-cli.manifest.in; do
  grep -q 'name="mobconv[^"]*" version="@PROJECT_VERSION@.0"' "$source/$manifest" ||
    fail "$manifest does not take the project's version"
done
for manifest in "$build/generated/mobconv.manifest" "$build/generated/mobconv-cli.manifest"; do
  [[ -e "$manifest" ]] || continue
  grep -q "name=\"mobconv[^\"]*\" version=\"$version.0\"" "$manifest" ||
    fail "$manifest does not say $version.0"
done

for page in "$build"/man/mobconv-cli.1 "$build"/man/*/mobconv-cli.1; do
  [[ -e "$page" ]] || continue
  grep -q "^\.TH .*\"mobconv $version\"" "$page" || fail "$page does not say $version"
done

package=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[[ "$package" == "$version" ]] || fail "the packages say '$package', not $version"
echo "version_strings_test: $version everywhere"
