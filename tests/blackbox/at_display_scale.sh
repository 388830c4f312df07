#!/usr/bin/env bash
# Runs black-box tests in a Wine prefix of their own at another display scale.
#   at_display_scale.sh DPI TEST_BINARY GTEST_FILTER
# The prefix's scale is read when its wineserver starts, so it gets a prefix
# (and a server) of its own, made here and removed afterwards. Uses the X
# server and locale of the calling test run.
set -euo pipefail
dpi=$1 binary=$2 filter=$3
source "$(dirname "$0")/../../tools/env.sh"
work=$(mktemp -d)
trap 'tavmoor_cleanup; rm -rf "$work"' EXIT

tavmoor_wine_prefix "$work/prefix" >/dev/null 2>&1
tavmoor_display_scale "$dpi"

TAVMOOR_EXPECT_DPI=$dpi timeout 240 wine "$binary" --gtest_filter="$filter" --gtest_brief=1
