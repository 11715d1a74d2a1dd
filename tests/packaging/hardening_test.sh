#!/usr/bin/env bash
# Reads the hardening of built programs from the files themselves, as the
# system's loader will see it.
#   ELF (Linux): a position-independent executable, full RELRO (a GNU_RELRO
#   segment and BIND_NOW), the stack protector (__stack_chk_fail) and, unless
#   --no-fortify (builds without optimisation or under the sanitizers),
#   fortified calls (__*_chk).
#   PE (Windows): ASLR with high-entropy addresses (DYNAMIC_BASE,
#   HIGH_ENTROPY_VA, and the relocations that it needs) and NX (NX_COMPAT).
# Usage: hardening_test.sh [--no-fortify] [--objdump OBJDUMP] PROGRAM...
set -euo pipefail
fortify=yes
objdump=objdump
while [[ $# -gt 0 ]]; do
  case $1 in
    --no-fortify) fortify=no; shift ;;
    --objdump) objdump=$2; shift 2 ;;
    *) break ;;
  esac
done
[[ $# -gt 0 ]] || { echo "usage: $0 [--no-fortify] [--objdump OBJDUMP] PROGRAM..." >&2; exit 2; }
failed=0
fail() { echo "hardening_test: $program: $*" >&2; failed=1; }

for program in "$@"; do
  before=$failed
  failed=0
  if [[ "$(od -An -tx1 -N4 "$program" | tr -d ' ')" == 7f454c46 ]]; then
    readelf -hW "$program" | grep -q 'Type: *DYN' || fail "not position-independent (no PIE)"
    readelf -lW "$program" | grep -q 'GNU_RELRO' || fail "no RELRO segment"
    readelf -dW "$program" | grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' || fail "no bind-now"
    readelf -dW "$program" | grep -Eq '\(FLAGS_1\).*PIE' || fail "not flagged PIE"
    symbols=$(readelf -sW --dyn-syms "$program")
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "no stack protector"
    if [[ $fortify == yes ]]; then
      grep -Eq '__[a-z0-9_]+_chk(@|$| )' <<<"$symbols" || fail "no fortified calls"
    fi
  else
    headers=$("$objdump" -p "$program")
    for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
      grep -Eq "^[[:space:]]+$flag\$" <<<"$headers" || fail "no $flag"
    done
    "$objdump" -h "$program" | grep -q ' \.reloc ' || fail "no relocations, so no ASLR"
  fi
  [[ $failed -ne 0 ]] || echo "hardening_test: $program is hardened"
  ((failed |= before)) || true
done
exit $failed
