#!/usr/bin/env bash
# Makes screenshots/diagnostics.png and screenshots/inspector.png from a real
# window under Xvfb, pressing the diagnostics screen's buttons with xdotool:
# a live waterfall of the sandbox networks (the first network never fills an
# interstitial), a banner, the timer demos and the click sounds.
#   scripts/diagnostics-screenshots.sh [build/crate-hauler]
set -euo pipefail
game="$(realpath "${1:-build/crate-hauler}")"
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (apt-get install xvfb xdotool)" >&2; exit 1; }
done
out="$(pwd)/screenshots"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat >"$work/policy.json" <<'JSON'
{"version": 1, "seed": 3, "networks": {
  "ADMOB": {"interstitial": {"fill": "never", "latency": 0.4}, "banner": {"latency": 0.3}},
  "APPLOVIN": {"interstitial": {"latency": 0.7}, "rewarded": {"fill": "never", "latency": 0.5}},
  "UNITY": {"interstitial": {"latency": 1.1}, "rewarded": {"latency": 0.9}}}}
JSON

# One run of the game in its own X server: $1 the screenshot, $2 the presses.
run() {
  local shot="$1" presses="$2"
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" bash -c "
    '$game' --data-dir '$work/data' --scene diagnostics --window 1280x720 --seconds 9 \
      --ads-sandbox '$work/policy.json' --ads-trace '$work/trace.jsonl' --screenshot '$shot' &
    pid=\$!
    win=\$(xdotool search --sync --name 'Crate Hauler' | head -1)
    sleep 1
    click() { xdotool mousemove --window \$win \$1 \$2 click 1; sleep \${3:-0.4}; }
    $presses
    wait \$pid
  "
}

# Canvas points of the diagnostics screen at 1280x720.
diagnostics='
  click 220 156 1.5          # Load_Interstitial: three networks load
  click 220 432 1.2          # Load_Reward
  click 548 202              # TestTime StartTime: the cooldown
  click 548 294              # TestTimeTwo StartTime
  click 502 520; click 594 520; click 686 520; click 778 520   # the click sounds
'
run "$out/diagnostics.png" "$diagnostics"

inspector='
  click 220 156 1.5          # Load_Interstitial
  click 220 202 1.0          # Show_Interstitial: ADMOB has none, APPLOVIN shows
  click 1226 54 0.6          # close the test ad
  click 220 432 1.2          # Load_Reward
  click 220 248 0.8          # Load_Banner
  click 220 294 0.6          # Show_Banner
  click 220 340 0.4          # HideBAnner: the banner stays loaded, off the screen
  xdotool key F9; sleep 0.6  # the inspector
'
run "$out/inspector.png" "$inspector"
echo "wrote $out/diagnostics.png and $out/inspector.png"
