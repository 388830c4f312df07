#!/usr/bin/env bash
# Builds everything with GCC and with Clang and runs every test: the portable
# logic natively (with sanitizers) from both compilers, then the toolkit and
# Tavmoor.exe under Wine on a private Xvfb with a fresh Wine prefix (Clang's
# build, the one the release ships; of GCC's, the logic tests). Installs what
# is missing first.
#   tools/test.sh                         everything (what .ci/run calls)
#   tools/test.sh --quick [--filter RE]   GCC's native logic tests only, the
#                                         slow release and fuzz runs left out
#   tools/test.sh --preset P [--filter RE]  one preset's build and tests
#                                         (windows, gcc-windows: under Wine)
# --filter takes CTest's -R expression; one that matches no test fails.
set -euo pipefail
source "$(dirname "$0")/env.sh"
source "$(dirname "$0")/ctest_summary.sh"
cd "$TAVMOOR_ROOT"

usage() { sed -n '6,11s/^# \{0,1\}//p' "$0" >&2; exit 2; }
preset="" filter="" exclude=""
while [ $# -gt 0 ]; do
  case $1 in
    --quick) preset=native exclude='^(release_is_reproducible|release_exe_is_hardened|ico_fuzz_random)$' ;;
    --preset) [ $# -ge 2 ] || usage; preset=$2; shift ;;
    --filter) [ $# -ge 2 ] || usage; filter=$2; shift ;;
    *) usage ;;
  esac
  shift
done
[ -n "$preset" ] || [ -z "$filter" ] || usage

tavmoor_install_deps
jobs=$(nproc)

# One preset: its build, then its tests (on a private X server and a fresh
# prefix where they run under Wine). CTest's own exit status decides.
run_one_preset() {
  cmake --preset "$preset" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  local args=()
  [ -z "$filter" ] || args+=(-R "$filter")
  [ -z "$exclude" ] || args+=(-E "$exclude")
  case $preset in
    *windows)
      work=$(mktemp -d)
      trap 'tavmoor_cleanup; rm -rf "$work"' EXIT
      tavmoor_locale
      tavmoor_start_xvfb
      tavmoor_wine_prefix "$work/wineprefix"
      ;;
  esac
  ctest --preset "$preset" "${args[@]}"
}
if [ -n "$preset" ]; then
  run_one_preset
  exit
fi

# Two compilers, GCC and Clang, each building everything with warnings
# treated as errors: code one of them rejects never lands.
for preset in native clang-native windows gcc-windows; do
  cmake --preset "$preset" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

native_log=$(mktemp)
clang_log=$(mktemp)
gcc_wine_log=$(mktemp)
windows_log=$(mktemp)
work=$(mktemp -d)
trap 'tavmoor_cleanup; rm -rf "$work" "$native_log" "$clang_log" "$gcc_wine_log" "$windows_log"' EXIT

status=0
ctest --preset native 2>&1 | tee "$native_log" || status=1
ctest --preset clang-native 2>&1 | tee -a "$clang_log" || status=1

tavmoor_locale
tavmoor_start_xvfb
tavmoor_wine_prefix "$work/wineprefix"
# GCC's build of the logic under Wine, and what its Tavmoor.exe imports; the
# rest of the Wine tests run on Clang's build only, the one the release ships
# (the same sources, twice the time).
ctest --preset gcc-windows -R '^(logic_tests_under_wine|imports_are_known_dlls)$' 2>&1 | tee "$gcc_wine_log" || status=1
ctest --preset windows 2>&1 | tee "$windows_log" || status=1

# Every log must hold the summary of each of its runs: a missing one (a run
# that found no test, or died before its end) fails the command.
failed=0
total=0
tally() {
  local counts f t
  if ! counts=$(tavmoor_ctest_counts "$2" "$3"); then
    tavmoor_log "$1: no readable test summary in the log"
    status=1
    return 0
  fi
  read -r f t <<<"$counts"
  failed=$((failed + f))
  total=$((total + t))
}
tally "native (GCC)" "$native_log" 1
tally "native (Clang)" "$clang_log" 1
tally "Wine (GCC)" "$gcc_wine_log" 1
tally "Wine (Clang)" "$windows_log" 1
[ "$failed" -eq 0 ] || status=1
summary() { grep -E '^[0-9]+% tests passed' "$1" | tail -n 1; }
echo
echo "native (GCC):    $(summary "$native_log")"
echo "native (Clang):  $(summary "$clang_log")"
echo "Wine (GCC):      $(summary "$gcc_wine_log")"
echo "Wine (Clang):    $(summary "$windows_log")"
echo "all: $((total - failed)) passed, $failed failed"
exit $status
