#!/usr/bin/env bash
# Builds the release of the commit checked out (HEAD), from a clean copy of its
# tree in a fresh build folder, and writes into dist/:
#   Tavmoor-<version>-win64.zip  Tavmoor.exe, LICENSE.txt, README.txt
#   SHA256SUMS                   the zip's SHA-256 sum
# Uncommitted changes are not part of a release. Two runs from the same commit
# give the same bytes. Installs what is missing first.
# TAVMOOR_DIST (default dist/) and TAVMOOR_RELEASE_WORK (default a temporary
# folder, removed at the end) choose where the output and the build go.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$TAVMOOR_ROOT"
# Nothing of the builder reaches the zip: not the umask (zip stores each
# file's mode), the time zone (zip stores local times), nor the locale.
umask 022
export TZ=UTC LC_ALL=C

tavmoor_install_deps
dist=${TAVMOOR_DIST:-$TAVMOOR_ROOT/dist}
if [ -n "${TAVMOOR_RELEASE_WORK:-}" ]; then
  work=$TAVMOOR_RELEASE_WORK
  rm -rf "$work"
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi

commit=$(git rev-parse HEAD)
git diff --quiet HEAD -- || tavmoor_log "uncommitted changes are left out: building commit $commit"
mkdir "$work/source"
git archive --format=tar HEAD | tar -x -C "$work/source"

# Everything in the zip carries the commit's time, so the zip is the same on
# every run too.
epoch=$(git log -1 --format=%ct HEAD)
export SOURCE_DATE_EPOCH=$epoch

(cd "$work/source" && cmake --preset release >/dev/null && cmake --build --preset release)
version=$(cat "$work/source/build/release/version.txt")
exe="$work/source/build/release/Tavmoor.exe"

# The texts for Windows: CRLF line ends; the read-me in UTF-8 with a BOM so
# every Notepad shows the Chinese.
staging="$work/Tavmoor-$version"
mkdir "$staging"
cp "$exe" "$staging/Tavmoor.exe"
sed 's/$/\r/' "$work/source/LICENSE" > "$staging/LICENSE.txt"
{ printf '\xef\xbb\xbf'; sed 's/$/\r/' "$work/source/docs/user-readme.txt"; } > "$staging/README.txt"
chmod 0755 "$staging/Tavmoor.exe"
chmod 0644 "$staging/LICENSE.txt" "$staging/README.txt"
touch -d "@$epoch" "$staging"/*

name="Tavmoor-$version-win64.zip"
mkdir -p "$dist"
rm -f "$dist/$name"
# -X: no extra fields (owner ids, access times); -D: no folder entries; the
# files in a fixed order, with fixed modes, named relative to the staging
# folder, so the folder the release is built in stays out.
(cd "$staging" && zip -q -X -D "$dist/$name" Tavmoor.exe LICENSE.txt README.txt)
(cd "$dist" && sha256sum "$name" > SHA256SUMS)
tavmoor_log "built commit $commit, version $version:"
tavmoor_log "  $dist/$name"
tavmoor_log "  $dist/SHA256SUMS"
cat "$dist/SHA256SUMS"
