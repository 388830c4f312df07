#!/usr/bin/env bash
# Formats the lines you changed, and only those, with the project's
# .clang-format: against HEAD by default, or against the commit you name
# (tools/format.sh main). The rest of each file stays as it is written.
#   tools/format.sh [COMMIT]   apply
#   tools/format.sh --check [COMMIT]   only show what would change; exit 1 if anything would
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
base=${1:-HEAD}

if ! command -v git-clang-format >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get -qq install -y --no-install-recommends clang-format >/dev/null
fi

extensions=cpp,h
if [ "$check" -eq 1 ]; then
  out=$(git clang-format --diff --extensions "$extensions" "$base" -- src tests tools || true)
  case "$out" in
    "" | *"no modified files to format"* | *"clang-format did not modify any files"*) exit 0 ;;
    *) printf '%s\n' "$out"; exit 1 ;;
  esac
fi
git clang-format --extensions "$extensions" "$base" -- src tests tools
