#!/usr/bin/env bash
# The Tavmoor.exe a release zip ships, read from inside the zip, passes every
# hardening check of its headers (tools/pe_hardening.h: ASLR above 4 GB, DEP,
# Terminal Server awareness, subsystem 6.0, no writable code or shared
# writable data, DependentLoadFlags, Control Flow Guard, CET shadow stacks,
# the stack protector's cookie), and is at most 400 KB.
# $1: tavmoor_check_hardening; $2: the release zip.
set -euo pipefail
checker=$1
zip=$2
fail() { echo "FAILED: $*" >&2; exit 1; }
[ -f "$zip" ] || fail "no release zip at $zip"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

unzip -p "$zip" Tavmoor.exe >"$work/Tavmoor.exe" || fail "the zip holds no Tavmoor.exe"
size=$(stat -c %s "$work/Tavmoor.exe")
echo "Tavmoor.exe: $size bytes"
[ "$size" -le $((400 * 1024)) ] || fail "Tavmoor.exe is $size bytes, over 400 KB"
"$checker" "$work/Tavmoor.exe" || fail "Tavmoor.exe in $zip is not hardened (FAIL lines above)"
