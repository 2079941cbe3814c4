#!/usr/bin/env bash
# Runs every benchmark of a release build: ./run bench does this.
set -euo pipefail
build=${1:?usage: run_benchmarks.sh BUILD_DIR}
here=$(dirname "$0")
"$here/decode_best_of.sh" "$build/bin" 5
"$here/convert_vs_floor.sh" "$build/bin"
# Without a sound card SDL's dummy driver stands in; it paces in real time like a card.
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$build/bin/playback_bench" 60
