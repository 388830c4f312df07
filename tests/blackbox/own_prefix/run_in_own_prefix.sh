#!/usr/bin/env bash
# Tavmoor.exe where it asks Windows for power-off or restart, in a throwaway
# Wine prefix: under Wine a forced request ends every process of its prefix
# (never the host), so nothing else may run there and the verdict is made
# from out here. Uses the X display and locale of the caller (tools/test.sh).
#   run_in_own_prefix.sh TAVMOOR_EXE OWN_PREFIX_TESTS_EXE POWER_PROBE_EXE
set -uo pipefail
exe=$1 tests=$2 probe=$3

here=$(dirname "$0")
source "$here/../../../tools/env.sh"
source "$here/../../../tools/throwaway_prefix.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/tavmoor-own-prefix.XXXXXX")
export TAVMOOR_EXE="$exe"
bystander_pid=""
# Nothing of the prefix outlives the script: a process left behind would hold
# the output of whoever started the tests.
cleanup() {
  [ -n "$bystander_pid" ] && kill "$bystander_pid" 2>/dev/null
  remove_throwaway_prefix
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

throwaway_prefix "$work/wine" || exit 1

# Between rounds the prefix's processes all end, and are gone before the next
# round starts its own.
end_round() {
  throwaway_stop_server 200 || fail "processes of the prefix still ran 20 s after its server was ended"
}

# The clock on a fake wall clock: libfaketime starts it anew in each process
# ("@"), the program's included, and leaves timers and tick counts real.
clock_test() {
  local start=$1 filter=$2
  echo "== the clock from $start"
  FAKETIME_DONT_FAKE_MONOTONIC=1 timeout 180 faketime -f "@$start" wine "$tests" --gtest_filter="$filter" \
    </dev/null >"$work/clock.log" 2>&1
  grep -E '^\[ +(OK|FAILED) +\]|Failure|Expected|Which is|Actual|^no |^still' "$work/clock.log"
  # A test process ended by a power request exits with 0: the summary tells.
  grep -q '^\[  PASSED  \]' "$work/clock.log" && ! grep -q '^\[  FAILED  \]' "$work/clock.log" ||
    fail "$filter"
  end_round
}
command -v faketime >/dev/null || { echo "faketime is not installed"; exit 1; }
# A quarter of real speed: midnight lasts four ticks.
clock_test "2026-12-31 23:59:59 x0.25" "FakeClock.TheLabelShowsMidnight*"
# 22:00 set: the reminder is due at 21:59:30; each test starts the program
# anew, on a clock that starts anew at 21:59:20.
clock_test "2026-12-12 21:59:20" "FakeClock.TheReminderOpens*:ReminderWindow.*"

start_bystander() {
  local folder=$1 i
  wine "$probe" bystander "$(windows_path "$folder")" </dev/null >/dev/null 2>&1 &
  bystander_pid=$!
  tavmoor_wait_for "$folder/bystander-ready" 300 && return 0
  fail "the bystander did not start"
  return 1
}

stop_bystander() {
  kill "$bystander_pid" 2>/dev/null
  wait "$bystander_pid" 2>/dev/null
  bystander_pid=""
  end_round
}

# One round: a bystander that refuses the end of the session, then a click.
# A forced request ends both; a normal exit of the program, an unforced
# request or no request at all leaves the bystander running.
power_round() {
  local button=$1
  local folder="$work/$button"
  mkdir -p "$folder"
  echo "== clicking $button"
  start_bystander "$folder" || return
  local i

  timeout 90 wine "$probe" click "$button" "$(windows_path "$folder")" </dev/null >/dev/null 2>&1
  local probe_status=$?
  [ -e "$folder/clicked" ] || fail "$button: no click (probe exit $probe_status)"
  [ -e "$folder/survived" ] && fail "$button: the click ended nothing"
  for i in $(seq 1 100); do
    kill -0 "$bystander_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$bystander_pid" 2>/dev/null; then
    fail "$button: the bystander outlived the click: no forced request"
  else
    echo "$button: the click ended every process of the prefix"
  fi
  stop_bystander
}

# Left alone, the reminder's countdown asks for a forced power-off 29 s after
# it opened: the bystander ends then.
countdown_round() {
  local folder="$work/countdown"
  mkdir -p "$folder"
  echo "== the countdown left alone"
  start_bystander "$folder" || return
  FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f "@2026-12-12 21:59:25" \
    wine "$probe" countdown "$(windows_path "$folder")" </dev/null >/dev/null 2>&1 &
  local probe_pid=$! i opened ended
  tavmoor_wait_for "$folder/opened" 600
  opened=$(date +%s)
  if [ ! -e "$folder/opened" ]; then
    fail "countdown: no reminder"
  else
    for i in $(seq 1 450); do
      kill -0 "$bystander_pid" 2>/dev/null || break
      sleep 0.1
    done
    ended=$(date +%s)
    if kill -0 "$bystander_pid" 2>/dev/null; then
      fail "countdown: nothing was asked 45 s after the reminder opened"
    elif [ $((ended - opened)) -lt 26 ] || [ $((ended - opened)) -gt 33 ]; then
      fail "countdown: the request came $((ended - opened)) s after the reminder opened, not about 29 s"
    else
      echo "countdown: forced request $((ended - opened)) s after the reminder opened"
    fi
  fi
  kill "$probe_pid" 2>/dev/null
  wait "$probe_pid" 2>/dev/null
  stop_bystander
}

power_round poweroff
power_round restart
countdown_round

echo "== $failures failure(s)"
[ "$failures" -eq 0 ]
