#!/usr/bin/env bash
# Runs the three jobs on the sample data with the Linux and the Windows build
# and compares every output file byte for byte, and the closing messages as
# text (the Windows build writes them in code page 932 with CR LF). Both runs
# work from inside a folder named 表, on Japanese file names, with the
# database folder named あ.
#   compare-examples.sh LINUX_CLI WINDOWS_CLI_EXE WINE_PREFIX
set -euo pipefail
linux_cli="$(realpath "$1")"
windows_cli="$(realpath "$2")"
wine_prefix="$(realpath "$3")"
here="$(cd "$(dirname "$0")" && pwd)"
examples="$here/../examples"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run_jobs() { # BUILD COMMAND...
  local build="$1"
  shift
  local folder="$work/$build/表"
  mkdir -p "$folder/あ" "$folder/out"
  cp "$examples/mob_names.txt" "$folder/名前.txt"
  cp "$examples/mob_names_utf8.txt" "$folder/名前8.txt"
  cp "$examples/mob_stat_db.txt" "$folder/能力.txt"
  cp "$examples/database/"*.txt "$folder/あ/"
  (
    cd "$folder"
    "$@" names 名前.txt --dir out
    "$@" convert 能力.txt --dir out
    "$@" survey 能力.txt あ --dir out
    mv out/mobReport.txt out/mobReport_short.txt
    "$@" survey 能力.txt あ --full --dir out
    # The UTF-8 copy of the name source gives the same name list.
    mkdir utf8
    "$@" names 名前8.txt --dir utf8
    cmp out/mob_jp.txt utf8/mob_jp.txt
    mv utf8/mob_jp.txt out/mob_jp_from_utf8.txt
  ) >"$work/$build.messages"
}

run_jobs linux "$linux_cli"
run_jobs windows "$here/wine-run.sh" "$wine_prefix" "$windows_cli"

status=0
count=0
for file in "$work/linux/表/out/"*; do
  name="$(basename "$file")"
  count=$((count + 1))
  if ! cmp "$file" "$work/windows/表/out/$name"; then
    status=1
  fi
done
if [[ $(ls "$work/linux/表/out" | wc -l) != $(ls "$work/windows/表/out" | wc -l) ]]; then
  echo "the builds wrote different sets of files" >&2
  status=1
fi
if ! iconv -f CP932 -t UTF-8 "$work/windows.messages" | tr -d '\r' | cmp - "$work/linux.messages"; then
  echo "the closing messages differ" >&2
  status=1
fi
if ((status == 0)); then
  echo "examples: the Windows and the Linux build wrote the same bytes ($count files)"
fi
exit "$status"
