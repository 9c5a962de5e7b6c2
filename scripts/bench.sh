#!/usr/bin/env bash
# Runs every benchmark program of a bench build. With no display the run goes
# under Xvfb when it is installed, so the windowed frame is measured too.
set -euo pipefail
dir=${1:-build-bench}
run=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  run=(xvfb-run -a -s "-screen 0 1920x1080x24")
fi
for b in "$dir"/bench/bench_*; do
  echo "== $b"
  "${run[@]}" "$b"
done
