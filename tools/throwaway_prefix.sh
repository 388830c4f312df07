# A Wine prefix of one test script's own, made at the start and removed at
# the end, for test scripts and tools/bench.sh. Source it after tools/env.sh.
#
#   throwaway_prefix DIR [DPI]   makes the prefix in DIR (at the display
#                                scale DPI, 96 when not given) with its
#                                server, services and desktop running
#   throwaway_end_processes      ends every process of the prefix and waits
#                                for them to be gone (between rounds)
#   remove_throwaway_prefix      the same, then removes DIR
#
# Every set-up step keeps its output and checks its result: a step that fails
# says which one it was, with what it printed, and the script can stop there
# with that message instead of in silence. Wine processes never write to the
# caller's output: one that outlived the script would hold its reader's pipe.

throwaway_prefix_dir=""

# Runs one set-up step with its output in the prefix's set-up log; on failure
# prints the step, its exit status and the end of the log.
throwaway_step() {
  local what=$1 status=0
  shift
  echo "== $what" >>"$throwaway_prefix_dir/setup.log"
  "$@" </dev/null >>"$throwaway_prefix_dir/setup.log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "prefix set-up failed: $what (exit $status)"
    # Wine writes in the ANSI code page of the locale (GBK under zh_CN).
    tail -n 20 "$throwaway_prefix_dir/setup.log" | iconv -f GBK -t UTF-8 -c | sed 's/^/  | /'
    return 1
  fi
}

# The PIDs of the processes that run in the prefix (the server included):
# those started with it as their WINEPREFIX. grep runs without it, so it does
# not count itself, and no other process runs beside it that could count: the
# PIDs are cut out of grep's answer by the shell.
throwaway_prefix_processes() {
  local file
  for file in $(env -u WINEPREFIX grep -lzxF "WINEPREFIX=$throwaway_prefix_dir/prefix" /proc/[0-9]*/environ 2>/dev/null); do
    file=${file#/proc/}
    echo "${file%/environ}"
  done
}

# Waits, at most $1 tenths of a second, for the prefix's server to accept
# requests: `wineserver -p` only starts it.
throwaway_wait_for_server() {
  local i
  for i in $(seq 1 "$1"); do
    timeout 10 wine cmd /c exit </dev/null >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Ends the prefix's server and waits for it (and every process of the prefix)
# to be gone, at most $1 tenths of a second.
throwaway_stop_server() {
  local i
  for i in $(seq 1 "$1"); do
    timeout 20 wineserver -k >/dev/null 2>&1
    [ -z "$(throwaway_prefix_processes)" ] && return 0
    sleep 0.1
  done
  return 1
}

throwaway_prefix() {
  local dpi=${2:-96}
  throwaway_prefix_dir=$1
  mkdir -p "$throwaway_prefix_dir/prefix" || { echo "prefix set-up failed: mkdir $throwaway_prefix_dir"; return 1; }
  : >"$throwaway_prefix_dir/setup.log"
  export WINEPREFIX="$throwaway_prefix_dir/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
  throwaway_step "wineboot -i" timeout 180 wineboot -i || return 1
  throwaway_step "the virtual desktop" timeout 60 wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f ||
    return 1
  throwaway_step "the desktop's size" \
    timeout 60 wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f || return 1
  # Text shows as on Windows (tools/env.sh): 宋体's metrics, the caption glyphs.
  throwaway_step "the fonts" tavmoor_wine_fonts || return 1
  # The scale is read when the server starts: written before it starts again.
  throwaway_step "the display scale $dpi" \
    timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f || return 1
  throwaway_step "the server's end after the set-up" throwaway_end_processes || return 1
  # A process killed by PID there is named in the test's output, not only in
  # the set-up log: it is worth knowing, though the set-up went on.
  sed -n '/^still running/,/^==/p' "$throwaway_prefix_dir/setup.log" | grep -v '^==' || true
  throwaway_step "the server's start" wineserver -p || return 1
  throwaway_step "the server's answer" throwaway_wait_for_server 300 || return 1
}

# Ends every process of the prefix: its server first, waiting up to 20 s for
# them all to be gone; then any that outlived it, by PID, named on standard
# output, waiting up to 30 s more (a process killed in the middle of writing
# out the prefix's files ends only when the disk has taken them). After a
# restart request Wine starts the prefix's services again, and such a process
# can start a new server as soon as the old one is ended. False only when
# some process is still there after that.
throwaway_end_processes() {
  throwaway_stop_server 200 && return 0
  local left
  left=$(throwaway_prefix_processes)
  [ -n "$left" ] || return 0
  echo "still running in the throwaway prefix 20 s after its server was ended, now killed:"
  ps -o pid=,stat=,etimes=,args= -p "$(echo $left | tr ' ' ',')" | sed 's/^/  | /'
  kill -9 $left 2>/dev/null
  throwaway_stop_server 300 && return 0
  left=$(throwaway_prefix_processes)
  echo "still running after that:"
  ps -o pid=,stat=,etimes=,args= -p "$(echo $left | tr ' ' ',')" | sed 's/^/  | /'
  return 1
}

remove_throwaway_prefix() {
  [ -n "$throwaway_prefix_dir" ] || return 0
  throwaway_end_processes || echo "processes of the throwaway prefix could not be ended"
  rm -rf "$throwaway_prefix_dir"
  throwaway_prefix_dir=""
}
