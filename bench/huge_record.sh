#!/usr/bin/env bash
# The survey's peak memory for one huge record, as a ratio to the record:
# a database whose mob_drop_db.txt holds a few short lines and then one
# record of SIZE MiB (one field, which the check list does not define, so it
# is a finding), surveyed by mobconv-cli at the default thread count and at
# one thread, in both report modes. The peak resident set comes from
# /usr/bin/time; the record's own bytes are the floor, since the survey must
# hold the line it reads and the report must hold the finding.
#   bench/huge_record.sh [SIZE_MIB] [MOBCONV_CLI]   (default 1024, the default build)
# The data goes to build/default/bench-data/huge-record/ (about SIZE MiB, and
# as much again for the report).
set -euo pipefail
cd "$(dirname "$0")/.."
size_mib=${1:-1024}
cli=${2:-build/default/cli/mobconv-cli}
[[ -x $cli ]] || { echo "huge_record: no $cli; build the default preset first" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "huge_record: /usr/bin/time is needed" >&2; exit 2; }
work=build/default/bench-data/huge-record
mkdir -p "$work/database" "$work/out"
record_bytes=$((size_mib * 1048576))

marker="$work/database/.size"
if [[ $(cat "$marker" 2>/dev/null) != "$size_mib" ]]; then
  printf 'ID,Name,JName\r\n1,ALPHA,Alpha\r\n2,BETA,Beta\r\n' >"$work/stat.txt"
  for name in mob_drop_db.txt mob_emote_db.txt mob_morph_db.txt mob_mvp_db.txt \
    skill_npc_db.txt summon_mob.txt summon_monster.txt summon_slave.txt; do
    printf 'Header\r\nALPHA,1,2,3,4,5\r\n' >"$work/database/$name"
  done
  {
    printf 'Header\r\n'
    for i in $(seq 1 1000); do printf 'ALPHA,%d\r\nOTHER%d,%d\r\n' "$i" "$i" "$i"; done
    head -c "$record_bytes" /dev/zero | tr '\0' 'x'
    printf '\r\n'
  } >"$work/database/mob_drop_db.txt"
  echo "$size_mib" >"$marker"
fi

echo "| Threads | Report | Peak RSS MiB | Peak / record |"
echo "|---|---|---|---|"
for threads in default 1; do
  for mode in short full; do
    args=(survey stat.txt database --dir out)
    [[ $mode == short ]] || args+=(--full)
    [[ $threads == default ]] || args+=(--threads "$threads")
    rm -f "$work/out/"*
    kib=$(cd "$work" && /usr/bin/time -f %M "$OLDPWD/$cli" "${args[@]}" 2>&1 >/dev/null | tail -1)
    awk -v kib="$kib" -v bytes="$record_bytes" -v t="$threads" -v m="$mode" \
      'BEGIN { printf "| %s | %s | %.0f | %.2f |\n", t, m, kib / 1024, kib * 1024 / bytes }'
  done
done
