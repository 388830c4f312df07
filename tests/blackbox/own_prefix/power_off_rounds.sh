#!/usr/bin/env bash
# Tavmoor.exe where it asks Windows for power-off or restart, in a throwaway
# Wine prefix: under Wine a forced request ends every process of its prefix
# (never the host), so nothing else may run there and the verdict is made
# from out here. Uses the X display and locale of the caller (tools/test.sh).
#   power_off_rounds.sh [--round NAME]... TAVMOOR_EXE OWN_PREFIX_TESTS_EXE POWER_PROBE_EXE
#   power_off_rounds.sh --list
# Every round runs, in the order of the list, unless some are named: with
# --round (once for each), or else in TAVMOOR_ROUNDS (names separated by
# spaces, for a run through CTest); then those alone, in the order given.
set -uo pipefail

# The rounds; each is the function round_NAME, with _ for -.
all_rounds=(clock countdown started-in-minute wake sleep-closes sleep-counts typing late-esc space power without-oleacc)

usage() {
  echo "$1" >&2
  echo "usage: $(basename "$0") [--round NAME]... TAVMOOR_EXE OWN_PREFIX_TESTS_EXE POWER_PROBE_EXE" >&2
  echo "       $(basename "$0") --list" >&2
  echo "rounds: ${all_rounds[*]}" >&2
  exit 2
}

selected=()
programs=()
while [ $# -gt 0 ]; do
  case $1 in
    --round) [ $# -ge 2 ] || usage "--round needs a round's name"; selected+=("$2"); shift ;;
    --round=*) selected+=("${1#--round=}") ;;
    --list) printf '%s\n' "${all_rounds[@]}"; exit 0 ;;
    -*) usage "unknown option $1" ;;
    *) programs+=("$1") ;;
  esac
  shift
done
((${#selected[@]})) || read -ra selected <<<"${TAVMOOR_ROUNDS:-}"
is_round() {
  local name
  for name in "${all_rounds[@]}"; do [ "$name" = "$1" ] && return 0; done
  return 1
}
for name in "${selected[@]}"; do
  is_round "$name" || usage "no round is named '$name'"
done
((${#programs[@]} == 3)) || usage "three programs are needed, ${#programs[@]} given"
exe=${programs[0]} tests=${programs[1]} probe=${programs[2]}
for program in "$exe" "$tests" "$probe"; do
  [ -f "$program" ] || { echo "no such program: $program"; exit 1; }
done
command -v faketime >/dev/null || { echo "faketime is not installed"; exit 1; }

here=$(dirname "$0")
source "$here/../../../tools/env.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/tavmoor-own-prefix.XXXXXX")
export TAVMOOR_EXE="$exe"
bystander_pid=""
# Nothing of the prefix outlives the script: a process left behind would hold
# the output of whoever started the tests.
cleanup() {
  [ -n "$bystander_pid" ] && kill "$bystander_pid" 2>/dev/null
  tavmoor_wine_prefix_remove
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
round=""
fail() { echo "FAILED ($round): $*"; failures=$((failures + 1)); }
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Between rounds the prefix's processes all end, and are gone before the next
# round starts its own.
end_round() {
  tavmoor_wine_prefix_end_processes || fail "processes of the prefix could not be ended"
}

# The clock on a fake wall clock: libfaketime starts it anew in each process
# ("@"), the program's included, and leaves timers and tick counts real.
clock_test() {
  local start=$1 filter=$2
  echo "== the clock from $start"
  FAKETIME_DONT_FAKE_MONOTONIC=1 timeout 180 faketime -f "@$start" wine "$tests" --gtest_filter="$filter" \
    </dev/null >"$work/clock.log" 2>&1
  grep -E '^\[ +(OK|FAILED) +\]|Failure|Expected|Which is|Actual|^no |^still' "$work/clock.log"
  # A test process ended by a power request exits with 0: the summary tells,
  # and it names at least one test (a filter that matches none passes too).
  grep -qE '^\[  PASSED  \] [1-9]' "$work/clock.log" && ! grep -q '^\[  FAILED  \]' "$work/clock.log" ||
    fail "$filter"
  end_round
}
round_clock() {
  # A quarter of real speed: midnight lasts four ticks.
  clock_test "2026-12-31 23:59:59 x0.25" "FakeClock.TheLabelShowsMidnight*"
  # 22:00 set: the reminder is due at 21:59:30; each test starts the program
  # anew, on a clock that starts anew at 21:59:20.
  clock_test "2026-12-12 21:59:20" "FakeClock.TheReminderOpens*:ReminderWindow.*"
}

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

# Waits, at most $1 tenths of a second, for the bystander to end; prints
# the time it was found gone (or nothing while it still runs).
bystander_end() {
  local i
  for i in $(seq 1 "$1"); do
    kill -0 "$bystander_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$bystander_pid" 2>/dev/null || date +%s
}

# The reminder's countdown ends in a forced power-off 29 s after it opened,
# and nothing is asked before: the bystander ends then, not earlier.
# $1 the round's name, $2 the time the reminder opened (seconds).
expect_countdown_end() {
  local name=$1 opened=$2 ended
  ended=$(bystander_end 450)
  if [ -z "$ended" ]; then
    fail "$name: nothing was asked 45 s after the reminder opened"
  elif [ $((ended - opened)) -lt 26 ] || [ $((ended - opened)) -gt 36 ]; then
    fail "$name: the request came $((ended - opened)) s after the reminder opened, not about 29 s"
  else
    echo "$name: forced request $((ended - opened)) s after the reminder opened"
  fi
}

# The probe in countdown mode, under the clock the caller's command sets
# (the rest of the command line); the round's folder is $work/$1.
# $2: at most this many seconds from the program's start to its reminder.
countdown_round() {
  local name=$1 within=$2
  shift 2
  local folder="$work/$name" probe_pid started opened
  mkdir -p "$folder"
  echo "== $name"
  start_bystander "$folder" || return
  "$@" </dev/null >/dev/null 2>&1 &
  probe_pid=$!
  tavmoor_wait_for "$folder/started" 300 && started=$(date +%s)
  if [ ! -e "$folder/started" ]; then
    fail "$name: the program did not start (or its first tick ended it)"
  elif ! tavmoor_wait_for "$folder/opened" $((within * 10)); then
    if kill -0 "$bystander_pid" 2>/dev/null; then
      fail "$name: no reminder within $within s"
    else
      fail "$name: the session ended $(($(date +%s) - started)) s after the start, with no reminder"
    fi
  else
    opened=$(date +%s)
    echo "$name: the reminder opened $((opened - started)) s after the main window was there"
    expect_countdown_end "$name" "$opened"
  fi
  kill "$probe_pid" 2>/dev/null
  wait "$probe_pid" 2>/dev/null
  stop_bystander
}

fake_clock=(env FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f)

# Left alone, the reminder opened at 21:59:30 for 22:00 asks 29 s later.
round_countdown() {
  countdown_round countdown 60 \
    "${fake_clock[@]}" "@2026-12-12 21:59:25" wine "$probe" countdown "$(windows_path "$work/countdown")"
}

# Started inside the set minute (with Windows, say), never warned: the
# reminder opens at once (within the first tick or two; the bound is loose
# for a loaded machine, and a power-off instead of it ends the bystander),
# and only its countdown powers off.
round_started_in_minute() {
  countdown_round "started at 22:30:10" 10 \
    "${fake_clock[@]}" "@2026-12-12 22:30:10" wine "$probe" countdown "$(windows_path "$work/started at 22:30:10")" 22 30
}

# A wall clock that can be moved while the program runs, as a wake from
# sleep moves it: libfaketime re-reads its offset file at every read.
offsets="$work/faketime-offset"
offset_to() { printf '%+d\n' $(($(date -d "$1" +%s) - $(date +%s))) >"$offsets"; }
moved_clock=(env LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
  FAKETIME_TIMESTAMP_FILE="$offsets" FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1)

# Woken from sleep inside the set minute: the clock of the running program
# jumps from 21:00 to 22:30:05. The reminder opens late; its countdown decides.
round_wake() {
  local name="woken at 22:30:05"
  local folder="$work/$name"
  offset_to "2026-12-12 21:00:00"
  mkdir -p "$folder"
  (tavmoor_wait_for "$folder/started" 600 && sleep 3 && offset_to "2026-12-12 22:30:05" && touch "$folder/jumped") &
  local jumper=$!
  countdown_round "$name" 40 "${moved_clock[@]}" wine "$probe" countdown "$(windows_path "$folder")" 22 30
  wait "$jumper"
  if [ ! -e "$folder/jumped" ]; then
    fail "$name: the clock never jumped"
  elif [ -e "$folder/opened" ] && [ "$folder/jumped" -nt "$folder/opened" ]; then
    fail "$name: the reminder opened at 21:00, before the jump"
  fi
}

# Asleep while the reminder counts: 22:30 set, the reminder open at 22:29:30,
# four seconds later the clock jumps to $1 (the computer woke then), and $2
# tells what must follow: "closes" (the reminder closes by itself and
# nothing is asked) or "counts" (its countdown goes on and ends the session).
sleep_round() {
  local wake=$1 expected=$2 name="asleep until $1"
  local folder="$work/$name"
  offset_to "2026-12-12 22:29:20"
  mkdir -p "$folder"
  (tavmoor_wait_for "$folder/opened" 600 && sleep 4 && offset_to "$wake" && touch "$folder/jumped") &
  local jumper=$!
  if [ "$expected" = closes ]; then
    overdue_round "$name" "$folder"
  else
    countdown_round "$name" 40 "${moved_clock[@]}" wine "$probe" countdown "$(windows_path "$folder")" 22 30
  fi
  wait "$jumper"
  [ -e "$folder/jumped" ] || fail "$name: the clock never jumped"
}

# The reminder of an occurrence long past closes without asking.
overdue_round() {
  local name=$1 folder=$2 probe_pid closed_ms jumped_ms
  echo "== $name"
  start_bystander "$folder" || return
  timeout 150 "${moved_clock[@]}" wine "$probe" overdue "$(windows_path "$folder")" 22 30 </dev/null >/dev/null 2>&1 &
  probe_pid=$!
  wait "$probe_pid"
  if [ ! -e "$folder/opened" ]; then
    fail "$name: no reminder"
  elif [ ! -e "$folder/closed" ]; then
    fail "$name: the reminder stayed open after the wake"
  else
    closed_ms=$(stat -c %.3Y "$folder/closed" | tr -d .)
    jumped_ms=$(stat -c %.3Y "$folder/jumped" | tr -d .)
    if [ $((closed_ms - jumped_ms)) -gt 3000 ]; then
      fail "$name: the reminder closed $((closed_ms - jumped_ms)) ms after the wake, not within two seconds"
    else
      echo "$name: the reminder closed $((closed_ms - jumped_ms)) ms after the wake"
    fi
  fi
  if [ ! -e "$folder/survived" ] || ! kill -0 "$bystander_pid" 2>/dev/null; then
    fail "$name: the session ended after the wake"
  else
    echo "$name: nothing was asked in the 40 s after the reminder closed"
  fi
  stop_bystander
}
round_sleep_closes() { sleep_round "2026-12-13 08:00:00" closes; }
round_sleep_counts() { sleep_round "2026-12-12 22:31:10" counts; }

# Milliseconds since the epoch, now and of a file's last change.
now_ms() { date +%s%3N; }
file_ms() { stat -c %.3Y "$1" | tr -d .; }

# A late reminder closed by Esc cancels nothing: the power-off comes once its
# count would have shown 00, 29 s after it opened (the main clock asks on
# its first tick after that), and not before. $1 the round's name, $2 its
# folder (with FOLDER/opened and FOLDER/closed from the probe). The bystander
# must outlive the close and every second up to 28 s after the opening, and
# end within 40 s of it.
expect_late_close_end() {
  local name=$1 folder=$2 opened_ms ended_ms="" i
  if ! tavmoor_wait_for "$folder/closed" 150; then
    fail "$name: the reminder was not closed by Esc"
    return
  fi
  opened_ms=$(file_ms "$folder/opened")
  for i in $(seq 1 450); do
    kill -0 "$bystander_pid" 2>/dev/null || { ended_ms=$(now_ms); break; }
    sleep 0.1
  done
  if [ -z "$ended_ms" ]; then
    fail "$name: nothing was asked 45 s after the reminder closed"
  elif [ $((ended_ms - opened_ms)) -lt 28000 ]; then
    fail "$name: the request came $((ended_ms - opened_ms)) ms after the reminder opened, before its count's end (29 s)"
  elif [ $((ended_ms - opened_ms)) -gt 40000 ]; then
    fail "$name: the request came $((ended_ms - opened_ms)) ms after the reminder opened, long after its count's end"
  else
    echo "$name: closed $(($(file_ms "$folder/closed") - opened_ms)) ms after it opened; forced request" \
      "$((ended_ms - opened_ms)) ms after it opened"
  fi
}

# The hour field typed to the hour now running while the user edits: the
# reminder opens instead of a power-off, and closed with Esc it cancels
# nothing: the power-off comes at its count's end.
round_typing() {
  local name="typing" folder="$work/typing" probe_pid
  mkdir -p "$folder"
  echo "== the hour field typed to the current hour"
  start_bystander "$folder" || return
  timeout 150 "${fake_clock[@]}" "@2026-12-12 22:05:40" wine "$probe" type "$(windows_path "$folder")" \
    </dev/null >/dev/null 2>&1 &
  probe_pid=$!
  if ! tavmoor_wait_for "$folder/opened" 600; then
    fail "$name: no reminder after typing 22"
  else
    expect_late_close_end "$name" "$folder"
  fi
  kill "$probe_pid" 2>/dev/null
  wait "$probe_pid" 2>/dev/null
  stop_bystander
}

# Started inside the set minute (with Windows, say): the reminder opens at
# once, late; Esc a few seconds later closes it, and the power-off still
# comes when its count would have shown 00.
round_late_esc() {
  local name="started at 22:30:10, Esc after 3 s" folder="$work/late-esc" probe_pid
  mkdir -p "$folder"
  echo "== $name"
  start_bystander "$folder" || return
  "${fake_clock[@]}" "@2026-12-12 22:30:10" wine "$probe" esc 3000 "$(windows_path "$folder")" 22 30 \
    </dev/null >/dev/null 2>&1 &
  probe_pid=$!
  if ! tavmoor_wait_for "$folder/opened" 600; then
    fail "$name: no reminder (started: $([ -e "$folder/started" ] && echo yes || echo no))"
  else
    expect_late_close_end "$name" "$folder"
  fi
  kill "$probe_pid" 2>/dev/null
  wait "$probe_pid" 2>/dev/null
  stop_bystander
}

# Space typed as the reminder opens, its focus on 立即关机: within the first
# second it presses nothing and the count goes on; later it powers off as a
# click does. $1 the round's name, $2 the delay in ms, $3 "ignored" or "acts".
space_round() {
  local name=$1 delay=$2 expect=$3
  local folder="$work/$name" probe_pid ended
  mkdir -p "$folder"
  echo "== $name"
  start_bystander "$folder" || return
  "${fake_clock[@]}" "@2026-12-12 21:59:25" wine "$probe" space "$delay" "$(windows_path "$folder")" \
    </dev/null >/dev/null 2>&1 &
  probe_pid=$!
  if ! tavmoor_wait_for "$folder/pressed" 600; then
    fail "$name: no reminder to type into (opened: $([ -e "$folder/opened" ] && echo yes || echo no))"
  elif [ "$expect" = ignored ]; then
    tavmoor_wait_for "$folder/counting" 100 || fail "$name: the count did not go on after Space"
    if kill -0 "$bystander_pid" 2>/dev/null; then
      echo "$name: Space ignored, the count goes on"
    else
      fail "$name: Space ended the session"
    fi
  else
    ended=$(bystander_end 100)
    if [ -n "$ended" ]; then
      echo "$name: Space ended every process of the prefix"
    else
      fail "$name: Space ended nothing within 10 s"
    fi
  fi
  kill "$probe_pid" 2>/dev/null
  wait "$probe_pid" 2>/dev/null
  stop_bystander
}
round_space() {
  space_round "Space 0.2 s after the reminder opened" 200 ignored
  space_round "Space 1.5 s after the reminder opened" 1500 acts
}

round_power() {
  power_round poweroff
  power_round restart
}

# Where oleacc.dll cannot be loaded (Wine told not to), the program shows
# both windows, counts down and powers off as usual, without the screen
# reader support, and says why in its trace (Wine 8 writes the program's
# debugger output on its channel seh).
round_without_oleacc() {
  local name="without oleacc.dll" trace="$work/without-oleacc.trace"
  local folder="$work/$name"
  countdown_round "$name" 60 env WINEDLLOVERRIDES="$WINEDLLOVERRIDES;oleacc=d" WINEDEBUG=warn+seh \
    "${fake_clock[@]}" "@2026-12-12 21:59:25" \
    bash -c 'exec wine "$0" shown "$1" 2>"$2"' "$probe" "$(windows_path "$folder")" "$trace"
  [ -e "$folder/shown" ] || fail "$name: the main window did not show"
  if grep -q 'OutputDebugString.*LoadLibraryExW failed with error [0-9]* (oleacc.dll)' "$trace"; then
    echo "$name: the failed load left its trace"
  else
    fail "$name: no trace of the failed load of oleacc.dll"
  fi
}

if ((${#selected[@]})); then
  echo "== only the rounds named: ${selected[*]} (of ${all_rounds[*]})"
else
  selected=("${all_rounds[@]}")
fi
tavmoor_wine_prefix_throwaway "$work/wine" || exit 1
failed_rounds=()
for round in "${selected[@]}"; do
  echo "=== round $round"
  before=$failures
  "round_${round//-/_}"
  [ "$failures" -eq "$before" ] || failed_rounds+=("$round")
done
round=""
echo "== $failures failure(s)${failed_rounds[*]:+ in the rounds: ${failed_rounds[*]}}"
[ "$failures" -eq 0 ]
