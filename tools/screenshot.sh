#!/usr/bin/env bash
# Retakes the README's screenshots: both windows of Tavmoor under Wine, on a
# private X server, with the fonts Windows would use (tavmoor_wine_prefix_fonts);
# docs/screenshot.png at 100 % and docs/screenshot-150.png at 150 % display
# scale.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$TAVMOOR_ROOT"

tavmoor_build_windows tavmoor_showcase

work=$(mktemp -d)
trap 'tavmoor_wine_prefix_remove; tavmoor_cleanup; rm -rf "$work"' EXIT
tavmoor_locale
tavmoor_start_xvfb
mkdir -p docs

# $1: DPI, $2: output. The showcase places both windows at the scale, so the
# crop scales with it too: 410 x 196 at (220, 172) at 100 %.
shoot() {
  local dpi=$1 out=$2 run="$work/$1"
  mkdir -p "$run"
  # A prefix for each scale: the scale is read when the prefix's server starts.
  tavmoor_wine_prefix_throwaway "$run/wine" "$dpi"
  cp build/windows/tools/tavmoor_showcase.exe "$run/"
  printf '22' > "$run/1.txt"
  printf '30' > "$run/2.txt"
  # The clock at a moment whose every field has two digits, the label's
  # longest text: 2026年12月12日15时10分19秒 when the picture is taken.
  (cd "$run" && exec faketime '2026-12-12 15:10:13' wine tavmoor_showcase.exe </dev/null >/dev/null 2>&1) &
  local pid=$!
  sleep 6
  import -display "$DISPLAY" -window root "$run/full.png"
  local crop
  crop=$(awk -v d="$dpi" 'function r(x) { return int(x * d / 96 + 0.5) } BEGIN { printf "%dx%d+%d+%d", r(410), r(196), r(220), r(172) }')
  # The virtual desktop sits at the top left of the screen; keep the windows.
  convert "$run/full.png" -crop "$crop" +repage "$out"
  tavmoor_wine_prefix_remove
  wait "$pid" 2>/dev/null || true
  tavmoor_log "wrote $out"
}

shoot 96 docs/screenshot.png
shoot 144 docs/screenshot-150.png
