#!/usr/bin/env bash
# Writes the Debian packages' changelog.gz from CHANGELOG.md, so that its text
# is written once: one entry per release, newest first, its date from the
# release's heading. The package's own version comes first and takes the
# unreleased changes too, which its build holds; while it has no heading of
# its own, it is dated by SOURCE_DATE_EPOCH, else today. Compressed as Debian
# wants it: gzip -9 with no name or time in the header.
# Usage: debian-changelog.sh CHANGELOG.md SOURCE-PACKAGE VERSION MAINTAINER OUTPUT.gz
set -euo pipefail
changelog=$1 source=$2 version=$3 maintainer=$4 output=$5

# Sections of CHANGELOG.md as "VERSION<TAB>DATE" headings followed by their
# lines in Debian's form; the unreleased section under the version "-".
sections=$(awk '
  # A paragraph (a bullet with the lines that continue it) folded at 78
  # columns, as Debian wants its changelog lines no longer than 80.
  function flush(   n, words, i, line, lead) {
    if (text == "") return
    n = split(text, words, " ")
    line = first
    lead = first
    for (i = 1; i <= n; i++) {
      if (length(line) + 1 + length(words[i]) > 78 && line != lead) {
        print line
        line = rest
        lead = rest
      }
      line = (line == lead) ? line words[i] : line " " words[i]
    }
    print line
    text = ""
  }
  function start(firstLead, restLead, words) { flush(); first = firstLead; rest = restLead; text = words }
  /^## / {
    flush()
    if ($2 == "Unreleased") print "=\t-\t-"
    else print "=\t" $2 "\t" $NF
    next
  }
  /^### / { flush(); sub(/^### /, ""); print "  [ " $0 " ]"; next }
  /^#/ || /^[[:space:]]*$/ { flush(); next }
  /^- / { sub(/^- /, ""); start("  * ", "    ", $0); next }
  /^  +- / { sub(/^  +- /, ""); start("    - ", "      ", $0); next }
  /^  / && text != "" { sub(/^ +/, ""); text = text " " $0; next }
  seen { start("  ", "  ", $0); next }
  { seen = 1 }
  END { flush() }
' "$changelog")

# The lines of the section of version $1.
section() {
  awk -v want="$1" -F '\t' '$1 == "=" { inside = ($2 == want); next } inside' <<<"$sections"
}
# The date of version $1 in the form of the changelog's trailer.
dated() {
  LC_ALL=C date -u -R -d "$1 12:00:00 UTC"
}
entry() {  # version, lines, date
  printf '%s (%s) unstable; urgency=medium\n\n%s\n\n -- %s  %s\n\n' "$source" "$1" "$2" "$maintainer" "$3"
}

own_date=$(awk -v want="$version" -F '\t' '$1 == "=" && $2 == want { print $3 }' <<<"$sections")
if [[ -n "$own_date" ]]; then
  own_date=$(dated "$own_date")
elif [[ -n "${SOURCE_DATE_EPOCH:-}" ]]; then
  own_date=$(LC_ALL=C date -u -R -d "@$SOURCE_DATE_EPOCH")
else
  own_date=$(LC_ALL=C date -u -R)
fi
own_lines=$(section -; section "$version")
[[ -n "$own_lines" ]] || own_lines="  * Version $version."

{
  entry "$version" "$own_lines" "$own_date"
  awk -F '\t' '$1 == "=" && $2 != "-" { print $2 "\t" $3 }' <<<"$sections" |
    while IFS=$'\t' read -r older date; do
      [[ "$older" != "$version" ]] || continue
      entry "$older" "$(section "$older")" "$(dated "$date")"
    done
} | gzip -9n >"$output.part"
mv "$output.part" "$output"
