#!/usr/bin/env bash
# Checks the two Debian packages as their users' tools see them:
#   - lintian finds no error and no warning on either;
#   - each holds its files (the command line, its manual pages in both
#     languages and the examples; the window, its menu entry, its icon in
#     the freedesktop sizes and its manual pages) and not the other's;
#   - their dependencies come from the programs' libraries, and the command
#     line's names no Qt library;
#   - their programs are hardened (hardening_test.sh);
#   - unpacked, the command line runs, and the window, started with a home of
#     its own, works in that home's ~/.local/share/mobconv and writes nothing
#     beside its program: offscreen it makes the folder at its start, and
#     where Xvfb and xdotool are, its name-list job is run as a user would.
# Usage: debian_packages_test.sh MOBCONV-CLI.deb MOBCONV.deb
set -euo pipefail
cli_deb=$(realpath "$1")
window_deb=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
sources=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
window_pid=""
cleanup() {
  if [[ -n "$window_pid" ]]; then kill "$window_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "debian_packages_test: $*" >&2; exit 1; }

command -v lintian >/dev/null || fail "lintian is not installed (bash scripts/setup-deps.sh --test)"
# lintian's own warning about running as root is no finding on the packages.
lintian --fail-on error,warning --display-level ">=warning" "$cli_deb" "$window_deb" \
  >"$work/lintian" 2>&1 || { cat "$work/lintian" >&2; fail "lintian finds errors or warnings"; }
echo "debian_packages_test: lintian finds no error and no warning"

# Holds every file of $2... and none matching the pattern $1.
holds() {
  local deb=$1 without=$2 file
  shift 2
  dpkg-deb -c "$deb" | awk '{ print $NF }' >"$work/files"
  for file in "$@"; do
    grep -qx "./$file" "$work/files" || fail "$(basename "$deb") lacks $file"
  done
  ! grep -E "$without" "$work/files" || fail "$(basename "$deb") holds the files above"
}
holds "$cli_deb" 'bin/mobconv$|applications|icons|man1/mobconv\.1' \
  usr/bin/mobconv-cli usr/share/man/man1/mobconv-cli.1.gz usr/share/man/ja/man1/mobconv-cli.1.gz \
  usr/share/doc/mobconv-cli/copyright usr/share/doc/mobconv-cli/changelog.gz \
  usr/share/doc/mobconv-cli/README.md usr/share/doc/mobconv-cli/README.ja.md \
  usr/share/doc/mobconv-cli/examples/mob_names.txt usr/share/doc/mobconv-cli/examples/database/mob_drop_db.txt \
  usr/share/lintian/overrides/mobconv-cli
holds "$window_deb" 'mobconv-cli|examples|window-windows' \
  usr/bin/mobconv usr/share/applications/mobconv.desktop \
  usr/share/icons/hicolor/16x16/apps/mobconv.png usr/share/icons/hicolor/32x32/apps/mobconv.png \
  usr/share/icons/hicolor/48x48/apps/mobconv.png usr/share/icons/hicolor/256x256/apps/mobconv.png \
  usr/share/man/man1/mobconv.1.gz usr/share/man/ja/man1/mobconv.1.gz \
  usr/share/doc/mobconv/copyright usr/share/doc/mobconv/changelog.gz \
  usr/share/doc/mobconv/README.md usr/share/doc/mobconv/docs/window.png
echo "debian_packages_test: each package holds its files"

cli_depends=$(dpkg-deb -f "$cli_deb" Depends)
window_depends=$(dpkg-deb -f "$window_deb" Depends)
# The package names of a Depends field, one a line.
names() { tr ',|' '\n\n' <<<"$1" | sed 's/^ *//; s/[ (].*//'; }
for dependency in libc6 libstdc++6; do
  names "$cli_depends" | grep -Fqx "$dependency" || fail "mobconv-cli does not depend on $dependency"
done
! names "$cli_depends" | grep -iq 'qt' || fail "mobconv-cli depends on Qt: $cli_depends"
for dependency in libc6 libstdc++6 libqt6widgets6 qt6-qpa-plugins; do
  names "$window_depends" | grep -Fqx "$dependency" || fail "mobconv does not depend on $dependency"
done
echo "debian_packages_test: mobconv-cli depends on $cli_depends"

mkdir -p "$work/root"
dpkg-deb -x "$cli_deb" "$work/root"
dpkg-deb -x "$window_deb" "$work/root"
bash "$here/hardening_test.sh" "$work/root/usr/bin/mobconv-cli" "$work/root/usr/bin/mobconv"

# The menu entry in both languages, and its icons at their sizes.
entry="$work/root/usr/share/applications/mobconv.desktop"
for key in 'Name' 'Name\[ja\]' 'Comment' 'Comment\[ja\]'; do
  grep -Eq "^$key=.+" "$entry" || fail "the menu entry has no $key"
done
for size in 16 32 48 256; do
  file "$work/root/usr/share/icons/hicolor/${size}x$size/apps/mobconv.png" | grep -q "$size x $size" ||
    fail "the ${size}x$size icon is not $size pixels"
done

# The command line runs its jobs on the packaged examples.
examples="$work/root/usr/share/doc/mobconv-cli/examples"
mkdir -p "$work/out"
"$work/root/usr/bin/mobconv-cli" -q names "$examples/mob_names.txt" --dir "$work/out"
"$work/root/usr/bin/mobconv-cli" -q convert "$examples/mob_stat_db.txt" --dir "$work/out"
[[ -s "$work/out/mob_jp_stat_db.txt" ]] || fail "the packaged mobconv-cli wrote no mob_jp_stat_db.txt"
"$work/root/usr/bin/mobconv" --version | grep -qx "mobconv $(dpkg-deb -f "$window_deb" Version)" ||
  fail "the packaged mobconv does not tell its version"

# The window with a home of its own, offscreen, run by the command $2...
# (none: this user): its program folder made at its start in that home, for
# its user alone, and nothing beside its program.
start_offscreen() {
  local home=$1
  shift
  env -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen "$@" "$work/root/usr/bin/mobconv" \
    >"$work/window.log" 2>&1 &
  window_pid=$!
  for _ in $(seq 100); do
    [[ ! -d "$home/.local/share/mobconv" ]] || break
    kill -0 "$window_pid" 2>/dev/null || { cat "$work/window.log" >&2; fail "the window ended at its start"; }
    sleep 0.1
  done
  [[ -d "$home/.local/share/mobconv" ]] || fail "the window made no ~/.local/share/mobconv in $home"
  kill "$window_pid"
  wait "$window_pid" 2>/dev/null || true
  window_pid=""
  [[ "$(stat -c '%a %U' "$home/.local/share/mobconv")" == "700 $(stat -c %U "$home")" ]] ||
    fail "$home/.local/share/mobconv is not its user's alone"
  [[ "$(ls -A "$work/root/usr/bin")" == "$(printf 'mobconv\nmobconv-cli')" ]] ||
    fail "the window wrote beside its program: $(ls -A "$work/root/usr/bin")"
}
home="$work/home"
mkdir -p "$home"
start_offscreen "$home"
echo "debian_packages_test: the window made its program folder in its own home"
# Root may write beside the program, another user may not: both get their own folder.
if [[ $(id -u) -eq 0 ]] && command -v setpriv >/dev/null; then
  chmod 755 "$work"
  mkdir -p "$work/nobody"
  chown 65534:65534 "$work/nobody"
  start_offscreen "$work/nobody" setpriv --reuid=65534 --regid=65534 --clear-groups
  echo "debian_packages_test: run by another user, the window made its program folder in that user's home"
fi

# A job as a user runs it, on a private display: the name list lands in the
# home's program folder.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v xprop >/dev/null &&
   command -v import >/dev/null; then
  printf '7,ALPHA,Name\r\n8,beta,\x96\xbc\x91\x4f\r\n' >"$work/source.txt"
  printf 'ALPHA=Name\r\nbeta=\x96\xbc\x91\x4f\r\n' >"$work/expected.txt"
  (cd "$work" && env -u XDG_DATA_HOME HOME="$home" \
    bash "$sources/scripts/screenshot.sh" "$work/root/usr/bin/mobconv" "$work/shot.png" \
    bash "$sources/tests/app/drive_name_list_job.sh" "$work/source.txt") >/dev/null
  cmp -s "$work/expected.txt" "$home/.local/share/mobconv/mob_jp.txt" ||
    fail "the window's name list is not in ~/.local/share/mobconv"
  [[ "$(ls -A "$work/root/usr/bin")" == "$(printf 'mobconv\nmobconv-cli')" ]] ||
    fail "the window's job wrote beside its program"
  echo "debian_packages_test: the window's name list is in its home's ~/.local/share/mobconv"
else
  echo "debian_packages_test: no Xvfb, xdotool, xprop or import: the window's job is not run"
fi
