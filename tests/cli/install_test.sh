#!/usr/bin/env bash
# Both install layouts of a build, each into a scratch prefix: the system
# layout of `cmake --install` (the Debian packages' files: the command line's
# and, when built, the window's), and the portable folder that the archives
# hold, whose mobconv-cli must run the three jobs on its examples.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR WITH_WINDOW(0|1)
set -euo pipefail
build=$1
source=$2
window=$3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$scratch/system" >/dev/null
doc=share/doc/mobconv-cli
system=(bin/mobconv-cli $doc/README.md $doc/README.ja.md $doc/copyright $doc/changelog.gz
        $doc/examples/README.md $doc/examples/mob_names.txt $doc/examples/mob_stat_db.txt
        $doc/examples/database/summon_slave.txt share/man/man1/mobconv-cli.1.gz
        share/man/ja/man1/mobconv-cli.1.gz share/lintian/overrides/mobconv-cli)
pages=(man/man1/mobconv-cli.1.gz man/ja/man1/mobconv-cli.1.gz)
if [[ "$window" == 1 ]]; then
  system+=(bin/mobconv share/applications/mobconv.desktop share/icons/hicolor/48x48/apps/mobconv.png
           share/doc/mobconv/README.md share/doc/mobconv/copyright share/doc/mobconv/changelog.gz
           share/man/man1/mobconv.1.gz share/man/ja/man1/mobconv.1.gz)
  pages+=(man/man1/mobconv.1.gz man/ja/man1/mobconv.1.gz)
fi
for file in "${system[@]}"; do
  [[ -s "$scratch/system/$file" ]] || fail "cmake --install left no $file"
done
# The licence whole in the machine-readable copyright's licence paragraph
# (after the files' one), each line indented, an empty one as ".".
awk '/^License: Expat$/ { n++; next } n == 2' "$scratch/system/$doc/copyright" |
  sed 's/^ //; s/^\.$//' >"$scratch/licence"
diff <(sed -n '/^Permission/,$p' "$source/LICENSE") "$scratch/licence" >/dev/null ||
  fail "the copyright does not hold the licence"
# Both manual pages of each program, with the project's version and every
# section, the command line's naming the eight database files; each renders
# as a manual page. The changelog starts at this version.
version=$(sed -n 's/^project(mobconv VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
zcat "$scratch/system/$doc/changelog.gz" | head -n 1 | grep -q "^mobconv ($version) " ||
  fail "the changelog does not start at $version"
for page in "${pages[@]}"; do
  file="$scratch/$(basename "$page" .gz)"
  zcat "$scratch/system/share/$page" >"$file"
  program=$(basename "$page" .1.gz)
  grep -q "^\.TH ${program^^} 1 \"\" \"mobconv $version\"" "$file" || fail "$page: no header with version $version"
  if [[ "$program" == mobconv-cli ]]; then
    for name in mob_drop_db mob_emote_db mob_morph_db mob_mvp_db skill_npc_db summon_mob summon_monster summon_slave; do
      grep -q "$name\.txt" "$file" || fail "$page does not name $name.txt"
    done
    sections=(NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES EXAMPLES)
  else
    sections=(NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT FILES)
  fi
  [[ "$page" != man/ja/* ]] || sections=(名前 書式 説明 オプション ファイル)
  for section in "${sections[@]}"; do
    grep -q "^\.SH $section\$" "$file" || fail "$page lacks $section"
  done
  if command -v groff >/dev/null; then
    groff -man -Tutf8 "$file" 2>/dev/null >"$scratch/rendered" || fail "$page does not render"
  fi
done
for section in 終了ステータス 例; do
  zcat "$scratch/system/share/man/ja/man1/mobconv-cli.1.gz" | grep -q "^\.SH $section\$" ||
    fail "the Japanese man page lacks $section"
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
