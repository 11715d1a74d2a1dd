#!/usr/bin/env bash
# The DLLs that a built Windows program imports, read from its import table
# with objdump: each must be one of the system's known DLLs (or an API set,
# which the loader resolves itself), since those load before the program can
# restrict its DLL search, and only a known DLL is never looked for in the
# program's own folder. A DLL that is not known must be loaded later, by
# name, once the search is restricted.
# Usage: known_dll_imports_test.sh OBJDUMP PROGRAM.exe
set -euo pipefail
objdump=$1
program=$2
fail() { echo "known_dll_imports_test: $(basename "$program"): $*" >&2; exit 1; }

# The KnownDLLs of 64-bit Windows 10 and 11 that a program may import.
known="advapi32.dll clbcatq.dll combase.dll comdlg32.dll coml2.dll difxapi.dll gdi32.dll
  gdiplus.dll imagehlp.dll imm32.dll kernel32.dll msctf.dll msvcrt.dll normaliz.dll nsi.dll
  ole32.dll oleaut32.dll psapi.dll rpcrt4.dll sechost.dll setupapi.dll shcore.dll shell32.dll
  shlwapi.dll user32.dll wldap32.dll ws2_32.dll"
known=" $(echo $known) "

imports=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p') ||
  fail "objdump cannot read the import table"
[[ -n "$imports" ]] || fail "no imports found"
while read -r dll; do
  lower=${dll,,}
  case $lower in api-ms-win-* | ext-ms-*) continue ;; esac
  [[ $known == *" $lower "* ]] || fail "imports $dll, which is not a known DLL"
done <<<"$imports"
echo "known_dll_imports_test: $(basename "$program"):" $imports
