#!/usr/bin/env bash
# Formats the lines you changed, and only those, with the project's
# .clang-format: against HEAD by default, or against the commit you name
# (tools/format.sh main). The rest of each file stays as it is written.
#   tools/format.sh [COMMIT]   apply
#   tools/format.sh --check [COMMIT]   only show what would change; exit 1 if anything
#                                      would, 2 if the formatter itself failed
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
  # Newer git clang-format answers 1 when it shows a diff; anything else
  # that is not 0 (an unknown commit, a formatter that broke) is a failure.
  rc=0
  out=$(git clang-format --diff --extensions "$extensions" "$base" -- src tests tools) || rc=$?
  case "$rc:$out" in
    "0:" | "0:"*"no modified files to format"* | "0:"*"clang-format did not modify any files"*) exit 0 ;;
    [01]:diff\ *) printf '%s\n' "$out"; exit 1 ;;
  esac
  printf '%s\n' "$out" >&2
  echo "format.sh: git clang-format failed (exit $rc)" >&2
  exit 2
fi
git clang-format --extensions "$extensions" "$base" -- src tests tools
