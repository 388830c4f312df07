#!/usr/bin/env bash
# Builds everything with GCC and with Clang and runs every test: the portable
# logic natively (with sanitizers) from both compilers, then the toolkit and
# Tavmoor.exe under Wine on a private Xvfb with a fresh Wine prefix (GCC's
# build; of Clang's, the logic tests). Installs what is missing first.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$TAVMOOR_ROOT"

tavmoor_install_deps
jobs=$(nproc)

# Two compilers, GCC and Clang, each building everything with warnings
# treated as errors: code one of them rejects never lands.
for preset in native clang-native windows clang-windows; do
  cmake --preset "$preset" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

native_log=$(mktemp)
clang_log=$(mktemp)
windows_log=$(mktemp)
work=$(mktemp -d)
trap 'tavmoor_cleanup; rm -rf "$work" "$native_log" "$clang_log" "$windows_log"' EXIT

status=0
ctest --preset native 2>&1 | tee "$native_log" || status=1
ctest --preset clang-native 2>&1 | tee -a "$clang_log" || status=1

tavmoor_locale
tavmoor_start_xvfb
tavmoor_wine_prefix "$work/wineprefix"
# Clang's build of the logic under Wine; the rest of the Wine tests run on
# GCC's build only (the same sources, twice the time).
ctest --preset clang-windows -R '^logic_tests_under_wine$' 2>&1 | tee -a "$clang_log" || status=1
ctest --preset windows 2>&1 | tee "$windows_log" || status=1

summary() { grep -E '^[0-9]+% tests passed' "$1" | tail -n 1; }
count() { sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/p' "$1" | tail -n 1; }
# The Clang log holds two summaries: its native tests' and its Wine test's.
clang_counts() {
  sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/p' "$1" |
    awk '{ f += $1; t += $2; n++ } END { if (n == 2) print f, t }'
}
read -r nf nt < <(count "$native_log") || true
read -r cf ct < <(clang_counts "$clang_log") || true
read -r wf wt < <(count "$windows_log") || true
nf=${nf:-1} nt=${nt:-1} cf=${cf:-1} ct=${ct:-1} wf=${wf:-1} wt=${wt:-1}
echo
echo "native (GCC):    $(summary "$native_log")"
echo "native (Clang):  $(grep -E '^[0-9]+% tests passed' "$clang_log" | head -n 1)"
echo "Wine (Clang):    $(grep -E '^[0-9]+% tests passed' "$clang_log" | sed -n 2p)"
echo "Wine (GCC):      $(summary "$windows_log")"
echo "all: $((nt - nf + ct - cf + wt - wf)) passed, $((nf + cf + wf)) failed"
exit $status
