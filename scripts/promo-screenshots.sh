#!/usr/bin/env bash
# Makes the pictures of the menu's offers in screenshots/ from a real window
# under Xvfb, pressing the menu's buttons with xdotool: the campaign panel
# that opens by itself (at 1280x720 and 960x540), the rewarded offer, the
# offer resting after a watched ad, and the rating prompt of a second visit.
# The example configuration and its pictures are served from a local port.
#   scripts/promo-screenshots.sh [build/crate-hauler]
set -euo pipefail
cd "$(dirname "$0")/.."
game="$(realpath "${1:-build/crate-hauler}")"
for tool in xvfb-run xdotool python3; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (apt-get install xvfb xdotool python3)" >&2; exit 1; }
done
[ -x "$game" ] || { echo "build first: make build" >&2; exit 1; }
out="$(pwd)/screenshots"
mkdir -p "$out"
work="$(mktemp -d)"
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT

# The example document names its pictures on port 8000; serve it on a free
# port of our own and point the pictures there.
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
mkdir -p "$work/www"
cp -r assets/promo "$work/www/promo"
sed "s#http://127.0.0.1:8000/#http://127.0.0.1:$port/#g" assets/ads-config.example.json >"$work/www/config.json"
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/www" >/dev/null 2>&1 &
server=$!
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/config.json', timeout=1)" \
    2>/dev/null && break
  sleep 0.1
done

# Ads that come at once, and none between the screens.
cat >"$work/policy.json" <<'JSON'
{"version": 1, "seed": 5, "networks": {
  "ADMOB": {"interstitial": {"fill": "never"}, "banner": {"fill": "never"}, "rewarded": {"latency": 0.3}},
  "APPLOVIN": {"interstitial": {"fill": "never"}, "banner": {"fill": "never"}, "rewarded": {"latency": 0.3}},
  "UNITY": {"interstitial": {"fill": "never"}, "banner": {"fill": "never"}, "rewarded": {"latency": 0.3}}}}
JSON

# One run of the game in its own X server, from a fresh store:
# $1 the screenshot, $2 its window, $3 seconds to run, $4 the presses.
run() {
  local shot="$1" size="$2" seconds="$3" presses="$4"
  rm -rf "$work/data"
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 ${size}x24" bash -c "
    '$game' --data-dir '$work/data' --window $size --seconds $seconds \
      --config-url 'http://127.0.0.1:$port/config.json' --ads-sandbox '$work/policy.json' --screenshot '$shot' &
    pid=\$!
    win=\$(xdotool search --sync --name 'Crate Hauler' | head -1)
    click() { xdotool mousemove --window \$win \$1 \$2 click 1; sleep \${3:-0.6}; }
    key() { xdotool key --window \$win \$1; sleep \${2:-0.6}; }
    $presses
    wait \$pid
  "
}

# Canvas points of the menu at 1280x720.
close_campaign='sleep 4.5; click 1000 105'  # it opens 3 s into the menu
open_offer='click 866 47 1.0'

run "$out/cross-promotion.png" 1280x720 6 'sleep 1'
run "$out/cross-promotion-960x540.png" 960x540 6 'sleep 1'
run "$out/offer.png" 1280x720 8 "$close_campaign; $open_offer"
run "$out/offer-countdown.png" 1280x720 19 "
  $close_campaign; $open_offer
  click 640 509 7            # WATCH: the rewarded test ad counts its 5 s down
  click 1226 54 2            # close it, watched to the end: 15 gems, and the offer rests
"
run "$out/rating-prompt.png" 1280x720 24 "
  $close_campaign
  click 190 519 12.5         # PLAY: the loading overlay, then level 1
  key Escape                 # the pause menu
  click 640 500 1.5          # MENU: the second visit to the menu asks for a rating
"
echo "wrote the offer, campaign and rating pictures in $out"
