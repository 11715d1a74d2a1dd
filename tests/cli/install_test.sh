#!/usr/bin/env bash
# Both install layouts of a build, each into a scratch prefix: the system
# layout of `cmake --install`, and the portable folder that the archives hold,
# whose mobconv-cli must run the three jobs on its examples.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR WITH_WINDOW(0|1)
set -euo pipefail
build=$1
source=$2
window=$3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$scratch/system" >/dev/null
system=(bin/mobconv-cli share/doc/mobconv/README.md share/doc/mobconv/LICENSE share/doc/mobconv/CHANGELOG.md
        share/doc/mobconv/examples/README.md share/doc/mobconv/examples/mob_names.txt
        share/doc/mobconv/examples/mob_stat_db.txt
        share/doc/mobconv/examples/database/summon_slave.txt share/man/man1/mobconv-cli.1)
[[ "$window" == 1 ]] && system+=(bin/mobconv)
for file in "${system[@]}"; do
  [[ -s "$scratch/system/$file" ]] || fail "cmake --install left no $file"
done
cmp "$source/LICENSE" "$scratch/system/share/doc/mobconv/LICENSE" || fail "the licence differs"
grep -q '^\.TH MOBCONV-CLI "1"' "$scratch/system/share/man/man1/mobconv-cli.1" || fail "no man page header"
grep -q 'survey' "$scratch/system/share/man/man1/mobconv-cli.1" || fail "the man page lacks the commands"
"$scratch/system/bin/mobconv-cli" --version >/dev/null || fail "the installed mobconv-cli does not run"

# The portable folder holds no bin/ or share/, and the jobs write beside the programs.
cmake --install "$build" --prefix "$scratch/portable" --component portable >/dev/null
[[ ! -e "$scratch/portable/bin" && ! -e "$scratch/portable/share" ]] || fail "portable folder has bin/ or share/"
flag=()
[[ "$window" == 1 ]] || flag=(--without-window)
bash "$source/scripts/check-program-folder.sh" "$scratch/portable" "${flag[@]}" >/dev/null
echo "install_test: both layouts are complete"
