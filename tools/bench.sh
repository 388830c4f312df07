#!/usr/bin/env bash
# Measures Tavmoor.exe against a bare tray program (tools/bench_bare_win32.cpp:
# a hidden window, a one-second timer writing the date in Chinese into a 宋体
# label, a tray icon) under the same Wine, in one throwaway prefix, the two
# started in turn. A benchmark, not a test: it prints figures and passes no
# verdict.
#   tools/bench.sh [ROUNDS]    (3 rounds by default)
# For each program: the private memory and the resident memory (Linux's view
# of the Wine process, /proc/PID/smaps_rollup) once it has settled, the time
# from its start to its first top-level window, and the CPU it uses while
# idle; each as the median of the rounds and as a ratio to the bare program.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$TAVMOOR_ROOT"

rounds=${1:-3}
settle=5    # seconds after the first window before memory is read
idle=20     # seconds of idle CPU measured

tavmoor_build_windows Tavmoor tavmoor_bench_bare tavmoor_bench_launch >/dev/null
build=build/windows
launch=$build/tools/tavmoor_bench_launch.exe

work=$(mktemp -d "${TMPDIR:-/tmp}/tavmoor-bench.XXXXXX")
trap 'tavmoor_wine_prefix_remove; tavmoor_cleanup; rm -rf "$work"' EXIT
tavmoor_locale
[ -n "${DISPLAY:-}" ] || tavmoor_start_xvfb
tavmoor_wine_prefix_throwaway "$work/wine"

# Each program runs from a folder of its own, so its process is found by path.
mkdir -p "$work/bare" "$work/tavmoor"
cp "$build/tools/tavmoor_bench_bare.exe" "$work/bare/Bare.exe"
cp "$build/Tavmoor.exe" "$work/tavmoor/Tavmoor.exe"

# The Linux PID of the prefix's process whose command line names the file $1.
pid_of() {
  local name pid
  name=$(basename "$1")
  for pid in $(tavmoor_wine_prefix_processes); do
    tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qiF "$name" && [ -r "/proc/$pid/smaps_rollup" ] &&
      { echo "$pid"; return 0; }
  done
  return 1
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# One run of the program at $1: prints "private_kB resident_kB first_window_ms idle_cpu_ms".
measure() {
  local exe=$1 ms pid private resident before after
  # The program inherits the launcher's output: a file, never a pipe that
  # would stay open as long as the program runs.
  timeout 60 wine "$launch" "$(printf 'Z:%s' "${exe//\//\\}")" </dev/null >"$work/launch.out" 2>&1 ||
    { tavmoor_log "$exe did not start: $(cat "$work/launch.out")"; return 1; }
  ms=$(tr -d '\r' <"$work/launch.out")
  pid=$(pid_of "$exe") || { tavmoor_log "no process of $exe"; return 1; }
  sleep "$settle"
  private=$(awk '/^Private_(Clean|Dirty):/ {kb += $2} END {print kb}' "/proc/$pid/smaps_rollup")
  resident=$(awk '/^Rss:/ {print $2}' "/proc/$pid/smaps_rollup")
  before=$(cpu_ticks "$pid")
  sleep "$idle"
  after=$(cpu_ticks "$pid")
  kill "$pid"
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  echo "$private $resident $ms $(((after - before) * 1000 / $(getconf CLK_TCK)))"
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

: >"$work/bare.txt"
: >"$work/tavmoor.txt"
for round in $(seq 1 "$rounds"); do
  for program in bare tavmoor; do
    exe="$work/$program/$([ "$program" = bare ] && echo Bare.exe || echo Tavmoor.exe)"
    figures=$(measure "$exe")
    echo "$figures" >>"$work/$program.txt"
    printf 'round %d %-8s private %6d kB  resident %6d kB  first window %5d ms  idle CPU %4d ms in %d s\n' \
      "$round" "$program" $figures "$idle"
  done
done

column_median() { awk -v c="$2" '{print $c}' "$work/$1.txt" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "n/a (bare is 0)"}'; }

echo
printf '%-22s %12s %12s %8s\n' "median of $rounds" bare Tavmoor ratio
for entry in "1 private memory (kB)" "2 resident memory (kB)" "3 first window (ms)" "4 idle CPU (ms/${idle} s)"; do
  column=${entry%% *}
  name=${entry#* }
  bare=$(column_median bare "$column")
  tavmoor=$(column_median tavmoor "$column")
  printf '%-22s %12s %12s %8s\n' "$name" "$bare" "$tavmoor" "$(ratio "$tavmoor" "$bare")"
done
