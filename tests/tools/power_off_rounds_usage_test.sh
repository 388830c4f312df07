#!/usr/bin/env bash
# tests/blackbox/own_prefix/power_off_rounds.sh on its command line alone,
# before it makes any prefix: which rounds it accepts by name, the usage
# (exit 2, naming every round) for anything else, and the list of rounds.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
script="$root/tests/blackbox/own_prefix/power_off_rounds.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

rounds="clock countdown started-in-minute wake sleep-closes sleep-counts typing late-esc space power without-oleacc"
# Programs that are not there: a command line the script accepts stops at
# them (exit 1), before anything of Wine starts.
missing="$work/no-Tavmoor.exe $work/no-tests.exe $work/no-probe.exe"

# name | TAVMOOR_ROUNDS | arguments | exit status | a line the output must hold
while IFS='|' read -r name env_rounds args expected_status expected_line; do
  # shellcheck disable=SC2086 # the arguments are split on purpose
  TAVMOOR_ROUNDS=$env_rounds bash "$script" $args >"$work/out" 2>&1
  status=$?
  [ "$status" -eq "$expected_status" ] || fail "$name: exit $status, expected $expected_status"
  grep -qxF -- "$expected_line" "$work/out" || fail "$name: no line '$expected_line' in: $(cat "$work/out")"
done <<TABLE
one round by name||--round wake $missing|1|no such program: $work/no-Tavmoor.exe
two rounds by name, one as --round=||--round=sleep-counts --round space $missing|1|no such program: $work/no-Tavmoor.exe
rounds from the environment|clock power|$missing|1|no such program: $work/no-Tavmoor.exe
no round named||$missing|1|no such program: $work/no-Tavmoor.exe
an unknown round||--round wakeup $missing|2|no round is named 'wakeup'
the usage names every round||--round wakeup $missing|2|rounds: $rounds
an unknown round in the environment|clock nap|$missing|2|no round is named 'nap'
--round wins over the environment|nap|--round clock $missing|1|no such program: $work/no-Tavmoor.exe
--round with no name||$missing --round|2|--round needs a round's name
two programs||--round clock $work/a.exe $work/b.exe|2|three programs are needed, 2 given
an unknown option||--rounds clock $missing|2|unknown option --rounds
TABLE

# The list: every round, one a line, in the order of a whole run.
bash "$script" --list >"$work/list" 2>&1 || fail "--list: exit $?"
[ "$(tr '\n' ' ' <"$work/list")" = "$rounds " ] || fail "--list printed: $(cat "$work/list")"

# Each name the list gives is one the script accepts.
while read -r listed; do
  bash "$script" --round "$listed" $missing >"$work/out" 2>&1
  [ $? -eq 1 ] || fail "the listed round $listed is refused: $(cat "$work/out")"
done <"$work/list"

[ "$failures" -eq 0 ] && echo "the round names are read as they should be"
[ "$failures" -eq 0 ]
