#!/bin/bash
# The real program, started by scripts/screenshot.sh from a folder whose name
# holds raw code page 932 bytes (表 is 0x95 0x5C) deep in a long path, under
# three file names: the name list lands in that folder and nowhere else, and
# both boxes carry the title that the file name gives.
#
#   real_program_test.sh PATH/TO/mobconv PATH/TO/screenshot.sh
set -euo pipefail
program=$(realpath "$1")
screenshot=$(realpath "$2")
driver="$(cd "$(dirname "$0")" && pwd)/drive_name_list_job.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
long=$(printf 'x%.0s' $(seq 120))
folder="$work/$long/$long/$(printf 'db\x95\x5c')"
mkdir -p "$folder" "$work/cwd"
# 名前 is 0x96 0xBC 0x91 0x4F.
printf '7,ALPHA,Name\r\n8,beta,\x96\xbc\x91\x4f\r\n' >"$work/source.txt"
printf 'ALPHA=Name\r\nbeta=\x96\xbc\x91\x4f\r\n' >"$work/expected.txt"

failed=0
check() { # NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "FAIL $1: expected [$2], got [$3]" >&2
    failed=1
  fi
}

# file name -> title, as both boxes show it
for row in 'mobconv:"mobconv"' 'mYtOOL.bin:"mytool"' '.hidden:""'; do
  name=${row%%:*}
  title=${row#*:}
  echo "=== $name"
  rm -f "$folder"/* "$work/cwd"/*
  cp "$program" "$folder/$name"
  shown=$(cd "$work/cwd" && bash "$screenshot" "$folder/$name" "$work/shot.png" \
    bash "$driver" "$work/source.txt")
  echo "$shown"
  check "$name failure caption" "failure: $title" "$(grep '^failure:' <<<"$shown")"
  check "$name information caption" "information: $title" "$(grep '^information:' <<<"$shown")"
  if cmp -s "$work/expected.txt" "$folder/mob_jp.txt"; then
    echo "mob_jp.txt written in the program folder"
  else
    echo "FAIL $name: mob_jp.txt in the program folder is missing or differs:" >&2
    od -c "$folder/mob_jp.txt" >&2 || true
    failed=1
  fi
  check "$name current folder" "" "$(ls -A "$work/cwd")"
done
exit $failed
