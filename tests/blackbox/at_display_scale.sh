#!/usr/bin/env bash
# Runs black-box tests in a Wine prefix of their own at another display scale.
#   at_display_scale.sh DPI TEST_BINARY GTEST_FILTER
# The prefix's scale is read when its wineserver starts, so it gets a prefix
# (and a server) of its own, made here and removed afterwards, with nothing of
# it left running. Uses the X server and locale of the calling test run.
set -uo pipefail
dpi=$1 binary=$2 filter=$3
here=$(dirname "$0")
source "$here/../../tools/env.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/tavmoor-display-scale.XXXXXX")
trap 'tavmoor_wine_prefix_remove; rm -rf "$work"' EXIT

tavmoor_wine_prefix_throwaway "$work/wine" "$dpi" || exit 1

TAVMOOR_EXPECT_DPI=$dpi timeout 240 wine "$binary" --gtest_filter="$filter" --gtest_brief=1 </dev/null \
  >"$work/log" 2>&1
status=$?
cat "$work/log"
[ "$status" -eq 124 ] && echo "the tests did not end within 240 s"
# A filter that matches no test passes too: at least one must have run.
if [ "$status" -eq 0 ] && ! grep -qE '^\[  PASSED  \] [1-9]' "$work/log"; then
  echo "no test matches $filter"
  status=1
fi
exit "$status"
