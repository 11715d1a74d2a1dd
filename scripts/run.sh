#!/usr/bin/env bash
# Sets up what is missing, builds mobconv and opens its window.
# Without a desktop session (no DISPLAY or WAYLAND_DISPLAY) it runs the three
# jobs on the sample data in examples/ through mobconv-cli instead and says
# where the outputs are.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target mobconv mobconv-cli

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && "${1:-}" != "--demo" ]]; then
  exec build/default/app/qt/mobconv
fi

echo "No desktop session found (DISPLAY is not set): running the three jobs on examples/ instead."
echo "To open the window, run this script from a desktop session, or over 'ssh -X'."
out=scratch/demo
rm -rf "$out"
mkdir -p "$out"
cli=build/default/cli/mobconv-cli
"$cli" names examples/mob_names.txt --dir "$out"
"$cli" convert examples/mob_stat_db.txt --dir "$out"
"$cli" survey examples/mob_stat_db.txt examples/database --dir "$out"
mv "$out/mobReport.txt" "$out/mobReport_short.txt"
"$cli" survey examples/mob_stat_db.txt examples/database --full --dir "$out"
echo
echo "Outputs (code page 932, CR LF) in $(pwd)/$out:"
ls -l "$out"
echo "(mobReport_short.txt is the short report, mobReport.txt the full one.)"
echo
echo "The first lines of mob_jp_stat_db.txt, shown in UTF-8:"
head -n 3 "$out/mob_jp_stat_db.txt" | iconv -f CP932 -t UTF-8 | tr -d '\r'
