#!/usr/bin/env bash
# Measures Tavmoor.exe under Wine against two bare tray programs built from
# one source (tools/win32/bench_bare.cpp: a hidden window, a one-second timer
# writing the date in Chinese into a 宋体 label, a tray icon): "bare" has no
# manifest; "bare+manifest" has one like Tavmoor.exe's (common controls 6.0,
# per-monitor DPI awareness), so it loads what Tavmoor loads and is the floor
# Tavmoor is compared with. A benchmark, not a test: it prints figures and
# passes no verdict. Everything runs in one throwaway prefix, each program
# from a folder of its own. The figures are those of each program's own
# process: what the prefix's server and desktop (explorer.exe, which draws
# the tray) do on its behalf is shared and not counted.
usage() {
  cat <<'EOF'
usage: tools/bench.sh idle [SECONDS]   the three programs running at once, idle; the CPU
                                       time of each over SECONDS (900 by default) after
                                       they have settled, and the ratios
       tools/bench.sh start [ROUNDS]   the three programs started in turn, ROUNDS times
                                       (9 by default); the time to the first window
                                       (median and best) and the private and resident
                                       memory once settled (median), each as a ratio to
                                       bare+manifest
Both first print what each bare program runs with (its --check).
EOF
}
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$TAVMOOR_ROOT"

mode=${1:-}
case "$mode" in
idle) count=${2:-900} ;;
start) count=${2:-9} ;;
*) usage >&2; exit 2 ;;
esac
[[ "$count" =~ ^[1-9][0-9]*$ ]] || { usage >&2; exit 2; }

idle_settle=30  # seconds after the last first window before idle CPU counts
start_settle=5  # seconds after the first window before memory is read
sample=2        # seconds between two reads of the idle programs' threads

tavmoor_build_windows Tavmoor tavmoor_bench_bare tavmoor_bench_bare_manifest tavmoor_bench_launch >/dev/null
build=build/windows
launch=$build/tools/tavmoor_bench_launch.exe

work=$(mktemp -d "${TMPDIR:-/tmp}/tavmoor-bench.XXXXXX")
trap 'tavmoor_wine_prefix_remove; tavmoor_cleanup; rm -rf "$work"' EXIT
tavmoor_locale
[ -n "${DISPLAY:-}" ] || tavmoor_start_xvfb
tavmoor_wine_prefix_throwaway "$work/wine"

# The programs, in the order they are started and shown: a key, the shown
# name, and the executable, each in a folder named after its key.
programs=(bare manifest tavmoor)
declare -A shown=([bare]=bare [manifest]=bare+manifest [tavmoor]=Tavmoor)
declare -A exe=([bare]="$work/bare/Bare.exe" [manifest]="$work/manifest/BareManifest.exe"
                [tavmoor]="$work/tavmoor/Tavmoor.exe")
for key in "${programs[@]}"; do mkdir -p "$work/$key"; done
cp "$build/tools/tavmoor_bench_bare.exe" "${exe[bare]}"
cp "$build/tools/tavmoor_bench_bare_manifest.exe" "${exe[manifest]}"
cp "$build/Tavmoor.exe" "${exe[tavmoor]}"

windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# The Linux PID of the prefix's process whose program is the file $1. A Wine
# process's first argument is its program's Windows path; the launcher names
# the program too, but only as its second. Looked for up to 5 s: the launcher
# returns once the window is there, the process is there before it.
pid_of() {
  local wanted pid first
  wanted=$(windows_path "$1" | tr '[:upper:]' '[:lower:]')
  for _ in $(seq 1 50); do
    for pid in $(tavmoor_wine_prefix_processes); do
      first=$(tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | head -n 1 | tr -d '"' | tr '[:upper:]' '[:lower:]')
      [ "$first" = "$wanted" ] && [ -r "/proc/$pid/smaps_rollup" ] && { echo "$pid"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# Starts the program $1 and prints the milliseconds to its first window.
# The program inherits the launcher's output: a file, never a pipe that would
# stay open as long as the program runs.
start_program() {
  timeout 60 wine "$launch" "$(windows_path "$1")" </dev/null >"$work/launch.out" 2>&1 ||
    { tavmoor_log "$1 did not start: $(cat "$work/launch.out")"; return 1; }
  tr -d '\r' <"$work/launch.out"
}

# Ends the process $1 and waits for it to be gone, at most 5 s, then kills it.
end_process() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 1 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$1" 2>/dev/null || true
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "n/a"}'; }

# What each bare program runs with: its comctl32, the module behind its
# STATIC label, its DPI awareness.
print_checks() {
  local key
  for key in bare manifest; do
    timeout 60 wine "${exe[$key]}" --check </dev/null >"$work/check.out" 2>&1 ||
      echo "(the check of ${shown[$key]} failed)" >>"$work/check.out"
    echo "${shown[$key]}:"
    tr -d '\r' <"$work/check.out" | sed 's/^/  /'
  done
  echo
}

# ---- idle: all three at once ----------------------------------------------

# Prints "PID TID NANOSECONDS" for every thread of the processes $@: the first
# field of /proc/PID/task/TID/schedstat is the thread's time on the CPU. A
# thread that ends between the listing and the read is left out (awk cannot
# open its file).
read_threads() {
  local pid files=()
  for pid in "$@"; do files+=(/proc/"$pid"/task/*/schedstat); done
  awk '{split(FILENAME, part, "/"); print part[3], part[5], $1}' "${files[@]}" 2>/dev/null || true
}

# utime + stime of the process $1 in clock ticks (/proc/PID/stat): the whole
# process, threads that have ended included, but only to the tick.
process_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Why threads are read one by one and how. /proc/PID/schedstat is the main
# thread's alone, and /proc/PID/stat counts every thread but only in 10-ms
# ticks, too coarse for programs that sleep nearly all the time. So the time
# of each thread (TID) is read every $sample seconds from the start to the
# end of the window: a thread's share is its last read less its first, and a
# thread first seen after the first read was born in the window and counts
# from 0. A thread that ends in the window loses at most what it used since
# its last read, one $sample; the tick count of the whole process is printed
# beside the sum as a check of that.
idle_mode() {
  local seconds=$1 key pids=() ms until reads=0 ms_on_cpu kept born ended
  declare -A pid ticks cpu
  for key in "${programs[@]}"; do
    ms=$(start_program "${exe[$key]}")
    pid[$key]=$(pid_of "${exe[$key]}") || { tavmoor_log "no process of ${exe[$key]}"; return 1; }
    pids+=("${pid[$key]}")
    printf '%-14s started, first window after %s ms (PID %s)\n' "${shown[$key]}" "$ms" "${pid[$key]}"
  done
  echo "settling for $idle_settle s, then measuring for $seconds s"
  sleep "$idle_settle"
  for key in "${programs[@]}"; do ticks[$key]=$(process_ticks "${pid[$key]}"); done
  # Each line of $work/threads: the read's number (0 the first), PID, TID, ns.
  read_threads "${pids[@]}" | sed "s/^/$reads /" >"$work/threads"
  until=$((SECONDS + seconds))
  while ((SECONDS < until)); do
    sleep "$(((until - SECONDS) < sample ? (until - SECONDS) : sample))"
    reads=$((reads + 1))
    read_threads "${pids[@]}" | sed "s/^/$reads /" >>"$work/threads"
  done
  for key in "${programs[@]}"; do
    kill -0 "${pid[$key]}" 2>/dev/null || { tavmoor_log "${shown[$key]} ended during the measurement"; return 1; }
    ticks[$key]=$((($(process_ticks "${pid[$key]}") - ticks[$key]) * 1000 / $(getconf CLK_TCK)))
  done
  echo
  echo "idle CPU over $seconds s, all three running at once (ms on the CPU, every thread)"
  printf '%-14s %8s %12s   %s\n' program "CPU ms" "ticks as ms" "threads kept/born/ended"
  for key in "${programs[@]}"; do
    # Prints the ms and, of the threads, those there at both ends, those
    # born in the window, those that ended in it.
    read -r ms_on_cpu kept born ended < <(awk -v p="${pid[$key]}" -v end="$reads" '
      $2 != p {next}
      $1 == 0 {first[$3] = $4}
      {last[$3] = $4; seen[$3] = $1}
      END {
        for (t in last) {
          # (Reading first[t] would make it: asked before.)
          if (t in first) {
            ns += last[t] - first[t]
            if (seen[t] == end) kept++
          } else {
            ns += last[t]
            born++
          }
          if (seen[t] != end) ended++
        }
        printf "%d %d %d %d\n", ns / 1e6, kept, born, ended
      }' "$work/threads")
    cpu[$key]=$ms_on_cpu
    printf '%-14s %8s %12s   %s\n' "${shown[$key]}" "${cpu[$key]}" "${ticks[$key]}" "$kept/$born/$ended"
  done
  echo
  printf '%-24s %6s\n' "Tavmoor / bare+manifest" "$(ratio "${cpu[tavmoor]}" "${cpu[manifest]}")"
  printf '%-24s %6s\n' "Tavmoor / bare" "$(ratio "${cpu[tavmoor]}" "${cpu[bare]}")"
  printf '%-24s %6s\n' "bare / bare+manifest" "$(ratio "${cpu[bare]}" "${cpu[manifest]}")"
}

# ---- start: one after the other --------------------------------------------

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
best() { sort -n | head -n 1; }

# One start of the program $1: prints "private_kB resident_kB first_window_ms"
# (Linux's view of the Wine process, /proc/PID/smaps_rollup, once settled).
measure_start() {
  local ms pid private resident
  ms=$(start_program "$1")
  pid=$(pid_of "$1") || { tavmoor_log "no process of $1"; return 1; }
  sleep "$start_settle"
  private=$(awk '/^Private_(Clean|Dirty):/ {kb += $2} END {print kb}' "/proc/$pid/smaps_rollup")
  resident=$(awk '/^Rss:/ {print $2}' "/proc/$pid/smaps_rollup")
  end_process "$pid"
  echo "$private $resident $ms"
}

# Wine's desktop shows its taskbar only while some tray icon exists. Here,
# once the last icon had gone with its program, each later start took about
# 0.3 s more to its first window than a start that found the taskbar there.
# So a copy of the bare program keeps an icon throughout: each start finds
# the taskbar, as on Windows, where it is always there.
start_mode() {
  local rounds=$1 round key figures keeper="$work/keeper/Keeper.exe"
  mkdir -p "$work/keeper"
  cp "${exe[bare]}" "$keeper"
  start_program "$keeper" >/dev/null
  echo "a copy of bare keeps a tray icon throughout (PID $(pid_of "$keeper"))"
  for key in "${programs[@]}"; do : >"$work/$key.txt"; done
  for round in $(seq 1 "$rounds"); do
    for key in "${programs[@]}"; do
      figures=$(measure_start "${exe[$key]}")
      echo "$figures" >>"$work/$key.txt"
      # shellcheck disable=SC2086 # the three figures are three arguments
      printf 'round %d %-14s private %6d kB  resident %6d kB  first window %5d ms\n' \
        "$round" "${shown[$key]}" $figures
    done
  done
  echo
  printf '%-28s %8s %14s %8s %17s %15s\n' "of $rounds rounds" bare bare+manifest Tavmoor \
    "Tavmoor/manifest" "bare/manifest"
  local entry column how name
  for entry in "1 median private memory (kB)" "2 median resident memory (kB)" "3 median first window (ms)" \
    "3 best first window (ms)"; do
    column=${entry%% *}
    name=${entry#* }
    how=${name%% *}
    declare -A value
    for key in "${programs[@]}"; do
      value[$key]=$(awk -v c="$column" '{print $c}' "$work/$key.txt" | "$how")
    done
    printf '%-28s %8s %14s %8s %17s %15s\n' "$name" "${value[bare]}" "${value[manifest]}" "${value[tavmoor]}" \
      "$(ratio "${value[tavmoor]}" "${value[manifest]}")" "$(ratio "${value[bare]}" "${value[manifest]}")"
  done
}

print_checks
case "$mode" in
idle) idle_mode "$count" ;;
start) start_mode "$count" ;;
esac
