#!/usr/bin/env bash
# Runs the autostart tests of Tavmoor.exe in a Wine prefix made for them and
# removed afterwards: Wine runs the Run entries whenever a prefix starts, so
# a value left behind in a shared prefix would start Tavmoor by surprise.
# Usage: autostart_in_own_prefix.sh <tavmoor_autostart_tests.exe> <Tavmoor.exe>
set -u
tests=$1
tavmoor=$2
here=$(dirname "$0")
source "$here/../../../tools/env.sh"
own=$(mktemp -d "${TMPDIR:-/tmp}/tavmoor-autostart.XXXXXX")
trap 'tavmoor_wine_prefix_remove; rm -rf "$own"' EXIT

# Every Wine process gets no terminal output of ours: one that outlived this
# script would hold CTest's pipe open.
tavmoor_wine_prefix_throwaway "$own/wine" || exit 1
TAVMOOR_EXE=$tavmoor timeout 300 wine "$tests" </dev/null >"$own/log" 2>&1
status=$?
cat "$own/log"
exit $status
