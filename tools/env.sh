# Shared set-up for the tools and the test scripts.
# Source it; every function is bounded in time and every process it starts
# is recorded by PID and ended by tavmoor_cleanup.

TAVMOOR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TAVMOOR_PIDS=()
# The Wine prefixes: tavmoor_wine_prefix and its family.
source "$TAVMOOR_ROOT/tools/wine_prefix.sh"

tavmoor_log() { printf '[tavmoor] %s\n' "$*" >&2; }

# Installs whatever is missing, with apt-get, non-interactively.
tavmoor_install_deps() {
  local wanted=(cmake ninja-build g++ libgtest-dev libgmock-dev googletest
                g++-mingw-w64-x86-64-posix wine wine64 xvfb fonts-wqy-zenhei
                x11-utils xdotool imagemagick locales faketime
                clang lld libclang-rt-dev clang-19 lld-19 clang-format zip unzip git fonts-wine fonts-arphic-gbsn00lp
                librapidcheck-dev)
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
