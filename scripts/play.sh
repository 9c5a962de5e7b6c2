#!/usr/bin/env bash
# `make play`: opens the game in a window. With no display it says so and runs
# the autopilot demo headless instead, leaving screenshots in ./screenshots/.
set -euo pipefail
game="${1:-build/crate-hauler}"
shift || true

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
fi

echo "No display found: running the autopilot demo headless instead (screenshots in ./screenshots/)."
mkdir -p screenshots
demo_dir="$(mktemp -d)"
trap 'rm -rf "$demo_dir"' EXIT
"$game" --headless --data-dir "$demo_dir" --frames 90 --screenshot screenshots/menu.png
"$game" --headless --data-dir "$demo_dir" --scene 1 --autopilot --seconds 14 --screenshot screenshots/level.png >/dev/null
"$game" --headless --data-dir "$demo_dir" --autopilot --seconds 400
