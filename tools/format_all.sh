#!/usr/bin/env bash
# Formats every tracked .cpp and .h under src/, tests/ and tools/ with the
# project's .clang-format (clang-format 14, the version the file is tuned
# for). Hand-laid tables keep their layout between "// clang-format off" and
# "// clang-format on". To format only the lines you changed, use
# tools/format.sh instead.
#   tools/format_all.sh           format the files in place
#   tools/format_all.sh --check   change nothing; list the files that would
#                                 change and exit 1 if there are any, 2 if
#                                 the formatter itself failed
# CLANG_FORMAT names another formatter binary to use.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  *) echo "usage: tools/format_all.sh [--check]" >&2; exit 2 ;;
esac

formatter=${CLANG_FORMAT:-}
if [ -z "$formatter" ]; then
  for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null; then
      formatter=$candidate
      break
    fi
  done
fi
if [ -z "$formatter" ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get -qq install -y --no-install-recommends clang-format >/dev/null
  formatter=clang-format
fi
if ! version=$("$formatter" --version); then
  echo "format_all.sh: $formatter does not run" >&2
  exit 2
fi
case "$version" in
  *"version 14."*) ;;
  *) echo "format_all.sh: note: .clang-format is tuned for clang-format 14; this is: $version" >&2 ;;
esac

mapfile -d '' files < <(git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h')
if [ "${#files[@]}" -eq 0 ]; then
  echo "format_all.sh: no source file found (is this a git checkout?)" >&2
  exit 2
fi

if [ "$check" -eq 0 ]; then
  # In batches, so a long list stays within the command line's limit.
  for ((i = 0; i < ${#files[@]}; i += 50)); do
    "$formatter" -i --style=file "${files[@]:i:50}"
  done
  exit 0
fi

formatted=$(mktemp)
trap 'rm -f "$formatted"' EXIT
changed=0
for file in "${files[@]}"; do
  if ! "$formatter" --style=file "$file" >"$formatted"; then
    echo "format_all.sh: $formatter failed on $file" >&2
    exit 2
  fi
  if ! cmp -s "$formatted" "$file"; then
    printf '%s\n' "$file"
    changed=1
  fi
done
exit "$changed"
