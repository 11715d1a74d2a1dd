#!/usr/bin/env bash
# Checks an unpacked program folder: it holds the programs, README.md, CHANGELOG.md,
# LICENSE and examples/, and its mobconv-cli runs the three jobs on its own
# examples, writing into the folder itself as the window would.
# Usage: scripts/check-program-folder.sh FOLDER [--without-window]
set -euo pipefail

folder=${1:?usage: $0 FOLDER [--without-window]}
expected=(mobconv-cli README.md LICENSE CHANGELOG.md examples/mob_names.txt examples/mob_stat_db.txt
          examples/database/mob_drop_db.txt)
[[ "${2:-}" == "--without-window" ]] || expected+=(mobconv)
for file in "${expected[@]}"; do
  [[ -s "$folder/$file" ]] || { echo "check-program-folder: $folder/$file is missing" >&2; exit 1; }
done

cd "$folder"
./mobconv-cli names examples/mob_names.txt
./mobconv-cli convert examples/mob_stat_db.txt
./mobconv-cli survey examples/mob_stat_db.txt examples/database
for output in mob_jp.txt mob_jp_stat_db.txt Error.txt mobReport.txt; do
  [[ -s "$output" ]] || { echo "check-program-folder: the jobs left no $output" >&2; exit 1; }
done
[[ ! -e mob_jp_chk.txt ]] || { echo "check-program-folder: the check list was left behind" >&2; exit 1; }
echo "check-program-folder: the three jobs ran in $folder"
