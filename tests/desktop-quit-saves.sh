#!/usr/bin/env bash
# The desktop app asked to end (SIGTERM, as a session logout or `kill` sends it) saves the game
# in progress: the profile then holds the running game with its three waiting pieces.
set -euo pipefail
app=$1
profile=$2
rm -rf "$profile" && mkdir -p "$profile"
# Past the tutorial, today's daily gift claimed: the home screen goes on to a game by itself.
echo "{\"Tutorial\":1,\"LastDayClaimedGift\":\"$(date +%F)\"}" > "$profile/settings.json"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$app" --seed 2 --profile "$profile" > "$profile/log.txt" 2>&1 &
pid=$!
for _ in $(seq 100); do grep -q "first frame" "$profile/log.txt" && break; sleep 0.1; done
# The home screen starts the first game by itself after 5 s; its pieces are dealt 0.6 s later.
sleep 7
kill -TERM "$pid"
wait "$pid" || true
grep -o '"keyMap":"[^}]*' "$profile/settings.json" || { echo "no saved game in $(cat "$profile/settings.json")"; exit 1; }
n=$(grep -o 'indexSpawn' "$profile/settings.json" | wc -l)
[[ $n -eq 3 ]] || { echo "saved $n waiting pieces, not 3"; exit 1; }
echo "the quit saved the game with its 3 pieces"
