#!/usr/bin/env bash
# Runs the autostart tests of Tavmoor.exe in a Wine prefix made for them and
# removed afterwards: Wine runs the Run entries whenever a prefix starts, so
# a value left behind in a shared prefix would start Tavmoor by surprise.
# Usage: run_in_own_prefix.sh <tavmoor_autostart_tests.exe> <Tavmoor.exe>
set -u
tests=$1
tavmoor=$2
own=$(mktemp -d "${TMPDIR:-/tmp}/tavmoor-autostart.XXXXXX")
export WINEPREFIX="$own/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

cleanup() {
  timeout 20 wineserver -k >/dev/null 2>&1
  timeout 20 wineserver -w >/dev/null 2>&1
  rm -rf "$own"
}
trap cleanup EXIT

# Every Wine process gets no terminal output of ours: one that outlived this
# script would hold CTest's pipe open.
timeout 180 wineboot -i </dev/null >/dev/null 2>&1 || { echo "wineboot failed"; exit 1; }
wineserver -p </dev/null >/dev/null 2>&1
timeout 120 wine cmd /c exit </dev/null >/dev/null 2>&1
TAVMOOR_EXE=$tavmoor timeout 300 wine "$tests" </dev/null >"$own/log" 2>&1
status=$?
cat "$own/log"
exit $status
