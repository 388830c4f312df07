#!/usr/bin/env bash
# Tavmoor.exe beside a planted oleacc.dll or uxtheme.dll, in a throwaway Wine
# prefix. Wine prefers its own builtin DLLs to files on disk;
# WINEDLLOVERRIDES makes it take a file of either name first, wherever the
# search finds one, as Windows does for a DLL outside its KnownDLLs. The clock starts at 21:59:20
# in each process, so the program's reminder opens within the test.
# Usage: planted_dll_in_own_prefix.sh <tavmoor_planted_dll_tests.exe> <Tavmoor.exe> <planted_oleacc.dll>
set -u
tests=$1
tavmoor=$2
planted=$3
here=$(dirname "$0")
source "$here/../../../tools/env.sh"
command -v faketime >/dev/null || { echo "faketime is not installed"; exit 1; }
own=$(mktemp -d "${TMPDIR:-/tmp}/tavmoor-planted.XXXXXX")
trap 'tavmoor_wine_prefix_remove; rm -rf "$own"' EXIT

tavmoor_wine_prefix_throwaway "$own/wine" || exit 1
TAVMOOR_EXE=$tavmoor TAVMOOR_PLANTED_DLL=$planted WINEDLLOVERRIDES="$WINEDLLOVERRIDES;oleacc,uxtheme=n,b" \
  FAKETIME_DONT_FAKE_MONOTONIC=1 timeout 300 faketime -f "@2026-12-12 21:59:20" wine "$tests" \
  </dev/null >"$own/log" 2>&1
status=$?
cat "$own/log"
# A run that found no test passes with nothing to say: the summary tells.
grep -qE '^\[  PASSED  \] [1-9]' "$own/log" || status=1
exit $status
