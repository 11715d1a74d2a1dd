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
        share/doc/mobconv/examples/database/summon_slave.txt share/man/man1/mobconv-cli.1
        share/man/ja/man1/mobconv-cli.1 share/doc/mobconv/README.ja.md)
[[ "$window" == 1 ]] && system+=(bin/mobconv)
for file in "${system[@]}"; do
  [[ -s "$scratch/system/$file" ]] || fail "cmake --install left no $file"
done
cmp "$source/LICENSE" "$scratch/system/share/doc/mobconv/LICENSE" || fail "the licence differs"
# Both manual pages, with the project's version and every section, naming
# the eight database files; each renders as a manual page.
version=$(sed -n 's/^project(mobconv VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
for page in man/man1/mobconv-cli.1 man/ja/man1/mobconv-cli.1; do
  file="$scratch/system/share/$page"
  grep -q "^\.TH MOBCONV-CLI 1 \"\" \"mobconv $version\"" "$file" || fail "$page: no header with version $version"
  for name in mob_drop_db mob_emote_db mob_morph_db mob_mvp_db skill_npc_db summon_mob summon_monster summon_slave; do
    grep -q "$name\.txt" "$file" || fail "$page does not name $name.txt"
  done
  if command -v groff >/dev/null; then
    groff -man -Tutf8 "$file" 2>/dev/null >"$scratch/rendered" || fail "$page does not render"
  fi
done
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES EXAMPLES; do
  grep -q "^\.SH $section\$" "$scratch/system/share/man/man1/mobconv-cli.1" || fail "the man page lacks $section"
done
for section in 名前 書式 説明 オプション 終了ステータス ファイル 例; do
  grep -q "^\.SH $section\$" "$scratch/system/share/man/ja/man1/mobconv-cli.1" || fail "the Japanese man page lacks $section"
done
"$scratch/system/bin/mobconv-cli" --version >/dev/null || fail "the installed mobconv-cli does not run"

# The portable folder holds no bin/ or share/, and the jobs write beside the programs.
cmake --install "$build" --prefix "$scratch/portable" --component portable >/dev/null
[[ ! -e "$scratch/portable/bin" && ! -e "$scratch/portable/share" ]] || fail "portable folder has bin/ or share/"
flag=()
[[ "$window" == 1 ]] || flag=(--without-window)
bash "$source/scripts/check-program-folder.sh" "$scratch/portable" "${flag[@]}" >/dev/null
# The help's examples run as they stand for the reader of each layout: in
# the portable folder on its examples/, elsewhere on the installed copy.
run_help_examples() {
  local program=$1 cwd=$2
  (cd "$cwd" && MOBCONV_LANG=en "$program" --help) | sed -n '/^Examples/,/^$/s/^  //p' >"$scratch/help-examples"
  grep -q '^mobconv-cli names ' "$scratch/help-examples" || fail "$program --help shows no examples"
  (cd "$cwd" && PATH="$(dirname "$program"):$PATH" bash -e "$scratch/help-examples" >/dev/null 2>&1) ||
    fail "the examples of $program --help do not run in $cwd:"$'\n'"$(cat "$scratch/help-examples")"
  [[ -s "$cwd/out/mobReport.txt" ]] || fail "the examples of $program --help leave no report"
}
run_help_examples "$scratch/portable/mobconv-cli" "$scratch/portable"
mkdir "$scratch/elsewhere"
run_help_examples "$scratch/system/bin/mobconv-cli" "$scratch/elsewhere"
grep -q "$scratch/system/share/doc/" "$scratch/help-examples" ||
  fail "the installed mobconv-cli's examples do not name the installed sample data"
echo "install_test: both layouts are complete"
