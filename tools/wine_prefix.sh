# Wine prefixes for the tools and the tests, all made by one builder.
# tools/env.sh sources this file; its functions use env.sh's tavmoor_log.
#
#   tavmoor_wine_prefix DIR          a prefix kept in DIR from run to run
#                                    (tools/run.sh, the CTest Wine runs of
#                                    tools/test.sh): made once, started anew
#                                    each time
#   tavmoor_wine_prefix_throwaway DIR [DPI]
#                                    a prefix of one script's own, in
#                                    DIR/prefix with its set-up log in
#                                    DIR/setup.log (test scripts, bench.sh,
#                                    screenshot.sh)
#   tavmoor_wine_prefix_remove       ends the throwaway prefix's processes
#                                    and removes its DIR
#   tavmoor_wine_prefix_end_processes  ends every process of the current
#                                    prefix and waits for them to be gone
#   tavmoor_wine_prefix_processes    their PIDs
#   tavmoor_wine_prefix_make PREFIX LOG [DPI]
#                                    the builder the first two call
#
# Every prefix runs its programs in Wine's default desktop at 1024x768, which
# draws window frames and a system tray and handles focus; shows text as
# Windows does (tavmoor_wine_prefix_fonts); is at the display scale DPI (96,
# 100 %, when not given); and has its server, services and desktop running
# when it is handed over. Every set-up step keeps its output in the set-up log
# and checks its result: a step that fails says which one it was, with what
# it printed. Wine processes never write to the caller's output: one that
# outlived the caller would hold its reader's pipe open.

tavmoor_wine_prefix_log=""
tavmoor_wine_prefix_throwaway_dir=""

# Runs one set-up step with its output in the set-up log; on failure prints
# the step, its exit status and the end of the log.
tavmoor_wine_prefix_step() {
  local what=$1 status=0
  shift
  echo "== $what" >>"$tavmoor_wine_prefix_log"
  "$@" </dev/null >>"$tavmoor_wine_prefix_log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "prefix set-up failed: $what (exit $status)"
    # Wine writes in the ANSI code page of the locale (GBK under zh_CN).
    tail -n 20 "$tavmoor_wine_prefix_log" | iconv -f GBK -t UTF-8 -c | sed 's/^/  | /'
    return 1
  fi
}

# Makes a prefix at PREFIX ($1), its set-up log at LOG ($2), at the display
# scale $3 (96 when not given); exports WINEPREFIX and what Wine needs.
tavmoor_wine_prefix_make() {
  local prefix=$1 dpi=${3:-96}
  tavmoor_wine_prefix_log=$2
  mkdir -p "$prefix" || { echo "prefix set-up failed: mkdir $prefix"; return 1; }
  : >"$tavmoor_wine_prefix_log" || { echo "prefix set-up failed: no log at $tavmoor_wine_prefix_log"; return 1; }
  export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
  tavmoor_wine_prefix_step "wineboot -i" timeout 180 wineboot -i || return 1
  tavmoor_wine_prefix_step "the virtual desktop" \
    timeout 60 wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f || return 1
  tavmoor_wine_prefix_step "the desktop's size" \
    timeout 60 wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f || return 1
  tavmoor_wine_prefix_step "the fonts" tavmoor_wine_prefix_fonts || return 1
  # The scale is read when the server starts: written before it starts again.
  tavmoor_wine_prefix_step "the display scale $dpi" \
    timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f || return 1
  tavmoor_wine_prefix_restart
}

# Ends every process of the prefix, then starts its server with its services
# and desktop, with no output: started later by a test, they would inherit
# and hold open the pipe of whatever reads that test's output, and the reader
# would wait for them forever. One server for the whole run also lets every
# program start faster. What the set-up wrote to the registry counts from here.
tavmoor_wine_prefix_restart() {
  tavmoor_wine_prefix_step "the server's end" tavmoor_wine_prefix_end_processes || return 1
  # A process killed by PID there is named in the caller's output, not only
  # in the set-up log: it is worth knowing, though the set-up went on.
  sed -n '/^still running/,/^==/p' "$tavmoor_wine_prefix_log" | grep -v '^==' || true
  tavmoor_wine_prefix_step "the server's start" wineserver -p || return 1
  tavmoor_wine_prefix_step "the server's answer" tavmoor_wine_prefix_wait_for_server 300 || return 1
}

# A prefix at $1 kept from run to run: made when it is not there whole (a
# set-up that failed leaves no mark), then restarted. Its set-up log is
# $1/.tavmoor-setup.log.
tavmoor_wine_prefix() {
  local prefix=$1
  if [ ! -f "$prefix/.tavmoor-ready" ]; then
    rm -rf "$prefix"
    tavmoor_log "making a Wine prefix in $prefix"
    tavmoor_wine_prefix_make "$prefix" "$prefix/.tavmoor-setup.log" || return 1
    touch "$prefix/.tavmoor-ready"
    return 0
  fi
  tavmoor_wine_prefix_log="$prefix/.tavmoor-setup.log"
  : >"$tavmoor_wine_prefix_log"
  export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
  # Prefixes made before the fonts were set get them too.
  tavmoor_wine_prefix_step "the fonts" tavmoor_wine_prefix_fonts || return 1
  tavmoor_wine_prefix_restart
}

# A prefix of one script's own in $1/prefix, at the display scale $2; made
# at the start and removed, $1 with it, by tavmoor_wine_prefix_remove.
tavmoor_wine_prefix_throwaway() {
  tavmoor_wine_prefix_throwaway_dir=$1
  mkdir -p "$1" || { echo "prefix set-up failed: mkdir $1"; return 1; }
  tavmoor_wine_prefix_make "$1/prefix" "$1/setup.log" "${2:-96}"
}

tavmoor_wine_prefix_remove() {
  [ -n "$tavmoor_wine_prefix_throwaway_dir" ] || return 0
  tavmoor_wine_prefix_end_processes || echo "processes of the throwaway prefix could not be ended"
  rm -rf "$tavmoor_wine_prefix_throwaway_dir"
  tavmoor_wine_prefix_throwaway_dir=""
}

# The prefix shows text as Windows does. Wine has no 宋体 (SimSun) and falls
# back on a font with wider digits, which cuts the clock label at both ends;
# AR PL SungtiL GB, a Song face for GB 2312, has 宋体's metrics (half-width
# digits, full-width ideographs, a cell one em high), so the label's text is
# 156 of its 160 pixels, as on Windows. The caption buttons' glyphs come from
# Marlett, in Debian's fonts-wine, which this Wine does not look for there: it
# goes into the prefix's Fonts folder.
TAVMOOR_SONG_FONT="AR PL SungtiL GB"
tavmoor_wine_prefix_fonts() {
  local key='HKCU\Software\Wine\Fonts\Replacements' name
  cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" ||
    { tavmoor_log "no Marlett for the caption buttons"; return 1; }
  for name in 宋体 SimSun; do
    timeout 60 wine reg add "$key" /v "$name" /d "$TAVMOOR_SONG_FONT" /f </dev/null >/dev/null 2>&1 ||
      { tavmoor_log "could not map $name to $TAVMOOR_SONG_FONT"; return 1; }
  done
}

# The PIDs of the processes that run in the current prefix (the server
# included): those started with it as their WINEPREFIX. grep runs without
# it, so it does not count itself, and no other process runs beside it that
# could count: the PIDs are cut out of grep's answer by the shell.
tavmoor_wine_prefix_processes() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  local file
  for file in $(env -u WINEPREFIX grep -lzxF "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ 2>/dev/null); do
    file=${file#/proc/}
    echo "${file%/environ}"
  done
}

# Waits, at most $1 tenths of a second, for the prefix's server to accept
# requests: `wineserver -p` only starts it.
tavmoor_wine_prefix_wait_for_server() {
  local i
  for i in $(seq 1 "$1"); do
    timeout 10 wine cmd /c exit </dev/null >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Ends the prefix's server and waits for it (and every process of the prefix)
# to be gone, at most $1 tenths of a second.
tavmoor_wine_prefix_stop_server() {
  local i
  for i in $(seq 1 "$1"); do
    timeout 20 wineserver -k >/dev/null 2>&1
    [ -z "$(tavmoor_wine_prefix_processes)" ] && return 0
    sleep 0.1
  done
  return 1
}

# Ends every process of the prefix: its server first, waiting up to 20 s for
# them all to be gone; then any that outlived it, by PID, named on standard
# output, waiting up to 30 s more (a process killed in the middle of writing
# out the prefix's files ends only when the disk has taken them). After a
# restart request Wine starts the prefix's services again, and such a process
# can start a new server as soon as the old one is ended. False only when
# some process is still there after that.
tavmoor_wine_prefix_end_processes() {
  tavmoor_wine_prefix_stop_server 200 && return 0
  local left
  left=$(tavmoor_wine_prefix_processes)
  [ -n "$left" ] || return 0
  echo "still running in the prefix $WINEPREFIX 20 s after its server was ended, now killed:"
  ps -o pid=,stat=,etimes=,args= -p "$(echo $left | tr ' ' ',')" | sed 's/^/  | /'
  kill -9 $left 2>/dev/null
  tavmoor_wine_prefix_stop_server 300 && return 0
  left=$(tavmoor_wine_prefix_processes)
  echo "still running after that:"
  ps -o pid=,stat=,etimes=,args= -p "$(echo $left | tr ' ' ',')" | sed 's/^/  | /'
  return 1
}
