#!/usr/bin/env bash
# The trace rule (trace_rule_test.sh) on small made-up sources, and on a copy
# of src/ with one trace taken out: it names the file and line of each call
# that has no trace of its own, however the call is written.
#   trace_rule_self_test.sh SOURCE_DIR
set -uo pipefail
rule="$(dirname "$0")/trace_rule_test.sh"
src=${1:?usage: trace_rule_self_test.sh SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME pass|fail [TEXT]: the rule over $work/NAME passes, or fails
# saying TEXT.
expect() {
  local name=$1 verdict=$2 text=${3:-} out status
  out=$(bash "$rule" "$work/$name" 2>&1)
  status=$?
  if [ "$verdict" = pass ] && [ $status -ne 0 ]; then
    echo "FAILED ($name): the rule refused it: $out"
    failures=$((failures + 1))
  elif [ "$verdict" = fail ] && { [ $status -eq 0 ] || ! grep -qF -- "$text" <<<"$out"; }; then
    echo "FAILED ($name): expected a failure saying '$text', got (exit $status): $out"
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}
source_file() { mkdir -p "$work/$1"; cat >"$work/$1/$2"; }

source_file traced a.cpp <<'CODE'
void f(HWND w) {
    if (SetTimer(w, 1, 1000, nullptr) == 0) {
        base::traceLastError("SetTimer", "timer");
    }
}
CODE
expect traced pass

source_file scoped a.cpp <<'CODE'
void f(HWND w) {
    ::SetTimer(w, 1, 1000, nullptr);
}
CODE
expect scoped fail "a.cpp:2: SetTimer has no trace"

source_file one-trace-for-two a.cpp <<'CODE'
void f(HWND w) {
    if (SetTimer(w, 1, 1000, nullptr) == 0) {
        base::traceLastError("SetTimer", "first");
    }
    SetTimer(w, 2, 1000, nullptr);
}
CODE
expect one-trace-for-two fail "a.cpp:5: SetTimer has no trace"

source_file excused a.cpp <<'CODE'
void f(HWND w) {
    // untraced: a missing second timer only delays the next repaint.
    SetTimer(w, 2, 1000, nullptr);
}
CODE
expect excused pass

source_file pointer table.cpp <<'CODE'
bool load(Calls& calls) { return lookUp(ole32, "CoCreateInstance", calls.coCreateInstance); }
CODE
source_file pointer use.cpp <<'CODE'
void f(const Calls* calls) {
    calls->coCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, kInterface, &object);
}
CODE
expect pointer fail "use.cpp:2: CoCreateInstance has no trace"

source_file debugger a.cpp <<'CODE'
void f() { OutputDebugStringW(L"x"); }
CODE
expect debugger fail "a.cpp:1: writes to the debugger itself"

# The program's own sources pass; with one trace taken out, they do not.
cp -r "$src" "$work/program"
expect program pass
cp -r "$src" "$work/untraced"
file="$work/untraced/services/win32/file_calls.cpp"
grep -q 'base::traceLastError("MoveFileExW"' "$file" || { echo "FAILED: no MoveFileExW trace to take out"; exit 1; }
sed -i '/base::traceLastError("MoveFileExW"/d' "$file"
expect untraced fail "services/win32/file_calls.cpp:"

if ((failures)); then
  echo "$failures case(s) failed"
  exit 1
fi
echo "the trace rule names every untraced call"
