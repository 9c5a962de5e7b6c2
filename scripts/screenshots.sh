#!/usr/bin/env bash
# Writes a picture of every screen of the game into screenshots/ (menu, the
# menu's tabs, settings, the quit question, a level, its pause menu and its
# results), drawn by the game's own renderer while the layout test checks them.
# Run after `make build`.
set -euo pipefail
cd "$(dirname "$0")/.."
test_layout=build/tests/test_layout
[ -x "$test_layout" ] || { echo "build first: make build" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy CRATE_SCREENSHOT_DIR="$out" "$test_layout" --gtest_filter='*1280x720' >/dev/null
mkdir -p screenshots
for f in "$out"/*.png; do cp "$f" screenshots/; done
ls screenshots
