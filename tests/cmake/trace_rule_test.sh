#!/usr/bin/env bash
# Every Win32 call whose failure changes what the program does leaves a
# trace, in one form: checked where it is made, and on failure reported with
# base::traceLastError(call, where) or base::traceFailure(call, error, where),
# the call named as Windows names it. The calls are listed below. Each call
# site under src/, written Call(, ::Call( or through a pointer the file
# looked up (named as the call with a small first letter: coCreateInstance;
# or with its opening capitals small: wtsRegisterSessionNotification),
# must be followed within the lines that check its result by a trace naming
# the call, one trace for each call; a call whose failure changes nothing
# says why in a comment holding "untraced:" on its line or just above it.
# Only debug_trace.cpp writes to the debugger.
#   trace_rule_test.sh SOURCE_DIR
set -uo pipefail
src=${1:?usage: trace_rule_test.sh SOURCE_DIR}
[ -d "$src" ] || { echo "no such folder: $src"; exit 2; }

calls=(
  # windows and their parts: without them nothing shows, or a part is missing
  RegisterClassExW CreateWindowExW SetTimer LoadImageW CreatePopupMenu TrackPopupMenu
  # the tray icon, and whether it must let messages through from below
  Shell_NotifyIconW OpenProcessToken
  # the run directory and the settings files
  SetCurrentDirectoryW CreateFileW ReadFile WriteFile FlushFileBuffers MoveFileExW DeleteFileW FindFirstFileW
  # one running copy
  CreateMutexW
  # power requests and the privilege they need
  LookupPrivilegeValueW AdjustTokenPrivileges ExitWindowsEx
  # the autostart value
  RegOpenKeyExW RegCreateKeyW RegSetValueExW RegDeleteValueW RegDeleteKeyW
  # DLLs from the system folder only, and what screen readers are told
  SetDefaultDllDirectories LoadLibraryExW GetProcAddress CoInitializeEx CoCreateInstance
  # the key guard hears that the person came back to the screen
  RegisterPowerSettingNotification WTSRegisterSessionNotification
)

# How many lines after a call its trace may come: the call's own statement
# and the check of its result.
window=12

mapfile -t files < <(cd "$src" && find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)
((${#files[@]})) || { echo "no source file under $src"; exit 2; }

# The listed calls some file looks up by name (GetProcAddress and its
# wrappers), which are then also made through a pointer.
looked_up=$(cd "$src" && grep -hoE '(GetProcAddress|libraryFunction|lookUp)[^"]*"[A-Za-z0-9_]+"' "${files[@]}" |
  grep -oE '"[A-Za-z0-9_]+"' | tr -d '"' | sort -u | tr '\n' ' ')

failures=0
for file in "${files[@]}"; do
  out=$(awk -v calls="${calls[*]}" -v lookedUp=" $looked_up" -v window="$window" -v file="$file" '
    { line[NR] = $0 }
    function comment(text) { return text ~ /^[ \t]*\/\// }
    function excused(at) {
      if (line[at] ~ /\/\/.*untraced:/) return 1
      for (k = at - 1; k > 0 && comment(line[k]); k--) if (line[k] ~ /untraced:/) return 1
      return 0
    }
    # The call sites of `name` on `text` (a comment at its end left out).
    function sites(text, name,    small, capitals, count, rest, direct, pointer) {
      sub(/\/\/.*$/, "", text)
      small = tolower(substr(name, 1, 1)) substr(name, 2)
      # A name that opens with a run of capitals has it small as a word
      # (wtsRegisterSessionNotification) or by its first letter alone.
      capitals = match(name, /^[A-Z]+/) ? RLENGTH : 1
      if (capitals > 2) small = "(" small "|" tolower(substr(name, 1, capitals - 1)) substr(name, capitals) ")"
      direct = "(^|[^A-Za-z0-9_.>:])(::)?" name "\\("
      pointer = "(^|[^A-Za-z0-9_:])" small "\\("
      count = 0
      rest = text
      while (match(rest, direct)) { count++; rest = substr(rest, RSTART + RLENGTH) }
      if (index(lookedUp, " " name " ")) {
        rest = text
        while (match(rest, pointer)) { count++; rest = substr(rest, RSTART + RLENGTH) }
      }
      return count
    }
    END {
      n = split(calls, names, " ")
      for (i = 1; i <= NR; i++) {
        if (comment(line[i])) continue
        if (file != "base/win32/debug_trace.cpp" && line[i] ~ /OutputDebugString/)
          printf "%s:%d: writes to the debugger itself\n", file, i
        for (c = 1; c <= n; c++) {
          name = names[c]
          for (s = sites(line[i], name); s > 0; s--) {
            found = 0
            for (j = i; j <= NR && j <= i + window && !found; j++) {
              if (index(line[j], "\"" name "\"") || index(line[j], "\"" name " ")) {
                if (used[j, name] < 1) { used[j, name]++; found = 1 }
              }
            }
            if (!found && !excused(i))
              printf "%s:%d: %s has no trace of its own within %d lines, nor an untraced: comment\n", file, i, name, window
          }
        }
      }
    }' "$src/$file")
  if [ -n "$out" ]; then
    echo "$out"
    failures=$((failures + $(wc -l <<<"$out")))
  fi
done
if ((failures)); then
  echo "$failures call site(s) would leave no trace"
  exit 1
fi
echo "every listed call leaves a trace when it fails"
