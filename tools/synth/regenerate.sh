#!/usr/bin/env bash
# Rebuilds the game's sound clips: runs tankarena_synth into a scratch folder and encodes each WAV
# as mono 22050 Hz OGG Vorbis into assets/Sounds. Needs sox with its Vorbis format
# (Debian: sox libsox-fmt-all) or oggenc (Debian: vorbis-tools).
#
#   tools/synth/regenerate.sh [BUILD_FOLDER]     default BUILD_FOLDER: build/synth
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$repo/build/synth}"
quality=3  # Vorbis quality: -1 (smallest) to 10

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTANKARENA_BUILD_TESTS=OFF -DTANKARENA_BUILD_BENCH=OFF
fi
cmake --build "$build" --target tankarena_synth

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
"$build/tools/synth/tankarena_synth" "$scratch"

out="$repo/assets/Sounds"
mkdir -p "$out"
for wav in "$scratch"/*.wav; do
  name="$(basename "$wav" .wav)"
  if sox --help 2>/dev/null | grep -qw vorbis; then
    sox "$wav" -C "$quality" -r 22050 -c 1 "$out/$name.ogg"
  elif command -v oggenc >/dev/null; then
    oggenc --quiet -q "$quality" --resample 22050 --downmix -o "$out/$name.ogg" "$wav"
  else
    echo "no Vorbis encoder: install sox with libsox-fmt-all, or vorbis-tools" >&2
    exit 1
  fi
done
du -ch "$out"/*.ogg
