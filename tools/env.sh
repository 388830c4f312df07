# Shared set-up for tools/run.sh, tools/test.sh and tools/screenshot.sh.
# Source it; every function is bounded in time and every process it starts
# is recorded by PID and ended by tavmoor_cleanup.

TAVMOOR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TAVMOOR_PIDS=()

tavmoor_log() { printf '[tavmoor] %s\n' "$*" >&2; }

# Installs whatever is missing, with apt-get, non-interactively.
tavmoor_install_deps() {
  local wanted=(cmake ninja-build g++ libgtest-dev libgmock-dev googletest
                g++-mingw-w64-x86-64-posix wine wine64 xvfb fonts-wqy-zenhei
                x11-utils xdotool imagemagick locales faketime
                clang lld libclang-rt-dev zip unzip git fonts-wine fonts-arphic-gbsn00lp)
  local missing=()
  local p
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    tavmoor_log "installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    # Another apt-get (a second build started at the same time) holds the
    # lock for a while: wait for it rather than fail.
    local apt=(apt-get -o DPkg::Lock::Timeout=600 -qq)
    $sudo env DEBIAN_FRONTEND=noninteractive "${apt[@]}" update
    $sudo env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# A zh_CN.UTF-8 locale of our own, so Wine runs with code page 936 and picks
# Chinese fonts, whatever locales the host has.
tavmoor_locale() {
  local dir="$TAVMOOR_ROOT/build/locale"
  if [ ! -d "$dir/zh_CN.UTF-8" ]; then
    mkdir -p "$dir"
    localedef -i zh_CN -f UTF-8 "$dir/zh_CN.UTF-8" 2>/dev/null || true
  fi
  export LOCPATH="$dir"
  # bash itself cannot load the private locale; only Wine needs it.
  { export LANG=zh_CN.UTF-8; unset LC_ALL LC_CTYPE; } 2>/dev/null
}

# A private X server on a free display number.
tavmoor_start_xvfb() {
  local n=91
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  TAVMOOR_PIDS+=($!)
  export DISPLAY=":$n"
  tavmoor_wait_for "/tmp/.X11-unix/X$n" 100 && return 0
  tavmoor_log "Xvfb did not start on :$n"
  return 1
}

# Waits for the file $1 to appear, for at most $2 tenths of a second.
tavmoor_wait_for() {
  local i
  for i in $(seq 1 "$2"); do
    [ -e "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# A Wine prefix at $1, made once; programs run in a 1024x768 virtual desktop,
# which draws window frames and a system tray and handles focus.
tavmoor_wine_prefix() {
  export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEARCH=win64
  if [ ! -f "$WINEPREFIX/.tavmoor-ready" ]; then
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    tavmoor_log "making a Wine prefix in $WINEPREFIX"
    timeout 180 wineboot -i >/dev/null 2>&1 || { tavmoor_log "wineboot failed"; return 1; }
    timeout 60 wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    timeout 60 wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
    timeout 60 wineserver -w
    touch "$WINEPREFIX/.tavmoor-ready"
  fi
  # One server for the whole run (every test process starts faster), and the
  # prefix's own services and desktop started now, with no output: started
  # later by a test, they would inherit and hold open the pipe of whatever
  # reads that test's output, and the reader would wait for them forever.
  # It starts before anything else runs in the prefix: a server started by
  # the last program (it lingers a few seconds) would keep it from starting.
  timeout 30 wineserver -w || true
  wineserver -p </dev/null >/dev/null 2>&1 || tavmoor_log "no lasting server for $WINEPREFIX"
  tavmoor_wine_fonts
  timeout 120 wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# The prefix shows text as Windows does. Wine has no 宋体 (SimSun) and falls
# back on a font with wider digits, which cuts the clock label at both ends;
# AR PL SungtiL GB, a Song face for GB 2312, has 宋体's metrics (half-width
# digits, full-width ideographs, a cell one em high), so the label's text is
# 156 of its 160 pixels, as on Windows. The caption buttons' glyphs come from
# Marlett, in Debian's fonts-wine, which this Wine does not look for there: it
# goes into the prefix's Fonts folder. Done on every start, so kept prefixes
# get it too.
TAVMOOR_SONG_FONT="AR PL SungtiL GB"
tavmoor_wine_fonts() {
  local key='HKCU\Software\Wine\Fonts\Replacements' name
  cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" ||
    { tavmoor_log "no Marlett for the caption buttons"; return 1; }
  for name in 宋体 SimSun; do
    timeout 60 wine reg add "$key" /v "$name" /d "$TAVMOOR_SONG_FONT" /f </dev/null >/dev/null 2>&1 ||
      { tavmoor_log "could not map $name to $TAVMOOR_SONG_FONT"; return 1; }
  done
}

# Puts the current prefix at the display scale $1 (96 is 100 %). The scale is
# read when the prefix's wineserver starts, so the server is started again.
tavmoor_display_scale() {
  timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  timeout 30 wineserver -k || true
  timeout 30 wineserver -w || true
  wineserver -p </dev/null >/dev/null 2>&1 || true
  timeout 120 wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# Installs what is missing, then builds the given targets of the Windows tree.
tavmoor_build_windows() {
  tavmoor_install_deps
  cmake --preset windows >/dev/null
  cmake --build --preset windows --target "$@"
}

tavmoor_cleanup() {
  if [ -n "${WINEPREFIX:-}" ]; then
    timeout 20 wineserver -k >/dev/null 2>&1 || true
  fi
  local pid
  for pid in "${TAVMOOR_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${TAVMOOR_PIDS[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  TAVMOOR_PIDS=()
}
