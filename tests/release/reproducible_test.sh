#!/usr/bin/env bash
# tools/release.sh run twice from the same commit, at two moments, as two
# builders would: in build folders of other names and depths, under umask 022
# and 002, in other time zones and locales. The zip holds Tavmoor.exe,
# LICENSE.txt and README.txt, its sum is the one in SHA256SUMS, and both runs
# give the same bytes, the exe's first.
# $1: the version project() declares; $2 (optional): a folder to leave the
# first run's zip and SHA256SUMS in, for the tests of its content.
set -euo pipefail
version=$1
keep=${2:-}
[ -z "$keep" ] || rm -rf "$keep"
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

name="Tavmoor-$version-win64.zip"
# run | umask | time zone | locale | build folder (under the run's own)
builders=(
  "first 022 UTC C build"
  "second 002 Asia/Shanghai C.UTF-8 another/deeper/place"
)
for builder in "${builders[@]}"; do
  read -r run mask zone locale folder <<<"$builder"
  (umask "$mask" && TZ=$zone LC_ALL=$locale TAVMOOR_DIST="$work/$run/dist" \
    TAVMOOR_RELEASE_WORK="$work/$run/$folder" "$root/tools/release.sh") >"$work/$run.log" 2>&1 ||
    { cat "$work/$run.log"; fail "release.sh ($run run)"; }
  dist="$work/$run/dist"
  [ -f "$dist/$name" ] || fail "$run run wrote no $name: $(ls "$dist")"
  (cd "$dist" && sha256sum -c --quiet SHA256SUMS) || fail "$run run: SHA256SUMS does not match"
  listing=$(unzip -Z1 "$dist/$name" | sort | tr '\n' ' ')
  [ "$listing" = "LICENSE.txt README.txt Tavmoor.exe " ] || fail "$run run: the zip holds $listing"
  mkdir "$work/$run/unzipped"
  unzip -q "$dist/$name" -d "$work/$run/unzipped"
  grep -q 'MIT License' "$work/$run/unzipped/LICENSE.txt" || fail "LICENSE.txt is not the licence"
  grep -q '开机自动运行' "$work/$run/unzipped/README.txt" || fail "README.txt lacks the Chinese text"
done

cmp "$work/first/unzipped/Tavmoor.exe" "$work/second/unzipped/Tavmoor.exe" ||
  fail "two builds of the same commit gave different executables"
cmp "$work/first/dist/$name" "$work/second/dist/$name" ||
  fail "two runs from the same commit gave different zips"
cmp "$work/first/dist/SHA256SUMS" "$work/second/dist/SHA256SUMS" || fail "different SHA256SUMS"
if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp "$work/first/dist/$name" "$work/first/dist/SHA256SUMS" "$keep/"
fi
echo "release reproducible: $(cat "$work/first/dist/SHA256SUMS")"
