#!/usr/bin/env bash
# The texts of the Windows zip as a Japanese user opens them in Notepad:
# README.txt in UTF-8 with its byte-order mark, LICENSE.txt in ASCII, both
# with CR LF for every line end; the readme plain text, not Markdown, with
# its sections in order and this version at the top of its history; and, for
# an unpacked zip, no Markdown file beside them.
# Usage: zip_texts_test.sh VERSION README.txt LICENSE.txt [FOLDER]
set -euo pipefail
version=$1
readme=$2
license=$3
folder=${4:-}
fail() { echo "zip_texts_test: $*" >&2; exit 1; }

crlf_only() {
  local file=$1
  local lf crlf cr
  lf=$(LC_ALL=C tr -cd '\n' <"$file" | wc -c)
  crlf=$(LC_ALL=C grep -c $'\r$' "$file" || true)
  cr=$(LC_ALL=C tr -cd '\r' <"$file" | wc -c)
  [[ "$lf" -gt 0 && "$lf" == "$crlf" && "$cr" == "$lf" ]] || fail "$file: not CR LF throughout"
  [[ "$(tail -c 2 "$file" | od -An -tx1 | tr -d ' \n')" == 0d0a ]] || fail "$file: no CR LF at its end"
}

# --- README.txt ---
[[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' \n')" == efbbbf ]] ||
  fail "$readme: no UTF-8 byte-order mark"
iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null || fail "$readme: not valid UTF-8"
crlf_only "$readme"
text=$(tail -c +4 "$readme" | tr -d '\r')

# Markdown's marks, which Notepad shows as they are.
markdown=$(grep -nE '^#|^```|^\s*\|.*\||\*\*|`|\]\(|^!\[|^\s*[-*] \[' <<<"$text" || true)
[[ -z "$markdown" ]] || fail "$readme: Markdown marks:"$'\n'"$markdown"

sections=(概要 動作環境 使い方 出力ファイル 困ったとき アンインストール 更新履歴 ライセンス)
previous=0
for section in "${sections[@]}"; do
  line=$({ grep -nx "■ $section" <<<"$text" || true; } | head -1 | cut -d: -f1)
  [[ -n "$line" ]] || fail "$readme: no section ■ $section"
  [[ "$line" -gt "$previous" ]] || fail "$readme: ■ $section out of order"
  previous=$line
done

section_text() {  # the lines of one section
  awk -v head="■ $1" '$0 == head { on = 1; next } /^■ / { on = 0 } on' <<<"$text"
}
grep -q "64 ビット" <<<"$(section_text 動作環境)" || fail "$readme: 動作環境 says nothing of 64-bit"
troubles=$(section_text 困ったとき)
for word in '使用中' 'UTF-8' 'UTF-16' '「Unicode」' '文字コードが変わる' 'C:\Program Files' '--dir'; do
  grep -qF -- "$word" <<<"$troubles" || fail "$readme: 困ったとき says nothing of $word"
done
grep -q "レジストリ" <<<"$(section_text アンインストール)" ||
  fail "$readme: アンインストール says nothing of the registry"
grep -q "削除" <<<"$(section_text アンインストール)" ||
  fail "$readme: アンインストール does not say to delete the folder"
usage=$(section_text 使い方)
# The window first, then the command line; the cmd lines for the folder in a
# folder of the same name that 「すべて展開」 makes.
window=$({ grep -n "ウィンドウで使う" <<<"$usage" || true; } | head -1 | cut -d: -f1)
cli=$({ grep -n "コマンドラインで使う" <<<"$usage" || true; } | head -1 | cut -d: -f1)
[[ -n "$window" && -n "$cli" && "$window" -lt "$cli" ]] ||
  fail "$readme: 使い方 does not take the window before the command line"
nested="mobconv-$version-Windows\\mobconv-$version-Windows"
grep -qF "cd /d \"%USERPROFILE%\\Downloads\\$nested\"" <<<"$usage" ||
  fail "$readme: no cd /d line for the folder that 「すべて展開」 makes"
grep -qE '^  mobconv-cli names examples\\mob_names\.txt --dir out$' <<<"$usage" ||
  fail "$readme: no cmd line for the names job"
if grep '^  mobconv-cli' <<<"$usage" | grep -q "/"; then fail "$readme: a cmd line with a /"; fi

first=$({ section_text 更新履歴 | grep -m1 -E '^[0-9]+\.[0-9]+\.[0-9]+ ' || true; } | cut -d' ' -f1)
[[ "$first" == "$version" ]] || fail "$readme: its history starts at $first, not $version"
head -1 <<<"$text" | grep -qF "mobconv $version " || fail "$readme: its title does not name $version"

# --- LICENSE.txt ---
crlf_only "$license"
if LC_ALL=C grep -q '[^[:print:][:space:]]' "$license"; then fail "$license: not plain ASCII"; fi
head -1 "$license" | grep -q "^MIT License" || fail "$license: not the license"

# --- the unpacked zip ---
if [[ -n "$folder" ]]; then
  found=$(find "$folder" -iname '*.md' -print)
  [[ -z "$found" ]] || fail "$folder holds Markdown files: $found"
  [[ ! -e "$folder/LICENSE" ]] || fail "$folder holds LICENSE without an extension"
fi
echo "zip_texts_test: $readme and $license are plain text for Notepad"
