#!/usr/bin/env bash
# The README's map stays true to the tree: every path it writes in
# backquotes under src/, tests/, tools/, cmake/ or docs/ names a file or a
# folder that exists.
#   map_paths_test.sh README REPOSITORY
set -uo pipefail
readme=${1:?usage: map_paths_test.sh README REPOSITORY}
root=${2:?usage: map_paths_test.sh README REPOSITORY}
[ -f "$readme" ] || { echo "no such file: $readme"; exit 2; }
[ -d "$root" ] || { echo "no such folder: $root"; exit 2; }

mapfile -t paths < <(grep -oE '`(src|tests|tools|cmake|docs)/[^` ]*`' "$readme" | tr -d '`' | sort -u)
((${#paths[@]})) || { echo "no path in $readme"; exit 2; }

missing=0
for path in "${paths[@]}"; do
  if [ ! -e "$root/$path" ]; then
    echo "$readme names $path, which does not exist"
    missing=$((missing + 1))
  fi
done
if ((missing)); then
  echo "$missing path(s) of the map lead nowhere"
  exit 1
fi
echo "every path of the map exists (${#paths[@]} checked)"
