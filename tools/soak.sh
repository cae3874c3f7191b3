#!/usr/bin/env bash
# A long headless autoplay run that watches the game's memory:
#   tools/soak.sh [MINUTES] [GAME]      (default 60 minutes, build/dev/app/tankarena)
# Plays classic and chaos rounds back to back with the bot on a fresh profile, samples the
# resident memory every minute, and fails when it grows past warm-up (the first 10 minutes, or
# the first third of a shorter run) by more than 10 %, when the game exits early, or when its
# log holds an error line. The samples (resident memory, its anonymous part, i.e. heap and
# stacks rather than mapped code, and the rounds played) and the game's output stay in
# build/soak/ (SOAK_OUT=DIR for another folder).
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-60}
game=${2:-build/dev/app/tankarena}
out=${SOAK_OUT:-build/soak}
rm -rf "$out"
mkdir -p "$out/data"

# No --play: the bot picks the mode on the home page, classic until chaos opens at profile level 7
# (after some 15 rounds), then both in turn, so the run soaks both modes.
"$game" --headless --data-dir "$out/data" --autoplay --rounds 100000 \
  --seed 11 > "$out/game.log" 2> "$out/game.err" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

warmup=$(( minutes >= 30 ? 10 : (minutes + 2) / 3 ))
echo "minute rss_kb rounds anon_kb" | tee "$out/memory.txt"
base=0
worst=0
for ((m = 1; m <= minutes; m++)); do
  sleep 60
  if ! kill -0 $pid 2>/dev/null; then
    echo "soak: the game exited after $m minutes" >&2
    tail -5 "$out/game.err" >&2
    exit 1
  fi
  rss=$(awk '/^VmRSS:/ {print $2}' /proc/$pid/status)
  anon=$(awk '/^RssAnon:/ {print $2}' /proc/$pid/status)
  rounds=$(grep -c '^round ' "$out/game.log" || true)
  echo "$m $rss $rounds $anon" | tee -a "$out/memory.txt"
  if [ "$m" -eq "$warmup" ]; then base=$rss; fi
  if [ "$m" -gt "$warmup" ] && [ "$rss" -gt "$worst" ]; then worst=$rss; fi
done
kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
trap - EXIT

errors=$(grep -ciE '\berror\b' "$out/game.err" || true)
echo "after warm-up: ${base} kB; highest later: ${worst} kB; error lines: ${errors}"
if [ "$base" -gt 0 ] && [ "$worst" -gt $(( base + base / 10 )) ]; then
  echo "soak: memory grew by more than 10 % after warm-up" >&2
  exit 1
fi
if [ "$errors" -gt 0 ]; then
  grep -iE '\berror\b' "$out/game.err" | head -5 >&2
  exit 1
fi
echo "soak: flat"
