#!/usr/bin/env bash
# tools/ctest_summary.sh on made-up logs: the counts of every summary a log
# must hold, and a failure for a log that lacks one, counts no test, or is
# not there.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tools/ctest_summary.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

passed='100% tests passed, 0 tests failed out of 20'
one_failed='95% tests passed, 1 tests failed out of 20'

# name | runs | the log's lines ("-" for no log at all) | the counts, or "fails"
while IFS='|' read -r name runs lines expected; do
  log="$work/$name.log"
  [ "$lines" = "-" ] || printf '%b\n' "$lines" >"$log"
  if counts=$(tavmoor_ctest_counts "$log" "$runs"); then
    [ "$counts" = "$expected" ] || fail "$name: read '$counts', expected '$expected'"
  else
    [ "$expected" = "fails" ] || fail "$name: no counts read, expected '$expected'"
  fi
done <<TABLE
one run passed|1|Test project /b\n$passed\nTotal Test time (real) = 1.00 sec|0 20
one run with a failure|1|$one_failed\n\nThe following tests FAILED:|1 20
two runs summed|2|$passed\n$one_failed|1 40
no summary line|1|Test project /b\nStart 1: x\nSegmentation fault|fails
no test found|1|Test project /b\nNo tests were found!!!|fails
a run short|2|$passed|fails
a run too many|1|$passed\n$one_failed|fails
a summary of no test|1|0% tests passed, 0 tests failed out of 0|fails
an empty log|1||fails
no log|1|-|fails
TABLE

[ "$failures" -eq 0 ] || exit 1
echo "every made-up log read as expected"
