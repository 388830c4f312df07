# Sourced by tools/test.sh: reads the counts out of CTest's logs.

# tavmoor_ctest_counts LOG RUNS: prints "failed total", summed over the
# summary lines ("95% tests passed, 1 tests failed out of 20") that LOG holds
# for its RUNS runs of CTest. Fails, printing nothing, when the log is missing
# or holds another number of summaries, or they count no test at all: a run
# that found no test, or stopped before its summary, is not a pass.
tavmoor_ctest_counts() {
  local log=$1 runs=$2
  [ -r "$log" ] || return 1
  sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/p' "$log" |
    awk -v runs="$runs" '{ f += $1; t += $2; n++ } END { if (n != runs || t == 0) exit 1; print f, t }'
}
