#!/usr/bin/env bash
# make lint: the tree's formatting and the .clang-tidy checks over the compile
# database of BUILD_DIR. Fails on the first kind of finding it meets, after
# printing all findings of that kind.
#   usage: scripts/lint.sh BUILD_DIR JOBS
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
jobs=${2:-$(nproc)}

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t sources < <(find app bench framework fuzz game platform tests -name '*.cpp' -o -name '*.h' | sort)
fi

echo "== clang-format: ${#sources[@]} files"
clang-format --dry-run -Werror "${sources[@]}"

if [ ! -f "$build_dir/compile_commands.json" ]; then
  echo "error: no $build_dir/compile_commands.json (configure the build first)" >&2
  exit 1
fi
tidy=$(command -v run-clang-tidy || command -v run-clang-tidy-14 || true)
if [ -z "$tidy" ]; then
  echo "error: run-clang-tidy is missing (package clang-tidy)" >&2
  exit 1
fi
# The shipped code: app, framework, game and platform. The tests are only
# formatted here; their GoogleTest-heavy files would double the time CI spends
# on this step. Compiler warnings are the build's business (WERROR=ON): clang
# reads the database's GCC options differently (its -Wconversion also warns on
# signedness), so they are switched off here and only the checks report.
root=$(pwd -P | sed 's/[][\.*^$()+?{}|]/\\&/g')
echo "== clang-tidy over $build_dir/compile_commands.json, $jobs jobs"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
"$tidy" -p "$build_dir" -j "$jobs" -quiet -extra-arg=-w \
  "^$root/(app|framework|game|platform)/" >"$log" 2>&1 || status=$?
# Only the findings: clang-tidy's progress and counting lines say nothing.
sed -i 's/\x1b\[[0-9;]*m//g' "$log"
grep -E '(warning|error):' "$log" | sort -u || true
if [ "$status" -ne 0 ]; then
  echo "clang-tidy: findings above (or clang-tidy failed: see the full output below)" >&2
  grep -Ev '^(clang-tidy|[0-9]+ warnings? generated|Suppressed|Use -header-filter|Running clang-tidy)' "$log" | tail -40 >&2
  exit 1
fi
echo "lint: clean"
